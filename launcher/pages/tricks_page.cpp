// The trick editor's frame: the current set, the New, Copy, Rename and
// Delete commands with their dialogs, and the "Start from" skater whose own
// tricks a set can take.

#include <imgui.h>

#include <cstdio>
#include <optional>
#include <string>

#include "launcher/core/quick_start_names.h"
#include "launcher/core/quick_start_roster.h"
#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/pages/record_pages.h"
#include "launcher/pages/trick_colours.h"
#include "launcher/pages/trick_picker.h"
#include "launcher/pages/trick_set_rules.h"
#include "launcher/screens/widgets.h"
#include "shared/scores/record.h"

namespace bowlside2 {

namespace {

// Widths of the label column and of the widgets beside it, already multiplied by the UI scale.
struct Layout {
  float label;
  float field;
};

// Draws the label and leaves the cursor on the same line where the field begins. The start is
// measured before the text, so fields line up whatever the length of their labels.
void label_row(const Layout& layout, const char* label, App& app, const char* tip) {
  const float start = ImGui::GetCursorPosX();
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(label);
  app.tooltip(tip);
  ImGui::SameLine(start + layout.label);
}

// The current set is remembered by name and not by index. After a change to the list or to a name,
// its index must be looked up again with find_trick_set.
void make_current(App& app, const std::string& name) { app.settings.QuickTrickSet = name; }

// The "Cancel" of a dialog, and Escape.
bool cancelled(bool pressed) { return pressed || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false); }

// Called in each frame and draws only while the popup is open. A refused name leaves the dialog
// open with the error under the field; a successful rename, Cancel or Escape closes it.
void rename_dialog(App& app, const Layout& layout, std::optional<std::size_t> current) {
  if (!ImGui::BeginPopupModal("Rename trick set", nullptr,
                              ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings))
    return;
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  ImGui::SetNextItemWidth(layout.field);
  bool confirm = ImGui::InputText("##name", app.rename_text.data(), app.rename_text.size(),
                                  ImGuiInputTextFlags_AutoSelectAll | ImGuiInputTextFlags_EnterReturnsTrue);
  if (!app.rename_error.empty()) coloured_text(kTrickError, app.rename_error.c_str());
  // Two buttons and the gap between them fill the field: with a width of 330 and a spacing of 8,
  // each is 161 wide.
  const float half = layout.field / 2 - ImGui::GetStyle().ItemSpacing.x / 2;
  // The button stands on the left of the || because the other order would skip drawing it in the
  // frame in which Enter is pressed.
  confirm = ImGui::Button("Rename", ImVec2(half, 0.0f)) || confirm;
  ImGui::SameLine();
  const bool cancel = cancelled(ImGui::Button("Cancel", ImVec2(half, 0.0f)));
  if (confirm && current) {
    const std::optional<std::string> error = rename_trick_set(app.trick_sets, *current, app.rename_text.data());
    if (error) {
      app.rename_error = *error;
    } else {
      // Takes the name from the list, since the stored one is trimmed and may differ from the
      // typed text. Without this step the setting would still hold the old name and find no set.
      make_current(app, app.trick_sets[*current].name);
      ImGui::CloseCurrentPopup();
    }
  } else if (cancel || (confirm && !current)) {
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

// A question with "This cannot be undone." and two buttons; true on the first.
bool confirm_dialog(App& app, const char* title, const std::string& question, const char* yes) {
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings))
    return false;
  ImGui::TextUnformatted(question.c_str());
  coloured_text(kTrickMuted, "This cannot be undone.");
  const float width = 140.0f * app.ui_scale;
  const bool accepted = ImGui::Button(yes, ImVec2(width, 0.0f));
  ImGui::SameLine();
  const bool cancel = cancelled(ImGui::Button("Cancel", ImVec2(width, 0.0f)));
  // Both buttons have been drawn by now, so either answer closes the dialog, and the caller acts
  // on the result in the same frame.
  if (accepted || cancel) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
  return accepted;
}

// Draws the four commands and then the dialogs that two of them open. Without a current set
// everything but New is disabled.
void set_commands(App& app, const Layout& layout, std::optional<std::size_t> current) {
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + layout.label);
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  // Four buttons and three gaps fill the field: a width of 330 with a spacing of 8 gives 76.5 for
  // each button.
  const float width = (layout.field - 3.0f * spacing) / 4.0f;
  const TrickCatalog* catalog = app.tricks_catalog();
  if (app.button("New", "A new set with the \"Start from\" skater's own tricks.", width) && catalog)
    new_trick_set(app, app.editor_skater, "My tricks");
  ImGui::SameLine();
  // `current` must keep its value until the matching EndDisabled. New only appends to the list, so
  // the index also still points to the same set.
  if (!current) ImGui::BeginDisabled();
  if (app.button("Copy", "A new set with this one's tricks.", width) && current) {
    // A copy by value, because push_back may move the list's storage and a reference into it would
    // dangle.
    TrickSet copy = app.trick_sets[*current];
    // Copying "Street" gives "Street copy", and copying "Street" once more gives "Street copy 2".
    copy.name = unused_trick_set_name(app.trick_sets, copy.name + " copy");
    app.trick_sets.push_back(copy);
    make_current(app, copy.name);
  }
  ImGui::SameLine();
  if (ImGui::Button("Rename...", ImVec2(width, 0.0f)) && current) {
    app.rename_text.fill('\0');
    // Copies at most one byte less than the buffer holds. string::copy writes no terminator, so
    // the zeros from the fill above end the text.
    app.trick_sets[*current].name.copy(app.rename_text.data(), app.rename_text.size() - 1);
    app.rename_error.clear();
    ImGui::OpenPopup("Rename trick set");
  }
  ImGui::SameLine();
  if (ImGui::Button("Delete...", ImVec2(width, 0.0f))) ImGui::OpenPopup("Delete trick set?");
  if (!current) ImGui::EndDisabled();

