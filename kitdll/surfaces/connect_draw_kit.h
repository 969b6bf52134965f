#pragma once
// Connects the library's draw kit to the host layer, once, at attach: the
// surface glue makes its surface store and HAL texture cache, hands it the
// output record and reads its counters and draw stream, and the game options
// hand it the presentation.

namespace plankrun::kitdll::surfaces {

void connect_standalone_draw_kit();

}  // namespace plankrun::kitdll::surfaces
