// The root window, the centred column and the header row: back button,
// logo, title and version, then the section buttons on the main screen.

#include "launcher/screens/header.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/addresses.h"
#include "shared/process/shell.h"

namespace bowlside2 {

namespace {

// Opens the full-size window with a centred column and puts the clickable title and the section
// buttons at its top. begin_root leaves both the window and the column open for the page's
// content, and end_root must close them in the same frame. header_row works from app.header_rect,
// which it stored while drawing the previous frame, because hover has to be known before the title
// is drawn. A click there goes back to section 0 from a sub page, or else opens the project page.
// header_buttons changes app.section directly, and leaves out the button of the section already
// showing.
constexpr float kPi = 3.14159265f;

// The alpha passed in replaces the colour's own, which is ignored.
ImU32 colour(ImVec4 c, float alpha) { return ImGui::GetColorU32(ImVec4(c.x, c.y, c.z, alpha)); }

// The rectangle holds left, top, right and bottom, with the right and bottom edges outside. The
// window test stops the title reacting when another window covers it.
bool header_hovered(const App& app) {
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  const auto& r = app.header_rect;
  return mouse.x >= r[0] && mouse.y >= r[1] && mouse.x < r[2] && mouse.y < r[3] &&
         ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
}

// Paints only, with no ImGui item: the click is handled by header_row over the whole title. It
// then moves the cursor past the circle, and the logo and title start from there. At h = 40 and
// scale 1 the circle is 32 wide and the cursor moves on by 46.
void back_arrow(App& app, ImVec2 at, float h, bool hovered) {
  const float s = app.ui_scale;
  const float side = 0.8f * h;
  const ImVec2 c(at.x + 0.5f * side, at.y + 0.5f * h);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec4 base = hovered ? kAccentHover : kAccent;
  draw->AddCircleFilled(c, 0.4f * h, colour(base, hovered ? 0.30f : 0.16f));
  draw->AddCircle(c, 0.4f * h, colour(base, hovered ? 0.90f : 0.55f), 0, 1.6f * s);
  const float k = 0.16f * h;
  const ImU32 ink = ImGui::GetColorU32(ImGuiCol_Text);
  const float t = 2.8f * s;
  draw->AddLine(ImVec2(c.x - k, c.y), ImVec2(c.x + k, c.y), ink, t);
  draw->AddLine(ImVec2(c.x - k, c.y), ImVec2(c.x, c.y - k), ink, t);
  draw->AddLine(ImVec2(c.x - k, c.y), ImVec2(c.x, c.y + k), ink, t);
  for (const ImVec2 end : {ImVec2(c.x + k, c.y), ImVec2(c.x, c.y - k), ImVec2(c.x, c.y + k), ImVec2(c.x - k, c.y)})
    draw->AddCircleFilled(end, 0.5f * t, ink);  // round ends
  ImGui::SetCursorScreenPos(ImVec2(at.x + side + 14.0f * s, at.y));
}

// The icon functions share one signature so icon_button can take any of them: centre, reach from
// the centre, ink and line thickness.
void icon_tv(ImDrawList* draw, ImVec2 c, float r, ImU32 ink, float t) {
  draw->AddRect(ImVec2(c.x - r, c.y - 0.7f * r), ImVec2(c.x + r, c.y + 0.5f * r), ink, 0.15f * r, 0, t);
  draw->AddLine(ImVec2(c.x - 0.4f * r, c.y + 0.8f * r), ImVec2(c.x + 0.4f * r, c.y + 0.8f * r), ink, t);
}

void icon_power(ImDrawList* draw, ImVec2 c, float r, ImU32 ink, float t) {
  // A ring open at the top, and a short bar through the opening.
  draw->PathArcTo(c, 0.8f * r, -47.0f * kPi / 180.0f, 227.0f * kPi / 180.0f, 24);
  // Angles run clockwise from the right because y points down, so the top is at 270 degrees. The
  // arc ends at 227 and began at -47, the same as 313, which leaves an opening of 86 degrees
  // centred on the top. Flag 0 keeps the path open.
  draw->PathStroke(ink, 0, t);
  draw->AddLine(ImVec2(c.x, c.y - r), ImVec2(c.x, c.y - 0.1f * r), ink, t);
}

void icon_gear(ImDrawList* draw, ImVec2 c, float r, ImU32 ink, float t) {
  draw->AddCircle(c, 0.55f * r, ink, 0, t);
  for (int i = 0; i < 8; ++i) {
    // Eight teeth at steps of 45 degrees, each from 0.7 to 1.0 of the reach, just outside the ring
    // at 0.55.
    const float a = static_cast<float>(i) * kPi / 4.0f;
    draw->AddLine(ImVec2(c.x + std::cos(a) * 0.7f * r, c.y + std::sin(a) * 0.7f * r),
                  ImVec2(c.x + std::cos(a) * r, c.y + std::sin(a) * r), ink, 1.6f * t);
  }
}

bool icon_button(App& app, const char* id, float side, void (*icon)(ImDrawList*, ImVec2, float, ImU32, float),
                 const char* tip) {
  // The id is expected to start with "##", which ImGui does not display, so the button is blank
  // and the icon is drawn over it. The item's rectangle has to be read before another item is
  // submitted.
  const bool pressed = ImGui::Button(id, ImVec2(side, side));
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  icon(ImGui::GetWindowDrawList(), ImVec2(0.5f * (min.x + max.x), 0.5f * (min.y + max.y)), 0.32f * side,
       ImGui::GetColorU32(ImGuiCol_Text), 1.6f * app.ui_scale);
  app.tooltip(tip);
  return pressed;
}

void header_buttons(App& app, float row_y, float h) {
  const float s = app.ui_scale;
  const float g = 12.0f * s;
  const float w = 140.0f * s;
  // Taken at the normal font scale, before the text is enlarged below, and used as the height of
  // all the buttons.
  const float side = 1.4f * ImGui::GetFrameHeight();
  char clock[8] = "";
  if (app.console) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::snprintf(clock, sizeof clock, "%02d:%02d", local.tm_hour, local.tm_min);
  }
  // Adds up the row in advance so it can end at the right edge. These conditions must match the
  // ones that draw the buttons. At scale 1 with side 30, section 0 on the desktop needs 112 + 30 +
  // 12, then 152, 152 and 42, which is 500.
  float needed = 112.0f * s + side + g;
  if (app.section != 3) needed += w + g;
  if (app.section != 2) needed += w + g;
  if (app.section != 1) needed += side + g;
  // The clock is measured before the font is scaled, hence the factor 1.15. The two gaps go on
  // either side of it.
  if (app.console) needed += ImGui::CalcTextSize(clock).x * 1.15f + 2.0f * g;
  const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
  // If the row does not fit, it starts at the cursor after the version text and overflows to the
  // right instead of covering the title.
  float x = std::max(right - needed, ImGui::GetCursorScreenPos().x);
  const float y = row_y + 0.5f * (h - side);
  ImGui::SetWindowFontScale(1.15f);
  // Call this once before each button, from left to right: it sets the cursor and moves x past the
  // button and one gap.
  const auto place = [&](float width) {
    ImGui::SetCursorScreenPos(ImVec2(x, y));
    x += width + g;
  };
  if (app.console) {
    const float width = ImGui::CalcTextSize(clock).x;
    ImGui::SetCursorScreenPos(ImVec2(x + g, row_y + 0.5f * (h - ImGui::GetTextLineHeight())));
    ImGui::PushStyleColor(ImGuiCol_Text, kDim);
    ImGui::TextUnformatted(clock);
    ImGui::PopStyleColor();
    x += width + 2.0f * g;
  }
  place(112.0f * s);
  ImGui::BeginDisabled();
  ImGui::Button("Trophies", ImVec2(112.0f * s, side));
  ImGui::EndDisabled();
  app.tooltip("Coming soon.");
  if (app.section != 3) {
    place(w);
    if (ImGui::Button("Stats", ImVec2(w, side))) {
      // Statistics are loaded on each click, whereas the scores below are loaded only if they have
      // not been yet.
      if (app.hooks.load_stats) app.hooks.load_stats(app);
      app.section = 3;
    }
    app.tooltip("What you have done in the game: time skating, tricks, bails, and your last session.");
  }
  if (app.section != 2) {
    place(w);
    if (ImGui::Button("High Scores", ImVec2(w, side))) {
      // With a new best waiting, the board opens on the tab and the kind of speed run that the
      // badge names, instead of the last one viewed.
      if (app.new_best_badge) {
        app.board_tab = app.badge_tab;
        app.speed_kind = app.badge_cash ? 1 : 0;
      }
      if (!app.scores_loaded && app.hooks.load_scores) app.hooks.load_scores(app);
      app.board_level = -1;
      app.section = 2;
    }
    app.tooltip(app.new_best_badge
                    ? "A new best! Your best runs on each level: scores, speed runs, competitions and combos."
                    : "Your best runs on each level: scores, speed runs, competitions and combos.");
    if (app.new_best_badge) {
      // The dot sits just inside the button's top right corner, and the ring in the window's
      // background colour sets it apart from the button.
      const ImVec2 corner(ImGui::GetItemRectMax().x - 9.0f * s, ImGui::GetItemRectMin().y + 9.0f * s);
      ImDrawList* draw = ImGui::GetWindowDrawList();
      draw->AddCircleFilled(corner, 5.5f * s, ImGui::GetColorU32(kGold));
      draw->AddCircle(corner, 5.5f * s, ImGui::GetColorU32(ImGuiCol_WindowBg), 0, 1.5f * s);
    }
  }
  place(side);
  if (!app.console) {
    if (icon_button(app, "##console", side, icon_tv,
                    "Console mode: full screen, sized for a TV and led by a controller (F11, Alt+Enter, or hold the "
                    "controller's View button)."))
      app.set_console(true, true);
  } else {
    if (icon_button(app, "##console", side, icon_power, "Desktop window, or quit.")) ImGui::OpenPopup("##power");
    const ImVec2 corner(ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y + 4.0f * s);
    // The pivot (1, 0) pins the popup's top right corner below the button's right edge, so it
    // grows to the left, away from the window's edge.
    ImGui::SetNextWindowPos(corner, ImGuiCond_Appearing, ImVec2(1.0f, 0.0f));
    if (ImGui::BeginPopup("##power")) {
      if (ImGui::Selectable("Desktop window", false, 0, ImVec2(220.0f * s, 0.0f))) app.set_console(false, true);
      if (ImGui::Selectable("Quit Bowlside2", false, 0, ImVec2(220.0f * s, 0.0f))) app.quit = true;
      ImGui::EndPopup();
    }
  }
  if (app.section != 1) {
    place(side);
    if (icon_button(app, "##settings", side, icon_gear,
                    "Settings: display, graphics, audio, controls, gameplay and system."))
      app.section = 1;
  }
  // The font scale belongs to the window and would otherwise carry over to everything drawn after
  // the header.
  ImGui::SetWindowFontScale(1.0f);
}

}  // namespace

