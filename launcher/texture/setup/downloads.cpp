// The download plan over the active catalogue, and the check of a finished
// download against its pins.

#include "launcher/texture/setup/downloads.h"

#include <set>
#include <system_error>

#include "shared/sha256/sha256.h"

namespace bowlside2::upscale_setup {
namespace {

// The override sits in a function-local static, so it is built on first use and never before other
// static data needs it. While it is empty, active() answers from the release's catalogue.
std::optional<Catalogue>& replacement() {
  static std::optional<Catalogue> catalogue;
  return catalogue;
}

const Catalogue& active() { return replacement() ? *replacement() : release_catalogue(); }

// Only the size is compared, so planning stays quick and reads no file contents; the digest is
// compared in check_download. A failed file_size returns the largest value, which is why the error
// is tested before the number.
bool present(const std::filesystem::path& file, std::uint64_t size) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  const std::uintmax_t actual = std::filesystem::file_size(file, error);
  return !error && actual == size;
}

void plan_model_file(const Model& record, const char* extension, const ModelFile& file,
                     const std::filesystem::path& models_folder, std::vector<Fetch>& plan) {
  const std::filesystem::path local = models_folder / (record.name + extension);
  if (present(local, file.size)) return;
  Fetch fetch;
  fetch.what = "the model " + record.name + extension + " (" + record.licence + ")";
  fetch.url = file.url;
  fetch.file = local;
  fetch.size = file.size;
  fetch.sha256 = file.sha256;
  plan.push_back(std::move(fetch));
}

}  // namespace

// Replacing the catalogue destroys the one held before, so references and pointers obtained
// earlier from tool(), models() or model() must not be used after this call.
void use_catalogue(std::optional<Catalogue> catalogue) { replacement() = std::move(catalogue); }

const Tool& tool() { return active().tool; }

const std::vector<Model>& models() { return active().models; }

const Model* model(const std::string& name) {
  for (const Model& record : models()) {
    if (record.name == name) return &record;
  }
  return nullptr;
}

std::vector<Fetch> download_plan(const std::filesystem::path& upscaler, const upscale::Options& options) {
  std::vector<Fetch> plan;
  std::error_code error;
  // The test is for the unpacked program, not for its zip: a zip left in the folder without the
  // program is planned again.
  if (!std::filesystem::is_regular_file(upscaler / kProgramFile, error)) {
    const Tool& program = tool();
    Fetch fetch;
    fetch.what = "the upscaler (" + program.name + ", " + program.licence + ")";
    fetch.url = program.url;
    fetch.file = upscaler / kProgramZip;
    fetch.size = program.size;
    fetch.sha256 = program.sha256;
    fetch.unzip = true;
    fetch.inner = program.inner;
    fetch.target = upscaler / kProgramFile;
    plan.push_back(std::move(fetch));
  }
  // One model may serve both uses; the set keeps its two files from being planned twice. "none"
  // and "nearest" need no files, so world "ultrasharp-4x" with 2D "nearest" plans at most that
  // model's .param and .bin.
  std::set<std::string> taken;
  for (const std::string& name : {options.model_3d, options.model_2d}) {
    if (name == "none" || name == "nearest" || !taken.insert(name).second) continue;
    const Model* record = model(name);
    // A name outside the catalogue has no address or pins to plan with, so it adds nothing.
    if (record == nullptr) continue;
    plan_model_file(*record, ".param", record->param, upscaler / "models", plan);
    plan_model_file(*record, ".bin", record->bin, upscaler / "models", plan);
  }
  return plan;
}

std::uint64_t download_bytes(const std::vector<Fetch>& plan) {
  std::uint64_t total = 0;
  for (const Fetch& fetch : plan) total += fetch.size;
  return total;
}

bool check_download(const Fetch& fetch, std::string& error) {
  std::error_code status;
  // Stays 0 when the file is missing, is not regular or cannot be measured, so the message then
  // reports 0 bytes downloaded.
  std::uint64_t actual = 0;
  if (std::filesystem::is_regular_file(fetch.file, status)) {
    const std::uintmax_t size = std::filesystem::file_size(fetch.file, status);
    if (!status) actual = size;
  }
  if (actual != fetch.size) {
    error = fetch.what + ": " + std::to_string(actual) + " bytes downloaded, " + std::to_string(fetch.size) +
            " expected";
    std::filesystem::remove(fetch.file, status);
    return false;
  }
  // Hashing reads the whole file, so it comes after the cheap size test. The comparison is of
  // exact text: a pin must be spelled as sha256_file spells its digest.
  const std::string digest = plankrun::sha256::sha256_file(fetch.file, {});
  if (digest == fetch.sha256) return true;
  error = fetch.what + ": the file's SHA-256 is not the pinned one (" + digest + "); it was deleted";
  std::filesystem::remove(fetch.file, status);
  return false;
}

// Factor 2 gives 180 MiB (180 * 1048576); every other factor gives 709 MiB.
std::uint64_t estimate_bytes(int factor) { return factor == 2 ? 188743680ull : 743440384ull; }

}  // namespace bowlside2::upscale_setup
