// The staged plankrun, run as a separate process. Its built-in build digests
// are placeholders that no file matches, so these runs prepare installations
// whose static image is already in place (and without Zalbo2.exe), or check
// how the runner refuses executables.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shared/static_image/static_image_writer.h"
#include "tests/support/byte_fields.h"
#include "tests/support/pe_builder.h"
#include "tests/support/pkr2_builder.h"
#include "tests/support/pkr2_malformed.h"
#include "tests/support/permission_bits.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace plankrun {
namespace {

namespace fs = std::filesystem;
using testing::build_pkr2;
using testing::ProgramResult;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Compared byte for byte with the runner's output, so a change to the usage text has to be made in
// both places.
const std::string kUsage =
    "usage: plankrun [--root INSTALL] [--game-dir DIR] [--prepare] [--force] [--movies]\n"
    "  INSTALL is the install folder (default: the folder above the Build folder plankrun is in).\n"
    "  DIR holds the Corvane Value re-release's Zalbo2.exe and ALL.PKR (default: INSTALL/Data/Game).\n"
    "  --prepare  only write the static data and unpack the package, do not start the game\n"
    "  --force    do both again\n"
    "  --movies   play the startup movies (about two and a half minutes)\n";

// Runs the staged runner and waits for its result. The tests below expect three failing exit
// codes: 64 for a bad command line, 2 for input that is missing or unsuitable, and 1 for a file
// operation that the system refuses.
ProgramResult plankrun(const std::vector<std::string>& args) {
  return testing::run_program(std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun", args);
}

// Runs `program` with its file accesses held to the permission bits, root's
// too.
ProgramResult run_held_to_permission_bits(const std::string& program, const std::vector<std::string>& args) {
  // The helper returns a whole command line, whose first element is the program to start and whose
  // rest are its arguments; the two are split here because run_program takes them apart.
  const std::vector<std::string> command = testing::held_to_permission_bits(program, args);
  return testing::run_program(command.front(), std::vector<std::string>(command.begin() + 1, command.end()));
}

// GoogleTest makes a new fixture for each test, so every test starts with its own folder. Within a
// test the folder keeps its state from one run to the next, which the tests of repeated runs rely
// on and the loops over cases have to allow for. The install folder does not exist until a test
// writes into it.
class Program : public ::testing::Test {
 protected:
  fs::path root() const { return dir / "inst"; }
  fs::path game() const { return root() / "Data" / "Game"; }
  fs::path pkr() const { return game() / "ALL.PKR"; }
  fs::path unpacked() const { return root() / "Data" / "Unpacked"; }
  fs::path data() const { return unpacked() / "data"; }

  // A prepared static image and a package, without the executable.
  void install(const std::string& package) {
    // With this image in place the runner has no need of Zalbo2.exe and goes straight on to the
    // package. Tests of the executable itself must therefore not call install().
    write_file(unpacked() / "zalbo2_static.img", testing::to_string(static_image::static_image_of({})));
    write_file(pkr(), package);
  }

  // The extra arguments come after --root and --prepare, so a test can add options but does not
  // have to repeat these two.
  ProgramResult prepare(std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--root", root().string(), "--prepare"};
    args.insert(args.end(), more.begin(), more.end());
    return plankrun(args);
  }

  std::string ready_line() const { return "plankrun: ready (" + unpacked().string() + ")\n"; }
  // The runner prints this line before it reads the package, so it also appears in runs that then
  // fail on the package's content. Its absence shows that the data folder was taken as current.
  std::string unpacking_line() const {
    return "plankrun: unpacking " + pkr().string() + " (once; a few hundred megabytes) ...\n";
  }

  TempDir dir;
};

TEST_F(Program, UsageAndHelpTouchNoFile) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
  };
  const std::string r = root().string();
  const std::vector<Case> cases = {
      {{"-h"}, 0},
      {{"--help"}, 0},
      {{"--root", r, "--prepare", "--help"}, 0},
      {{"--root"}, 64},
      {{"--root", r, "--prepare", "--game-dir"}, 64},
      {{"--root", r, "--Prepare"}, 64},
      {{"--root", r, "prepare"}, 64},
      {{"--root", r, "--bogus", "--help"}, 64},
  };
  // Arguments are read from left to right and the first bad one decides: "--bogus --help" gives
  // 64, although --help alone gives 0. Both outcomes print the usage to standard output and leave
  // standard error empty. The install folder must still be absent afterwards, even where --prepare
  // came before --help.
  for (const Case& c : cases) {
    const ProgramResult result = plankrun(c.args);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.args.back();
    EXPECT_EQ(result.out, kUsage) << c.args.back();
    EXPECT_EQ(result.err, "") << c.args.back();
    EXPECT_FALSE(fs::exists(root())) << c.args.back();
  }
}

