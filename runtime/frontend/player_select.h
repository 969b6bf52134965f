#pragma once
// PlayerSelect: the player select screen with its bio, medal, prompt and load
// widgets and the rotating 3-D skater preview. Its methods, one per replaced
// retail routine, reach guest memory, retail routines and the shared widgets
// through the screen part.

#include <cstdint>

#include "runtime/frontend/screen_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class PlayerSelect {
 public:
  PlayerSelect(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
               MenuToolkit* menus, skater::SkaterManager* skaters)
      : screen(memory, services, fonts, windows, menus), skaters(skaters) {}

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster

  // ==== The widgets that several screens build by retail address: the money
  // counter, the medal row, the button prompt and the sliding text flag. Each
  // takes the widget's guest address first.

  // 0x4A1440 ScoreCounter_Construct: the target not capped, the shown value 0.
  std::uint32_t counter_construct(std::uint32_t counter, std::int32_t value, std::uint32_t font, std::int32_t x,
                                  std::int32_t y);
  // 0x4A1510 ScoreCounter_ScalarDelete
  std::uint32_t counter_delete(std::uint32_t counter, std::uint32_t flags);
  // 0x4A1530 ScoreCounter_Destroy
  void counter_destroy(std::uint32_t counter);
  // 0x4A1540 ScoreCounter_SetValue: at most 999999, negative values kept.
  void counter_set_value(std::uint32_t counter, std::int32_t value);
  // 0x4A1560 ScoreCounter_Draw: in fixed-pitch cells.
  void counter_draw(std::uint32_t counter, std::int32_t x_offset, std::int32_t y_offset);
  // 0x4A15A0 ScoreCounter_Update: half the way to the target, then its text.
  void counter_update(std::uint32_t counter);

  // 0x4A1670 MedalWindow_Construct
  std::uint32_t medal_construct(std::uint32_t window, std::uint32_t font, std::int32_t x, std::int32_t y,
                                std::int32_t start_x, std::int32_t start_y);
  // 0x4A1880 MedalWindow_Delete
  std::uint32_t medal_delete(std::uint32_t window, std::uint32_t flags);
  // 0x4A18A0 MedalWindow_Destroy
  void medal_destroy(std::uint32_t window);
  // 0x4A19F0 MedalWindow_Draw: one medal cell per level of the row, even when hidden.
  void medal_draw(std::uint32_t window, std::int32_t x_offset, std::int32_t y_offset);
  // 0x4A1B00 MedalWindow_Update: the counters follow the current character's career.
  void medal_update(std::uint32_t window);

  // 0x4A1B40 PromptWindow_Construct
  std::uint32_t prompt_construct(std::uint32_t window, std::uint32_t key_name, std::uint32_t text, std::uint32_t font,
                                 std::int32_t x, std::int32_t y, std::int32_t start_x, std::int32_t start_y);
  // 0x4A1DD0 PromptWindow_Delete
  std::uint32_t prompt_delete(std::uint32_t window, std::uint32_t flags);
  // 0x4A1DF0 PromptWindow_Destroy
  void prompt_destroy(std::uint32_t window);
  // 0x4A1E00 PromptWindow_GetWidth: key image, text and the 4-pixel gap.
  std::int32_t prompt_width(std::uint32_t window);
  // 0x4A1EB0 PromptWindow_SetString: the layout stays.
  void prompt_set_string(std::uint32_t window, std::uint32_t text);
  // The width of a text or sprite element; 0, with one log line, for a
  // missing element or one of another class.
  std::int32_t child_width(std::uint32_t element);

  // 0x4A1ED0 TextFlagElement_Construct: a non-zero flag halves the distance
  // each frame, else a quarter of it.
  std::uint32_t flag_construct(std::uint32_t element, std::uint32_t text, std::uint32_t font, std::uint32_t flag,
                               std::int32_t x, std::int32_t y, std::int32_t start_x, std::int32_t start_y);
  // 0x4A1F20 TextFlagElement_Delete
  std::uint32_t flag_delete(std::uint32_t element, std::uint32_t flags);
  // 0x4A1F40 TextFlagElement_Destroy
  void flag_destroy(std::uint32_t element);
  // 0x4A1F50 TextFlagElement_Update: the easing without the element hook.
  void flag_update(std::uint32_t element);
};

}  // namespace plankrun::runtime::frontend
