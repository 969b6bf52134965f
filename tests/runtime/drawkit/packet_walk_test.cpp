// The ordering-table walk and the primitive entries: each console layout,
// the semi-transparency modes, tiles, general polygons and their variants,
// the missing-texture report, the retail vertex buffers and the HUD mute.

#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/drawkit/packet_layouts.h"
#include "tests/runtime/drawkit/draw_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using namespace dk::words;

// The retail entry of each console kind, in the order of kLayouts.
constexpr std::uint32_t kEntries[dk::kLayoutCount] = {0x4D42F0, 0x4D45F0, 0x4D49E0, 0x4D4BF0, 0x4D5040, 0x4D5280,
                                                      0x4D56C0, 0x4D5960, 0x4D6560, 0x4D6120, 0x4D6320, 0x4D66F0};

// Builds console packets from dk::kLayouts, so one kind index picks the field offsets, the retail
// entry in kEntries and the values to expect. Tests either call a primitive's own entry, which
// they do without starting a scene, or link packets with chain() and walk them through 0x4D3160,
// for which they set kSceneStarted first. Counters run on through a test, while
// RecordingVideo::reset() and dk::reset_stream() empty the recorded calls and the record stream
// between cases.
class PacketWalk : public DrawFixture {
 protected:
  // A console packet of `kind` with depth `z`, distinct small coordinates
  // per vertex, colour bytes (r, g, b) = (0x10 + i, 0x20 + i, 0x30 + i) and
  // texels (4i, 2i), its texture chain at kTextures (surface 77).
  void console(std::uint32_t packet, int kind, float z) {
    const dk::Layout& layout = dk::kLayouts[kind];
    for (std::uint32_t i = 0; i < layout.vertices; ++i) {
      // The closing point has the same offset as the first, so writing it would replace the first
      // point's x of 10 with 70 in a strip whose fourth vertex closes it.
      if (i > 0 && layout.xy[i] == layout.xy[0]) continue;  // an outline's closing point
      put_i16(packet + layout.xy[i], 10 + 20 * static_cast<int>(i));
      put_i16(packet + layout.xy[i] + 2, 5 + 7 * static_cast<int>(i));
    }
    for (std::uint32_t i = 0; i < layout.vertices; ++i) {
      // Offset 4 is the command word, which put_code fills below with the colour 0x102030; bytes
      // written here would be lost.
      if (layout.colour[i] != 4) {  // the command word's bytes come with the code
        a.put<std::uint8_t>(packet + layout.colour[i], 0x10 + i);
        a.put<std::uint8_t>(packet + layout.colour[i] + 1, 0x20 + i);
        a.put<std::uint8_t>(packet + layout.colour[i] + 2, 0x30 + i);
      }
      if (layout.texture != 0) {
        a.put<std::uint8_t>(packet + layout.uv[i], 4 * i);
        a.put<std::uint8_t>(packet + layout.uv[i] + 1, 2 * i);
      }
    }
    put_code(packet, layout.code, 0x102030);
    put_f32(packet + layout.depth, z);
    // A texture offset of 0 marks an untextured layout. Writing the chain in that case would
    // overwrite the packet's first word, its link.
    if (layout.texture != 0) put_u32(packet + layout.texture, texture_chain(kTextures, 77));
  }
};

