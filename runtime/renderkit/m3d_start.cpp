// RenderKit's M3D start-up: the work-area pointers, the window ratio (the
// aspect correction of screens wider than 4:3), the fog range with its depth
// shift, the texture wibble sine table and the fog colour word.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;

namespace {

constexpr char kSetFogRange[] = "M3D_SetFogRange";
constexpr char kWindowRatio[] = "M3D_WindowRatio";

constexpr std::uint32_t kFaceWorkPointer = 0x5620BC, kFaceWorkArea = 0x562110;
constexpr std::uint32_t kSecondWorkPointer = 0x563A68, kSecondWorkArea = 0x562D90;

constexpr std::uint32_t kScratchWidth = 0x7FF01620, kScratchHeight = 0x7FF01624;
constexpr std::uint32_t kScreenWidth = 0x5620A0, kScreenHeight = 0x5620B8;
constexpr std::uint32_t kVerticalRatio = 0x563A6C, kHorizontalRatio = 0x563A70;

constexpr std::uint32_t kFogStart = 0x563A44, kFogEnd = 0x563A3C, kFogShift = 0x56209C;
constexpr std::uint32_t kFogStartCopy = 0x567CA4, kFogEndCopy = 0x567CA8, kFogShiftCopy = 0x567CAC;
constexpr std::uint32_t kDefaultFogStart = 6000, kDefaultFogRange = 2048;

constexpr std::uint32_t kSineTable = 0x563B3C;  // 16 amplitude rows of 64 steps
constexpr std::uint32_t kFogColour = 0x563A60;
constexpr std::uint32_t kDefaultFogColour = 0x80000000;

constexpr std::uint32_t kNotPowerOfTwoText = 0x533CCC;
constexpr std::uint32_t kScreenDimensions = 0x4F6D00;

constexpr std::uint32_t kOne = 4096;

// The shift c with range x 2^c near 4096: doubled while below 2048 before the
// step, halved while above 8193 before the step.
std::int32_t fog_shift(std::uint32_t range) {
  // Each loop tests the value from before its step. A range of 1024 goes through 2048 to 4096 and
  // gives 2, 4096 gives 0, and 16384 goes through 8192 to 4096 and gives -2.
  std::int32_t shift = 0;
  std::uint32_t e = range;
  if (e <= 4095) {
    std::uint32_t before;
    do {
      before = e;
      ++shift;
      e *= 2;
    } while (before < 2048);
  }
  // This also runs on what the doubling overshot: 3000 becomes 6000 with shift 1, then 3000 again
  // with shift 0.
  if (e >= 4097) {
    std::uint32_t before;
    do {
      before = e;
      --shift;
      e /= 2;
    } while (before > 8193);
  }
  return shift;
}

}  // namespace

// 0x4645F0 M3dInit_InitAtStart
void RenderKit::m3d_init_at_start() {
  auto& memory = bridge.memory;
  guest::write_scalar(memory, kFaceWorkPointer, kFaceWorkArea);
  guest::write_scalar(memory, kSecondWorkPointer, kSecondWorkArea);
  window_ratio(0, 0);
  // The defaults give a fog end of 6000 + 2048 = 8048 and a shift of 1.
  set_fog_range(0, kDefaultFogStart, kDefaultFogRange);

  const int precision = geometry.math.precision;
  for (std::uint32_t step = 0; step < 64; ++step) {
    // A full turn is 4096 angle units, so 64 steps of 64 units cover one period.
    const std::int32_t sine = mathkit::q12::angle_sine(64 * step, precision);
    for (std::uint32_t row = 0; row < 16; ++row) {
      // Each row holds row/16 of the full sine: for a sine of 4096, row 0 gives 0, row 8 gives
      // 2048 and row 15 gives 3840. The cast back to signed comes before the shift, so negative
      // sines keep their sign.
      const auto product = static_cast<std::int32_t>(row * static_cast<std::uint32_t>(sine));
      // A row takes 64 entries of 2 bytes, hence the stride of 128.
      fields::set_i16_at(memory, kSineTable + 128 * row + 2 * step, product >> 4);
    }
  }
  guest::write_scalar(memory, kFogColour, kDefaultFogColour);
}

// 0x464690 M3D_WindowRatio
void RenderKit::window_ratio(std::uint32_t, std::uint32_t) {
  // Both arguments are ignored; the size is asked from the engine through two scratch words.
  auto& memory = bridge.memory;
  bridge.engine(kScreenDimensions, {kScratchWidth, kScratchHeight});
  core.take_scripted_word(kScratchWidth, kScreenDimensions);
  core.take_scripted_word(kScratchHeight, kScreenDimensions);
  const std::uint32_t w = fields::u32_at(memory, kScratchWidth);
  const std::uint32_t h = fields::u32_at(memory, kScratchHeight);
  guest::write_scalar(memory, kScreenWidth, w);
  guest::write_scalar(memory, kScreenHeight, h);
  // Compares w/h with 4/3 without dividing. At 1280 by 720, 3840 exceeds 2880, and the horizontal
  // ratio becomes 15728640 / 2880 = 5461 while the vertical one stays 4096.
  if (3 * w > 4 * h) {
    guest::write_scalar(memory, kVerticalRatio, kOne);
    guest::write_scalar(memory, kHorizontalRatio, checked_divide_unsigned(3 * (w << 12), 4 * h, kWindowRatio));
  } else {
    guest::write_scalar(memory, kHorizontalRatio, kOne);
    // The shift by 14 combines the factor 4 with the Q12 scale. At 1280 by 1024 this gives
    // 16777216 / 3840 = 4369; exactly 4:3 also comes here and gives 4096.
    guest::write_scalar(memory, kVerticalRatio, checked_divide_unsigned(h << 14, 3 * w, kWindowRatio));
  }
}

// 0x464710 M3D_SetFogRange
void RenderKit::set_fog_range(std::uint32_t, std::uint32_t start, std::uint32_t range) {
  auto& memory = bridge.memory;
  // A power of two has a single bit set, so 2048 & 2047 is 0. Other ranges are reported and still
  // used, and 0 passes this test, which is why it is checked on its own.
  if ((range & (range - 1)) != 0) bridge.services.assert_failed(kNotPowerOfTwoText);
  // A range of 0 has no shift: the doubling never reaches 2048.
  if (range == 0) throw RetailFailure(std::string("endless loop in ") + kSetFogRange + ": a fog range of 0");
  // Nothing is written before this point, so a refused range leaves the earlier fog values in
  // place.
  guest::write_scalar(memory, kFogStart, start);
  guest::write_scalar(memory, kFogEnd, start + range);
  const std::int32_t shift = fog_shift(range);
  guest::write_scalar(memory, kFogShift, shift);
  // The second set of words has to match the first, so a change to one belongs in both.
  guest::write_scalar(memory, kFogEndCopy, start + range);
  guest::write_scalar(memory, kFogStartCopy, start);
  guest::write_scalar(memory, kFogShiftCopy, shift);
}

}  // namespace plankrun::runtime::renderkit
