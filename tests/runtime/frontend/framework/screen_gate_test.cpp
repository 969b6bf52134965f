// The screen service gate: the service names and words of its wrappers, the
// scratch line and its limit, the live and scripted halves of the part
// manifest load, and the prompt and background paths with their allocation
// failures.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/frontend/framework/screen_kit.h"
#include "tests/support/fault_text.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {
namespace {

using runtime::frontend::engine_name;
using runtime::frontend::ScreenKit;
using Words = std::vector<std::uint32_t>;

// Guest addresses shared by the tests: a text to send, an out word, and the scratch line. The line
// is 256 bytes long, so it ends just before 0x7FF00500.
constexpr std::uint32_t kName = 0x20000000;
constexpr std::uint32_t kOut = 0x20000100;
constexpr std::uint32_t kLine = 0x7FF00400;

class ScreenGate : public ::testing::Test {
 protected:
  std::vector<SeenCall>& seen() { return a.host.seen; }

  MathArena a;
  ScreenKit screen{a.memory, a.services, nullptr, nullptr, nullptr};
};

// The recorded list is compared whole, so an extra, missing or reordered service call fails too.
// sfx is given one word; the wrapper adds 0x2000 and 0 behind it.
TEST_F(ScreenGate, WrappersNoteTheirServicesWithTheirWords) {
  EXPECT_EQ(engine_name(0x4B47A0), "engine_004b47a0");
  a.host.answers = {{"operator_new", 0x1000}, {"crt_new", 0x2000}, {"engine_004d8df0", 9}};
  EXPECT_EQ(screen.operator_new(24), 0x1000u);
  EXPECT_EQ(screen.crt_new(28), 0x2000u);
  screen.operator_delete(0x1000);
  screen.font_construct(0x3000);
  screen.font_destroy(0x3000);
  screen.sfx(180);
  EXPECT_EQ(screen.engine_value(0x4D8DF0, {1, 2}, "t"), 9u);  // D3DTex_OpenImage: two words
  EXPECT_EQ(seen(), (std::vector<SeenCall>{{"operator_new", {24}, ""},
                                            {"crt_new", {28}, ""},
                                            {"operator_delete", {0x1000}, ""},
                                            {"font_construct", {0x3000}, ""},
                                            {"font_destroy", {0x3000}, ""},
                                            {"sfx", {180, 0x2000, 0}, ""},
                                            {"engine_004d8df0", {1, 2}, "t"}}));
}

// The name is read within 64 bytes, its NUL included: 63 characters pass, while 64 leave no NUL
// inside that window and fault before the lookup is sent.
TEST_F(ScreenGate, FindFontSendsTheNameAsTextAndFaultsOnANameWithoutEnd) {
  const std::string name(63, 'F');
  a.put_text(kName, name);
  a.host.answers["font_find"] = 0x4000;
  EXPECT_EQ(screen.find_font(kName), 0x4000u);
  EXPECT_EQ(seen().back(), (SeenCall{"font_find", {kName}, name}));

  a.put_text(kName, std::string(64, 'F'));
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { screen.find_font(kName); }),
            "retail memory string at of 64 bytes at 0x20000000 is outside every region");
}

// Just the text and one NUL are written, and the rest of the line keeps its old bytes: after the
// empty text the second byte is still 'z'.
TEST_F(ScreenGate, ScratchTextsLieInTheScratchLineWithTheirNul) {
  a.put_text(kLine, "zzzz");
  EXPECT_EQ(screen.scratch_line(""), kLine);
  EXPECT_EQ(a.bytes(kLine, 2), std::string("\0z", 2));
  EXPECT_EQ(screen.scratch_text(64, "x"), kLine + 64);
  EXPECT_EQ(a.bytes(kLine + 64, 2), std::string("x\0", 2));
  screen.write_string(kName, "abc");
  EXPECT_EQ(a.bytes(kName, 4), std::string("abc\0", 4));
}

TEST_F(ScreenGate, AScratchTextTooLongForTheLineIsCutToEndWithIt) {
  a.put(kLine + 256, std::uint32_t{0xA5A5A5A5});  // the scratch area above the line
  struct Case {
    std::uint32_t offset;
    std::size_t length;
    std::size_t kept;
  };
  // Offset, kept characters and NUL together may reach 256: from 0 that leaves 255 characters,
  // from 128 it leaves 127 (128 + 127 + 1). The word above the line must survive both an exact fit
  // and a cut.
  for (const Case& c : {Case{0, 255, 255}, Case{0, 300, 255}, Case{128, 127, 127}, Case{128, 200, 127}}) {
    const std::string text(c.length, 'k');
    EXPECT_EQ(screen.scratch_text(c.offset, text), kLine + c.offset);
    EXPECT_EQ(a.bytes(kLine + c.offset, c.kept + 1), std::string(c.kept, 'k') + std::string(1, '\0')) << c.length;
    EXPECT_EQ(a.get<std::uint32_t>(kLine + 256), 0xA5A5A5A5u) << c.length;
  }
  // At offset 256 not even the NUL fits, so there is nothing to cut to and the call throws.
  EXPECT_THROW(screen.scratch_text(256, "x"), std::out_of_range);
}

