/*
 * Fills a DrawKitLink with the draw kit's functions and connects it to the surface glue, then adds
 * the presentation setter to the host links. After that both sides call through plain function
 * pointers.
 */
#include "kitdll/surfaces/connect_draw_kit.h"

#include "kitdll/seams/host_links.h"
#include "kitdll/surfaces/draw_kit_link.h"
#include "kitdll/surfaces/surface_access.h"
#include "runtime/drawkit/draw_output.h"
#include "runtime/drawkit/draw_stream.h"

namespace plankrun::kitdll::surfaces {

namespace drawkit = runtime::drawkit;

void connect_standalone_draw_kit() {
  DrawKitLink link;
  link.make_store = &make_surface_store;
  link.make_cache = &make_texture_cache;
  link.hal_format = &surface_hal_format;
  link.set_output = &drawkit::set_output;
  link.counters = [] { return drawkit::counters(); };
  link.stream_file = &drawkit::stream_file;
  connect_draw_kit(link);

  // Taken from the current links so that connecting them again keeps the others.
  HostLinks links = host_links();
  links.set_presentation = [](std::int32_t screen_width, std::int32_t picture_width, std::uint8_t psx_colour) {
    drawkit::set_presentation({screen_width, picture_width, psx_colour});
  };
  connect_host_links(links);
}

}  // namespace plankrun::kitdll::surfaces
