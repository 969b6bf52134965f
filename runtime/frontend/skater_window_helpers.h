#pragma once
// SkaterWindowHelpers: the widgets and small routines shared by the skater
// screens (player select, create-a-skater, options, trick and high-score
// screens): the colour swatch row, the stepping row and the number row, the
// turning model view and the initials window, and the appearance routines
// (preview lights, face textures, the model's colour chunk, the replay and
// career check). Its methods, one per replaced retail routine, reach guest
// memory, retail routines and the shared widgets through the screen part.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/create/create_color.h"
#include "runtime/frontend/screen_kit.h"

namespace plankrun::runtime::frontend {

namespace skater_widget_vtable {
inline constexpr std::uint32_t kColourText = 0x518528;
inline constexpr std::uint32_t kStepperRow = 0x51854C;
inline constexpr std::uint32_t kNumberRow = 0x51856C;
inline constexpr std::uint32_t kModelView = 0x518594;
inline constexpr std::uint32_t kInitialsWindow = 0x5185B4;
}  // namespace skater_widget_vtable

class SkaterWindowHelpers {
 public:
  SkaterWindowHelpers(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts,
                      WindowBase* windows, MenuToolkit* menus, create::CreateColor* colors)
      : screen(memory, services, fonts, windows, menus), colors(colors) {}

  // ==== The colour swatch row: a text, an 80 x 8 swatch of the chosen
  // entry of a hue, saturation, value table and blinking arrows while it is
  // highlighted (stepping_rows.cpp). Entry 0 is the custom colour.
  std::uint32_t colour_text_construct(std::uint32_t object, std::uint32_t id, std::uint32_t text,
                                      std::uint32_t properties, std::uint32_t colours, std::int32_t count,
                                      std::uint32_t left_arrow, std::uint32_t right_arrow);  // 0x418540
  std::uint32_t colour_text_delete(std::uint32_t object, std::uint32_t flags);                // 0x4185E0
  void colour_text_destroy(std::uint32_t object);                                             // 0x418600
  void colour_text_draw(std::uint32_t object);                                                // 0x418610
  // 0x4186F0: the custom hue and both scales, then the swatch recomputed.
  void colour_text_set_custom(std::uint32_t object, std::int32_t hue, std::int32_t saturation_scale,
                              std::int32_t value_scale);
  // 0x418720: entry `index` through the scales into three colour bytes.
  void colour_text_swatch(std::uint32_t object, std::int32_t index, std::uint32_t red_out, std::uint32_t green_out,
                          std::uint32_t blue_out);
  // 0x4187D0: the chosen entry's words as stored, -1 three times for entry 0.
  void colour_text_colour(std::uint32_t object, std::uint32_t hue_out, std::uint32_t saturation_out,
                          std::uint32_t value_out);
  void colour_text_set_index(std::uint32_t object, std::int32_t index);  // 0x418900
  std::uint32_t colour_text_index(std::uint32_t object);                 // 0x418970
  void colour_text_step(std::uint32_t object, std::uint32_t direction);  // 0x418980

  // ==== The stepping row: a caption and its options on one line, the chosen
  // one bright; stepping wraps over 1 .. count - 1 (stepping_rows.cpp).
  std::uint32_t stepper_construct(std::uint32_t object, std::uint32_t id, std::uint32_t properties,
                                  std::uint32_t labels, std::int32_t count, std::uint32_t chosen);  // 0x4189C0
  std::uint32_t stepper_delete(std::uint32_t object, std::uint32_t flags);                          // 0x418B20
  void control_destroy_thunk(std::uint32_t object);                                                 // 0x418B40
  void stepper_destroy(std::uint32_t object);                                                       // 0x418B50
  void stepper_position(std::uint32_t object, std::int32_t x, std::int32_t y);                      // 0x418B60
  void stepper_draw(std::uint32_t object);                                                          // 0x418B80
  void stepper_step(std::uint32_t object, std::uint32_t direction);                                 // 0x418D30

  // ==== The number row: a label and a number clamped to its range, shown in
  // column 1 (stepping_rows.cpp).
  std::uint32_t number_construct(std::uint32_t object, std::uint32_t id, std::uint32_t label, std::int32_t value,
                                 std::int32_t minimum, std::int32_t maximum, std::int32_t column_x,
                                 std::uint32_t properties, std::uint32_t column_properties, std::uint32_t left_arrow,
                                 std::uint32_t right_arrow);  // 0x418D80
  std::uint32_t number_delete(std::uint32_t object, std::uint32_t flags);  // 0x418E40
  void number_destroy(std::uint32_t object);
  std::uint32_t number_value(std::uint32_t object);                       // 0x418E70
  void number_set_value(std::uint32_t object, std::int32_t value);        // 0x418E80
  void number_step(std::uint32_t object, std::uint32_t direction);        // 0x418F20
  // The value's decimal text into column 1 of the row.
  void sprintf_number(std::uint32_t object, std::int32_t value);

