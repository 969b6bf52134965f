/*
 * Checks how model faces are turned into draw packets: a walk over face records counts each face,
 * combines its flags with a modifier word, picks the corner colours and links a packet. Tests that
 * run kSubmitFaces go through the whole walk, while those that use colour() set the flags word
 * themselves and reach the colour choice alone, so the modifier plays no part there.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>

#include "tests/runtime/renderkit/model_pipeline_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kSubmitFaces = 0x4D18B0;
constexpr std::uint32_t kModel = 0x700000, kFaces = 0x740000, kLights = 0x57E888;

struct Faces : Polygons {
  Faces() {
    a.put(0x56E870, kModel);
    a.put(0x58F310, kFaces);
    // The high half masks the face flags and the low half supplies bits of its own. This value
    // leaves a face's flags as they are, while 0x000000C0 drops 0x0815 entirely and puts 0xC0 in
    // its place.
    a.put(0x564358, 0xFFFF0000u);
  }
  // Face record i (28 bytes) with its flags, vertex indices and colour word.
  void face(std::uint32_t i, std::uint32_t flags, std::uint32_t corners, std::uint32_t colour,
            std::uint32_t length = 28) {
    const std::uint32_t at = kFaces + 28 * i;
    a.put_i16s(at, {static_cast<int>(flags), static_cast<int>(length)});
    a.put(at + 4, corners);
    a.put(at + 8, colour);
    a.put(at + 16, kMaterial);
    // The model's face count follows the latest call, so records must be filled in ascending
    // order.
    a.put_i16s(kModel + 6, {static_cast<int>(i + 1)});
  }
  std::array<std::uint32_t, 4> slots() const {
    return {u32(kSlots), u32(kSlots + 4), u32(kSlots + 8), u32(kSlots + 12)};
  }
  void colour(std::uint32_t face_flags) {
    a.put(kFaceFlags, face_flags);
    kits->render_kit.model_face_colour(kFaces);
  }
};

TEST_F(Faces, EveryFaceIsCountedAndOnlyDrawnOnesBecomePackets) {
  face(0, 0x0000, 0x03020100, 0);
  face(1, 0x0080, 0x03020100, 0x00112233);
  a.put(0x59D338, std::uint32_t{0});
  run(kSubmitFaces);
  EXPECT_EQ(u32(0x59D338), 2u);
  // One visible face takes one 192-byte packet; the face with flags 0 is counted but does not move
  // the pointer.
  EXPECT_EQ(u32(kNext), kPackets + 192);
  EXPECT_EQ(u32(kFaceFlags), 0x80u);
  EXPECT_EQ(u32(kPackets + 24 + 16), 0xFF332211u);  // the colour word with red and blue swapped
}

TEST_F(Faces, TheModifierComposesTheFaceFlags) {
  // 0x000000C0: every face is an untextured, unlit quad.
  a.put(0x564358, 0x000000C0u);
  face(0, 0x0815, 0x03020100, 0x00112233);
  run(kSubmitFaces);
  EXPECT_EQ(u32(kPackets + 8), 0xC0u);
  EXPECT_EQ(u32(kPackets + 20), 4u);
  EXPECT_EQ(u32(kPackets + 16), 0u);
  // A flat-coloured model is never textured.
  a.put(kNext, kPackets);
  a.put(0x564358, 0xFFFF0000u);
  a.put(kFlags, std::uint32_t{0x08});
  face(0, 0x0091, 0x00020100, 0);
  run(kSubmitFaces);
  EXPECT_EQ(u32(kFaceFlags), 0x90u);
  EXPECT_EQ(u32(kPackets + 16), 0u);
}

TEST_F(Faces, TheModelDepthOffsetIsReadFromTheLevelAndModelColumn) {
  a.put(kLevel, std::uint32_t{2});
  a.put(0x563A78, std::uint32_t{5});
  // The table has 2000 16-bit columns per level: level 2, model 5 is element 4005, at byte 8010.
  // The negative value also checks the sign extension.
  a.put_i16s(0x5808AC + 2 * (2000 * 2 + 5), {-5});
  a.put_i16s(kModel + 6, {0});
  run(kSubmitFaces);
  EXPECT_EQ(a.i32(0x56E848), -5);
}

TEST_F(Faces, AFaceRecordOfLengthZeroIsAnErrorAfterTheFacesBeforeIt) {
  face(0, 0x0080, 0x03020100, 0);
  face(1, 0x0000, 0, 0, 0);
  auto& kit = kits->render_kit;
  // A record's length is the step to the next one, so 0 would never advance. The error comes after
  // face 0 has been linked and counted.
  EXPECT_EQ(fault_text<std::runtime_error>([&kit] { kit.model_submit_faces(); }),
            "M3D_SubmitFacePolygons: a face record of length 0 (retail walks it for ever)");
  EXPECT_EQ(slot(125), kPackets);
  EXPECT_EQ(u32(0x59D338), 1u);
}

TEST_F(Faces, PaletteColoursAreTakenPerCornerAndATriangleKeepsItsFourthSlot) {
  constexpr std::uint32_t kPalette = 0x750000;
  a.put(0x563A84, kPalette);
  // Entry i reads 0xFFAA0000 + i once red and blue are swapped, which makes the index visible in
  // the slot. The face colour 0x00030201 is four indices, lowest byte first: 1, 2, 3, 0.
  for (std::uint32_t i = 0; i < 4; ++i) a.put(kPalette + 4 * i, 0x000000AAu + (i << 16));
  face(0, 0, 0, 0x00030201);
  a.put(kSlots + 12, 0x12345678u);
  // Bit 0x10 makes the face a triangle, so slot 3 keeps its seeded value; without the bit, corner
  // 3 takes palette entry 0.
  colour(0x0810);
  EXPECT_EQ(slots(), (std::array<std::uint32_t, 4>{0xFFAA0001, 0xFFAA0002, 0xFFAA0003, 0x12345678}));
  colour(0x0800);
  EXPECT_EQ(slots()[3], 0xFFAA0000u);
}

TEST_F(Faces, BackgroundModelsAreWhiteOnLevel6AndBrightenedOnLevel3) {
  a.put(kFlags, std::uint32_t{0x10});
  face(0, 0, 0, 0x00C08040);
  struct Case {
    std::uint32_t level, slot;
  };
  // On level 3 each byte b becomes (b x 255) >> 7, kept to 8 bits: 0xC0 -> 0x7E, 0x80 -> 0xFF, 0x40 -> 0x7F.
  for (const Case& c : {Case{6, 0xFFFFFFFF}, Case{3, 0xFF7FFF7E}, Case{1, 0xFF4080C0}}) {
    a.put(kLevel, c.level);
    colour(0);
    EXPECT_EQ(slots()[2], c.slot) << c.level;
  }
}

TEST_F(Faces, PacketModeTakesTheModeColours) {
  a.put(kFlags, std::uint32_t{0x200});
  face(0, 0, 0, 0x00112233);
  struct Case {
    std::uint32_t mode, face_flags, slot;
  };
  // With mode 0x800080 the face flags choose the colour, and 0x4000 wins when 0x2000 is set as
  // well. 0x00A0B0C0 is simply swapped to 0xFFC0B0A0. The face's own 0x00112233 appears in no row.
  const Case cases[] = {
      {0, 0x2000, 0xFF800000}, {0x00A0B0C0, 0, 0xFFC0B0A0}, {0x800080, 0x2000, 0xFF008000},
      {0x800080, 0, 0xFF800080}, {0x800080, 0x4000, 0xFF800000}, {0x800080, 0x6000, 0xFF800000},
  };
  for (const Case& c : cases) {
    a.put(0x564384, c.mode);
    colour(c.face_flags | 0x0804);  // neither the palette nor the lights apply
    EXPECT_EQ(slots(), (std::array<std::uint32_t, 4>{c.slot, c.slot, c.slot, c.slot})) << std::hex << c.mode;
  }
}

TEST_F(Faces, LightsMultiplyEachByteAndTheOverrideTintsInRetailOrder) {
  // The face colour 0xFF8040FF in drawing order; each product is floor(x * y / 255).
  face(0, 0, 0x03020100, 0x00FF4080);
  // Normal indices are stored times 8, so 40 selects the light at kLights + 20.
  a.put_i16s(kFaces + 12, {5 * 8});
  for (std::uint32_t i = 0; i < 4; ++i) a.put(kLights + 4 * i, 0x00808080u + i);
  a.put(kLights + 4 * 5, 0x00FF8040u);
  a.put(0x563A74, 0x00FF8040u);
  struct Case {
    std::uint32_t face_flags;
    std::array<std::uint32_t, 4> slots;
  };
  // First row by hand: 0x80 * 0xFF / 255 = 0x80, 0x40 * 0x80 / 255 = 0x20, 0xFF * 0x40 / 255 =
  // 0x40. In the third row the tint is read as 40 80 FF, which gives 20 20 FF.
  const Case cases[] = {
      {0x0004, {0xFF802040, 0xFF802040, 0xFF802040, 0xFF802040}},  // normal 5's light
      {0x000C, {0xFF402080, 0xFF402081, 0xFF402082, 0xFF402083}},  // corner k: vertex k's light
      {0x0008, {0xFF2020FF, 0xFF2020FF, 0xFF2020FF, 0xFF2020FF}},  // the tint's lanes reversed
      {0x0000, {0xFF8040FF, 0xFF8040FF, 0xFF8040FF, 0xFF8040FF}},
  };
  for (const Case& c : cases) {
    colour(c.face_flags);
    EXPECT_EQ(slots(), c.slots) << std::hex << c.face_flags;
  }
}

}  // namespace
}  // namespace plankrun::testing
