// The skater preview through its natives at their retail addresses: the
// layouts' construction, the icons by attribute bytes, the viewports and the
// face picture, the load entry, destruction of its regions; the roster spool
// record's busy test and reset; and the model file compaction on files from
// the skater model builder.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/player_select/player_select_arena.h"
#include "tests/support/skater_model_builder.h"

namespace plankrun::testing {
namespace {

// Drives two separate subjects through guest calls. SkaterView constructs a preview in a small or
// a large layout, changes the character, flags and spool words it depends on, and reads back child
// visibility, viewport numbers and recorded calls. The spool record tested later is the same
// structure that the view embeds at +224. PacketTables writes a built model file into guest
// memory, has it compacted in place and compares the bytes with a model built from the expected
// parts, or with the input when the file must stay untouched.
constexpr std::uint32_t kViewConstruct = 0x4A3E80, kViewUpdate = 0x4A4BC0, kViewDraw = 0x4A4630,
                        kViewLoad = 0x4A48E0, kViewDestroy = 0x4A4380;
constexpr std::uint32_t kSpoolBusy = 0x4A6E60, kSetSpoolFlag = 0x4A6E90, kResetSpool = 0x4A6EA0,
                        kCopyPacket = 0x4A5080;
constexpr std::uint32_t kIconTable = 0x533EA0;

// Fixture for the preview. The answers for regions and the preview object must exist before
// construct is called, because the view stores them.
class SkaterView : public PlayerSelectArena {
 protected:
  SkaterView() {
    for (std::uint32_t row = 0; row < 8; ++row) {
      // A row is five words, 20 bytes. The second is the icon's x and the fourth the extra x of
      // the large layout, so row 1 gives 10 in the small layout and 10 + 100 = 110 in the large
      // one.
      a.put_i32s(kIconTable + 20 * row, {0, static_cast<int>(10 * row), 20, 100, 200});
    }
    put_u32(0x29DA394, 1024);
    put_u32(0x29DA398, 480);
    put_u32(0x527D54, 240);
    all_available();
    answer(0x4B46A0, 3);   // the animation region
    answer(0x4B4640, 4);   // the model region
    answer(0x47FD30, 0x20090000);  // the preview object's block
    answer(0x480610, 0x20090000);
    // The custom definition and the model view are built in their blocks.
    hook = [this](const SeenCall& call) {
      if (call.name == "engine_0042f880") answer(0x42F880, call.args.at(0));
      if (call.name == "engine_00418fc0") answer(0x418FC0, call.args.at(0));
    };
  }
  // 5084 bytes hold the whole view, including the spool record at +224 and the viewport record at
  // +5008. Repeated calls give separate views over the same global state.
  std::uint32_t construct(std::uint32_t large) {
    const std::uint32_t view = block(5084);
    call_member(kViewConstruct, view, large, kFont, 340, 16, 340, -200);
    return view;
  }
  // The field holds a child pointer, and +20 of that child is its hidden flag, so the child must
  // exist.
  std::uint32_t hidden(std::uint32_t view, std::uint32_t field) const { return u32(u32(view + field) + 20); }
};

TEST_F(SkaterView, TheTwoLayouts) {
  struct Case {
    std::uint32_t large;
    bool frame;
    int projection;
    std::vector<int> camera;
    int icon_x;
  };
  for (const Case& c : {Case{0, true, 873, {0, -64, -404}, 10}, Case{1, false, 1706, {0, -74, -284}, 110}}) {
    const std::uint32_t view = construct(c.large);
    EXPECT_EQ(u32(view), 0x5195E4u);
    // The frame is a child of the small layout alone; in the large one the pointer at +220 stays
    // null.
    EXPECT_EQ(u32(view + 220) != 0, c.frame) << c.large;
    if (c.frame) {
      EXPECT_EQ(u32(u32(view + 220) + 16), 1u);
    }
    EXPECT_EQ(a.get<std::int16_t>(view + 5008 + 12), c.projection);
    EXPECT_EQ((std::vector<int>{a.i32(0x55F7CC), a.i32(0x55F7D0), a.i32(0x55F7D4)}), c.camera);
    EXPECT_EQ(a.get<std::uint16_t>(view + 5008 + 0), 1024);
    EXPECT_EQ(a.get<std::uint16_t>(view + 5008 + 2), 480);
    // Seven icons from rows 0..6; the second at its row's place (plus the extra in the large layout).
    for (std::uint32_t i = 0; i < 7; ++i) EXPECT_NE(u32(view + 180 + 4 * i), 0u) << i;
    EXPECT_EQ(a.i32(u32(view + 184) + 8), c.icon_x);
    // The spool record begins at +224 and its word +1940 is the listener: 224 + 1940 = 2164.
    EXPECT_EQ(u32(view + 2164), view) << "the spool's listener is the view";
    EXPECT_EQ(a.i32(view + 2196), 3);
    EXPECT_EQ(a.i32(view + 2200), 4);
    EXPECT_EQ(u32(view + 5004), 1u);
    // The preview object remembers the model region, 4, which is also stored in the view at +2200.
    EXPECT_EQ(a.get<std::uint8_t>(0x20090000 + 31), 4);
    // Region records are 68 bytes apart and begin with a name; construction leaves the model
    // region's name empty.
    EXPECT_EQ(a.memory.cstring(0x56D428 + 68 * 4, 16), "");
    EXPECT_EQ(args_of("engine_004a90f0").back(), (Words{0, 0x53720C, 1}));
    EXPECT_EQ(args_of("engine_004a9330").back(), (Words{0, 0x53720C}));
  }
  // Face pictures are 64 x 64 images of their names.
  const std::vector<Words> images = args_of("sprite_construct");
  ASSERT_GE(images.size(), 3u);
  // Both layouts have been constructed by now, so the last three images belong to the second view.
  EXPECT_EQ(images[images.size() - 3][1], 0x535EF4u);
  EXPECT_EQ((Words{images.back()[2], images.back()[3]}), (Words{64, 64}));
}

TEST_F(SkaterView, IconsFollowTheAttributeBytes) {
  const std::uint32_t view = construct(0);
  struct Case {
    std::uint32_t a, b;
    std::vector<std::uint32_t> hidden;  // the icons at +188 .. +204
  };
  slot(0, 2);
  // The first byte picks one of three icons: 0 shows +192, 1 shows +188 and 2 shows +196. The
  // second byte picks from two: 0 shows +200 and 1 shows +204. Values beyond these, as in 3 and 2,
  // leave the five hidden.
  for (const Case& c : {Case{0, 0, {1, 0, 1, 0, 1}}, Case{1, 1, {0, 1, 1, 1, 0}}, Case{2, 0, {1, 1, 0, 0, 1}},
                        Case{3, 2, {1, 1, 1, 1, 1}}}) {
    a.put<std::uint8_t>(0x53A506 + 368 * 2, static_cast<std::uint8_t>(c.a));
    a.put<std::uint8_t>(0x53A507 + 368 * 2, static_cast<std::uint8_t>(c.b));
    call_member(kViewUpdate, view);
    std::vector<std::uint32_t> got;
    for (std::uint32_t field = 188; field <= 204; field += 4) got.push_back(hidden(view, field));
    EXPECT_EQ(got, c.hidden) << c.a << "/" << c.b;
    EXPECT_EQ(hidden(view, 180), 1u) << "a built-in character";
    EXPECT_EQ(hidden(view, 184), 0u);
    EXPECT_EQ(hidden(view, 2204), 1u) << "the model view only on the load entry";
    // The bit of value 2 in the preview object follows the second byte: it is set for 0 and clear
    // for 1 and 2.
    EXPECT_EQ((u32(0x20090000 + 216) & 2) != 0, c.b == 0);
  }
  // 20 at +2192 is the load entry. It belongs to no character, so the icons and the loading text
  // disappear and the model view takes their place.
  put_u32(view + 2192, 20);
  call_member(kViewUpdate, view);
  for (std::uint32_t field = 180; field <= 208; field += 4) EXPECT_EQ(hidden(view, field), 1u) << field;
  EXPECT_EQ(hidden(view, 2204), 0u);
}

TEST_F(SkaterView, TheLoadingTextAndTheCustomSkatersRelease) {
  const std::uint32_t view = construct(0);
  struct Case {
    std::uint32_t pending, flags, usable;
    bool available;
    std::uint32_t hidden;
  };
  slot(0, 2);
  answer(0x4203C0, 0);
  // The loading text shows for an available character while a release is pending, as in the first
  // row, or while the model is not usable, as in the third. An unavailable character hides it in
  // both situations, as the last two rows show.
  for (const Case& c : {Case{1, 2, 1, true, 0}, Case{0, 0, 1, true, 1}, Case{0, 0, 0, true, 0},
                        Case{0, 0, 0, false, 1}, Case{1, 0, 0, false, 1}}) {
    put_u32(view + 5004, c.pending);
    character(2, c.available, c.flags);
    answer(0x4A63B0, c.usable);
    call_member(kViewUpdate, view);
    EXPECT_EQ(hidden(view, 208), c.hidden) << c.pending << "/" << c.flags << "/" << c.usable << "/" << c.available;
    EXPECT_EQ(hidden(view, 180), c.flags == 2 ? 0u : 1u) << "the custom mark";
  }
  // The release runs until the custom skaters' spooler has finished; then the roster spool follows.
  struct Step {
    std::uint32_t pending, freed, pending_after;
    std::size_t spool_updates;
  };
  // The call that sees the release finish clears the pending word but does not run the spool yet;
  // that waits for the next call, so the two do not share a frame.
  for (const Step& c : {Step{1, 0, 1, 0}, Step{1, 1, 0, 0}, Step{0, 0, 0, 1}}) {
    forget_calls();
    put_u32(view + 5004, c.pending);
    answer(0x423B50, c.freed);
    call_member(0x4A4890, view);
    EXPECT_EQ(u32(view + 5004), c.pending_after);
    EXPECT_EQ(args_of("engine_004a6880").size(), c.spool_updates);
    if (c.pending != 0) {
      EXPECT_EQ(args_of("engine_00423b50").at(0), (Words{4, u32(view + 4984) + 4}));
    } else {
      // The spool is updated with its record inside the view and the selected character, 2.
      EXPECT_EQ(args_of("engine_004a6880").at(0), (Words{view + 224, 2}));
    }
  }
}

TEST_F(SkaterView, TheViewportAndTheFacePicture) {
  struct Case {
    std::uint32_t large;
    std::vector<int> edges;  // left, right, top, bottom in the display
    Words face;              // x, y of the face picture
  };
  for (const Case& c : {Case{1, {452, 964, 10, 430}, {340 + 5 + 94, 16 + 6 + 94}},
                        Case{0, {(346 + 5) * 2, (483 + 5) * 2, (31 + 6) * 2, (158 + 6) * 2}, {340 + 5 - 38, 16 + 6 + 32}}}) {
    const std::uint32_t view = construct(c.large);
    // Construction gave -200 as the second y; writing the drawn position places the view at its
    // home without running frames.
    put_u32(view + 32, 340);
    put_u32(view + 36, 16);
    // The frame has a position of its own, which is zeroed so that it adds nothing to the expected
    // edges.
    if (c.large == 0) a.put_i32s(u32(view + 220) + 32, {0, 0});
    put_u32(view + 2180, 0x200A0000);
    answer(0x4A63B0, 1);
    forget_calls();
    call_member(kViewDraw, view, 5, 6);
    const std::uint32_t record = view + 5008;
    EXPECT_EQ((std::vector<int>{a.get<std::int16_t>(record + 4), a.get<std::int16_t>(record + 0),
                                a.get<std::int16_t>(record + 6), a.get<std::int16_t>(record + 2)}),
              c.edges)
        << c.large;
    EXPECT_EQ(args_of("sprite_draw"), (std::vector<Words>{{0x200A0000, c.face[0], c.face[1], 0}})) << c.large;
    EXPECT_EQ(args_of("engine_0045f530").size(), 1u);
  }
}

TEST_F(SkaterView, TheLoadEntryBeginsTheViewButRendersNoSkaterAndNoFace) {
  const std::uint32_t view = construct(1);
  // The face picture and a usable model are both provided, so their absence from the calls below
  // is due to the load entry.
  put_u32(view + 2192, 20);
  put_u32(view + 2180, 0x200A0000);
  answer(0x4A63B0, 1);
  for (const std::uint32_t pc : {0u, 1u}) {
    put_u32(0x29DA3A0, pc);
    forget_calls();
    call_member(kViewDraw, view, 0, 0);
    EXPECT_EQ(args_of("engine_0045e8e0").size(), 1u);
    EXPECT_EQ(args_of("engine_0045f3f0").size(), 1u);
    EXPECT_TRUE(args_of("engine_0045f530").empty());
    EXPECT_TRUE(args_of("sprite_draw").empty());
    // The full-screen area comes before the children on the PC path, after them otherwise.
    const std::vector<std::string> names = call_names();
    // Index 0 doubles as "not found", so child keeps the first virtual call, while rect ends at
    // the last clip call.
    std::size_t rect = 0, child = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == "fill_rect") rect = i;
      if (names[i].rfind("vcall_", 0) == 0 && child == 0) child = i;
    }
    EXPECT_EQ(rect < child, pc != 0) << pc;
  }
}

