// The game's start-up, restart and clean-up sequences: each an ordered run of
// calls to other retail routines by retail address, interleaved with resets
// of retail globals. The order is part of the contract: each step relies on
// the state the steps before it leave.

#include <array>
#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/core/core_kit.h"
#include "runtime/core/game_globals.h"
#include "runtime/core/guest_words.h"
#include "runtime/heap/heap_kit.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::core {

namespace {

// Retail routines the sequences call.
namespace calls {
constexpr std::uint32_t kOperatorNew = 0x5002FE;
constexpr std::uint32_t kOperatorDelete = 0x5002F3;
constexpr std::uint32_t kMmuInit = 0x47A060;
constexpr std::uint32_t kPadInitAtStart = 0x4894A0;
constexpr std::uint32_t kDbInstallCallback = 0x4301A0;
constexpr std::uint32_t kCameraRandSeed = 0x40B4E0;
constexpr std::uint32_t kFrontStubACFE0 = 0x4ACFE0;
constexpr std::uint32_t kFileIoInit = 0x448F50;
constexpr std::uint32_t kFrontStub54D00 = 0x454D00;
constexpr std::uint32_t kM3dInitAtStart = 0x4645F0;
constexpr std::uint32_t kRedbookReset = 0x4ABA90;
constexpr std::uint32_t kCaptureSkaterDefaults = 0x417300;
constexpr std::uint32_t kResetSaveImage = 0x4138F0;
constexpr std::uint32_t kClearVideoRestartData = 0x4AC3F0;
constexpr std::uint32_t kMemInit = 0x46E8C0;
constexpr std::uint32_t kDbReset = 0x4301B0;
constexpr std::uint32_t kSpoolInit = 0x4B1AC0;
constexpr std::uint32_t kFadeReset = 0x4497E0;
constexpr std::uint32_t kOptionsNothingC = 0x489410;
constexpr std::uint32_t kPalInit = 0x48A0B0;
constexpr std::uint32_t kFrontInit = 0x44BE50;
constexpr std::uint32_t kReplayAllocateStreams = 0x4CBA30;
constexpr std::uint32_t kCameraPointsClear = 0x411EF0;
constexpr std::uint32_t kSfxClearFlag = 0x4AD9B0;
constexpr std::uint32_t kAudioStopAllThunk = 0x4AD9E0;
constexpr std::uint32_t kStopMovieThunk = 0x454E60;
constexpr std::uint32_t kRedbookStop = 0x4ABC80;
constexpr std::uint32_t kTrigDeleteCommandPoints = 0x4C4B30;
constexpr std::uint32_t kCameraPointsClearAndResetTuning = 0x411F00;
constexpr std::uint32_t kSfxReverbOff = 0x4ADB90;
constexpr std::uint32_t kMySkaterDelete = 0x422EC0;
constexpr std::uint32_t kSpoolClearAllPsxs = 0x4B32B0;
constexpr std::uint32_t kSpoolClearEnvironmentRegions = 0x4B34B0;
constexpr std::uint32_t kTrigClearTrigMenu = 0x4C4B10;
constexpr std::uint32_t kTrickObjectDeleteAllPreserve = 0x4BD720;
constexpr std::uint32_t kTrickObjectDeleteAll = 0x4BD700;
constexpr std::uint32_t kBlockmapClearGrid0 = 0x466080;
constexpr std::uint32_t kRailInit = 0x4AA870;
constexpr std::uint32_t kPadClearAll = 0x489610;
constexpr std::uint32_t kNetGameClearPlayers = 0x4DE000;
constexpr std::uint32_t kRailDeleteAll = 0x4AA8A0;
constexpr std::uint32_t kBitDeleteAll = 0x403760;
constexpr std::uint32_t kMessDeleteAll = 0x473650;
constexpr std::uint32_t kPlayerSpoolDestroy = 0x4B5190;
constexpr std::uint32_t kPsxDrainSpooler = 0x4B3DF0;
// The full clean-up's calls after the named-resource list is freed, in order.
constexpr std::array<std::uint32_t, 8> kFullCleanupTail = {
    0x4C5100,  // Trig_DeleteTrigFile
    0x4CBCA0,  // Replay_FreeStreamBuffers
    0x492B20,  // UnloadGTricks
    0x4ADA10,  // SFX_StopAllAndCloseVab
    0x4AD5B0,  // Audio_CloseLevelVab
    0x44C670,  // Front_DeleteMenus
    0x48A320,  // Pal_Cleanup
    0x489420,  // Options_NothingD
};
}  // namespace calls

// The object lists Init_KillAll empties, in order, each with the retail
// assertion text raised when it is still not empty.
struct KilledList {
  // The address of the word that holds the list's first object, not the object itself.
  // init_kill_all reads it once to start the deletion and again afterwards for the emptiness
  // check.
  std::uint32_t head;
  std::uint32_t assertion;
};
constexpr std::array<KilledList, 7> kKilledLists = {{
    {globals::kSkaterList, 0x52DE4C},
    {globals::kCameraObjectList, 0x52DE20},
    {globals::kTrafficList, 0x52DDF8},
    {globals::kPlatformList, 0x52DDC8},
    {globals::kScriptObjectList, 0x52DD90},
    {globals::kPowerupList, 0x52DD64},
    {globals::kSuspendedList, 0x52DD38},
}};

// Retail log texts.
constexpr std::uint32_t kFullCleanupLog = 0x52DE90;
constexpr std::uint32_t kAtEndLog = 0x52DEB8;

// Words Init_ResetMemory clears, in order.
constexpr std::array<std::uint32_t, 7> kResetMemoryWords = {0x56A920, 0x56E224, 0x56B704, 0x56AF6C,
                                                            0x56DB44, 0x56C4DC, 0x55F728};

// The custom-skater objects of the two players and the HUD's screen objects.
constexpr std::array<std::uint32_t, 2> kCustomSkaters = {0x568648, 0x56864C};
constexpr std::uint32_t kScoreObject = 0x56B73C;
constexpr std::uint32_t kScoreSecondObject = 0x56B710;
constexpr std::uint32_t kPauseBitmapObject = 0x56B70C;
// The named-resource list (next node at +4).
constexpr std::uint32_t kNamedResources = 0x56DB38;

constexpr std::uint32_t kObjectStateByte = 106;
// Tested in the byte at kObjectStateByte. delete_list steps over an object that has this bit set
// and does not call its destructor.
constexpr std::uint8_t kKeepObject = 0x20;
constexpr std::uint32_t kObjectFlags = 4;
constexpr std::uint16_t kEnvironmentFlagCleared = 0x400;
constexpr std::uint32_t kRestartSeed = 0x12A6CC58;
constexpr std::uint32_t kCameraSeed = 0x9F6AD;

// The full clean-up's own part: the custom skaters, the HUD's screen objects,
// the spooled models, the named-resource list and the level's files, sound
// banks and menus.
void free_run_objects(CoreKit& core, GuestWords& g) {
  core.bridge.log_line(kFullCleanupLog);
  core.bridge.engine(calls::kSfxReverbOff);
  // Each word is zeroed once its skater has been deleted, so a second full clean-up finds 0 and
  // passes over it instead of deleting the same object twice.
  for (std::uint32_t word : kCustomSkaters) {
    const auto skater = g.u32(word);
    if (skater == 0) continue;
    core.bridge.engine(calls::kMySkaterDelete, {skater});
    g.set_u32(word, 0);
  }
  // The score word gates all three screen objects: while it is 0 the other two words are not even
  // read. It is cleared last, so the next full clean-up skips the whole group.
  if (const auto score = g.u32(kScoreObject); score != 0) {
    core.bridge.virtual_call(score, 0, {1});
    for (std::uint32_t word : {kScoreSecondObject, kPauseBitmapObject}) {
      if (const auto object = g.u32(word); object != 0) {
        core.bridge.virtual_call(object, 0, {1});
      }
    }
    g.set_u32(kScoreObject, 0);
  }
  core.bridge.engine(calls::kSpoolClearAllPsxs);
  BoundedLoop walk("Init_Cleanup", "the named-resource list", kObjectListLimit);
  // The link at +4 has to be read before mem_delete, because the node's memory is no longer ours
  // afterwards. The walk is bounded because a list that looped back on itself would never reach 0.
  // The head is cleared after the loop, so that no later walk starts at a freed node.
  for (auto node = g.u32(kNamedResources); node != 0;) {
    walk.step();
    const auto next = g.u32(node + 4);
    core.mem_delete(node);
    node = next;
  }
  g.set_u32(kNamedResources, 0);
  for (std::uint32_t address : calls::kFullCleanupTail) core.bridge.engine(address);
}

// The host-side caches that belong to the level being cleared.
void reset_host_caches() {
  HostOptions& options = host_options();
  // The hidden areas are dropped only while area drawing is on; the traffic and polygon counters
  // below are reset regardless. The logged flag goes back together with its count, so both start
  // afresh with the next level.
  if (options.area_drawing && !options.area_hidden.empty()) options.area_hidden.clear();
  options.traffic_nodes = 0;
  options.traffic_node_count = 0;
  options.dropped_polygons = 0;
  options.dropped_polygons_logged = false;
}

}  // namespace

