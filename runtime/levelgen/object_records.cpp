// The PSX object records of a built park: the fields of a generated object's
// record, and the destruction of a record or of the counted array the park
// region holds.

#include "runtime/levelgen/object_records.h"

#include "runtime/bridge/scalar_views.h"
#include "runtime/levelgen/level_gen.h"
#include "runtime/levelgen/level_gen_layout.h"

namespace plankrun::runtime::levelgen {

namespace views = core::views;
using namespace layout;

void place_object_record(flat_memory::RetailMemory& memory, std::uint32_t record, std::uint32_t index,
                         std::uint32_t region) {
  views::set_half_at(memory, record + kPsxRecordFlags, 0);
  views::set_half_at(memory, record + kPsxRecordHalf6, 0);
  for (std::uint32_t k = 0; k < 3; ++k) views::set_half_at(memory, record + kPsxRecordAngles + 2 * k, 0);
  views::set_byte_at(memory, record + kPsxRecordByte29, 0);
  views::set_word_at(memory, record + kPsxRecordColour, 0);
  views::set_half_at(memory, record + kPsxRecordIndex, index);
  views::set_byte_at(memory, record + kPsxRecordRegion, region & 0xFF);
  views::set_word_at(memory, record + kPsxRecordNext, record + kObjectRecordBytes);
}

// 0x43E080 PSX_DestroyObjectRecordArray: a counted array goes back to the
// base class from its last record down to its first.
std::uint32_t LevelGen::destroy_object_array(std::uint32_t record, std::uint32_t flags) {
  auto& memory = bridge.memory;
  std::uint32_t block = record;
  if ((flags & 2) != 0) {
    block = record - 4;
    for (std::uint32_t k = views::word_at(memory, block); k-- > 0;) {
      views::set_word_at(memory, record + kObjectRecordBytes * k, kObjectRecordClass);
    }
  } else {
    views::set_word_at(memory, record, kObjectRecordClass);
  }
  if ((flags & 1) != 0) free_block(block);
  return block;
}

}  // namespace plankrun::runtime::levelgen
