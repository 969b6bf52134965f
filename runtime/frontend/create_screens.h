#pragma once
// CreateScreens: the create-a-skater screens: construction and deletion of the
// editor pages, the custom skater slot select, load and save screens, and the
// text and confirmation boxes shared with other screens. Its methods, one per
// replaced retail routine, reach guest memory, retail routines and the shared
// widgets through the screen part.

#include <cstdint>
#include <vector>

#include "runtime/create/create_spool.h"
#include "runtime/frontend/screen_kit.h"
#include "runtime/frontend/skater_window_helpers.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class CreateScreens {
 public:
  CreateScreens(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
                MenuToolkit* menus, skater::SkaterManager* skaters, create::CreateSpool* spool,
                SkaterWindowHelpers* helpers)
      : screen(memory, services, fonts, windows, menus), skaters(skaters), spool(spool), helpers(helpers) {}

  // ==== The text box: up to eight word-wrapped lines centred on (x, y), in
  // the box's font, optionally over a dark backing rectangle (text_box.cpp).
  // 0x425A40 TextBox_Construct: the text laid out in the caller's block.
  std::uint32_t box_construct(std::uint32_t box, std::uint32_t font, std::uint32_t text, std::int32_t x,
                              std::int32_t y);
  std::uint32_t box_delete(std::uint32_t box, std::uint32_t flags);  // 0x425B40
  void box_destroy(std::uint32_t box);                               // 0x425B60
  void box_draw(std::uint32_t box);                                  // 0x425B70

  // ==== The confirmation box: a text box over a two-entry menu (id 1 and
  // id 0, the default), answered with the pad (text_box.cpp).
  // 0x425FA0 ConfirmBox_Construct.
  std::uint32_t confirm_construct(std::uint32_t box, std::uint32_t font, std::uint32_t text, std::int32_t x,
                                  std::int32_t y);
  std::uint32_t confirm_delete(std::uint32_t box, std::uint32_t flags);  // 0x4261F0
  void confirm_destroy(std::uint32_t box);                               // 0x426210
  void confirm_highlight(std::uint32_t box, std::uint32_t id);           // 0x4262A0
  void confirm_draw(std::uint32_t box);                                  // 0x4262C0
  void confirm_update(std::uint32_t box);                                // 0x426300
  // 0x426310 ConfirmBox_Poll: `direction` is this frame's menu direction
  // (-1 none), `pad` a player or -1 for both. 0 undecided, 1 the entry of id
  // 1 chosen, 2 the entry of id 0 chosen or backed out; the trigger byte
  // that decided is cleared.
  std::uint32_t confirm_poll(std::uint32_t box, std::uint32_t direction, std::int32_t pad);

  // A virtual call on a text or confirmation box made by host code: the
  // box's own slots run here, any other object or slot goes out as the named
  // virtual service of the slot ("virtual_delete", "element_update",
  // "element_draw", "dialog_vcall").
  void dialog_call(std::uint32_t object, std::uint32_t slot, const std::vector<std::uint32_t>& args);

  // ==== The stat page's object: built, torn down (stat_page.cpp); the page
  // itself runs on SkaterWindows.
  std::uint32_t stat_page_construct(std::uint32_t page, std::int32_t x, std::int32_t y);  // 0x4B5BB0
  std::uint32_t stat_page_delete(std::uint32_t page, std::uint32_t flags);                // 0x4B6060
  void stat_page_destroy(std::uint32_t page);                                             // 0x4B6080

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster
  create::CreateSpool* spool;      // lays the screens' texts out
  SkaterWindowHelpers* helpers;
};

}  // namespace plankrun::runtime::frontend