  // The native of a virtual slot of the five widgets of this kit, run with
  // the words (a missing word counts as 0): true when it ran; false for any
  // other vtable word and for a slot the class does not provide.
  bool dispatch(std::uint32_t object, std::uint32_t slot, const std::vector<std::uint32_t>& words);

  // ==== The model view: one model of a resource file turning about its
  // vertical axis under its own camera and lights; and the initials window:
  // three one-letter texts 30 units apart (model_view.cpp).
  std::uint32_t model_view_construct(std::uint32_t object, std::uint32_t name, std::uint32_t camera,
                                     std::uint32_t view, std::uint32_t lights, std::int32_t x, std::int32_t y,
                                     std::int32_t z);  // 0x418FC0
  std::uint32_t model_view_delete(std::uint32_t object, std::uint32_t flags);  // 0x419140
  void model_view_destroy(std::uint32_t object);                               // 0x419160
  void model_view_update(std::uint32_t object);                                // 0x4191F0
  // The draw of the element slot, with the window's x and y offsets: the view
  // draws through its own camera and view record, so they move nothing.
  void model_view_draw(std::uint32_t object, std::int32_t x, std::int32_t y);  // 0x419220
  std::uint32_t initials_construct(std::uint32_t object, std::uint32_t font, std::int32_t x, std::int32_t y,
                                   std::int32_t start_x, std::int32_t start_y);  // 0x419290
  std::uint32_t initials_delete(std::uint32_t object, std::uint32_t flags);      // 0x419390
  void initials_destroy(std::uint32_t object);                                   // 0x4193B0
  // 0x4193C0: each letter's low byte as its text, empty for 0.
  void initials_set_letters(std::uint32_t object, std::uint32_t first, std::uint32_t second, std::uint32_t third);

  // ==== The appearance routines of the 3-D previews (skater_appearance.cpp).
  // 0x418200: the default lights, light 1 dimmer, light 2 brighter from a
  // fixed direction, the back colour half again as strong.
  void light_defaults(std::uint32_t record);
  // 0x4182E0: the texture-set entry and character slot of a face.
  void colour_indices(std::uint32_t character, std::uint32_t selector, std::uint32_t entry_out,
                      std::uint32_t slot_out);
  // 0x418330: the data of the first colour chunk of a chunk run, 0 at its end
  // tag (and for a run that leaves guest memory or does not move forward).
  std::uint32_t find_rgbs_chunk(std::uint32_t first);
  // 0x418360: the material of the face part that scores highest, 0 for a
  // custom skater or when none scores above 0.
  std::uint32_t busiest_material(std::uint32_t character, std::uint32_t object);
  // 0x418480: the face bitmap of the character loaded into the material.
  void load_face_bitmap(std::uint32_t material, std::uint32_t character, std::uint32_t selector);
  // 0x419420: 1 while a replay runs, or on a competition level in game mode 1.
  std::uint32_t in_replay_career();

  ScreenKit screen;
  create::CreateColor* colors;  // the screens' own colour kit

 private:
  // Runs `destroy`, then frees the object when bit 0 of the flags is set;
  // answers the object.
  std::uint32_t destroy_and_free(std::uint32_t object, std::uint32_t flags,
                                 void (SkaterWindowHelpers::*destroy)(std::uint32_t));
  // The entry and slot of a character's face for the selector.
  std::pair<std::uint32_t, std::uint32_t> face_indices(std::uint32_t character, std::uint32_t selector);
  bool dispatch_colour_text(std::uint32_t object, std::uint32_t slot, std::uint32_t a, std::uint32_t b);
  bool dispatch_stepper(std::uint32_t object, std::uint32_t slot, std::uint32_t a, std::uint32_t b);
  bool dispatch_number(std::uint32_t object, std::uint32_t slot, const std::vector<std::uint32_t>& words);
  bool dispatch_model_view(std::uint32_t object, std::uint32_t slot, std::uint32_t a);
  bool dispatch_initials(std::uint32_t object, std::uint32_t slot, std::uint32_t a, std::uint32_t b);
};

}  // namespace plankrun::runtime::frontend