TEST_F(PacketWalk, EachConsoleKindDrawsItsLayout) {
  with_video(true);
  a.host.answers["ddraw_hal_texture_for"] = 5;
  for (int kind = 0; kind < static_cast<int>(dk::kLayoutCount); ++kind) {
    SCOPED_TRACE(kind);
    const dk::Layout& layout = dk::kLayouts[kind];
    RecordingVideo::reset();
    // Empties the stream so that the single record checked below belongs to this kind.
    dk::reset_stream();
    // The packets lie 0x100 bytes apart, so no kind is built over the one before it.
    const std::uint32_t packet = kPackets + 0x100 * kind;
    console(packet, kind, 0.25F);
    call(kEntries[kind], packet);

    const auto draws = RecordingVideo::of("draw");
    ASSERT_EQ(draws.size(), 1u);
    const VideoCall& draw = draws[0];
    EXPECT_EQ(draw.words, (std::vector<std::uint32_t>{layout.prim, layout.vertices}));
    const bool textured = layout.texture != 0;
    // A texture adds 0x48 to the flags; the blend factors are the same either way.
    EXPECT_EQ(draw.state->flags, textured ? 0x6CBu : 0x683u);
    EXPECT_EQ(draw.state->texture, textured ? 5u : 0u);
    EXPECT_EQ(draw.state->src_blend, 4);
    EXPECT_EQ(draw.state->dst_blend, 5);
    for (std::uint32_t i = 0; i < layout.vertices; ++i) {
      const PnHalVertex& v = draw.vertices[i];
      // Vertex 3 of a line strip and vertex 4 of a closed one must come out at point 0, with x 10
      // instead of 70 or 90.
      const std::uint32_t point = (kind == dk::kLineStripKind && i == 3) || (kind == dk::kClosedLineStripKind && i == 4)
                                      ? 0
                                      : i;  // the outlines close on their first point
      const std::uint32_t at = packet + layout.xy[i];
      EXPECT_EQ(v.x, a.i16(at));
      EXPECT_EQ(v.y, a.i16(at + 2));
      EXPECT_EQ(v.x, 10.0F + 20.0F * static_cast<float>(point)) << i;
      EXPECT_EQ(v.z, 0.25F);
      EXPECT_EQ(v.rhw, 1.0F);
      // Colour offset 4 means that the vertex takes the packet's own colour; otherwise vertex 1,
      // for example, has 0x112131.
      const std::uint32_t rgb = layout.colour[i] == 4 ? 0x102030 : (0x10 + i) << 16 | (0x20 + i) << 8 | (0x30 + i);
      EXPECT_EQ(v.color, 0xFF000000 | gamma(rgb)) << i;
      EXPECT_EQ(v.specular, 0xFF000000u);
      // Texel bytes are divided by a texture size of 64 by 32. Vertex 1 has texel (4, 2), which
      // gives 0.0625 in both directions.
      EXPECT_EQ(v.u, textured ? 4.0F * i / 64.0F : 0.0F);
      EXPECT_EQ(v.v, textured ? 2.0F * i / 32.0F : 0.0F);
    }
    // The record holds the state as built, before the texture's translation.
    const auto recorded = records();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].kind, dk::kRecordDraw);
    // The payload is 24 bytes of state and 32 for each vertex, so a triangle takes 24 + 96 = 120.
    EXPECT_EQ(recorded[0].payload.size(), 24u + 32u * layout.vertices);
    // The record names surface 77 while the video call got texture 5, the host's answer, so a
    // stream does not depend on one run's texture handles.
    EXPECT_EQ(payload_words(recorded[0])[0], textured ? 77u : 0u);
    // Kinds 0 to 7 are polygons and add one each. The line kinds after them leave the counter at
    // 8.
    EXPECT_EQ(u32(kPolygonCounter), static_cast<std::uint32_t>(kind < 8 ? kind + 1 : 8));
  }
}

// A depth of -1 marks a packet as flat. It is drawn with z 1.0, and its flags lose the two low
// bits that the same triangle gets with a real depth, 0x683 against 0x680.
TEST_F(PacketWalk, AFlatTriangleIsFittedWithNoDepth) {
  with_video();
  console(kPackets, 0, -1.0F);
  chain({kPackets});
  // Starts from another value so that the 0 read back below must have been written by the draw.
  put_u32(kDepthMode, 2);
  a.put<std::uint8_t>(kSceneStarted, 1);
  call(0x4D3160, kPackets);
  const VideoCall draw = RecordingVideo::of("draw").at(0);
  EXPECT_EQ(draw.words, (std::vector<std::uint32_t>{0, 3}));
  EXPECT_EQ(draw.state->flags, 0x680u);
  EXPECT_EQ(draw.state->src_blend, 4);
  EXPECT_EQ(draw.state->dst_blend, 5);
  EXPECT_EQ(draw.vertices[0].z, 1.0F);
  EXPECT_EQ(draw.vertices[0].color, 0xFF000000 | gamma(0x102030));
  EXPECT_EQ(u32(kDepthMode), 0u);
  // A scene start looks at whether the last frame was 3-D, so menus made only of flat draws keep
  // their letterbox.
  EXPECT_EQ(kit().drawn_3d, 0) << "a flat draw is not 3-D";
}

