/*
 * Checks how an executable is identified: its SHA-256 digest is computed, compared with the known
 * digests and turned into a build, and the build decides whether there is a problem to report.
 * Failure to read a file is told by an empty digest, which matches no build. The digest table is
 * passed in where a match is wanted, so the tests need no real game file.
 */
#include "launcher/import/game_build.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/retail_build/refusals.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

using plankrun::testing::TempDir;
using plankrun::testing::write_file;

// An empty file has a full digest of its own, so it can be told from a file that cannot be read,
// which gives an empty string.
const std::string kEmptyDigest = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
const std::string kAbcDigest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(Sha256, DigestsOfBytesAndFiles) {
  EXPECT_EQ(sha256_bytes("", 0), kEmptyDigest);
  EXPECT_EQ(sha256_bytes("abc", 3), kAbcDigest);
  TempDir dir;
  write_file(dir / "empty", "");
  write_file(dir / "abc", "abc");
  EXPECT_EQ(sha256_file(dir / "empty", {}), kEmptyDigest);
  EXPECT_EQ(sha256_file(dir / "abc", {}), kAbcDigest);
  EXPECT_EQ(sha256_file(dir / "missing", {}), "");
  // A folder is not readable as a file and gives the same empty answer as a missing one.
  EXPECT_EQ(sha256_file(dir.path(), {}), "");
}

// The callback gets each chunk's size. A file of exactly one chunk must not report a further chunk
// of zero bytes, and the four bytes of "tail" come as a chunk of their own.
TEST(Sha256, FileIsReadInChunksOfOneMebibyteWithEachChunkReported) {
  TempDir dir;
  const std::string one_mib(1 << 20, 'x');
  write_file(dir / "exact", one_mib);
  write_file(dir / "more", one_mib + "tail");
  struct Case {
    const char* name;
    std::vector<std::uint64_t> chunks;
  } cases[] = {{"exact", {1u << 20}}, {"more", {1u << 20, 4}}};
  for (const Case& c : cases) {
    std::vector<std::uint64_t> seen;
    const std::string digest = sha256_file(dir / c.name, [&seen](std::uint64_t n) {
      seen.push_back(n);
      return true;
    });
    EXPECT_EQ(seen, c.chunks) << c.name;
    // Following the progress must not change the digest.
    EXPECT_EQ(digest, sha256_file(dir / c.name, {})) << c.name;
    EXPECT_EQ(digest.size(), 64u);
  }
  // A "no" on the last chunk still cancels.
  int calls = 0;
  // The callback says yes to the first chunk and no to the second. All bytes have been read by
  // then, but the answer still counts and no digest is returned.
  EXPECT_EQ(sha256_file(dir / "more", [&calls](std::uint64_t) { return ++calls < 2; }), "");
  EXPECT_EQ(calls, 2);
}

// The match is on the whole text, so a digest one character short or long is unknown, as is one in
// upper case.
TEST(GameBuild, RecognisesTheThreeDigestsExactly) {
  const BuildDigests digests{std::string(64, 'a'), std::string(64, 'b'), std::string(64, 'c')};
  struct Case {
    std::string digest;
    GameBuild build;
  } cases[] = {
      {std::string(64, 'a'), GameBuild::value_rerelease},
      {std::string(64, 'b'), GameBuild::release_2000},
      {std::string(64, 'c'), GameBuild::release_2000_protected},
      {std::string(64, 'A'), GameBuild::unrecognised},  // case-sensitive
      {std::string(63, 'a'), GameBuild::unrecognised},
      {std::string(65, 'a'), GameBuild::unrecognised},
      {"", GameBuild::unrecognised},
      {std::string(64, 'd'), GameBuild::unrecognised},
  };
  for (const Case& c : cases) EXPECT_EQ(build_of_sha256(c.digest, digests), c.build) << c.digest;
  // The built-in placeholders name no file.
  EXPECT_EQ(build_of_sha256(kEmptyDigest), GameBuild::unrecognised);
}

TEST(GameBuild, SupportedBuildsAndTheirProblems) {
  EXPECT_FALSE(build_supported(GameBuild::unrecognised));
  EXPECT_TRUE(build_supported(GameBuild::value_rerelease));
  EXPECT_TRUE(build_supported(GameBuild::release_2000));
  EXPECT_FALSE(build_supported(GameBuild::release_2000_protected));
  // A number outside the enumeration is treated as unsupported, not as one of the known builds.
  EXPECT_FALSE(build_supported(static_cast<GameBuild>(7)));

  EXPECT_EQ(build_problem(GameBuild::value_rerelease, "anything"), "");
  EXPECT_EQ(build_problem(GameBuild::release_2000, ""), "");
  EXPECT_EQ(build_problem(GameBuild::unrecognised, ""),
            "Zalbo2.exe (sha256 ...) is neither the Corvane Value re-release's nor the original 2000 release's "
            "unprotected one");
  // The message quotes the first 16 digits. A shorter digest is quoted whole, and an empty one
  // leaves just the dots.
  EXPECT_EQ(build_problem(GameBuild::unrecognised, kAbcDigest),
            "Zalbo2.exe (sha256 ba7816bf8f01cfea...) is neither the Corvane Value re-release's nor the original "
            "2000 release's unprotected one");
  EXPECT_EQ(build_problem(static_cast<GameBuild>(9), "abc"),
            "Zalbo2.exe (sha256 abc...) is neither the Corvane Value re-release's nor the original 2000 release's "
            "unprotected one");
  // The same sentence as the runner's refusal.
  const std::string refusal = build_problem(GameBuild::release_2000_protected, "");
  EXPECT_EQ(refusal, plankrun::retail_build::copy_protected_refusal("Zalbo2.exe", built_in_digests().original_2000));
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(refusal.rfind("Zalbo2.exe is the copy-protected Zalbo2.exe of the original 2000 disc, whose data is "
                          "encrypted; use the original 2000 release's unprotected Zalbo2.exe",
                          0),
            0u);
  // The text ends without a full stop because the import adds its own ending, either "." or the
  // destination in brackets.
  EXPECT_NE(refusal.back(), '.');
}

}  // namespace
}  // namespace bowlside2
