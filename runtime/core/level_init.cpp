// The level's game initialisation before its first frame, and the movie
// interlude that the competition logic can request at a frame end.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/core/core_kit.h"
#include "runtime/core/game_globals.h"
#include "runtime/core/guest_words.h"

namespace plankrun::runtime::core {

namespace {

namespace calls {
constexpr std::uint32_t kAllocZeroed = 0x47FD30;
constexpr std::uint32_t kImageConstruct = 0x4564B0;
constexpr std::uint32_t kSelectPlayers = 0x4B8380;
constexpr std::uint32_t kPadClearAll = 0x489610;
constexpr std::uint32_t kFlushCollisionCache = 0x4629F0;
constexpr std::uint32_t kLoadTricks = 0x492A90;
constexpr std::uint32_t kBuildPlayerTables = 0x4BD1E0;
constexpr std::uint32_t kCrowdNothing = 0x42F2F0;
constexpr std::uint32_t kCrowdStart = 0x42F300;
constexpr std::uint32_t kObjectAi = 0x480FF0;
constexpr std::uint32_t kOfferTrickObjects = 0x4BE350;
constexpr std::uint32_t kWaitRender = 0x42FED0;
constexpr std::uint32_t kDbReset = 0x4301B0;
constexpr std::uint32_t kClearScreen = 0x44BDE0;
constexpr std::uint32_t kUnloadTricks = 0x492B20;
constexpr std::uint32_t kClearRegion = 0x4B32F0;
constexpr std::uint32_t kPlayMovie = 0x454D10;
constexpr std::uint32_t kClearOrderingTable = 0x4302C0;
constexpr std::uint32_t kQueueResource = 0x4B37A0;
constexpr std::uint32_t kDrainSpooler = 0x4B3DF0;
constexpr std::uint32_t kFadeReset = 0x4497E0;
constexpr std::uint32_t kCheckUnlocks = 0x452A80;
}  // namespace calls

constexpr std::uint32_t kImageObject = 0x568614;
constexpr std::uint32_t kImageObjectSize = 84;
constexpr std::uint32_t kPlayerCountAssert = 0x534264;
constexpr std::uint32_t kRandomSeed = 312921176;

// The view records' 16-bit values reset for every level.
struct ViewValue {
  std::uint32_t address;
  std::uint16_t value;
};
// The addresses lie 24 bytes apart and each write covers only the two bytes there, so the rest of
// every record keeps its contents.
constexpr ViewValue kViewValues[] = {{0x533FB4, 3413}, {0x533FCC, 2275}, {0x533FE4, 2275},
                                     {0x533FFC, 3413}, {0x534014, 3413}, {0x53402C, 2275},
                                     {0x534044, 2275}, {0x53405C, 2275}, {0x534074, 2275}};
// The pad silence words and the run-over flag.
constexpr std::uint32_t kPlayWords[] = {0x568A58, 0x568A5C, 0x568658};
// The animation clock, the frame-tick counters and the play time.
constexpr std::uint32_t kClockWords[] = {0x568810, 0x5685F4, 0x56E31C, 0x56E320, 0x6A0590,
                                         0x6A0594, 0x6A0598, 0x6A059C, 0x56E840};
// Also one of kClockWords, so play_away_init has already zeroed it by the time it copies it to
// kPreviousTicks.
constexpr std::uint32_t kPlayTicks = 0x56E320;
constexpr std::uint32_t kPreviousTicks = 0x568604;

// Skater fields, and the settling of the level around player 0.
constexpr std::uint32_t kVelocity = 0x4C;
constexpr std::uint32_t kForward = 0x30F4;
constexpr std::int32_t kSettleSpeed = 20;
constexpr int kSettleSteps = 10;
constexpr std::uint32_t kFadeState = 0x56E310;
// launch_cheats sets this word to 1 for cheat 15 and puts it back to 0 in game mode 8.
constexpr std::uint32_t kOfferTrickObjectsFlag = 0x56DB8C;

constexpr std::uint32_t kMovieRequest = 0x56A94C;
constexpr std::uint32_t kStatusAfterMovie = 0x534110;
constexpr std::uint32_t kNoStatus = 48;
constexpr std::uint32_t kUnlockStatus = 7;
constexpr std::uint32_t kFirstRegionName = 0x537C80;
constexpr std::uint32_t kCareerMode = 1;

// The levels whose environment resource a movie displaces, and that resource.
std::uint32_t displaced_resource(std::uint32_t level) {
  switch (level) {
    case 2: return 0x534410;
    case 5: return 0x534408;
    case 7: return 0x534418;
    default: return 0;
  }
}

}  // namespace

// Throws on a zero word, because callers add field offsets to the result and would otherwise write
// to low guest addresses. The routine name only goes into the failure text.
std::uint32_t CoreKit::first_player(std::string_view routine) {
  const std::uint32_t skater = GuestWords(bridge.memory).u32(globals::kFirstPlayer);
  if (skater == 0) throw RetailFailure(std::string(routine) + ": the level has no first player's skater object");
  return skater;
}

void CoreKit::play_away_init() {
  GuestWords g(bridge.memory);
  std::uint32_t image = bridge.engine_value(calls::kAllocZeroed, {kImageObjectSize});
  // The constructor's answer replaces the block's address. A failed allocation skips the
  // constructor and stores 0, which game_level_loop checks before its virtual call on the image.
  if (image != 0) image = bridge.engine_value(calls::kImageConstruct, {image, 0, 0});
  g.set_u32(kImageObject, image);
  const std::uint32_t players = g.u32(globals::kPlayerCount);
  if (players != 1 && players != 2) bridge.services.assert_failed(kPlayerCountAssert);
  bridge.engine(calls::kSelectPlayers);

  g.set_u8(0x56ACF8, 0);
  for (std::uint32_t word : kPlayWords) g.set_u32(word, 0);
  for (const ViewValue& v : kViewValues) g.set_u16(v.address, v.value);
  for (std::uint32_t word : kClockWords) g.set_u32(word, 0);
  // Has to follow the clock loop: the tick word is 0 by now, so the previous count starts equal to
  // it instead of keeping the last level's value.
  g.set_u32(kPreviousTicks, g.u32(kPlayTicks));
  g.set_u32(0x56A8D4, 0);
  g.set_u32(0x56A8D8, 0);
  bridge.engine(calls::kPadClearAll);
  // run_passes enters the level with this word at 7, and the frame loop only runs while it is 0.
  g.set_u32(globals::kLevelExit, 0);
  initial_rand(kRandomSeed);
  for (std::uint32_t address : {calls::kFlushCollisionCache, calls::kLoadTricks, calls::kBuildPlayerTables}) {
    bridge.engine(address);
  }
}

void CoreKit::game_init() {
  GuestWords g(bridge.memory);
  play_away_init();
  fps_init();
  bridge.engine(calls::kCrowdNothing);
  bridge.engine(calls::kCrowdStart);
  // Cleared again because a value left by the calls since play_away_init would keep
  // game_level_loop from running a single frame.
  g.set_u32(globals::kLevelExit, 0);
  configure_replay_streams();

  // Ten AI steps of the level's objects with player 0 moving forward, then at rest.
  const std::uint32_t skater = first_player("Game_Init");
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    // Widened to 64 bits so the product cannot overflow a signed 32-bit value; the cast then keeps
    // the low 32 bits. A component of -4096 gives -81920, stored as 0xFFFEC000.
    const std::int64_t forward = g.i32(skater + kForward + 4 * axis);
    g.set_u32(skater + kVelocity + 4 * axis, static_cast<std::uint32_t>(forward * kSettleSpeed));
  }
  // The velocity is set once before the ten steps and not renewed between them, so each step
  // starts from what the previous one left.
  for (int step = 0; step < kSettleSteps; ++step) bridge.engine(calls::kObjectAi, {globals::kCameraObjectList});
  for (std::uint32_t axis = 0; axis < 3; ++axis) g.set_u32(skater + kVelocity + 4 * axis, 0);