// The mode is set by one packet and used by the next. Modes 1 and 3 share their factors and blend
// word and differ only in alpha, 0xFF against 0x40.
TEST_F(PacketWalk, SemiTransparencyModesPickBlendAndAlpha) {
  with_video();
  struct Case {
    std::uint32_t mode;
    std::uint8_t src, dst;
    std::uint32_t alpha, blend_word;
  };
  const Case cases[] = {{0, 4, 5, 0x80000000, 1}, {1, 4, 1, 0xFF000000, 2}, {2, 0, 3, 0, 4}, {3, 4, 1, 0x40000000, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    RecordingVideo::reset();
    // A draw-mode packet, then an untextured semi-transparent triangle (0x22).
    constexpr std::uint32_t mode_packet = kPackets, triangle = kPackets + 0x40;
    // The code goes in the top byte and the mode in bits 5 and 6, so mode 3 gives 0xE1000060.
    put_u32(mode_packet + 4, 0xE1u << 24 | c.mode << 5);
    put_u32(mode_packet + 12, 0);
    console(triangle, 0, 0.5F);
    // Replaces the opaque code that console() has just written and keeps the same colour.
    put_code(triangle, 0x22, 0x102030);
    chain({mode_packet, triangle});
    a.put<std::uint8_t>(kSceneStarted, 1);
    call(0x4D3160, mode_packet);
    const VideoCall draw = RecordingVideo::of("draw").at(0);
    EXPECT_EQ(draw.state->src_blend, c.src);
    EXPECT_EQ(draw.state->dst_blend, c.dst);
    EXPECT_EQ(draw.state->flags, 0x681u);
    EXPECT_EQ(draw.vertices[0].color, c.alpha | gamma(0x102030));
    EXPECT_EQ(u32(kBlendMode), c.blend_word);
    // Mode 3 gives 3 << 4 | 8 = 0x38.
    EXPECT_EQ(u32(kSemiWord), c.mode << 4 | 8);
    // Semi-transparent draws use depth mode 1. Their flags, 0x681, lack the bit 2 found in the
    // 0x683 of an opaque draw at a real depth.
    EXPECT_EQ(u32(kDepthMode), 1u);
  }
}

// The walk goes on after a code it cannot draw: the second packet still gets its own record, and
// both count as packets.
TEST_F(PacketWalk, UnsupportedCodesAreRecordedAndCounted) {
  recording_only();
  put_code(kPackets, 0x64);  // a textured sprite
  put_u16_at(kPackets + 22, 1 << 5);
  put_code(kPackets + 0x40, 0x90);
  chain({kPackets, kPackets + 0x40});
  a.put<std::uint8_t>(kSceneStarted, 1);
  call(0x4D3160, kPackets);
  const auto recorded = records();
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].kind, dk::kRecordUnsupported);
  EXPECT_EQ(payload_words(recorded[0]), (std::vector<std::uint32_t>{0x64, 1}));
  EXPECT_EQ(payload_words(recorded[1]), (std::vector<std::uint32_t>{0x90, 1}));
  EXPECT_EQ(counter(dk::kUnsupported), 2u);
  EXPECT_EQ(u32(kTextured), 1u) << "the textured packet's words were written first";
  EXPECT_EQ(counter(dk::kPackets), 2u);
}

// Links run backwards, so the walk starts at entry 15 of 16 and ends at the terminator in entry 0.
// Empty entries do not count as packets.
TEST_F(PacketWalk, AnEmptyTableIsWalkedWithoutDraws) {
  recording_only();
  call(0x4D3B00, kPackets, 16);
  a.put<std::uint8_t>(kSceneStarted, 1);
  call(0x4D3160, kPackets + 8 * 15);
  EXPECT_EQ(counter(dk::kPackets), 0u);
  EXPECT_TRUE(records().empty());
}

// In checked mode the walk asks for each empty entry's second word, then its
// link, entry by entry; a refused link faults with its read.
TEST_F(PacketWalk, ACheckedWalkOfEmptyEntriesAsksForEachWordInTurn) {
  recording_only();
  constexpr std::uint32_t t = kPackets;
  call(0x4D3B00, t, 3);
  a.refuse(0, 0);
  // Starts at the last of three entries. The link at t is 0 and ends the walk after six reads.
  kit().walk(t + 16);
  EXPECT_EQ(RefusedRange::asked, (std::vector<AskedRange>{{t + 20, 4, false},
                                                          {t + 16, 4, false},
                                                          {t + 12, 4, false},
                                                          {t + 8, 4, false},
                                                          {t + 4, 4, false},
                                                          {t, 4, false}}));
  EXPECT_EQ(counter(dk::kPackets), 0u);
  // Refuses the link of the middle entry only. Its second word, at t + 12, is still read first,
  // and unlike the clear the walk asks for no whole range beforehand, having only a start address.
  a.refuse(t + 8, t + 12);
  EXPECT_EQ(fault_text<runtime::MemoryFault>([this] { kit().walk(t + 16); }),
            "retail memory read of 4 bytes at 0x01000008 is outside every region");
}

