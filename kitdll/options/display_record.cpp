/*
 * Keeps one process-wide record of screen and picture size and turns it into the layout numbers
 * the draw kit receives. The exported setter clamps and stores the sizes first and pushes them
 * second, since the push reads the record back. The push also reads the host options and the game
 * options, so HUD placement and the colour switch affect what is sent.
 */
#include "kitdll/options/display_record.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <type_traits>

#include "kitdll/export.h"
#include "kitdll/options/game_options.h"
#include "kitdll/seams/host_links.h"
#include "shared/kit_abi/kit_abi.h"

namespace plankrun::kitdll {

namespace {

constexpr std::int32_t kMinWidth = 320;
constexpr std::int32_t kMinHeight = 240;
constexpr std::int32_t kDesignWidth = 640;

}  // namespace

DisplayRecord* display() {
  static DisplayRecord record;
  return &record;
}

void set_display(DisplayRecord& record, std::int32_t width, std::int32_t height, std::int32_t picture_width,
                 std::int32_t stretch) {
  record.width = std::max(width, kMinWidth);
  record.height = std::max(height, kMinHeight);
  // Capping with the caller's width still keeps the picture within the screen, because the outer
  // max lifts it again: width 200 and picture 640 give a screen of 320, then 200, then 320.
  record.picture_width = std::max(picture_width > record.width ? width : picture_width, kMinWidth);
  record.stretch = stretch != 0;
}

Presentation presentation_for(const DisplayRecord& record, const runtime::HostOptions& host, bool psx_colour) {
  const std::uint8_t colour = psx_colour ? 1 : 0;
  // A picture narrower than the screen is passed on as it is, even on a 640-wide screen.
  if (record.width > record.picture_width) return {record.width, record.picture_width, colour};
  if (record.width != kDesignWidth) return {record.width, record.width, colour};
  // At exactly 640 the kit's own layout serves, unless a HUD setting needs real sizes to work
  // from. The exact comparison with 1.0f holds because 100 percent divides to exactly 1.
  const bool placed_hud = host.hud_anchor || host.hud_scale != 1.0f || host.hud_margin > 0;
  return placed_hud ? Presentation{kDesignWidth, kDesignWidth, colour} : Presentation{0, 0, colour};
}

void push_presentation() {
  const auto set = host_links().set_presentation;
  if (set == nullptr) return;
  // If nothing has asked for the game options yet, this call reads the whole environment.
  const Presentation presentation =
      presentation_for(*display(), runtime::host_options(), game_options()->psx_colour);
  set(presentation.screen_width, presentation.picture_width, presentation.psx_colour);
}

}  // namespace plankrun::kitdll

PN_EXPORT void pn_standalone_set_display(std::int32_t width, std::int32_t height, std::int32_t picture_width,
                                         std::int32_t stretch) {
  // Breaks the build when this signature and the shared function type drift apart.
  static_assert(std::is_same_v<decltype(&pn_standalone_set_display), PnSetDisplayFn>);
  // No exception leaves the exported function. The caller gets no failure result, and sizes stored
  // before a failing push stay stored.
  try {
    plankrun::kitdll::set_display(*plankrun::kitdll::display(), width, height, picture_width, stretch);
    plankrun::kitdll::push_presentation();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pn_standalone_set_display: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "pn_standalone_set_display: unknown exception\n");
  }
}