TEST_F(SkaterView, LoadSkaterTakesTheFacePictureByCharacterAndCostume) {
  const std::uint32_t view = construct(0);
  answer(0x4A63B0, 1);
  answer(0x418360, 0x200B0000);  // the face material
  struct Case {
    std::int32_t character, costume;
    std::uint32_t spool_face;
    std::uint32_t field;  // the picture taken, 0 for the spool's
  };
  // Character 0 in costume 2 takes the view's picture at +2172 even though the spool offers one.
  // In costume 1 the spool's picture is used, and when the spool has none the view falls back to
  // +2168.
  for (const Case& c : {Case{0, 2, 0x200C0000, 2172}, Case{0, 1, 0x200C0000, 0}, Case{5, 0, 0, 2168}}) {
    slot(0, c.character);
    put_u32(0x56C584 + 8, static_cast<std::uint32_t>(c.costume));
    answer(0x4A6340, c.spool_face);
    call_member(kViewLoad, view);
    EXPECT_EQ(u32(view + 2180), c.field == 0 ? c.spool_face : u32(view + c.field)) << c.character << "/" << c.costume;
    EXPECT_EQ(a.get<std::uint8_t>(0x20090000 + 31), 4);
  }
}

TEST_F(SkaterView, DestroyClearsTheRegionsItOwns) {
  struct Case {
    std::uint8_t loaded;
    std::int32_t animation;
    std::size_t clears;
  };
  // The loaded byte of the model region accounts for one of the clears: with 0, one of the two
  // remains. An animation region of -1 does not lower the count.
  for (const Case& c : {Case{1, 3, 2}, Case{0, 3, 1}, Case{1, -1, 2}}) {
    const std::uint32_t view = construct(0);
    a.memory.write(0x56D428 + 68 * 4, "MODEL", 6);
    a.memory.write(0x56D428 + 68 * 3, "ANIM", 5);
    // The loaded byte lies at +10 of the region record, behind the six bytes of "MODEL" and its
    // terminator, so writing it leaves the name whole.
    a.put<std::uint8_t>(0x56D428 + 68 * 4 + 10, c.loaded);
    put_u32(view + 2196, static_cast<std::uint32_t>(c.animation));
    // The record of region -1 would start 68 bytes below the table, at 0x56D428 - 68 = 0x56D3E4.
    // Its first byte is kept to show that no name is cleared there.
    const std::uint8_t before = a.get<std::uint8_t>(0x56D3E4);
    forget_calls();
    call_member(kViewDestroy, view);
    EXPECT_EQ(args_of("engine_004b32f0").size(), c.clears) << int(c.loaded) << "/" << c.animation;
    EXPECT_EQ(a.get<std::uint8_t>(0x56D428 + 68 * 4), 0);
    if (c.animation == 3) {
      EXPECT_EQ(a.get<std::uint8_t>(0x56D428 + 68 * 3), 0);
    }
    EXPECT_EQ(a.get<std::uint8_t>(0x56D3E4), before) << "no region -1 is written";
    EXPECT_TRUE(args_of("mem_delete").empty()) << "no manifest, no slot buffers: nothing to give back";
  }
}