TEST_F(PacketWalk, AClosedLineStripRepeatsItsFirstPointInTheRetailBuffer) {
  with_video();
  console(kPackets, dk::kClosedLineStripKind, 0.5F);
  call(0x4D6320, kPackets);
  const VideoCall draw = RecordingVideo::of("draw").at(0);
  EXPECT_EQ(draw.words, (std::vector<std::uint32_t>{PN_PRIM_LINE_STRIP, 5}));
  for (std::uint32_t i = 0; i < 5; ++i) {
    // An untextured vertex takes 20 bytes in the retail buffer, with x at offset 0 and the colour
    // at 16. The repeated point is therefore at 4 x 20 = 80.
    const std::uint32_t at = kUntexturedVertices + 20 * i;
    EXPECT_EQ(a.get<float>(at), draw.vertices[i].x) << i;
    EXPECT_EQ(u32(at + 16), draw.vertices[i].color) << i;
  }
  EXPECT_EQ(a.get<float>(kUntexturedVertices + 80), 10.0F);
}

TEST_F(PacketWalk, TilesTakeTheirSizeFromTheCodeOrThePacket) {
  with_video(true);
  struct Case {
    std::uint32_t code;
    float width, height;
  };
  // Only 0x60 reads the 30 by 12 stored in the packet; the other codes fix the size themselves and
  // ignore those words.
  const Case cases[] = {{0x60, 30, 12}, {0x68, 1, 1}, {0x70, 8, 8}, {0x78, 16, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    RecordingVideo::reset();
    dk::reset_stream();
    put_code(kPackets, c.code);
    put_i16(kPackets + 8, 100);
    put_i16(kPackets + 10, 50);
    put_i16(kPackets + 12, 30);
    put_i16(kPackets + 14, 12);
    put_f32(kPackets + 16, 0.5F);
    chain({kPackets});
    a.put<std::uint8_t>(kSceneStarted, 1);
    call(0x4D3160, kPackets);
    const VideoCall draw = RecordingVideo::of("draw").at(0);
    EXPECT_EQ(draw.words, (std::vector<std::uint32_t>{PN_PRIM_FAN, 4}));
    EXPECT_EQ(draw.state->flags, 0x683u);
    // Vertex 2 of the fan is the corner opposite the origin, so code 0x60 puts it at (130, 62).
    EXPECT_EQ(draw.vertices[2].x, 100 + c.width);
    EXPECT_EQ(draw.vertices[2].y, 50 + c.height);
    EXPECT_EQ(records().at(0).payload.size(), 152u) << "a tile record is 24 + 4 x 32 bytes";
  }
  // The rectangle entry picks the size from the packet's own code byte.
  RecordingVideo::reset();
  put_code(kPackets, 0x70);
  call(0x4D5E40, kPackets);
  // 100 + 8, although the packet still holds a width of 30 from the loop.
  EXPECT_EQ(RecordingVideo::of("draw").at(0).vertices[2].x, 108.0F);
}

TEST_F(PacketWalk, OversizedPolygonsAreDropped) {
  with_video();
  console(kPackets, 2, 0.5F);
  // Moves the second vertex to x 1035, which is 1025 from the first and just too wide for the
  // default screen.
  put_i16(kPackets + 12, 10 + 1025);
  call(0x4D49E0, kPackets);
  EXPECT_TRUE(RecordingVideo::of("draw").empty());
  EXPECT_EQ(counter(dk::kOversized), 1u);
  dk::set_presentation({1280, 1280, 0});  // a wider screen allows 2048
  // The same packet again: only the presentation has changed, so the limit must follow the screen
  // width.
  call(0x4D49E0, kPackets);
  EXPECT_EQ(RecordingVideo::of("draw").size(), 1u);
}

TEST_F(PacketWalk, AMissingConsoleTextureIsCountedNotDrawn) {
  with_video();
  console(kPackets, 1, 0.5F);
  // texture_chain has pointed the packet at this descriptor. A zero first word leaves it without a
  // surface.
  put_u32(kTextures + 0x40, 0);  // the descriptor's first word
  call(0x4D45F0, kPackets);
  EXPECT_TRUE(RecordingVideo::of("draw").empty());
  EXPECT_EQ(counter(dk::kMissingTexture), 1u);
  // The polygon counter and the last descriptor are updated even though nothing is drawn, so both
  // must be written before the texture is looked up and the draw given up.
  EXPECT_EQ(u32(kPolygonCounter), 1u);
  EXPECT_EQ(u32(kLastDescriptor), kTextures + 0x40);
}

TEST_F(PacketWalk, GeneralPolygonsWithBadCountsOrVariants) {
  with_video(true);
  const std::vector<Vertex> triangle = {{10, 10, 0.5F, 0.5F, 0x102030}, {20, 10, 0.5F, 0.5F, 0x102030},
                                        {20, 20, 0.5F, 0.5F, 0x102030}};
  struct Case {
    std::uint32_t flags, count;
    std::vector<std::uint32_t> record;
    bool drawn;
  };
  // Counts 0 and 65 are turned away whatever the flags. Flag 0x10000000 drops the polygon too,
  // whereas 0x20000000 is only noted and the polygon is still drawn.
  const Case cases[] = {{0, 0, {0xB0, 1}, false},
                        {0, 65, {0xB0, 1}, false},
                        {0x10000000, 3, {0xB0, 3}, false},
                        {0x20000000, 3, {0xB0, 3}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags + c.count);
    RecordingVideo::reset();
    dk::reset_stream();
    general(kPackets, c.flags, 0, triangle, c.count);
    call(0x4D68B0, kPackets);
    const auto recorded = records();
    // At least one, because the variant that is drawn adds a draw record after the unsupported
    // one.
    ASSERT_GE(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].kind, dk::kRecordUnsupported);
    EXPECT_EQ(payload_words(recorded[0]), c.record);
    EXPECT_EQ(RecordingVideo::of("draw").size(), c.drawn ? 1u : 0u);
  }
  // One for each case: resetting the stream does not reset the counters.
  EXPECT_EQ(counter(dk::kUnsupported), 4u);
}

