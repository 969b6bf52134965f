// The footer bar: the button hints with their pad glyphs or key caps and
// the status in console mode; the status and Back or Done on the desktop.

#include "launcher/screens/footer.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"

namespace bowlside2 {

namespace {

// Lays out one row of fixed height below a separator, and App::footer_bar picks the console or the
// desktop form of it. The console form asks footer_hints for a list that depends on the section,
// measures the list to align it right, then paints it straight into the window's draw list.
// Measuring and painting are separate passes over the same list, so the spacing in hint_width and
// in console_footer has to agree. The desktop form uses real widgets, and its button returns to
// section 0. Both forms draw the presets bar through a hook in section 1, disabled while a task
// runs.
constexpr std::int32_t kSouth = SDL_CONTROLLER_BUTTON_A;
constexpr std::int32_t kEast = SDL_CONTROLLER_BUTTON_B;
constexpr std::int32_t kWest = SDL_CONTROLLER_BUTTON_X;
constexpr std::int32_t kNorth = SDL_CONTROLLER_BUTTON_Y;
constexpr std::int32_t kBack = SDL_CONTROLLER_BUTTON_BACK;
constexpr std::int32_t kStart = SDL_CONTROLLER_BUTTON_START;
constexpr std::int32_t kLeftShoulder = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
constexpr std::int32_t kRightShoulder = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
constexpr std::int32_t kDpadUp = SDL_CONTROLLER_BUTTON_DPAD_UP;
constexpr std::int32_t kDpadRight = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;

// Decides both the width in glyph_width and the branch in pad_glyph, so a button added here needs
// a drawing that fills a wide cap.
bool wide_cap(std::int32_t button) {
  return button == kLeftTrigger || button == kRightTrigger || button == kLeftShoulder ||
         button == kRightShoulder || button == kBack || button == kStart;
}

struct Sizes {
  float glyph = 0.0f;  // G
  float scale = 1.0f;
};

// The width depends on the current font, so measure and draw under the same font scale. On a pad,
// wide caps are measured with "ZR" whatever their own text is, which gives them one common width
// across pad types.
float glyph_width(const Hint& hint, bool pad, const Sizes& sizes) {
  const float g = sizes.glyph;
  if (pad) {
    if (wide_cap(hint.button)) return std::max(ImGui::CalcTextSize("ZR").x + 0.6f * g, 1.3f * g);
    return g;
  }
  // Short keys still get a square cap: with g at 25, a key 8 wide needs 8 + 15 = 23 and is raised
  // to 25, while one 30 wide gives 45.
  return std::max(ImGui::CalcTextSize(hint.key ? hint.key : "?").x + 0.6f * g, g);
}

// The full advance of one hint, trailing gap included, and it must match the steps of x in
// console_footer. At scale 1, a glyph of 25 with a label 60 wide takes 25 + 8 + 60 + 22 = 115. An
// empty label leaves a gap of 4, which keeps the glyph close to the next one.
float hint_width(const Hint& hint, bool pad, const Sizes& sizes) {
  const float label = *hint.label ? ImGui::CalcTextSize(hint.label).x + 8.0f * sizes.scale + 22.0f * sizes.scale
                                  : 4.0f * sizes.scale;
  return glyph_width(hint, pad, sizes) + label;
}

// The point is the left end of the cap at its vertical centre, not its top left corner. A null
// text leaves the cap blank for an icon drawn over it.
void cap(ImDrawList* draw, ImVec2 at, float width, float g, const char* text) {
  draw->AddRectFilled(ImVec2(at.x, at.y - 0.5f * g), ImVec2(at.x + width, at.y + 0.5f * g),
                      ImGui::GetColorU32(ImGuiCol_FrameBgActive), 0.3f * g);
  if (!text) return;
  const ImVec2 size = ImGui::CalcTextSize(text);
  draw->AddText(ImVec2(at.x + 0.5f * (width - size.x), at.y - 0.5f * size.y), ImGui::GetColorU32(ImGuiCol_Text),
                text);
}

// The face button's letter on a pad that is not a PlayStation pad.
char face_letter(std::int32_t button, std::int32_t pad_type) {
  // The tables are indexed by the SDL button number, so only 0 to 3 (A, B, X, Y by position) may
  // come in. round_glyph takes the d-pad out first. The bottom button, number 0, reads 'B' here
  // and 'A' in the other table.
  if (nintendo_pad(pad_type)) {
    static constexpr char kNintendo[] = {'B', 'A', 'Y', 'X'};
    return kNintendo[button];
  }
  static constexpr char kXbox[] = {'A', 'B', 'X', 'Y'};
  return kXbox[button];
}

// ImGui packs colours as alpha, blue, green, red by default, so 0xFF3237CD is red CD, green 37,
// blue 32. The default case serves 'Y'.
ImU32 letter_colour(char letter) {
  switch (letter) {
    case 'A': return 0xFF3CA03E;
    case 'B': return 0xFF3237CD;
    case 'X': return 0xFFD76E28;
    default: return 0xFF19AFE1;
  }
}

void playstation_shape(ImDrawList* draw, ImVec2 c, float r, std::int32_t button) {
  const float k = 0.45f * r;
  const float thick = std::max(1.5f, 0.12f * r);
  switch (button) {
    case kSouth:
      draw->AddLine(ImVec2(c.x - k, c.y - k), ImVec2(c.x + k, c.y + k), 0xFFE8B27C, thick);
      draw->AddLine(ImVec2(c.x - k, c.y + k), ImVec2(c.x + k, c.y - k), 0xFFE8B27C, thick);
      break;
    case kEast: draw->AddCircle(c, k, 0xFF6666FF, 0, thick); break;
    case kWest: draw->AddRect(ImVec2(c.x - k, c.y - k), ImVec2(c.x + k, c.y + k), 0xFFF869FF, 0.0f, 0, thick); break;
    default:
      draw->AddTriangle(ImVec2(c.x, c.y - k), ImVec2(c.x + k, c.y + 0.7f * k), ImVec2(c.x - k, c.y + 0.7f * k),
                        0xFFA0E240, thick);
      break;
  }
}

void round_glyph(ImDrawList* draw, ImVec2 at, float g, std::int32_t button, std::int32_t pad_type) {
  const ImVec2 c(at.x + 0.5f * g, at.y);
  const float r = 0.5f * g;
  const ImU32 frame = ImGui::GetColorU32(ImGuiCol_FrameBgActive);
  const ImU32 text = ImGui::GetColorU32(ImGuiCol_Text);
  // This test has to come before the letter and shape lookups, which know only the four face
  // buttons. Wide caps also have numbers above kNorth, but pad_glyph has dealt with them already.
  // Whatever is not up is drawn pointing right, so another direction would need its own triangle.
  if (button > kNorth) {
    // A d-pad direction: an arrow head on a plain circle.
    draw->AddCircleFilled(c, r, frame);
    const float k = 0.4f * r;
    if (button == kDpadUp)
      draw->AddTriangleFilled(ImVec2(c.x, c.y - k), ImVec2(c.x + k, c.y + k), ImVec2(c.x - k, c.y + k), text);
    else
      draw->AddTriangleFilled(ImVec2(c.x + k, c.y), ImVec2(c.x - k, c.y + k), ImVec2(c.x - k, c.y - k), text);
    return;
  }
  if (playstation_pad(pad_type)) {
    draw->AddCircleFilled(c, r, frame);
    playstation_shape(draw, c, r, button);
    return;
  }
  // CalcTextSize and AddText take a terminated string, hence the second character.
  const char letter[2] = {face_letter(button, pad_type), '\0'};
  const bool nintendo = nintendo_pad(pad_type);
  draw->AddCircleFilled(c, r, nintendo ? frame : letter_colour(letter[0]));
  const ImVec2 size = ImGui::CalcTextSize(letter);
  draw->AddText(ImVec2(c.x - 0.5f * size.x, c.y - 0.5f * size.y), nintendo ? text : 0xFFFFFFFF, letter);
}

void pad_glyph(ImDrawList* draw, ImVec2 at, float width, float g, const Hint& hint, std::int32_t pad_type) {
  const ImU32 text = ImGui::GetColorU32(ImGuiCol_Text);
  // Back and Start count as wide caps too, so they must be caught before the general branch, where
  // shoulder_text would give them a shoulder's name. Back becomes two overlapping squares and
  // Start three bars.
  if (hint.button == kBack || hint.button == kStart) {
    cap(draw, at, width, g, nullptr);
    const ImVec2 c(at.x + 0.5f * width, at.y);
    const float k = 0.22f * g;
    if (hint.button == kBack) {
      draw->AddRect(ImVec2(c.x - k, c.y - k), ImVec2(c.x + 0.4f * k, c.y + 0.4f * k), text);
      draw->AddRect(ImVec2(c.x - 0.4f * k, c.y - 0.4f * k), ImVec2(c.x + k, c.y + k), text);
    } else {
      for (int i = -1; i <= 1; ++i)
        draw->AddLine(ImVec2(c.x - k, c.y + i * 0.6f * k), ImVec2(c.x + k, c.y + i * 0.6f * k), text, 1.5f);
    }
    return;
  }
  if (wide_cap(hint.button)) {
    cap(draw, at, width, g, shoulder_text(hint.button, pad_type));
    return;
  }
  round_glyph(draw, at, g, hint.button, pad_type);
}

// A status takes precedence over the tip of the focused control. The text is clipped at clip_right
// rather than wrapped, so a long one cannot run into the hints.
void status_or_tip(const App& app, float clip_right) {
  const bool has_status = !app.status.empty();
  const char* text = has_status ? app.status.c_str() : g_focused_tip.c_str();
  const ImVec4 colour = has_status ? (app.status_error ? kBad : kGood) : kDim;
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::PushClipRect(at, ImVec2(clip_right, at.y + ImGui::GetFrameHeight() * 2.0f), true);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
  ImGui::PopClipRect();
}

void console_footer(App& app, ImVec2 row, float row_height) {
  const float s = app.ui_scale;
  const bool pad = app.pad_active;
  std::vector<Hint> hints = footer_hints(app);
  // Without a pad, hints that have no key would show nothing usable. Dropping them before
  // measuring keeps the total width right.
  if (!pad) std::erase_if(hints, [](const Hint& hint) { return hint.key == nullptr; });
  const Sizes sizes{1.25f * ImGui::GetFontSize(), s};
  float total = 0.0f;
  for (const Hint& hint : hints) total += hint_width(hint, pad, sizes);
  // The available width is counted from the cursor, which still stands at the row's start here, so
  // this must run before the cursor is moved.
  const float right = row.x + ImGui::GetContentRegionAvail().x;
  // Right-aligns the hints: with the row at 20, 1000 available and a total of 400, they start at
  // 620. When they are wider than the row they start at its left end and overflow on the right.
  const float start = std::max(row.x, right - total);
  const float centre = row.y + 0.5f * row_height;

  ImGui::SetCursorScreenPos(ImVec2(row.x, centre - 0.5f * ImGui::GetTextLineHeight()));
  if (app.section == 1) {
    ImGui::BeginDisabled(app.task.running);
    if (app.hooks.pages.presets_bar) app.hooks.pages.presets_bar(app);
    ImGui::EndDisabled();
  } else {
    status_or_tip(app, start - 22.0f * s);
  }

  ImDrawList* draw = ImGui::GetWindowDrawList();
  // Draw list output leaves the layout cursor alone, so x is advanced by hand, step for step as
  // hint_width counted it.
  float x = start;
  for (const Hint& hint : hints) {
    const float width = glyph_width(hint, pad, sizes);
    if (pad)
      pad_glyph(draw, ImVec2(x, centre), width, sizes.glyph, hint, app.pad_type);
    else
      cap(draw, ImVec2(x, centre), width, sizes.glyph, hint.key ? hint.key : "?");
    x += width;
    if (*hint.label) {
      x += 8.0f * s;
      const ImVec2 size = ImGui::CalcTextSize(hint.label);
      draw->AddText(ImVec2(x, centre - 0.5f * size.y), ImGui::GetColorU32(ImGuiCol_Text), hint.label);
      x += size.x + 22.0f * s;
    } else {
      x += 4.0f * s;
    }
  }
}

void desktop_footer(App& app, ImVec2 row, float row_height) {
  const float s = app.ui_scale;
  ImGui::SetCursorScreenPos(ImVec2(row.x, row.y + 0.5f * (row_height - ImGui::GetFrameHeight())));
  if (app.section == 1) {
    ImGui::BeginDisabled(app.task.running);
    if (app.hooks.pages.presets_bar) app.hooks.pages.presets_bar(app);
    ImGui::EndDisabled();
    ImGui::SameLine();
  }
  if (!app.status.empty()) {
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, app.status_error ? kBad : kGood);
    ImGui::TextUnformatted(app.status.c_str());
    ImGui::PopStyleColor();
    app.tooltip(app.status.c_str());
    ImGui::SameLine();
  }
  if (app.section == 0) {
    ImGui::NewLine();
    return;
  }
  // Measured after the presets bar and the status, so it is the space they left. At scale 1, 600
  // left gives a button 220 wide moved right by 380. With 100 left the button keeps its minimum of
  // 150, is not moved, and runs past the edge.
  const float available = ImGui::GetContentRegionAvail().x;
  const float width = std::clamp(available, 150.0f * s, 220.0f * s);
  ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x + std::max(0.0f, available - width), row.y));
  ImGui::SetWindowFontScale(1.25f);
  // Only the wording differs: Done and Back both lead to section 0.
  const bool done = app.section == 1 || app.section == 4;
  const bool pressed = ImGui::Button(done ? "Done" : "Back", ImVec2(width, row_height));
  app.tooltip("Back to Quick Start. Esc also goes back.");
  ImGui::SetWindowFontScale(1.0f);
  if (pressed) {
    app.section = 0;
    app.focus_reset = true;
  }
}

}  // namespace