// Takes the first object itself, not the address of the head word, and writes neither the head nor
// any link. Whether the list ends up empty therefore depends on the destructors called here, which
// is why init_kill_all reads the head words again. A head of 0 does nothing.
void CoreKit::delete_list(std::uint32_t head) {
  GuestWords g(bridge.memory);
  BoundedLoop walk("DeleteList", "the object list", kObjectListLimit);
  for (std::uint32_t object = head; object != 0;) {
    walk.step();
    // Fetched before the virtual call, since the object may be gone once its destructor has run.
    const auto next = g.u32(object + globals::kObjectNext);
    if ((g.u8(object + kObjectStateByte) & kKeepObject) == 0) {
      bridge.virtual_call(object, 0, {1});
    }
    object = next;
  }
}

// Works in two passes over the same table. All seven lists are walked first, and only then is each
// head word read again, so the check sees the state after the last deletion. A list that still has
// a head, for instance because a kept object stayed linked, raises its own assertion text. The
// trick object, rail, bit and message calls come after the checks.
void CoreKit::init_kill_all() {
  GuestWords g(bridge.memory);
  bridge.engine(calls::kNetGameClearPlayers);
  for (const KilledList& list : kKilledLists) delete_list(g.u32(list.head));
  for (const KilledList& list : kKilledLists) {
    if (g.u32(list.head) != 0) bridge.services.assert_failed(list.assertion);
  }
  for (std::uint32_t address : {calls::kTrickObjectDeleteAllPreserve, calls::kRailDeleteAll, calls::kBitDeleteAll,
                                calls::kMessDeleteAll}) {
    bridge.engine(address);
  }
}

