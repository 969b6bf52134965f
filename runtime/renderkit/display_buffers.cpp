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
// Bytes per buffer before the level's extra size is added; db_init multiplies the sum by the
// factor when that is 2 or more.
constexpr std::uint32_t kBasePrimitiveSize = 1331200;
constexpr std::uint32_t kExtraEntries = 200;
constexpr std::uint32_t kPrimitiveRoom = 256;  // behind the primitive storage: one packet past its end
constexpr std::uint32_t kTableHeap = 1;

constexpr std::uint32_t kClearOrderingTable = 0x4D3B00;
constexpr std::uint32_t kCalcPolyBufferEnd = 0x466BE0;
constexpr std::uint32_t kDrawMouseCursor = 0x4DBEA0;
constexpr std::uint32_t kReturnZero8740 = 0x4E8740;
constexpr std::uint32_t kReturnArg86f0 = 0x4E86F0;
constexpr std::uint32_t kSetDraw = 0x4E8700;                // PsxStub_ReturnArg_004e8700
constexpr std::uint32_t kSetDisplayEnvironment = 0x4E8710;  // PsxStub_ReturnArg_004e8710
constexpr std::uint32_t kSetDrawEnvironment = 0x4E8720;     // PsxStub_ReturnArg_004e8720
constexpr std::uint32_t kClearImage = 0x4E8840;             // PsxStub_ReturnZero_004e8840
constexpr std::uint32_t kDisplayOn = 0x4E8850;              // PsxStub_Nothing_004e8850
constexpr std::uint32_t kNothing89f0 = 0x4E89F0;            // PsxStub_Nothing_004e89f0
constexpr std::uint32_t kResetGraph = 0x4E8A00;             // PsxStub_ReturnZero_004e8a00

constexpr std::uint32_t kScreenWidth = 0x527D50, kScreenHeight = 0x527D54;
constexpr std::uint32_t kMotorBlock = 0x56A89C;  // video memory is cleared only while it is 0
constexpr std::uint32_t kScratchRectangle = 0x7FF01600;
// Offset of the record's draw row, which hires_clear_otag sets to 0 for the first buffer and 256
// for the second.
constexpr std::uint32_t kDrawRow = 144;
constexpr std::uint32_t kScreenX = 100;  // the display environment's screen x, then y

}  // namespace

// Notes the request with the services, then takes the block's address from them as the call's
// answer. db_init treats an answer of 0 as no room and throws.
std::uint32_t RenderKit::alloc(std::uint32_t size, std::uint32_t heap) {
  bridge.services.note("alloc", {size, heap, 1, 0}, {});
  return bridge.services.value("alloc", 0);
}

void RenderKit::mem_free(std::uint32_t block) { bridge.services.note("mem_delete", {block}, {}); }

// Swaps bytes 0 and 2 of the fog colour word and keeps bytes 1 and 3: 0x00112233 becomes
// 0x00332211.
std::uint32_t RenderKit::display_colour() {
  const std::uint32_t word = fields::u32_at(bridge.memory, kFogColour);
  const std::uint32_t blue = guest::read_scalar<std::uint8_t>(bridge.memory, kFogColour + 2);
  return (word & 0xFF00FF00) | ((word & 0xFF) << 16) | blue;
}

// 0x42FC60 Db_OTSize
std::uint32_t RenderKit::db_ot_size() { return fields::u32_at(bridge.memory, kTableSize); }

