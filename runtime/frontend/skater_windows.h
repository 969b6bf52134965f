#pragma once
// SkaterWindows: the pages of the create-a-skater editor (personal,
// appearance, stats and tricks), their polling, updating and drawing, and the
// stat editor's 3-D preview. Its methods, one per replaced retail routine,
// reach guest memory, retail routines and the shared widgets through the
// screen part.

#include "runtime/career/career.h"
#include "runtime/create/create_palette.h"
#include "runtime/create/texture_sets.h"
#include "runtime/frontend/screen_kit.h"
#include "runtime/frontend/skater_window_helpers.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class SkaterWindows {
 public:
  SkaterWindows(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
                MenuToolkit* menus, SkaterWindowHelpers* helpers, skater::SkaterManager* skaters,
                create::TextureSets* texture_sets, create::CreatePalette* palette, career::Career* career)
      : screen(memory, services, fonts, windows, menus), helpers(helpers), skaters(skaters),
        texture_sets(texture_sets), palette(palette), career(career) {}

  ScreenKit screen;
  SkaterWindowHelpers* helpers;
  skater::SkaterManager* skaters;       // the screens' own roster
  create::TextureSets* texture_sets;    // the screens' own texture sets
  create::CreatePalette* palette;       // the screens' own palettes
  career::Career* career;               // the screens' own career of the editor pages
};

}  // namespace plankrun::runtime::frontend