void header_row(App& app) {
  const float s = app.ui_scale;
  const float h = 2.4f * ImGui::GetFontSize();
  // Fixed before any click is handled, so the arrow, the tooltip and the click agree within the
  // frame even though the click changes app.section.
  const bool sub_page = app.screen == 1 && app.section != 0;
  const ImVec2 row = ImGui::GetCursorScreenPos();
  // An open popup turns hover off, so a click meant to dismiss it cannot also trigger the title.
  const bool hovered = header_hovered(app) && !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup);
  if (hovered) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const auto& r = app.header_rect;
    // Drawn before the arrow, logo and text so that it lies behind them.
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(r[0] - 8.0f * s, r[1] - 4.0f * s),
                                              ImVec2(r[2] + 8.0f * s, r[3] + 4.0f * s),
                                              ImGui::GetColorU32(ImVec4(0.89f, 0.40f, 0.09f, 0.16f)),
                                              ImGui::GetStyle().FrameRounding);
  }
  if (sub_page) back_arrow(app, row, h, hovered);
  if (app.logo) {
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, row.y));
    ImGui::Image(app.logo, ImVec2(h, h));
    ImGui::SameLine();
  }
  ImGui::SetWindowFontScale(1.6f);
  const float title_height = ImGui::GetTextLineHeight();
  ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, row.y + 0.5f * (h - title_height)));
  ImGui::PushStyleColor(ImGuiCol_Text, hovered ? kAccentHover : ImGui::GetStyle().Colors[ImGuiCol_Text]);
  ImGui::TextUnformatted("Bowlside2");
  ImGui::PopStyleColor();
  ImGui::SetWindowFontScale(1.0f);
  ImGui::SameLine();
  ImGui::SetCursorScreenPos(
      ImVec2(ImGui::GetCursorScreenPos().x, row.y + 0.5f * (h - ImGui::GetTextLineHeight()) + 4.0f * s));
  ImGui::PushStyleColor(ImGuiCol_Text, kDim);
  ImGui::TextUnformatted(app.version.c_str());
  ImGui::PopStyleColor();
  const float right = ImGui::GetItemRectMax().x;
  // Stored for the next frame's hover test. It runs from the row's start to the end of the version
  // text, which takes in the arrow and logo but leaves out the section buttons.
  app.header_rect = {row.x, row.y, right, row.y + h};

  if (hovered) {
    if (sub_page) {
      ImGui::SetTooltip("Back to Quick Start.");
      if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        app.section = 0;
        app.focus_reset = true;
      }
    } else {
      ImGui::SetTooltip("Open Bowlside2 on GitHub:\n%s", project_page().c_str());
      if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) open_address(project_page());
    }
  }
  if (app.screen == 1) {
    ImGui::SameLine();
    header_buttons(app, row.y, h);
  }
  // The buttons have moved the cursor, so it is set below the row explicitly, and the empty item
  // makes ImGui register the position.
  ImGui::SetCursorScreenPos(ImVec2(row.x, row.y + h + ImGui::GetStyle().ItemSpacing.y));
  ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

void begin_root(App& app) {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->WorkPos);
  ImGui::SetNextWindowSize(viewport->WorkSize);
  ImGui::Begin("##root", nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  const float available = ImGui::GetContentRegionAvail().x;
  // Caps the column and centres it: at scale 1, 1920 available gives a column of 1180 moved right
  // by 370.
  const float width = std::min(available, 1180.0f * app.ui_scale);
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + 0.5f * (available - width));
  // NavFlattened lets pad and keyboard navigation cross the child's border as if it were part of
  // the root window.
  ImGui::BeginChild("##column", ImVec2(width, 0.0f), false,
                    ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar |
                        ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NavFlattened);
  header_row(app);
}

void end_root(App&) {
  // Closes in the reverse order of begin_root. ImGui requires both calls whatever Begin and
  // BeginChild returned.
  ImGui::EndChild();
  ImGui::End();
}

}  // namespace bowlside2
