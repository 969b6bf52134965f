/*
 * Takes a snapshot of the pack's progress from the disk alone, keeping nothing between calls. The
 * model answer is derived from the same download plan that drives the fetching, so the two cannot
 * disagree about what is missing. File system errors are not reported: they read as "not there" or
 * end a count early.
 */
#include "launcher/texture/setup/readiness.h"

#include <fstream>
#include <string>
#include <system_error>

#include "launcher/texture/setup/census.h"
#include "launcher/texture/setup/downloads.h"

namespace bowlside2::upscale_setup {
namespace {

// The stamp's first line must be census_hash() in decimal, so a stamp written for another hash
// counts as not done. A trailing carriage return is dropped first.
bool census_stamped(const std::filesystem::path& dump) {
  std::ifstream in(dump / kCensusStamp);
  std::string line;
  if (!in || !std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line == std::to_string(census_hash());
}

}  // namespace

// Sizes are added to what `bytes` already holds, so the caller sets the starting value; state()
// relies on the field's 0. A picture whose size cannot be read is still counted.
std::int32_t count_pngs(const std::filesystem::path& folder, std::uint64_t* bytes) {
  std::int32_t count = 0;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return 0;
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (error) break;
    if (entries->path().extension() != ".png") continue;
    ++count;
    if (bytes == nullptr) continue;
    std::error_code size_error;
    const std::uintmax_t size = entries->file_size(size_error);
    if (!size_error) *bytes += size;
  }
  return count;
}

SetupState state(const std::filesystem::path& upscaler, const std::filesystem::path& dump,
                 const std::filesystem::path& upscaled, const upscale::Options& options) {
  SetupState result;
  std::error_code error;
  result.tool = std::filesystem::is_regular_file(upscaler / kProgramFile, error);
  result.models = true;
  for (const Fetch& fetch : download_plan(upscaler, options)) {
    // The entry to unzip is the program, which `tool` already covers; any other entry is a missing
    // model file.
    if (!fetch.unzip) result.models = false;
  }
  result.census_done = census_stamped(dump);
  result.dumped = count_pngs(dump);
  result.upscaled = count_pngs(upscaled, &result.upscaled_bytes);
  result.stamped = std::filesystem::is_regular_file(upscaled / "stamp.txt", error);
  return result;
}

}  // namespace bowlside2::upscale_setup
