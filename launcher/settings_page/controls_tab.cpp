// The Controls tab: the controller settings and buttons, the keyboard keys
// and the hotkeys, each on a sub-tab, and the box of binding problems.

#include <imgui.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/core/binding_conflicts.h"
#include "launcher/core/key_bindings.h"
#include "launcher/core/settings_options.h"
#include "launcher/main/app.h"
#include "launcher/main/sdl_adapter.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/widgets.h"
#include "launcher/settings_page/controls_rules.h"
#include "launcher/settings_page/setting_rows.h"
#include "launcher/settings_page/settings_tabs.h"

namespace bowlside2 {

namespace {

// In the order of the MovementStick setting plus one: -1, 0 and 1 become entries 0, 1 and 2.
constexpr std::array<std::string_view, 3> kSticks = {"D-pad only", "Left stick", "Right stick"};

// Also draws the error when it returns true. The controller and keyboard tabs dereference
// app.retail_tables without a further test, so they must call this first and stop on true.
bool tables_missing(App& app) {
  if (app.retail_tables) return false;
  const std::string text =
      "The controls need Zalbo2.exe's key table, which could not be read: " + app.tables_error;
  coloured_wrapped(kBad, text.c_str());
  return true;
}

// Whether any conflict names the action.
bool in_conflict(const std::vector<Conflict>& conflicts, std::size_t action) {
  for (const Conflict& c : conflicts)
    if (c.first == action || c.second == action) return true;
  return false;
}

// Draws the action's name, in the warning colour when a conflict names it. The list comes from the
// caller, so it is worked out once per table and not once per row.
void action_label(const std::vector<Conflict>& conflicts, std::size_t action) {
  const std::string label(kActions[action].label);
  ImGui::AlignTextToFramePadding();
  if (in_conflict(conflicts, action)) {
    coloured_text(kBad, label.c_str());
  } else {
    ImGui::TextUnformatted(label.c_str());
  }
}

// Draws the settings that need no binding table. Values are edited in place in app.settings,
// except where the stored number differs from the list index.
void controller_settings(App& app) {
  Settings& s = app.settings;
  section_heading("Controller");
  const char* connected_tip = "Xbox, PlayStation, Switch Pro and other SDL controllers work.";
  begin_row(app, "Connected", connected_tip);
  std::string name;
  ImGui::AlignTextToFramePadding();
  if (sdl3::first_gamepad(name)) {
    // The name is passed as an argument and not as the format, so a percent sign in a controller's
    // name is harmless. A connected controller without a name gets the general text.
    ImGui::TextColored(kGood, "%s", name.empty() ? "Controller connected" : name.c_str());
  } else {
    ImGui::TextColored(kDim, "No controller connected");
  }
  end_row(app, connected_tip);

  // The list counts from 0 and the setting from -1, so "Right stick" is entry 2 here and 1 in the
  // setting. The setting is written only when the choice changes.
  std::int32_t stick = s.MovementStick + 1;
  if (combo_row(app, "Movement",
                "The stick that moves the skater and the menus, besides the d-pad. The other stick swings the camera "
                "(Camera stick, below).",
                stick, kSticks))
    s.MovementStick = stick - 1;
  if (s.MovementStick == 1) dim_note("The left stick looks around");
  combo_row(app, "Vibration", "Game setting leaves it to the in-game options.", s.Vibration, kSwitchOptions);
  checkbox_row(app, "DirectInput support (slow)",
               "For an older controller that does not show up otherwise. On some PCs it makes the launcher and the "
               "game take about 20 seconds longer to start. Takes effect the next time the launcher starts.",
               s.DirectInput);

  section_heading("Camera stick");
  checkbox_row(app, "Look around",
               "The stick that does not move the skater swings the camera round the skater and back when let go.",
               s.CameraStick);
  ImGui::BeginDisabled(!s.CameraStick);
  slider_row(app, "Sensitivity", "How far the camera swings at full push.", s.CameraSensitivity, 1, 9);
  // The disabled stretch is closed and opened again around the note, so the note that explains the
  // greyed rows is not greyed itself.
  ImGui::EndDisabled();
  if (!s.CameraStick) dim_note("Needs Look around");
  ImGui::BeginDisabled(!s.CameraStick);
  checkbox_row(app, "Invert left-right", "Push right to look left.", s.CameraInvertX);
  checkbox_row(app, "Invert up-down", "Push up to look down.", s.CameraInvertY);
  ImGui::EndDisabled();
}

// Draws one row per pad action with a list and a Bind button. A choice in the list is applied at
// once through assign_pad, while Bind only arms app.capture.
void controller_buttons(App& app) {
  section_heading("Buttons");
  dim_wrapped("Choose a button from a list, or click Bind and press the button on the controller.");
  // Taken before the rows are drawn, so a button chosen in this frame changes the label colours in
  // the next one. The problem box at the end works out its own list and is already up to date.
  const std::vector<Conflict> conflicts = find_conflicts(app.bindings, *app.retail_tables);
  const float scale = app.ui_scale;
  // Of the 130, 110 goes to the Bind column. The action column takes 10 less than the label
  // column, which leaves the stretched button column the control width plus 30, less the cell
  // padding, all times the scale.
  const float width = label_column(app) + control_width(app) + 130.0f * scale;
  if (ImGui::BeginTable("##pad", 3, ImGuiTableFlags_SizingFixedFit, ImVec2(width, 0.0f))) {
    ImGui::TableSetupColumn("Action", ImGuiTableColumnFlags_WidthFixed, label_column(app) - 10.0f * scale);
    ImGui::TableSetupColumn("Button", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("Bind", ImGuiTableColumnFlags_WidthFixed, 110.0f * scale);
    for (std::size_t action = 0; action < kPadActionCount; ++action) {
      // The rows reuse the names "##button" and "Bind"; the action number in the ID stack keeps
      // them apart.
      ImGui::PushID(static_cast<int>(action));
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      action_label(conflicts, action);
      ImGui::TableNextColumn();
      ImGui::SetNextItemWidth(-1.0f);
      // A copy, so the marked entry stays the same while the list is drawn, even after assign_pad
      // has changed the binding.
      const std::int32_t current = app.bindings.pad[action];
      if (ImGui::BeginCombo("##button", pad_button_name(current).c_str())) {
        // Offers -1 to 11. A bound number outside that range still shows as the closed list's
        // text, but no entry is marked.
        for (std::int32_t button = -1; button < 12; ++button)
          if (ImGui::Selectable(pad_button_name(button).c_str(), button == current))
            assign_pad(app.bindings, action, button);
        ImGui::EndCombo();
      }
      ImGui::TableNextColumn();
      // Hotkey -1 makes this a capture for the game action; the slot is 0 because a pad action has
      // one button.
      if (app.button("Bind", "Press a button on the controller to bind it.", -1.0f))
        start_capture(app.capture, true, -1, static_cast<std::int32_t>(action), 0);
      ImGui::PopID();
    }
    ImGui::EndTable();
  }
  // Copies only the pad half of the defaults, so the keyboard keys stay as they are.
  if (app.button("Reset buttons",
                 "Puts every button above back to its default. Movement and the camera stick are not changed."))
    app.bindings.pad = app.retail_tables->defaults.pad;
  binding_problems_box(app);
}

void controller_tab(App& app) {
  if (tables_missing(app)) return;
  controller_settings(app);
  controller_buttons(app);
}

// Draws a grid of actions against key slots. A left click arms a capture for that slot, and a
// right click clears it at once.
void keyboard_tab(App& app) {
  if (tables_missing(app)) return;
  dim_wrapped("Click a key to change it, right-click to clear it. An action can have up to three keys.");
  const std::vector<Conflict> conflicts = find_conflicts(app.bindings, *app.retail_tables);
  if (ImGui::BeginTable("##keys", 4, ImGuiTableFlags_None)) {
    ImGui::TableSetupColumn("Action", ImGuiTableColumnFlags_WidthFixed, label_column(app) - 10.0f * app.ui_scale);
    ImGui::TableSetupColumn("Primary");
    ImGui::TableSetupColumn("Secondary");
    ImGui::TableSetupColumn("Third");
    ImGui::TableHeadersRow();
    for (std::size_t action = 0; action < kActionCount; ++action) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      action_label(conflicts, action);
      // Refers to the live bindings, so a key cleared while one slot is drawn is already seen by
      // the test for the next slot.
      const Chord& keys = app.bindings.keys[action];
      for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        ImGui::TableNextColumn();
        // With only the first key set, the row shows that key and a "+", and the third cell stays
        // blank. The column has been advanced already, so skipping does not shift the cells.
        if (slot > 0 && keys[slot - 1] == 0) continue;  // a slot shows once the one before it is used
        const std::uint8_t code = keys[slot];
        // Many cells show the same "+", so the action and slot go into the hidden ID: the second
        // slot of action 3 ends in "##k3_1".
        const std::string text = (code ? key_label(app.retail_tables->key_names[code]) : std::string("+")) + "##k" +
                                 std::to_string(action) + "_" + std::to_string(slot);
        if (app.button(text.c_str(), "Click to change, right-click to clear. An action can have up to three keys.",
                       -1.0f))
          start_capture(app.capture, false, -1, static_cast<std::int32_t>(action), static_cast<std::int32_t>(slot));
        // IsItemClicked asks about the item drawn last, so this has to follow the key's button
        // directly. Code 0 empties the slot.
        if (code && ImGui::IsItemClicked(ImGuiMouseButton_Right)) assign_key(app.bindings, action, slot, 0);
      }
    }
    ImGui::EndTable();
  }
  if (app.button("Reset keys", "Puts every key back to its default. The hotkeys are not changed."))
    app.bindings.keys = app.retail_tables->defaults.keys;
  binding_problems_box(app);
}

// Draws one hotkey's key, controller buttons and hold time, and edits the binding in place. Unlike
// the game's keys, hotkeys can be shown without the key tables, so this row must cope with their
// absence.
void hotkey_row(App& app, std::size_t index) {
  HotkeyBinding& hotkey = app.settings.Hotkeys[index];
  ImGui::PushID(static_cast<int>(index));
  ImGui::TableNextRow();
  ImGui::TableNextColumn();
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(std::string(kHotkeys[index].label).c_str());
  app.tooltip(std::string(kHotkeys[index].help).c_str());

  ImGui::TableNextColumn();
  // Null when the tables are missing: hotkey_key_text then falls back to the key's code, and the
  // check for a shared key is left out.
  const RetailTables* tables = app.retail_tables ? &*app.retail_tables : nullptr;
  const int shared = tables ? hotkey_shared_action(app.bindings, hotkey) : -1;
  const std::string key_text = hotkey_key_text(tables, hotkey) + "##key";
  // The push and the pop test the same constant, so the colour stack stays level whatever a click
  // does.
  if (shared >= 0) ImGui::PushStyleColor(ImGuiCol_Text, kNote);
  const bool clicked = ImGui::Button(key_text.c_str(), ImVec2(-1.0f, 0.0f));
  if (shared >= 0) ImGui::PopStyleColor();
  // Held in a named string because the tooltip call below takes a pointer into it.
  const std::string overlap = shared >= 0 ? "The game also uses this key for " +
                                                std::string(kActions[static_cast<std::size_t>(shared)].label) +
                                                ": both happen."
                                          : std::string();
  app.tooltip(shared >= 0 ? overlap.c_str()
                          : "Click, then press a key. Hold Ctrl, Alt or Shift for a combination. Right-click to clear.");
  // The index marks a hotkey capture; action and slot do not apply and are passed as 0.
  if (clicked) start_capture(app.capture, false, static_cast<std::int32_t>(index), 0, 0);
  if (hotkey.key && ImGui::IsItemClicked(ImGuiMouseButton_Right)) {
    hotkey.key = 0;
    // The modifiers go with the key, so an empty hotkey keeps no leftover Ctrl, Alt or Shift bits.
    hotkey.mods = 0;
  }

  ImGui::TableNextColumn();
  const std::string pad_text = hotkey_pad_name(hotkey.pad) + "##pad";
  if (app.button(pad_text.c_str(), "Click, then press the buttons together and release. Right-click to clear.",
                 -1.0f))
    start_capture(app.capture, true, static_cast<std::int32_t>(index), 0, 0);
  // Must follow the pad button directly, as the click test is about the last item. 0 means no
  // buttons.
  if (hotkey.pad && ImGui::IsItemClicked(ImGuiMouseButton_Right)) hotkey.pad = 0;

  ImGui::TableNextColumn();
  ImGui::SetNextItemWidth(-1.0f);
  // A stored time outside the six offered ones shows with its own text, and then no entry in the
  // list is marked.
  if (ImGui::BeginCombo("##hold", hold_name(hotkey.hold).c_str())) {
    for (std::int32_t ms : kHoldTimes)
      if (ImGui::Selectable(hold_name(ms).c_str(), ms == hotkey.hold)) hotkey.hold = ms;
    ImGui::EndCombo();
  }
  app.tooltip("How long to hold before it triggers.");
  ImGui::PopID();
}

// Has no check for missing tables, since hotkey_row works without them.
void hotkeys_tab(App& app) {
  dim_wrapped(
      "Click a field, then press the key, or the controller buttons together. Right-click clears it. Hold is how "
      "long it must stay down.");
  if (ImGui::BeginTable("##hotkeys", 4, ImGuiTableFlags_None)) {
    ImGui::TableSetupColumn("Hotkey", ImGuiTableColumnFlags_WidthFixed, label_column(app) - 10.0f * app.ui_scale);
    // The three weights share what the fixed first column leaves: of 310 pixels, before cell
    // padding, they get 100, 130 and 80.
    ImGui::TableSetupColumn("Keyboard", ImGuiTableColumnFlags_WidthStretch, 1.0f);
    ImGui::TableSetupColumn("Controller", ImGuiTableColumnFlags_WidthStretch, 1.3f);
    ImGui::TableSetupColumn("Hold", ImGuiTableColumnFlags_WidthStretch, 0.8f);
    ImGui::TableHeadersRow();
    for (std::size_t i = 0; i < kHotkeyCount; ++i) hotkey_row(app, i);
    ImGui::EndTable();
  }
  if (app.button("Reset hotkeys",
                 "F8 screenshot, F5 retry, Alt+Enter fullscreen, L3 + R3 held for a second to quit, [ and ] the "
                 "hour. The keyboard and controller bindings are not changed."))
    app.settings.Hotkeys = default_hotkeys();
}

// A sub-tab item, opened selected when the page request names it.
void sub_tab(App& app, const char* label, const char* request, void (*body)(App&)) {
  // Compares the text of the request, so the strings passed by controls_tab must match the ones
  // other pages ask for.
  const ImGuiTabItemFlags flags = app.controls_tab_request == request ? ImGuiTabItemFlags_SetSelected : 0;
  if (!ImGui::BeginTabItem(label, nullptr, flags)) return;
  // Reached only for the open sub-tab, so the others cost nothing and draw nothing.
  body(app);
  ImGui::EndTabItem();
}

}  // namespace

// Shows two kinds of trouble: the messages kept in app.binding_problems, and the conflicts worked
// out afresh from the current bindings. Without the key tables only the first kind can be shown.
void binding_problems_box(App& app) {
  for (const std::string& problem : app.binding_problems) coloured_wrapped(kNote, problem.c_str());
  if (!app.retail_tables) return;
  for (const Conflict& conflict : find_conflicts(app.bindings, *app.retail_tables))
    coloured_wrapped(kBad, conflict.message.c_str());
}

void controls_tab(App& app) {
  sub_tabs(app, "##controls", [&app] {
    sub_tab(app, "Controller", "gamepad", controller_tab);
    sub_tab(app, "Keyboard", "keyboard", keyboard_tab);
    sub_tab(app, "Hotkeys", "hotkeys", hotkeys_tab);
  });
  // Cleared only after all three sub-tabs have compared it. Left in place, it would select the
  // same sub-tab on every frame and the user could not switch away.
  app.controls_tab_request.clear();
}

}  // namespace bowlside2