TEST_F(PacketWalk, AGeneralPolygonIsGammaCorrectedWrittenBackAndTextured) {
  with_video();
  a.host.answers["ddraw_hal_texture_for"] = 9;
  // A general polygon's chain: record -> handle (flag byte at +16) -> surface id.
  const std::uint32_t record = kTextures, handle = kTextures + 0x40;
  put_u32(record + 20, handle);
  put_u32(handle, 77);
  a.put<std::uint8_t>(handle + 16, 0x10);
  general(kPackets, 0x20, record,
          {{10, 10, 0.5F, 0.5F, 0x102030, 0.25F, 0.5F}, {20, 10, 0.5F, 0.5F, 0x102030}, {20, 20, 0.5F, 0.5F, 0}});
  call(0x4D68B0, kPackets);
  const VideoCall draw = RecordingVideo::of("draw").at(0);
  EXPECT_EQ(draw.words, (std::vector<std::uint32_t>{PN_PRIM_FAN, 3}));
  EXPECT_EQ(draw.state->texture, 9u);
  EXPECT_EQ(args_of("ddraw_hal_texture_for").at(0), (std::vector<std::uint32_t>{77}));
  // One bit, 0x10, more than the 0x6CB of textured console packets.
  EXPECT_EQ(draw.state->flags, 0x6DBu) << "wrap, modulate, linear, blend, depth test and write";
  EXPECT_EQ(draw.vertices[0].color, 0xFF000000 | gamma(0x102030));
  EXPECT_EQ(draw.vertices[0].u, 0.25F);
  // Vertices start at offset 24 and hold their colour at 16. After the draw the packet no longer
  // contains the colour it was built with.
  EXPECT_EQ(u32(kPackets + 24 + 16), 0xFF000000 | gamma(0x102030)) << "written back into the packet";
  // This word keeps the guest address of the handle, not the surface id 77 stored there.
  EXPECT_EQ(u32(kCurrentTexture), handle);
  EXPECT_EQ(a.get<std::uint8_t>(kTextureStageFlag), 1);
  EXPECT_EQ(u32(kTextureStage), 3u);
}

