// What a single census run is given: its scenario file and its environment;
// and the hash over the whole table.

#include <string_view>

#include "launcher/texture/setup/census.h"
#include "shared/retail_build/retail_digests.h"

namespace bowlside2::upscale_setup {
namespace {

// Turns one row of the census table into the inputs of a game process, and reduces the whole table
// to one 64-bit number. The sign of a row's level decides the shape of its environment: below zero
// it carries the key events, otherwise the paths of a scenario file and its output. Both kinds
// take their delivery limit from census_deliveries. The functions keep no state of their own, and
// files are only named here, not written.
constexpr std::uint64_t kHashStart = 0x58EFBDCEC8853F18ull;
constexpr std::uint64_t kHashPrime = 0x100000001B3ull;
constexpr std::uint8_t kRunEnd = 0xFF;
constexpr int kLongScenarioFrames = 1200;

std::uint64_t mix(std::uint64_t hash, std::string_view bytes) {
  for (unsigned char byte : bytes) hash = (hash ^ byte) * kHashPrime;
  return hash;
}

// A plain level run such as pc-L0 becomes "pc-L0pc0/-1/-1/6000-", where the last "-" stands for an
// unset unlock.
std::string hash_text(const CensusRun& run) {
  return run.name + (run.psx ? "psx" : "pc") + std::to_string(run.level) + "/" + std::to_string(run.skater) + "/" +
         std::to_string(run.look) + "/" + std::to_string(run.frames) + run.actions + run.key_events +
         std::to_string(run.deliveries) + run.unlock.value_or("-");
}

}  // namespace

std::uint64_t census_hash() {
  std::uint64_t hash = kHashStart;
  for (const CensusRun& run : census()) {
    hash = mix(hash, hash_text(run));
    // ASCII text cannot hold this byte, so the point where one run stops and the next begins is
    // part of the hash.
    hash = (hash ^ kRunEnd) * kHashPrime;
  }
  return hash;
}

std::int32_t census_deliveries(const CensusRun& run) {
  // 600 frames give 8800 deliveries, 2400 give 23200.
  return run.level < 0 ? run.deliveries : run.frames * 8 + 4000;
}

std::string scenario_text(const CensusRun& run) {
  std::string text = "level " + std::to_string(run.level) + "\n";
  text += "frames " + std::to_string(run.frames) + "\n";
  text += "sha256 " + std::string(plankrun::retail_build::kRereleaseDigest) + "\n";
  // Zero is a real skater and a real look; only negative values leave the line out.
  if (run.skater >= 0) text += "skater " + std::to_string(run.skater) + "\n";
  if (run.look >= 0) text += "look " + std::to_string(run.look) + "\n";
  std::string_view actions = run.actions;
  // Walks a view over run.actions without copying it; empty lines are dropped, and the last line
  // needs no "\n" after it.
  while (!actions.empty()) {
    const std::size_t end = actions.find('\n');
    const std::string_view line = actions.substr(0, end);
    if (!line.empty()) text += "action " + std::string(line) + "\n";
    if (end == std::string_view::npos) break;
    actions.remove_prefix(end + 1);
  }
  return text;
}

std::string native(const std::filesystem::path& path) { return path.string(); }

EnvironmentList census_environment(const CensusRun& run, const CensusPaths& paths) {
  EnvironmentList pairs{
      {"PN_SPIKE_CALL", "boot"},
      {"PLANKRUN_GAME_DIR", native(paths.game) + "/"},
      {"PLANKRUN_DATA_DIR", native(paths.data)},
      {"PLANKRUN_PKR", native(paths.package)},
      {"PLANKRUN_LOG_DIR", native(paths.run)},
      {"PLANKRUN_SAVES_DIR", native(paths.run / "saves")},
      {"PLANKRUN_CONFIG_DIR", native(paths.run / "config")},
      {"PLANKRUN_SESSION_TRACE", std::to_string(census_deliveries(run))},
      {"PLANKRUN_SESSION_EVERY", "100000"},
      {"PLANKRUN_SESSION_SKIP_MOVIES", "1"},
      {"PN_TEXTURE_DUMP", native(paths.run)},
      {"PN_TEXTURE_DUMP_TAG", run.name},
      {"PN_PSX_TEXTURES", run.psx ? "1" : "0"},
      {"PN_UNLOCK", run.unlock.value_or(census_unlock())},
  };
  if (run.level < 0) {
    pairs.emplace_back("PLANKRUN_SESSION_KEYS", run.key_events);
    return pairs;
  }
  pairs.emplace_back("PN_SCENARIO", native(paths.run / "scenario.txt"));
  pairs.emplace_back("PN_SCENARIO_OUT", native(paths.run / "census.pncap"));
  if (run.frames > kLongScenarioFrames) {
    // 2400 frames give 2400 / 12 + 16 = 216; a run of the default 600 goes without this pair.
    pairs.emplace_back("PN_SCENARIO_MAPPING_MB", std::to_string(run.frames / 12 + 16));
  }
  return pairs;
}

}  // namespace bowlside2::upscale_setup
