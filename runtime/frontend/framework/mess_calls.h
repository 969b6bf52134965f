#pragma once
// The on-screen message routines that the screens draw their texts with,
// called by retail address: colour, scale and justification stay in effect
// for every later draw; each draw is one line at a position.

#include <cstdint>
#include <string>

#include "runtime/frontend/framework/screen_kit.h"

namespace plankrun::runtime::frontend::mess_calls {

void justify(ScreenKit& screen, std::uint32_t justification);
// 256 is the normal size.
void scale(ScreenKit& screen, std::uint32_t scale);
void rgb(ScreenKit& screen, std::uint32_t red, std::uint32_t green, std::uint32_t blue);
// A text that lives in guest memory (read up to 256 bytes for the call).
void text(ScreenKit& screen, std::int32_t x, std::int32_t y, std::uint32_t text);
// A host string, laid into the scratch line first (cut to 255 characters).
void line(ScreenKit& screen, std::int32_t x, std::int32_t y, const std::string& line);

}  // namespace plankrun::runtime::frontend::mess_calls
