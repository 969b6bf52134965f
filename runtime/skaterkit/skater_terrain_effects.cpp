// The skater's particles: sparks or debris and pad vibration while rolling
// on rough terrain, both growing with speed, and the burst of glass line
// sparks of a tag. Particle parameters, bits and their constructors are
// reached by retail address, in the order the game makes these calls.

#include <algorithm>

#include "runtime/bridge/scalar_views.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

namespace rec = guest::skater;
namespace views = core::views;

constexpr std::uint32_t kOrientationAngles = 0x14, kLandingTerrain = 0x30B0;
constexpr std::uint32_t kLiveBits = 0x55F72C;     // i32
constexpr std::uint32_t kEffectsBusy = 0x5244CC;  // u32
constexpr std::int32_t kMostLiveBits = 249;

constexpr std::uint32_t kSparkCone = 0x7FF00E40;    // i16[3]
constexpr std::uint32_t kGlassOffset = 0x7FF00E60;  // i32[3]
constexpr std::uint32_t kConeBytes = 6, kOffsetBytes = 12;

constexpr std::uint32_t kSetTrajectory = 0x406070, kSetTrajectoryCone = 0x406090, kSetSparkSize = 0x406160,
                        kSetSparkRgb = 0x4061C0, kSetSparkFadeRgb = 0x4061E0, kMemGetFree = 0x46F2C0,
                        kBitNew = 0x403D30, kSparkConstruct = 0x406200, kLineBitConstruct = 0x40B060,
                        kTagAcknowledged = 0x4DE5C0;
constexpr std::uint32_t kSparkBytes = 80, kLineBitBytes = 108;
constexpr std::uint32_t kSparkVelocity = 0x1C;
constexpr std::int32_t kSparkSpeed = 65536;  // slower rolls make neither sparks nor vibration

// With fine steps one game frame spans several updates. Spawning only in an update that completes
// a whole frame keeps the number of particles from rising with the update rate.
bool frame_incomplete(const flat_memory::RetailMemory& memory) {
  return framepacing::pacing().fine_steps && views::global_int(memory, physics::kWholeFrames) == 0;
}

// 249 live bits still allow a spawn and 250 do not. The count is tested once before a burst, so a
// burst may end above the limit.
bool too_many_bits(const flat_memory::RetailMemory& memory) {
  return views::global_int(memory, kLiveBits) > kMostLiveBits;
}

struct Terrain {
  std::uint32_t type, r, g, b, vibration;
};
constexpr Terrain kRoughTerrains[] = {{3, 128, 64, 32, 16320}, {5, 2, 160, 32, 9600}, {6, 160, 160, 160, 4480}};

// A null answer means the terrain is not rough, and callers use it as that test. The pointer leads
// into a constant table, so it stays valid.
const Terrain* rough(std::uint32_t type) {
  for (const Terrain& t : kRoughTerrains) {
    if (t.type == type) return &t;
  }
  return nullptr;
}

}  // namespace

// Aims the sparks along the skater's orientation within the cone given.
void SkaterKit::aim_sparks(std::uint32_t skater, std::int32_t spread, std::int32_t reach) {
  auto& memory = bridge.memory;
  // The angles are brought up to date first, because the trajectory call below is handed their
  // address inside the skater record.
  orientation_angles(skater);
  bridge.engine(kSetTrajectory, {skater + kOrientationAngles});
  views::set_half_at(memory, kSparkCone, static_cast<std::uint32_t>(spread));
  views::set_half_at(memory, kSparkCone + 2, static_cast<std::uint32_t>(reach));
  views::set_half_at(memory, kSparkCone + 4, 0);
  bridge.engine(kSetTrajectoryCone, {kSparkCone}, bytes_string(kSparkCone, kConeBytes));
}

