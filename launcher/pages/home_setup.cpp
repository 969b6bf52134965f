// Home's set-up column: what a Quick Start plays with (initials, skater and
// style, trick set, level, time of day and weather), each change written
// into the settings being edited at once.

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "launcher/core/quick_start_names.h"
#include "launcher/pages/home_columns.h"
#include "launcher/pages/home_rules.h"
#include "launcher/pages/nav_marks.h"
#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/widgets.h"
#include "shared/ini/text.h"

namespace bowlside2 {

namespace {

constexpr const char* kRandom = "Random each start";
constexpr const char* kInitialsTip =
    "Every high score entry starts with these three letters; a letter changed on the entry screen applies to that "
    "score only. Leave empty to use the game's.";
// The position in this array is the number stored in the settings, so 0 is Default and 3 is
// Sunset; reordering the names would change what a saved setting means. kWeatherNames follows the
// same rule.
constexpr std::string_view kTimeNames[] = {"Default", "Morning", "Midday", "Sunset", "Night"};
constexpr std::string_view kWeatherNames[] = {"Default", "Overcast", "Rainy", "Snowy"};
constexpr const char* kTimeTip =
    "The level lit for another time of day: its light, sky and haze. Default is the game as it is. Keys [ and ] "
    "move the hour while playing.";
constexpr const char* kWeatherTip =
    "Default: the level as the game has it. Overcast: greyer, darker light and sky, and the haze comes in. Rainy and "
    "Snowy: the same, and rain or snow falls in the level, stopping at roofs and bridges. Each works at any time of "
    "day. The indoor levels show none of it, so there the weather is heard more than seen.";

constexpr std::uint32_t bit(int n) { return 1u << n; }

// One row of the column: its number for the navigation, the label and where the control starts.
struct Column {
  // The app is held by reference, so a change made through a row reaches the live settings in the
  // same frame.
  App& app;
  float scale;
  // Set before a row's controls are drawn. nav_mark uses it as an array index, so the starting -1
  // must be replaced before any control is marked.
  std::int32_t row = -1;

  // The control's position is counted from where the label began, not from where its text ended,
  // so controls line up whatever the label's length.
  void label(const char* text, const char* tip = nullptr) {
    const float start = ImGui::GetCursorPosX();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text);
    if (tip) app.tooltip(tip);
    ImGui::SameLine(start + app.label_width);
  }

  // A checkbox is a square as tall as a frame, an inner gap and its text. Measuring it here lets
  // combo_width leave exactly that room, so the combo and the box together fill field_width.
  float shuffle_box_width() const {
    const ImGuiStyle& style = ImGui::GetStyle();
    return ImGui::CalcTextSize("Shuffle").x + ImGui::GetFrameHeight() + style.ItemInnerSpacing.x;
  }

  float combo_width() const { return app.field_width - shuffle_box_width() - ImGui::GetStyle().ItemSpacing.x; }

  // A combo row whose value may be shuffled at every start.
  void shuffle_combo(const char* name, std::int32_t& value, std::span<const std::string_view> names, bool shuffled,
                     const char* tip) {
    // Every combo here has the label "##v", so the pushed name is what keeps their ImGui IDs
    // apart.
    ImGui::PushID(name);
    ImGui::SetNextItemWidth(combo_width());
    // While shuffled, the combo is a greyed placeholder and takes no navigation request.
    // shuffle_box takes the row's request instead, so one control of the row can still be focused.
    if (shuffled) {
      ImGui::BeginDisabled();
      if (ImGui::BeginCombo("##v", kRandom)) ImGui::EndCombo();
      ImGui::EndDisabled();
    } else {
      nav_request(app, 0, row);
      // A value outside the list shows the first name but is not rewritten. With five names, a
      // stored 9 shows "Default", no item is highlighted, and 9 stays in the settings until the
      // user picks something.
      const bool in_range = value >= 0 && static_cast<std::size_t>(value) < names.size();
      const std::string shown(names[in_range ? static_cast<std::size_t>(value) : 0]);
      if (ImGui::BeginCombo("##v", shown.c_str())) {
        for (std::size_t i = 0; i < names.size(); ++i) {
          const std::string item(names[i]);
          if (ImGui::Selectable(item.c_str(), in_range && static_cast<std::size_t>(value) == i))
            value = static_cast<std::int32_t>(i);
        }
        ImGui::EndCombo();
      }
      // The last argument tells whether this is the last control on the row's line. It is false
      // here because the Shuffle box follows.
      nav_mark(app, 0, row, false);
    }
    if (tip) app.tooltip(tip);
    ImGui::PopID();
  }

