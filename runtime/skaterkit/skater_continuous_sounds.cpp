// The skater's four looping sound voices kept in step with its physics state:
// the swept contact sound, the grind sound of the rail type, the rolling
// sound of the terrain (its volume and pitch following the speed) and the air
// sound, started at a speed-dependent volume and then fading. A voice word
// holds the playing voice or -1; voices start when their state is entered
// and stop in the first frame of any other state.

#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterkit/skater_step.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;

constexpr std::uint32_t kRollVolumePercent = 0x3084;   // u32
constexpr std::uint32_t kRollPitchPercent = 0x3088;    // u32
constexpr std::uint32_t kSweptVoice = 0x308C;          // i32
constexpr std::uint32_t kGrindVoice = 0x3090;          // i32
constexpr std::uint32_t kRollVoice = 0x3094;           // i32
constexpr std::uint32_t kAirVoice = 0x3098;            // i32
constexpr std::uint32_t kLoopPitch = 0x309C;           // u32
constexpr std::uint32_t kLoopVolume = 0x30A0;          // u32
constexpr std::uint32_t kRollTerrain = 0x30B4;         // u32
constexpr std::uint32_t kNoVoice = 0xFFFFFFFF;

constexpr std::uint32_t kStopVoice = 0x4AD9F0;         // SFX_StopVoice (voice)
constexpr std::uint32_t kSetFrequency = 0x4AD890;      // SFX_SetVoiceFrequency (voice, pitch)
constexpr std::uint32_t kUpdatePositional = 0x4AD950;  // Audio_UpdatePositionalSound (voice, left, right)
constexpr std::uint32_t kVolume = 0x2000;
constexpr std::uint32_t kSweptSound = 15, kAirSound = 7;
constexpr std::uint32_t kBadRailText = 0x536D00;
constexpr std::uint32_t kSpeedStat = 3;
constexpr std::int32_t kStateEightSpeed = 300000;
constexpr std::string_view kSoundsName = "CBrolk__HandleContinuousSounds";

// The grind sounds by rail type: with the grind variant flag set, and clear.
constexpr std::uint32_t kVariantGrindSounds[4] = {206, 12, 207, 208};
constexpr std::uint32_t kGrindSounds[4] = {11, 209, 211, 212};

std::uint32_t rolling_sound(std::uint32_t terrain) {
  switch (terrain) {
    case 1: return 73;
    case 2: return 1;
    case 3: return 33;
    case 4: return 169;
    case 5: return 61;
    case 6: return 72;
    case 8: return 57;
    case 12: return 55;
    case 13: return 56;
    case 14: return 105;
    case 15: return 119;
    default: return 0;
  }
}

// The 64-bit signed quotient of a 32-bit value.
std::int64_t wide_divide(std::int32_t dividend, std::int32_t divisor) {
  if (divisor == 0) division_by_zero(kSoundsName);
  return static_cast<std::int64_t>(dividend) / divisor;
}

std::int32_t floor_root(std::int32_t d) { return d < 1 ? 0 : mathkit::q12::floor_sqrt(d); }

}  // namespace

class ContinuousSounds : SkaterStep {
 public:
  ContinuousSounds(SkaterKit& kit, std::uint32_t skater) : SkaterStep(kit, skater) {}

  void run() {
    const std::uint32_t s = state();
    if (s == 5) {
      if (idle(kSweptVoice)) f.set32(kSweptVoice, play(kSweptSound));
    } else {
      stop(kSweptVoice);
    }
    if (s == 4) {
      if (idle(kGrindVoice)) start_grind();
    } else {
      stop(kGrindVoice);
    }
    if (s == 0 || s == 7) {
      start_roll();
    } else {
      stop(kRollVoice);
    }
    if (s == 1 || s == 2 || s == 8) {
      air(s);
    } else {
      stop(kAirVoice);
    }
    update_roll();
  }

