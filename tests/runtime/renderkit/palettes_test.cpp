/*
 * Tests how 16-bit palettes are created, converted to the device's pixel format, cached in linked
 * records and pushed to the textures that use them. Console colours carry red in their low five
 * bits, and eight words of bit counts and shifts say where the device wants each channel. A cache
 * record holds an identifier, a colour count, and pointers to the device and source colours,
 * followed by its list links. Storing new colours converts them in the caller's buffer, copies
 * them to the record and reloads the textures that point at that record. Host allocations return
 * preset addresses, so the tests can predict where results land.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using V = std::vector<int>;

constexpr std::uint32_t kInit = 0x48A0B0, kCreate = 0x48A7E0, kConvert = 0x4DA680, kConvertInPlace = 0x4DA780;
constexpr std::uint32_t kAllocRecord = 0x4DA460, kFreeRecord = 0x4DA4D0, kFreeEntry = 0x4DA4B0;
constexpr std::uint32_t kFreeAll = 0x4DA550, kSource = 0x4DA580, kSetColours = 0x4DA620;
constexpr std::uint32_t kCopyOut = 0x48AAD0, kStoreIn = 0x48AB00;
constexpr std::uint32_t kHead = 0x6A0524, kTail = 0x6A0528, kCount = 0x6A0518, kTextures = 0x6A051C;
constexpr std::uint32_t kRow16 = 0x56B4F4, kKeyed16 = 0x56B4F8, kKeyed256 = 0x56B5F8;
constexpr std::uint32_t kColours = 0x20000000, kNode = 0x20010000, kHeap = 0x20100000;
constexpr std::string_view kNew = "engine_005002fe", kDelete = "engine_005002f3";

struct Palettes : RenderNatives {
  Palettes() {
    // The start-up device format: 1-5-5-5 with red in bits 10-14.
    a.put_i32s(0x6A04F8, {5, 5, 5, 1, 10, 5, 0, 15});
    // Successive allocations come back 0x1000 apart, which lets a test name the second block as
    // kHeap + 0x1000.
    count_up(std::string(kNew), kHeap, 0x1000);
    // This answer is fixed, so each created node overwrites the one before it at kNode.
    a.host.answers["alloc"] = kNode;
  }
  void put_colours(std::uint32_t at, const V& colours) {
    for (std::size_t i = 0; i < colours.size(); ++i) a.put(at + 2 * static_cast<std::uint32_t>(i), static_cast<std::uint16_t>(colours[i]));
  }
  V colours(std::uint32_t at, int count) const {
    V out;
    // Reading as unsigned keeps 0x8000 positive in an int, so it compares equal to the literals.
    for (int i = 0; i < count; ++i) out.push_back(a.get<std::uint16_t>(at + 2 * static_cast<std::uint32_t>(i)));
    return out;
  }
};

TEST_F(Palettes, CreationMakesKeyColoursTransparentAndEverythingElseOpaque) {
  run(kInit, 256, 80);
  // The filler 0x1234 should only gain bit 15 and become 0x9234. The first four entries are the
  // special cases: the key colour without and with bit 15 (0x7C1F, 0xFC1F), black, and plain red.
  V sixteen(16, 0x1234);
  sixteen[0] = 0x7C1F;
  sixteen[1] = 0x0000;
  sixteen[2] = 0x001F;
  sixteen[3] = 0xFC1F;
  put_colours(kColours, sixteen);
  a.host.seen.clear();
  EXPECT_EQ(run(kCreate, 0xAB, kColours, 1), kNode);
  V expected(16, 0x9234);
  expected[0] = 0;
  expected[1] = 0x8000;
  expected[2] = 0x801F;
  expected[3] = 0;
  EXPECT_EQ(colours(kColours, 16), expected);
  EXPECT_EQ(a.get<std::uint16_t>(kNode), 64) << "slot 1's identifier";
  EXPECT_EQ(V({u8(kNode + 2), u8(kNode + 3), u8(kNode + 6), u8(kNode + 7)}), (V{1, 1, 1, 0}));
  EXPECT_EQ(u32(kNode + 8), 0xABu);
  EXPECT_EQ(u8(kKeyed16 + 1), 1);
  // The length is given because the text contains zero bytes. Read as little-endian halfwords it
  // is x 0, y 1, width 16, height 1.
  const std::string rectangle("\x00\x00\x01\x00\x10\x00\x01\x00", 8);
  EXPECT_EQ(calls("engine_004e8770"), (std::vector<SeenCall>{{"engine_004e8770", {0x7FF01600, kColours}, rectangle}}));
  EXPECT_TRUE(asserts().empty());

  // Without a key colour black still becomes opaque; the pool's table says "no key".
  put_u8(kKeyed256 + 1, 1);
  put_colours(kColours, V(256, 0));
  run(kCreate, 0xCD, kColours, 2);
  EXPECT_EQ(colours(kColours, 256), V(256, 0x8000));
  EXPECT_EQ(u8(kKeyed256 + 1), 0);
  EXPECT_EQ(u8(kNode + 2), 1);

  // A bad kind and a CLUT area off row 0 are reported; creation goes on.
  a.host.seen.clear();
  a.put(kRow16, std::uint32_t{2});
  run(kCreate, 0xEF, kColours, 7);
  EXPECT_EQ(asserts(), (Words{0x53615C, 0x536114}));
  // The row base 2 plus slot 2, shifted left by six, gives 256; the bad kind still took a slot
  // from the 16-colour pool.
  EXPECT_EQ(a.get<std::uint16_t>(kNode), (2 + 2) << 6);
}

TEST_F(Palettes, DeviceColoursFollowThePixelFormat) {
  struct Case {
    const char* format;
    std::vector<int> words;  // bit counts, then shifts
    int colour, device;
  };
  // Channels are widened or narrowed from five bits. In 5-6-5, 0x83FF has red 31 << 11 = 0xF800
  // and green 31 doubled to 62 << 5 = 0x7C0, together 0xFFC0. In 4-4-4-4 the single alpha bit
  // becomes the top bit of four, 0x8000.
  const Case cases[] = {
      {"1-5-5-5", {5, 5, 5, 1, 10, 5, 0, 15}, 0x801F, 0xFC00},
      {"1-5-5-5", {5, 5, 5, 1, 10, 5, 0, 15}, 0x0000, 0x0000},
      {"1-5-5-5", {5, 5, 5, 1, 10, 5, 0, 15}, 0x03E0, 0x03E0},
      {"5-6-5", {5, 6, 5, 0, 11, 5, 0, 0}, 0x83FF, 0xFFC0},
      {"4-4-4-4", {4, 4, 4, 4, 8, 4, 0, 12}, 0xFC1F, 0x8F0F},
      {"bit counts read as 16 bits", {0x10005, 5, 5, 1, 10, 5, 0, 15}, 0x001F, 0x7C00},
      {"red shift's low byte", {5, 5, 5, 1, 0x10A, 5, 0, 15}, 0x001F, 0x7C00},
      {"shifts modulo 32", {5, 5, 5, 1, 10, 37, 0, 15}, 0x03E0, 0x03E0},
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < c.words.size(); ++i) a.put(0x6A04F8 + 4 * static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(c.words[i]));
    EXPECT_EQ(kits->render_kit.device_colour(static_cast<std::uint32_t>(c.colour)) & 0xFFFF,
              static_cast<std::uint32_t>(c.device))
        << c.format << " " << c.colour;
  }
}

TEST_F(Palettes, ConvertColorsKeepsBit15WhileConvertInPlaceMakesColoursOpaque) {
  put_colours(kColours, {0x001F, 0x801F, 0x0000, 0x03E0});
  const std::uint32_t record = run(kConvert, 0x77, kColours, 4);
  EXPECT_EQ(record, kHeap);
  // The record is allocated first, so the second call is the colour buffer: four colours of two
  // bytes.
  EXPECT_EQ(calls(std::string(kNew)).at(1).args, (Words{8}));
  EXPECT_EQ(V({int(u32(record)), int(u32(record + 4)), int(u32(record + 8)), int(u32(record + 12))}),
            (V{0x77, 4, int(kHeap + 0x1000), int(kColours)}));
  EXPECT_EQ(colours(kHeap + 0x1000, 4), (V{0x7C00, 0xFC00, 0x0000, 0x03E0}));
  EXPECT_EQ(colours(kColours, 4), (V{0x001F, 0x801F, 0x0000, 0x03E0})) << "the source stays";

  run(kConvertInPlace, kColours, 4);
  // Zero stays zero, bit 15 included; the other colours gain it.
  EXPECT_EQ(colours(kColours, 4), (V{0xFC00, 0xFC00, 0x0000, 0x83E0}));
  // Another pass over 0xFC00 would move its top channel down and give 0x801F, so the unchanged
  // value shows that nothing ran.
  run(kConvertInPlace, kColours, 0xFFFFFFFF);  // a count below 1 converts nothing
  EXPECT_EQ(colours(kColours, 1), (V{0xFC00}));
}

TEST_F(Palettes, CacheRecordsFormAListWithItsCount) {
  const std::uint32_t first = run(kAllocRecord), second = run(kAllocRecord), third = run(kAllocRecord);
  EXPECT_EQ(V({int(u32(kHead)), int(u32(kTail)), int(u32(kCount))}), (V{int(first), int(third), 3}));
  // Offset 16 links to the next record and offset 20 to the previous one.
  EXPECT_EQ(u32(second + 16), third);
  EXPECT_EQ(u32(second + 20), first);
  a.put(second + 8, std::uint32_t{0x2000A000});
  a.put(second + 12, std::uint32_t{0x2000B000});
  a.host.seen.clear();
  // The middle record is freed, so both neighbours must be relinked. The device colours go first,
  // then the source, then the record itself, whose pointers are needed until then.
  run(kFreeEntry, second, 1);  // freeing the source too
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{std::string(kDelete), {0x2000A000}, ""},
                                                {std::string(kDelete), {0x2000B000}, ""},
                                                {std::string(kDelete), {second}, ""}}));
  EXPECT_EQ(u32(first + 16), third);
  EXPECT_EQ(u32(third + 20), first);
  EXPECT_EQ(u32(kCount), 2u);
  // Freeing the last record moves the tail back to the one before it and ends that record's next
  // link with 0.
  run(kFreeRecord, third, 0);
  EXPECT_EQ(u32(kTail), first);
  EXPECT_EQ(u32(first + 16), 0u);
  a.put(first + 12, kColours);
  EXPECT_EQ(run(kSource, first), kColours);

  run(kFreeAll);
  EXPECT_EQ(V({int(u32(kHead)), int(u32(kTail)), int(u32(kCount))}), (V{0, 0, 0}));
  // On an empty list only the tail and the count are cleared.
  a.put(kTail, std::uint32_t{0x1234});
  a.put(kCount, std::uint32_t{5});
  a.host.seen.clear();
  run(kFreeAll);
  EXPECT_EQ(V({int(u32(kTail)), int(u32(kCount))}), (V{0, 0}));
  EXPECT_TRUE(a.host.seen.empty());
}

TEST_F(Palettes, StoredColoursReloadEveryTextureOfTheRecordInListOrder) {
  // A 16-colour node with its record; three textures, the first and the
  // third sharing the record, the third with its size replaced by a BMP.
  constexpr std::uint32_t record = 0x20020000, device = 0x20021000, source = 0x20022000;
  constexpr std::uint32_t t1 = 0x20030000, t2 = 0x20030100, t3 = 0x20030200;
  put_u8(kNode + 3, 1);
  a.put(kNode + 12, record);
  a.put_i32s(record, {0x55, 16, int(device), int(source)});
  put_colours(source, V(16, 0x1111));
  a.put(kTextures, t1);
  struct Texture {
    std::uint32_t address, palette, next, flags;
  };
  // Offset 32 is the texture's record and offset 36 the next texture. The second one points
  // elsewhere and must be skipped; flag 4 on the third marks its replaced size.
  for (const Texture& t : {Texture{t1, record, t2, 0}, Texture{t2, 0x20029000, t3, 0}, Texture{t3, record, 0, 4 | 1}}) {
    a.put(t.address + 32, t.palette);
    a.put(t.address + 36, t.next);
    a.put(t.address + 16, t.flags | 0x200);
  }
  a.put_i16s(t3 + 20, {64, 32});
  a.put_i16s(t3 + 28, {60, 30});
  std::vector<std::uint32_t> during_upload;
  // The record's device pointer is changed just for the upload and then put back, so it has to be
  // sampled while the host call is running.
  a.host.during = [&](const SeenCall& call) {
    if (call.name == "engine_004d8f10") during_upload.push_back(u32(record + 8));
  };

  V console(16, 0x0000);
  console[1] = 0x001F;
  put_colours(kColours, console);
  run(kStoreIn, kNode, kColours);
  V converted(16, 0);
  converted[1] = 0xFC00;
  EXPECT_EQ(colours(kColours, 16), converted) << "the caller's buffer holds device colours";
  EXPECT_EQ(colours(device, 16), converted);
  EXPECT_EQ(calls("engine_004d8f10"), (std::vector<SeenCall>{{"engine_004d8f10", {t1, 0x55, 0, 0}, ""},
                                                              {"engine_004d8f10", {t3, 0x55, 0, 0}, ""}}));
  EXPECT_EQ(during_upload, (Words{kColours, kColours}));
  EXPECT_EQ(u32(record + 8), device);
  // The two size pairs have traded places: 64 by 32 is now at offset 28 and 60 by 30 at offset 20.
  EXPECT_EQ(a.i16s(t3 + 20, 2), (V{60, 30}));
  EXPECT_EQ(a.i16s(t3 + 28, 2), (V{64, 32}));
  EXPECT_EQ(u32(t3 + 16), 0x205u) << "no software renderer: the texels stay";

  // Read back: the colours the palette was made from.
  run(kCopyOut, kNode, 0x20040000);
  EXPECT_EQ(colours(0x20040000, 16), V(16, 0x1111));
  EXPECT_EQ(u32(0x20040000 + 32), 0u) << "16 colours copy 32 bytes";
}

TEST_F(Palettes, ASoftwareRendererReloadTakesTheSourceTexels) {
  constexpr std::uint32_t record = 0x20020000, texture = 0x20030000;
  a.put_i32s(record, {0x66, 0, 0x20021000, 0});
  a.put(texture + 8, std::uint32_t{0x20050000});
  a.put(texture + 12, std::uint32_t{0x20060000});
  a.put(texture + 16, std::uint32_t{0x201});
  a.put(texture + 32, record);
  // A nonzero word here selects the software renderer, which makes the reload replace the texels
  // as well as the palette.
  a.put(0x29DA3A0, std::uint32_t{1});
  run(0x4DA590, texture, record, kColours);
  // The old texels are released before the reload, and the pointer from offset 12 takes their
  // place at offset 8.
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{std::string(kDelete), {0x20050000}, ""},
                                                {"engine_004d8f10", {texture, 0x66, 0, 0}, ""}}));
  EXPECT_EQ(u32(texture + 8), 0x20060000u);
  // Flag 0x200 is cleared here, while the test above, without the software renderer, keeps it.
  EXPECT_EQ(u32(texture + 16), 0x1u);
  EXPECT_EQ(u32(record + 8), 0x20021000u);
}

}  // namespace
}  // namespace plankrun::testing
