// The trick pages under the trick editor's set commands: the four pages of
// ordinary combinations, grouped as the game's trick menu groups them, and
// the five specials, each trick chosen with the trick picker.

#include <imgui.h>

#include <array>
#include <cstdio>
#include <string>

#include "launcher/main/app.h"
#include "launcher/pages/trick_colours.h"
#include "launcher/pages/trick_picker.h"
#include "launcher/screens/widgets.h"
#include "launcher/tricks/trick_combos.h"

namespace bowlside2 {

namespace {

// What one tab of ordinary combinations shows. `kinds` has room for two entries, so a page with a
// single kind repeats it, and a `kind_count` of 1 keeps the picker from listing that group twice.
struct OrdinaryPage {
  const char* intro;
  std::array<TrickKind, 2> kinds;
  std::size_t kind_count;
};

// The position in this array is the tab number, and ordinary_page compares it with the `page` of
// each combination, so the entries must stay in the order of those page values. The order inside
// `kinds` is the order of the picker's groups: flips come first on the first page, grabs on the
// second.
constexpr std::array<OrdinaryPage, 4> kOrdinaryPages = {{
    {"Direction and Flip. The double taps (\u2191, \u2191) are pressed quickly. Grab tricks fit here too.",
     {TrickKind::flip, TrickKind::grab}, 2},
    {"Direction and Grab. The double taps (\u2191, \u2191) are pressed quickly. Flip tricks fit here too.",
     {TrickKind::grab, TrickKind::flip}, 2},
    {"On the lip of a ramp: direction and Grind.", {TrickKind::lip, TrickKind::lip}, 1},
    {"Double taps and Grind on a rail or ledge. The game's own Edit Tricks has no page for these two.",
     {TrickKind::grinds, TrickKind::grinds}, 1},
}};

// specials_page hands one of these two lists to the picker, depending on the combination's last
// button. A trick whose kind is absent from the list is not offered, even if the catalogue says
// that it fits.
constexpr std::array<TrickKind, 2> kGrindSpecialKinds = {TrickKind::grinds, TrickKind::lip};
constexpr std::array<TrickKind, 3> kOtherSpecialKinds = {TrickKind::flip, TrickKind::grab, TrickKind::manuals};

// Draws the slots that belong to one tab. The loop runs over all ordinary slots and skips the
// others, because the slot number is at once the index into trick_combos() and set.combos and the
// number that `fits` expects. Counting per page instead would edit the wrong combination.
void ordinary_page(App& app, TrickSet& set, const TrickCatalog& catalog, std::size_t page) {
  const OrdinaryPage& info = kOrdinaryPages[page];
  const float s = app.ui_scale;
  coloured_wrapped(kTrickMuted, info.intro);
  ImGui::Spacing();
  if (!ImGui::BeginTable("##combos", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) return;
  ImGui::TableSetupColumn("Buttons", ImGuiTableColumnFlags_WidthFixed, 250.0f * s);
  ImGui::TableSetupColumn("Trick", ImGuiTableColumnFlags_WidthFixed, 330.0f * s);
  const std::span<const TrickKind> kinds(info.kinds.data(), info.kind_count);
  for (std::size_t slot = 0; slot < kOrdinaryComboCount; ++slot) {
    const TrickCombo& combo = trick_combos()[slot];
    if (static_cast<std::size_t>(combo.page) != page) continue;
    // The pickers in all rows use the same widget names, so the slot number on the ID stack is
    // what keeps them apart.
    ImGui::PushID(static_cast<int>(slot));
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(combo.label.c_str());
    ImGui::TableNextColumn();
    const int slot_number = static_cast<int>(slot);
    // The empty last argument turns off the check for tricks in use, so one trick may sit on
    // several ordinary combinations.
    trick_picker(app, set.combos[slot], catalog, [&](int trick) { return catalog.fits(slot_number, trick); }, kinds, {});
    ImGui::PopID();
  }
  ImGui::EndTable();
}

const char* combo_heading(std::int32_t last_button) {
  switch (last_button) {
    case kButtonGrind: return "Ending in Grind: grind and lip specials";
    case kButtonFlip: return "Ending in Flip";
    case kButtonGrab: return "Ending in Grab";
    // No heading is drawn for other last buttons; their combinations are still listed.
    default: return nullptr;
  }
}

// Chooses the buttons of the special at `row`. A stored key that matches no known combination is
// shown with " (unknown)" and stays in the set until the user picks something else.
void special_combo(TrickSet& set, std::size_t row, const TrickCatalog& catalog) {
  TrickSet::Special& special = set.specials[row];
  const int current = find_special_combo(special.combo);
  const std::string shown = special.combo.empty() ? std::string("None")
                            : current >= 0        ? special_trick_combos()[static_cast<std::size_t>(current)].label
                                                  : special.combo + " (unknown)";
  ImGui::SetNextItemWidth(-1.0f);
  if (!ImGui::BeginCombo("##combo", shown.c_str(), ImGuiComboFlags_HeightLarge)) return;
  const bool opening = ImGui::IsWindowAppearing();
  bool chosen = false;
  if (ImGui::Selectable("None", special.combo.empty())) {
    special.combo.clear();
    chosen = true;
  }
  // A heading is drawn whenever the last button differs from the previous entry's, so the list
  // relies on combinations with the same last button standing together; a split run would repeat
  // its heading.
  std::int32_t last = -1;
  for (std::size_t i = 0; i < kSpecialComboCount; ++i) {
    const TrickCombo& combo = special_trick_combos()[i];
    if (combo.last_button != last) {
      last = combo.last_button;
      if (const char* heading = combo_heading(last)) {
        muted_heading(heading);
      }
    }
    // Combinations that another special holds are listed but disabled, so two specials cannot be
    // given the same buttons here. The row's own combination is exempt: if a set already holds it
    // twice, it still shows as a normal, selected entry.
    bool elsewhere = false;
    for (std::size_t other = 0; other < set.specials.size(); ++other)
      if (other != row && static_cast<int>(i) != current && find_special_combo(set.specials[other].combo) == static_cast<int>(i))
        elsewhere = true;
    // The part after ## is not displayed. It adds the index to the widget's ID, so entries with
    // equal labels stay distinct.
    const std::string label = combo.label + (elsewhere ? "  (on another special)" : "") + "##c" + std::to_string(i);
    if (ImGui::Selectable(label.c_str(), static_cast<int>(i) == current,
                          elsewhere ? ImGuiSelectableFlags_Disabled : 0)) {
      special.combo = combo.key;
      chosen = true;
    }
    // Done only in the frame the list opens; repeating it would pull the list back whenever the
    // user scrolls.
    if (opening && static_cast<int>(i) == current) ImGui::SetScrollHereY(0.5f);
  }
  ImGui::EndCombo();
  // Runs only after a choice, so merely looking at a set does not alter it. It empties the
  // special's trick when the new buttons do not take it, or when "None" was chosen.
  if (chosen) keep_special_fitting(special, catalog);
}

void specials_page(App& app, TrickSet& set, const TrickCatalog& catalog) {
  const float s = app.ui_scale;
  int filled = 0;
  // Each special adds 1 only when it has both a combination and a trick; buttons without a trick
  // add 0.
  for (const TrickSet::Special& special : set.specials) filled += !special.combo.empty() && !special.trick.empty();
  char intro[256];
  std::snprintf(intro, sizeof intro,
                "%d of %d specials. A special goes off with the special meter full; one ending in Grind takes the "
                "grind and lip specials, one ending in Flip or Grab the others.",
                filled, static_cast<int>(kTrickSetSpecials));
  coloured_wrapped(kTrickMuted, intro);
  ImGui::Spacing();
  if (!ImGui::BeginTable("##specials", 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) return;
  const float frame = ImGui::GetFrameHeight();
  ImGui::TableSetupColumn("#", ImGuiTableColumnFlags_WidthFixed, 24.0f * s);
  ImGui::TableSetupColumn("Buttons", ImGuiTableColumnFlags_WidthFixed, 240.0f * s);
  ImGui::TableSetupColumn("Trick", ImGuiTableColumnFlags_WidthFixed, 330.0f * s);
  ImGui::TableSetupColumn("Clear", ImGuiTableColumnFlags_WidthFixed, frame);
  for (std::size_t row = 0; row < set.specials.size(); ++row) {
    ImGui::PushID(static_cast<int>(row));
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(kTrickMuted, "%d", static_cast<int>(row) + 1);
    ImGui::TableNextColumn();
    special_combo(set, row, catalog);

    ImGui::TableNextColumn();
    TrickSet::Special& special = set.specials[row];
    // Looked up after special_combo, which may have just changed the key, so the picker below
    // already filters by the new buttons in this frame.
    const int combo = find_special_combo(special.combo);
    // `combo` is a local copy that the picker cannot change, so the test for EndDisabled below
    // gives the same answer and the two calls stay paired.
    if (combo < 0) ImGui::BeginDisabled();
    const bool grind = combo >= 0 && special_trick_combos()[static_cast<std::size_t>(combo)].last_button == kButtonGrind;
    const std::span<const TrickKind> kinds =
        grind ? std::span<const TrickKind>(kGrindSpecialKinds) : std::span<const TrickKind>(kOtherSpecialKinds);
    // Tells whether another special holds the trick. The row itself is left out, and names are
    // compared as catalogue indices, so a name the catalogue does not know blocks nothing.
    const auto taken = [&](int trick) {
      for (std::size_t other = 0; other < set.specials.size(); ++other)
        if (other != row && catalog.find_trick(set.specials[other].trick) == trick) return true;
      return false;
    };
    trick_picker(app, special.trick, catalog, [&](int trick) { return catalog.fits_special(combo, trick); }, kinds,
                 taken);
    if (combo < 0) {
      ImGui::EndDisabled();
      app.tooltip("Choose the buttons first.");
    }

    ImGui::TableNextColumn();
    // Taken before the button is drawn, because a click empties the special at once. Testing the
    // special again afterwards would call EndDisabled without its BeginDisabled.
    const bool empty = special.combo.empty() && special.trick.empty();
    if (empty) ImGui::BeginDisabled();
    // A fresh Special drops both the combination and the trick, including texts that are shown as
    // unknown.
    if (ImGui::Button("X", ImVec2(frame, frame))) special = TrickSet::Special{};
    app.tooltip("Empty this special.");
    if (empty) ImGui::EndDisabled();
    ImGui::PopID();
  }
  ImGui::EndTable();
}

}  // namespace

// Draws the tabs and the page of the open one. The tab's index decides the content: 0 to 3 are the
// entries of kOrdinaryPages, and an index past them shows the specials.
void trick_pages(App& app, TrickSet& set, const TrickCatalog& catalog) {
  if (!ImGui::BeginTabBar("##trickpages")) return;
  for (std::size_t page = 0; page < kTrickPageNames.size(); ++page) {
    const std::string name(kTrickPageNames[page]);
    // A tab number in app.trick_page is a request to open that tab; -1 matches none and leaves the
    // choice to the user.
    const ImGuiTabItemFlags flags = app.trick_page == static_cast<std::int32_t>(page) ? ImGuiTabItemFlags_SetSelected : 0;
    if (!ImGui::BeginTabItem(name.c_str(), nullptr, flags)) continue;
    if (page < kOrdinaryPages.size()) ordinary_page(app, set, catalog, page);
    else specials_page(app, set, catalog);
    ImGui::EndTabItem();
  }
  // The request is dropped once the tabs have seen it. If it stayed, the same tab would be
  // selected again in each frame and the user could not leave it.
  app.trick_page = -1;
  ImGui::EndTabBar();
}

}  // namespace bowlside2