// The mode chooses how much of the level goes. Mode 0 also runs free_run_objects, mode 1 clears
// the environment regions instead, and mode 2 keeps the environment objects and only resets a flag
// in them. Any other value gets just the common steps, plus the grid and rail calls that only mode
// 2 leaves out. init_restart uses mode 0.
void CoreKit::init_cleanup(std::uint32_t mode) {
  GuestWords g(bridge.memory);
  reset_host_caches();

  g.set_u32(globals::kBitViewPointer, globals::kViewRecords);
  g.set_u16(globals::kBlendValue, 0x100);
  bridge.engine(calls::kSfxClearFlag);
  bridge.engine(calls::kAudioStopAllThunk);
  g.set_u32(0x52CB38, 0xFFFFFFFF);
  bridge.engine(calls::kStopMovieThunk);
  bridge.engine(calls::kRedbookStop);
  // Comes before free_run_objects, so the objects are destroyed while the spooled models and the
  // level's files have not yet been released.
  init_kill_all();
  bridge.engine(calls::kTrigDeleteCommandPoints);
  bridge.engine(calls::kCameraPointsClearAndResetTuning);

  if (mode == 0) free_run_objects(*this, g);
  if (mode == 1) bridge.engine(calls::kSpoolClearEnvironmentRegions);

  // The same constant is passed in every mode, so the generator is handed the same seed after each
  // clean-up.
  initial_rand(kRestartSeed);
  bridge.engine(calls::kTrigClearTrigMenu);
  bridge.engine(calls::kFadeReset);
  if (mode == 2) {
    bridge.engine(calls::kTrickObjectDeleteAllPreserve);
    BoundedLoop walk("Init_Cleanup", "the environment object list", kObjectListLimit);
    // Nothing is deleted in this walk, so the next link can safely be read after the body. Only
    // bit 0x400 of the 16-bit flags changes: 0x0C03 becomes 0x0803.
    for (auto object = g.u32(globals::kEnvironmentList); object != 0;
         object = g.u32(object + globals::kObjectNext)) {
      walk.step();
      const auto flags = g.u16(object + kObjectFlags);
      g.set_u16(object + kObjectFlags, flags & ~kEnvironmentFlagCleared);
    }
  }
  bridge.engine(calls::kTrickObjectDeleteAll);
  // Mode 2 goes on using the environment objects it has just walked, and it is the one mode that
  // leaves out these two calls.
  if (mode != 2) {
    bridge.engine(calls::kBlockmapClearGrid0);
    bridge.engine(calls::kRailInit);
  }
  g.set_u32(0x56A8D4, 0);
  bridge.engine(calls::kPadClearAll);
  g.set_u32(0x568684, 0);
  g.set_u32(0x535AF8, 13000);
  g.set_u32(0x533F90, 0x7FFFFFFF);
  g.set_u32(0x533F94, 0x7FFFFFFF);
}

