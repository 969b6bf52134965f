/*
 * Runs install jobs against a local release server and checks the state, the error text and the
 * files each one leaves in the staging folder. A test publishes a package with its checksum,
 * starts a job and waits for it to settle, since the job works on while the test goes on. Most
 * packages spoil one thing and keep the rest right, so that the error can be pinned to one check.
 * The last test drives the job's state by hand instead, to look at applying and discarding alone.
 */
#include "launcher/update/update_install.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "launcher/update/apply_script.h"
#include "shared/sha256/sha256.h"
#include "tests/launcher/update/update_fixture.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

using plankrun::testing::HttpAnswer;
using plankrun::testing::read_file;
using plankrun::testing::TempDir;
using plankrun::testing::write_file;
using testing::ReleaseServer;
using testing::wait_until;

constexpr const char* kTag = "v1.2.3";

// Digest, two blanks and file name, the layout sha256sum writes. Another `name` gives a
// well-formed line whose digest is right but which speaks of a different file.
std::string checksum_line(const std::string& package, const std::string& name = "bowlside2-win64.zip") {
  return plankrun::sha256::sha256_bytes(package.data(), package.size()) + "  " + name + "\n";
}

class UpdateInstallTest : public ::testing::Test {
 protected:
  // `listed_size` is the size the release claims for its package; 0 stands for no size listed.
  std::shared_ptr<UpdateInstall> install(std::uint64_t listed_size) {
    return UpdateInstall::start(server_.service(), {kTag, "notes", listed_size}, root_.path());
  }

  UpdateInstall::State settled(const std::shared_ptr<UpdateInstall>& job) {
    // The wait's result is not looked at. If it ends early, the state returned is neither ready
    // nor failed, and the caller's comparison reports it.
    wait_until([&job] {
      const UpdateInstall::State state = job->state();
      return state == UpdateInstall::ready || state == UpdateInstall::failed;
    });
    return job->state();
  }

  // The loops below publish under the same two paths again and again and count on the latest
  // answers being served.
  void publish(const std::string& package, const std::string& checksum) {
    server_.asset(kTag, "bowlside2-win64.zip.sha256", {200, {}, checksum, false});
    server_.asset(kTag, "bowlside2-win64.zip", {200, {}, package, false});
  }

  bool requested(const std::string& name) {
    const auto requests = server_.http().requests();
    return std::find(requests.begin(), requests.end(), "GET " + server_.asset_path(kTag, name)) != requests.end();
  }

  // After a failure only curl's log may stay behind.
  void expect_nothing_staged() {
    const std::filesystem::path staging = UpdateInstall::staging(root_.path());
    EXPECT_FALSE(std::filesystem::exists(staging / "bowlside2-win64.zip"));
    EXPECT_FALSE(std::filesystem::exists(staging / "bowlside2-win64.zip.sha256"));
    EXPECT_FALSE(std::filesystem::exists(staging / "unpack"));
    EXPECT_FALSE(std::filesystem::exists(staging / "apply.sh"));
  }

  ReleaseServer server_;
  // The installation under test. Packages are built in `work_`, apart from it, so that building
  // them puts nothing into the installation.
  TempDir root_;
  TempDir work_;
};

TEST_F(UpdateInstallTest, AGoodReleaseIsVerifiedUnpackedAndScripted) {
  const std::string package = testing::release_zip(work_.path(), testing::complete_release());
  publish(package, checksum_line(package));
  const auto job = install(package.size());
  EXPECT_EQ(job->total, package.size());
  // Stops the test here on failure, because the files read below exist only after a finished
  // install.
  ASSERT_EQ(settled(job), UpdateInstall::ready) << job->error();
  EXPECT_EQ(job->error(), "");
  EXPECT_EQ(job->downloaded, package.size());
  const std::filesystem::path staging = root_ / "Data/Update";
  EXPECT_EQ(UpdateInstall::staging(root_.path()), staging);
  EXPECT_EQ(read_file(staging / "bowlside2-win64.zip"), package);
  EXPECT_EQ(read_file(staging / "unpack/bowlside2-win64/Build/plankrun"), "new runner");
  EXPECT_EQ(read_file(staging / "apply.sh"), *update::apply_script(kTag));
  for (const std::string& head : server_.http().heads()) {
    // The line breaks on both sides make this match a whole header line, for the checksum's
    // request as well as the package's.
    EXPECT_NE(head.find("\r\nUser-Agent: Bowlside2/v1.2.3\r\n"), std::string::npos) << head;
  }

  UpdateInstall::discard(root_.path());
  // With no failed.txt in it the staging folder goes altogether; the last test shows the other
  // outcome.
  EXPECT_FALSE(std::filesystem::exists(staging));
}

