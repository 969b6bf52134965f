/*
 * Checks which executables are accepted and what is said about the others. The helper recognised
 * turns both results into one string, the image's bytes or the exit code with its message, so a
 * single comparison covers either. Malformed headers are refused whatever the digest; well-formed
 * files are then judged by digest, and a re-release also by its time stamp and size of image.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/build_recognition.h"
#include "runner/runner_failure.h"
#include "runner/sha256.h"
#include "shared/retail_build/retail_build.h"
#include "tests/runner/test_builds.h"
#include "tests/support/byte_fields.h"
#include "tests/support/pe_builder.h"

namespace plankrun::runner {
namespace {

using plankrun::testing::put_u32;
using plankrun::testing::to_bytes;
using plankrun::testing::to_string;

// Used for the messages; the bytes are passed along with it, so no such file has to exist.
constexpr const char* kExe = "/games/Zalbo2.exe";

// The image, or "exit <code>: <message>".
std::string recognised(const std::string& file, const KnownBuilds& builds) {
  try {
    return to_string(recognise_build(kExe, to_bytes(file), builds));
  } catch (const RunnerFailure& failure) {
    return "exit " + std::to_string(failure.exit_code()) + ": " + failure.what();
  }
}

std::string digest_of(const std::string& file) { return sha256_hex(to_bytes(file)); }

TEST(Recognition, TheReReleaseGivesTheImageOfItsDataSections) {
  const std::string exe = testing::rerelease_like_pe("static data");
  std::string expected = "PNSD";
  // After the header words and the block count 2 come address and size of each block: 0x402000
  // with 11 bytes and 0x403000 with 4. The data follows without padding, which is why "static
  // data" and "bss!" run together.
  for (std::uint32_t word : {1u, 0x400000u, retail_build::kTimeStamp, 0x25DE000u, 2u, 0x402000u, 11u, 0x403000u, 4u}) {
    plankrun::testing::append_u32(expected, word);
  }
  expected += "static databss!";
  EXPECT_EQ(recognised(exe, testing::builds_with_rerelease(exe)), expected);
}

TEST(Recognition, RefusesFilesThatAreNoUsableBuild) {
  const std::string good = testing::rerelease_like_pe();
  // Returns a changed copy and leaves good as it is, so the cases do not affect one another.
  // Offset 60 holds the position of the NT headers, 0x80 in this file.
  auto changed = [&](std::size_t offset, std::uint32_t value) {
    std::string bytes = good;
    put_u32(bytes, offset, value);
    return bytes;
  };
  std::string no_mz = good;
  no_mz[1] = 'X';
  std::string no_signature = good;
  no_signature[0x80 + 1] = 'X';

  const std::string not_pe = std::string("exit 2: ") + kExe + " is not a PE file";
  const std::string not_game = std::string("exit 2: ") + kExe + " is not a Zalbo2.exe of Zalbo Deck 2";
  struct Case {
    const char* what;
    std::string file;
    std::string result;
  };
  // The sizes are one byte short of what is needed: 64 for the DOS header, and 248 for the NT
  // headers behind offset 0x80. A missing signature or another image base gets the second message,
  // since the headers could be read by then.
  const std::vector<Case> cases = {
      {"63 bytes", good.substr(0, 63), not_pe},
      {"no MZ", no_mz, not_pe},
      {"header offset 0", changed(60, 0), not_pe},
      {"negative header offset", changed(60, 0x80000000u), not_pe},
      {"too short for the NT headers", good.substr(0, 0x80 + 247), not_pe},
      {"no PE signature", no_signature, not_game},
      {"image base 0x10000000", changed(0x80 + 52, 0x10000000), not_game},
  };
  for (const Case& c : cases) {
    // Refused whatever the digest: even when the builds know this very file.
    EXPECT_EQ(recognised(c.file, testing::builds_with_rerelease(c.file)), c.result) << c.what;
  }
}

TEST(Recognition, UnknownDigestOrWrongHeaderNamesTheDigests) {
  const std::string exe = testing::rerelease_like_pe();
  std::string other_stamp = exe;
  // The time stamp is 8 bytes into the NT headers, and the size of image, changed below, is 80
  // bytes in.
  put_u32(other_stamp, 0x80 + 8, retail_build::kTimeStamp + 1);
  std::string other_size = exe;
  put_u32(other_size, 0x80 + 80, 0x25DF000);

  struct Case {
    const char* what;
    std::string file;
    KnownBuilds builds;
  };
  // No file can have "r-digest" as its digest, so an otherwise good executable is unknown to these
  // builds.
  KnownBuilds unknown = testing::builds_with_rerelease(exe);
  unknown.rerelease_digest = "r-digest";
  // The last two rows take their digest from the changed file itself, so the digest matches and
  // the header alone causes the refusal.
  const std::vector<Case> cases = {
      {"unknown digest", exe, unknown},
      {"re-release digest, other time stamp", other_stamp, testing::builds_with_rerelease(other_stamp)},
      {"re-release digest, other size of image", other_size, testing::builds_with_rerelease(other_size)},
  };
  for (const Case& c : cases) {
    const std::string& file = c.file;
    const KnownBuilds& builds = c.builds;
    // The message quotes the digests that these builds hold, then the one the file has.
    EXPECT_EQ(recognised(file, builds),
              std::string("exit 2: ") + kExe +
                  " is not a build the natives can use: the Corvane Value re-release's Zalbo2.exe (sha256 " +
                  builds.rerelease_digest + ") or the original 2000 release's unprotected one (sha256 " +
                  builds.original_2000_digest + "); it has sha256 " + digest_of(file) + ".")
        << c.what;
  }
}

TEST(Recognition, TheCopyProtectedDiscIsRefused) {
  const std::string exe = testing::rerelease_like_pe();
  // The file has the headers of a good build and differs from one by its digest alone, here listed
  // as the protected disc's. The advice in the message quotes the unprotected digest from these
  // builds.
  KnownBuilds builds = testing::builds_with_rerelease("something else");
  builds.protected_2000_digest = digest_of(exe);
  builds.original_2000_digest = "unprotected-digest";
  EXPECT_EQ(recognised(exe, builds),
            std::string("exit 2: ") + kExe +
                " is the copy-protected Zalbo2.exe of the original 2000 disc, whose data is encrypted; use the "
                "original 2000 release's unprotected Zalbo2.exe (sha256 unprotected-digest) or the Corvane Value "
                "re-release's instead");
}

}  // namespace
}  // namespace plankrun::runner
