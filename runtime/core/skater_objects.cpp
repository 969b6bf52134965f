// The players' skater objects for a level, and their appearance: the model
// (from the character's part manifests or from custom-skater parts), the hook
// packet, the part indices looked up later and the face bitmap. Under
// scripted replay the routines keep guest memory as the recorded run left it.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/guest/hex_text.h"
#include "runtime/core/core_kit.h"
#include "runtime/core/game_globals.h"
#include "runtime/core/guest_words.h"
#include "runtime/resourcekit/open_resource_size.h"

namespace plankrun::runtime::core {

namespace {

namespace calls {
constexpr std::uint32_t kTrickTipsReset = 0x4C4570;
constexpr std::uint32_t kAllocZeroed = 0x47FD30;
constexpr std::uint32_t kSkaterConstruct = 0x46C720;
constexpr std::uint32_t kResourceSlot = 0x4B0C60;
constexpr std::uint32_t kRegisterPlayer = 0x4DDF30;
constexpr std::uint32_t kCameraConstruct = 0x40B650;
constexpr std::uint32_t kGetCostume = 0x4B0CD0;
constexpr std::uint32_t kSelectModelName = 0x4B1700;
constexpr std::uint32_t kSlotIsSelectable = 0x4B1630;
constexpr std::uint32_t kInitStats = 0x48F1D0;
constexpr std::uint32_t kReplayLevelFlag = 0x419420;
constexpr std::uint32_t kCompetitionIntro = 0x410BB0;
constexpr std::uint32_t kSlotRecord = 0x4B1430;
constexpr std::uint32_t kSwapCustomRecord = 0x4B14A0;
constexpr std::uint32_t kMapEnabledIndex = 0x4B1980;
constexpr std::uint32_t kSelectCharacterChecked = 0x4B18D0;
constexpr std::uint32_t kBuildCustomSkater = 0x423BE0;
constexpr std::uint32_t kBindHookPacket = 0x46D940;
constexpr std::uint32_t kLoadPartManifest = 0x4B47A0;
constexpr std::uint32_t kMergeModelParts = 0x480D90;
constexpr std::uint32_t kFindPartIndex = 0x48FBE0;
constexpr std::uint32_t kSelectMaterial = 0x4B4E70;
constexpr std::uint32_t kTextureSetEntry = 0x4547F0;
constexpr std::uint32_t kSprintf = 0x5002A1;
constexpr std::uint32_t kFindSceneMaterial = 0x4B2030;
constexpr std::uint32_t kOpenResource = 0x449030;
constexpr std::uint32_t kLoadResource = 0x449230;
constexpr std::uint32_t kSyncResource = 0x449660;
constexpr std::uint32_t kGetCheat = 0x416980;
constexpr std::uint32_t kLoadBitmap = 0x4D8C60;
}  // namespace calls

constexpr std::uint32_t kSkaterSize = 13624;
constexpr std::uint32_t kCameraSize = 1652;
constexpr std::uint32_t kSkaterManager = 0x56C580;
constexpr std::uint32_t kActivePlayer = 0x56A854;  // game mode 7: one skater serves both players
constexpr std::uint32_t kSharedSkaterMode = 7;
constexpr std::uint32_t kSingleSkaterMode = 10;
constexpr std::uint32_t kCompetitionLevel = 8;
constexpr std::uint32_t kReplayPlayers = 0x56B8D4;  // i16
constexpr std::uint32_t kReplayMode = 0x56E774;

// Skater and camera fields.
namespace skater {
constexpr std::uint32_t kFlags = 0xD8;
constexpr std::uint32_t kSelectable = 0x163;  // u8
constexpr std::uint32_t kCamera = 0x29B0;
constexpr std::uint32_t kOtherSkater = 0x29BC;
constexpr std::uint32_t kCharacter = 0x2CC0;
constexpr std::uint32_t kPlayer = 0x2CC4;
constexpr std::uint32_t kPartIndices = 0x2CD0;  // parts 16, 17 and 18
}  // namespace skater
constexpr std::uint32_t kCameraActive = 0x504;

constexpr std::uint32_t kCustomBuildRecords = 0x568648;
constexpr std::uint32_t kCharacterFlags = 0x53A514;
constexpr std::uint32_t kCharacterRecordSize = 368;
// A mask, bit 1 of the flags byte, not a value to compare with.
constexpr std::uint8_t kBuiltFromParts = 2;
constexpr std::uint32_t kFaceSelectorsA = 0x56A688, kFaceSelectorsB = 0x56A2DC;  // i8 per player
constexpr std::uint32_t kReplayFaceA = 0x56B8F4, kReplayFaceB = 0x56B8EC;      // u32 per player
constexpr std::uint32_t kSharedManifest = 0x52C9F8;
constexpr std::uint32_t kFaceFormat = 0x5256DC;

// Scratch: the model and face bitmap names, the stand-in buffer of replay
// mode, and the two manifest tables with their counts.
constexpr std::uint32_t kNameBuffer = 0x7FF00D20;
// 96 bytes including the terminating zero, so the longest name has 95 characters.
constexpr std::uint32_t kNameRoom = 0x7FF00D80 - kNameBuffer;
constexpr std::uint32_t kReplayScratch = 0x7FF00DC0;
// The tables lie 128 bytes apart, room for 32 words each, and the counts start right after the
// second. Raising the entry limit alone would let one table run into the next.
constexpr std::uint32_t kManifestTables[] = {0x7FF0E800, 0x7FF0E880};
constexpr std::uint32_t kManifestCounts[] = {0x7FF0E900, 0x7FF0E904};
constexpr std::uint32_t kManifestEntries = 32;

// Bitmap checks.
constexpr std::uint32_t kBitCount = 28;  // u16 in the file's header
constexpr std::uint32_t kDimmingCheat = 13;
constexpr std::uint32_t kDimmingByte = 0x56DB40;

namespace asserts {
constexpr std::uint32_t kNoSkater = 0x53427C;
constexpr std::uint32_t kNoModelName = 0x5269A0;
constexpr std::uint32_t kNoBuildRecord = 0x527D3C;
constexpr std::uint32_t kNoMaterial = 0x55FE10;
constexpr std::uint32_t kWants8Bits = 0x53424C;
constexpr std::uint32_t kWants4Bits = 0x534238;
}  // namespace asserts

// What one manifest load gives back. The buffer belongs to the caller, who must hand it to
// mem_delete.
struct Manifest {
  std::uint32_t count;
  std::uint32_t buffer;
};

// A block from the object storage, or the fatal path (nothing to build in).
std::uint32_t object_storage(CoreKit& core, std::uint32_t size, const char* what) {
  const std::uint32_t storage = core.bridge.engine_value(calls::kAllocZeroed, {size});
  // Stopping here keeps the constructors from being run on address 0.
  if (storage == 0) {
    throw RetailFailure(std::string("SkaterObjects_Create: no storage for the ") + what + " (" +
                        std::to_string(size) + " bytes)");
  }
  return storage;
}

// Asks the engine anew at each call; a nonzero record address means that the player's slot holds a
// custom skater.
bool custom_slot(CoreKit& core, std::uint32_t player) {
  return core.bridge.engine_value(calls::kSlotRecord, {kSkaterManager, player}) != 0;
}

void build_from_parts(CoreKit& core, std::uint32_t player, std::uint32_t skater) {
  // One record address per player, four bytes apart: player 1's is at 0x56864C.
  const std::uint32_t record = GuestWords(core.bridge.memory).u32(kCustomBuildRecords + 4 * player);
  if (record == 0) core.bridge.services.assert_failed(asserts::kNoBuildRecord);
  core.bridge.engine(calls::kBuildCustomSkater, {record, skater});
}

// With a host the loader fills the table and the count word itself and returns the buffer. Under
// replay both results come from the script, and the table in guest memory is left alone.
Manifest load_manifest(CoreKit& core, std::uint32_t name, std::uint32_t table, std::uint32_t count_address) {
  GuestWords g(core.bridge.memory);
  // Cleared first, so a loader that writes no count yields an empty manifest and not the count of
  // an earlier load.
  g.set_u32(count_address, 0);
  if (core.bridge.services.host == nullptr) {
    core.bridge.engine(calls::kLoadPartManifest, {name, kReplayScratch, 0, kReplayScratch, kManifestEntries});
    const std::string service = pcplatform::engine_service_name(calls::kLoadPartManifest);
    Manifest manifest{};
    // The first scripted value is the count and the second the buffer; the two reads must stay in
    // this order.
    manifest.count = core.bridge.services.value(service, 0);
    manifest.buffer = core.bridge.services.value(service, 0);
    // Puts the count where the loader would have written it, so guest memory matches a hosted run.
    g.set_u32(count_address, manifest.count);
    return manifest;
  }
  const std::uint32_t buffer =
      core.bridge.engine_value(calls::kLoadPartManifest, {name, table, 0, count_address, kManifestEntries});
  // The count is valid only after the call above has returned.
  return {g.u32(count_address), buffer};
}

// An ordinary character: the player's copy of the model name binds the hook
// packet, and the shared and the character's part manifests give the model.
void build_from_manifests(CoreKit& core, std::uint32_t player, std::uint32_t skater, std::uint32_t model_name) {
  const bool replay = core.bridge.services.host == nullptr;
  // Without a model name (reported by the caller) there is no text to copy
  // and no manifest to load: reading it would read guest address 0.
  if (model_name == 0) throw RetailFailure("Skater_SetupAppearance: the skater has no model name");
  std::string name = core.string_at(model_name);
  // Equality is refused too, because the terminating zero needs the last byte: 95 characters fit,
  // 96 do not.
  if (name.size() >= kNameRoom) {
    throw RetailFailure("Skater_SetupAppearance: the model name at 0x" + guest::hex(model_name) + " is longer than " +
                        std::to_string(kNameRoom - 1) + " bytes");
  }
  const char digit = static_cast<char>('0' + player);
  // The first character gives way to the player's digit: for player 1 a name "abc" becomes "1bc",
  // and an empty name becomes "1".
  if (name.empty()) name.push_back(digit);
  else name[0] = digit;
  // Only the copy is changed. The text at model_name must stay as it was, since the character's
  // own manifest is loaded by it below.
  core.bridge.set_string(kNameBuffer, name);
  // The name travels as text as well, because under replay the address passed is the fixed scratch
  // one.
  core.bridge.engine(calls::kBindHookPacket, {skater, replay ? kReplayScratch : kNameBuffer}, name);

  const Manifest shared = load_manifest(core, kSharedManifest, kManifestTables[0], kManifestCounts[0]);
  const Manifest own = load_manifest(core, model_name, kManifestTables[1], kManifestCounts[1]);
  // The merge reads the two tables with their counts, shared parts first. Both buffers are kept
  // until it has returned.
  core.bridge.engine(calls::kMergeModelParts, {skater, replay ? kReplayScratch : kManifestTables[0], shared.count,
                                               replay ? kReplayScratch : kManifestTables[1], own.count});
  core.mem_delete(shared.buffer);
  core.mem_delete(own.buffer);
}

// The face bitmap's name, formatted by the retail sprintf into the name buffer.
void face_bitmap_name(CoreKit& core, std::uint32_t player) {
  GuestWords g(core.bridge.memory);
  const bool replay = core.bridge.services.host == nullptr;
  // The selectors are signed bytes, widened with their sign: 0xFF reaches the engine as
  // 0xFFFFFFFF, not as 255.
  auto a = static_cast<std::uint32_t>(std::int32_t{static_cast<std::int8_t>(g.u8(kFaceSelectorsA + player))});
  auto b = static_cast<std::uint32_t>(std::int32_t{static_cast<std::int8_t>(g.u8(kFaceSelectorsB + player))});
  // Later sources override earlier ones: the live selectors, then the replay's recorded words,
  // then the custom slot's mapped index with 0 as second selector.
  if (g.i16(kReplayPlayers) != 0) {
    a = g.u32(kReplayFaceA + 4 * player);
    b = g.u32(kReplayFaceB + 4 * player);
  }
  if (custom_slot(core, player)) {
    a = core.bridge.engine_value(calls::kMapEnabledIndex, {0});
    b = 0;
  }
  const std::uint32_t entry = core.bridge.engine_value(calls::kTextureSetEntry, {a, b});
  // The format receives the word stored at the entry, not the entry's own address.
  core.bridge.engine(calls::kSprintf, {replay ? kReplayScratch : kNameBuffer, kFaceFormat, g.u32(entry)});
  // Does nothing with a host, where the call above has already written the name. Under replay it
  // writes eight bytes, made from two scripted values.
  core.take_filled(kNameBuffer, 8, pcplatform::engine_service_name(calls::kSprintf));
  // Replaces the third character, so it has to follow both ways of filling the buffer: "abcdef"
  // would become "abgdef".
  g.set_u8(kNameBuffer + 2, 'g');
}

}  // namespace

// The limit is the whole 32-bit address space, so in effect only the terminating zero ends the
// string. It needs a 64-bit constant, as 2^32 does not fit in 32 bits.
std::string CoreKit::string_at(std::uint32_t address) { return bridge.memory.cstring(address, std::uint64_t{1} << 32); }

// Builds each skater in a fixed order: storage and constructor, player and character,
// registration, camera, appearance, then stats. Afterwards two skaters are linked to each other,
// or a one-player game may start the competition intro.
void CoreKit::create_skater_objects() {
  GuestWords g(bridge.memory);
  bridge.engine(calls::kTrickTipsReset);
  // Both words are cleared before anything is built, so a level with one skater leaves the second
  // at 0, the value tested below and by the end-of-run update for "no second skater".
  g.set_u32(globals::kFirstPlayer, 0);
  g.set_u32(globals::kSecondPlayer, 0);
  const std::uint32_t mode = g.u32(globals::kGameMode);
  const bool two_players = g.u32(globals::kPlayerCount) == 2;
  // Two skaters need two players and a mode other than 7 and 10; in those modes even a two-player
  // game gets one object.
  const std::uint32_t skaters = two_players && mode != kSharedSkaterMode && mode != kSingleSkaterMode ? 2 : 1;

  for (std::uint32_t p = 0; p < skaters; ++p) {
    const std::uint32_t object = object_storage(*this, kSkaterSize, "skater object");
    bridge.engine(calls::kSkaterConstruct, {object});
    g.set_u32(globals::kFirstPlayer + 4 * p, object);
    g.set_u32(object + skater::kPlayer, p);

    // Slot 0 is looked up in every case and slot 1 replaces it where needed, so the second skater
    // makes two lookups. Folding them into one would change the sequence of engine calls that a
    // replay sees.
    g.set_u32(object + skater::kCharacter, bridge.engine_value(calls::kResourceSlot, {kSkaterManager, 0}));
    if (p == 1 || (mode == kSharedSkaterMode && g.u32(kActivePlayer) != 0)) {
      g.set_u32(object + skater::kCharacter, bridge.engine_value(calls::kResourceSlot, {kSkaterManager, 1}));
    }
    bridge.engine(calls::kRegisterPlayer, {object});

    const std::uint32_t camera = object_storage(*this, kCameraSize, "skater camera");
    bridge.engine(calls::kCameraConstruct, {camera, object, 0});
    g.set_u32(camera + kCameraActive, 1);
    g.set_u32(object + skater::kCamera, camera);

    // In mode 7 the loop runs once with p = 0, so the slot has to come from the active player: if
    // that is 1, the one object gets player 1's costume and model while its player field stays 0.
    const std::uint32_t slot = mode == kSharedSkaterMode ? g.u32(kActivePlayer) : p;
    const std::uint32_t costume = bridge.engine_value(calls::kGetCostume, {kSkaterManager, slot});
    const std::uint32_t model =
        bridge.engine_value(calls::kSelectModelName, {g.u32(object + skater::kCharacter), costume});
    setup_appearance(slot, object, model);

    const auto selectable =
        static_cast<std::uint8_t>(bridge.engine_value(calls::kSlotIsSelectable, {kSkaterManager, slot}));
    g.set_u8(object + skater::kSelectable, selectable);
    // Sets bit 1 and keeps the other flags.
    if (selectable != 0) g.set_u32(object + skater::kFlags, g.u32(object + skater::kFlags) | 2);
    bridge.engine(calls::kInitStats, {object});
  }

  const std::uint32_t first = g.u32(globals::kFirstPlayer);
  if (two_players) {
    const std::uint32_t second = g.u32(globals::kSecondPlayer);
    // Two players sharing one skater end here, with nothing to link and no intro.
    if (second == 0) return;
    g.set_u32(first + skater::kOtherSkater, second);
    g.set_u32(second + skater::kOtherSkater, first);
    return;
  }
  // The competition intro of a one-player game (not under a replay).
  const bool competition = static_cast<std::uint8_t>(bridge.engine_value(calls::kReplayLevelFlag)) != 0 ||
                           g.u32(globals::kLevelIndex) == kCompetitionLevel;
  if (competition && g.i16(kReplayPlayers) == 0 && g.u32(kReplayMode) == 0) {
    bridge.engine(calls::kCompetitionIntro, {g.u32(first + skater::kCamera)});
  }
}

// The model comes from one of three places: the player's custom slot, a build record for
// characters flagged as built from parts, or the part manifests. The steps after that are common
// to all three and work on the finished model.
void CoreKit::setup_appearance(std::uint32_t player, std::uint32_t skater, std::uint32_t model_name) {
  GuestWords g(bridge.memory);
  const bool replay = bridge.services.host == nullptr;
  if (skater == 0) bridge.services.assert_failed(asserts::kNoSkater);
  if (model_name == 0) bridge.services.assert_failed(asserts::kNoModelName);

  if (custom_slot(*this, player)) {
    // Paired with the same call at the end, so the build, the face name and the bitmap load all
    // run between the two swaps.
    bridge.engine(calls::kSwapCustomRecord, {kSkaterManager, player});
    const std::uint32_t index = bridge.engine_value(calls::kMapEnabledIndex, {player, player});
    // The argument list differs by mode: a replay gets the index alone, a host the index and the
    // player.
    bridge.engine(calls::kSelectCharacterChecked, replay ? std::vector<std::uint32_t>{index}
                                                         : std::vector<std::uint32_t>{index, player});
    build_from_parts(*this, player, skater);
  } else if ((g.u8(kCharacterFlags + kCharacterRecordSize * g.u32(skater + skater::kCharacter)) & kBuiltFromParts) !=
             0) {
    build_from_parts(*this, player, skater);
  } else {
    build_from_manifests(*this, player, skater, model_name);
  }

  for (std::uint32_t k = 0; k < 3; ++k) {
    // Parts 16, 17 and 18 go to consecutive words at 0x2CD0, 0x2CD4 and 0x2CD8. The lookup needs
    // the model built above.
    g.set_u32(skater + skater::kPartIndices + 4 * k, bridge.engine_value(calls::kFindPartIndex, {skater, 16 + k}));
  }
  if (bridge.engine_value(calls::kSelectMaterial, {skater}) == 0) bridge.services.assert_failed(asserts::kNoMaterial);
  // Reuses the name buffer, overwriting the model name that the manifest path left there, so it
  // must come after the build and directly before the load that reads the buffer.
  face_bitmap_name(*this, player);
  load_skater_bitmap(skater, kNameBuffer);
  if (custom_slot(*this, player)) bridge.engine(calls::kSwapCustomRecord, {kSkaterManager, player});
}

// Opens the file for its size, loads it into a heap block, checks its colour depth against the
// material and hands it to the engine, then frees the block.
void CoreKit::load_skater_bitmap(std::uint32_t skater, std::uint32_t file_name) {
  GuestWords g(bridge.memory);
  const std::uint32_t material = bridge.engine_value(calls::kFindSceneMaterial, {skater});
  // A skater without a scene material has nowhere to put the bitmap, so no file is opened.
  if (material == 0) return;
  const std::string name = string_at(file_name);
  const std::uint32_t size = bridge.engine_value(calls::kOpenResource, {file_name}, name);
  // The open gives -1 for a file it cannot open; that is no size to allocate.
  if (size == resourcekit::kCannotOpenSize) {
    throw RetailFailure("Skater_LoadBitmap: the bitmap file " + name + " could not be opened");
  }
  const std::uint32_t buffer = alloc(size, 1, 1, 0);
  // Takes only the destination; which file is meant follows from the open just before, so no other
  // open may come between.
  bridge.engine(calls::kLoadResource, {buffer});
  if (bridge.services.host == nullptr) {
    // The load writes no file data under replay, so the one header field read below is supplied
    // from the script.
    const std::uint32_t bits = bridge.services.value(pcplatform::engine_service_name(calls::kLoadResource), 0);
    g.set_u16(buffer + kBitCount, static_cast<std::uint16_t>(bits));
  }
  // Comes before the header is read, so that the check below sees the loaded data.
  bridge.engine(calls::kSyncResource);

  // A material flagged for 8-bit faces takes an 8-bit bitmap, any other a 4-bit one.
  const bool wants_8_bits = (g.u8(g.u32(material + 28) + 3) & 2) != 0;
  if (g.u16(buffer + kBitCount) != (wants_8_bits ? 8 : 4)) {
    bridge.services.assert_failed(wants_8_bits ? asserts::kWants8Bits : asserts::kWants4Bits);
  }
  // The dimming byte is read only with the cheat on, judged by the low byte of the result;
  // otherwise 0 is passed.
  const std::uint8_t dimming =
      static_cast<std::uint8_t>(bridge.engine_value(calls::kGetCheat, {kDimmingCheat})) != 0 ? g.u8(kDimmingByte) : 0;
  bridge.engine(calls::kLoadBitmap, {g.u32(material + 20), buffer, material, file_name, 1, dimming}, name);
  // The block is given back only after the bitmap call, which is passed its address.
  mem_delete(buffer);
}

}  // namespace plankrun::runtime::core