// ---- The roster spool record.
TEST_F(SkaterView, TheSpoolIsBusyWhileAnyEntryIsPendingAndResetMakesItIdle) {
  const std::uint32_t spool = 0x20100000;
  struct Case {
    std::vector<int> pending;
    std::uint32_t busy;
  };
  // Idle is -1 in all three words. An entry of 0 is a pending one, so a test for nonzero would get
  // the third case wrong.
  for (const Case& c : {Case{{-1, -1, -1}, 0}, Case{{5, -1, -1}, 1}, Case{{-1, 0, -1}, 1}, Case{{-1, -1, 2}, 1}}) {
    for (std::uint32_t i = 0; i < 3; ++i) put_u32(spool + 1604 + 4 * i, static_cast<std::uint32_t>(c.pending[i]));
    EXPECT_EQ(call_member(kSpoolBusy, spool), c.busy);
  }
  call_member(kSetSpoolFlag, spool, 0x1234u);
  EXPECT_EQ(u32(spool + 1940), 0x1234u);

  slot(0, 6);
  put_u32(0x56C584 + 8, 2);
  // All three entries are made pending, so the idle answer afterwards must come from the reset.
  a.put_i32s(spool + 1604, {1, 2, 3});
  put_u32(spool + 1620 + 24, 1);
  put_u32(0x56DB4C, 0x5000);
  call_member(kResetSpool, spool);
  EXPECT_EQ(call_member(kSpoolBusy, spool), 0u);
  // Both tables hold a word per character, and 24 is 4 * 6 for character 6. The reset notes the
  // costume, 2, at +1860 and clears the word at +1620.
  EXPECT_EQ(u32(spool + 1860 + 24), 2u);
  EXPECT_EQ(u32(spool + 1620 + 24), 0u);
  EXPECT_EQ(args_of("engine_004a62b0"), (std::vector<Words>{{spool, 6, 0}}));
  EXPECT_EQ(args_of("engine_004b52b0"), (std::vector<Words>{{0x5000}}));
}

