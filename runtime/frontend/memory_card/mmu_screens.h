#pragma once
// MmuScreens: the memory-card browser with its save and load state machine.
// Its methods, one per replaced retail routine, reach guest memory, retail
// routines and the shared widgets through the screen part.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/create/create_spool.h"
#include "runtime/frontend/framework/screen_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

// The create-a-skater screens, held for the screens aggregate and not
// called from here.
class CreateScreens;

class MmuScreens {
 public:
  MmuScreens(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
             MenuToolkit* menus, skater::SkaterManager* skaters, CreateScreens* create_screens,
             create::CreateSpool* spool)
      : screen(memory, services, fonts, windows, menus), skaters(skaters), create_screens(create_screens),
        spool(spool) {}

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster
  CreateScreens* create_screens;
  create::CreateSpool* spool;      // lays the screens' texts out

  // ==== The prompts window: the four button prompts along the bottom of the
  // screen (mmu_prompts.cpp).
  std::uint32_t prompts_construct(std::uint32_t prompts);                      // 0x476560
  std::uint32_t prompts_delete(std::uint32_t prompts, std::uint32_t flags);    // 0x4769A0
  void prompts_destroy(std::uint32_t prompts);                                 // 0x4769D0
  // 0x476A30: all shown (or all hidden for show 0) and sent below the
  // screen, then the prompts of the mask's bits 0..3 sent up to their place.
  void prompts_set(std::uint32_t prompts, std::uint32_t show, std::uint32_t mask);

  // ==== The screen record, its building and the kit's helpers
  // (mmu_screen.cpp).
  // 0x476B00: a browser of the file type, with prompts or a delete hint, for
  // saving (1) or loading (0).
  std::uint32_t screen_construct(std::uint32_t screen_object, std::uint32_t type, std::uint32_t with_prompts,
                                 std::uint32_t saving);
  std::uint32_t screen_delete(std::uint32_t screen_object, std::uint32_t flags);  // 0x477910
  void screen_destroy(std::uint32_t screen_object);                               // 0x477940
  // 0x479F60: the frame's display, then the window and its children.
  void draw(std::uint32_t screen_object, std::int32_t x, std::int32_t y);

  // A card routine called by retail address with the screen's card manager
  // before the words; `card_value` answers its result.
  std::uint32_t card_value(std::uint32_t address, std::uint32_t screen_object, std::vector<std::uint32_t> words = {});
  void card_call(std::uint32_t address, std::uint32_t screen_object, std::vector<std::uint32_t> words = {});
  // The text and its NUL in the screens' scratch area at 0x7FF01200 + offset;
  // answers that address.
  std::uint32_t local(std::uint32_t offset, const std::string& text);
  // The guest text laid into the lines of the confirm box or the text box.
  void layout_text(std::uint32_t screen_object, std::uint32_t text, bool to_confirm);
  // The description and block count of file `index` into the scratch area.
  void describe_file(std::uint32_t screen_object, std::uint32_t index);
  // A newly pressed menu direction of the front end's pad, -1 for none.
  std::uint32_t pad_edge();
  // The guest word at the address: the address of a retail text.
  std::uint32_t table_text(std::uint32_t address);
  // The triggers of both pads cleared, the first pad first.
  void clear_triggers();

  // ==== The file list and browsing (mmu_file_list.cpp).
  void rebuild_list(std::uint32_t screen_object);  // 0x477B40
  void show_banner(std::uint32_t screen_object);   // 0x4792F0
  void browse(std::uint32_t screen_object);        // 0x478F00

  // ==== The per-frame save and load state machine (mmu_state_machine.cpp).
  void state_machine(std::uint32_t screen_object);  // 0x4780D0

  // ==== The frame's display (mmu_display.cpp).
  void display(std::uint32_t screen_object);  // 0x4793A0

 private:
  // The scratch area mapped in the arena.
  void map_scratch();
  // The display name of the highlighted file as a host text (at most 256).
  std::string highlighted_name(std::uint32_t screen_object);
  // A guest text put through the front end's formatter without arguments and
  // cut to 400 pixels of the screen font with "...".
  std::string fitted_name(std::uint32_t screen_object, const std::string& name);
  // The host text written at the local offset and laid into a box.
  void layout_local(std::uint32_t screen_object, std::uint32_t offset, const std::string& text, bool to_confirm);
  // The card-ready pass after a card scan (mmu_state_machine.cpp).
  void card_ready_pass(std::uint32_t screen_object);
  // The yes/no poll of the confirmation states: 0 undecided, 1 yes, 2 no.
  std::uint32_t confirmation_poll(std::uint32_t screen_object);
  // The guest address of the name typed in the screen's name entry.
  std::uint32_t menus_name(std::uint32_t screen_object);
  // A guest text as a host string, at most `limit` characters.
  std::string text(std::uint32_t address, std::uint32_t limit = 256);
};

}  // namespace plankrun::runtime::frontend
