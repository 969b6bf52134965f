// Glass bits: the triangular shards of a shattered world object. They fly
// with the object's velocity, fall, bounce twice on the floor with a random
// tilt, glint now and then while still bouncing and fade to black after a
// random lifetime.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bitkit/glass_layout.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

constexpr std::uint32_t kGlassVtable = 0x51847C;
// Positions and speeds have 12 fraction bits and y grows downward, so this adds about 2.4 units a
// frame to the fall.
constexpr std::int32_t kGravity = 10000;
constexpr std::int32_t kBounceLift = -10000;
// The brightest base channel, 63, reaches zero in 16 steps of 4.
constexpr std::uint32_t kFadeStep = 4;
constexpr std::uint8_t kGlint[3] = {48, 48, 64};

}  // namespace

// 0x406E30 CGlassBit_Construct
std::uint32_t BitKit::glass_construct(std::uint32_t bit, std::uint32_t position, std::uint32_t velocity,
                                      std::int32_t floor_y, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                      std::int32_t sx, std::int32_t sy, std::int32_t sz) {
  auto& memory = bridge.memory;
  construct_as(bit, kBitClass);
  for (std::uint32_t i = 0; i < 9; ++i) views::set_word_at(memory, bit + glass::kCorners + 4 * i, 0);
  // Stored after the base construction so that the glass table is the one that remains.
  views::set_word_at(memory, bit + bit::kVtable, kGlassVtable);
  attach_to(bit, kGlassList);
  // The centre is only recorded here: glass_move shifts the corners, and the display reads nothing
  // else for the shape.
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, bit + bit::kPos + 4 * i, views::word_at(memory, position + 4 * i));
  const std::int32_t spread[3] = {sx, sy, sz};
  for (std::uint32_t c = 0; c < 3; ++c) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::int32_t s = spread[i];
      // A spread of 5 draws 0..10 and gives -5..5 whole units, scaled by 4096 below. The nine
      // draws go corner by corner in x, y, z order, before the draw for the life.
      const auto offset = static_cast<std::int32_t>(rnd(static_cast<std::uint32_t>(2 * s + 1))) - s;
      views::set_word_at(memory, bit + glass::corner(c) + 4 * i,
                         views::word_at(memory, position + 4 * i) + static_cast<std::uint32_t>(offset) * 4096u);
    }
  }
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, bit + bit::kVel + 4 * i, views::word_at(memory, velocity + 4 * i));
  views::set_word_at(memory, bit + glass::kFloorY, static_cast<std::uint32_t>(floor_y));
  const std::uint32_t colour[3] = {r, g, b};
  for (std::uint32_t i = 0; i < 3; ++i) {
    // Dropping two bits turns an 8-bit channel into a 6-bit one, 255 into 63. Inputs below 4
    // become 0.
    views::set_byte_at(memory, bit + glass::kBaseColour + i, (colour[i] & 0xFFu) >> 2);
    views::set_byte_at(memory, bit + glass::kShownColour + i, (colour[i] & 0xFFu) >> 2);
  }
  const std::uint32_t life = rnd(30);
  views::set_byte_at(memory, bit + glass::kFadeStep, kFadeStep);
  // The shard keeps its full colour for 30 to 59 moves before it starts to fade.
  views::set_half_at(memory, bit + bit::kLife, life + 30);
  return bit;
}

// 0x407010 CGlassBit_ScalarDelete
std::uint32_t BitKit::glass_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  // The destructor has to run first, since it still writes to the shard and unlinks it. Bit 0 of
  // the flags then asks for the deletion as well.
  glass_destruct(bit);
  if ((flags & 1) != 0) bit_delete(bit);
  return bit;
}

// 0x407030 CGlassBit_Destruct
void BitKit::glass_destruct(std::uint32_t bit) {
  views::set_word_at(bridge.memory, bit + bit::kVtable, kGlassVtable);
  delete_from(bit, kGlassList);
  bit_destruct(bit);
}

