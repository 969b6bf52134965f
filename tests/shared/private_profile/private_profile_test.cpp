// Private-profile reads and writes with the Windows rules their callers rely
// on: names ignoring case, defaults, buffer limits, lists, file creation and
// edits that keep every other line.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "shared/private_profile/private_profile.h"
#include "tests/support/temp_dir.h"

namespace plankrun::private_profile {
namespace {

using namespace std::string_literals;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

constexpr const char* kSettings =
    "stray=1\r\n"
    "[Video]\r\n"
    "; Width=5\r\n"
    "  Width = 800  \r\n"
    "Title=\"Quoted value\"\r\n"
    "Single='x'\r\n"
    "Mixed=\"open\r\n"
    "Empty=\r\n"
    "\r\n"
    "[video]\r\n"
    "Width=1\r\n"
    "[Keys]\n"
    "Jump=57";

struct ReadCase {
  Text section;
  Text key;
  Text fallback;
  std::uint32_t size;
  std::string bytes;
  std::uint32_t count;
};

TEST(PrivateProfileRead, ValuesDefaultsAndLimits) {
  TempDir dir;
  const auto file = dir / "Zalbo2.ini";
  write_file(file, kSettings);
  const ReadCase cases[] = {
      {"VIDEO", "width", "d", 256, "800\0"s, 3},            // names ignore case; the first section wins
      {"Video", "Title", "d", 256, "Quoted value\0"s, 12},  // one pair of quotes dropped
      {"Video", "Single", "d", 256, "x\0"s, 1},
      {"Video", "Mixed", "d", 256, "\"open\0"s, 5},         // unmatched quote kept
      {"Video", "Empty", "d", 256, "\0"s, 0},               // an empty value is not the default
      {"Video", "Height", "abc \t ", 256, "abc\0"s, 3},     // default without trailing blanks
      {"Video", "Height", std::nullopt, 256, "\0"s, 0},
      {"Video", "stray", "none", 256, "none\0"s, 4},        // lines before any section are no keys
      {"Video", "; Width", "none", 256, "none\0"s, 4},      // nor are comments
      {"Keys", "jump", "0", 256, "57\0"s, 2},               // a last line without a line break
      {"Audio", "Volume", "7", 256, "7\0"s, 1},
      {"Video", "Width", "d", 3, "80\0"s, 2},               // cut to size - 1
      {"Video", "Height", "abcdef", 4, "abc\0"s, 3},
      {"Video", "Width", "d", 1, "\0"s, 0},
      {"Video", "Width", "d", 0, ""s, 0},
      {std::nullopt, "x", "d", 256, "Video\0video\0Keys\0\0"s, 17},
      {"video", std::nullopt, "d", 256, "Width\0Title\0Single\0Mixed\0Empty\0\0"s, 31},
      {"video", std::nullopt, "d", 8, "Width\0\0\0"s, 6},   // a list cut at size - 2, closed by two NULs
      {"video", std::nullopt, "d", 9, "Width\0T\0\0"s, 7},
      {"Audio", std::nullopt, "d", 256, "\0"s, 0},
  };
  for (const ReadCase& c : cases) {
    const ProfileRead read = read_profile_string(c.section, c.key, c.fallback, c.size, file);
    EXPECT_EQ(read.bytes, c.bytes) << c.section.value_or("(null)") << "/" << c.key.value_or("(null)") << " " << c.size;
    EXPECT_EQ(read.count, c.count) << c.section.value_or("(null)") << "/" << c.key.value_or("(null)") << " " << c.size;
  }

  char buffer[8];
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(get_profile_string("Video", "Width", "d", buffer, 8, file), 3u);
  EXPECT_EQ(std::string(buffer, 8), "800\0zzzz"s);
  EXPECT_EQ(get_profile_string("Video", "Width", "fallback", buffer, 8, dir / "missing.ini"), 7u);
  EXPECT_EQ(std::string(buffer, 8), "fallbac\0"s);
}

TEST(PrivateProfileWrite, CreatesTheFileAndKeepsEveryOtherLine) {
  TempDir dir;
  const auto file = dir / "settings.ini";
  EXPECT_TRUE(write_profile_string("Video", "Width", "640", file));
  EXPECT_EQ(read_file(file), "[Video]\r\nWidth=640\r\n");

  write_file(file, kSettings);
  EXPECT_TRUE(write_profile_string("VIDEO", "width", "1024", file));     // rewritten as the file spells the key
  EXPECT_TRUE(write_profile_string("Video", "Depth", "16", file));       // after the section's last non-blank line
  EXPECT_TRUE(write_profile_string("keys", "Duck", "a\r\nb=c", file));   // line breaks become blanks
  EXPECT_TRUE(write_profile_string("Sound", "Music", "5", file));        // a new section at the end
  EXPECT_EQ(read_file(file),
            "stray=1\r\n"
            "[Video]\r\n"
            "; Width=5\r\n"
            "Width=1024\r\n"
            "Title=\"Quoted value\"\r\n"
            "Single='x'\r\n"
            "Mixed=\"open\r\n"
            "Empty=\r\n"
            "Depth=16\r\n"
            "\r\n"
            "[video]\r\n"
            "Width=1\r\n"
            "[Keys]\n"
            "Jump=57\r\n"
            "Duck=a  b=c\r\n"
            "[Sound]\r\n"
            "Music=5\r\n");
  EXPECT_EQ(read_profile_string("Keys", "Duck", "", 256, file).bytes, "a  b=c\0"s);

  EXPECT_TRUE(write_profile_string("video", "TITLE", std::nullopt, file));  // removes the key
  EXPECT_TRUE(write_profile_string("Keys", std::nullopt, std::nullopt, file));  // removes the section
  EXPECT_EQ(read_file(file),
            "stray=1\r\n"
            "[Video]\r\n"
            "; Width=5\r\n"
            "Width=1024\r\n"
            "Single='x'\r\n"
            "Mixed=\"open\r\n"
            "Empty=\r\n"
            "Depth=16\r\n"
            "\r\n"
            "[video]\r\n"
            "Width=1\r\n"
            "[Sound]\r\n"
            "Music=5\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.ini.tmp"));
}

TEST(PrivateProfileWrite, NullNamesAndFailures) {
  TempDir dir;
  const auto file = dir / "settings.ini";
  EXPECT_TRUE(write_profile_string(std::nullopt, std::nullopt, std::nullopt, file));  // a flush
  EXPECT_FALSE(write_profile_string(std::nullopt, "Key", "1", file));
  EXPECT_TRUE(write_profile_string("Video", "Width", std::nullopt, file));  // nothing to remove
  EXPECT_TRUE(write_profile_string("Video", std::nullopt, std::nullopt, file));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(write_profile_string("Video", "Width", "1", dir / "no folder" / "settings.ini"));

  std::filesystem::create_directory(dir / "folder.ini");  // there, but not a readable file
  EXPECT_FALSE(write_profile_string("Video", "Width", "1", dir / "folder.ini"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ini"));
}

}  // namespace
}  // namespace plankrun::private_profile