 private:
  bool idle(std::uint32_t voice) const { return f.u32(voice) == kNoVoice; }
  std::uint32_t play(std::uint32_t sound) { return kit.bridge.engine_value(calls::kSfxPlay, {sound, kVolume, 0}); }
  void stop(std::uint32_t voice) {
    if (idle(voice)) return;
    kit.bridge.engine(kStopVoice, {f.u32(voice)});
    f.set32(voice, kNoVoice);
  }
  // The speed stat's scale Q (and Q / 16), the stat read again at every use.
  std::int32_t scale() { return wrap_add(wrap_mul(kit.profile_value(skater, kSpeedStat), 184320), 92160000) / 280; }
  std::int32_t scale16() { return scale() / 16; }
  std::int32_t root_of_speed() { return floor_root(kit.math.dot_q12(f.at(kVelocity), f.at(kVelocity))); }

  void start_grind() {
    const std::uint32_t rail = f.u32(rec::kRailSurface);
    if (rail > 3) {
      kit.bridge.services.assert_failed(kBadRailText);
      return;
    }
    f.set32(kGrindVoice, play(f.u32(rec::kGrindVariant) != 0 ? kVariantGrindSounds[rail] : kGrindSounds[rail]));
  }

  void start_roll() {
    const bool blocked = f.u32(rec::kBailFlag) != 0;
    if (!idle(kRollVoice) && (f.u32(kRollTerrain) != f.u32(kLandingTerrain) || blocked)) stop(kRollVoice);
    if (!idle(kRollVoice) || blocked) return;
    const std::uint32_t terrain = f.u32(kLandingTerrain);
    f.set32(kRollTerrain, terrain);
    f.set32(kRollVolumePercent, 100u);
    f.set32(kRollPitchPercent, 100u);
    if (terrain == 5) {
      f.set32(kRollVolumePercent, 40u);
      f.set32(kRollPitchPercent, 150u);
    }
    f.set32(kRollVoice, play(rolling_sound(terrain)));
  }

  void air(std::uint32_t s) {
    if (idle(kAirVoice)) {
      const std::int32_t v = s == 8 ? kStateEightSpeed : kit.speed(skater);
      const auto volume = static_cast<std::uint16_t>(wide_divide(wrap_mul(v, 200), scale16()));
      const std::uint32_t voice = kit.bridge.engine_value(calls::kSfxPlay, {kAirSound, volume * 2u / 3u, 0});
      f.set32(kAirVoice, voice);
      const auto g = static_cast<std::uint16_t>(
          wide_divide(static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << 11), scale()));
      const std::uint32_t pitch = g <= 400 ? 400u : g >= 1024 ? 1023u : g;
      f.set32(kLoopPitch, pitch);
      f.set32(kLoopVolume, static_cast<std::uint32_t>(volume));
      kit.bridge.engine(kSetFrequency, {voice, pitch});
    }
    if (idle(kAirVoice) || f.u32(kLoopVolume) == 0) return;
    const std::uint32_t volume = f.u32(kLoopVolume) - (f.u32(kLoopVolume) >> 5);
    f.set32(kLoopVolume, volume);
    kit.bridge.engine(kUpdatePositional, {f.u32(kAirVoice), volume, volume});
  }

  void update_roll() {
    if (idle(kRollVoice)) return;
    const std::int32_t r = root_of_speed();
    const std::int64_t pitch0 = wide_divide(static_cast<std::int32_t>(static_cast<std::uint32_t>(r) << 17), scale());
    const auto part = static_cast<std::uint32_t>(wide_divide(wrap_mul(r, 0x1FA00), scale16()));
    const std::uint32_t volume = part * f.u32(kRollVolumePercent) / 100u;
    kit.bridge.engine(kUpdatePositional, {f.u32(kRollVoice), volume, volume});
    const std::int64_t clamped = pitch0 < 700 ? 700 : pitch0 > 1023 ? 1023 : pitch0;
    const auto pitch = static_cast<std::uint32_t>(clamped) * f.u32(kRollPitchPercent) / 100u;
    kit.bridge.engine(kSetFrequency, {f.u32(kRollVoice), pitch});
    f.set32(kLoopPitch, pitch);
    f.set32(kLoopVolume, volume);
  }
};

// 0x49C970 CBrolk__HandleContinuousSounds
void SkaterKit::handle_continuous_sounds(std::uint32_t skater) { ContinuousSounds(*this, skater).run(); }

}  // namespace plankrun::runtime::skaterkit
