// Windows game paths resolved on a case-sensitive file system.

#include <gtest/gtest.h>

#include "kitdll/files/game_path.h"
#include "platform/environment.h"
#include "tests/kitdll/files/files_environment.h"

namespace plankrun::kitdll {
namespace {

TEST(GamePath, ComponentsResolveIgnoringCase) {
  testing::FilesCase files;
  testing::write_file(files / "ALL.PKR", "p");
  testing::write_file(files / "med" / "Movies" / "Intro.bik", "m");
  testing::write_file(files / "both" / "a.txt", "1");
  testing::write_file(files / "both" / "A.TXT", "2");
  testing::write_file(files / "twin" / "B.txt", "1");
  testing::write_file(files / "twin" / "b.TXT", "2");
  const std::string here = files.path().string();

  const std::pair<std::string, std::string> cases[] = {
      {"all.pkr", "ALL.PKR"},
      {"MED\\movies\\INTRO.BIK", "med/Movies/Intro.bik"},
      {here + "\\Med\\MOVIES", here + "/med/Movies"},
      {"med\\Movies\\", "med/Movies/"},
      {"both\\A.TXT", "both/A.TXT"},            // an exact match wins
      {"twin\\b.txt", "twin/B.txt"},            // else the first in byte order
      {"MED\\new\\Intro.bik", "med/new/Intro.bik"},  // the rest of a missing path stays as given
      {"\\all.pkr", "/all.pkr"},
  };
  for (const auto& [retail, host] : cases) EXPECT_EQ(host_file_path(retail), host) << retail;
}

TEST(GamePath, UserPathsApplyBeforeTheCase) {
  testing::FilesCase files;
  testing::write_file(files / "Saves" / "SLOT1.SAV", "s");
  platform::set_env("PLANKRUN_SAVES_DIR", (files / "saves").string());
  EXPECT_EQ(host_file_path("slot1.sav"), (files / "Saves" / "SLOT1.SAV").string());
}

}  // namespace
}  // namespace plankrun::kitdll
