/*
 * Gathers the built-in digests and recipe tables into one value; the digests are held as strings,
 * the recipe as spans that refer to the tables without copying them.
 */
#include "runner/known_builds.h"

#include "shared/retail_build/retail_digests.h"

namespace plankrun::runner {

KnownBuilds built_in_builds() {
  KnownBuilds builds;
  builds.rerelease_digest = retail_build::kRereleaseDigest;
  builds.original_2000_digest = retail_build::kOriginal2000Digest;
  builds.protected_2000_digest = retail_build::kProtected2000Digest;
  builds.rebuilt_image_digest = retail_build::kRebuiltImageDigest;
  // The initialisers must follow the order of Recipe's fields.
  builds.recipe = {original_2000::kSections, original_2000::kCopies, original_2000::kLiterals,
                   original_2000::kLiteralBytes, original_2000::kBreakpoints};
  return builds;
}

}  // namespace plankrun::runner