TEST_F(PacketWalk, OnlyTheFirstTwentyMissingTexturesAreReported) {
  with_video();
  const std::uint32_t record = kTextures;
  // A zero at offset 20 means that the record has no descriptor.
  put_u32(record + 20, 0);
  general(kPackets, 0, record, {{10, 10, 0.5F, 0.5F, 0}, {20, 10, 0.5F, 0.5F, 0}, {20, 20, 0.5F, 0.5F, 0}});
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 21; ++i) call(0x4D68B0, kPackets);
  const std::string out = ::testing::internal::GetCapturedStderr();
  const std::string line = "draw: general polygon 01000000 flags 00000000: texture record 01100000 has no "
                           "descriptor (skipped)\n";
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += line;
  // Compares the whole of stderr, so a 21st line or any other message fails. The tally must also
  // start at zero: reports carried over from an earlier test would cut this one short.
  EXPECT_EQ(out, twenty);
  EXPECT_EQ(counter(dk::kMissingTexture), 21u);
  EXPECT_TRUE(RecordingVideo::of("draw").empty());
}

// Offset 20 is zero here as well, which for another record counts as a missing texture. The
// record's address alone selects the overlay, and its number 31 goes into the draw state as it is.
TEST_F(PacketWalk, TheMovieRecordDrawsTheOverlayTexture) {
  with_video();
  dk::Output out = dk::output();
  out.overlay_texture = [] { return 31u; };
  dk::set_output(out);
  put_u32(kMovieTextureRecord + 20, 0);
  general(kPackets, 0, kMovieTextureRecord, {{0, 0, 0.5F, 0.5F, 0}, {9, 0, 0.5F, 0.5F, 0}, {9, 9, 0.5F, 0.5F, 0}});
  call(0x4D68B0, kPackets);
  EXPECT_EQ(RecordingVideo::of("draw").at(0).state->texture, 31u) << "no translation";
}

TEST_F(PacketWalk, TexturedPolygonsThatEndFullyClearAreDropped) {
  with_video();
  const std::uint32_t record = texture_chain(kTextures, 77);
  // Semi mode 2 (subtractive) keeps alpha 0 and is drawn; mode 0 with a
  // table fogging everything to alpha 0 is not.
  general(kPackets, 0x40 | 2 << 7, record, {{0, 0, 0.5F, 0.5F, 0}, {9, 0, 0.5F, 0.5F, 0}, {9, 9, 0.5F, 0.5F, 0}});
  call(0x4D68B0, kPackets);
  EXPECT_EQ(RecordingVideo::of("draw").size(), 1u);
  EXPECT_EQ(RecordingVideo::of("draw")[0].vertices[0].color, 0u) << "subtractive colours skip the gamma tables";
  put_f32(kFogStart, 0.0F);  // fog from distance 0, the tables all zero
  put_f32(kFogScale, 1.0F);
  // With 1 in both words and a scale of 1, the fog ends at distance 1. The vertices' rhw of 0.5
  // puts them at distance 2, so they read the last column of the zeroed tables.
  put_u32(kViewportRecord, 0x01200000);
  a.put<std::uint16_t>(0x01200000 + 10, 1);
  a.put<std::uint16_t>(0x01200000 + 14, 1);
  general(kPackets, 0x40, record, {{0, 0, 0.5F, 0.5F, 0}, {9, 0, 0.5F, 0.5F, 0}, {9, 9, 0.5F, 0.5F, 0}});
  call(0x4D68B0, kPackets);
  // Still the one draw from the subtractive polygon, since the recorder was not reset in between.
  EXPECT_EQ(RecordingVideo::of("draw").size(), 1u);
  EXPECT_EQ(counter(dk::kFaded), 1u);
}

TEST_F(PacketWalk, MutedPacketsAreCountedButNotDrawn) {
  with_video();
  console(kPackets, 0, 0.5F);
  console(kPackets + 0x100, 0, 0.5F);
  chain({kPackets, kPackets + 0x100});
  // Covers the second packet only; the first ends before the range begins.
  runtime::host_options().muted_ranges.push_back({kPackets + 0x100, kPackets + 0x200});
  a.put<std::uint8_t>(kSceneStarted, 1);
  call(0x4D3160, kPackets);
  EXPECT_EQ(RecordingVideo::of("draw").size(), 1u);
  // Both packets pass through the draw path and are counted, so muting changes only what reaches
  // the video table.
  EXPECT_EQ(counter(dk::kDraws), 2u);
  EXPECT_FALSE(runtime::host_options().hud_muted) << "restored after the packet";
}