// Splits the zone block into two adjacent heaps whose bounds sit 8 bytes apart in the start and
// end tables. With a block at 0x1000000 and a size of 16, the first heap runs from 0x1000000 to
// 0x1000010 and the second from there to the end of the zone. The block's address must already be
// in kZoneBlock, and the size is not checked against the zone.
void CoreKit::init_reset_memory(std::uint32_t heap0_size) {
  GuestWords g(bridge.memory);
  const auto base = g.u32(heap::kZoneBlock);
  g.set_u32(heap::kStart, base);
  g.set_u32(heap::kEnd, base + heap0_size);
  g.set_u32(heap::kStart + 8, base + heap0_size);
  g.set_u32(heap::kEnd + 8, base + heap::kZoneSize);
  // Runs after all four bounds are stored, so that the heaps are set up on the new split and not
  // on old values.
  bridge.engine(calls::kMemInit);
  for (std::uint32_t word : kResetMemoryWords) g.set_u32(word, 0);
}

// Begins with the full clean-up, so the set-up calls that follow start from a cleared level. The
// fade reset is made a second time here, after init_cleanup has already made it once.
void CoreKit::init_restart() {
  init_cleanup(0);
  bridge.engine(calls::kDbReset);
  bridge.engine(calls::kSpoolInit);
  GuestWords(bridge.memory).set_u32(0x52BE4C, 20);
  bridge.engine(calls::kFadeReset);
  bridge.engine(calls::kOptionsNothingC);
  bridge.engine(calls::kFrontStubACFE0);
  bridge.engine(calls::kPalInit, {256, 80});
}

void CoreKit::init_for_game() {
  GuestWords(bridge.memory).set_u32(globals::kBitViewPointer, globals::kViewRecords);
  bridge.engine(calls::kFrontInit);
  bridge.engine(calls::kReplayAllocateStreams);
  bridge.engine(calls::kCameraPointsClear);
}

namespace {

// Whether the zone block's range is mapped: inside the scratch window the
// whole range must fit it; elsewhere a set check callback must accept a read
// of the range (no callback counts as accepted).
bool zone_mapped(const flat_memory::RetailMemory& memory, std::uint32_t zone) {
  // Held in 64 bits so that the sums below cannot wrap. In 32 bits a start of 0xFFFF0000 plus a
  // size of 0x20000 would come out as 0x10000, and the window test would fail for addresses inside
  // it.
  const std::uint64_t start = memory.scratch_start;
  if (memory.scratch_size != 0 && zone >= start && zone < start + memory.scratch_size) {
    return zone - start + std::uint64_t{heap::kZoneSize} <= memory.scratch_size;
  }
  return memory.probe == nullptr || memory.probe(zone, heap::kZoneSize, false);
}

}  // namespace

void CoreKit::init_at_start() {
  auto& memory = bridge.memory;
  GuestWords g(memory);
  const std::uint32_t zone = bridge.engine_value(calls::kOperatorNew, {heap::kZoneSize});
  // Must be stored before init_reset_memory, which takes the heap base from this word. init_at_end
  // later frees the block through it.
  g.set_u32(heap::kZoneBlock, zone);
  // If the range is not mapped, only the zero fill is skipped; the rest of the start-up goes on.
  if (zone_mapped(memory, zone)) {
    const std::vector<std::uint8_t> zeros(heap::kZoneSize, 0);
    memory.write(zone, zeros.data(), zeros.size());
  }
  bridge.engine(calls::kMmuInit);
  g.set_u32(globals::kBitViewPointer, globals::kViewRecords);
  // Leaves 16 bytes to the first heap and the rest of the zone to the second.
  init_reset_memory(16);
  bridge.engine(calls::kPadInitAtStart);
  bridge.engine(calls::kDbInstallCallback);
  bridge.engine(calls::kCameraRandSeed, {kCameraSeed});
  for (std::uint32_t address : {calls::kFrontStubACFE0, calls::kFileIoInit, calls::kFrontStub54D00,
                                calls::kM3dInitAtStart, calls::kRedbookReset, calls::kCaptureSkaterDefaults,
                                calls::kResetSaveImage, calls::kClearVideoRestartData}) {
    bridge.engine(address);
  }
}

void CoreKit::init_at_end() {
  GuestWords g(bridge.memory);
  bridge.engine(calls::kPlayerSpoolDestroy);
  bridge.engine(calls::kPsxDrainSpooler);
  g.set_u32(0x5481A8, 0);
  bridge.log_line(kAtEndLog);
  // The zone came from kOperatorNew and holds the heaps themselves, so it goes back through
  // kOperatorDelete and not through mem_delete. Clearing the word makes a second call skip the
  // release.
  if (const auto zone = g.u32(heap::kZoneBlock); zone != 0) {
    bridge.engine(calls::kOperatorDelete, {zone});
    g.set_u32(heap::kZoneBlock, 0);
  }
}

}  // namespace plankrun::runtime::core
