/*
 * Builds the front end's object graph and wires it together; no screen logic runs from here. Every
 * member gets the same guest memory and services, and the screens also receive pointers to the
 * shared font, window, menu and roster objects they call. Most links are passed through the
 * constructors, while three are set afterwards in the constructor body. Since the pointers lead
 * into this same object, it must stay at one address for as long as it is used.
 */
#include "runtime/screenskit/screens_kit.h"

namespace plankrun::runtime::screenskit {

// C++ builds the members in the header's declaration order, whatever the order of this list.
// Moving a declaration there can therefore hand a constructor a pointer to an object that isn't
// built yet.
ScreensKit::ScreensKit(flat_memory::RetailMemory& memory, RetailServices& services)
    : font_tools(memory, services),
      window_base(memory, services, &font_tools),
      menu_toolkit(memory, services, &font_tools, &window_base),
      skater_manager(memory, services),
      create_color(memory, services),
      create_spool(memory, services),
      texture_sets(memory, services),
      create_palette(memory, services, &create_color, &texture_sets),
      editor_career(memory, services, &skater_manager),
      options_screen(memory, services, &font_tools, &window_base, &menu_toolkit, &skater_manager),
      front_screens(memory, services, &font_tools, &window_base, &menu_toolkit, &skater_manager),
      shell_helpers(memory, services, &font_tools, &window_base, &menu_toolkit, &skater_manager),
      net_menu(memory, services, &font_tools, &window_base, &menu_toolkit, &skater_manager),
      main_menu(memory, services, &font_tools, &window_base, &menu_toolkit),
      credits(memory, services, &font_tools, &window_base, &menu_toolkit),
      equip_select(memory, services, &font_tools, &window_base, &menu_toolkit, &skater_manager),
      player_select(memory, services, &font_tools, &window_base, &menu_toolkit, &skater_manager),
      goal_screens(memory, services, &font_tools, &window_base, &menu_toolkit, &skater_manager),
      competition(memory, services),
      career(memory, services, &skater_manager),
      career_select(memory, services, &font_tools, &window_base, &menu_toolkit, &skater_manager),
      handicap_screen(memory, services, &font_tools, &window_base, &menu_toolkit, &skater_manager),
      multi_select(memory, services, &font_tools, &window_base, &menu_toolkit, &skater_manager),
      level_select(memory, services, &font_tools, &window_base, &menu_toolkit, &skater_manager),
      skater_window_helpers(memory, services, &font_tools, &window_base, &menu_toolkit, &create_color),
      skater_windows(memory, services, &font_tools, &window_base, &menu_toolkit, &skater_window_helpers,
                     &skater_manager, &texture_sets, &create_palette, &editor_career),
      create_screens(memory, services, &font_tools, &window_base, &menu_toolkit, &skater_manager, &create_spool,
                     &skater_window_helpers),
      trick_screens(memory, services, &font_tools, &window_base, &menu_toolkit, &skater_manager,
                    &skater_window_helpers, &create_screens),
      mmu_screens(memory, services, &font_tools, &window_base, &menu_toolkit, &skater_manager, &create_screens,
                  &create_spool) {
  // career and competition are declared after goal_screens, so their links are set here, once both
  // exist. The pages link of create_screens is likewise a field filled in after construction.
  goal_screens.career = &career;
  goal_screens.competition = &competition;
  create_screens.pages = &skater_windows;
}

}  // namespace plankrun::runtime::screenskit