TEST_F(Program, UnpacksEveryEntryAsItIsStored) {
  using testing::pkr2_bibd;
  using testing::pkr2_raw;
  using testing::pkr2_wibd;
  using testing::pkr2_zlib;
  // The entries cover each storage kind the builder offers here, an empty file, and a directory
  // name with a trailing slash, which must land in the same "levels" folder as the name without
  // one.
  const std::vector<testing::Pkr2Directory> dirs = {
      {"levels/park", {pkr2_raw("a.bin", "plain"), pkr2_bibd("b.bin", std::string(600, 'b'))}},
      {"levels/", {pkr2_wibd("c.bin", std::string(70000, 'c'))}},
      {"fonts", {pkr2_zlib("d.fnt", "zlib content, zlib content"), pkr2_raw("empty.bin", "")}},
  };
  install(build_pkr2(dirs));

  const ProgramResult result = prepare();
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, unpacking_line() + ready_line());
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read_file(data() / "levels" / "park" / "a.bin"), "plain");
  // The expected bytes come from the builder's stored form and not from the 600 letters that went
  // in, because unpacking copies entries without decompressing them.
  EXPECT_EQ(read_file(data() / "levels" / "park" / "b.bin"), dirs[0].files[1].stored);  // not decoded
  EXPECT_EQ(read_file(data() / "levels" / "c.bin"), dirs[1].files[0].stored);
  EXPECT_EQ(read_file(data() / "fonts" / "d.fnt"), dirs[2].files[0].stored);
  EXPECT_EQ(read_file(data() / "fonts" / "empty.bin"), "");
  EXPECT_EQ(read_file(unpacked() / "empty.tsv"), "");
  // Entries are first written to data.part, which takes the name "data" once it is complete. After
  // a successful run the temporary name is gone and the stamp is there.
  EXPECT_FALSE(fs::exists(unpacked() / "data.part"));
  EXPECT_TRUE(fs::exists(unpacked() / "data.stamp"));
}

TEST_F(Program, APackageWithoutFilesGivesAnEmptyDataFolder) {
  install(build_pkr2({{"empty", {}}}));
  const ProgramResult result = prepare();
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, unpacking_line() + ready_line());
  EXPECT_TRUE(fs::is_directory(data()));
  // The package's directory "empty" leaves no folder behind, since only its files would cause one
  // to be made. The data folder itself must still exist.
  EXPECT_TRUE(fs::is_empty(data()));
  // An empty data folder with its stamp counts as current, so the second run does not unpack
  // again.
  EXPECT_EQ(prepare().out, ready_line());
}

TEST_F(Program, TheDataStampDecidesWhetherToUnpackAgain) {
  install(build_pkr2({{"d", {testing::pkr2_raw("f.bin", "one")}}}));
  ASSERT_EQ(prepare().out, unpacking_line() + ready_line());
  const std::string stamp = read_file(unpacked() / "data.stamp");
  // A file that no package contains. Unpacking replaces the whole folder, so the marker survives
  // only as long as the runner leaves the folder alone.
  write_file(data() / "marker", "");

  ProgramResult again = prepare();
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_EQ(again.out, ready_line());
  EXPECT_TRUE(fs::exists(data() / "marker"));
  EXPECT_EQ(read_file(unpacked() / "data.stamp"), stamp);

  // --force redoes the static step too, which needs the executable.
  again = prepare({"--force"});
  EXPECT_EQ(again.exit_code, 2);
  EXPECT_EQ(again.err.substr(0, 30), "plankrun: Zalbo2.exe not found");
  // The static step comes first and fails, so the forced unpack is not reached and the old data
  // stays usable.
  EXPECT_TRUE(fs::exists(data() / "marker"));

  write_file(pkr(), build_pkr2({{"d", {testing::pkr2_raw("f.bin", "two!")}}}));
  again = prepare();
  EXPECT_EQ(again.out, unpacking_line() + ready_line());
  EXPECT_EQ(read_file(data() / "d" / "f.bin"), "two!");
  EXPECT_NE(read_file(unpacked() / "data.stamp"), stamp);

  // Without ALL.PKR the run fails even though the data folder is current.
  fs::remove(pkr());
  again = prepare();
  EXPECT_EQ(again.exit_code, 2);
  // Not even the ready line is printed, so the package is looked for before the stamp can settle
  // the matter.
  EXPECT_EQ(again.out, "");
  EXPECT_EQ(again.err, "plankrun: ALL.PKR not found in " + game().string() + " (--game-dir DIR names the install)\n");
}

