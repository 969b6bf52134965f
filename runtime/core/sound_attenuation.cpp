// The two channel volumes and the "behind" mark of a sound at a place in the
// level, heard from the view being rendered.

#include "runtime/bridge/int_vector3_view.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/core/core_kit.h"
#include "runtime/core/core_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/guest_fields.h"

namespace plankrun::runtime::core {

namespace {

using guest::RuntimeIntVector3View;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_shl;
using mathkit::gte::wrap_sub;
using mathkit::views::component;

std::uint32_t u(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// The render views: 164-byte records, the current one's index in a word.
constexpr std::uint32_t kRenderViews = 0x55F7CC;
constexpr std::uint32_t kRenderViewSize = 164;
constexpr std::uint32_t kCurrentView = 0x55FA3C;
constexpr std::uint32_t kViewRotation = 112;  // i16 x 9, Q12, row by row; the position (units) is at +0

// The listener position, in the natives' scratch area.
constexpr std::uint32_t kListener = 0x7FF00820;

constexpr std::uint32_t kFullVolume = 0x0FFF0FFF;
constexpr std::int32_t kMaxVolume = 4095;
constexpr std::uint32_t kBehindFlag = 0x80000000;

}  // namespace

// 0x4CA690 Utils_CalculateSpatialAttenuation
// Bits 0..15 hold the low-half volume, 16..30 the high-half one, bit 31 the
// behind flag. A source on the +x side silences the low half, one on the -x
// side the high half; one behind is a sixteenth quieter.
std::uint32_t CoreKit::spatial_attenuation(std::uint32_t source, std::int32_t near, std::int32_t far) {
  auto& memory = bridge.memory;
  const std::uint32_t view = kRenderViews + kRenderViewSize * views::global_word(memory, kCurrentView);
  const RuntimeIntVector3View position(memory, view), from(memory, source);
  const std::int32_t vx = component(position, 0), vy = component(position, 1), vz = component(position, 2);
  views::set_vector(RuntimeIntVector3View(memory, kListener), u(wrap_shl(vx, 12)), u(wrap_shl(vy, 12)),
                    u(wrap_shl(vz, 12)));

  const std::int32_t d = crap_distance(source, kListener);
  if (d <= near) return kFullVolume;
  if (d >= far) return 0;
  const std::int32_t volume =
      checked_divide(wrap_mul(wrap_sub(far, d), kMaxVolume), far, "Utils_CalculateSpatialAttenuation");

  const guest::RuntimeGteRegisterFileView registers(memory);
  for (std::uint32_t i = 0; i < 9; ++i) {
    const std::int32_t element = mathkit::fields::i16_at(memory, view + kViewRotation + 2 * i);
    registers.set_matrix(guest::RuntimeGteRegisterFileView::kRotation, i / 3, i % 3, element);
  }
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t listener = component(position, i);
    // The retail shift is logical; its low 16 bits equal the arithmetic shift's.
    registers.set_ir(i, wrap_sub(component(from, i) >> 12, listener));
  }
  math.rtir();
  const std::int32_t x = registers.ir(0);
  const std::int32_t z = registers.ir(2);
  if (x == 0 && z == 0) return u(volume) | (u(volume) << 16);

  const std::uint32_t angle = u(wrap_sub(1024, math.ratan2(z, x))) & 0xFFF;  // 0 ahead (+z), 1024 on the +x side
  const std::int32_t sine = angle_sine(angle);
  const bool behind = angle >= 1025 && angle <= 3071;
  const std::int32_t v = behind ? volume - (volume >> 4) : volume;
  const std::int32_t shade = wrap_mul(sine, v) >> 12;
  const std::int32_t low = angle <= 2047 ? v - shade : v;
  const std::int32_t high = angle <= 2047 ? v : v + shade;
  return (u(high) << 16) | u(low) | (behind ? kBehindFlag : 0u);
}

}  // namespace plankrun::runtime::core