// 0x4301F0 Db_Init
std::uint32_t RenderKit::db_init(std::uint32_t, std::uint32_t, std::uint32_t extra) {
  // The first two parameters are ignored. The first call allocates; later calls, until db_reset
  // clears the first record's base, rewrite the sizes but keep the storage and the tables.
  auto& memory = bridge.memory;
  HostOptions& options = host_options();
  const std::uint32_t level = fields::u32_at(memory, kLevel);
  const std::uint32_t players = fields::u32_at(memory, kPlayers);
  // The extra size is one word per player count inside the level's 428-byte record: level 3 with 2
  // players reads 3 x 428 + 2 x 4 = 1292 bytes past the start.
  const std::uint32_t level_extra = fields::u32_at(memory, kLevelExtraSizes + kLevelRecordSize * level + 4 * players);
  // One player gives 4096 + 2 = 4098 entries, two give 8194.
  guest::write_scalar(memory, kTableSize, (players << 12) | 2);

  const std::uint32_t first_base = fields::u32_at(memory, kFirst + kPrimitiveBase);
  // While storage exists, the factor recorded at its allocation applies; a changed option takes
  // effect only after db_reset.
  const auto factor =
      static_cast<std::uint32_t>(first_base != 0 ? options.poly_buffer_in_use : options.poly_buffer_factor);
  const std::uint32_t size = level_extra + kBasePrimitiveSize;
  // With no level extra and a factor of 2, each buffer gets 2662400 bytes.
  guest::write_scalar(memory, kPrimitiveSize, factor >= 2 ? size * factor : size);
  // Only the low byte of `extra` counts. The table size must be final here because the tables
  // below are sized from it: 4098 entries become 4298.
  if ((extra & 0xFF) != 0) guest::write_scalar(memory, kTableSize, db_ot_size() + kExtraEntries);
  if (first_base != 0) return 0;

  std::uint32_t storage;
  // Either way one block holds both primitive buffers, followed by the extra room.
  if (factor < 2) {
    // The retail heap's block keeps the same room behind its end as the host's.
    storage = alloc(2 * size + kPrimitiveRoom, kTableHeap);
  } else {
    bridge.services.note("crt_new", {2 * size * factor + kPrimitiveRoom}, {});
    storage = bridge.services.value("crt_new", 0);
    // Recorded only once the block exists: db_reset picks the matching release call by this value.
    if (storage != 0) options.poly_buffer_in_use = static_cast<std::int32_t>(factor);
  }
  if (storage == 0) throw RetailFailure(std::string("no storage for the primitive buffers in ") + kDbInit);
  guest::write_scalar(memory, kFirst + kPrimitiveBase, storage);
  // The second buffer starts where the first ends, so kPrimitiveSize must already hold the
  // per-buffer size, factor included.
  guest::write_scalar(memory, kSecond + kPrimitiveBase, storage + fields::u32_at(memory, kPrimitiveSize));

  for (std::uint32_t buffer : {kFirst, kSecond}) {
    // Eight bytes per entry and 2 more: 4098 entries take 32786 bytes.
    const std::uint32_t table = alloc(8 * db_ot_size() + 2, kTableHeap);
    if (table == 0) throw RetailFailure(std::string("no storage for an ordering table in ") + kDbInit);
    guest::write_scalar(memory, buffer + kTableAllocation, table);
    // Kept apart from the allocation address, since the block has to be freed by its own address
    // and not by one 16 bytes into it.
    guest::write_scalar(memory, buffer + kTableStart, table + 16);
  }
  return 0;
}

// 0x4301B0 Db_Reset
void RenderKit::db_reset() {
  auto& memory = bridge.memory;
  bridge.engine_value(kReturnZero8740, {0});
  const std::uint32_t first_base = fields::u32_at(memory, kFirst + kPrimitiveBase);
  // A base of 0 means there is no storage, so a repeated reset frees nothing twice.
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
  // A base of 0 makes the next db_init allocate again. The second record's base has no release of
  // its own, as it points into the same block.
  guest::write_scalar(memory, kFirst + kPrimitiveBase, std::uint32_t{0});
}

