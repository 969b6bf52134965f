/*
 * Makes test executables in memory, along with a table of known builds whose re-release digest is
 * computed from the very bytes a test passes in.
 */
#include "tests/runner/test_builds.h"

#include "runner/sha256.h"
#include "shared/retail_build/retail_build.h"
#include "tests/support/byte_fields.h"
#include "tests/support/pe_builder.h"

namespace plankrun::runner::testing {

std::string rerelease_like_pe(const std::string& data) {
  plankrun::testing::PeFile pe;
  pe.time_stamp = retail_build::kTimeStamp;
  pe.image_base = retail_build::kImageBase;
  pe.size_of_image = retail_build::kSizeOfImage;
  plankrun::testing::PeSection code;
  code.name = ".text";
  code.virtual_address = 0x1000;
  code.virtual_size = 4;
  code.raw = "\xC3\xC3\xC3\xC3";
  code.characteristics = plankrun::testing::kPeCodeSection;
  plankrun::testing::PeSection initialised;
  initialised.virtual_address = 0x2000;
  // The next section starts at 0x3000, so `data` may hold at most 0x1000 bytes before the two
  // overlap.
  initialised.virtual_size = static_cast<std::uint32_t>(data.size());
  initialised.raw = data;
  plankrun::testing::PeSection tail;
  tail.virtual_address = 0x3000;
  tail.virtual_size = 0x100;
  // Only four of the 0x100 bytes are in the file; a PE loader fills the rest with zeros.
  tail.raw = "bss!";
  pe.sections = {code, initialised, tail};
  return plankrun::testing::build_pe(pe);
}

KnownBuilds builds_with_rerelease(const std::string& rerelease) {
  KnownBuilds builds;
  builds.rerelease_digest = sha256_hex(plankrun::testing::to_bytes(rerelease));
  // sha256_hex gives 64 hexadecimal digits, so it cannot return a text like this one.
  builds.original_2000_digest = "no-file-has-this-digest-2000";
  builds.protected_2000_digest = "no-file-has-this-digest-protected";
  builds.rebuilt_image_digest = "no-file-has-this-digest-image";
  return builds;
}

}  // namespace plankrun::runner::testing
