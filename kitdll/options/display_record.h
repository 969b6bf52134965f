#pragma once
// The display record: the screen and picture size the video library sets
// while it starts (pn_standalone_set_display), read by the boot for the
// screen size, by the mouse mapping and by the surfaces' horizontal offset;
// and the presentation pushed from it to the draw kit.

#include <cstdint>

#include "runtime/options/host_options.h"

namespace plankrun::kitdll {

struct DisplayRecord {
  std::int32_t width = 640;          // screen width in pixels, at least 320
  std::int32_t height = 480;         // at least 240
  std::int32_t picture_width = 640;  // of the game picture within the screen, 320..width
  bool stretch = false;              // the picture is stretched over the whole width
};

// What the draw kit lays its scene out by; {0, 0} asks for its own 640-wide layout.
struct Presentation {
  std::int32_t screen_width = 0;
  std::int32_t picture_width = 0;
  std::uint8_t psx_colour = 0;
};

// The one display record.
DisplayRecord* display();

// Stores the clamped sizes: width at least 320, height at least 240, the
// picture at most the width (the caller's width when larger) and at least 320.
void set_display(DisplayRecord& record, std::int32_t width, std::int32_t height, std::int32_t picture_width,
                 std::int32_t stretch);

// The presentation of a display record under the HUD placement settings.
Presentation presentation_for(const DisplayRecord& record, const runtime::HostOptions& host, bool psx_colour);

// Hands the current presentation to the draw kit (nothing while the draw kit
// is not connected).
void push_presentation();

}  // namespace plankrun::kitdll
