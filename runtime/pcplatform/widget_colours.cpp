// The colour and tint of a front-end widget's colour target, which the
// front end's draw code applies.

#include <bit>
#include <cmath>
#include <cstdint>

#include "runtime/pcplatform/menu_mouse_globals.h"
#include "runtime/pcplatform/net_game.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace menumouse;

constexpr std::uint32_t kColourTarget = 40;
constexpr std::uint32_t kTintTarget = 48;
constexpr std::uint32_t kTintFallbackTarget = 44;
constexpr std::uint32_t kTargetFlags = 5;
constexpr std::uint32_t kTargetRgb = 7;    // red, green, blue bytes
constexpr std::uint32_t kTargetTint = 40;  // three i16 Q12 factors
constexpr std::uint32_t kColourFlag = 1;
constexpr std::uint32_t kTintFlag = 2;

// The low 16 bits of the factor in Q12 (4096 = 1.0): the product in double
// precision truncated toward zero through a 64-bit integer, of which a
// product out of that integer's range, or not a number, gives 0.
std::uint32_t q12_factor(std::uint32_t bits) {
  const double product = static_cast<double>(std::bit_cast<float>(bits)) * 4096.0;
  if (std::isnan(product) || std::fabs(product) >= 0x1p63) return 0;
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(product)) & 0xFFFF;
}

}  // namespace

// 0x4DCB00 MenuWidget_SetColour
std::uint32_t NetGame::widget_set_colour(std::uint32_t widget, std::uint32_t red, std::uint32_t green,
                                         std::uint32_t blue) {
  auto& memory = bridge.memory;
  const std::uint32_t target = word(memory, widget + kColourTarget);
  set_byte(memory, target + kTargetFlags, kColourFlag);
  set_byte(memory, target + kTargetRgb, red);
  set_byte(memory, target + kTargetRgb + 1, green);
  set_byte(memory, target + kTargetRgb + 2, blue);
  return 0;
}

// 0x4DD6D0 MenuWidget_SetTint
std::uint32_t NetGame::set_tint(std::uint32_t widget, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  auto& memory = bridge.memory;
  std::uint32_t target = word(memory, widget + kTintTarget);
  if (target == 0) target = word(memory, widget + kTintFallbackTarget);
  set_byte(memory, target + kTargetFlags, byte(memory, target + kTargetFlags) | kTintFlag);
  set_half(memory, target + kTargetTint, q12_factor(red));
  set_half(memory, target + kTargetTint + 2, q12_factor(green));
  set_half(memory, target + kTargetTint + 4, q12_factor(blue));
  return 0;
}

}  // namespace plankrun::runtime::pcplatform