// The checksum is fetched and judged first. The package is on offer in every case, so the absence
// of a request for it shows that the job stopped by itself and not for want of an answer.
TEST_F(UpdateInstallTest, ChecksumProblemsStopBeforeThePackage) {
  const std::string package = testing::release_zip(work_.path(), testing::complete_release());
  struct Case {
    const char* what;
    bool checksum_published;
    std::string checksum;
    std::string error;
  } cases[] = {
      {"no checksum file", false, "",
       "This release has no checksum file to check the download against (curl: (22) The requested URL returned "
       "error: 404)."},
      {"a checksum of another file", true, checksum_line(package, "other.zip"),
       "The release's bowlside2-win64.zip.sha256 is not a checksum of bowlside2-win64.zip."},
      {"no digest", true, "bowlside2-win64.zip\n",
       "The release's bowlside2-win64.zip.sha256 is not a checksum of bowlside2-win64.zip."},
  };
  for (const Case& c : cases) {
    // A server for each case keeps the request list to that case alone and leaves no checksum of
    // an earlier case to be found.
    ReleaseServer server;
    server.asset(kTag, "bowlside2-win64.zip", {200, {}, package, false});
    if (c.checksum_published) server.asset(kTag, "bowlside2-win64.zip.sha256", {200, {}, c.checksum, false});
    const auto job = UpdateInstall::start(server.service(), {kTag, "", 0}, root_.path());
    EXPECT_EQ(settled(job), UpdateInstall::failed) << c.what;
    EXPECT_EQ(job->error(), c.error) << c.what;
    const auto requests = server.http().requests();
    // Whole request lines are compared, so the request for the .sha256 file, whose path begins the
    // same way, is not counted.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "GET " + server.asset_path(kTag, "bowlside2-win64.zip")), 0)
        << c.what;
    expect_nothing_staged();
  }
}

// The size is compared before the digest. The first case has the right digest and fails on the
// size alone. The empty download fails although 0 otherwise means that no size is listed, and its
// message speaks of the size, not of the digest. The last case has the right length, so only the
// digest can tell it apart.
TEST_F(UpdateInstallTest, SizeAndDigestMismatchesThrowTheDownloadAway) {
  const std::string package = testing::release_zip(work_.path(), testing::complete_release());
  const std::string size = std::to_string(package.size());
  struct Case {
    const char* what;
    std::uint64_t listed;
    std::string served;
    std::string error;
  } cases[] = {
      {"one byte more listed", package.size() + 1, package,
       "The download is " + size + " bytes, the release lists " + std::to_string(package.size() + 1) + "."},
      {"an empty download", 0, "", "The download is 0 bytes, the release lists 0."},
      {"other bytes", package.size(), std::string(package.size(), 'x'),
       "The download does not match the release's checksum, so it was thrown away. Try again, or download it "
       "from the release page."},
  };
  for (const Case& c : cases) {
    // The checksum is that of the real package whatever is served, so the second and third cases
    // would not match it.
    publish(c.served, checksum_line(package));
    const auto job = install(c.listed);
    EXPECT_EQ(settled(job), UpdateInstall::failed) << c.what;
    EXPECT_EQ(job->error(), c.error) << c.what;
    expect_nothing_staged();
    EXPECT_TRUE(std::filesystem::exists(UpdateInstall::staging(root_.path()) / "curl.txt"));
  }
  // No size listed: any download of the right digest is taken.
  publish(package, checksum_line(package));
  // This runs in the same installation as the failures above, so it also shows that the curl.txt
  // they left does not hinder a new install.
  EXPECT_EQ(settled(install(0)), UpdateInstall::ready);
}

TEST_F(UpdateInstallTest, AFailedDownloadOrAStagingFolderThatCannotBeMade) {
  // A well-formed checksum line is enough to get the job on to the package, which has no answer
  // here and so gives the 404.
  server_.asset(kTag, "bowlside2-win64.zip.sha256", {200, {}, checksum_line("whatever"), false});
  const auto job = install(0);
  EXPECT_EQ(settled(job), UpdateInstall::failed);
  EXPECT_EQ(job->error(),
            "The download failed (curl exit 22: curl: (22) The requested URL returned error: 404). Is the PC online?");
  expect_nothing_staged();

  std::filesystem::remove_all(root_ / "Data");
  // A plain file in the place of Data keeps Data/Update from being made even for a user whom
  // permission bits do not stop, such as root. The first install made the folder, so it has to be
  // removed before.
  write_file(root_ / "Data", "a file where the data folder goes");
  const auto blocked = install(0);
  EXPECT_EQ(settled(blocked), UpdateInstall::failed);
  EXPECT_EQ(blocked->error(), "Cannot write in " + (root_ / "Data/Update").string() + ". Is the folder read-only?");
}