  // The commands may have changed the list: the dialogs find the current set again.
  current = find_trick_set(app.trick_sets, app.settings.QuickTrickSet);
  rename_dialog(app, layout, current);
  const std::string name = current ? app.trick_sets[*current].name : std::string();
  // The dialog call comes before the test of `current` so that it is drawn in any case. Deleting
  // the last set returns an empty name, which leaves no current set.
  if (confirm_dialog(app, "Delete trick set?", "Delete \"" + name + "\"?", "Delete") && current)
    make_current(app, delete_trick_set(app.trick_sets, *current));
}

// Offers to overwrite the set at `current` with a skater's own tricks. Choosing a skater only
// changes app.editor_skater, which New also uses; the set changes after the question is confirmed.
void start_from(App& app, const Layout& layout, std::size_t current) {
  const float s = app.ui_scale;
  label_row(layout, "Start from", app,
            "Put a skater's own tricks in this set, as a new career starts them: their combinations and their specials.");
  // Leaves room for the button beside the list: 330 less 150 and a spacing of 8 gives 172.
  ImGui::SetNextItemWidth(layout.field - 150.0f * s - ImGui::GetStyle().ItemSpacing.x);
  const std::string shown(plankrun::scores::skater_name_of(app.editor_skater));
  if (ImGui::BeginCombo("##start", shown.c_str())) {
    for (std::int32_t i = 0; i < kQuickSkaterCount; ++i) {
      if (skater_is_custom(i)) continue;
      const std::string name(kSkaterNames[static_cast<std::size_t>(i)]);
      if (ImGui::Selectable(name.c_str(), app.editor_skater == i)) app.editor_skater = i;
    }
    ImGui::EndCombo();
  }
  ImGui::SameLine();
  if (app.button("Use their tricks...", "Every combination and special of this set becomes the skater's own. You are "
                 "asked first.", 150.0f * s))
    ImGui::OpenPopup("Use their tricks?");
  const std::string question = "Replace every trick of \"" + app.trick_sets[current].name + "\" with " + shown + "'s own?";
  const TrickCatalog* catalog = app.tricks_catalog();
  if (confirm_dialog(app, "Use their tricks?", question, "Replace") && catalog) {
    TrickSet replaced = catalog->skater_set(app.editor_skater);
    // Puts the old name back, since the setting finds the set by name and would lose it otherwise.
    replaced.name = app.trick_sets[current].name;
    app.trick_sets[current] = replaced;
  }
}

}  // namespace

// Appends a set with the skater's own tricks and makes it current. Without a catalogue nothing
// changes.
void new_trick_set(App& app, std::int32_t skater, const std::string& base) {
  const TrickCatalog* catalog = app.tricks_catalog();
  if (!catalog) return;
  TrickSet set = catalog->skater_set(skater);
  // Chosen before the set joins the list, so the set cannot clash with itself.
  set.name = unused_trick_set_name(app.trick_sets, base);
  app.trick_sets.push_back(set);
  app.settings.QuickTrickSet = set.name;
}

// Without a catalogue only the explanation is drawn. Otherwise the page runs from the choice of
// the set through its commands to the trick tabs, looking the current set up again after each part
// that may change the list.
void tricks_page(App& app) {
  const float s = app.ui_scale;
  const Layout layout{250.0f * s, 330.0f * s};
  if (!app.tricks_catalog()) {
    const std::string text = "The trick list is read from the game's own files, which the first start unpacks: start "
                             "the game once, then come back. (" + app.catalog_error + ")";
    coloured_wrapped(kTrickMuted, text.c_str());
    return;
  }
  section_heading("Trick set");
  std::optional<std::size_t> current = find_trick_set(app.trick_sets, app.settings.QuickTrickSet);
  label_row(layout, "Set", app, "The set the Quick Start uses. Every set is kept in Config\\TrickSets.ini.");
  ImGui::SetNextItemWidth(layout.field);
  if (ImGui::BeginCombo("##set", current ? app.trick_sets[*current].name.c_str() : "None")) {
    for (std::size_t i = 0; i < app.trick_sets.size(); ++i) {
      // The index on the ID stack keeps entries apart even if two sets have the same name.
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::Selectable(app.trick_sets[i].name.c_str(), current && *current == i))
        app.settings.QuickTrickSet = app.trick_sets[i].name;
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  set_commands(app, layout, current);

  // The commands may have added, renamed or deleted a set, so the index from the top of the page
  // may now point to another set or past the end.
  current = find_trick_set(app.trick_sets, app.settings.QuickTrickSet);
  if (current) {
    start_from(app, layout, *current);
    ImGui::Spacing();
    ImGui::Spacing();
    current = find_trick_set(app.trick_sets, app.settings.QuickTrickSet);
    if (current && app.tricks_catalog()) trick_pages(app, app.trick_sets[*current], *app.tricks_catalog());
  } else {
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + layout.label);
    coloured_text(kTrickMuted, "No set: New makes one.");
  }
}

}  // namespace bowlside2