TEST_F(ScreenGate, ARefusedScratchLineFaultsBeforeAnyByteIsWritten) {
  a.refuse(kLine + 8, kLine + 16);
  EXPECT_NO_THROW(screen.scratch_line("1234567"));  // its 8 bytes end before the refused range
  // The write would cover bytes 4 to 12 of the line and the refused range starts at 8. The span is
  // checked as a whole first, so bytes 4 to 7 keep "567" and the NUL.
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { screen.scratch_text(4, "abcdefgh"); }),
            "retail memory scratch window (not mapped in the arena) of 9 bytes at 0x7ff00404 is outside every region");
  EXPECT_EQ(a.bytes(kLine, 8), std::string("1234567\0", 8));
}

TEST_F(ScreenGate, ThePartManifestIsReadBackLiveAndTakenFromTwoValuesInReplay) {
  a.put_text(kName, "HEAD");
  a.put(kOut, std::uint32_t{0x11});
  a.host.answers["engine_004b47a0"] = 0x22;
  // The service's answer becomes the high half and the out word, read back after the call, the low
  // half: 0x22 and 0x11 give 0x0000002200000011.
  EXPECT_EQ(screen.load_part_manifest(kName, 7, kOut), 0x0000002200000011u);
  EXPECT_EQ(seen().back(), (SeenCall{"engine_004b47a0", {kName, 7, 0, kOut, 32}, "HEAD"}));

  a.services.host = nullptr;
  // In replay the first queued value is the low half and the second the high half, and the
  // recorded call carries the name alone.
  a.services.scripted["engine_004b47a0"] = {0x33, 0x44};
  a.refuse(kOut, kOut + 4);  // the out word is not read in replay
  EXPECT_EQ(screen.load_part_manifest(kName, 7, kOut), 0x0000004400000033u);
  ASSERT_EQ(a.services.calls.size(), 1u);
  EXPECT_EQ(a.services.calls[0].args, Words{kName});
  EXPECT_EQ(a.services.calls[0].text, "HEAD");
}

TEST_F(ScreenGate, APromptSlidesUpFromBelowTheScreen) {
  a.put_text(kName, "Cross");
  a.put(0x527D54, std::uint32_t{240});
  a.host.answers = {{"operator_new", 0x5000}, {"prompt_window_construct", 0x5000}};
  // The negative y travels as an unsigned word, -8 becoming 0xFFFFFFF8. The last word, 260, lies
  // 20 below the height of 240 stored at 0x527D54.
  EXPECT_EQ(screen.prompt(kName, 0x6000, 0x7000, 100, -8), 0x5000u);
  EXPECT_EQ(seen(), (std::vector<SeenCall>{{"operator_new", {176}, ""},
                                            {"prompt_window_construct",
                                             {0x5000, kName, 0x6000, 0x7000, 100, 0xFFFFFFF8, 0xFFFFFFFF, 260},
                                             "Cross"}}));
  a.host.seen.clear();
  // With no block the constructor must not run on address 0: the allocation is the one call made
  // and 0 is handed back.
  a.host.answers["operator_new"] = 0;
  EXPECT_EQ(screen.prompt(kName, 0x6000, 0x7000, 100, 8), 0u);
  EXPECT_EQ(seen().size(), 1u);
}

TEST_F(ScreenGate, ABackgroundIsLoadedIntoASpriteRecordAndDrawnIntoTheOrderingTable) {
  a.put_text(kName, "BACK.BMP");
  a.host.answers = {{"crt_new", 0x5000}, {"file_open", 0x6000}, {"engine_004d74a0", 0x5000}};
  EXPECT_EQ(screen.background_sprite(kName), 0x5000u);
  EXPECT_EQ(seen(), (std::vector<SeenCall>{{"crt_new", {28}, ""},
                                            {"file_open", {kName, 1}, "BACK.BMP"},
                                            {"engine_004d74a0", {0x5000, 0x6000, kName, 1}, ""}}));
  a.host.seen.clear();
  // The allocation comes before the file is opened, so a failed one leaves no open file behind.
  a.host.answers["crt_new"] = 0;
  EXPECT_EQ(screen.background_sprite(kName), 0u);
  EXPECT_EQ(seen().size(), 1u);

  a.host.seen.clear();
  a.put(0x560FD4, std::uint32_t{0x8000});
  // The ordering table is reached in two steps: the word at 0x560FD4 gives a record, and the word
  // at 0x88 in it gives the table passed to the draw.
  a.put(0x8000 + 0x88, std::uint32_t{0x9000});
  screen.draw_background(0);
  EXPECT_TRUE(seen().empty());
  screen.draw_background(0x5000);
  EXPECT_EQ(seen(), (std::vector<SeenCall>{{"engine_004d7990", {0x5000, 0x9000, 0, 0}, ""}}));
}

}  // namespace
}  // namespace plankrun::testing
