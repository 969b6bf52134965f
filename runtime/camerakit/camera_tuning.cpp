// The camera tuning block's start-up initialisers, each storing one constant
// triple (three 20.12 words, three 16-bit values or three bytes) in its
// retail order, and the camera-point clears between levels.

#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"

namespace plankrun::runtime::camerakit {

namespace views = core::views;

namespace {

// Writes the camera's starting constants straight into fixed addresses of the game's memory. Each
// tuning method packs a width, three addresses and three values into one Triple and passes it to
// store, which writes them in array order. The addresses of the tuning methods don't overlap, so
// the methods can run in any order. The two clears zero the point count, and the second also
// resets the distance, pitch and height settings that CameraKit::update reads back on each frame.
struct Triple {
  std::uint32_t width;  // 4, 2 or 1 bytes
  std::uint32_t address[3];
  std::uint32_t value[3];
};

// The masks keep the low bits that fit the width, so a negative value would be stored in two's
// complement. A width other than 4, 2 or 1 writes nothing.
void store(flat_memory::RetailMemory& memory, const Triple& t) {
  for (std::uint32_t i = 0; i < 3; ++i) {
    if (t.width == 4) views::set_word_at(memory, t.address[i], t.value[i]);
    if (t.width == 2) views::set_half_at(memory, t.address[i], t.value[i] & 0xFFFF);
    if (t.width == 1) views::set_byte_at(memory, t.address[i], t.value[i] & 0xFF);
  }
}

// Turns -400 << 12, which is -1638400, into the word 0xFFE70000. Without the cast a negative
// constant would be a narrowing error inside the braces of Triple.
constexpr std::uint32_t k(std::int32_t value) { return static_cast<std::uint32_t>(value); }

constexpr std::uint32_t kPointCount = 0x55FAE4;
constexpr std::uint32_t kDistance = 0x524A40, kPitch = 0x524A44, kHeight = 0x524A48;

}  // namespace

// Value i belongs to address i, so a change of write order has to move both together.
#define PN_CAMERA_TUNING(name, width, a0, a1, a2, v0, v1, v2) \
  void CameraKit::name() { store(bridge.memory, Triple{width, {a0, a1, a2}, {k(v0), k(v1), k(v2)}}); }

// The first address here is the middle word of its block, so -400 lands in the second component
// and is written first.
PN_CAMERA_TUNING(tune_0040ed80, 4, 0x55F7AC, 0x55F7A8, 0x55F7B0, -400 << 12, 0, 0)
PN_CAMERA_TUNING(tune_0040edb0, 4, 0x55F9C4, 0x55F9C0, 0x55F9C8, -100 << 12, 0, 0)
PN_CAMERA_TUNING(tune_0040ede0, 4, 0x55F798, 0x55F79C, 0x55F7A0, 0, -160 << 12, -950 << 12)
PN_CAMERA_TUNING(tune_0040ee10, 4, 0x55F9E4, 0x55F9E0, 0x55F9E8, -100 << 12, 0, 0)
PN_CAMERA_TUNING(tune_0040ee40, 4, 0x55F778, 0x55F77C, 0x55F780, 0, -150 << 12, 650 << 12)
PN_CAMERA_TUNING(tune_0040ee70, 4, 0x55FA0C, 0x55FA08, 0x55FA10, -100 << 12, 0, 0)
PN_CAMERA_TUNING(tune_0040eea0, 4, 0x55F768, 0x55F76C, 0x55F770, 0, -1100 << 12, 1300 << 12)
PN_CAMERA_TUNING(tune_0040eed0, 4, 0x55F998, 0x55F99C, 0x55F9A0, 0, -100 << 12, -800 << 12)
PN_CAMERA_TUNING(tune_0040ef00, 4, 0x55F9B0, 0x55F9B4, 0x55F9B8, 0, -2250 << 12, 400 << 12)
PN_CAMERA_TUNING(tune_0040ef30, 4, 0x55F980, 0x55F984, 0x55F988, 0, -100 << 12, -300 << 12)
PN_CAMERA_TUNING(tune_0040ef60, 4, 0x55F758, 0x55F75C, 0x55F760, 0, 100 << 12, -28000 << 12)
PN_CAMERA_TUNING(tune_0040ef90, 4, 0x55F9FC, 0x55F9F8, 0x55FA00, -100 << 12, 0, 0)
PN_CAMERA_TUNING(tune_0040f0b0, 4, 0x55F9D4, 0x55F9D0, 0x55F9D8, -110 << 12, 0, 0)
// The shake kinds' amplitudes, decays and speeds.
PN_CAMERA_TUNING(tune_0040efc0, 2, 0x55F792, 0x55F794, 0x55F796, 25, 0, 50)
PN_CAMERA_TUNING(tune_0040eff0, 2, 0x55F78C, 0x55F788, 0x55F78A, 30, 0, 0)
PN_CAMERA_TUNING(tune_0040f020, 2, 0x55F994, 0x55F990, 0x55F992, 25, 0, 0)
PN_CAMERA_TUNING(tune_0040f050, 1, 0x55F9BD, 0x55F9BC, 0x55F9BE, 0, 3, 3)
PN_CAMERA_TUNING(tune_0040f080, 2, 0x55F752, 0x55F750, 0x55F754, 0, 600, 600)

#undef PN_CAMERA_TUNING

// 0x411EF0 CameraPoints_Clear
void CameraKit::points_clear() { views::set_global_word(bridge.memory, kPointCount, 0); }

// 0x411F00 CameraPoints_ClearAndResetTuning
// The camera settings return to their defaults; the tuning block stays.
void CameraKit::points_clear_and_reset_tuning() {
  auto& memory = bridge.memory;
  views::set_global_word(memory, kPointCount, 0);
  views::set_global_word(memory, kDistance, 290);
  views::set_global_word(memory, kPitch, 150);
  // Stored as a plain whole number, unlike the 20.12 tuning words; update shifts it left by 12
  // when it builds the look offset.
  views::set_global_word(memory, kHeight, k(-108));
}

}  // namespace plankrun::runtime::camerakit
