// RenderKit's material textures: a BMP loaded into a named scene material's
// texture, and the CLUT rows of a material or of every material a loaded
// region's model file names reset to one colour.

#include "runtime/core/guest_words.h"
#include "runtime/renderkit/palette_globals.h"
#include "runtime/renderkit/region_records.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

using namespace palettes;

namespace {

constexpr std::uint32_t kFindSceneMaterial = 0x4B2030;
constexpr std::uint32_t kFindTrailingTables = 0x4B20F0;
constexpr std::uint32_t kLoadBitmap = 0x4D8C60;
constexpr std::uint32_t kGetCheat = 0x416980;
constexpr std::uint32_t kKeepCheat = 13;
constexpr std::uint32_t kKeepFlag = 0x56DB40;  // byte, read with the cheat

constexpr std::uint32_t kMaterialTexture = 20, kMaterialNode = 28;
constexpr std::uint32_t kKind8 = 1, kKind4 = 2;

constexpr std::uint32_t kNoBitmapAssert = 0x52DBF4;
constexpr std::uint32_t kDepthAssert = 0x52D920;
constexpr std::uint32_t kNoMaterialLine = 0x52DBD8;
constexpr std::uint32_t kFourBitLine = 0x52DBA8;

// Region checks.
constexpr std::uint32_t kRegionCount = 20;
constexpr std::uint32_t kRegionAssert = 0x52DCE4, kFreeRegionAssert = 0x52DCC8, kUnloadedAssert = 0x52DC90;
constexpr std::uint32_t kTableIndexAssert = 0x52DC5C, kEntryCountAssert = 0x52DC3C;
constexpr std::uint32_t kManyUsesAssert = 0x52DC24, kNoUsesAssert = 0x52DC04;
constexpr std::uint32_t kRegionState = 10, kRegionFile = 24;
constexpr std::uint8_t kStateDone = 2;
constexpr std::uint32_t kTableIndexLimit = 10000, kEntryLimit = 1000;
constexpr std::uint32_t kObjectRecordSize = 36;
constexpr std::uint32_t kEntryUses = 16, kEntryKey = 24;

}  // namespace

// 0x457E10 Image_LoadBmpIntoMaterial
void RenderKit::load_bmp_into_material(std::uint32_t key, std::uint32_t bmp, std::uint32_t word) {
  // Finds the material by its key, checks the bitmap's depth, then hands both to the engine's
  // loader. An unknown key is logged and leaves the textures alone.
  core::GuestWords g(bridge.memory);
  if (bmp == 0) bridge.services.assert_failed(kNoBitmapAssert);
  const std::uint32_t material = bridge.engine_value(kFindSceneMaterial, {key});
  if (material == 0) {
    bridge.log_line(kNoMaterialLine);
    return;
  }
  // In a BMP file the bits per pixel are a 16-bit word at offset 28.
  const std::uint16_t depth = g.u16(bmp + 28);
  if (depth != 8 && depth != 4) {
    // One report for each depth test.
    bridge.services.assert_failed(kDepthAssert);
    bridge.services.assert_failed(kDepthAssert);
    return;
  }
  // A 4-bit bitmap only adds a log line; it is loaded like an 8-bit one, with kind 2 instead of 1.
  if (depth == 4) bridge.log_line(kFourBitLine);
  // Only the low byte of the answer counts. The keep flag is read only while the cheat is on, and
  // otherwise the loader gets 0.
  const bool cheat = (bridge.engine_value(kGetCheat, {kKeepCheat}) & 0xFF) != 0;
  const std::uint32_t keep = cheat ? g.u8(kKeepFlag) : 0;
  bridge.engine(kLoadBitmap,
                {g.u32(material + kMaterialTexture), bmp, material, word, depth == 8 ? kKind8 : kKind4, keep});
}

// 0x4581A0 Image_ClearMaterialPalette: 16-colour rows take the colour inverted.
void RenderKit::clear_material_palette(std::uint32_t key, std::uint32_t red, std::uint32_t green,
                                       std::uint32_t blue) {
  core::GuestWords g(bridge.memory);
  const std::uint32_t material = bridge.engine_value(kFindSceneMaterial, {key});
  if (material == 0) {
    bridge.log_line(kNoMaterialLine);
    return;
  }
  // The material's node gives the palette's slot and kind; the slot is added to the base row of
  // that kind to find the row to fill.
  const std::uint32_t node = g.u32(material + kMaterialNode);
  const std::uint32_t slot = g.u8(node + kNodeSlot);
  if ((g.u8(node + kNodeKind) & kKind16) != 0) {
    scratch_rectangle(g.u32(kColumn16), slot + g.u32(kRow16), 16, 1);
    // Red 255, 0, 0 therefore reaches a 16-colour row as 0, 255, 255.
    red ^= 0xFF;
    green ^= 0xFF;
    blue ^= 0xFF;
  } else {
    scratch_rectangle(g.u32(kColumn256), slot + g.u32(kRow256), 256, 1);
  }
  // The fill is given colours but no area, so one of the scratch_rectangle calls above has to come
  // first.
  clut_fill(red, green, blue);
}

// 0x457F30 Image_DecrementRegionTextures: reports bad region state and counts;
// the use counts stay as they are.
void RenderKit::decrement_region_textures(std::uint32_t region) {
  core::GuestWords g(bridge.memory);
  // Regions run from 0 to 19; a larger number returns before a record address is made from it.
  if (region >= kRegionCount) {
    bridge.services.assert_failed(kRegionAssert);
    return;
  }
  const std::uint32_t record = regions::record(region);
  if (g.u8(record) == 0) bridge.services.assert_failed(kFreeRegionAssert);
  const std::uint8_t state = g.u8(record + kRegionState);
  if (state == 0) bridge.services.assert_failed(kUnloadedAssert);
  // A region in this state is left alone without a report.
  if (state == kStateDone) return;

  const std::uint32_t file = g.u32(record + kRegionFile);
  // The word at file + 8 counts the 36-byte records that start at file + 12, and the table index
  // follows the last of them: with 3 records it lies at 12 + 108 = 120.
  const std::uint32_t index = g.u32(file + 12 + kObjectRecordSize * g.u32(file + 8));
  if (index >= kTableIndexLimit) bridge.services.assert_failed(kTableIndexAssert);
  const std::uint32_t table = bridge.engine_value(kFindTrailingTables, {file}) + 4 * index;
  // The table opens with its entry count, followed by one 4-byte entry pointer for each.
  const std::uint32_t count = g.u32(table);
  // A count above 1000 ends the work here, whereas an index over its limit is reported and still
  // used.
  if (count > kEntryLimit) {
    bridge.services.assert_failed(kEntryCountAssert);
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t entry = g.u32(table + 4 + 4 * i);
    // Counts of 1 to 9 pass quietly. Others are reported, but the entry's palette is cleared all
    // the same.
    const std::uint16_t uses = g.u16(entry + kEntryUses);
    if (uses >= 10) bridge.services.assert_failed(kManyUsesAssert);
    if (uses == 0) bridge.services.assert_failed(kNoUsesAssert);
    // The entry's key is looked up again as a scene material, so a key without one is logged and
    // the loop moves on. Rows of 256 colours turn red.
    clear_material_palette(g.u32(entry + kEntryKey), 255, 0, 0);
  }
}

}  // namespace plankrun::runtime::renderkit
