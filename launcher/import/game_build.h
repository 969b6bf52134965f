#pragma once
// The retail executables the launcher knows by the SHA-256 digest of their
// bytes, which of them the game can run from, and why the others cannot.

#include <string>
#include <string_view>

#include "shared/sha256/sha256.h"

namespace bowlside2 {

using plankrun::sha256::sha256_bytes;
using plankrun::sha256::sha256_file;

enum class GameBuild : int {
  unrecognised = 0,            // no digest, or none of the three below
  value_rerelease = 1,         // the Corvane Value re-release's Zalbo2.exe
  release_2000 = 2,            // the original 2000 release's unprotected Zalbo2.exe
  release_2000_protected = 3,  // the copy-protected one of the original 2000 disc
};

// The digest texts that identify the three builds. The launcher uses the
// built-in ones; tests hand their own to recognise the files they make.
struct BuildDigests {
  std::string rerelease;
  std::string original_2000;
  std::string protected_2000;
};

// The digests of shared/retail_build.
const BuildDigests& built_in_digests();

// The build a digest text names: exactly 64 characters, compared byte for
// byte (so a digest in upper case names none) with the re-release's, the
// unprotected 2000 executable's and the copy-protected one's, in that order.
GameBuild build_of_sha256(std::string_view digest, const BuildDigests& digests = built_in_digests());

// True for the re-release and the unprotected 2000 executable only.
bool build_supported(GameBuild build);

// Why the build cannot be used, without a closing full stop; empty for the
// two supported builds. `digest` is the text the build came from.
std::string build_problem(GameBuild build, std::string_view digest);

}  // namespace bowlside2