TEST_F(Program, TheLastGameFolderCounts) {
  install(build_pkr2({{"d", {testing::pkr2_raw("f.bin", "x")}}}));
  const fs::path other = dir / "other";
  // Both folders hold a package with the same entry name but different content, so the unpacked
  // text tells which one was used. The odd spelling shows that the name is matched in any letter
  // case and reported as it is on disk.
  write_file(other / "all.PKR", build_pkr2({{"d", {testing::pkr2_raw("f.bin", "from other")}}}));
  const ProgramResult result = prepare({"--game-dir", game().string(), "--game-dir", other.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "plankrun: unpacking " + (other / "all.PKR").string() +
                            " (once; a few hundred megabytes) ...\n" + ready_line());
  EXPECT_EQ(read_file(data() / "d" / "f.bin"), "from other");
}

TEST_F(Program, TheRootIsTheFolderAboveBuildOrRelativeToTheCurrentFolder) {
  install(build_pkr2({{"d", {testing::pkr2_raw("f.bin", "x")}}}));
  // This run gets no --root, so the runner has to derive the install folder from its own place:
  // the parent of the Build folder that holds the copy.
  const fs::path copy = root() / "Build" / "plankrun";
  fs::create_directories(copy.parent_path());
  fs::copy_file(std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun", copy);

  ProgramResult result = testing::run_program(copy.string(), {"--prepare"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, unpacking_line() + ready_line());

  testing::ProgramOptions in_dir;
  // The relative paths "inst" and "inst/Data/Game" only lead to the installation when they are
  // resolved against this folder.
  in_dir.working_dir = dir.path().string();
  result = testing::run_program(std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun",
                                {"--root", "inst", "--game-dir", "inst/Data/Game", "--prepare", "--force"}, in_dir);
  EXPECT_EQ(result.exit_code, 2);  // --force needs the executable, named with the absolute game folder
  // 35 is the fixed text before the path, 34 characters, plus the space after it. Including that
  // space makes sure that the reported path ends where expected.
  EXPECT_EQ(result.err.substr(0, 35 + game().string().size()),
            "plankrun: Zalbo2.exe not found in " + game().string() + " ");
}

TEST_F(Program, EveryPackageErrorStopsWithExitCode2) {
  for (const testing::MalformedPkr2& bad : testing::malformed_pkr2_packages()) {
    // Each round overwrites the package of the round before. No round may leave a data folder or
    // the checks of the next one would fail.
    install(bad.bytes);
    const ProgramResult result = prepare();
    EXPECT_EQ(result.exit_code, 2) << bad.what;
    EXPECT_EQ(result.out, unpacking_line()) << bad.what;
    EXPECT_EQ(result.err, "plankrun: " + pkr().string() + ": " + testing::expected_message(bad, pkr().string()) + "\n")
        << bad.what;
    EXPECT_FALSE(fs::exists(data())) << bad.what;
  }
}

TEST_F(Program, UnsafeArchivePathsStopTheUnpack) {
  // "..hidden" would be a harmless name, but the rule refuses two dots in a row wherever they
  // stand.
  const std::vector<std::string> unsafe = {"maps/../x", "/abs", "c:", "maps/..", "..hidden"};
  for (const std::string& directory : unsafe) {
    // The good entry comes first. It shows that paths are checked one by one during the unpack, so
    // files before the bad one have already been written to data.part when the run stops.
    install(build_pkr2({{"first", {testing::pkr2_raw("ok.bin", "ok")}}, {directory, {testing::pkr2_raw("x.bin", "x")}}}));
    fs::create_directories(data());
    // Old data without a stamp does not count as current, so the runner unpacks again. The old
    // file must survive the failure, because the data folder is replaced only after all entries
    // are written.
    write_file(data() / "old.bin", "old");

    const ProgramResult result = prepare();
    EXPECT_EQ(result.exit_code, 2) << directory;
    EXPECT_EQ(result.err, "plankrun: unsafe path in the package: " + directory + "/x.bin\n");
    EXPECT_EQ(read_file(unpacked() / "data.part" / "first" / "ok.bin"), "ok") << directory;
    EXPECT_EQ(read_file(data() / "old.bin"), "old") << directory;
    // Without a stamp the next run tries the unpack again and does not take the old folder for the
    // new package's data.
    EXPECT_FALSE(fs::exists(unpacked() / "data.stamp")) << directory;
  }
  // Nothing landed next to the data folder or at the file system's root.
  EXPECT_FALSE(fs::exists(unpacked() / "x"));
  EXPECT_FALSE(fs::exists("/abs"));
}

TEST_F(Program, AFileThatIsAlsoAFolderIsRefusedBeforeAnythingIsWritten) {
  // "a/b" is a file, so "a/b/c" could not be made: the package is malformed.
  install(build_pkr2({{"a", {testing::pkr2_raw("b", "file")}}, {"a/b", {testing::pkr2_raw("c", "x")}}}));
  const ProgramResult result = prepare();
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.err, "plankrun: " + pkr().string() + ": PKR has a path that is both a file and a folder: a/b\n");
  // Unlike an unsafe path, this conflict is found before the first entry is written, so not even
  // data.part exists.
  EXPECT_FALSE(fs::exists(unpacked() / "data.part"));
  EXPECT_FALSE(fs::exists(data()));
}

TEST_F(Program, UnusableExecutablesAreRefused) {
  testing::PeFile dll;
  dll.image_base = 0x10000000;
  testing::PeFile unknown;
  unknown.time_stamp = 0x3A1B2C3D;
  unknown.size_of_image = 0x25DE000;
  struct Case {
    const char* what;
    std::string file;
    std::string message;
  };
  const std::string exe = (game() / "Zalbo2.exe").string();
  // Each file gets one check further than the one before: the text is no PE file, the library is
  // one but not the game, and the last looks like the game but is no known build.
  const std::vector<Case> cases = {
      {"text file", "not a program", exe + " is not a PE file"},
      {"library", testing::build_pe(dll), exe + " is not a Zalbo2.exe of Zalbo Deck 2"},
      {"unknown build", testing::build_pe(unknown), exe + " is not a build the natives can use"},
  };
  for (const Case& c : cases) {
    write_file(game() / "Zalbo2.exe", c.file);
    // Written directly and not through install(), whose static image would keep the runner from
    // looking at the executable. The package is there so that only the executable can be at fault.
    write_file(pkr(), build_pkr2({}));
    const ProgramResult result = prepare();
    EXPECT_EQ(result.exit_code, 2) << c.what;
    EXPECT_EQ(result.out, "plankrun: reading the static data of " + exe + " ...\n") << c.what;
    // 10 is the length of "plankrun: ". Only the start is compared, since the text after it can
    // vary with the file, as the digest does.
    EXPECT_EQ(result.err.substr(0, 10 + c.message.size()), "plankrun: " + c.message) << c.what;
    EXPECT_FALSE(fs::exists(unpacked() / "zalbo2_static.img")) << c.what;
    EXPECT_FALSE(fs::exists(data())) << c.what;
  }
  // The unknown build's message ends with the file's own digest and a full stop.
  const ProgramResult result = prepare();
  // The end of the message has 82 characters: 16 for "; it has sha256 ", 64 for the digest in
  // hexadecimal, and 2 for the full stop and the newline.
  EXPECT_EQ(result.err.substr(result.err.size() - 82, 16), "; it has sha256 ");
  EXPECT_EQ(result.err.substr(result.err.size() - 2), ".\n");
}

TEST_F(Program, NoExecutableAndNoImage) {
  write_file(pkr(), build_pkr2({}));
  const ProgramResult result = prepare();
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.err, "plankrun: Zalbo2.exe not found in " + game().string() +
                            " (the first run reads the game's static data from it; --game-dir DIR names the "
                            "install)\n");
  EXPECT_FALSE(fs::exists(data()));
  // The Config folder is made before the static step, so it is there even after a run that fails.
  EXPECT_TRUE(fs::is_directory(root() / "Config"));
}

TEST_F(Program, PlayingNeedsTheGameProcessBesideTheRunner) {
  // A copy of the runner in a folder of its own, without the game beside it.
  const fs::path own = dir / "alone";
  fs::create_directories(own);
  fs::copy_file(std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun", own / "plankrun");
  install(build_pkr2({}));
  // The root has to be named because the folder above this copy is not the installation. Without
  // --prepare the runner goes on to start the game, which is where it notices the missing files.
  const ProgramResult result = testing::run_program((own / "plankrun").string(), {"--root", root().string(), "--movies"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.out, unpacking_line());
  EXPECT_EQ(result.err, "plankrun: plankrun_spike and plankrun_standalone.so must be in " + own.string() + "\n");
  // The preparation is complete by the time the run fails; only the start of the game is refused.
  EXPECT_EQ(read_file(unpacked() / "empty.tsv"), "");
  EXPECT_FALSE(fs::exists(root() / "Logs" / "runs")) << "no run was started";
}

TEST_F(Program, AnUnreadableExecutableFailsWithExitCode1) {
  // A read that fails, whoever runs it: the runner's own memory, which has
  // no size and whose first page no process can read. An open that fails: a
  // file without permissions, the runner held to them.
  const fs::path exe = game() / "Zalbo2.exe";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Case> cases = {
      {"a read that fails", [&] { fs::create_symlink("/proc/self/mem", exe); }},
      {"an open that is refused",
       [&] {
         write_file(exe, "MZ");
         fs::permissions(exe, fs::perms::none);
       }},
  };
  for (const Case& c : cases) {
    // Clears the file of the case before. For the link this removes the link and not its target,
    // and in the first round, where nothing exists yet, it does nothing.
    fs::remove(exe);
    fs::create_directories(game());
    c.make();
    write_file(pkr(), build_pkr2({}));
    const ProgramResult result = run_held_to_permission_bits(std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun",
                                                             {"--root", root().string(), "--prepare"});
    // A file that is there but cannot be read gives 1, whereas a missing or unsuitable one gives
    // 2.
    EXPECT_EQ(result.exit_code, 1) << c.what;
    EXPECT_EQ(result.out, "plankrun: reading the static data of " + exe.string() + " ...\n") << c.what;
    EXPECT_EQ(result.err, "plankrun: cannot read " + exe.string() + "\n") << c.what;
    EXPECT_FALSE(fs::exists(unpacked() / "zalbo2_static.img")) << c.what;
  }
}

TEST_F(Program, AFolderThatCannotBeReplacedFailsAfterForty) {
  // The old data folder cannot be removed, so the new one cannot take its
  // name: it is deeper than the runner's limit of open files lets it walk
  // (whoever runs it), or it holds a folder whose file cannot be removed (the
  // runner held to the permission bits).
  const fs::path locked = data() / "locked";
  // make() prepares the obstacle in the data folder before the run, and undo() lifts whatever
  // would keep this process from deleting the folder afterwards.
  struct Case {
    const char* what;
    std::function<void()> make;
    std::function<void()> undo;
    std::string limit;  // of open files, for the runner (empty: this process's)
  };
  const std::vector<Case> cases = {
      {"too deep to walk",
       [&] {
         fs::path deep = data();
         // 200 nested folders are far more than the 64 files the runner may have open in this
         // case.
         for (int level = 0; level < 200; ++level) deep /= "d";
         fs::create_directories(deep);
       },
       [] {}, "64"},
      {"a file that cannot be removed",
       [&] {
         write_file(locked / "kept.bin", "kept");
         // Removing a file needs write permission on its folder, not on the file. Without it the
         // folder can still be listed, but "kept.bin" stays.
         fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
       },
       [&] { fs::permissions(locked, fs::perms::owner_all); }, ""},
  };
  for (const Case& c : cases) {
    // Starts the case without the folders of the one before. This also deletes the static image,
    // so install() has to follow, and make() comes last because it builds on the data folder.
    fs::remove_all(unpacked());
    install(build_pkr2({{"d", {testing::pkr2_raw("f.bin", "x")}}}));
    c.make();

    const auto start = std::chrono::steady_clock::now();
    // The shell sets the limit on itself and then replaces itself with the runner, which keeps the
    // limit and hands back its own exit code. The first argument after the script becomes $0, here
    // the runner's path, and the others become "$@".
    const ProgramResult result = run_held_to_permission_bits(
        "/bin/sh", {"-c", (c.limit.empty() ? "" : "ulimit -n " + c.limit + " && ") + "exec \"$0\" \"$@\"",
                    std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun", "--root", root().string(), "--prepare"});
    const auto elapsed = std::chrono::steady_clock::now() - start;
    c.undo();

    EXPECT_EQ(result.exit_code, 1) << c.what;
    const std::string prefix =
        "plankrun: cannot move " + unpacked().string() + "/data.part to " + data().string() + ": ";
    EXPECT_EQ(result.err.substr(0, prefix.size()), prefix) << c.what;
    // Forty attempts have 39 pauses of 500 milliseconds between them, so each case takes at least
    // 19.5 seconds.
    EXPECT_GE(elapsed, std::chrono::milliseconds(39 * 500)) << c.what;
    EXPECT_FALSE(fs::exists(unpacked() / "data.stamp")) << c.what;
    EXPECT_TRUE(fs::is_directory(data())) << c.what;
  }
}

}  // namespace
}  // namespace plankrun
