// Sparks: the spark parameter globals that callers load before making a
// batch, the randomised launch velocity, and the point particle that falls,
// slows, fades and dies after a random lifetime.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

// The spark parameter globals.
constexpr std::uint32_t kTrajectory = 0x55F6C4;  // 3 x i16: pitch, yaw, z
constexpr std::uint32_t kCone = 0x55F718;        // 3 x i16 spread
constexpr std::uint32_t kSizeWord = 0x5244E0;    // width low, height high
constexpr std::uint32_t kSemiTransparentFlag = 0x5244E4;
constexpr std::uint32_t kColour = 0x5244E8;      // r, g, b bytes
constexpr std::uint32_t kFadeStep = 0x5244EC;    // r, g, b bytes
constexpr std::uint32_t kScratch = 0x7FF01480;   // the jittered trajectory

// Spark fields beyond the base bit.
constexpr std::uint32_t kPrimTag = 60;
constexpr std::uint32_t kColourBytes = 64;  // red, green, blue
constexpr std::uint32_t kPrimCode = 67;
constexpr std::uint32_t kPrimSize = 68;
constexpr std::uint32_t kFadeBytes = 72;
constexpr std::uint32_t kFloorY = 76;

constexpr std::uint32_t kDotCode = 0x68;
constexpr std::uint32_t kTileCode = 0x60;
constexpr std::uint32_t kDotTag = 0x02000000;
constexpr std::uint32_t kTileTag = 0x03000000;

// A 3 x 16-bit vector copied as one word and one half.
void copy_short_vector(flat_memory::RetailMemory& memory, std::uint32_t to, std::uint32_t from) {
  views::set_word_at(memory, to, views::word_at(memory, from));
  views::set_half_at(memory, to + 4, views::half_at(memory, from + 4));
}

void copy_bytes3(flat_memory::RetailMemory& memory, std::uint32_t to, std::uint32_t from) {
  for (std::uint32_t i = 0; i < 3; ++i) views::set_byte_at(memory, to + i, views::byte_at(memory, from + i));
}

void store_bytes3(flat_memory::RetailMemory& memory, std::uint32_t to, std::uint32_t r, std::uint32_t g,
                  std::uint32_t b) {
  views::set_byte_at(memory, to, r & 0xFFu);
  views::set_byte_at(memory, to + 1, g & 0xFFu);
  views::set_byte_at(memory, to + 2, b & 0xFFu);
}

}  // namespace

// 0x406070 Bit_SetSparkTrajectory
void BitKit::set_spark_trajectory(std::uint32_t v) { copy_short_vector(bridge.memory, kTrajectory, v); }

// 0x406090 Bit_SetSparkTrajectoryCone
void BitKit::set_spark_cone(std::uint32_t v) { copy_short_vector(bridge.memory, kCone, v); }

// 0x4060B0 Bit_CalculateSparkVelocity
// A zero cone component draws no random number; z is jittered but takes no
// part in the direction.
void BitKit::calculate_spark_velocity(std::uint32_t out, std::int32_t speed) {
  auto& memory = bridge.memory;
  copy_short_vector(memory, kScratch, kTrajectory);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t cone = static_cast<std::int16_t>(views::half_at(memory, kCone + 2 * i));
    if (cone == 0) continue;
    const std::uint32_t spread = rnd(static_cast<std::uint32_t>(cone)) - static_cast<std::uint32_t>(cone >> 1);
    views::set_half_at(memory, kScratch + 2 * i, (views::half_at(memory, kScratch + 2 * i) + spread) & 0xFFFFu);
  }
  core.direction_from_angles(out, speed, kScratch);
}

// 0x406160 Bit_SetSparkSize
// A size past 15 is reported and stored all the same.
void BitKit::set_spark_size(std::uint32_t size) {
  if (size >= 16) bridge.services.assert_failed(kSparkSizeText);
  views::set_global_word(bridge.memory, kSizeWord, size | size << 16);
}

// 0x4061C0 Bit_SetSparkRGB
void BitKit::set_spark_rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  store_bytes3(bridge.memory, kColour, r, g, b);
}