// ---- The model file compaction.
class PacketTables : public PlayerSelectArena {
 protected:
  static constexpr std::uint32_t kFile = 0x20400000;
  // Lays the model at kFile with the routines the compaction asks by
  // address answering for it, compacts it and answers the file's bytes.
  std::vector<std::uint8_t> compact(const SkaterModel& model) {
    a.memory.write(kFile, model.bytes.data(), model.bytes.size());
    answer(0x4B20F0, kFile + model.trailing);
    // The lookup of the colour chunk answers 0 when there is none, so an offset of 0 must not be
    // turned into the file's own address.
    answer(0x418330, model.rgbs == 0 ? 0 : kFile + model.rgbs);
    forget_calls();
    call(kCopyPacket, kFile);
    return a.memory.bytes(kFile, model.bytes.size());
  }
  static SkaterModelChunk rgbs(std::uint32_t words) {
    SkaterModelChunk chunk{kRgbsTag, {}};
    // The payload counts upward byte by byte, so a copy taken from the wrong place is noticed; the
    // bytes repeat after 64 words.
    for (std::uint32_t i = 0; i < 4 * words; ++i) chunk.payload.push_back(static_cast<std::uint8_t>(i + 1));
    return chunk;
  }
  static SkaterModelChunk other(std::uint32_t tag, std::uint32_t words) {
    return {tag, std::vector<std::uint8_t>(4 * words, static_cast<std::uint8_t>(tag))};
  }
  // Several tables of different lengths and three texture kinds give the move something to carry
  // behind the chunk list.
  static SkaterModelSpec tables() {
    SkaterModelSpec spec;
    spec.objects = 2;
    spec.table1 = {11, 12, 13};
    spec.table2 = {21, 22};
    spec.table3 = 1;
    spec.table4 = 1;
    spec.textures = {{16, 8, 8}, {256, 8, 8}, {16, 3, 1}};
    return spec;
  }
};