  g.set_u32(kFadeState, 0);
  if (g.u32(kOfferTrickObjectsFlag) != 0) bridge.engine(calls::kOfferTrickObjects);
}

// Called at the end of every drawn frame, not once at the level's exit, and does nothing while the
// request word is 0. A non-zero request is itself the argument for the movie call.
void CoreKit::level_teardown() {
  GuestWords g(bridge.memory);
  const std::uint32_t movie = g.u32(kMovieRequest);
  if (movie == 0) return;
  bridge.engine(calls::kWaitRender);
  bridge.engine(calls::kDbReset);
  bridge.engine(calls::kClearScreen);

  // Level and mode are read once, before the movie, so what is unloaded here and what is loaded
  // again afterwards always match.
  const std::uint32_t level = g.u32(globals::kLevelIndex);
  const bool career = g.u32(globals::kGameMode) == kCareerMode;
  const std::uint32_t resource = displaced_resource(level);
  if (career) {
    bridge.engine(calls::kUnloadTricks);
    // Level 5 in career mode clears the region here and queues 0x534408 later; level 3 skips both
    // but still unloads and reloads its tricks.
    if (resource != 0) bridge.engine(calls::kClearRegion, {g.u32(kFirstRegionName), 1, 0});
  }
  bridge.engine(calls::kPlayMovie, {movie});
  if (career) {
    bridge.engine(calls::kClearOrderingTable, {0, 0, 1, 0});
    // game_level_loop released the head buffer before its first frame, so it is provided again for
    // the reload and freed once the spooler is drained and the tricks are loaded.
    load_head();
    if (resource != 0) bridge.engine(calls::kQueueResource, {resource, 1, 0, 1});
    bridge.engine(calls::kDrainSpooler);
    bridge.engine(calls::kLoadTricks);
    bridge.engine(calls::kDbReset);
    unload_head();
  }
  bridge.engine(calls::kFadeReset);
  bridge.engine(calls::kClearOrderingTable, {0, 0, 1, 0});

  const std::uint32_t status = g.u32(kStatusAfterMovie);
  // Zeroed so that the next frame end does not play the same movie again.
  g.set_u32(kMovieRequest, 0);
  if (status == kNoStatus) return;
  // The unlock check runs only for status 7, and only the low byte of its answer counts: 0x100
  // would read as no.
  const bool unlocked = status == kUnlockStatus &&
                        static_cast<std::uint8_t>(bridge.engine_value(calls::kCheckUnlocks, {kUnlockStatus})) != 0;
  // Status 12 would be copied straight to the front end, while status 7 with a positive check
  // leaves the front end's status alone. The word is read afresh, after the check has run.
  if (!unlocked) g.set_u32(globals::kFrontEndStatus, g.u32(kStatusAfterMovie));
  // Back to 48, the value for no status, so a later movie does not hand on this one again.
  g.set_u32(kStatusAfterMovie, kNoStatus);
}

}  // namespace plankrun::runtime::core