// 0x495AF0 CBrolk__DoTerrainEffects
void SkaterKit::do_terrain_effects(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const std::int32_t s = speed(skater);
  const Terrain* terrain = rough(f.u32(kLandingTerrain));
  if (terrain != nullptr && !too_many_bits(memory)) {
    aim_sparks(skater, 512, 4096);
    bridge.engine(kSetSparkSize, {1});
    // The aim and the size are set even for a slow skater, and only the colours and the sparks
    // depend on speed. Moving this test up would drop retail calls.
    if (s <= kSparkSpeed) return;
    bridge.engine(kSetSparkRgb, {terrain->r, terrain->g, terrain->b});
    bridge.engine(kSetSparkFadeRgb, {0, 0, 0});
    // The word is 0 during the spawning and 1 afterwards, also when an incomplete frame spawns
    // nothing. A new exit between the two writes would have to set it back to 1.
    views::set_global_word(memory, kEffectsBusy, 0);
    if (!frame_incomplete(memory)) {
      for (int pass = 0; pass < 6; ++pass) {
        std::uint32_t bit = 0;
        // Free memory is asked for on each pass, as every spark uses some. A pass without a bit is
        // skipped and the later ones still try.
        if (static_cast<std::int32_t>(bridge.engine_value(kMemGetFree, {1})) > 10000) {
          bit = bridge.engine_value(kBitNew, {kSparkBytes});
        }
        if (bit == 0) continue;
        // The fourth word is the speed in whole units: 196608 >> 16 is 3. The test above makes it
        // at least 1.
        const std::uint32_t spark = bridge.engine_value(
            kSparkConstruct, {bit, f.at(rec::kPosition), 20, static_cast<std::uint32_t>(s >> 16), 20});
        // The skater's velocity is added to the one the constructor left, so the sparks travel
        // along with the skater.
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
          const std::uint32_t word = spark + kSparkVelocity + 4 * axis;
          views::set_word_at(memory, word, views::word_at(memory, word) + f.u32(rec::kVelocity + 4 * axis));
        }
      }
    }
    views::set_global_word(memory, kEffectsBusy, 1);
  }
  // Vibration does not depend on the particles: it is also reached when too many bits are live or
  // the frame is incomplete.
  if (s <= kSparkSpeed || terrain == nullptr) return;
  // The speed is above 65536 here, so the shift gives at least 16 and the division never meets
  // zero. For terrain 3 the value passed falls from 16320 / 16 = 1020 to 16320 / 64 = 255, where
  // it stays from a speed of 262144 up.
  const std::uint32_t steps = std::min(static_cast<std::uint32_t>(s) >> 12, 64u);
  vibrate(skater, 8, 1, terrain->vibration / steps);
}

// 0x493F40 Skater_SpawnTagGlass
void SkaterKit::spawn_tag_glass(std::uint32_t skater) {
  auto& memory = bridge.memory;
  // Leaving here also skips the acknowledgement at the end, so the tag is acknowledged only by a
  // call that got as far as the burst.
  if (too_many_bits(memory) || frame_incomplete(memory)) return;
  aim_sparks(skater, 450, 900);
  views::set_global_word(memory, kEffectsBusy, 0);
  views::set_word_at(memory, kGlassOffset, 0);
  views::set_word_at(memory, kGlassOffset + 4, 102400);  // 25 units along y
  views::set_word_at(memory, kGlassOffset + 8, 0);
  for (int piece = 0; piece < 9; ++piece) {
    const std::uint32_t bit = bridge.engine_value(kBitNew, {kLineBitBytes});
    // A piece that gets no memory is left out; the others and the acknowledgement still follow.
    if (bit == 0) continue;
    bridge.engine(kLineBitConstruct, {bit, skater, kGlassOffset, static_cast<std::uint32_t>(-40), 0x1000, 5},
                  bytes_string(kGlassOffset, kOffsetBytes));
  }
  views::set_global_word(memory, kEffectsBusy, 1);
  bridge.engine(kTagAcknowledged, {skater});
}

}  // namespace plankrun::runtime::skaterkit
