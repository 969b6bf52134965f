#pragma once
// Lists of named entries (trick sets, presets) kept in a file that the
// launcher could not read at start: once the file reads, what it holds is
// joined with the entries made since.

#include <vector>

#include "shared/ini/text.h"

namespace bowlside2 {

// `base` (the file's entries) with each of `made` laid over it: an entry
// replaces the one of the same name (ASCII case ignored), else it is added
// at the end.
template <typename Entry>
std::vector<Entry> lay_over(std::vector<Entry> base, const std::vector<Entry>& made) {
  for (const Entry& entry : made) {
    bool replaced = false;
    for (Entry& old : base) {
      if (!replaced && equal_nocase(old.name, entry.name)) {
        old = entry;
        replaced = true;
      }
    }
    if (!replaced) base.push_back(entry);
  }
  return base;
}

}  // namespace bowlside2
