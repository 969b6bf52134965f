// Object sprites and the item flash. A sprite is a quad effect bit made on
// demand, turned to the object's orientation vector at its anchor and faded
// over the object's fade period; the flash tints the colour word in equal
// steps for a number of updates and then gives the saved colour back.

#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/world_arithmetic.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::half_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace record;

// Quad-bit routines reached by address.
constexpr std::uint32_t kBitNew = 0x403D30;               // CBit_New
constexpr std::uint32_t kQuadConstruct = 0x404590;        // CQuadBit_Construct
constexpr std::uint32_t kQuadSetTexture = 0x4046F0;       // CQuadBit_SetTexture
constexpr std::uint32_t kQuadFlagOn = 0x404810;           // CQuadBit_FlagOn
constexpr std::uint32_t kQuadSemiTransparent = 0x404840;  // CQuadBit_SetSemiTransparent
constexpr std::uint32_t kQuadOrient = 0x4048C0;           // CQuadBit_OrientUsing
constexpr std::uint32_t kQuadTransparency = 0x404860;     // CQuadBit_SetTransparency

constexpr std::uint32_t kEffectsBusy = 0x5244CC;    // 0 while the sprite's bit is made
constexpr std::uint32_t kSpriteTexture = 0x5344DC;  // retail texture record
constexpr std::uint32_t kSpriteBitSize = 108;
constexpr std::uint32_t kSpriteQuadFlag = 4;
constexpr std::uint32_t kSpriteHalf38 = 0x38;  // i16 of the sprite := 32
constexpr std::uint32_t kSpriteByte3A = 0x3A;  // byte of the sprite := 1

// The callee reads the normal through this scratch address.
constexpr std::uint32_t kOrientationScratch = 0x7FF01400;
constexpr std::int32_t kOrientBelow = -128;

constexpr std::uint32_t kNeutral = 0x80;
constexpr std::uint32_t kNeutralColour = 0x808080;
constexpr std::uint32_t kColourSaved = 0x1000000;     // bit 24 of the saved colour word
constexpr std::uint32_t kOverrideSaved = 0x2000000;   // bit 25: the override was set

std::int32_t s16_at(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return static_cast<std::int16_t>(half_at(memory, address));
}

std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16;
}

}  // namespace

// 0x480420 Object_WantSprite
void WorldKit::want_sprite(std::uint32_t object) {
  auto& memory = bridge.memory;
  set_half_at(memory, object + kState, half_at(memory, object + kState) | kSpriteWanted);
}

// 0x480430 Object_ReleaseSprite
void WorldKit::release_sprite(std::uint32_t object) {
  auto& memory = bridge.memory;
  const std::uint32_t sprite = word_at(memory, object + kSprite);
  set_half_at(memory, object + kState, half_at(memory, object + kState) & ~kSpriteWanted);
  if (sprite == 0) return;
  bridge.virtual_call(sprite, kDeleteSlot, {1});
  set_word_at(memory, object + kSprite, 0);
}

// 0x480460 Object_SpriteUpdate
// When no effect bit is free the sprite word stays 0 and nothing is set up,
// turned or faded; the next update tries again.
void WorldKit::sprite_update(std::uint32_t object) {
  auto& memory = bridge.memory;
  if ((half_at(memory, object + kState) & kSpriteWanted) == 0) {
    release_sprite(object);
    return;
  }
  std::uint32_t sprite = word_at(memory, object + kSprite);
  if (sprite == 0) {
    set_global_word(memory, kEffectsBusy, 0);
    const std::uint32_t bit = bridge.engine_value(kBitNew, {kSpriteBitSize});
    sprite = bit != 0 ? thiscall_value(kQuadConstruct, bit) : 0;
    set_word_at(memory, object + kSprite, sprite);
    set_global_word(memory, kEffectsBusy, 1);
    if (sprite == 0) return;
    thiscall(kQuadSetTexture, sprite, {kSpriteTexture, 0});
    thiscall(kQuadFlagOn, sprite, {kSpriteQuadFlag});
    thiscall(kQuadSemiTransparent, sprite);
    set_half_at(memory, sprite + kSpriteHalf38, 32);
    set_byte_at(memory, sprite + kSpriteByte3A, 1);
  }
  if (s16_at(memory, object + kOrientation + 2) < kOrientBelow) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      set_half_at(memory, kOrientationScratch + 2 * i, half_at(memory, object + kOrientation + 2 * i));
    }
    const std::uint32_t size = half_at(memory, object + kSpriteSize);
    thiscall(kQuadOrient, sprite, {object + kAnchor, kOrientationScratch, size, size, 0});
  }
  const std::int32_t period = s16_at(memory, object + kSpritePeriod);
  const std::int32_t age = s16_at(memory, object + kSpriteAge);
  const std::int32_t height = world_divide(static_cast<std::int32_t>(static_cast<std::uint32_t>(period - age) << 7),
                                           period);
  const std::int32_t level = (height > 0 ? height : 0) / 6;
  thiscall(kQuadTransparency, sprite, {static_cast<std::uint32_t>(level)});
}

