#pragma once
// View polygons: split-screen views narrower than the screen move their
// centre into the picture. The render kit registers each polygon of a view
// with the view's edges; the draw kit shifts the polygon's non-flat draw by
// the stored amount. The registrations live until the next present.

#include <cstdint>

namespace plankrun::runtime::drawkit {

// Stores the screen and picture widths and forgets every registration.
void set_view_polygon_screen(std::int32_t screen_width, std::int32_t picture_width);
// Registers the polygon packet of a view spanning [left, right] on the screen.
void presentation_view_polygon(std::uint32_t polygon, float left, float right);
// The polygon's horizontal shift, 0 when it has none.
float view_polygon_shift(std::uint32_t polygon);
void forget_view_polygons();

}  // namespace plankrun::runtime::drawkit
