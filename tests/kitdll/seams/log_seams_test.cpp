// Retail log lines on standard error, and the log path prelude.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tests/kitdll/seam_fixture.h"

namespace plankrun::kitdll {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;
using testing::peek_text;
using testing::peek_word;
using testing::poke_text;
using testing::poke_word;
using testing::seam;

// Captures what the log seams print on standard error and checks the log path that the printf seam
// builds in guest memory. A line comes either from the text passed beside the words or, when that
// is empty, from the guest text the first word points to. The tests poke the retail data at its
// fixed addresses first, because the seams read it from there.
constexpr std::uint32_t kPrintfLog = 0x4CF850;
constexpr std::uint32_t kReportError = 0x4CFB60;
constexpr std::uint32_t kText = 0x00530000;

class LogSeams : public ::testing::Test {
 protected:
  // The retail data the log seams read lies between 0x524198 and 0x568A08.
  void SetUp() override { testing::commit_guest(0x00520000, 0x50000); }

  // Also requires a result of 0, whether or not a line is printed.
  static std::string logged(std::uint32_t address, const std::vector<std::uint32_t>& words, const std::string& text) {
    CaptureStderr();
    EXPECT_EQ(seam(address, words, text), 0u);
    return GetCapturedStderr();
  }
};

TEST_F(LogSeams, LineChoices) {
  poke_text(0x56881C, "skate.c");
  poke_word(0x568638, 42);
  poke_text(kText, "a\tb  ");
  poke_text(kText + 0x100, "");
  poke_text(kText + 0x200, "line\r\nnext\n");

  struct Case {
    std::vector<std::uint32_t> words;
    std::string text;
    std::string line;
  };
  // The passed text wins over the guest text. Guest control characters each become a space, so
  // "\r\n" gives two, and trailing blanks are dropped. An empty or unreadable guest text prints
  // its address instead, and 0x524198 as first word selects the assert form with the poked file
  // and line.
  const Case cases[] = {
      {{}, "hello", "game: hello\n"},
      {{}, "", ""},
      {{0x524198}, "boom", "game: ASSERT skate.c(42): boom\n"},
      {{kText}, "the bridge's text", "game: the bridge's text\n"},
      {{kText}, "", "game: a b\n"},
      {{kText + 0x200}, "", "game: line  next\n"},
      {{kText + 0x100}, "", "game: (log format at 00530100)\n"},
      {{0x00900000}, "", "game: (log format at 00900000)\n"},  // not readable
  };
  for (const Case& c : cases) {
    EXPECT_EQ(logged(kReportError, c.words, c.text), c.line) << c.text;
  }
}

TEST_F(LogSeams, GuestLogTextsAreCutAtTwoHundredCharacters) {
  const std::string text(250, 'x');
  poke_text(kText, text.c_str());
  EXPECT_EQ(logged(kReportError, {kText}, ""), "game: " + std::string(200, 'x') + "\n");
}

TEST_F(LogSeams, PrintfLogFillsTheLogPathAndClearsItsWord) {
  // "0" is the placeholder that lets the path be filled in: current directory, then "/logs/", then
  // "game.log". The nonzero word after it shows that the clearing really happens.
  poke_text(0x548908, "0");
  poke_text(0x540C34, "/logs/");
  poke_text(0x548808, "game.log");
  poke_word(0x548A08, 0x55555555);
  EXPECT_EQ(logged(kPrintfLog, {}, "started"), "game: started\n");
  EXPECT_EQ(std::string(peek_text(0x548908)), std::filesystem::current_path().string() + "/logs/game.log");
  EXPECT_EQ(peek_word(0x548A08), 0u);

  // A path that no longer starts with the placeholder stays.
  poke_word(0x548A08, 7);
  // The word is cleared on this call too, although the path is kept.
  logged(kPrintfLog, {}, "again");
  EXPECT_EQ(std::string(peek_text(0x548908)), std::filesystem::current_path().string() + "/logs/game.log");
  EXPECT_EQ(peek_word(0x548A08), 0u);
}

TEST_F(LogSeams, TheLogPathStaysInsideItsArea) {
  poke_text(0x548908, "0");
  poke_text(0x540C34, std::string(300, 'f').c_str());
  poke_text(0x548808, "name");
  // The area runs from 0x548908 to 0x548A08, 256 bytes, so the long path is cut to 255 characters
  // and a terminator. Eight marked bytes cover the word to be cleared and its neighbour, which
  // must survive.
  std::memset(testing::test_arena() + 0x548A08, 0x77, 8);
  logged(kPrintfLog, {}, "x");
  EXPECT_EQ(std::strlen(peek_text(0x548908)), 255u);
  EXPECT_EQ(peek_word(0x548A08), 0u);
  EXPECT_EQ(peek_word(0x548A0C), 0x77777777u);  // nothing written past the area and its word
}

}  // namespace
}  // namespace plankrun::kitdll
