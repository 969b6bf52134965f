// The base class of every bit: construction with its count, the default
// move (position, velocity, damping), position and random velocity, the
// per-byte colour reduction, and the separate non-bit root class.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bridge/guest_access.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

// 0x403F00 CBit_Construct
// Links, age, life and the flag bytes keep the zeros of CBit_New.
void BitKit::bit_construct(std::uint32_t bit) {
  auto& memory = bridge.memory;
  for (std::uint32_t i = 0; i < 9; ++i) views::set_word_at(memory, bit + bit::kPos + 4 * i, 0);
  for (std::uint32_t i = 0; i < 3; ++i) views::set_byte_at(memory, bit + bit::kDampShift + i, 0);
  views::set_word_at(memory, bit + bit::kVtable, kBitClass.vtable);
  for (std::uint32_t i = 0; i < 3; ++i) views::set_byte_at(memory, bit + bit::kDampShift + i, 1);
  views::set_global_word(memory, kBitCount, views::global_word(memory, kBitCount) + 1);
}

// 0x403F70 CBit_Destruct
void BitKit::bit_destruct(std::uint32_t bit) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, bit + bit::kVtable, kBitClass.vtable);
  views::set_global_word(memory, kBitCount, views::global_word(memory, kBitCount) - 1);
}

// 0x403F50 CBit_ScalarDelete
std::uint32_t BitKit::bit_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  return scalar_delete_as(bit, flags, kBitClass);
}

// 0x403F90 CBit_Move
// With the constructor's shifts of 1, each axis of the velocity halves.
void BitKit::bit_move(std::uint32_t bit) {
  vec3_add(bit + bit::kPos, bit + bit::kVel);
  vec3_add(bit + bit::kVel, bit + bit::kAccel);
  vec3_decay_shift(bit + bit::kVel, bit + bit::kDampShift);
}

// 0x403EA0 CBit_SetPos
void BitKit::set_pos(std::uint32_t bit, std::uint32_t v) {
  for (std::uint32_t i = 0; i < 3; ++i) {
    views::set_word_at(bridge.memory, bit + bit::kPos + 4 * i, views::word_at(bridge.memory, v + 4 * i));
  }
}

// 0x403EC0 CBit_SetRandomVelocity
// Three draws, x then y then z, each in -range..range units of 4096.
void BitKit::set_random_velocity(std::uint32_t bit, std::int32_t range) {
  const std::uint32_t n = 2 * static_cast<std::uint32_t>(range) + 1;
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t offset = rnd(n) - static_cast<std::uint32_t>(range);
    views::set_word_at(bridge.memory, bit + bit::kVel + 4 * i, offset << 12);
  }
}

// 0x403CA0 Bit_ReduceRGB
// Each colour byte below the amount (a signed comparison) becomes 0, any
// other drops by it, kept to 8 bits; the code byte stays.
void BitKit::reduce_rgb(std::uint32_t colour, std::int32_t amount) {
  std::uint32_t c = views::word_at(bridge.memory, colour);
  for (std::uint32_t shift = 0; shift < 24; shift += 8) {
    const auto byte = static_cast<std::int32_t>((c >> shift) & 0xFFu);
    const std::uint32_t reduced = byte < amount ? 0 : static_cast<std::uint32_t>(byte - amount) & 0xFFu;
    c = (c & ~(0xFFu << shift)) | (reduced << shift);
  }
  views::set_word_at(bridge.memory, colour, c);
}

// 0x40B3E0 CClass_Destruct
void BitKit::class_destruct(std::uint32_t object) {
  views::set_word_at(bridge.memory, object, kClassVtable);
}

// 0x40B3F0 CClass_ScalarDelete
// Not a bit: the storage goes back to the class allocator.
std::uint32_t BitKit::class_scalar_delete(std::uint32_t object, std::uint32_t flags) {
  class_destruct(object);
  if ((flags & 1) != 0) bridge.engine(kClassOpDelete, {object});
  return object;
}

// One frame older: the age counts up in 16 bits and a bit whose age (signed)
// reaches its life (unsigned) dies.
void BitKit::age_one_frame(std::uint32_t bit) {
  auto& memory = bridge.memory;
  const std::uint32_t age = (views::half_at(memory, bit + bit::kAge) + 1) & 0xFFFFu;
  views::set_half_at(memory, bit + bit::kAge, age);
  if (static_cast<std::int16_t>(age) >= static_cast<std::int32_t>(views::half_at(memory, bit + bit::kLife))) die(bit);
}

// Each vector helper takes the memory mode once for its nine accesses.
void BitKit::vec3_add(std::uint32_t d, std::uint32_t s) {
  guest::with_access(bridge.memory, [d, s](auto guest) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::uint32_t to = guest.template read<std::uint32_t>(d + 4 * i);
      guest.write(d + 4 * i, to + guest.template read<std::uint32_t>(s + 4 * i));
    }
  });
}

void BitKit::vec3_decay_shift(std::uint32_t v, std::uint32_t shifts) {
  guest::with_access(bridge.memory, [v, shifts](auto guest) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::int32_t value = guest.template read<std::int32_t>(v + 4 * i);
      const std::uint32_t shift = guest.template read<std::uint8_t>(shifts + i) & 31u;
      guest.write(v + 4 * i, static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(value >> shift));
    }
  });
}

void BitKit::thiscall(std::uint32_t address, std::uint32_t object, std::vector<std::uint32_t> words) {
  bridge.thiscall(address, object, std::move(words));
}

}  // namespace plankrun::runtime::bitkit
