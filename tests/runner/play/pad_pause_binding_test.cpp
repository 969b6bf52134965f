/*
 * Checks the one-time change that gives the pad's PAUSE and CAMERA buttons their numbers in an
 * existing settings file. Each case prepares a file, calls bind_pad_pause_once and compares the
 * bytes, so comments, line ends and the order of sections count as well. The later tests cover the
 * files it must leave alone: one that does not exist and those that cannot be read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runner/pad_pause_binding.h"
#include "shared/ini/ini_file.h"
#include "tests/support/permission_bits.h"
#include "tests/support/temp_dir.h"

namespace plankrun::runner {
namespace {

using plankrun::testing::read_file;
using plankrun::testing::TempDir;
using plankrun::testing::write_file;

TEST(PadPauseBinding, BindsMissingButtonsOnceAndKeepsTheRest) {
  struct Case {
    const char* before;
    const char* after;
  };
  // A missing button and one set to -1 both count as unbound and become 9 for PAUSE and 8 for
  // CAMERA, while PAUSE=3 stays. PadPauseBound=1 ends the matter even when both buttons are
  // missing. Added lines take over the file's line ends, as the \r\n case shows.
  const Case cases[] = {
      {"; mine\n[JOYPAD]\nPAUSE=3\n", "; mine\n[JOYPAD]\nPAUSE=3\nCAMERA=8\n\n[Launcher]\nPadPauseBound=1\n"},
      {"[JOYPAD]\nPAUSE=-1\nCAMERA=-1\n[Launcher]\nPadPauseBound=0\n",
       "[JOYPAD]\nPAUSE=9\nCAMERA=8\n[Launcher]\nPadPauseBound=1\n"},
      {"[Launcher]\nPadPauseBound=1\n", "[Launcher]\nPadPauseBound=1\n"},
      {"[Window]\r\nWidth=640\r\n", "[Window]\r\nWidth=640\r\n\r\n[JOYPAD]\r\nPAUSE=9\r\nCAMERA=8\r\n\r\n[Launcher]\r\nPadPauseBound=1\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "Bowlside2.ini", c.before);
    bind_pad_pause_once(dir / "Bowlside2.ini");
    EXPECT_EQ(read_file(dir / "Bowlside2.ini"), c.after) << c.before;
  }
}

TEST(PadPauseBinding, MissingSettingsFileIsNotCreated) {
  TempDir dir;
  // The parent folder is missing too, so the check below also catches a call that makes only the
  // folder.
  bind_pad_pause_once(dir / "Config" / "Bowlside2.ini");
  EXPECT_FALSE(std::filesystem::exists(dir / "Config"));
}

// What a path holds, to see it untouched: a link's target or a file's bytes.
std::string held_state(const std::filesystem::path& path) {
  // The link is tested first, because reading the path would follow it.
  if (std::filesystem::is_symlink(path)) return "link to " + std::filesystem::read_symlink(path).string();
  return "file: " + read_file(path);
}

TEST(PadPauseBinding, ASettingsFileThatCannotBeReadIsNotWrittenOver) {
  const std::string mine = "; mine\r\n[KEYBOARD]\r\nJUMP=Q\r\n";
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    std::string state;  // what the path holds, before and after
  };
  // The two cases fail at different points: the first file cannot be opened for reading, while
  // /proc/self/mem opens but fails on the read itself, as nothing is mapped at its start.
  const std::vector<Case> cases = {
      {"no permission to read, only to write",
       [&mine](const auto& ini) {
         write_file(ini, mine);
         std::filesystem::permissions(ini, std::filesystem::perms::owner_write);
       },
       "file: " + mine},
      {"a file whose read fails", [](const auto& ini) { std::filesystem::create_symlink("/proc/self/mem", ini); },
       "link to /proc/self/mem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::filesystem::path ini = dir / "Bowlside2.ini";
    c.make(ini);
    {
      plankrun::testing::PermissionBitsApply bits;
      std::string reason;
      // Makes sure that the case does what it claims; with a readable file, the binding would
      // rightly change it and the checks below would mean nothing.
      ASSERT_FALSE(bowlside2::IniFile::read(ini, reason)) << "the case makes a file that can be read";
      bind_pad_pause_once(ini);
    }
    // No half-finished replacement may stay beside the settings file.
    EXPECT_FALSE(std::filesystem::exists(dir / "Bowlside2.ini.new"));
    // Gives back the read permission that held_state needs. A link is skipped, because permissions
    // would follow it and act on its target.
    if (!std::filesystem::is_symlink(ini)) std::filesystem::permissions(ini, std::filesystem::perms::owner_all);
    EXPECT_EQ(held_state(ini), c.state);
  }
}

}  // namespace
}  // namespace plankrun::runner
