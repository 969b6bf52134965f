#pragma once
// The trick picker of the trick pages: the tricks that fit a slot, grouped
// by kind, sorted by label and narrowed by a search text; and the rule that
// keeps a special's trick fitting its combination.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/tricks/trick_catalog.h"

namespace bowlside2 {

class App;

struct PickerGroup {
  TrickKind kind;
  std::vector<int> tricks;  // catalogue indices, by label in byte order
};

// The groups the picker lists, in the kinds' order; kinds with no trick left out.
std::vector<PickerGroup> picker_groups(const TrickCatalog& catalog, const std::function<bool(int)>& fits,
                                       std::span<const TrickKind> kinds, std::string_view search);

// After a special's combination changed: no combination, no trick; a
// catalogue trick that does not fit the new combination is emptied; a trick
// text that names no catalogue trick stays.
void keep_special_fitting(TrickSet::Special& special, const TrickCatalog& catalog);

// One picker editing `trick`; `taken` (may be empty) marks tricks another
// special holds.
void trick_picker(App& app, std::string& trick, const TrickCatalog& catalog, const std::function<bool(int)>& fits,
                  std::span<const TrickKind> kinds, const std::function<bool(int)>& taken);

// A list's group heading: the text in the muted colour over a line.
void muted_heading(std::string_view text);

// The five trick pages of a set.
void trick_pages(App& app, TrickSet& set, const TrickCatalog& catalog);

}  // namespace bowlside2
