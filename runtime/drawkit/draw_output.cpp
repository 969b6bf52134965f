/*
 * Keeps one process-wide copy of the host's output table and presentation; the getters return
 * references to these, so a later set shows through a reference already held.
 */
#include "runtime/drawkit/draw_output.h"

#include "runtime/drawkit/render_presentation.h"

namespace plankrun::runtime::drawkit {

namespace {

Output g_output;
Presentation g_presentation;
// Null until set_ambience is called; passing null there clears it.
Ambience g_ambience = nullptr;

}  // namespace

void set_output(const Output& output) { g_output = output; }
const Output& output() { return g_output; }

void set_presentation(const Presentation& presentation) {
  g_presentation = presentation;
  set_view_polygon_screen(presentation.screen_width, presentation.picture_width);
}
const Presentation& presentation() { return g_presentation; }

void set_ambience(Ambience ambience) { g_ambience = ambience; }
Ambience ambience() { return g_ambience; }

}  // namespace plankrun::runtime::drawkit
