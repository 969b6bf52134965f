/*
 * Turns the digest text of an executable into a build, decides which builds are usable and words
 * the refusal for the others. A caller's own digest table affects recognition only, because the
 * refusal text for the protected build always quotes the built-in digest.
 */
#include "launcher/import/game_build.h"

#include "shared/retail_build/refusals.h"
#include "shared/retail_build/retail_digests.h"

namespace bowlside2 {

const BuildDigests& built_in_digests() {
  namespace retail = plankrun::retail_build;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const BuildDigests digests{std::string(retail::kRereleaseDigest), std::string(retail::kOriginal2000Digest),
                                    std::string(retail::kProtected2000Digest)};
  return digests;
}

GameBuild build_of_sha256(std::string_view digest, const BuildDigests& digests) {
  // Also keeps an empty digest from matching an empty field of the table.
  if (digest.size() != 64) return GameBuild::unrecognised;
  if (digest == digests.rerelease) return GameBuild::value_rerelease;
  if (digest == digests.original_2000) return GameBuild::release_2000;
  if (digest == digests.protected_2000) return GameBuild::release_2000_protected;
  return GameBuild::unrecognised;
}

bool build_supported(GameBuild build) {
  return build == GameBuild::value_rerelease || build == GameBuild::release_2000;
}

std::string build_problem(GameBuild build, std::string_view digest) {
  if (build_supported(build)) return {};
  if (build == GameBuild::release_2000_protected) {
    return plankrun::retail_build::copy_protected_refusal("Zalbo2.exe", built_in_digests().original_2000);
  }
  // A digest shorter than 16 characters is shown whole, an empty one as "(sha256 ...)".
  return "Zalbo2.exe (sha256 " + std::string(digest.substr(0, 16)) +
         "...) is neither the Corvane Value re-release's nor the original 2000 release's unprotected one";
}

}  // namespace bowlside2
