// The release's download catalogue: the upscaler's zip and the model files
// with their exact sizes and pinned digests. The addresses and digests are
// release data taken from the published files; until they are set here they
// are placeholders that no download can meet: an empty address is refused
// before anything is fetched, and no file has the placeholder digest.

#include "launcher/texture/setup/downloads.h"

namespace bowlside2::upscale_setup {
namespace {

constexpr const char* kUnknownDigest = "(digest not known in this build)";
constexpr const char* kUnknownAddress = "";

// The credit names the model's project; its page names the authors.
Model model_row(const char* name, const char* licence, std::uint64_t param_bytes, std::uint64_t bin_bytes) {
  return {name, licence, std::string("the ") + name + " model, by its authors", {kUnknownAddress, param_bytes, kUnknownDigest},
          {kUnknownAddress, bin_bytes, kUnknownDigest}};
}

Catalogue build() {
  Catalogue catalogue;
  catalogue.tool = {"upscayl-bin",
                    kUnknownAddress,
                    2421760,
                    kUnknownDigest,
                    "upscayl-bin-20251207-174704-linux/upscayl-bin",
                    "AGPL-3.0",
                    kUnknownAddress};
  catalogue.models = {
      model_row("realesrgan-x4plus", "BSD-3-Clause", 116029, 33424520),
      model_row("RealESRGAN_General_x4_v3", "BSD-3-Clause", 5019,
                2435272),
      model_row("ultrasharp-4x", "CC-BY-NC-SA-4.0", 116029, 33424520),
      model_row("remacri-4x", "CC-BY-NC-SA-4.0", 140295, 33424520),
      model_row("4x-detail", "WTFPL", 108037, 66793352),
      model_row("4x-smooth", "WTFPL", 108037, 66793352),
      model_row("4xNomos8kSC", "CC-BY-4.0", 108039, 33424520),
      model_row("4xLSDIRCompactC3", "CC-BY-4.0", 2767, 1247368),
      model_row("realesrgan-x4plus-anime", "BSD-3-Clause", 30290,
                8943500),
      model_row("realesr-animevideov3-x4", "BSD-3-Clause", 3077,
                1247368),
      model_row("4xHFA2k", "CC-BY-4.0", 108039, 33424520),
  };
  return catalogue;
}

}  // namespace

const Catalogue& release_catalogue() {
  static const Catalogue catalogue = build();
  return catalogue;
}

}  // namespace bowlside2::upscale_setup