TEST_F(PacketTables, TheCompactedFileIsTheFileBuiltWithoutTheOtherChunks) {
  struct Case {
    const char* what;
    std::vector<SkaterModelChunk> chunks, kept;
  };
  for (const Case& c : {Case{"no colour chunk", {other(6, 3), other(69, 2)}, {}},
                        Case{"colour chunk first", {rgbs(4), other(6, 3)}, {rgbs(4)}},
                        Case{"colour chunk between", {other(6, 3), rgbs(2), other(69, 5)}, {rgbs(2)}},
                        Case{"only the colour chunk", {rgbs(3)}, {rgbs(3)}}}) {
    SkaterModelSpec spec = tables();
    spec.chunks = c.chunks;
    SkaterModelSpec clean = tables();
    clean.chunks = c.kept;
    // Dropping chunks moves what follows and changes the addresses stored in it. Building the
    // expected file from the kept chunks yields the moved addresses as well as the moved data.
    const std::vector<std::uint8_t> expected = build_skater_model(clean, kFile).bytes;
    const std::vector<std::uint8_t> got = compact(build_skater_model(spec, kFile));
    ASSERT_GE(got.size(), expected.size()) << c.what;
    // Only the length of the expected file is compared, since the old tail remains in memory
    // behind it.
    EXPECT_EQ(std::vector<std::uint8_t>(got.begin(), got.begin() + static_cast<long>(expected.size())), expected)
        << c.what;
    EXPECT_TRUE(assertions().empty()) << c.what;
  }
}

