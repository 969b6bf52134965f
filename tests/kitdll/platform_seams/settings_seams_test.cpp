// The settings seams over the private-profile file that PLANKRUN_SETTINGS
// names (set for this test program before anything reads it), and the rule
// that picks the file.

#include <gtest/gtest.h>

#include <cstring>

#include "kitdll/platform_seams/platform_seams.h"
#include "platform/environment.h"
#include "runtime/bridge/faults.h"
#include "tests/kitdll/seam_fixture.h"
#include "tests/support/temp_dir.h"

namespace plankrun::kitdll {
namespace {

using namespace std::string_literals;
using runtime::ServiceFault;
using testing::fault_of;
using testing::peek_text;
using testing::poke_text;
using testing::seam;

// Saves and loads settings through the seams and compares the results with the file on disk. The
// temporary folder is created on first use, which happens during static initialization when
// PLANKRUN_SETTINGS is set, and it stays until the program ends. The path rule is tested on its
// own with settings_path_for, which takes the setting and current folder as arguments and so needs
// no change to the environment.
const testing::TempDir& settings_folder() {
  static const testing::TempDir folder;
  return folder;
}

// PLANKRUN_SETTINGS for the whole program, before the seams compute their path.
const bool kSettingsNamed = [] {
  platform::set_env("PLANKRUN_SETTINGS", (settings_folder() / "settings.ini").string());
  return true;
}();

constexpr std::uint32_t kSection = 0x00400000;
constexpr std::uint32_t kKey = 0x00400040;
constexpr std::uint32_t kValue = 0x00400080;
constexpr std::uint32_t kOut = 0x00400100;

TEST(SettingsFile, NamedBySettingOrZalbo2IniMadeAbsolute) {
  const std::filesystem::path current = "/games/deck";
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "/games/deck/Zalbo2.ini"},
      {"", "/games/deck/Zalbo2.ini"},
      {"cfg/../mine.ini", "/games/deck/mine.ini"},
      {"/etc/deck/Bowlside2.ini", "/etc/deck/Bowlside2.ini"},
      {"/" + std::string(258, 'a'), "/" + std::string(258, 'a')},  // 259 characters
      {"/" + std::string(259, 'a'), ""},                           // 260 characters
  };
  // A relative setting is joined to the current folder and normalized, so "cfg/../mine.ini" loses
  // its detour; a path of 260 characters gives an empty result, while 259 still passes.
  for (const auto& [setting, path] : cases) EXPECT_EQ(settings_path_for(setting, current).string(), path);
  EXPECT_EQ(settings_file(), settings_folder() / "settings.ini");
}

TEST(SettingsSeams, SaveThenLoadThroughTheFile) {
  ASSERT_TRUE(kSettingsNamed);
  testing::commit_guest(0x00400000, 0x1000);
  poke_text(kSection, "Video");
  poke_text(kKey, "Width");
  poke_text(kValue, "800");
  EXPECT_EQ(seam(0x4F6CD0, {kSection, kKey, kValue}), 0u);
  EXPECT_EQ(testing::read_file(settings_folder() / "settings.ini"), "[Video]\r\nWidth=800\r\n");

  // Section and key now differ in case from the saved ones, and 640 is only the default, so
  // getting 800 back shows that the lookup ignores case.
  poke_text(kSection, "VIDEO");
  poke_text(kKey, "width");
  poke_text(kValue, "640");
  // The filler shows where writing stops: "800", one NUL, then an untouched z.
  std::memset(testing::test_arena() + kOut, 'z', 8);
  EXPECT_EQ(seam(0x4F6CA0, {kSection, kKey, kValue, kOut}), 3u);
  EXPECT_EQ(std::string(peek_text(kOut), 5), "800\0z"s);

  poke_text(kKey, "Height");
  EXPECT_EQ(seam(0x4F6CA0, {kSection, kKey, kValue, kOut}), 3u);  // the default
  EXPECT_STREQ(peek_text(kOut), "640");
  // The list is "Width", its NUL and a closing NUL; the answer 6 leaves out the closing one.
  EXPECT_EQ(seam(0x4F6CA0, {kSection, 0, kValue, kOut}), 6u);  // a null key lists the keys
  EXPECT_EQ(std::string(peek_text(kOut), 7), "Width\0\0"s);

  // With a word missing, load and save both answer 0 rather than fault.
  EXPECT_EQ(seam(0x4F6CA0, {kSection, kKey, kValue}), 0u);
  EXPECT_EQ(seam(0x4F6CD0, {kSection, kKey}), 0u);
  // 0x00900000 lies outside the one page this test commits, so the fault names the text and the
  // address.
  EXPECT_EQ(fault_of<ServiceFault>([] { seam(0x4F6CA0, {0x00900000, kKey, kValue, kOut}); }),
            "WINMAIN_LoadSetting: the section text at 00900000 is not readable guest memory");

  poke_text(kSection, "Video");
  poke_text(kKey, "Width");
  // The null is passed as a third word, unlike the two-word save above; the key goes and its
  // section heading stays.
  EXPECT_EQ(seam(0x4F6CD0, {kSection, kKey, 0}), 0u);  // a null value removes the key
  EXPECT_EQ(testing::read_file(settings_folder() / "settings.ini"), "[Video]\r\n");
}

}  // namespace
}  // namespace plankrun::kitdll
