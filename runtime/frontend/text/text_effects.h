#pragma once
// TextEffects: text effects that a font carries while it is drawn: falling and
// zooming texts. Its methods, one per replaced retail routine, work on guest
// memory through the bridge and reach other retail code by retail address.

#include <cstdint>

#include "runtime/frontend/text/font_tools.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::frontend {

// Effect objects in guest memory.
namespace effect {
inline constexpr std::uint32_t kBaseVtable = 0x5197B8;
inline constexpr std::uint32_t kFallingVtable = 0x5197DC;
inline constexpr std::uint32_t kZoomVtable = 0x519800;
inline constexpr std::uint32_t kCommonVtable = 0x5184B4;  // the common base of retail objects

// TextEffect (12 bytes).
inline constexpr std::uint32_t kPauseAware = 4;  // byte
inline constexpr std::uint32_t kEnabled = 8;

// FallingTextEffect (292 bytes): 32 glyph states of 8 bytes from 12.
inline constexpr std::uint32_t kStates = 12;
inline constexpr std::uint32_t kStateSize = 8;
inline constexpr std::uint32_t kStateCount = 32;
inline constexpr std::uint32_t kDelay = 0, kBloodDx = 2, kBloodDy = 4, kBloodAngle = 6;  // int16 each
inline constexpr std::uint32_t kFloor = 268, kCursor = 272, kScale = 276, kMoving = 280, kBlood = 284, kAge = 288;

// ZoomTextEffect (28 bytes).
inline constexpr std::uint32_t kState = 12, kCounter = 16, kCurrentScale = 20, kStartScale = 24;
}  // namespace effect

class TextEffects {
 public:
  TextEffects(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts)
      : bridge(memory, services), fonts(fonts) {}

  // A number 0..n - 1 from the retail generator.
  std::uint32_t rnd(std::uint32_t n);

  // The base class (0x4B94A0 .. 0x4B9720).
  std::uint32_t effect_construct(std::uint32_t object);
  void effect_destroy(std::uint32_t object);
  std::uint32_t effect_delete(std::uint32_t object, std::uint32_t flags);
  void effect_bind(std::uint32_t object, std::uint32_t font);
  void effect_unbind(std::uint32_t object, std::uint32_t font);
  void effect_position_default(std::uint32_t object, std::uint32_t x, std::uint32_t y);
  void effect_colour_default(std::uint32_t object, std::uint32_t red, std::uint32_t green, std::uint32_t blue);
  void effect_disable(std::uint32_t object);

  // The falling text: letters drop one after another, optionally leaving a
  // trail of blood in the strip each has fallen through.
  std::uint32_t falling_construct(std::uint32_t object);
  void falling_destroy(std::uint32_t object);
  std::uint32_t falling_delete(std::uint32_t object, std::uint32_t flags);
  void falling_set_blood(std::uint32_t object, std::uint32_t value);
  void falling_set_scale(std::uint32_t object, std::uint32_t scale);
  // Random delays and blood offsets, drawn in a fixed order (97 numbers).
  void falling_init(std::uint32_t object);
  void falling_update(std::uint32_t object);
  void falling_bind(std::uint32_t object, std::uint32_t font);
  void falling_position(std::uint32_t object, std::uint32_t x, std::uint32_t y);
  void falling_colour(std::uint32_t object, std::uint32_t red, std::uint32_t green, std::uint32_t blue);
  // 1 once a draw found every character landed (and then disabled).
  std::uint32_t falling_finished(std::uint32_t object);
  // The blood trail of one drawn character, clipped to its strip.
  void falling_glyph_done(std::uint32_t object, std::int32_t x, std::int32_t y, std::int32_t y2, std::uint32_t index);
  // The shared blood sprite: its fading, creation and destruction.
  void blood_sprite_update(std::uint32_t object);
  void blood_sprite_create();
  void blood_sprite_destroy();
  // The clipping rectangle back to the whole screen, or to a split half.
  void clear_clip();
  void clear_clip_for(std::uint32_t kind);

  // The zoom text: grows in, settles, holds and shrinks away, or grows back
  // turning red after zoom_start.
  std::uint32_t zoom_construct(std::uint32_t object);
  void zoom_destroy(std::uint32_t object);
  std::uint32_t zoom_delete(std::uint32_t object, std::uint32_t flags);
  void zoom_init(std::uint32_t object);
  void zoom_update(std::uint32_t object);
  void zoom_bind(std::uint32_t object, std::uint32_t font);
  void zoom_colour(std::uint32_t object, std::uint32_t red, std::uint32_t green, std::uint32_t blue);
  std::uint32_t zoom_finished(std::uint32_t object);
  void zoom_start(std::uint32_t object);

  pcplatform::PcKit bridge;
  FontTools* fonts;

 private:
  bool enabled(std::uint32_t object) const;
  // False when the effect is paused with the game or the replay.
  bool running(std::uint32_t object) const;
  // The final vtable of a destroyed effect; optionally freed.
  std::uint32_t retire(std::uint32_t object, std::uint32_t own_vtable, std::uint32_t flags);
  void clip(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
};

}  // namespace plankrun::runtime::frontend
