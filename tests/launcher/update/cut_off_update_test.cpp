#include "launcher/update/cut_off_update.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "launcher/update/apply_script.h"
#include "tests/launcher/update/staged_install.h"
#include "tests/support/permission_bits.h"

namespace bowlside2 {
namespace {

namespace fs = std::filesystem;
using plankrun::testing::read_file;

// The tree without the copies of the release the script had made beside the
// installed files: they may go while the rest stays.
std::map<std::string, std::string> without_copies(std::map<std::string, std::string> tree) {
  for (auto it = tree.begin(); it != tree.end();) {
    const std::string_view first = std::string_view(it->first).substr(0, it->first.find('/'));
    const bool copy = first.ends_with(update::kCopySuffix);
    it = copy ? tree.erase(it) : std::next(it);
  }
  return tree;
}

// Gives the installation's root its permissions back however the case ends.
struct WritableAgain {
  fs::path root;
  ~WritableAgain() { fs::permissions(root, fs::perms::owner_all); }
};

// When the start-up cannot rename in the installation's root, the folder set
// aside stays aside (with no Build in place, it is the only one), the new one
// in place stays, the failure is logged and marked; the next start that can
// rename puts the old release back, whole.
TEST(CutOffUpdate, AFolderThatCannotBePutBackStaysForTheNextStart) {
  const struct {
    const char* step;
    int mv_call;
  } cases[] = {
      {"the new Build is renamed into place", 2},  // no Build, only Build.update-old
      {"the old Licenses are renamed aside", 3},   // the new Build in place, the old aside
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    testing::StagedInstall install;
    ASSERT_EQ(install.run_script("mv", c.mv_call, testing::StandIn::kKillTheScript), 128 + 9);
    const std::map<std::string, std::string> cut_off = install.tree();
    {
      WritableAgain again{install.root()};
      fs::permissions(install.root(), fs::perms::owner_read | fs::perms::owner_exec);
      plankrun::testing::PermissionBitsApply bits;
      EXPECT_EQ(update::put_right_cut_off_update(install.root()), update::CutOffUpdate::kNotPutRight);
    }
    EXPECT_EQ(without_copies(install.tree()), without_copies(cut_off));
    EXPECT_TRUE(fs::is_regular_file(install.root() / (c.mv_call == 2 ? "Build.update-old" : "Build") / "plankrun"));
    EXPECT_EQ(read_file(install.staging() / "failed.txt"), "failed\n");
    const std::string log = read_file(install.root() / "Logs/update.txt");
    EXPECT_NE(log.find(" Cannot rename " + (install.root() / "Build").string()), std::string::npos) << log;
    EXPECT_NE(log.find(" FAILED: an update that was cut off could not be put right; the files that were being "
                       "replaced may be a mix of both versions, extract the release zip over this folder\n"),
              std::string::npos)
        << log;

    EXPECT_EQ(update::put_right_cut_off_update(install.root()), update::CutOffUpdate::kRolledBack);
    EXPECT_EQ(install.tree(), install.old_tree());
  }
}

// A run that failed and could not put its folder back, as the script leaves
// it: the start-up puts it back; names the script does not make stay.
TEST(CutOffUpdate, PutsBackAFolderAFailedRunLeftAsideAndNothingElse) {
  testing::StagedInstall install;
  plankrun::testing::write_file(install.root() / "Build.update-older/mine.txt", "the user's");
  plankrun::testing::write_file(install.root() / "Mods/Build.update-old/mine.txt", "the user's");
  const std::map<std::string, std::string> before = install.tree();
  fs::rename(install.root() / "Build", install.root() / "Build.update-old");
  EXPECT_EQ(update::put_right_cut_off_update(install.root()), update::CutOffUpdate::kRolledBack);
  EXPECT_EQ(install.tree(), before);
  EXPECT_EQ(update::put_right_cut_off_update(install.root()), update::CutOffUpdate::kNone);
}

}  // namespace
}  // namespace bowlside2
