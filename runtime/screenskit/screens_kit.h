#pragma once
// ScreensKit: the front end's aggregate. It holds the front end's own font,
// window and menu kits, its own roster, colour, spool, texture-set and palette
// kits, its own careers and competition, and every screen class, each built on
// the one guest memory and service gate and linked to the shared kits it calls
// directly. The screens work on these instances, not on the aggregate's
// members of the same classes.
//
// The shared kits mirror the game library's aggregate: a roster, colours,
// texture sets and palettes as there, a career of the same shape there (linked
// to the roster) and a competition holding only its bridge. The front end
// keeps two careers, one for the create-a-skater pages and one beside the
// career selection.
//
// Members are built in declaration order; every link points at a member
// declared before it. Not copyable: the links point into the object itself.

#include "runtime/career/career.h"
#include "runtime/competition/competition.h"
#include "runtime/create/create_color.h"
#include "runtime/create/create_palette.h"
#include "runtime/create/create_spool.h"
#include "runtime/create/texture_sets.h"
#include "runtime/frontend/create_skater/create_screens.h"
#include "runtime/frontend/create_skater/skater_windows.h"
#include "runtime/frontend/create_skater/trick_screens.h"
#include "runtime/frontend/credits/credits.h"
#include "runtime/frontend/deck_shop/equip_select.h"
#include "runtime/frontend/elements/window_base.h"
#include "runtime/frontend/goal_screens/goal_screens.h"
#include "runtime/frontend/handicap/handicap_screen.h"
#include "runtime/frontend/level_select/level_select.h"
#include "runtime/frontend/main_menu/main_menu.h"
#include "runtime/frontend/memory_card/mmu_screens.h"
#include "runtime/frontend/net_lobby/net_menu.h"
#include "runtime/frontend/options/options_screen.h"
#include "runtime/frontend/player_select/player_select.h"
#include "runtime/frontend/select/career_select.h"
#include "runtime/frontend/select/multi_select.h"
#include "runtime/frontend/shell/front_screens.h"
#include "runtime/frontend/shell/shell_helpers.h"
#include "runtime/frontend/skater_widgets/skater_window_helpers.h"
#include "runtime/frontend/text/font_tools.h"
#include "runtime/frontend/widgets/menu_toolkit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::screenskit {

class ScreensKit {
 public:
  ScreensKit(flat_memory::RetailMemory& memory, RetailServices& services);
  ScreensKit(const ScreensKit&) = delete;
  ScreensKit& operator=(const ScreensKit&) = delete;

  frontend::FontTools font_tools;
  frontend::WindowBase window_base;
  frontend::MenuToolkit menu_toolkit;
  skater::SkaterManager skater_manager;
  create::CreateColor create_color;
  create::CreateSpool create_spool;
  create::TextureSets texture_sets;
  create::CreatePalette create_palette;
  career::Career editor_career;  // the create-a-skater pages' career, on the roster above
  frontend::OptionsScreen options_screen;
  frontend::FrontScreens front_screens;
  frontend::ShellHelpers shell_helpers;
  frontend::NetMenu net_menu;
  frontend::MainMenu main_menu;
  frontend::Credits credits;
  frontend::EquipSelect equip_select;
  frontend::PlayerSelect player_select;
  frontend::GoalScreens goal_screens;
  competition::Competition competition;
  career::Career career;  // on the roster above
  frontend::CareerSelect career_select;
  frontend::HandicapScreen handicap_screen;
  frontend::MultiSelect multi_select;
  frontend::LevelSelect level_select;
  frontend::SkaterWindowHelpers skater_window_helpers;
  frontend::SkaterWindows skater_windows;
  frontend::CreateScreens create_screens;
  frontend::TrickScreens trick_screens;
  frontend::MmuScreens mmu_screens;
};

}  // namespace plankrun::runtime::screenskit
