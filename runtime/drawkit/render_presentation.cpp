/*
 * Keeps one map from polygon to horizontal shift, filled from view edges and the two stored
 * widths, so set_view_polygon_screen has to run before polygons are registered.
 */
#include "runtime/drawkit/render_presentation.h"

#include <unordered_map>

namespace plankrun::runtime::drawkit {

namespace {

std::int32_t g_screen = 0;
std::int32_t g_hud = 0;

std::unordered_map<std::uint32_t, float>& polygons() {
  static std::unordered_map<std::uint32_t, float> map = [] {
    std::unordered_map<std::uint32_t, float> made;
    made.max_load_factor(1.0F);
    return made;
  }();
  return map;
}

}  // namespace

void set_view_polygon_screen(std::int32_t screen_width, std::int32_t picture_width) {
  g_screen = screen_width;
  g_hud = picture_width;
  polygons().clear();
}

void presentation_view_polygon(std::uint32_t polygon, float left, float right) {
  // With no picture width, or one not below the screen's, nothing is stored and the lookup gives
  // 0.
  if (g_hud <= 0 || g_hud >= g_screen) return;
  const auto screen = static_cast<float>(g_screen);
  const auto picture = static_cast<float>(g_hud);
  if (left <= 1.0F && right >= screen - 2.0F) return;  // a full-width view stays
  const float centre = (left + right) * 0.5F;
  // Screen 640, picture 480, view 0 to 320: the centre 160 maps to 0.75 * 160 + 80 = 200, a shift
  // of 40.
  polygons()[polygon] = (picture / screen) * centre + (screen - picture) * 0.5F - centre;
}

float view_polygon_shift(std::uint32_t polygon) {
  const auto& map = polygons();
  if (map.empty()) return 0;
  const auto found = map.find(polygon);
  return found == map.end() ? 0.0F : found->second;
}

void forget_view_polygons() { polygons().clear(); }

}  // namespace plankrun::runtime::drawkit
