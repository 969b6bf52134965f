/*
 * Works on a list of trick sets owned by the caller: finds a set by name, builds a free name, and
 * renames or removes a set. Names are compared without regard to letter case throughout, so
 * "Street" and "street" are the same set. Renaming and deleting use `current` as an index without
 * checking it, so the caller must pass one that lies in the list.
 */
#include "launcher/pages/trick_set_rules.h"

#include "shared/ini/text.h"

namespace bowlside2 {

namespace {

// Leaves six of the 40 characters a name may have, enough for a space and a number of up to five
// digits.
constexpr std::size_t kBaseBytes = 34;

bool name_taken(const std::vector<TrickSet>& sets, const std::string& name) {
  return !name.empty() && find_trick_set(sets, name).has_value();
}

}  // namespace

std::optional<std::size_t> find_trick_set(const std::vector<TrickSet>& sets, std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (std::size_t i = 0; i < sets.size(); ++i)
    if (equal_nocase(sets[i].name, name)) return i;
  return std::nullopt;
}

std::string unused_trick_set_name(const std::vector<TrickSet>& sets, std::string_view base) {
  const std::string cut = trim(base.substr(0, kBaseBytes));
  std::string candidate = cut;
  // With "my tricks" and "My tricks 2" in the list, the base "My tricks" gives "My tricks 3". An
  // empty base counts as free and comes back empty.
  for (int n = 2; name_taken(sets, candidate); ++n) candidate = cut + " " + std::to_string(n);
  return candidate;
}

std::optional<std::string> rename_trick_set(std::vector<TrickSet>& sets, std::size_t current, std::string_view text) {
  const std::string name = trim(text);
  if (!trick_set_name_valid(name)) return std::string("1 to 40 characters, no [ or ], not starting with ; or #.");
  // The set itself is skipped, so a rename may change nothing but the letter case of its name.
  for (std::size_t i = 0; i < sets.size(); ++i)
    if (i != current && equal_nocase(sets[i].name, name)) return std::string("Another set has that name.");
  sets[current].name = name;
  return std::nullopt;
}

std::string delete_trick_set(std::vector<TrickSet>& sets, std::size_t current) {
  sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(current));
  if (sets.empty()) return {};
  // After the erase the next set has moved to `current`. Of three sets, deleting index 0 gives the
  // new index 0, and deleting index 2 gives index 1.
  return sets[current < sets.size() ? current : sets.size() - 1].name;
}

}  // namespace bowlside2
