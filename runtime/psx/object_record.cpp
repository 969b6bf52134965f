#include "runtime/psx/object_record.h"

#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::psx {

namespace {

constexpr std::uint32_t kBaseClass = 0x519388;       // class table of the base record
constexpr std::uint32_t kDefaultLighting = 0x533910;  // lighting record +64 points at
constexpr std::uint16_t kUnitScale = 4096;            // 1.0 in 4.12 fixed point

constexpr std::uint32_t kPosition = 8;  // three i32
constexpr std::uint32_t kAngles = 20;   // three i16
constexpr std::uint32_t kScale = 40;    // three i16
constexpr std::uint32_t kLighting = 64;

}  // namespace

void init_object_record(flat_memory::RetailMemory& memory, std::uint32_t record) {
  namespace views = core::views;
  for (std::uint32_t k = 0; k < 3; ++k) views::set_word_at(memory, record + kPosition + 4 * k, 0);
  for (std::uint32_t k = 0; k < 3; ++k) views::set_half_at(memory, record + kAngles + 2 * k, 0);
  views::set_word_at(memory, record, kBaseClass);
  for (std::uint32_t k = 0; k < 3; ++k) views::set_half_at(memory, record + kScale + 2 * k, kUnitScale);
  views::set_word_at(memory, record + kLighting, kDefaultLighting);
}

}  // namespace plankrun::runtime::psx
