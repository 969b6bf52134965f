/*
 * Decides by the SHA-256 of the whole file, after a check of its PE headers, which known
 * executable it has been given. One digest leads to a rebuild by recipe, one to a direct copy of
 * the data sections, one to a refusal of its own, and any other digest to a general refusal. Each
 * refusal leaves by exception, so a returned image always comes from a recognised file.
 */
#include "runner/build_recognition.h"

#include "runner/original_2000_rebuild.h"
#include "runner/runner_failure.h"
#include "runner/sha256.h"
#include "shared/retail_build/refusals.h"
#include "shared/retail_build/retail_build.h"
#include "shared/static_image/data_sections.h"
#include "shared/static_image/pe_file.h"
#include "shared/static_image/static_image_writer.h"

namespace plankrun::runner {

namespace {

// Never returns, so code after a failed check may rely on it, such as `nt` holding a value.
[[noreturn]] void refuse(const std::string& message) { throw RunnerFailure(message, kExitBadInput); }

}  // namespace

std::vector<std::uint8_t> recognise_build(const std::string& path, static_image::ByteView file,
                                          const KnownBuilds& builds) {
  const std::string digest = sha256_hex(file);

  const std::optional<static_image::NtHeaders> nt = static_image::read_nt_headers(file);
  if (!nt) refuse(path + " is not a PE file");
  if (!nt->has_signature || nt->image_base != retail_build::kImageBase) {
    refuse(path + " is not a Zalbo2.exe of Zalbo Deck 2");
  }

  if (digest == builds.original_2000_digest) {
    const std::vector<std::uint8_t> image = rebuild_original_2000(file, *nt, builds.recipe);
    const std::string image_digest = sha256_hex(image);
    // A matching input digest does not prove the rebuild, so its output is hashed too before it is
    // handed on.
    if (image_digest != builds.rebuilt_image_digest) {
      refuse("the data rebuilt from the original 2000 release's Zalbo2.exe is not the expected image (sha256 " +
             image_digest + ")");
    }
    return image;
  }
  if (digest == builds.protected_2000_digest) {
    refuse(retail_build::copy_protected_refusal(path, builds.original_2000_digest));
  }
  if (digest == builds.rerelease_digest && nt->time_stamp == retail_build::kTimeStamp &&
      nt->size_of_image == retail_build::kSizeOfImage) {
    return static_image::static_image_of(static_image::data_sections(file, *nt));
  }
  refuse(path + " is not a build the natives can use: the Corvane Value re-release's Zalbo2.exe (sha256 " +
         builds.rerelease_digest + ") or the original 2000 release's unprotected one (sha256 " +
         builds.original_2000_digest + "); it has sha256 " + digest + ".");
}

}  // namespace plankrun::runner