// The two ranges are inclusive and do not overlap. A type outside both falls through to the LT,
// RT, LB, RB and A, B, X, Y names.
bool playstation_pad(std::int32_t pad_type) { return pad_type >= 4 && pad_type <= 6; }
bool nintendo_pad(std::int32_t pad_type) { return pad_type >= 7 && pad_type <= 10; }

const char* shoulder_text(std::int32_t button, std::int32_t pad_type) {
  // Whatever is not a left trigger or left shoulder counts as right, so callers must pass only
  // those four buttons.
  const bool left = button == kLeftTrigger || button == kLeftShoulder;
  if (button == kLeftTrigger || button == kRightTrigger) {
    if (playstation_pad(pad_type)) return left ? "L2" : "R2";
    if (nintendo_pad(pad_type)) return left ? "ZL" : "ZR";
    return left ? "LT" : "RT";
  }
  if (playstation_pad(pad_type)) return left ? "L1" : "R1";
  if (nintendo_pad(pad_type)) return left ? "L" : "R";
  return left ? "LB" : "RB";
}

// The order here is the order on screen, left to right. Labels and keys are string literals, so
// the pointers in a Hint stay valid after the list is gone.
std::vector<Hint> footer_hints(const App& app) {
  // While initials are being entered, these three hints replace the whole list, whatever the
  // section.
  if (app.initials_cursor >= 0)
    return {{kDpadUp, "Up/Down", "Letter"}, {kDpadRight, "Left/Right", "Move"}, {kSouth, "Enter", "Done"}};
  std::vector<Hint> hints;
  hints.push_back({kSouth, "Enter", "Select"});
  hints.push_back({kEast, "Esc", app.section == 0 ? "Quit" : "Back"});
  if (app.section == 2) {
    // The empty label makes this glyph share the label of the next hint, so the two must stay
    // adjacent and in this order.
    hints.push_back({kLeftShoulder, nullptr, ""});
    hints.push_back({kRightShoulder, nullptr, "Board"});
  } else if (app.section == 1) {
    hints.push_back({kLeftShoulder, nullptr, ""});
    hints.push_back({kRightShoulder, nullptr, "Tab"});
  } else if (app.section == 0 && !app.settings.ShuffleLevel) {
    hints.push_back({kLeftTrigger, nullptr, ""});
    hints.push_back({kRightTrigger, nullptr, "Level"});
  }
  if (app.section != 2) hints.push_back({kNorth, nullptr, "High Scores"});
  hints.push_back({kStart, nullptr, app.section == 1 ? "Done" : "Settings"});
  hints.push_back({kBack, "F11", app.pad_active ? "Hold: Desktop" : "Desktop"});
  return hints;
}

void App::footer_bar() {
  ImGui::Separator();
  ImGui::Spacing();
  const float row_height = 1.6f * ImGui::GetFrameHeight();
  const ImVec2 row = ImGui::GetCursorScreenPos();
  if (console)
    console_footer(*this, row, row_height);
  else
    desktop_footer(*this, row, row_height);
  // Puts the cursor below the row however far the chosen form moved it. The empty item then makes
  // ImGui count the new position in the window's content size.
  ImGui::SetCursorScreenPos(ImVec2(row.x, row.y + row_height));
  ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

}  // namespace bowlside2
