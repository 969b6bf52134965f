// The network hooks the game's own code calls during a match (the tag game's
// tag and its acknowledgement, a trick-object point), the burst of sparks at
// the peer's skater, and the network status line.

#include <cstdint>

#include "runtime/pcplatform/net_game.h"
#include "runtime/pcplatform/net_session_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace netsession;

constexpr std::uint32_t kTagLog = 0x54A7C0;
constexpr std::uint32_t kTrickObjectId = 0x04;

// Sparks.
constexpr std::uint32_t kLiveBits = 0x55F72C;
constexpr std::int32_t kLiveBitLimit = 249;
constexpr std::uint32_t kSparkWord = 0x5244CC;
constexpr std::uint32_t kOrientationAngles = 0x49C8D0;  // Skater_UpdateOrientationAngles
constexpr std::uint32_t kSetTrajectory = 0x406070;      // Bit_SetSparkTrajectory
constexpr std::uint32_t kSetCone = 0x406090;            // Bit_SetSparkTrajectoryCone
constexpr std::uint32_t kBitNew = 0x403D30;             // CBit_New
constexpr std::uint32_t kLineBitConstruct = 0x40B060;   // CGLineBit_Construct
constexpr std::uint32_t kSkaterAngles = 0x14;
constexpr std::uint32_t kSparkCount = 9;
constexpr std::uint32_t kLineBitSize = 108;
constexpr std::int32_t kSparkSpread = -40;
constexpr std::uint32_t kSparkValue = 4096;
constexpr std::uint32_t kSparkLifetime = 5;

// The status line.
constexpr std::uint32_t kGetScale = 0x473500;  // Mess_GetScale
constexpr std::uint32_t kSetScale = 0x4734F0;  // Mess_SetScale
constexpr std::uint32_t kSetRgb = 0x473580;    // Mess_SetRGB
constexpr std::uint32_t kDrawText = 0x4739E0;  // Mess_DrawText
constexpr std::uint32_t kLinkLostText = 0x52EAE8;  // holds the address of the link-lost text
constexpr std::uint32_t kStatusScale = 200;

}  // namespace

// 0x4DE7C0 NetGame_PlayerTagged: in the tag game, announces the tag and
// records whether the first player's skater is now the first-named one.
std::uint32_t NetGame::player_tagged(std::uint32_t skater, std::uint32_t, std::uint32_t announce) {
  const auto& memory = bridge.memory;
  if (word(memory, kGameMode) == kTagGameMode) {
    if ((announce & 0xFF) != 0) set_local_flag(kFlagTagAnnounced, 1);
    set_local_flag(kFlagFirstTagged, skater == word(memory, kFirstSkater) ? 1 : 0);
  }
  bridge.log_line(kTagLog);
  return 0;
}

// 0x4DE5C0 NetGame_TagAcknowledged
std::uint32_t NetGame::tag_acknowledged(std::uint32_t skater) {
  const auto& memory = bridge.memory;
  if (session_active(memory) && skater == word(memory, kLocalSkater)) set_local_flag(kFlagTagTaken, 1);
  return 0;
}

// 0x4DF2C0 NetGame_OnPoint: a trick-object point of the local player, queued
// for the peer.
std::uint32_t NetGame::on_point(std::uint32_t, std::uint32_t skater, std::uint32_t points, std::uint32_t object) {
  auto& memory = bridge.memory;
  if (skater != word(memory, kLocalSkater)) return 0;
  set_word(memory, kLocalPoints, word(memory, kLocalPoints) + 1);
  set_byte(memory, kPointPending, 1);
  table_add(kPointTable, word(memory, object + kTrickObjectId), points);
  return 0;
}

// 0x4DE5F0 NetGame_SpawnHitSparks: nine line sparks at the peer's skater.
std::uint32_t NetGame::spawn_hit_sparks() {
  auto& memory = bridge.memory;
  const std::uint32_t remote = word(memory, kRemoteSkater);
  if (int_word(memory, kLiveBits) > kLiveBitLimit || remote == 0) return 0;
  bridge.thiscall(kOrientationAngles, remote);
  bridge.engine(kSetTrajectory, {remote + kSkaterAngles});
  const std::int16_t cone[3] = {450, 900, 0};
  memory.write(kScratchVector, cone, sizeof cone);
  bridge.engine(kSetCone, {kScratchVector});
  set_word(memory, kSparkWord, 0);
  for (std::uint32_t spark = 0; spark < kSparkCount; ++spark) {
    const std::uint32_t bit = bridge.engine_value(kBitNew, {kLineBitSize});
    if (bit == 0) continue;
    const std::int32_t offset[3] = {0, 102400, 0};
    memory.write(kScratchVector, offset, sizeof offset);
    bridge.thiscall(kLineBitConstruct, bit,
                    {remote, kScratchVector, static_cast<std::uint32_t>(kSparkSpread), kSparkValue, kSparkLifetime});
  }
  set_word(memory, kSparkWord, 1);
  return 0;
}

// 0x4DF030 NetGame_DrawStatusText: in the network play types, the link-lost
// text in red, or in a session the driver's status text.
std::uint32_t NetGame::status_text_draw() {
  auto& memory = bridge.memory;
  if (!play_type_uses_net(word(memory, kPlayType))) return 0;
  const bool link_lost = byte(memory, kLinkLost) != 0;
  if (!link_lost && (!session_active(memory) || byte(memory, kStatusText) == 0)) return 0;
  const std::uint32_t scale = bridge.engine_value(kGetScale);
  bridge.engine(kSetScale, {kStatusScale});
  if (link_lost) {
    copy_text_cut(memory, kStatusText, kStatusField, word(memory, kLinkLostText));
    bridge.engine(kSetRgb, {255, 55, 55, 0});
  }
  bridge.engine(kDrawText, {256, 206, kStatusText, 0});
  bridge.engine(kSetScale, {scale});
  return 0;
}

}  // namespace plankrun::runtime::pcplatform
