// M3D_RenderStage: one view's 3-D scene for one player, rendered into the
// current display buffer's ordering table. The skater pass changes guest
// state only for its length and puts it back in order: the skater list's
// link word and the in-front byte first, then the poses and renderer words.

#include <array>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/core/core_kit.h"
#include "runtime/core/game_globals.h"
#include "runtime/core/guest_words.h"

namespace plankrun::runtime::core {

namespace {

namespace calls {
constexpr std::uint32_t kGetCheat = 0x416980;
constexpr std::uint32_t kBeginRenderView = 0x45E8E0;
constexpr std::uint32_t kSetShade = 0x4328C0;
constexpr std::uint32_t kRenderObjects = 0x45F530;
constexpr std::uint32_t kTempTransform = 0x48EC00;
constexpr std::uint32_t kBloodSplat = 0x46DA70;
constexpr std::uint32_t kOffsetPartVertices = 0x48FC90;
constexpr std::uint32_t kRestoreSavedPose = 0x48F590;
constexpr std::uint32_t kBitDisplay = 0x407310;
constexpr std::uint32_t kRenderBackground = 0x460CA0;
constexpr std::uint32_t kRenderCleanup = 0x45F3F0;
}  // namespace calls

constexpr std::uint32_t kRenderFlag = 0x56437C;
constexpr std::uint32_t kViewPlayer = 0x55FA3C;
// Byte offsets into the display buffer record: 136 holds the address of the ordering table memory,
// and 140 receives the address of the part that the current view uses.
constexpr std::uint32_t kOrderingTableStart = 136;
constexpr std::uint32_t kViewOrderingTable = 140;
constexpr std::uint32_t kPlayerOrderingTableOffset = 32768;
constexpr std::uint32_t kCameraViewStates = 0x55F7C8;
constexpr std::uint32_t kCameraViewStateSize = 164;
constexpr std::uint32_t kShadeHeight = 0x52870C;
constexpr std::uint32_t kEnvironmentCopySource = 0x56A8C4;
constexpr std::uint32_t kEnvironmentCopy = 0x56A8C8;
constexpr std::uint32_t kRosterRecords = 0x53A514;
constexpr std::uint32_t kRosterRecordSize = 368;
constexpr std::uint32_t kSkaterPassWord = 0x5685E4;
// Three adjacent 16-bit words, each 2 bytes after the last, so they are saved and written as
// halves, never as 32-bit words.
constexpr std::array<std::uint32_t, 3> kRendererWords = {0x564368, 0x56436A, 0x56436C};  // i16
constexpr std::uint32_t kLevelEventFirstPlayer = 0x56DB5C;
constexpr std::uint32_t kLevelEventState = 0x56DB64;
constexpr std::uint32_t kTagGame = 9;

// Skater record fields.
constexpr std::uint32_t kPositionY = 12;
constexpr std::uint32_t kInFront = 0xDC;  // byte
constexpr std::uint32_t kCharacter = 0x2CC0;
constexpr std::uint32_t kPoseWord = 0x2F64;
constexpr std::uint32_t kPhysicsState = 0x30B8;
constexpr std::uint32_t kPartVariant = 0x31F0;

}  // namespace

// The first player's record must exist, since its fields are read without a zero test; a zero
// second player is skipped. Several choices below follow the first player whichever view is drawn,
// while the shade and the pointer follow the view's own player.
void CoreKit::render_stage(std::uint32_t view, std::uint32_t player) {
  GuestWords g(bridge.memory);
  const std::uint32_t s1 = g.u32(globals::kFirstPlayer);
  const std::uint32_t s2 = g.u32(globals::kSecondPlayer);
  const std::uint32_t player_word = globals::kFirstPlayer + 4 * player;
  // Counts the players afresh at each use, because engine calls run between the uses.
  const auto one_player = [&] { return g.u32(globals::kPlayerCount) == 1; };
  const auto for_skaters = [&](std::uint32_t address) {
    bridge.engine(address, {s1});
    if (s2 != 0) bridge.engine(address, {s2});
  };

  // Only the low byte of the cheat result counts. The order matters: a player count of 2 clears
  // the flag even when the cheat has just set it.
  if ((bridge.engine_value(calls::kGetCheat, {9}) & 0xFF) != 0) g.set_u32(kRenderFlag, 1);
  if (g.u32(globals::kPlayerCount) == 2) g.set_u32(kRenderFlag, 0);
  g.set_u32(kViewPlayer, player);

  // Each player's view has its own 32768-byte stretch of the table: player 0 starts at offset 0,
  // player 1 at 32768.
  const std::uint32_t table_offset = player * kPlayerOrderingTableOffset;
  const std::uint32_t buffer = g.u32(globals::kDisplayBuffer);
  g.set_u32(buffer + kViewOrderingTable, g.u32(buffer + kOrderingTableStart) + table_offset);
  bridge.engine(calls::kBeginRenderView, {kCameraViewStates + kCameraViewStateSize * player, view,
                                          g.u32(g.u32(globals::kDisplayBuffer) + kOrderingTableStart) + table_offset});

  const std::uint32_t s = g.u32(player_word);
  // A signed, strict comparison: a skater exactly at the shade height is not below it and passes
  // 1.
  const bool below = g.i32(s + kPositionY) < g.i32(kShadeHeight);
  bridge.engine(calls::kSetShade, {below ? 0u : 1u, g.u32(globals::kParkRegionIndex)});

  // The copy word is nonzero only around the environment list; it must be back at 0 before the
  // platforms are rendered.
  g.set_u32(kEnvironmentCopy, g.u32(kEnvironmentCopySource));
  bridge.engine(calls::kRenderObjects, {g.u32(globals::kEnvironmentList)});
  g.set_u32(kEnvironmentCopy, 0);
  bridge.engine(calls::kRenderObjects, {g.u32(globals::kPlatformList)});

  // The first player's character indexes the roster: character 2 gives 0x53A514 + 736 = 0x53A7F4.
  // Bit 0 of that record's second byte switches the render flag off, overriding the cheat.
  const std::uint32_t roster = kRosterRecords + kRosterRecordSize * g.u32(s1 + kCharacter);
  if ((g.u8(roster + 1) & 1) != 0) g.set_u32(kRenderFlag, 0);

  g.set_u32(kSkaterPassWord, 0);
  for_skaters(calls::kTempTransform);
  for_skaters(calls::kBloodSplat);

  std::array<std::uint16_t, 3> saved{};
  // Saved as raw 16-bit patterns, so a negative value comes back unchanged after the pass.
  for (std::size_t i = 0; i < saved.size(); ++i) saved[i] = g.u16(kRendererWords[i]);
  g.set_u16(kRendererWords[0], 0xFFC0);  // -64
  // The second renderer word is 128 only when the physics state is nonzero and the pose word is
  // zero; either test failing gives 0.
  const bool posed = g.u32(s1 + kPhysicsState) != 0 && g.u32(s1 + kPoseWord) == 0;
  g.set_u16(kRendererWords[1], posed ? 128 : 0);
  g.set_u16(kRendererWords[2], 64);

  // This clear comes before the byte is saved, so it outlasts the pass: the value put back is 0
  // too, and the in-front drawing below is skipped.
  if (g.u32(globals::kSkyEveryFrame) != 0) g.set_u8(s1 + kInFront, 0);
  const auto in_front = g.u8(s1 + kInFront);
  g.set_u8(s1 + kInFront, 0);

  // The skater list's first object is cut off from the rest during the pass.
  const std::uint32_t first_skater = g.u32(globals::kSkaterList);
  // Held here because the link in the object is about to be zeroed. The list must have a first
  // object, as its address is used without a zero test.
  const std::uint32_t rest = g.u32(first_skater + globals::kObjectNext);
  g.set_u32(first_skater + globals::kObjectNext, 0);
  for (std::uint32_t skater : {s1, s2}) {
    if (skater == 0) continue;
    bridge.engine(calls::kOffsetPartVertices, {skater, g.u32(skater + kPartVariant)});
    bridge.engine(calls::kRenderObjects, {skater});
  }
  // The list head is read again, so the relinking relies on the calls in the loop leaving the same
  // object first.
  g.set_u32(g.u32(globals::kSkaterList) + globals::kObjectNext, rest);
  g.set_u8(s1 + kInFront, in_front);
  // Tests the saved value, after the byte itself is restored, so draw_player_in_front runs with
  // the skater's record and list whole again.
  if (in_front != 0 && one_player()) draw_player_in_front();

  g.set_u32(kSkaterPassWord, 0);
  // The poses are restored while the renderer words still hold their skater pass values; those
  // words go back last.
  for_skaters(calls::kRestoreSavedPose);
  for (std::size_t i = 0; i < saved.size(); ++i) g.set_u16(kRendererWords[i], saved[i]);

  bridge.engine(calls::kBitDisplay);
  bridge.engine(calls::kRenderObjects, {g.u32(globals::kTrafficList)});
  bridge.engine(calls::kRenderObjects, {g.u32(globals::kPowerupList)});
  if (g.u32(globals::kViewLayout) == 0 && g.u32(globals::kSkyEveryFrame) == 0) {
    bridge.engine(calls::kRenderBackground, {g.u32(globals::kScriptObjectList)});
  }
  // Only the view whose player matches the stored player word draws the pointer, so of two views
  // at most the matching one shows it.
  if (g.u32(globals::kGameMode) == kTagGame && g.u32(kLevelEventState) == 2 &&
      g.u32(kLevelEventFirstPlayer) == g.u32(player_word)) {
    versus_pointer();
  }
  bridge.engine(calls::kRenderCleanup);
  if (g.u32(globals::kPadRemap) != 0 && one_player()) flip_primitives();
  // The flag does not carry over: the next view starts from 0 unless the cheat sets it again.
  g.set_u32(kRenderFlag, 0);
}

}  // namespace plankrun::runtime::core
