#pragma once
// CreateScreens: the create-a-skater screens: construction and deletion of the
// editor pages, the custom skater slot select, load and save screens, and the
// text and confirmation boxes shared with other screens. Its methods, one per
// replaced retail routine, reach guest memory, retail routines and the shared
// widgets through the screen part.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/create/create_spool.h"
#include "runtime/frontend/framework/screen_kit.h"
#include "runtime/frontend/skater_widgets/skater_window_helpers.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class SkaterWindows;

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

  // ==== The custom skater select screen: the three custom slots listed by
  // number and name, chosen for the editor, reset to a default skater, or
  // loaded from a career save on the memory card and the career saved again
  // (create_select.cpp, create_select_flows.cpp).
  // 0x42CD20: the exit and screen-call routines into the callback record.
  void select_init_callbacks(std::uint32_t record);
  // 0x42CD50: runs the screen and stores its answer at `result`; `args` is not read.
  void select_screen_call(std::uint32_t args, std::uint32_t result);
  // 0x42F100: 0 on to the editor with the chosen slot, -1 back to the main menu.
  std::uint32_t select_run();
  std::uint32_t select_construct(std::uint32_t object);                      // 0x42CD60
  std::uint32_t select_delete(std::uint32_t object, std::uint32_t flags);    // 0x42DDA0
  void select_destroy(std::uint32_t object);                                 // 0x42DDC0
  void select_draw(std::uint32_t object, std::int32_t x, std::int32_t y);    // 0x42DF60
  // 0x42E180: the state change, then the lists' labels and navigation or the open question.
  void select_update_frame(std::uint32_t object);
  // 0x42E9C0: 0 go on, 1 a slot was chosen, 2 leave.
  std::uint32_t select_update(std::uint32_t object);
  void select_update_load(std::uint32_t object);  // 0x42E7D0: one frame of the card load
  void select_update_save(std::uint32_t object);  // 0x42E860: one frame of the card save
  // The text and its NUL into the scratch line (cut to 255 characters).
  void select_write_line(const std::string& text);

  // ==== The custom skater save screen: save the career to the card, or
  // leave after a confirmation (create_save.cpp).
  void save_init_callbacks(std::uint32_t record);                          // 0x42BE40
  std::uint32_t save_screen_call(std::uint32_t args, std::uint32_t result);  // 0x42BE70
  std::uint32_t save_run();                                                // 0x42CB80: 0 or -1
  std::uint32_t save_construct(std::uint32_t object);                      // 0x42BE80
  std::uint32_t save_delete(std::uint32_t object, std::uint32_t flags);    // 0x42C6F0
  void save_destroy(std::uint32_t object);                                 // 0x42C710
  void save_draw(std::uint32_t object, std::int32_t x, std::int32_t y);    // 0x42C860
  void save_update(std::uint32_t object);                                  // 0x42C910
  std::uint32_t save_step(std::uint32_t object);                           // 0x42C940: 0, 1 done, 2 back
  void save_mmu_thunk();                                                   // 0x42CB70: the card screen drawn
  void save_draw_list(std::uint32_t object);
  void save_draw_box(std::uint32_t object);

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster
  create::CreateSpool* spool;      // lays the screens' texts out
  SkaterWindowHelpers* helpers;

 public:
  // ==== The 3-D skater preview of the screens that show the active player's
  // skater turning (preview_scene.cpp). The scene: the shared preview
  // animation into the animation slot, the first view camera and the fog,
  // an animated object (0 when no storage could be had) into the object
  // slot, lit by the light record, given the custom skater's or the
  // built-in character's model, whose region goes into the model slot.
  void preview_scene(std::uint32_t animation_slot, std::uint32_t model_slot, std::uint32_t object_slot,
                     std::uint32_t light);
  // The object turned by the held turn buttons of the player's pad: +60 and
  // -60 angle units a frame, wrapping.
  void preview_turn(std::uint32_t object, std::uint32_t pad);
  // One frame of the preview: its animation, the first pad's turning, the
  // custom skater's texture spooler.
  void preview_advance(std::uint32_t object);
  // The view record refreshed from the screen size, then the render pass.
  void preview_render(std::uint32_t object, std::uint32_t view);
  // The render pass of the object through the first view camera.
  void begin_preview_pass(std::uint32_t object, std::uint32_t view);
  // The release: the animation region and the object, then the custom
  // skater object or the model region.
  void preview_release_object(std::uint32_t animation_slot, std::uint32_t object_slot);
  void preview_release_model(std::uint32_t model_slot);
  // The name a built-in model's region is filed under: the model name cut
  // to 31 characters, its first character the digit of the player.
  static std::string preview_region_name(const std::string& model, std::uint32_t player);
  // The animation clock at normal speed, the first view camera at (0, y, z)
  // with no rotation, the previews' fog and the renderer's scene start.
  void preview_camera(std::int32_t y, std::int32_t z);
  // A 360-byte animated object lit by the light record, its +8 and +12
  // words 0; 0 when no storage could be had.
  std::uint32_t preview_object(std::uint32_t light);
  // The current custom slot's definition loaded for the custom skater of
  // the ordinal into a definition made and deleted for it (0 passed on when
  // its block cannot be had).
  void load_custom_definition(std::uint32_t ordinal);

  // ==== The stat editor: the stat page beside the player's turning skater
  // (stat_editor.cpp).
  std::uint32_t stat_screen_call(std::uint32_t unused, std::uint32_t result);  // 0x4B5BA0
  // 0x4B8090 StatEdit_Run: 0, or -1 when backed out (also when the screen
  // could not be allocated).
  std::uint32_t stat_run();
  std::uint32_t stat_construct(std::uint32_t object);                      // 0x4B7430
  void stat_setup_scene(std::uint32_t object);                             // 0x4B7B50
  void stat_load_fonts(std::uint32_t object);                              // 0x4B7960
  std::uint32_t stat_delete(std::uint32_t object, std::uint32_t flags);    // 0x4B77B0
  void stat_destroy(std::uint32_t object);                                 // 0x4B77D0
  void stat_draw(std::uint32_t object, std::int32_t x, std::int32_t y);   // 0x4B7F40
  void stat_update_skater(std::uint32_t object);                           // 0x4B8020
  std::uint32_t stat_step(std::uint32_t object);                           // 0x4B8080
  // The name font (+176, a centred copy of the loaded font 0x526ACC) and the
  // prompt font (+508, a left-aligned copy of 0x52544C) of the editor and
  // the stat editor at their scales (none: the loaded font's own).
  void fill_screen_fonts(std::uint32_t object, std::int32_t name_scale, std::optional<std::int32_t> prompt_scale);

  // ==== The personal page's object: built with its list, torn down
  // (personal_page.cpp); the page itself runs on SkaterWindows.
  std::uint32_t personal_construct(std::uint32_t page, std::int32_t x, std::int32_t y);  // 0x4288A0
  void personal_build_list(std::uint32_t page);                                          // 0x428CA0
  std::uint32_t personal_delete(std::uint32_t page, std::uint32_t flags);                // 0x428C80
  void personal_destroy(std::uint32_t page);                                             // 0x4292D0

  // ==== The create-a-skater editor: the personal, appearance, stat and
  // trick pages over the turning custom skater (create_editor.cpp,
  // create_editor_frame.cpp, create_editor_scene.cpp).
  // 0x4271A0 CreateEditor_ScreenCall: word 0 of the argument record is the
  // first page; the run's answer is stored at `result`.
  std::uint32_t editor_screen_call(std::uint32_t arguments, std::uint32_t result);
  // 0x428420 CreateEditor_Run: 0 finished, -1 backed out.
  std::uint32_t editor_run(std::uint32_t first_page, std::uint32_t single_page);
  std::uint32_t editor_construct(std::uint32_t screen_object, std::uint32_t first_page,
                                 std::uint32_t single_page);                            // 0x4271C0
  void editor_setup_scene(std::uint32_t screen_object);                                  // 0x427920
  void editor_load_fonts(std::uint32_t screen_object);                                   // 0x427BE0
  std::uint32_t editor_delete(std::uint32_t screen_object, std::uint32_t flags);         // 0x4277E0
  void editor_destroy(std::uint32_t screen_object);                                      // 0x427800
  void editor_set_page(std::uint32_t screen_object, std::uint32_t page);                 // 0x427DC0
  // 0x4280D0 CreateEditor_ChangeBuild: the stats re-based on a changed stat
  // set, with the placed free points kept and capped at 10.
  void editor_change_build(std::uint32_t screen_object);
  void appearance_highlight_first(std::uint32_t page);                                   // 0x42B4C0
  void editor_update_frame(std::uint32_t screen_object);                                 // 0x427E40
  void editor_show_buttons(std::uint32_t screen_object, std::uint32_t show);             // 0x4283F0
  void editor_draw(std::uint32_t screen_object, std::int32_t x, std::int32_t y);        // 0x4281E0
  std::uint32_t editor_update(std::uint32_t screen_object);                              // 0x4282D0: 0, 1, 2
  // The first pass of the editor's draw: the preview at the origin under
  // the camera the appearance page places (create_editor_scene.cpp).
  void editor_render_preview(std::uint32_t screen_object);

  // The page kit whose list and style-block helpers the pages' objects are
  // built with (set by the screens' aggregate).
  SkaterWindows* pages = nullptr;
 private:
  // The select screen's slot-list presses, card-list presses and questions
  // (create_select_flows.cpp).
  std::uint32_t select_slot_list_step(std::uint32_t object);
  void select_card_list_step(std::uint32_t object);
  void select_question_step(std::uint32_t object, std::uint32_t state);
  // A question opened at y with the text (into the scratch line) or with
  // the guest text; a box that cannot be had leaves the open-box word 0.
  void select_open_question(std::uint32_t object, const std::string& text, std::int32_t y);
  void select_open_guest_question(std::uint32_t object, std::uint32_t text, std::int32_t y);
  // The open question's answer this frame: 0 undecided, 1 yes, 2 no (also
  // when there is no box to ask).
  std::uint32_t select_poll_question(std::uint32_t object);
  void select_close_question(std::uint32_t object);
  void select_slot_reset(std::uint32_t object);
};

}  // namespace plankrun::runtime::frontend
