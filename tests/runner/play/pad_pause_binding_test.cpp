#include <gtest/gtest.h>

#include "runner/pad_pause_binding.h"
#include "shared/ini/ini_file.h"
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
  bind_pad_pause_once(dir / "Config" / "Bowlside2.ini");
  EXPECT_FALSE(std::filesystem::exists(dir / "Config"));
}

TEST(PadPauseBinding, ASettingsFileThatCannotBeReadIsNotWrittenOver) {
  TempDir dir;
  const std::filesystem::path ini = dir / "Bowlside2.ini";
  const std::string text = "; mine\r\n[KEYBOARD]\r\nJUMP=Q\r\n";
  write_file(ini, text);
  std::filesystem::permissions(ini, std::filesystem::perms::owner_write);  // writable, not readable
  std::string reason;
  if (bowlside2::IniFile::read(ini, reason)) GTEST_SKIP() << "this user reads a file without permission (root)";
  bind_pad_pause_once(ini);
  std::filesystem::permissions(ini, std::filesystem::perms::owner_all);
  EXPECT_EQ(read_file(ini), text);
}

}  // namespace
}  // namespace plankrun::runner