// 0x47FE90 CItem__Flash
// frames 0 sets the colour at once (a running flash ends, any saved colour
// stays); frames below 0 fade in from neutral without saving; frames above 0
// flash out to neutral, saving the colour unless a flash already saved one.
void WorldKit::item_flash(std::uint32_t object, std::int32_t frames, std::uint32_t r, std::uint32_t g,
                          std::uint32_t b) {
  auto& memory = bridge.memory;
  const std::int32_t channels[] = {static_cast<std::int32_t>(r & 0xFF), static_cast<std::int32_t>(g & 0xFF),
                                   static_cast<std::int32_t>(b & 0xFF)};
  const auto set_override = [&] {
    set_half_at(memory, object + kFlags, half_at(memory, object + kFlags) | kColourOverride);
  };
  if (frames == 0) {
    set_half_at(memory, object + kFlashCounter, 0);
    set_override();
    set_word_at(memory, object + kColour, rgb(r, g, b));
    return;
  }
  if (frames < 0) {
    set_word_at(memory, object + kColour, kNeutralColour);
    const std::uint32_t count = (0u - static_cast<std::uint32_t>(frames)) & 0xFFFF;
    set_half_at(memory, object + kFlashCounter, count);
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::int32_t step = world_divide(channels[i] - static_cast<std::int32_t>(kNeutral),
                                             static_cast<std::int32_t>(count));
      set_half_at(memory, object + kFlashSteps + 2 * i, static_cast<std::uint32_t>(step));
    }
    set_override();
    return;
  }
  set_half_at(memory, object + kFlashCounter, static_cast<std::uint32_t>(frames) + 1);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t step = world_divide(static_cast<std::int32_t>(kNeutral) - channels[i], frames);
    set_half_at(memory, object + kFlashSteps + 2 * i, static_cast<std::uint32_t>(step));
  }
  const std::uint32_t saved = word_at(memory, object + kSavedColour);
  if ((saved & kColourSaved) == 0) {
    const std::uint32_t colour = word_at(memory, object + kColour) & 0xFFFFFF;
    const bool overridden = (half_at(memory, object + kFlags) & kColourOverride) != 0;
    set_word_at(memory, object + kSavedColour,
                overridden ? colour | kColourSaved | kOverrideSaved : colour + kColourSaved);
  }
  set_override();
  set_word_at(memory, object + kColour, rgb(r, g, b));
}

// 0x47FFC0 CItem__FlashUpdate
// Each channel steps within its own byte; the last update gives back the
// saved colour word whole and the override state it was saved with.
void WorldKit::item_flash_update(std::uint32_t object) {
  auto& memory = bridge.memory;
  const std::int32_t left = s16_at(memory, object + kFlashCounter);
  if (left == 0) return;
  const std::uint32_t flags = half_at(memory, object + kFlags) | kColourOverride;
  set_half_at(memory, object + kFlags, flags);
  set_half_at(memory, object + kFlashCounter, static_cast<std::uint32_t>(left - 1));
  const std::uint32_t colour = word_at(memory, object + kColour);
  std::uint32_t stepped = 0;
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t channel = (colour >> (8 * i)) + half_at(memory, object + kFlashSteps + 2 * i);
    stepped |= (channel & 0xFF) << (8 * i);
  }
  set_word_at(memory, object + kColour, stepped);
  if (left != 1) return;
  const std::uint32_t saved = word_at(memory, object + kSavedColour);
  set_word_at(memory, object + kColour, saved);
  const std::uint32_t override = (saved & kOverrideSaved) != 0 ? kColourOverride : 0;
  set_half_at(memory, object + kFlags, (flags & ~kColourOverride) | override);
  set_word_at(memory, object + kSavedColour, 0);
}

}  // namespace plankrun::runtime::worldkit
