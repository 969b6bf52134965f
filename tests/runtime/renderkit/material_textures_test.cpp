/*
 * Tests how a named material gets its bitmap, how its palette row is cleared, and how a region's
 * entries lead to such clears. The natives look the material up through the host and then follow
 * its texture and node pointers, so the fixture lays out a small material in memory and makes the
 * look-up return it. Results are judged mainly by the ordered log of host calls. Setting the
 * look-up's answer to 0 gives the path without a material.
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

constexpr std::uint32_t kLoad = 0x457E10, kDecrement = 0x457F30, kClear = 0x4581A0;
constexpr std::uint32_t kMaterial = 0x20000000, kNode = 0x20001000, kBmp = 0x20002000, kTexture = 0x20003000;
constexpr std::uint32_t kFile = 0x20010000, kTables = 0x20020000, kEntries = 0x20030000;
constexpr const char* kFind = "engine_004b2030";

struct MaterialTextures : RenderNatives {
  MaterialTextures() {
    a.host.answers[kFind] = kMaterial;
    a.put(kMaterial + 20, kTexture);
    a.put(kMaterial + 28, kNode);
  }
  // Packs x, y, width and a height of 1 as four little-endian halfwords, the form in which the log
  // holds the rectangle of a clear call. For 0x30, 7 and 16 the bytes are 30 00 07 00 10 00 01 00.
  std::string rectangle(int x, int y, int w) const {
    std::string text;
    for (int v : {x, y, w, 1}) {
      text += static_cast<char>(v & 0xFF);
      text += static_cast<char>((v >> 8) & 0xFF);
    }
    return text;
  }
};

TEST_F(MaterialTextures, BitmapsLoadIntoTheNamedMaterialByDepth) {
  struct Case {
    int depth;
    std::uint32_t cheat, keep_flag;
    std::vector<SeenCall> tail;  // after the material look-up
  };
  // Only the low byte of the answer to engine_00416980 counts: 0x100 gives a last argument of 0
  // just as 0 does, while 1 passes on the byte at 0x56DB40. Depth 8 gives a fifth argument of 1,
  // depth 4 gives 2 after a log line, and depth 24 is reported twice with nothing loaded.
  const Case cases[] = {
      {8, 0, 1, {{"engine_00416980", {13}, ""}, {"engine_004d8c60", {kTexture, kBmp, kMaterial, 9, 1, 0}, ""}}},
      {8, 0x100, 1, {{"engine_00416980", {13}, ""}, {"engine_004d8c60", {kTexture, kBmp, kMaterial, 9, 1, 0}, ""}}},
      {8, 1, 5, {{"engine_00416980", {13}, ""}, {"engine_004d8c60", {kTexture, kBmp, kMaterial, 9, 1, 5}, ""}}},
      {4, 1, 5,
       {{"printf_log", {0x52DBA8}, ""},
        {"engine_00416980", {13}, ""},
        {"engine_004d8c60", {kTexture, kBmp, kMaterial, 9, 2, 5}, ""}}},
      {24, 1, 5, {{"assert", {0x52D920}, ""}, {"assert", {0x52D920}, ""}}},
  };
  for (const Case& c : cases) {
    a.host.seen.clear();
    a.host.answers["engine_00416980"] = c.cheat;
    put_u8(0x56DB40, static_cast<int>(c.keep_flag));
    a.put(kBmp + 28, static_cast<std::uint16_t>(c.depth));
    run(kLoad, 0x1234, kBmp, 9);
    std::vector<SeenCall> expected{{kFind, {0x1234}, ""}};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(a.host.seen, expected) << c.depth << " " << c.cheat;
  }

  // No material: only the log line (and the report of a missing bitmap).
  a.host.seen.clear();
  a.host.answers[kFind] = 0;
  run(kLoad, 0x1234, 0, 9);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"assert", {0x52DBF4}, ""}, {kFind, {0x1234}, ""},
                                                {"printf_log", {0x52DBD8}, ""}}));
}

TEST_F(MaterialTextures, ClearingAPaletteFillsItsClutRowInvertedFor16Colours) {
  a.put(0x56B6F8, std::uint32_t{0x30});  // 16-colour area column
  a.put(0x56B4F4, std::uint32_t{2});     // and row
  put_u8(kNode + 2, 5);
  put_u8(kNode + 3, 1);
  run(kClear, 0x77, 255, 0, 0);
  // The row is the area's 2 plus the node's 5, and the column comes from 0x56B6F8. Each colour
  // component is 255 minus the one passed, so 255, 0, 0 arrives as 0, 255, 255.
  EXPECT_EQ(calls("engine_004e8730"),
            (std::vector<SeenCall>{{"engine_004e8730", {0x7FF01600, 0, 255, 255}, rectangle(0x30, 7, 16)}}));

  a.host.seen.clear();
  // With 2 in this byte the palette has 256 colours: the column comes from 0x56B6FC, the node's
  // row 5 is used without the area row, and the colour goes through unchanged.
  put_u8(kNode + 3, 2);
  a.put(0x56B6FC, std::uint32_t{0x40});
  run(kClear, 0x77, 255, 0, 0);
  EXPECT_EQ(calls("engine_004e8730"),
            (std::vector<SeenCall>{{"engine_004e8730", {0x7FF01600, 255, 0, 0}, rectangle(0x40, 5, 256)}}));

  a.host.seen.clear();
  a.host.answers[kFind] = 0;
  run(kClear, 0x77, 255, 0, 0);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{kFind, {0x77}, ""}, {"printf_log", {0x52DBD8}, ""}}));
}

TEST_F(MaterialTextures, ARegionsEntriesAreCheckedAndTheirPalettesCleared) {
  // Region 3: named, loaded; its file has two object records, then table
  // index 1; the trailing tables hold at index 1 a count of two entries.
  const std::uint32_t region = region_record(3);
  put_u8(region, 'R');
  put_u8(region + 10, 1);
  a.put(region + 24, kFile);
  a.put(kFile + 8, std::uint32_t{2});
  // An object record takes 36 bytes, so two of them end 72 bytes after the first begins. The index
  // 1 stored there selects word 1 of the tables, at kTables + 4.
  a.put(kFile + 12 + 72, std::uint32_t{1});
  a.host.answers["engine_004b20f0"] = kTables;
  a.put_i32s(kTables + 4, {2, int(kEntries), int(kEntries + 0x40)});
  a.put(kEntries + 16, std::uint16_t{1});
  a.put(kEntries + 24, std::uint32_t{0xAA});
  a.put(kEntries + 0x40 + 16, std::uint16_t{12});
  a.put(kEntries + 0x40 + 24, std::uint32_t{0xBB});
  put_u8(kNode + 3, 2);
  run(kDecrement, 3);
  EXPECT_EQ(calls(kFind), (std::vector<SeenCall>{{kFind, {0xAA}, ""}, {kFind, {0xBB}, ""}}));
  EXPECT_EQ(calls("engine_004b20f0").at(0).args, (Words{kFile}));
  // Two entries with use counts of 1 and 12 give a single report, and the reported one doesn't
  // stop the loop: both materials are looked up.
  EXPECT_EQ(asserts(), (Words{0x52DC24}));
  EXPECT_EQ(a.get<std::uint16_t>(kEntries + 0x40 + 16), 12) << "the use counts stay";

  struct Case {
    const char* what;
    std::uint32_t region;
    int name, state;
    std::uint32_t count;
    Words asserts;
    std::size_t clears;
  };
  // Region 20 is refused by its number alone, since record 3 is left valid in that row. A count of
  // 1001 is rejected before any entry is looked up, while a count of 0 passes without a report.
  const Case cases[] = {
      {"past the table", 20, 'R', 1, 2, {0x52DCE4}, 0},
      {"done", 3, 0, 2, 2, {0x52DCC8}, 0},
      {"not loaded", 3, 'R', 0, 0, {0x52DC90}, 0},
      {"too many entries", 3, 'R', 1, 1001, {0x52DC3C}, 0},
      {"no entries", 3, 'R', 1, 0, {}, 0},
  };
  for (const Case& c : cases) {
    a.host.seen.clear();
    put_u8(region, c.name);
    put_u8(region + 10, c.state);
    a.put(kTables + 4, c.count);
    run(kDecrement, c.region);
    EXPECT_EQ(asserts(), c.asserts) << c.what;
    EXPECT_EQ(calls(kFind).size(), c.clears) << c.what;
  }
}

}  // namespace
}  // namespace plankrun::testing