  // The "Shuffle" box on the row's line.
  void shuffle_box(const char* name, bool& value, const char* tip) {
    ImGui::SameLine();
    ImGui::PushID(name);
    // Asked before the checkbox is drawn, with the flag the combo has just used, so the two cannot
    // both answer one request. A click changes the flag only afterwards, and the combo follows on
    // the next frame.
    if (value) nav_request(app, 0, row);
    ImGui::Checkbox("Shuffle", &value);
    nav_mark(app, 0, row, true);
    app.tooltip(tip);
    ImGui::PopID();
  }
};

// With repeat, a held button or key keeps firing, which suits stepping through letters; without
// it, only the initial press counts. Any one of the given pad bits is enough.
bool pad_or_key(const App& app, std::uint32_t pad_bits, SDL_Scancode key, bool repeat) {
  const std::uint32_t pad = repeat ? app.pad.repeated : app.pad.pressed;
  return (pad & pad_bits) != 0 || ImGui::IsKeyPressed(static_cast<int>(key), repeat);
}

// One frame of console editing while a letter is selected.
void console_initials_keys(App& app) {
  // Skips the frame in which a letter button was pressed. Otherwise the same A or Return press
  // that selected the letter would also be read as finish.
  if (app.initials_cursor < 0 || app.initials_cursor_frame == ImGui::GetFrameCount()) return;
  InitialsKeys keys;
  keys.next = pad_or_key(app, bit(SDL_CONTROLLER_BUTTON_DPAD_UP) | bit(17), SDL_SCANCODE_UP, true);
  keys.previous = pad_or_key(app, bit(SDL_CONTROLLER_BUTTON_DPAD_DOWN) | bit(18), SDL_SCANCODE_DOWN, true);
  keys.right = pad_or_key(app, bit(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) | bit(20), SDL_SCANCODE_RIGHT, true);
  keys.left = pad_or_key(app, bit(SDL_CONTROLLER_BUTTON_DPAD_LEFT) | bit(19), SDL_SCANCODE_LEFT, true);
  // Finish does not repeat, so holding the button down counts once.
  keys.finish = pad_or_key(app, bit(SDL_CONTROLLER_BUTTON_A) | bit(SDL_CONTROLLER_BUTTON_B), SDL_SCANCODE_RETURN,
                           false) ||
                ImGui::IsKeyPressed(SDL_SCANCODE_KP_ENTER, false) || ImGui::IsKeyPressed(SDL_SCANCODE_ESCAPE, false);
  ImGuiIO& io = ImGui::GetIO();
  std::string typed;
  // Only ASCII characters are passed on; the cast to char would mangle anything higher.
  for (const ImWchar c : io.InputQueueCharacters)
    if (c < 0x80) typed += static_cast<char>(c);
  io.InputQueueCharacters.resize(0);  // no other control receives them
  app.settings.Initials = edit_initials(app.settings.Initials, app.initials_cursor, keys, typed);
}

// ImGui calls this for each typed character. Returning 1 drops it; returning 0 keeps whatever
// EventChar now holds, so the field receives the form initials_char gives back.
int initials_filter(ImGuiInputTextCallbackData* data) {
  const char accepted = initials_char(data->EventChar);
  if (accepted == 0) return 1;
  data->EventChar = static_cast<ImWchar>(accepted);
  return 0;
}

// Outside console mode the initials are a plain text field. In console mode they are three
// buttons: pressing one selects its letter, console_initials_keys then edits it, and pressing it
// again ends the selection.
void initials_row(Column& c) {
  App& app = c.app;
  c.row = 0;
  c.label("Initials", kInitialsTip);
  std::string& initials = app.settings.Initials;
  if (!app.console) {
    nav_request(app, 0, 0);
    ImGui::SetNextItemWidth(80.0f * c.scale);
    // Three letters and the terminating zero. A longer stored value is cut to three for display,
    // and the setting itself changes only when the field is edited.
    char buffer[4] = {};
    initials.copy(buffer, std::min<std::size_t>(initials.size(), 3));
    if (ImGui::InputText("##initials", buffer, sizeof buffer, ImGuiInputTextFlags_CallbackCharFilter,
                         initials_filter))
      initials = buffer;
    nav_mark(app, 0, 0, true);
    app.tooltip(kInitialsTip);
    // One or two letters are already stored at this point, and the note only tells the user. An
    // empty value is accepted and means the game's own initials.
    if (initials.size() != 0 && initials.size() != 3) {
      ImGui::SameLine();
      ImGui::AlignTextToFramePadding();
      coloured_text(kNote, "Needs three letters");
    }
    return;
  }
  // Letters are read by index only when there are exactly three; otherwise each button shows "-".
  // A space is shown as "_" so that it can be seen.
  const bool complete = initials.size() == 3;
  const float frame = ImGui::GetFrameHeight();
  const std::int32_t now = ImGui::GetFrameCount();
  for (std::int32_t i = 0; i < 3; ++i) {
    if (i > 0) ImGui::SameLine(0.0f, 6.0f * c.scale);
    char letter[2] = {complete ? (initials[static_cast<std::size_t>(i)] == ' ' ? '_' : initials[static_cast<std::size_t>(i)]) : '-', 0};
    ImGui::PushID(i);
    // Taken before the button is drawn and kept for the whole pass, so the four colours pushed are
    // also popped when the press below changes the cursor.
    const bool selected = app.initials_cursor == i;
    if (selected) {
      ImGui::PushStyleColor(ImGuiCol_Button, kAccent);
      ImGui::PushStyleColor(ImGuiCol_ButtonHovered, kAccentHover);
      ImGui::PushStyleColor(ImGuiCol_ButtonActive, kAccentHover);
      ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    }
    if (g_heading_font) ImGui::PushFont(g_heading_font);
    ImGui::SetWindowFontScale(1.1f);
    // All three buttons ask for the same row. The first one clears the request, so focus lands on
    // the first letter.
    nav_request(app, 0, 0);
    const bool pressed = ImGui::Button(letter, ImVec2(1.15f * frame, frame));
    ImGui::SetWindowFontScale(1.0f);
    if (g_heading_font) ImGui::PopFont();
    if (selected) ImGui::PopStyleColor(4);
    nav_mark(app, 0, 0, i == 2);
    app.tooltip(kInitialsTip);
    ImGui::PopID();
    // The frame stamp lets one press count per frame and also makes console_initials_keys skip
    // this frame.
    if (pressed && app.initials_cursor_frame != now) {
      app.initials_cursor_frame = now;
      if (!selected) {
        app.initials_cursor = i;
        // Editing needs three letters to step through, so an incomplete value is replaced at once
        // by "AAA".
        if (!complete) initials = "AAA";
      } else {
        app.initials_cursor = -1;
      }
    }
  }
  ImGui::SameLine();
  ImGui::AlignTextToFramePadding();
  if (app.initials_cursor >= 0)
    coloured_text(kDim, "Up/down: letter");
  else if (!complete)
    coloured_text(kDim, "The game's own");
  else
    ImGui::NewLine();
  // Called after the buttons, because it relies on the frame stamp they may have just set.
  console_initials_keys(app);
}

void skater_rows(Column& c) {
  App& app = c.app;
  Settings& s = app.settings;
  c.row = 1;
  c.label("Skater");
  ImGui::PushID("skater");
  ImGui::SetNextItemWidth(c.combo_width());
  if (s.ShuffleSkater) {
    ImGui::BeginDisabled();
    if (ImGui::BeginCombo("##v", kRandom)) ImGui::EndCombo();
    ImGui::EndDisabled();
  } else {
    nav_request(app, 0, 1);
    // The clamp protects the array lookup only; the stored skater number is left alone.
    const std::string shown(kSkaterNames[static_cast<std::size_t>(std::clamp(s.QuickSkater, 0, kQuickSkaterCount - 1))]);
    if (ImGui::BeginCombo("##v", shown.c_str())) {
      for (std::int32_t i = 0; i < kQuickSkaterCount; ++i) {
        // Custom skaters are not offered, but i remains the skater's real number, so leaving some
        // out does not shift the stored values.
        if (skater_is_custom(i)) continue;
        const std::string name(kSkaterNames[static_cast<std::size_t>(i)]);
        if (ImGui::Selectable(name.c_str(), s.QuickSkater == i)) s.QuickSkater = i;
      }
      ImGui::EndCombo();
    }
    nav_mark(app, 0, 1, false);
  }
  ImGui::PopID();
  c.shuffle_box("skater", s.ShuffleSkater,
                "A different skater and style at every Quick Start (not the custom skaters). Restart in the game keeps "
                "them.");

  c.row = 2;
  const std::int32_t styles = skater_style_count(s.QuickSkater);
  // Runs after the skater combo, so a new skater's style is valid in the same frame: with look 3
  // and a skater of two styles, it becomes 1. There must be at least one style, since std::clamp
  // needs its lower bound not to exceed the upper.
  s.QuickLook = std::clamp(s.QuickLook, 0, styles - 1);
  if (s.ShuffleSkater) {
    c.label("Style");
    ImGui::SetNextItemWidth(c.combo_width());
    ImGui::BeginDisabled();
    if (ImGui::BeginCombo("##style_random", kRandom)) ImGui::EndCombo();
    ImGui::EndDisabled();
  } else if (styles > 1) {
    // A skater with a single style gets no Style row at all. This combo has no box beside it, so
    // its mark is the last on the line.
    c.label("Style");
    ImGui::SetNextItemWidth(c.combo_width());
    nav_request(app, 0, 2);
    const std::string shown(kStyleNames[static_cast<std::size_t>(s.QuickLook)]);
    if (ImGui::BeginCombo("##style", shown.c_str())) {
      for (std::int32_t i = 0; i < styles; ++i) {
        const std::string name(kStyleNames[static_cast<std::size_t>(i)]);
        if (ImGui::Selectable(name.c_str(), s.QuickLook == i)) s.QuickLook = i;
      }
      ImGui::EndCombo();
    }
    nav_mark(app, 0, 2, true);
  }
}

void tricks_row(Column& c) {
  App& app = c.app;
  constexpr const char* kTip =
      "The tricks on every button combination and the specials, for whichever skater you choose. The game's own Edit "
      "Tricks is a career screen a quick start never reaches; Career keeps each skater's own tricks.";
  c.row = 3;
  // Read once, so that BeginDisabled and EndDisabled below stay paired whatever happens in
  // between.
  const bool have_catalog = app.tricks_catalog() != nullptr;
  c.label("Tricks", kTip);
  const TrickSet* selected = nullptr;
  // Names are matched without regard to case. A stored name that matches no set shows as "Each
  // skater's own" but stays in the settings until another choice is made.
  if (!app.settings.QuickTrickSet.empty()) {
    for (const TrickSet& set : app.trick_sets) {
      if (equal_nocase(set.name, app.settings.QuickTrickSet)) {
        selected = &set;
        break;
      }
    }
  }
  if (!have_catalog) ImGui::BeginDisabled();
  const float button_width = 120.0f * c.scale;
  ImGui::SetNextItemWidth(app.field_width - button_width - ImGui::GetStyle().ItemSpacing.x);
  nav_request(app, 0, 3);
  std::string choice;
  // An empty choice is a real answer, each skater's own tricks, so a separate flag has to tell it
  // from no click.
  bool chosen = false;
  if (ImGui::BeginCombo("##tricks", selected ? selected->name.c_str() : "Each skater's own")) {
    if (ImGui::Selectable("Each skater's own", selected == nullptr)) chosen = true;
    for (const TrickSet& set : app.trick_sets) {
      // The set's address serves as the ID, so two sets with the same name would still be separate
      // items.
      ImGui::PushID(&set);
      if (ImGui::Selectable(set.name.c_str(), &set == selected)) {
        chosen = true;
        choice = set.name;
      }
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  if (chosen) app.settings.QuickTrickSet = choice;
  nav_mark(app, 0, 3, false);
  app.tooltip(kTip);
  ImGui::SameLine();
  if (app.button("Edit Tricks...",
                 "Make and change trick sets: the trick on each combination, grouped as the game's Edit Tricks groups "
                 "them, and five specials.",
                 button_width))
    app.open_trick_editor();
  nav_mark(app, 0, 3, true);
  if (!have_catalog) {
    ImGui::EndDisabled();
    // The cursor moves first because the wrap position is measured from it; the text then fills
    // the same span as the controls above.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + app.label_width);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + app.field_width);
    ImGui::PushStyleColor(ImGuiCol_Text, kDim);
    ImGui::TextWrapped("Start the game once first: the trick list is read from its files, which the first start "
                       "unpacks.");
    ImGui::PopStyleColor();
    ImGui::PopTextWrapPos();
  }
}

}  // namespace

void home_setup(App& app, float width) {
  const float s = app.ui_scale;
  app.label_width = 112.0f * s;
  // At scale 1, a width of 500 gives 500 - 10 - 112 = 378. A width of 300 would give 178 and is
  // raised to 220, and 700 would give 578 and is held to 460.
  app.field_width = std::clamp(width - 10.0f * s - 112.0f * s, 220.0f * s, 460.0f * s);
  Column c{app, s};
  Settings& settings = app.settings;

  section_heading("Player");
  initials_row(c);
  skater_rows(c);
  tricks_row(c);

  section_heading("Level");
  c.row = 4;
  c.label("Level");
  c.shuffle_combo("level", settings.QuickLevel, kLevelNames, settings.ShuffleLevel, nullptr);
  c.shuffle_box("level", settings.ShuffleLevel,
                "A different level at every Quick Start (a Goals Speed Run picks one with goals). Restart in the game "
                "keeps it.");

  section_heading("Time and weather (experimental)");
  c.row = 5;
  c.label("Time of day", kTimeTip);
  c.shuffle_combo("time", settings.TimeOfDay, kTimeNames, settings.ShuffleTimeOfDay, kTimeTip);
  c.shuffle_box("time", settings.ShuffleTimeOfDay,
                "Any time of day, Default too, picked again at every Quick Start. Restart in the game keeps it.");
  c.row = 6;
  c.label("Weather", kWeatherTip);
  c.shuffle_combo("weather", settings.Weather, kWeatherNames, settings.ShuffleWeather, kWeatherTip);
  c.shuffle_box("weather", settings.ShuffleWeather,
                "Any weather, Default too, picked again at every Quick Start. Restart in the game keeps it.");

  // Both widths are shared App fields that the row helpers read while drawing, so they hold this
  // column's values only during this call.
  app.label_width = 0.0f;
  app.field_width = 0.0f;
}

}  // namespace bowlside2
