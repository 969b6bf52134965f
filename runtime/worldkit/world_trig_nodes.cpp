// The level-start pass over the trigger nodes: the objects, command points,
// trick objects, camera points and light records that exist from the start,
// and the trigger menu of the restart nodes. Also the camera-point table and
// the source paths of the modules whose routines this file's natives stamp.

#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/trigger_layout.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

const std::string kCameraPointFile = "game\\campt.cpp";
const std::string kPowerupFile = "game\\powerup.cpp";

namespace {

using core::views::global_byte;
using core::views::global_word;
using core::views::half_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;

constexpr std::uint32_t kCustomPark = 0x5614C4;     // byte: a custom park is played
constexpr std::uint32_t kFrontEndStatus = 0x561BFC;
constexpr std::uint32_t kFrontEndNoCount = 22;      // the status that skips counting the level's things

// The trigger menu: the name texts of the restart nodes, in node order.
constexpr std::uint32_t kTrigMenu = 0x56DCB8;
constexpr std::uint32_t kTrigMenuCount = 0x56E21C;
constexpr std::uint32_t kTrigMenuEntries = 40;
// The camera points: u16 node indices.
constexpr std::uint32_t kCameraPoints = 0x55FA58;
constexpr std::uint32_t kCameraPointCount = 0x55FAE4;
constexpr std::uint32_t kCameraPointEntries = 70;

// The node position scratch.
constexpr std::uint32_t kPosition = 0x7FF0EA30;
// The stream of a command point that has none of its own.
constexpr std::uint32_t kNoStream = 0x5477F0;

constexpr std::uint32_t kTrickObjectSize = 24;

// Retail routines reached by address.
constexpr std::uint32_t kPrepareVideoMasks = 0x469900;  // Game_PrepareVideoMasksWrapper
constexpr std::uint32_t kScanRestart = 0x4C7EA0;        // Trig_ScanRestart
constexpr std::uint32_t kCountThings = 0x415380;        // Career_CountThings
constexpr std::uint32_t kDecodePosition = 0x4C8650;     // TRG_DecodeNodePosition
constexpr std::uint32_t kFindPreambleFlag = 0x4C5420;   // TRG_FindObjectPreambleFlag
constexpr std::uint32_t kCreateObject = 0x4C5460;       // TRG_CreateObject
constexpr std::uint32_t kCreateLinkRecord = 0x4C84D0;   // TRG_CreateLinkRecord
constexpr std::uint32_t kClassNew = 0x466B70;           // CClass_OpNew
constexpr std::uint32_t kTrickObject = 0x4BD760;        // TrickObject_Construct
constexpr std::uint32_t kRegisterCameraPoint = 0x411F30;
constexpr std::uint32_t kClearTrigMenu = 0x4C4B10;      // Trig_ClearTrigMenu

// Retail assertion texts.
constexpr std::uint32_t kNoFileText = 0x54802C;
constexpr std::uint32_t kPulsedObjectText = 0x54801C;
constexpr std::uint32_t kMenuFullText = 0x548004;
constexpr std::uint32_t kCameraPointsFullText = 0x524DD0;

constexpr std::uint32_t kParseLine = 2621;
constexpr std::uint32_t kPulsedObjectLine = 2658;
constexpr std::uint32_t kMenuLine = 2763;
constexpr std::uint32_t kCameraPointLine = 96;

}  // namespace