// 0x4061E0 Bit_SetSparkFadeRGB
void BitKit::set_spark_fade_rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  store_bytes3(bridge.memory, kFadeStep, r, g, b);
}

// 0x406200 CSpark_Construct
// Size 1 is a dot, any other size a tile of the size word. The floor is
// left to the caller.
std::uint32_t BitKit::spark_construct(std::uint32_t bit, std::uint32_t pos, std::int32_t speed,
                                      std::int32_t gravity, std::uint32_t life_range) {
  auto& memory = bridge.memory;
  construct_as(bit, kSparkClass);
  const std::uint32_t size = views::global_word(memory, kSizeWord);
  const bool dot = (size & 0xFu) == 1;
  views::set_byte_at(memory, bit + kPrimCode, dot ? kDotCode : kTileCode);
  views::set_word_at(memory, bit + kPrimTag, dot ? kDotTag : kTileTag);
  views::set_word_at(memory, bit + kPrimSize, dot ? 1 : size);
  copy_bytes3(memory, bit + kColourBytes, kColour);
  copy_bytes3(memory, bit + kFadeBytes, kFadeStep);
  set_pos(bit, pos);
  calculate_spark_velocity(bit + bit::kVel, speed);
  views::set_word_at(memory, bit + bit::kAccel + 4, static_cast<std::uint32_t>(gravity));
  for (std::uint32_t i = 0; i < 3; ++i) views::set_byte_at(memory, bit + bit::kDampShift + i, 3);
  views::set_half_at(memory, bit + bit::kLife, rnd(life_range) & 0xFFFFu);
  if (views::global_byte(memory, kSemiTransparentFlag) != 0) {
    views::set_byte_at(memory, bit + kPrimCode, views::byte_at(memory, bit + kPrimCode) | 2);
  }
  return bit;
}

// 0x406300 CSpark_ScalarDelete
std::uint32_t BitKit::spark_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  return scalar_delete_as(bit, flags, kSparkClass);
}

// 0x406320 CSpark_Destruct
void BitKit::spark_destruct(std::uint32_t bit) { destruct_as(bit, kSparkClass); }

// 0x406330 CSpark_Move
// A spark that would pass its floor sits on it, x, z and the velocity held.
// The colour fades every move, the last one too, and wraps below 0.
void BitKit::spark_move(std::uint32_t bit) {
  auto& memory = bridge.memory;
  const std::uint32_t y = bit + bit::kPos + 4;
  const std::uint32_t vy = views::word_at(memory, bit + bit::kVel + 4);
  const auto next_y = static_cast<std::int32_t>(views::word_at(memory, y) + vy);
  const std::int32_t floor_y = views::int_at(memory, bit + kFloorY);
  if (floor_y != 0 && next_y > floor_y) {
    views::set_word_at(memory, y, static_cast<std::uint32_t>(floor_y));
  } else {
    views::set_word_at(memory, y, static_cast<std::uint32_t>(next_y));
    for (const std::uint32_t axis : {2u, 0u}) {
      const std::uint32_t at = bit + bit::kPos + 4 * axis;
      views::set_word_at(memory, at, views::word_at(memory, at) + views::word_at(memory, bit + bit::kVel + 4 * axis));
    }
    // A fixed damping shift of 3: the bit's shift bytes are not read.
    vec3_add(bit + bit::kVel, bit + bit::kAccel);
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::uint32_t vel = bit + bit::kVel + 4 * i;
      const std::int32_t t = views::int_at(memory, vel);
      views::set_word_at(memory, vel, static_cast<std::uint32_t>(t) - static_cast<std::uint32_t>(t >> 3));
    }
  }
  age_one_frame(bit);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t colour = bit + kColourBytes + i;
    views::set_byte_at(memory, colour,
                       (views::byte_at(memory, colour) - views::byte_at(memory, bit + kFadeBytes + i)) & 0xFFu);
  }
}

}  // namespace plankrun::runtime::bitkit
