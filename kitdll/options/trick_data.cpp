/*
 * Flattens the trick database into plain vectors for the trick set check, keeping the source keys
 * in record order so that a trick number indexes them directly.
 */
#include "kitdll/options/trick_data.h"

#include "shared/tricks/trick_database.h"

namespace plankrun::kitdll {
namespace {

std::vector<Combo> combos_of(std::span<const runtime::TrickCombo> table) {
  std::vector<Combo> combos;
  // The first element is the length: an entry starting 2, 5, 7 becomes {5, 7}, and anything after
  // that is dropped.
  for (const runtime::TrickCombo& entry : table) combos.emplace_back(entry.begin() + 1, entry.begin() + 1 + entry[0]);
  return combos;
}

}  // namespace

TrickData trick_data_of(const std::vector<std::uint8_t>& image) {
  std::vector<std::uint8_t> copy = image;  // the build lower-cases the names it reads
  const runtime::TrickDatabase database = runtime::TrickDatabase::build(copy);
  TrickData data;
  for (const runtime::TrickRecord& record : database.records()) data.source_keys.push_back(record.source_key);
  data.combos = combos_of(runtime::builtin_combos());
  data.special_combos = combos_of(runtime::special_combos());
  return data;
}

}  // namespace plankrun::kitdll
