/*
 * Runs the download step of the upscale task against a local HTTPS server, with a small catalogue
 * in place of the release one. serve() puts the files on the server and pins their sizes and
 * digests; download() then runs the task and gathers its lines, so serve() has to come first. The
 * catalogue is shared by the whole process, which is why TearDown puts the release one back after
 * each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "launcher/texture/job/upscale_task.h"
#include "launcher/texture/setup/class_table.h"
#include "launcher/texture/setup/downloads.h"
#include "shared/process/launcher_environment.h"
#include "shared/sha256/sha256.h"
#include "tests/support/https_server.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

using plankrun::testing::HttpsServer;
using plankrun::testing::read_file;
using plankrun::testing::TempDir;
using plankrun::testing::write_file;
using upscale_setup::Catalogue;

// Where the program lies inside the zip; make_zip builds this path and the catalogue names it.
constexpr const char* kInner = "upscayl-bin-test/upscayl-bin";
const std::string kParam = "param file";
const std::string kBin = "bin file of the model";

std::string sha(const std::string& bytes) { return plankrun::sha256::sha256_bytes(bytes.data(), bytes.size()); }

// The upscaler's zip: the program and its LICENSE in one folder, or the
// program as a link when `as_link`.
std::string make_zip(const TempDir& dir, bool as_link) {
  const std::filesystem::path stage = dir / "zip-stage";
  std::filesystem::create_directories(stage / "upscayl-bin-test");
  if (as_link) {
    // The target is a real program, so the step has to refuse the link itself and not a broken
    // target.
    std::filesystem::create_symlink("/bin/sh", stage / kInner);
  } else {
    write_file(stage / kInner, "#!/bin/sh\necho upscaler\n");
  }
  write_file(stage / "upscayl-bin-test" / "LICENSE", "the licence");
  const std::filesystem::path zip = dir / "tool.zip";
  // With -a, bsdtar picks the zip format from the file's suffix. With -C, the names in the archive
  // begin at upscayl-bin-test, as kInner needs.
  const std::string command =
      "/usr/bin/bsdtar -a -cf '" + zip.string() + "' -C '" + stage.string() + "' upscayl-bin-test";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return read_file(zip);
}

class DownloadStep : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lets curl accept the certificate of the test server, which no public authority has signed.
    LauncherEnvironment::instance().apply({{"CURL_CA_BUNDLE", server_.certificate().string()}});
    options_.model_3d = "tiny";
    // Needs no model files: the downloads expected below are those of "tiny" alone.
    options_.model_2d = "nearest";
  }
  void TearDown() override { upscale_setup::use_catalogue(std::nullopt); }

  // Serves the zip and the model; the catalogue pins `pinned_*`.
  void serve(const std::string& zip, const std::string& bin_served, const std::string& bin_pinned) {
    server_.answer("/tool.zip", {200, {}, zip});
    server_.answer("/tiny.param", {200, {}, kParam});
    server_.answer("/tiny.bin", {200, {}, bin_served});
    Catalogue catalogue;
    catalogue.tool = {"upscayl-bin", server_.origin() + "/tool.zip", zip.size(), sha(zip), kInner, "AGPL-3.0", ""};
    catalogue.models = {{"tiny",
                         "MIT",
                         "a test model",
                         {server_.origin() + "/tiny.param", kParam.size(), sha(kParam)},
                         {server_.origin() + "/tiny.bin", bin_pinned.size(), sha(bin_pinned)}}};
    upscale_setup::use_catalogue(catalogue);
  }

  bool download(std::string& error) {
    // Each call starts with an empty list, so a second download can be compared by its own lines.
    lines_.clear();
    // Only the first of the three flags is set, and the task goes no further than its download
    // step.
    return run_upscale_task(layout(), dir_ / "game", options_, 1,
                            [this](const std::string& line) { lines_.push_back(line); }, progress_, error,
                            {true, false, false});
  }

  plankrun::layout::Layout layout() const { return plankrun::layout::Layout(dir_ / "install"); }
  std::filesystem::path upscaler() const { return layout().upscaler(); }

  TempDir dir_;
  HttpsServer server_;
  upscale::Options options_ = upscale_setup::chosen_options();
  UpscaleProgress progress_;
  std::vector<std::string> lines_;
};

TEST_F(DownloadStep, FetchesChecksAndUnpacksThenFindsEverythingThere) {
  serve(make_zip(dir_, false), kBin, kBin);
  std::string error;
  ASSERT_TRUE(download(error)) << error;
  const std::string origin = server_.origin();
  // The order is fixed: the program, then the model's two files. The test files are far below a
  // megabyte, so each size shows as 0 MB.
  const std::vector<std::string> expected{
      "download: the upscaler (upscayl-bin, AGPL-3.0), 0 MB from " + origin + "/tool.zip",
      "download: the model tiny.param (MIT), 0 MB from " + origin + "/tiny.param",
      "download: the model tiny.bin (MIT), 0 MB from " + origin + "/tiny.bin",
      "download: done"};
  EXPECT_EQ(lines_, expected);
  const std::filesystem::path program = upscaler() / "upscayl-bin";
  ASSERT_TRUE(std::filesystem::is_regular_file(program));
  // It is not enough that the program is there: its owner must be able to run it.
  EXPECT_NE(std::filesystem::status(program).permissions() & std::filesystem::perms::owner_exec,
            std::filesystem::perms::none);
  EXPECT_EQ(read_file(upscaler() / "LICENSE-upscayl-bin.txt"), "the licence");
  EXPECT_EQ(read_file(upscaler() / "models" / "tiny.bin"), kBin);
  // The zip and the folder it was unpacked in are removed once the program and its licence are in
  // place.
  EXPECT_FALSE(std::filesystem::exists(upscaler() / "upscayl-bin.zip"));
  EXPECT_FALSE(std::filesystem::exists(upscaler() / "unpack"));
  EXPECT_EQ(progress_.step, 1);
  EXPECT_EQ(progress_.done, progress_.total);
  const std::string job_log = read_file(layout().logs() / "upscale.txt");
  EXPECT_NE(job_log.find(" download: done\n"), std::string::npos) << job_log;
  // A hyphen as the fifth character fits a line that opens with a date, year first.
  EXPECT_EQ(job_log[4], '-');

  // The same call again finds the files in place and says so in one line, with no download.
  ASSERT_TRUE(download(error)) << error;
  EXPECT_EQ(lines_, std::vector<std::string>{"download: the upscaler and the model are there already"});
}

TEST_F(DownloadStep, EachFailureStopsTheStepWithItsTextAndLeavesNoFile) {
  struct Case {
    const char* what;
    bool link;
    std::string served, pinned;
    std::string error;  // expected, with "$S" for the served file's digest
  };
  // As long as kBin, 21 bytes, so it passes the size check and fails on the digest.
  const std::string wrong = "bin file of the modeX";
  const std::vector<Case> cases{
      {"wrong size", false, kBin + "!", kBin, "the model tiny.bin (MIT): 22 bytes downloaded, 21 expected"},
      {"wrong digest", false, wrong, kBin,
       "the model tiny.bin (MIT): the file's SHA-256 is not the pinned one (" + sha(wrong) + "); it was deleted"},
      {"program as a link", true, kBin, kBin,
       "the upscaler (upscayl-bin, AGPL-3.0): the zip could not be unpacked (bsdtar exit 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one folder. A program left by the case before would be taken as present, and
    // an old stage would still hold a file where the link has to go.
    std::filesystem::remove_all(dir_ / "install");
    std::filesystem::remove_all(dir_ / "zip-stage");
    std::filesystem::remove(dir_ / "tool.zip");
    serve(make_zip(dir_, c.link), c.served, c.pinned);
    std::string error;
    EXPECT_FALSE(download(error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(lines_.back(), "stopped: " + c.error);
    EXPECT_FALSE(std::filesystem::exists(upscaler() / "models" / "tiny.bin"));
    // The program is fetched before the model, so it stays in place when only tiny.bin is refused.
    EXPECT_EQ(std::filesystem::exists(upscaler() / "upscayl-bin"), !c.link);
  }
}

TEST_F(DownloadStep, AFailedFetchNamesCurlsLastLineAndRemovesThePart) {
  serve(make_zip(dir_, false), kBin, kBin);
  // With the program already present the step goes straight to the model, so the error comes from
  // tiny.param.
  write_file(dir_ / "install" / "Data" / "Upscaler" / "upscayl-bin", "present");
  // Replaces the good answer set by serve(). curl exits with 22 for an HTTP error status when told
  // to fail on one.
  server_.answer("/tiny.param", {404, {}, "gone"});
  std::string error;
  EXPECT_FALSE(download(error));
  EXPECT_TRUE(error.starts_with("the model tiny.param (MIT): the download failed (curl exit 22): curl: (22) "))
      << error;
  EXPECT_TRUE(error.ends_with(". Is the PC online?")) << error;
  EXPECT_FALSE(std::filesystem::exists(upscaler() / "models" / "tiny.param"));
}

TEST_F(DownloadStep, TheReleaseCatalogueHasNoAddressesYetAndFetchesNothing) {
  upscale_setup::use_catalogue(std::nullopt);
  options_ = upscale_setup::chosen_options();
  std::string error;
  EXPECT_FALSE(download(error));
  EXPECT_EQ(error, "the upscaler (upscayl-bin, AGPL-3.0): no download address is known in this build");
  // The refusal comes before any connection: the server saw no request at all.
  EXPECT_TRUE(server_.requests().empty());
}

}  // namespace
}  // namespace bowlside2