// 0x4C8130 TRG_ParseNodes
void WorldKit::trg_parse_nodes() {
  auto& memory = bridge.memory;
  trig_stamp(kParseLine, false);
  if (global_word(memory, trigger::kFileBlock) == 0) bridge.services.assert_failed(kNoFileText);
  if (global_byte(memory, kCustomPark) == 0 && bridge.engine_value(kPrepareVideoMasks) != 0) return;
  bridge.engine(kScanRestart);
  if (global_word(memory, kFrontEndStatus) != kFrontEndNoCount) bridge.engine(kCountThings);

  const auto node_at = [&](std::uint32_t i) { return word_at(memory, global_word(memory, trigger::kNodeTable) + 4 * i); };
  const auto decode = [&](std::uint32_t i) {
    for (std::uint32_t k = 0; k < 3; ++k) set_word_at(memory, kPosition + 4 * k, 0);
    return bridge.engine_value(kDecodePosition, {kPosition, i});
  };

  for (std::uint32_t i = 0; i < global_word(memory, trigger::kNodeCount); ++i) {
    const std::uint32_t node = node_at(i);
    const auto type = static_cast<std::int16_t>(half_at(memory, node));
    const std::uint32_t links = static_cast<std::uint32_t>(static_cast<std::int16_t>(half_at(memory, node + 2)));
    const std::uint32_t preamble =
        node + 8 + 2 * static_cast<std::uint32_t>(static_cast<std::int16_t>(half_at(memory, node + 6)));
    // The environment checksum after the links at +2, and what follows it.
    const std::uint32_t after_links = (node + 2 + 2 * links) & ~2u;
    switch (type) {
      case trigger::kLightNode:
        make_light_bit(i, kPosition);
        break;
      case trigger::kObjectNode:
        if (bridge.engine_value(kFindPreambleFlag, {1, preamble}) == 1) bridge.engine(kCreateObject, {i});
        break;
      case 2:
      case 9:
        bridge.engine(kCreateLinkRecord, {word_at(memory, after_links + 4), i, kNoStream});
        break;
      case trigger::kPowerupNode: {
        const std::uint32_t p = decode(i);
        if (static_cast<std::int16_t>(half_at(memory, p)) == 1) bridge.engine(kCreateObject, {i});
        break;
      }
      case trigger::kCommandPoint:
        bridge.engine(kCreateLinkRecord, {word_at(memory, after_links + 4), i, after_links + 8});
        break;
      case trigger::kPulsedObjectNode:
        if (bridge.engine_value(kFindPreambleFlag, {1, preamble}) == 1) trig_stamp(kPulsedObjectLine, false);
        bridge.services.assert_failed(kPulsedObjectText);
        break;
      case 12:
      case 14: {
        const std::uint32_t trick = bridge.engine_value(kClassNew, {kTrickObjectSize});
        if (trick != 0) thiscall(kTrickObject, trick, {i, 0});
        break;
      }
      case 13:
        bridge.engine(kRegisterCameraPoint, {i});
        break;
      default:
        break;  // created later, read by other passes, or nothing at all
    }
  }

  bridge.engine(kClearTrigMenu);
  for (std::uint32_t j = 0; j < global_word(memory, trigger::kNodeCount); ++j) {
    if (half_at(memory, node_at(j)) != trigger::kRestartNode) continue;
    const std::uint32_t p = decode(j);
    trig_stamp(kMenuLine, false);
    const std::uint32_t k = global_word(memory, kTrigMenuCount);
    if (k >= kTrigMenuEntries) {
      bridge.services.assert_failed(kMenuFullText);
      continue;  // the table holds 40 names; a further one is not stored
    }
    set_word_at(memory, kTrigMenu + 4 * k, p + 6);
    set_global_word(memory, kTrigMenuCount, k + 1);
  }
}

// 0x411F30 TRG_RegisterCameraPoint
void WorldKit::trg_register_camera_point(std::uint32_t index) {
  auto& memory = bridge.memory;
  source_stamp(kCameraPointLine, kCameraPointFile);
  const std::uint32_t k = global_word(memory, kCameraPointCount);
  if (k > kCameraPointEntries - 1) {
    bridge.services.assert_failed(kCameraPointsFullText);
    return;  // the table holds 70 points; a further one is not stored
  }
  set_half_at(memory, kCameraPoints + 2 * k, index & 0xFFFF);
  set_global_word(memory, kCameraPointCount, k + 1);
}

}  // namespace plankrun::runtime::worldkit
