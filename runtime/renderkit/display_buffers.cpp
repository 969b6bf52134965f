// RenderKit's display buffers: two records, each with an ordering table and a
// primitive buffer, filled and submitted in turn. Db_Init sizes and allocates
// their storage, Db_Reset frees it, and the flips swap the buffer being filled.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/options/host_options.h"
#include "runtime/renderkit/display_buffer_record.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;
using namespace display;

namespace {

constexpr char kDbInit[] = "Db_Init";

constexpr std::uint32_t kPrimitiveSize = 0x561150;  // per buffer, bytes
constexpr std::uint32_t kFogColour = 0x563A60;

constexpr std::uint32_t kLevel = 0x56A898, kPlayers = 0x533F3C;
constexpr std::uint32_t kLevelExtraSizes = 0x53C27C;  // + 428 x level + 4 x players
constexpr std::uint32_t kLevelRecordSize = 428;
constexpr std::uint32_t kBasePrimitiveSize = 1331200;
constexpr std::uint32_t kExtraEntries = 200;
constexpr std::uint32_t kPrimitiveRoom = 256;  // behind the primitive storage: one packet past its end
constexpr std::uint32_t kTableHeap = 1;

constexpr std::uint32_t kClearOrderingTable = 0x4D3B00;
constexpr std::uint32_t kCalcPolyBufferEnd = 0x466BE0;
constexpr std::uint32_t kDrawMouseCursor = 0x4DBEA0;
constexpr std::uint32_t kReturnZero8740 = 0x4E8740;
constexpr std::uint32_t kReturnArg86f0 = 0x4E86F0;

}  // namespace

std::uint32_t RenderKit::alloc(std::uint32_t size, std::uint32_t heap) {
  bridge.services.note("alloc", {size, heap, 1, 0}, {});
  return bridge.services.value("alloc", 0);
}

void RenderKit::mem_free(std::uint32_t block) { bridge.services.note("mem_delete", {block}, {}); }

std::uint32_t RenderKit::display_colour() {
  const std::uint32_t word = fields::u32_at(bridge.memory, kFogColour);
  const std::uint32_t blue = guest::read_scalar<std::uint8_t>(bridge.memory, kFogColour + 2);
  return (word & 0xFF00FF00) | ((word & 0xFF) << 16) | blue;
}

// 0x42FC60 Db_OTSize
std::uint32_t RenderKit::db_ot_size() { return fields::u32_at(bridge.memory, kTableSize); }

// 0x4301F0 Db_Init
std::uint32_t RenderKit::db_init(std::uint32_t, std::uint32_t, std::uint32_t extra) {
  auto& memory = bridge.memory;
  HostOptions& options = host_options();
  const std::uint32_t level = fields::u32_at(memory, kLevel);
  const std::uint32_t players = fields::u32_at(memory, kPlayers);
  const std::uint32_t level_extra = fields::u32_at(memory, kLevelExtraSizes + kLevelRecordSize * level + 4 * players);
  guest::write_scalar(memory, kTableSize, (players << 12) | 2);

  const std::uint32_t first_base = fields::u32_at(memory, kFirst + kPrimitiveBase);
  const auto factor =
      static_cast<std::uint32_t>(first_base != 0 ? options.poly_buffer_in_use : options.poly_buffer_factor);
  const std::uint32_t size = level_extra + kBasePrimitiveSize;
  guest::write_scalar(memory, kPrimitiveSize, factor >= 2 ? size * factor : size);
  if ((extra & 0xFF) != 0) guest::write_scalar(memory, kTableSize, db_ot_size() + kExtraEntries);
  if (first_base != 0) return 0;

  std::uint32_t storage;
  if (factor < 2) {
    // The retail heap's block keeps the same room behind its end as the host's.
    storage = alloc(2 * size + kPrimitiveRoom, kTableHeap);
  } else {
    bridge.services.note("crt_new", {2 * size * factor + kPrimitiveRoom}, {});
    storage = bridge.services.value("crt_new", 0);
    if (storage != 0) options.poly_buffer_in_use = static_cast<std::int32_t>(factor);
  }
  if (storage == 0) throw RetailFailure(std::string("no storage for the primitive buffers in ") + kDbInit);
  guest::write_scalar(memory, kFirst + kPrimitiveBase, storage);
  guest::write_scalar(memory, kSecond + kPrimitiveBase, storage + fields::u32_at(memory, kPrimitiveSize));

  for (std::uint32_t buffer : {kFirst, kSecond}) {
    const std::uint32_t table = alloc(8 * db_ot_size() + 2, kTableHeap);
    if (table == 0) throw RetailFailure(std::string("no storage for an ordering table in ") + kDbInit);
    guest::write_scalar(memory, buffer + kTableAllocation, table);
    guest::write_scalar(memory, buffer + kTableStart, table + 16);
  }
  return 0;
}

// 0x4301B0 Db_Reset
void RenderKit::db_reset() {
  auto& memory = bridge.memory;
  bridge.engine_value(kReturnZero8740, {0});
  const std::uint32_t first_base = fields::u32_at(memory, kFirst + kPrimitiveBase);
  if (first_base == 0) return;
  HostOptions& options = host_options();
  if (options.poly_buffer_in_use < 2) {
    mem_free(first_base);
  } else {
    bridge.services.note("crt_delete", {first_base}, {});
    options.poly_buffer_in_use = 0;
  }
  mem_free(fields::u32_at(memory, kFirst + kTableAllocation));
  mem_free(fields::u32_at(memory, kSecond + kTableAllocation));
  guest::write_scalar(memory, kFirst + kPrimitiveBase, std::uint32_t{0});
}

// 0x4304B0 Db_FlipClear
void RenderKit::db_flip_clear() {
  auto& memory = bridge.memory;
  const std::uint32_t previous = fields::u32_at(memory, kCurrent);
  const std::uint32_t current = other(previous);
  guest::write_scalar(memory, kCurrent, current);
  guest::write_scalar(memory, kPrevious, previous);
  bridge.engine(kClearOrderingTable, {fields::u32_at(memory, current + kTableAllocation), db_ot_size()});
  guest::write_scalar(memory, kNextPrimitive, fields::u32_at(memory, current + kPrimitiveBase));
  bridge.engine(kCalcPolyBufferEnd);
  bridge.engine(kDrawMouseCursor);
}

// 0x4305B0 Db_Flip
void RenderKit::db_flip() {
  auto& memory = bridge.memory;
  const std::uint32_t previous = fields::u32_at(memory, kCurrent);
  const std::uint32_t current = other(previous);
  guest::write_scalar(memory, kPrevious, previous);
  guest::write_scalar(memory, kCurrent, current);
  bridge.engine(kReturnArg86f0, {current + kDisplayEnvironment});
}

}  // namespace plankrun::runtime::renderkit