TEST_F(PacketTables, TextureRecordsKeepTheirPixelWords) {
  // 8 x 8 at 16 colours: 8 pixel words after the size word; at 256 colours 16.
  for (const auto& [colours, words] : {std::pair{16u, 8u}, std::pair{256u, 16u}}) {
    SkaterModelSpec spec;
    spec.chunks = {other(6, 4)};
    spec.textures = {{colours, 8, 8}};
    const SkaterModel model = build_skater_model(spec, kFile);
    const std::vector<std::uint8_t> got = compact(model);
    // The record now starts 24 bytes lower (the dropped chunk), its address too.
    const std::uint32_t table = model.texture_table - 24;
    const std::uint32_t record = kFile + table + 8;
    EXPECT_EQ(u32(kFile + table + 4), record) << colours;
    EXPECT_EQ(u32(record + 4), colours);
    // The last pixel word is the one checked, as a copy with too small a word count would stop
    // before it.
    EXPECT_EQ(u32(record + 20 + 4 * (words - 1)), 0xF0000000u + 0x1000 + 3 + words - 1) << colours;
  }
}

TEST_F(PacketTables, TheRetailAssertionsReportAndTheCopyGoesOn) {
  struct Case {
    const char* what;
    std::uint32_t size;
    std::uint32_t colours;
    bool end_word;
    Words asserts;
  };
  // The size is counted in whole words, and 1 to 256 pass: 1027 >> 2 is 256, 1028 >> 2 is 257, and
  // 3 >> 2 is 0.
  for (const Case& c : {Case{"size 1027", 1027, 16, true, {}}, Case{"size 1028", 1028, 16, true, {0x53725C}},
                        Case{"size 3", 3, 16, true, {0x53725C}}, Case{"colours 17", 8, 17, true, {0x537244}},
                        Case{"no end word", 8, 16, false, {0x537270}}}) {
    SkaterModelSpec spec;
    // For the large sizes the chunk really holds 257 words, so the declared size never points past
    // its payload; the other cases need two words at most.
    SkaterModelChunk colour = rgbs(c.size >= 1024 ? 257 : 2);
    colour.size = c.size;
    spec.chunks = {other(6, 2), colour};
    spec.textures = {{c.colours, 4, 4}};
    spec.end_word = c.end_word;
    const SkaterModel model = build_skater_model(spec, kFile);
    const std::vector<std::uint8_t> got = compact(model);
    EXPECT_EQ(assertions(), c.asserts) << c.what;
    EXPECT_EQ(u32(kFile + model.chunk_list), kRgbsTag) << c.what;
    const std::uint32_t payload_words = c.size >> 2;
    // The end marker follows 8 bytes of header and the counted words. With a size of 3 no word is
    // copied, and the marker stands directly at +8.
    EXPECT_EQ(u32(kFile + model.chunk_list + 8 + 4 * payload_words), 0xFFFFFFFFu) << c.what;
  }
}

TEST_F(PacketTables, AFileWhoseTablesDoNotFitIsLeftAsItIs) {
  struct Case {
    const char* what;
    std::uint32_t at;     // file offset of the word changed
    std::uint32_t value;
  };
  SkaterModelSpec spec = tables();
  spec.chunks = {other(6, 3), rgbs(2)};
  const SkaterModel model = build_skater_model(spec, kFile);
  // The counts are large enough to leave the file, and some also wrap: 0x40000000 entries of four
  // bytes make 2 to the power of 32, which is 0 in 32 bits. A check of the wrapped product would
  // accept them.
  for (const Case& c : {Case{"a huge second table", model.trailing + 12, 0x00100000},
                        Case{"a huge first table", 12 + 72, 0x40000000},
                        Case{"a huge object count", 8, 0x10000000},
                        Case{"a huge texture", model.texture_table + 4 + 12 + 16, 0x7FFF7FFF}}) {
    SkaterModel bad = model;
    for (int i = 0; i < 4; ++i) bad.bytes[c.at + static_cast<std::uint32_t>(i)] = static_cast<std::uint8_t>(c.value >> (8 * i));
    // The whole file must match its input, so the sizes have to be checked before the first byte
    // is moved; stopping halfway would leave a mixed file.
    EXPECT_EQ(compact(bad), bad.bytes) << c.what;
  }
  // The chunk list's end lying outside the file.
  SkaterModel outside = model;
  // The steps of compact are written out here because that helper would set the lookup's answer
  // back to an address inside the file.
  a.memory.write(kFile, outside.bytes.data(), outside.bytes.size());
  answer(0x4B20F0, kFile + 0x20000);
  answer(0x418330, 0);
  call(kCopyPacket, kFile);
  EXPECT_EQ(a.memory.bytes(kFile, outside.bytes.size()), outside.bytes);
}

}  // namespace
}  // namespace plankrun::testing