TEST_F(PacketWalk, AtmosphereLayersTakeTheLitColoursAndTheFogByte) {
  with_video();
  kit().atmosphere_active = 1;
  general(kPackets, 0, 0, {{0, 0, 0.5F, 0.5F, 0x102030}, {9, 0, 0.5F, 0.5F, 0}, {9, 9, 0.5F, 0.5F, 0}});
  call(0x4D68B0, kPackets);
  const VideoCall draw = RecordingVideo::of("draw").at(0);
  // The layer bits must be zero for an ordinary polygon, so the mask is tested together with the
  // atmosphere flag.
  EXPECT_EQ(draw.state->flags & (PN_DRAW_ATMOSPHERE | PN_DRAW_LAYER_MASK), std::uint32_t{PN_DRAW_ATMOSPHERE});
  EXPECT_EQ(draw.vertices[0].color, 0xFF000000 | gamma(0x102030));
  EXPECT_EQ(draw.vertices[0].specular, 0xFF000000u);
  // A no-fog polygon is the retail sky (layer 1), not drawn under clouds.
  kit().atmosphere.clouds_on = 1;
  general(kPackets, 0x80000000, 0, {{0, 0, 0.5F, 0.5F, 0}, {9, 0, 0.5F, 0.5F, 0}, {9, 9, 0.5F, 0.5F, 0}});
  call(0x4D68B0, kPackets);
  // The recorder still holds only the first polygon, yet the counter below reaches 2: a hidden sky
  // counts as a draw.
  EXPECT_EQ(RecordingVideo::of("draw").size(), 1u);
  EXPECT_EQ(counter(dk::kDraws), 2u);
}

TEST_F(PacketWalk, TheConsoleColourPathSkipsTheGammaTablesAndDoublesTheModulation) {
  with_video();
  dk::set_presentation({0, 0, 1});
  struct Case {
    std::uint8_t descriptor_flags;
    bool console_colour;
  };
  // Bit 4 or bit 8 in the descriptor's flag byte is enough to send the draw back to the gamma
  // tables with plain modulation.
  for (const Case c : {Case{0x10, true}, Case{0x14, false}, Case{0x18, false}}) {
    SCOPED_TRACE(int(c.descriptor_flags));
    RecordingVideo::reset();
    console(kPackets, 1, 0.5F);
    // Set after console(), which builds the texture chain anew in each round.
    a.put<std::uint8_t>(kTextures + 0x40 + 16, c.descriptor_flags);
    call(0x4D45F0, kPackets);
    const VideoCall draw = RecordingVideo::of("draw").at(0);
    EXPECT_EQ(draw.vertices[0].color, 0xFF000000 | (c.console_colour ? 0x102030 : gamma(0x102030)));
    EXPECT_EQ((draw.state->flags & PN_DRAW_MODULATE2X) != 0, c.console_colour);
    // The choice holds for one draw and is cleared afterwards, so it cannot leak into the next
    // packet.
    EXPECT_EQ(kit().psx_colour, 0);
  }
}

// Flag 0x4 marks the polygon as haze. It goes out without the atmosphere flag even though the
// atmosphere is active, with its colour already scaled.
TEST_F(PacketWalk, HazeDrawsAreDimmedByTheShadowFactor) {
  with_video(true);
  kit().atmosphere_active = 1;
  kit().atmosphere.shadow_factor = 0.5F;
  general(kPackets, 0x4, 0, {{0, 0, 0.5F, 0.5F, 0x102030}, {9, 0, 0.5F, 0.5F, 0}, {9, 9, 0.5F, 0.5F, 0}});
  call(0x4D68B0, kPackets);
  const VideoCall draw = RecordingVideo::of("draw").at(0);
  // 0xFF, 0xEF, 0xDF, 0xCF halved and rounded.
  EXPECT_EQ(draw.vertices[0].color, 0x80787068u);
  EXPECT_EQ(draw.state->flags & PN_DRAW_ATMOSPHERE, 0u);
  // The stream keeps the staged colour.
  PnHalVertex staged;
  // Skips the 24 bytes of state in front of the first vertex. The copy avoids reading a vertex
  // straight out of a byte buffer.
  std::memcpy(&staged, records().at(0).payload.data() + 24, sizeof staged);
  EXPECT_EQ(staged.color, 0xFF000000 | gamma(0x102030));
  EXPECT_EQ(kit().atmosphere.haze, 0);
}

}  // namespace
}  // namespace plankrun::testing