TEST_F(UpdateInstallTest, ACancelDuringTheDownloadLeavesNoPackage) {
  // This digest does not fit the package served below, so the error "Cancelled." also shows that
  // the cancel is reported and not a mismatch.
  server_.asset(kTag, "bowlside2-win64.zip.sha256", {200, {}, checksum_line("whatever"), false});
  server_.asset(kTag, "bowlside2-win64.zip", {200, {}, std::string(100000, 'z'), true});
  const auto job = install(0);
  // Cancelling only after the first bytes have arrived makes sure that a transfer is interrupted,
  // not a job that has yet to begin it.
  ASSERT_TRUE(wait_until([&job] { return job->downloaded > 0; }));
  job->cancel = true;
  EXPECT_EQ(settled(job), UpdateInstall::failed);
  EXPECT_EQ(job->error(), "Cancelled.");
  expect_nothing_staged();
}

// Checksum and size are right for each package, so the refusal comes from unpacking or from the
// look at the unpacked files. Exit 0 in the message means that the archive itself was sound and
// its content was refused.
TEST_F(UpdateInstallTest, PackagesThatAreNoRelease) {
  std::map<std::string, std::string> no_library = testing::complete_release();
  no_library.erase("Build/plankrun_standalone.so");
  std::map<std::string, std::string> linked = testing::complete_release();
  // The link's target is part of the package, yet the program has to be a file of its own.
  linked["Bowlside2"] = "->Build/plankrun";
  for (const auto& files : {no_library, linked}) {
    const std::string package = testing::release_zip(work_.path(), files);
    publish(package, checksum_line(package));
    const auto job = install(package.size());
    EXPECT_EQ(settled(job), UpdateInstall::failed);
    EXPECT_EQ(job->error(), "The download could not be unpacked (bsdtar exit 0), or it is not a Bowlside2 release.");
    expect_nothing_staged();
  }
  // The digest fits these bytes and no size is listed, so they get as far as bsdtar, which fails
  // with exit 1.
  publish("not a zip", checksum_line("not a zip"));
  const auto job = install(0);
  EXPECT_EQ(settled(job), UpdateInstall::failed);
  EXPECT_EQ(job->error(), "The download could not be unpacked (bsdtar exit 1), or it is not a Bowlside2 release.");
}

// The package and its checksum are good under this tag, which leaves the tag as the only reason to
// fail. The tag is handed to apply_script(), and a character like ";" has a meaning of its own in
// a shell script. The unpacked files have to go again as well.
TEST_F(UpdateInstallTest, ATagThatIsNoVersionGetsNoScript) {
  const std::string package = testing::release_zip(work_.path(), testing::complete_release());
  server_.asset("v1;rm", "bowlside2-win64.zip.sha256", {200, {}, checksum_line(package), false});
  server_.asset("v1;rm", "bowlside2-win64.zip", {200, {}, package, false});
  const auto job = UpdateInstall::start(server_.service(), {"v1;rm", "", 0}, root_.path());
  EXPECT_EQ(settled(job), UpdateInstall::failed);
  EXPECT_EQ(job->error(), "The release's tag v1;rm is not a version, so no updater script is written.");
  expect_nothing_staged();
}

TEST_F(UpdateInstallTest, ApplyNeedsAReadyInstallAndDiscardKeepsTheFailureMarker) {
  // Built directly and not through start(), so there is no download, and finish() sets the state
  // the test wants.
  UpdateInstall idle(kTag, root_.path(), 0);
  for (UpdateInstall::State state : {UpdateInstall::downloading, UpdateInstall::unpacking, UpdateInstall::failed}) {
    idle.finish(state, "");
    std::string error;
    EXPECT_FALSE(idle.apply(error));
    EXPECT_EQ(error, "The update is not ready.");
  }
  // Ready: the script starts on its own with this process's id.
  const std::filesystem::path staging = UpdateInstall::staging(root_.path());
  // Writes its first argument to pid.txt beside itself, which lets the test see what apply()
  // passed on.
  write_file(staging / "apply.sh", "echo \"$1\" > \"$(dirname \"$0\")/pid.txt\"\n");
  idle.finish(UpdateInstall::ready, "");
  std::string error;
  ASSERT_TRUE(idle.apply(error)) << error;
  ASSERT_TRUE(wait_until([&staging] { return std::filesystem::exists(staging / "pid.txt"); }));
  // The shell creates pid.txt before echo fills it, so the file may still be empty when the wait
  // above ends. This one waits for the content.
  EXPECT_TRUE(wait_until([&staging] { return read_file(staging / "pid.txt") == std::to_string(getpid()) + "\n"; }));
  // Otherwise pid.txt could be a second entry in the count below.
  std::filesystem::remove(staging / "pid.txt");

  for (const char* name : {"bowlside2-win64.zip", "bowlside2-win64.zip.sha256", "apply.sh", "curl.txt",
                           "unpack/bowlside2-win64/Bowlside2", "failed.txt"}) {
    write_file(staging / name, "x");
  }
  UpdateInstall::discard(root_.path());
  // Counting the entries also catches leftovers that are not named here, such as an emptied unpack
  // folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(staging), std::filesystem::directory_iterator()), 1);
  EXPECT_TRUE(std::filesystem::exists(staging / "failed.txt"));
}

}  // namespace
}  // namespace bowlside2