// 0x407050 CGlassBit_Move
// The shown colour is copied before the fade lowers the base, so it lags by
// one frame; the shard dies once its base colour is black.
void BitKit::glass_move(std::uint32_t bit) {
  auto& memory = bridge.memory;
  // The corners move by the velocity of the previous frame; the new one is worked out in vel and
  // stored further down.
  for (std::uint32_t c = 0; c < 3; ++c) vec3_add(bit + glass::corner(c), bit + bit::kVel);
  std::int32_t vel[3];
  for (std::uint32_t i = 0; i < 3; ++i) vel[i] = views::int_at(memory, bit + bit::kVel + 4 * i);
  const std::int32_t floor_y = views::int_at(memory, bit + glass::kFloorY);
  // The age field serves as the bounce counter here. It is read afresh at each use because a
  // bounce raises it partway through the move.
  const auto bounces = [&] { return static_cast<std::int16_t>(views::half_at(memory, bit + bit::kAge)); };

  // Only the first corner is tested against the floor, and being below it means having the larger
  // y.
  if (floor_y < views::int_at(memory, bit + glass::corner(0) + 4)) {
    if (bounces() > 1) {
      // With both bounces spent the shard stops falling and its sideways speed halves on each
      // move, so it slides to rest.
      vel[1] = 0;
    } else {
      // Each corner gets its own height, 0 to 49 units above the floor, which gives the new tilt
      // and lifts the shard clear of it.
      const auto lift = [&] { return static_cast<std::uint32_t>(floor_y) - rnd(50) * 4096u; };
      views::set_word_at(memory, bit + glass::corner(0) + 4, lift());
      views::set_word_at(memory, bit + glass::corner(1) + 4, lift());
      const std::uint32_t third = lift();
      views::set_half_at(memory, bit + bit::kAge, static_cast<std::uint32_t>(bounces() + 1));
      views::set_word_at(memory, bit + glass::corner(2) + 4, third);
      // A fall of 30000 becomes (-10000 - 30000) >> 2 = -10000, so a faster impact rebounds
      // higher.
      vel[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(kBounceLift) - static_cast<std::uint32_t>(vel[1])) >> 2;
    }
    vel[0] >>= 1;
    vel[2] >>= 1;
  } else {
    vel[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(vel[1]) + kGravity);
  }
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, bit + bit::kVel + 4 * i, static_cast<std::uint32_t>(vel[i]));

  // The random draw happens only while bounces remain, with one chance in five. The glint replaces
  // the shown colour alone, so the base colour returns on a later move.
  const bool glint = bounces() < 2 && rnd(5) == 0;
  for (std::uint32_t i = 0; i < 3; ++i) {
    views::set_byte_at(memory, bit + glass::kShownColour + i,
                       glint ? kGlint[i] : views::byte_at(memory, bit + glass::kBaseColour + i));
  }

  std::uint32_t life = views::half_at(memory, bit + bit::kLife);
  // The count stops at zero instead of wrapping, and the fade begins on the same move that reaches
  // it.
  if (life != 0) views::set_half_at(memory, bit + bit::kLife, --life);
  bool black = true;
  for (std::uint32_t i = 0; i < 3; ++i) {
    std::uint32_t channel = views::byte_at(memory, bit + glass::kBaseColour + i);
    if (life == 0) {
      const std::uint32_t step = views::byte_at(memory, bit + glass::kFadeStep);
      // A channel no larger than the step goes straight to 0, which keeps it from wrapping to a
      // bright value.
      channel = channel > step ? channel - step : 0;
      views::set_byte_at(memory, bit + glass::kBaseColour + i, channel);
    }
    // This is checked even while life remains, so a shard built with a black base dies on its
    // first move.
    black = black && channel == 0;
  }
  if (black) die(bit);
}

}  // namespace plankrun::runtime::bitkit
