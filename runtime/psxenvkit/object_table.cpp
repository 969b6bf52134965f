// The environment items of a PSX file: one block of {count, count x 76-byte
// items}, each constructed as a retail object record and filled from its
// 36-byte item record.

#include "runtime/bridge/scalar_views.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/psxenvkit/psx_env_kit.h"

namespace plankrun::runtime::psxenvkit {

namespace views = core::views;
using psx::PsxFile;

namespace {

constexpr std::uint32_t kItemSize = 76;

}  // namespace

void PsxEnvKit::build_object_table(std::uint32_t record, const PsxFile& file, std::uint32_t count) {
  auto& m = bridge.memory;
  const std::uint64_t size = std::uint64_t{kItemSize} * count + 4;
  if (size > 0xFFFFFFFF) file.fail("its " + std::to_string(count) + " items do not fit a heap block");
  const std::uint32_t block = bridge.engine_value(psx::kAllocObjectStorage, {static_cast<std::uint32_t>(size)});
  if (block == 0) {
    views::set_word_at(m, record + psx::region_field::kItems, 0);  // the heap is full: no items
    return;
  }
  views::set_word_at(m, block, count);
  const std::uint32_t first = block + 4;
  bridge.engine(psx::kVectorConstructor,
                {first, kItemSize, count, psx::kInitObjectRecord, psx::kObjectRecordDestructor});
  views::set_word_at(m, record + psx::region_field::kItems, first);
  for (std::uint32_t j = 0; j < count; ++j) {
    const std::uint32_t from = 12 + psx::kItemRecordSize * j;
    const std::uint32_t item = first + kItemSize * j;
    // File +0..+27 become item +4..+31; file +32 becomes item +36.
    file.require(from, psx::kItemRecordSize, "an item record");
    m.copy(item + 4, file.address(from), 28);
    views::set_word_at(m, item + 36, file.word(from + 32, "an item record"));
  }
}

}  // namespace plankrun::runtime::psxenvkit
