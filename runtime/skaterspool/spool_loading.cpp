// Loading the characters nearest the cursor: starting, the per-frame step,
// queueing the next character and taking what the player spooler loaded.

#include <string>
#include <vector>

#include "runtime/skaterspool/skater_spool.h"
#include "runtime/skaterspool/spool_layout.h"

namespace plankrun::runtime::skaterspool {

using namespace layout;

// Read from its retail word at each call, so a spooler that is replaced or removed is noticed. A
// result of 0 means there is none.
std::uint32_t SkaterSpool::player_spooler() const { return get<std::uint32_t>(kSpoolerObject); }

// An entry word of -1 means not in use; busy tests for the same value. Nothing is cancelled here,
// so the callers reset the spooler first.
void SkaterSpool::clear_entries(std::uint32_t spool) {
  put<std::int32_t>(spool + kModelEntry, -1);
  put<std::int32_t>(spool + kManifestEntry, -1);
  put<std::int32_t>(spool + kThirdEntry, -1);
}

bool SkaterSpool::busy(std::uint32_t spool) const {
  return get<std::int32_t>(spool + kModelEntry) != -1 || get<std::int32_t>(spool + kManifestEntry) != -1 ||
         get<std::int32_t>(spool + kThirdEntry) != -1;
}

std::uint32_t SkaterSpool::model_name_address(std::uint32_t spool, std::int32_t character) {
  // An out-of-range character has no costume word and is looked up with costume 0, while its
  // number is passed on unchanged.
  const std::uint32_t costume = in_characters(character) ? get<std::uint32_t>(word_of(spool, kCostumes, character)) : 0;
  return bridge.engine_value(kSelectModelName, {static_cast<std::uint32_t>(character), costume});
}

std::string SkaterSpool::model_name(std::uint32_t spool, std::int32_t character) {
  return bridge.memory.cstring(model_name_address(spool, character), kNameLimit);
}

// The buffers and the face-made flags are left alone, so models already held stay in their slots
// and faces are not built a second time.
void SkaterSpool::begin(std::uint32_t spool) {
  const std::uint32_t object = player_spooler();
  if (object == 0) bridge.services.assert_failed(kNoSpooler);
  if (object != 0) spooler->reset(object);
  clear_entries(spool);
  const std::int32_t chosen = get<std::int32_t>(kChoosingPlayer);
  for (std::int32_t f = 0; f < kCharacters; ++f) {
    put<std::uint32_t>(word_of(spool, kLoaded, f), 0);
    // Matches each character against the picks of the players numbered below the choosing one.
    // With the choosing player at 2, players 0 and 1 are asked. If both took the same character,
    // player 1's costume stays; a character nobody took keeps its costume word.
    for (std::int32_t i = 0; i < chosen; ++i) {
      const std::uint32_t player = static_cast<std::uint32_t>(i);
      if (static_cast<std::int32_t>(bridge.engine_value(kResourceSlot, {kManager, player})) != f) continue;
      put<std::uint32_t>(word_of(spool, kCostumes, f), bridge.engine_value(kGetCostume, {kManager, player}));
    }
  }
}

void SkaterSpool::update(std::uint32_t spool, std::int32_t start) {
  const std::int32_t c = static_cast<std::int32_t>(bridge.engine_value(kCurrentCharacter, {kManager}));
  const std::uint32_t k = bridge.engine_value(kCurrentCostume, {kManager});
  // A costume that differs from the stored one means the model held or loading for the current
  // character is the wrong one, so the spool is reset before anything more is pumped or taken.
  if (in_characters(c) && get<std::uint32_t>(word_of(spool, kCostumes, c)) != k) bridge.engine(kResetSpool, {spool});
  if (player_spooler() != 0) spooler->pump(player_spooler());
  if (busy(spool)) finish_loads(spool);
  // Asked again because finish_loads may just have emptied the last entry. The next character can
  // then be queued in the same frame.
  if (!busy(spool)) load_resources(spool, start);
}

// Expects to run with no entry in use, as update makes sure: it resets the spooler and clears the
// entries, so a load still under way would be lost.
void SkaterSpool::load_resources(std::uint32_t spool, std::int32_t start) {
  const std::uint32_t object = player_spooler();
  if (object != 0) spooler->reset(object);
  clear_entries(spool);
  const std::vector<std::int32_t> ring = pspool::PlayerSpooler::ring_values(kCharacters, start);

  if (loaded_count(spool) >= kKept) {
    // With 7 or more buffers held, ring positions 0 to 6 stay and those from 7 on are freed. Their
    // loaded flags are cleared too, otherwise a character that comes near again would be passed
    // over as loaded.
    for (std::size_t p = kKept; p < ring.size(); ++p) {
      set_slot_buffer(spool, ring[p], 0);
      if (in_characters(ring[p])) put<std::uint32_t>(word_of(spool, kLoaded, ring[p]), 0);
    }
  }

  std::int32_t u = -1;
  // Stops at the first character in ring order that is not marked loaded. Positions from 6 on are
  // not looked at, so nothing is queued once the first six are loaded.
  for (std::int32_t p = 0; p < kNearest && u == -1; ++p) {
    if (in_characters(ring[p]) && get<std::uint32_t>(word_of(spool, kLoaded, ring[p])) == 0) u = ring[p];
  }
  if (u != -1) {
    // A custom character needs no files: it is chosen, queues nothing and
    // stays unloaded.
    if (!is_custom(u)) {
      if (get<std::int32_t>(spool + kManifestEntry) != -1) bridge.services.assert_failed(kEntryInUse);
      put<std::int32_t>(spool + kManifestEntry, spooler->queue_text(object, model_name(spool, u) + ".psh", false, 0, -1));
      if (get<std::int32_t>(spool + kModelEntry) != -1) bridge.services.assert_failed(kEntryInUse);
      // The size limit given here is the one take_model checks the arrived block against.
      put<std::int32_t>(spool + kModelEntry,
                        spooler->queue_text(object, model_name(spool, u) + ".psx", true, 1, kModelLimit));
    }
    // Both take methods find their slot through this word, since the entries themselves do not say
    // whose files they carry. It must stay unchanged until both are taken.
    put<std::int32_t>(spool + kLoading, u);
    if (get<std::uint32_t>(word_of(spool, kFaceMade, u)) == 0) {
      const std::uint32_t image_object = bridge.engine_value(kClassNew, {kFaceImageSize});
      const std::uint32_t face =
          get<std::uint32_t>(kCharacterRecords + kCharacterSize * static_cast<std::uint32_t>(u) + kFaceWord);
      const std::uint32_t image =
          image_object != 0 ? bridge.thiscall_value(kBmpImageConstruct, image_object, {face, kFaceSide, kFaceSide, 0})
                            : 0;
      put<std::uint32_t>(word_of(spool, kFaces, u), image);
      // Set even when no image object was obtained, so the face is tried once per character and a
      // failure leaves its image word at 0.
      put<std::uint32_t>(word_of(spool, kFaceMade, u), 1);
    }
  }
  if (busy(spool)) spooler->force_finalize(object);
}

// Returns quietly while there is no model entry or it is not ready, so it can be called every
// frame.
void SkaterSpool::take_model(std::uint32_t spool) {
  const std::uint32_t object = player_spooler();
  const std::int32_t entry = get<std::int32_t>(spool + kModelEntry);
  if (entry == -1 || !spooler->entry_ready(object, entry)) return;
  const std::uint32_t buffer = spooler->take_buffer(object, entry);
  if (buffer == 0) bridge.services.assert_failed(kNoBuffer);
  const std::int32_t g = get<std::int32_t>(spool + kLoading);
  if (is_custom(g)) bridge.services.assert_failed(kCustomLoaded);
  model_name_address(spool, g);  // its costume assertion applies
  if (bridge.engine_value(kBlockSize, {buffer}) > static_cast<std::uint32_t>(kModelLimit)) {
    bridge.services.assert_failed(kModelTooLarge);
  }
  bridge.engine(kCopyPacketTables, {buffer});
  // From here the slot owns the buffer, and set_slot_buffer frees the model it replaces.
  set_slot_buffer(spool, g, buffer);
  // The owner is told just when the arrived model belongs to the character now under the cursor,
  // and after the slot is filled, so it can already use the model.
  if (static_cast<std::int32_t>(bridge.engine_value(kCurrentCharacter, {kManager})) == g) {
    // Without an owner there is nobody to tell.
    const std::uint32_t owner = get<std::uint32_t>(spool + kOwner);
    if (owner != 0) bridge.virtual_call(owner, 4);
  }
  put<std::int32_t>(spool + kModelEntry, -1);
}

void SkaterSpool::take_manifest(std::uint32_t spool) {
  const std::uint32_t object = player_spooler();
  const std::int32_t entry = get<std::int32_t>(spool + kManifestEntry);
  if (entry == -1 || !spooler->entry_ready(object, entry)) return;
  const std::uint32_t buffer = spooler->take_buffer(object, entry);
  if (buffer == 0) bridge.services.assert_failed(kNoBuffer);
  const std::int32_t t = get<std::int32_t>(spool + kLoading);
  if (is_custom(t)) bridge.services.assert_failed(kCustomLoaded);
  const std::uint32_t owner = get<std::uint32_t>(spool + kOwner);
  const std::uint32_t name = model_name_address(spool, t);
  // Each character has 132 bytes in the owner: 32 name words, then the count. For character 2 the
  // list is at owner + 2340 + 264 = owner + 2604 and the count 128 bytes later, at owner + 2732.
  const std::uint32_t parts = owner + kPartList + kPartListStride * static_cast<std::uint32_t>(t);
  const std::uint32_t count = owner + kPartCount + kPartListStride * static_cast<std::uint32_t>(t);
  bridge.engine(kParsePartsManifest, {buffer, name, parts, 0, count, kManifestMaximum});
  resolve_part_indices(spool, t, owner + kReferenceList, get<std::int32_t>(owner + kReferenceCount), parts,
                       get<std::int32_t>(count));
  // Unlike the model buffer, the manifest is not kept. It is freed once the parts are parsed and
  // their indices written.
  bridge.services.note("mem_delete", {buffer}, {});
  put<std::int32_t>(spool + kManifestEntry, -1);
}

// Model and manifest may become ready in different frames. The character is marked loaded when the
// last entry is free, so a model without its part order does not count as loaded.
void SkaterSpool::finish_loads(std::uint32_t spool) {
  take_model(spool);
  take_manifest(spool);
  if (busy(spool)) return;
  const std::int32_t loading = get<std::int32_t>(spool + kLoading);
  if (in_characters(loading)) put<std::uint32_t>(word_of(spool, kLoaded, loading), 1);
}

}  // namespace plankrun::runtime::skaterspool
