// WINMAIN_FindFiles: which names are counted and where they land.

#include <gtest/gtest.h>

#include "kitdll/platform_seams/platform_seams.h"
#include "tests/kitdll/seam_fixture.h"
#include "tests/support/temp_dir.h"

namespace plankrun::kitdll {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;
using testing::peek_text;
using testing::peek_word;
using testing::poke_text;
using testing::seam;

// Runs the file search seam on a real temporary folder and reads back its answer, the names and
// the array of pointers to them. SetUp zeroes the guest block, creates the five files and pokes
// the pattern; each test then passes pattern, array, maximum, name buffer and a flag that lets
// names starting with a bang count. The answer is one more than the number of names counted.
constexpr std::uint32_t kPattern = 0x00400000;
constexpr std::uint32_t kArray = 0x00400200;
constexpr std::uint32_t kNames = 0x00401000;

const std::string kLongName = "d" + std::string(26, 'x') + ".prk";  // 31 characters

class FindFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::commit_guest(0x00400000, 0x4000);
    std::memset(testing::test_arena() + 0x00400000, 0, 0x4000);
    for (const std::string name : {"!b.prk", "a.PRK", "c.prk", "e.txt"}) testing::write_file(folder / name, name);
    testing::write_file(folder / kLongName, "long");
    // The retail form of the pattern: backslashes.
    std::string pattern = (folder.path() / "*.prk").string();
    // Only the guest's copy of the pattern gets backslashes; the files were created through the
    // host path.
    for (char& c : pattern) c = c == '/' ? '\\' : c;
    poke_text(kPattern, pattern.c_str());
  }

  // Names lie 260 bytes apart, so place 2 starts at kNames + 520.
  std::string name_at(int place) { return peek_text(kNames + 260 * place); }

  testing::TempDir folder;
};

TEST_F(FindFiles, NamesWithABangOrOf31CharactersTakeAPlaceTheNextOneOverwrites) {
  // Two names count, so the answer is 3. The bang name went into place 0 first and a.PRK replaced
  // it, while nothing follows the long name to replace it in place 2.
  EXPECT_EQ(seam(0x4F6560, {kPattern, kArray, 10, kNames, 0}), 3u);
  EXPECT_EQ(name_at(0), "a.PRK");
  EXPECT_EQ(name_at(1), "c.prk");
  EXPECT_EQ(name_at(2), kLongName);  // copied, not counted
  EXPECT_EQ(peek_word(kArray), kNames);
  EXPECT_EQ(peek_word(kArray + 4), kNames + 260);
  EXPECT_EQ(peek_word(kArray + 8), kNames + 520);

  EXPECT_EQ(seam(0x4F6560, {kPattern, kArray, 10, kNames, 1}), 4u);
  EXPECT_EQ(name_at(0), "!b.prk");
  EXPECT_EQ(name_at(1), "a.PRK");
  EXPECT_EQ(name_at(2), "c.prk");
}

TEST_F(FindFiles, StopsAtTheMaximumAndCountsWithoutAnArray) {
  // One name counts, giving 2, and the array's second word keeps the zero from SetUp.
  EXPECT_EQ(seam(0x4F6560, {kPattern, kArray, 1, kNames, 1}), 2u);
  EXPECT_EQ(name_at(0), "!b.prk");
  EXPECT_EQ(peek_word(kArray + 4), 0u);
  EXPECT_EQ(seam(0x4F6560, {kPattern, 0, 10, kNames, 0}), 3u);
  EXPECT_EQ(seam(0x4F6560, {kPattern, kArray, 10, kNames}), 1u);  // too few words
}

TEST_F(FindFiles, ASearchThatCannotStartSaysSoAndAnswersOne) {
  // No file matches *.sav, which reports error 2; the absent folder further down reports 3. With
  // nothing counted, both answer 1.
  poke_text(kPattern, (folder.path() / "*.sav").c_str());
  CaptureStderr();
  EXPECT_EQ(seam(0x4F6560, {kPattern, kArray, 10, kNames, 0}), 1u);
  poke_text(kPattern, (folder.path() / "missing" / "*.prk").c_str());
  EXPECT_EQ(seam(0x4F6560, {kPattern, kArray, 10, kNames, 0}), 1u);
  EXPECT_EQ(GetCapturedStderr(),
            "game: Invalid File Handle. Get Last Error reports 2\n"
            "game: Invalid File Handle. Get Last Error reports 3\n");
}

}  // namespace
}  // namespace plankrun::kitdll