// 0x4302C0 HiRes_ClearOTag
void RenderKit::hires_clear_otag(std::uint32_t, std::uint32_t, std::uint32_t display_flag, std::uint32_t extra) {
  auto& memory = bridge.memory;
  // Only the flag's low byte counts; when it is 0, the display switches and the video memory clear
  // are skipped.
  const bool display = (display_flag & 0xFF) != 0;
  bridge.engine(kResetGraph);
  if (display) bridge.engine(kDisplayOn, {0});
  bridge.engine_value(kReturnZero8740, {0});
  guest::write_scalar(memory, kSkyColour, std::uint32_t{0});
  // Has to come before the table clears below, which take the tables' addresses and entry count
  // from what it stores.
  db_init(0, 0, extra);

  const std::uint32_t w = fields::u32_at(memory, kScreenWidth), h = fields::u32_at(memory, kScreenHeight);
  // The closing rectangles below read these rows back, so they are written before that loop.
  guest::write_scalar(memory, kFirst + kDrawRow, std::uint32_t{0});
  guest::write_scalar(memory, kSecond + kDrawRow, std::uint32_t{256});
  bridge.engine(kSetDrawEnvironment, {kFirst, 0, 0, w, h});
  bridge.engine(kSetDrawEnvironment, {kSecond, 0, 256, w, h});
  // Each display environment shows the other buffer's draw row.
  bridge.engine(kSetDisplayEnvironment, {kFirst + kDisplayEnvironment, 0, 256, w, h});
  bridge.engine(kSetDisplayEnvironment, {kSecond + kDisplayEnvironment, 0, 0, w, h});
  // Both screen positions become (0, 0): x is the 16-bit word at offset 100 and y the one at 102.
  for (std::uint32_t at : {kSecond + kScreenX, kFirst + kScreenX, kSecond + kScreenX + 2, kFirst + kScreenX + 2}) {
    guest::write_scalar(memory, at, std::uint16_t{0});
  }
  db_update_sky();
  bridge.engine(kSetDraw, {kFirst});
  bridge.engine(kReturnArg86f0, {kFirst + kDisplayEnvironment});

  for (std::uint32_t buffer : {kFirst, kSecond}) {
    for (std::uint32_t field : {kOnDisplay, kDrawing, kDrawn, kBusy}) {
      guest::write_scalar(memory, buffer + field, std::uint32_t{0});
    }
    // The order is x, y, width, height: for a screen height of 240 the second buffer's rectangle
    // is 0, 256, 512, 240. The width is 512 whatever the screen width.
    const std::uint16_t rectangle[4] = {0, static_cast<std::uint16_t>(fields::u32_at(memory, buffer + kDrawRow)), 512,
                                        static_cast<std::uint16_t>(h)};
    memory.write(buffer + kClosingRectangle, rectangle, sizeof rectangle);
    bridge.engine(kClearOrderingTable, {fields::u32_at(memory, buffer + kTableAllocation), db_ot_size()});
  }
  // With the second record current, the next flip picks the first.
  guest::write_scalar(memory, kCurrent, kSecond);
  guest::write_scalar(memory, kPrevious, kFirst);

  if (display && fields::u32_at(memory, kMotorBlock) == 0) {
    // Clear the video memory: the whole width, then the last row.
    const auto width = static_cast<std::uint16_t>(w);
    // Rows 0 to 510 and then row 511 make 512 in all.
    const std::uint16_t rows[2][4] = {{0, 0, width, 511}, {0, 511, width, 1}};
    for (const auto& rectangle : rows) {
      memory.write(kScratchRectangle, rectangle, sizeof rectangle);
      bridge.engine(kClearImage, {kScratchRectangle, 0, 0, 0}, bytes_text(kScratchRectangle, 8));
      bridge.engine_value(kReturnZero8740, {0});
    }
  }
  if (display) bridge.engine(kDisplayOn, {1});
  window_ratio(w, h);
  bridge.engine(kNothing89f0);
}

// 0x4304B0 Db_FlipClear
void RenderKit::db_flip_clear() {
  auto& memory = bridge.memory;
  // Makes the other record the one being filled and readies it: its ordering table goes to the
  // clear call, and the next primitive returns to the start of its storage, over the packets of
  // its previous turn.
  const std::uint32_t previous = fields::u32_at(memory, kCurrent);
  // Any value but the first record's address gives the first record.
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
  // Swaps the records as db_flip_clear does, but leaves the new current record's ordering table
  // and the primitive pointer as they are and only passes on its display environment.
  const std::uint32_t previous = fields::u32_at(memory, kCurrent);
  const std::uint32_t current = other(previous);
  guest::write_scalar(memory, kPrevious, previous);
  guest::write_scalar(memory, kCurrent, current);
  bridge.engine(kReturnArg86f0, {current + kDisplayEnvironment});
}

}  // namespace plankrun::runtime::renderkit
