/*
 * Lets the user choose a catalogue trick for one slot in a searchable drop-down that edits the
 * slot's trick name in place. While the list is open, each frame takes the search text from the
 * App, has picker_groups filter and sort the catalogue by kind, and draws the groups under their
 * headings. The pickers share that one search text, so it is cleared when a list opens.
 * keep_special_fitting works apart from the list: it is called once a special's buttons have
 * changed and removes a trick that no longer fits them.
 */
#include "launcher/pages/trick_picker.h"

#include <imgui.h>

#include <algorithm>

#include "launcher/main/app.h"
#include "launcher/pages/trick_colours.h"
#include "launcher/tricks/trick_combos.h"

namespace bowlside2 {

namespace {

bool contains_nocase(std::string_view text, std::string_view part) {
  // Needed for an empty `text`: std::search would return its begin, which equals its end, and that
  // would read as no match.
  if (part.empty()) return true;
  // Folds only A to Z. Other bytes must be equal, so an accented capital in UTF-8 does not match
  // its small form.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

std::string preview(const std::string& trick, const TrickCatalog& catalog) {
  if (trick.empty()) return "None";
  const int index = catalog.find_trick(trick);
  return index >= 0 ? catalog.tricks[static_cast<std::size_t>(index)].label : trick + " (unknown)";
}

}  // namespace

void muted_heading(std::string_view text) {
  ImGui::PushStyleColor(ImGuiCol_Text, kTrickMuted);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopStyleColor();
  ImGui::Separator();
}

// Goes through the whole catalogue once for each kind, and a trick must pass the kind, `fits` and
// the search together. A search that matches nothing gives an empty result.
std::vector<PickerGroup> picker_groups(const TrickCatalog& catalog, const std::function<bool(int)>& fits,
                                       std::span<const TrickKind> kinds, std::string_view search) {
  std::vector<PickerGroup> groups;
  for (const TrickKind kind : kinds) {
    PickerGroup group{kind, {}};
    for (std::size_t i = 0; i < catalog.tricks.size(); ++i) {
      const TrickInfo& trick = catalog.tricks[i];
      if (trick.kind == kind && fits(static_cast<int>(i)) && contains_nocase(trick.label, search))
        group.tricks.push_back(static_cast<int>(i));
    }
    // Byte order puts capitals before small letters, so "Zed" comes before "air". The stable sort
    // leaves tricks with equal labels in catalogue order.
    std::stable_sort(group.tricks.begin(), group.tricks.end(), [&](int a, int b) {
      return catalog.tricks[static_cast<std::size_t>(a)].label < catalog.tricks[static_cast<std::size_t>(b)].label;
    });
    if (!group.tricks.empty()) groups.push_back(std::move(group));
  }
  return groups;
}

void keep_special_fitting(TrickSet::Special& special, const TrickCatalog& catalog) {
  if (special.combo.empty()) {
    special.trick.clear();
    return;
  }
  const int trick = catalog.find_trick(special.trick);
  if (trick >= 0 && !catalog.fits_special(find_special_combo(special.combo), trick)) special.trick.clear();
}

void trick_picker(App& app, std::string& trick, const TrickCatalog& catalog, const std::function<bool(int)>& fits,
                  std::span<const TrickKind> kinds, const std::function<bool(int)>& taken) {
  ImGui::SetNextItemWidth(-1.0f);
  if (!ImGui::BeginCombo("##trick", preview(trick, catalog).c_str(), ImGuiComboFlags_HeightLarge)) return;
  const bool opening = ImGui::IsWindowAppearing();
  // True only in the list's first frame. Clearing the text later would erase what the user types,
  // and the focus call makes the search box, the next widget, ready for typing.
  if (opening) {
    app.trick_search.fill('\0');
    ImGui::SetKeyboardFocusHere();
  }
  ImGui::SetNextItemWidth(-1.0f);
  const bool enter = ImGui::InputTextWithHint("##search", "Search", app.trick_search.data(), app.trick_search.size(),
                                              ImGuiInputTextFlags_EnterReturnsTrue);
  const std::string_view search(app.trick_search.data());
  // "None" is offered only without a search text, so search results hold nothing but tricks.
  if (search.empty() && ImGui::Selectable("None", trick.empty())) trick.clear();
  // Looked up after "None" may have emptied the trick. It keeps this value for the rest of the
  // frame, even if an entry below is clicked.
  const int current = catalog.find_trick(trick);
  int first_match = -1;
  for (const PickerGroup& group : picker_groups(catalog, fits, kinds, search)) {
    muted_heading(kTrickKindNames[static_cast<std::size_t>(group.kind)]);
    for (const int index : group.tricks) {
      const TrickInfo& info = catalog.tricks[static_cast<std::size_t>(index)];
      // `taken` is tested first because it may be an empty std::function, and calling one throws.
      // The slot's own trick is not blocked, even when another special holds it as well.
      const bool blocked = taken && index != current && taken(index);
      const std::string label =
          info.label + (blocked ? "  (on another special)" : "") + "##t" + std::to_string(index);
      // Remembers the first entry that can be chosen, for the Enter key. If the first listed trick
      // is blocked and the second is free, Enter takes the second.
      if (!blocked && first_match < 0) first_match = index;
      if (ImGui::Selectable(label.c_str(), index == current, blocked ? ImGuiSelectableFlags_Disabled : 0))
        trick = info.name;
      if (opening && index == current) ImGui::SetScrollHereY(0.5f);
    }
  }
  if (first_match < 0 && !search.empty()) {
    ImGui::PushStyleColor(ImGuiCol_Text, kTrickMuted);
    ImGui::TextUnformatted("No trick matches.");
    ImGui::PopStyleColor();
  }
  // Enter in the search box does not close the list as a click on an entry does, so it is closed
  // here. With an empty search, Enter takes the first free trick of the full list.
  if (enter && first_match >= 0) {
    trick = catalog.tricks[static_cast<std::size_t>(first_match)].name;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndCombo();
}

}  // namespace bowlside2
