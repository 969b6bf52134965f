#pragma once
// The trick editor's rules on the list of sets that need no window: a free
// name, the rename check and the set that becomes current after a delete.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/tricks/trick_sets.h"

namespace bowlside2 {

// The base cut to 34 bytes and trimmed, then " 2", " 3"... until no set has
// the name (letter case aside).
std::string unused_trick_set_name(const std::vector<TrickSet>& sets, std::string_view base);

// The index of the first set named `name` (letter case aside); none for an empty name.
std::optional<std::size_t> find_trick_set(const std::vector<TrickSet>& sets, std::string_view name);

// Renames the set at `current` to the trimmed text; the error text when the
// name breaks the rules or another set has it (nothing is changed then).
std::optional<std::string> rename_trick_set(std::vector<TrickSet>& sets, std::size_t current, std::string_view text);

// Removes the set at `current`; the name of the set that becomes current
// (the next one, else the new last one), empty when none is left.
std::string delete_trick_set(std::vector<TrickSet>& sets, std::size_t current);

}  // namespace bowlside2
