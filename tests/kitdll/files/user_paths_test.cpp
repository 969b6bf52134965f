// Save and options files moved into the launcher's folders, and the
// quick-start lock.

#include <gtest/gtest.h>

#include "kitdll/files/game_path.h"
#include "kitdll/files/standalone_files.h"
#include "platform/environment.h"
#include "tests/kitdll/files/files_environment.h"

namespace plankrun::kitdll {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// Changes the ASCII letters a to z and leaves separators and digits alone, so an upper-cased
// folder differs from the real one in case only.
std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

TEST(UserPaths, SavesAndOptionsMoveOnlyFromTheCurrentFolder) {
  testing::FilesCase files;
  const std::string here = files.path().string();
  // Both folders are given with end slashes, and this one with backslashes; the results below have
  // forward slashes and one slash before the name.
  platform::set_env("PLANKRUN_SAVES_DIR", "D:\\Saves\\");
  platform::set_env("PLANKRUN_CONFIG_DIR", "/cfg//");

  // A name without a folder counts as lying in the current one. Of the .cfg names just zd2_opt.cfg
  // moves, and it has to be the whole name, so zd2_opt.cfg.bak stays.
  const std::pair<std::string, std::string> cases[] = {
      {here + "/SLOT1.SAV", "D:/Saves/SLOT1.SAV"},
      {upper(here) + "//slot2.Prk", "D:/Saves/slot2.Prk"},  // folder compared ignoring case and end slashes
      {"/elsewhere/SLOT1.SAV", "/elsewhere/SLOT1.SAV"},
      {"career.sav", "D:/Saves/career.sav"},
      {upper(here) + "/ZD2_OPT.CFG", "/cfg/ZD2_OPT.CFG"},
      {"options.cfg", "options.cfg"},
      {"zd2_opt.cfg.bak", "zd2_opt.cfg.bak"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(user_path(path), expected) << path;

  // An empty variable turns the move off, and the path comes back as it was.
  platform::set_env("PLANKRUN_SAVES_DIR", "");
  EXPECT_EQ(user_path("career.sav"), "career.sav");
  platform::set_env("PLANKRUN_CONFIG_DIR", "/");
  EXPECT_EQ(user_path("zd2_opt.cfg"), "//zd2_opt.cfg");  // a root folder keeps its one slash
}

TEST(UserPaths, AQuickStartLocksSavesAndSaysSoOnce) {
  testing::FilesCase files;
  EXPECT_FALSE(user_file_locked("a.sav"));
  platform::set_env("PN_QUICK_START", "1");
  CaptureStdout();
  EXPECT_TRUE(user_file_locked("a.sav"));
  // The second save is locked too, in another folder and with a different extension in upper case,
  // but adds no second notice to the output checked below.
  EXPECT_TRUE(user_file_locked("Saves\\B.PRK"));
  EXPECT_FALSE(user_file_locked("x.cfg"));
  // The extension needs its dot; a file simply called "sav" is not a save.
  EXPECT_FALSE(user_file_locked("sav"));
  EXPECT_EQ(GetCapturedStdout(), "files: quick start: a.sav left as it is (saves are read-only in a quick start)\n");
}

TEST(UserPaths, EndsWithComparesBytes) {
  using userdata_detail::ends_with;
  EXPECT_TRUE(ends_with("slot.sav", ".sav"));
  // Case is not folded here, so a name must be lowered before it is compared with a lower-case
  // ending.
  EXPECT_FALSE(ends_with("slot.SAV", ".sav"));
  // An ending longer than the text is simply not found; the length has to be compared before the
  // bytes are.
  EXPECT_FALSE(ends_with("av", ".sav"));
  EXPECT_TRUE(ends_with("x", ""));
}

}  // namespace
}  // namespace plankrun::kitdll
