// The racks' slide base and the deck rack's life: its construction with the
// rack model, faces, markers and placeholder, the deck sets of the characters
// sharing the shop character's board letters, the purchase marker, direction
// input, the flag of a bought deck and the tear-down.
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/deck_shop/deck_shop_layout.h"
#include "runtime/frontend/deck_shop/equip_select.h"
#include "runtime/resourcekit/open_resource_size.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_int;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace deckshop;

// Words are stored unsigned, so signed values pass through here with their bits unchanged: -600 is
// stored as 0xFFFFFDA8, and int_at gives -600 back.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

constexpr std::uint64_t kNameLimit = 256;
constexpr std::uint32_t kRegionCount = 20;
// This is 230 << 12, the same fixed point with 12 fraction bits that deck_rack_update uses for the
// other two coordinates of a face.
constexpr std::uint32_t kFacePositionZ = 0xE6000;
constexpr std::uint32_t kFaceFlags = 0xFF00;
// With the custom skater's own set in front, 13 gives 14 sets, exactly deck::kMaxSets. That branch
// of deck_rack_build_sets does not test the count, so a larger value here would write past the set
// array.
constexpr std::uint32_t kCustomSetCharacters = 13;  // characters 0..12 follow a custom skater's own set

std::uint32_t set_record(std::uint32_t rack, std::uint32_t set) { return rack + deck::kSets + deck::kSetSize * set; }

}  // namespace

// ---- Slide base

void EquipSelect::rack_init(std::uint32_t rack) {
  auto& memory = screen.memory;
  set_word_at(memory, rack, kRackBaseVtable);
  // The rack waits hidden at 600, where a slide in begins, so rack_set_active only has to change
  // the state and the target.
  set_word_at(memory, rack + rack::kState, word(rack::kHidden));
  set_word_at(memory, rack + rack::kPosition, word(rack::kOut));
  set_word_at(memory, rack + rack::kTarget, 0);
  set_byte_at(memory, rack + rack::kActive, 0);
}

// Notes the request in the active byte and starts a slide only where the state allows one.
// Switching on during a slide out changes nothing but the byte; rack_step reads it when that slide
// ends and brings the rack back in. Switching off works from any state but hidden, so it can cut a
// slide in short.
void EquipSelect::rack_set_active(std::uint32_t rack, std::uint32_t active) {
  auto& memory = screen.memory;
  // Only the low byte counts, so 0x100 means off.
  const std::uint32_t on = active & 0xFF;
  set_byte_at(memory, rack + rack::kActive, on);
  const std::int32_t state = int_at(memory, rack + rack::kState);
  if (on != 0 && state == rack::kHidden) {
    set_word_at(memory, rack + rack::kState, word(rack::kSlidingIn));
    set_word_at(memory, rack + rack::kTarget, 0);
  } else if (on == 0 && state != rack::kHidden) {
    set_word_at(memory, rack + rack::kState, word(rack::kSlidingOut));
    set_word_at(memory, rack + rack::kTarget, word(-rack::kOut));
  }
}

// The position only ever falls: from 600 to 0 on the way in, then from 0 to -600 on the way out. A
// full slide in takes 11 calls at 55 each: ten bring it to 50, and the eleventh would give -5, so
// it is set to the target 0 and the rack counts as shown.
void EquipSelect::rack_step(std::uint32_t rack) {
  auto& memory = screen.memory;
  const std::int32_t state = int_at(memory, rack + rack::kState);
  if (state == rack::kShown || state == rack::kHidden) return;
  const std::int32_t position = int_at(memory, rack + rack::kPosition) - rack::kSlideStep;
  const std::int32_t target = int_at(memory, rack + rack::kTarget);
  if (position > target) {
    set_word_at(memory, rack + rack::kPosition, word(position));
    return;
  }
  set_word_at(memory, rack + rack::kPosition, word(target));
  if (state == rack::kSlidingIn) {
    set_word_at(memory, rack + rack::kState, word(rack::kShown));
  } else if (state == rack::kSlidingOut) {
    set_word_at(memory, rack + rack::kState, word(rack::kHidden));
    // The position goes back to 600 because at -600 it would already lie below the target 0, and
    // the next slide in would end on its first step.
    set_word_at(memory, rack + rack::kPosition, word(rack::kOut));
    set_word_at(memory, rack + rack::kTarget, 0);
    // The byte is read before it is cleared, or a request made during the slide out would be lost.
    // After such a restart the byte is 0 while the rack slides in, so the state, not the byte,
    // tells whether the rack is in view.
    const std::uint32_t again = byte_at(memory, rack + rack::kActive);
    set_byte_at(memory, rack + rack::kActive, 0);
    if (again != 0) set_word_at(memory, rack + rack::kState, word(rack::kSlidingIn));
  }
}

void EquipSelect::rack_destroy(std::uint32_t rack) { set_word_at(screen.memory, rack, kRackBaseVtable); }

// Bit 0 of the flags asks for the block to be freed too; without it the memory stays with the
// caller. The returned address must not be used as a rack after a free.
std::uint32_t EquipSelect::rack_delete(std::uint32_t rack, std::uint32_t flags) {
  rack_destroy(rack);
  if ((flags & 1) != 0) free_block(rack);
  return rack;
}

// ---- Helpers of both racks

void EquipSelect::construct_objects(std::uint32_t objects) {
  // Builds five records of 76 bytes, 380 in all. The destroy routine is passed as well because the
  // C runtime's vector constructor uses it to undo the finished records if a later one fails.
  // destroy_objects must use the same size and count.
  screen.engine(kVectorConstruct,
                {objects, kObjectRecordSize, deck::kFaceCount, kInitObjectRecord, kDestroyObjectRecord});
}

void EquipSelect::destroy_objects(std::uint32_t objects) {
  screen.engine(kVectorDestruct, {objects, kObjectRecordSize, deck::kFaceCount, kDestroyObjectRecord});
}

std::uint32_t EquipSelect::load_model(std::uint32_t name) {
  // The request is queued and the spooler drained at once, before the region number goes back, so
  // the caller does not have to drive the load itself.
  const std::uint32_t region =
      screen.engine_value(kQueueResource, {name, 0, 0, 1}, screen.memory.cstring(name, kNameLimit));
  screen.engine(kDrainSpooler);
  return region;
}

void EquipSelect::unload_model(std::uint32_t region) {
  screen.engine(kClearRegion, {region, 1, 0});
  // The bound keeps a region number outside 0..19 from writing beyond the records. For region 3
  // the byte cleared is the one at kRegionRecords + 204.
  if (region < kRegionCount) set_byte_at(screen.memory, kRegionRecords + kRegionRecordSize * region, 0);
}

std::int32_t EquipSelect::face_angle(std::int32_t face) {
  // Each table entry takes 8 bytes with the angle first. The index is not checked, so callers keep
  // it within 0..4.
  return int_at(screen.memory, deck::kFaceTable + 8 * static_cast<std::uint32_t>(face));
}

std::uint32_t EquipSelect::set_item(std::uint32_t rack, std::uint32_t set, std::uint32_t deck) {
  // Neither index is checked here. The result is 0 where the item's allocation failed, so callers
  // test it before use.
  return word_at(screen.memory, set_record(rack, set) + deck::kSetItems + 4 * deck);
}

// ---- The deck rack

std::uint32_t EquipSelect::deck_rack_construct(std::uint32_t rack) {
  // The steps lean on each other: the placeholder must be stored before the sets are built, since
  // each item receives its address, and the sets must exist before the scroll is worked out from
  // the current one. kDeckIndex and kDeckOwner must be set before the call, as they pick the
  // opening deck and set.
  auto& memory = screen.memory;
  rack_init(rack);
  construct_objects(rack + deck::kFaces);
  set_word_at(memory, rack, kDeckRackVtable);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t sprite = screen.operator_new(kImageSize);
    if (sprite != 0) {
      sprite_object(sprite, deck::kMarkerNames[i]);
      set_byte_at(memory, sprite + 10, 1);
      set_byte_at(memory, sprite + 11, 1);
    }
    // A failed allocation is kept as 0, which the draw and the tear-down both skip.
    set_word_at(memory, rack + deck::kMarkers + 4 * i, sprite);
  }
  const std::uint32_t region = load_model(deck::kModelName);
  set_word_at(memory, rack + deck::kRegion, region);
  set_word_at(memory, rack + deck::kSpacing, word(deck::kFaceSpacing));

  for (std::uint32_t i = 0; i < deck::kFaceCount; ++i) {
    const std::uint32_t face = rack + deck::kFaces + kObjectRecordSize * i;
    set_word_at(memory, face + 4, 0);
    set_word_at(memory, face + 8, 0);
    set_word_at(memory, face + 12, 0);
    set_word_at(memory, face + 16, kFacePositionZ);
    set_half_at(memory, face + 20, 0);
    set_half_at(memory, face + 22, 0);
    set_half_at(memory, face + 24, 0);
    set_half_at(memory, face + 26, i);
    set_byte_at(memory, face + 28, 0);
    set_byte_at(memory, face + 29, 0);
    set_byte_at(memory, face + 30, 0);
    set_byte_at(memory, face + 31, region & 0xFF);
    // The faces form a linked list: each record holds the address of the next and the fifth holds
    // 0. deck_rack_draw passes on only the first.
    set_word_at(memory, face + 32, i + 1 < deck::kFaceCount ? face + kObjectRecordSize : 0);
    set_word_at(memory, face + 36, kFaceFlags);
  }

  // The placeholder is read whole before the first frame. A file the open
  // cannot open (size -1) has no size to allocate: the rack goes on without
  // a placeholder, as when the heap gives no block for it.
  const std::string placeholder_name = memory.cstring(deck::kPlaceholderName, kNameLimit);
  const std::uint32_t size = screen.engine_value(kOpenResource, {deck::kPlaceholderName}, placeholder_name);
  std::uint32_t placeholder = 0;
  if (size == resourcekit::kCannotOpenSize) {
    resourcekit::log_cannot_open("deck rack placeholder", placeholder_name,
                                 "a board not owned or not loaded shows no placeholder");
  } else {
    screen.services.note("alloc", {size, 0, 1, 0}, {});
    placeholder = screen.services.value("alloc", 0);
  }
  set_word_at(memory, rack + deck::kPlaceholder, placeholder);
  if (placeholder != 0) {
    screen.engine(kLoadResource, {placeholder});
    screen.engine(kSyncResource);
  }

  set_word_at(memory, rack + deck::kFrontFace, 0);
  set_word_at(memory, rack + deck::kTargetFace, 0);
  // Angle and target start equal, so the rack opens on face 0 without turning.
  set_word_at(memory, rack + deck::kTargetAngle, word(face_angle(0)));
  set_word_at(memory, rack + deck::kAngle, word(face_angle(0)));
  // This must come before deck_rack_build_sets, which raises the byte when there is a single set.
  set_byte_at(memory, rack + rack::kSingleDirection, 0);
  deck_rack_build_sets(rack);

  std::uint32_t spooler = alloc_zeroed(spool::kSize);
  if (spooler != 0) spooler = spool_construct(spooler, static_cast<std::int32_t>(spool::kBoardsKept));
  set_word_at(memory, rack + deck::kSpool, spooler);
  set_word_at(memory, rack + deck::kHighlighted, word_at(memory, kDeckIndex));
  // The first deck_rack_update sees this byte and calls deck_rack_scroll, which puts decks on the
  // faces and fills the load queue. Until then the faces have no decks assigned.
  set_byte_at(memory, rack + deck::kRefresh, 1);
  // Set 2, for example, lies at 4000. Writing the same value to scroll and target opens the rack
  // on its set without any scrolling.
  const std::int32_t scroll = int_at(memory, rack + deck::kCurrentSet) * deck::kSetSpan;
  set_word_at(memory, rack + deck::kScroll, word(scroll));
  set_word_at(memory, rack + deck::kTargetScroll, word(scroll));
  return rack;
}

void EquipSelect::deck_rack_build_sets(std::uint32_t rack) {
  auto& memory = screen.memory;
  const std::int32_t character = global_int(memory, kShopCharacter);
  const std::int32_t owner = global_int(memory, kDeckOwner);
  const std::uint32_t flags = word_at(memory, kCharacterFlags + kCharacterSize * static_cast<std::uint32_t>(character));
  // The entry's first word is the address of a name, and bytes 3 and 4 of that name are the
  // letters by which characters are grouped below.
  const std::uint32_t first = word_at(memory, texture_set_entry(character, 0));
  const std::uint32_t b3 = byte_at(memory, first + 3);
  const std::uint32_t b4 = byte_at(memory, first + 4);

  std::uint32_t count = 0;
  // Fills the record at index count and only then raises count, so a call to aim_at(count) just
  // before it points to the set about to be added.
  const auto add_set = [&](std::int32_t of, std::int32_t decks) {
    const std::uint32_t record = set_record(rack, count);
    set_word_at(memory, record + deck::kSetCharacter, word(of));
    set_word_at(memory, record + deck::kSetDecks, word(decks));
    // Deck 0 is the one highlighted when the player first scrolls to this set.
    set_word_at(memory, record + deck::kSetRemembered, 0);
    ++count;
  };
  const auto aim_at = [&](std::uint32_t set) {
    set_word_at(memory, rack + deck::kTargetSet, set);
    set_word_at(memory, rack + deck::kCurrentSet, set);
  };

  if ((flags & kCustomFlag) != 0) {
    texture_set_entry(character, 0);
    add_set(character, static_cast<std::int32_t>(deck::kMaxDecks));
    aim_at(0);
    for (std::uint32_t l = 0; l < kCustomSetCharacters; ++l) {
      texture_set_entry(static_cast<std::int32_t>(l), 0);
      // Set 0 belongs to the custom skater, so character l has set l + 1: an owner of 4 opens the
      // rack on set 5.
      if (static_cast<std::int32_t>(l) == owner) aim_at(l + 1);
      add_set(static_cast<std::int32_t>(l), deck::kCharacterDecks);
    }
  } else {
    bool reported = false;
    for (std::uint32_t k = 0; k < kCharacterCount; ++k) {
      const std::uint32_t name = word_at(memory, texture_set_entry(static_cast<std::int32_t>(k), 0));
      if (byte_at(memory, name + 3) != b3 || byte_at(memory, name + 4) != b4) continue;
      // The set array holds 14 sets: further characters are left out.
      if (count == deck::kMaxSets) {
        if (!reported) {
          std::fprintf(stderr,
                       "kits: more than %u characters share the deck shop's board letters; the first %u are kept\n",
                       deck::kMaxSets, deck::kMaxSets);
          reported = true;
        }
        continue;
      }
      if (static_cast<std::int32_t>(k) == owner) aim_at(count);
      add_set(static_cast<std::int32_t>(k), deck::kCharacterDecks);
    }
  }
  set_word_at(memory, rack + deck::kSetCount, count);
  // With one set there is nothing to scroll to, and deck_rack_move then ignores codes 1 and 3.
  if (count == 1) set_byte_at(memory, rack + rack::kSingleDirection, 1);

  const std::uint32_t placeholder = word_at(memory, rack + deck::kPlaceholder);
  for (std::uint32_t j = 0; j < count; ++j) {
    const std::uint32_t record = set_record(rack, j);
    const std::int32_t of = int_at(memory, record + deck::kSetCharacter);
    const std::int32_t decks = int_at(memory, record + deck::kSetDecks);
    for (std::int32_t l = 0; l < decks; ++l) {
      const std::uint32_t owned = owns_deck(of, l);
      std::uint32_t item = alloc_zeroed(item::kSize);
      // The last argument is the not-owned flag, so owns_deck has to answer exactly 0 or 1 for the
      // subtraction to invert it.
      if (item != 0) item = item_construct(item, word_at(memory, texture_set_entry(of, l)), placeholder, 1 - owned);
      set_word_at(memory, record + deck::kSetItems + 4 * static_cast<std::uint32_t>(l), item);
    }
  }
  log_line(deck::kBuiltLog);
}

void EquipSelect::deck_rack_draw(std::uint32_t rack, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  // A marker belongs to the highlighted deck, so it is drawn only while slide, turn and scroll are
  // all at rest.
  const bool settled = int_at(memory, rack + rack::kState) == rack::kShown &&
                       int_at(memory, rack + deck::kAngle) == int_at(memory, rack + deck::kTargetAngle) &&
                       int_at(memory, rack + deck::kScroll) == int_at(memory, rack + deck::kTargetScroll);
  if (settled) {
    const std::uint32_t set = word_at(memory, rack + deck::kCurrentSet);
    const std::int32_t of = int_at(memory, set_record(rack, set) + deck::kSetCharacter);
    const std::int32_t highlighted = int_at(memory, rack + deck::kHighlighted);
    const bool owned = owns_deck(of, highlighted) != 0;
    std::int32_t marker = -1;
    if (!owned) {
      if (global_byte(memory, kBuyingMode) != 0 && is_current_character(of) != 0) {
        // Marker 1 is for a deck the player can afford (2 - 1) and marker 2 for one that costs too
        // much (2 - 0). Marker 0 covers decks that cannot be bought here, because buying is off or
        // the set belongs to another character.
        marker = 2 - static_cast<std::int32_t>(can_afford(of, highlighted));
      } else {
        marker = 0;
      }
    }
    if (marker >= 0) {
      const std::uint32_t sprite = word_at(memory, rack + deck::kMarkers + 4 * static_cast<std::uint32_t>(marker));
      if (sprite != 0) screen.services.note("sprite_draw", {sprite, word(x), word(y), 0}, {});
    }
  }
  screen.engine(kRenderObjects, {rack + deck::kFaces});
}

void EquipSelect::deck_rack_move(std::uint32_t rack, std::uint32_t code) {
  // The test comes before the sounds, so a refused set change is silent.
  if ((code == 1 || code == 3) && byte_at(screen.memory, rack + rack::kSingleDirection) != 0) return;
  if (code == 0 || code == 2) screen.sfx(kSoundTurn);
  if (code == 1 || code == 3) screen.sfx(kSoundMove);
  deck_rack_turn(rack, code);
}

void EquipSelect::deck_rack_clear_flag(std::uint32_t rack, std::int32_t character, std::int32_t deck) {
  auto& memory = screen.memory;
  // A set holds 20 item slots: a deck past them has no item to mark.
  if (static_cast<std::uint32_t>(deck) >= deck::kMaxDecks) return;
  const std::uint32_t count = word_at(memory, rack + deck::kSetCount);
  for (std::uint32_t j = 0; j < count && j < deck::kMaxSets; ++j) {
    // The loop goes on after a match, so a character found in two sets has the deck marked in
    // both.
    if (int_at(memory, set_record(rack, j) + deck::kSetCharacter) != character) continue;
    if (const std::uint32_t item = set_item(rack, j, static_cast<std::uint32_t>(deck)); item != 0) {
      set_byte_at(memory, item + item::kNotOwned, 0);
    }
  }
}

void EquipSelect::deck_rack_destroy(std::uint32_t rack) {
  auto& memory = screen.memory;
  set_word_at(memory, rack, kDeckRackVtable);
  // The spooler goes first because its queue refers to the items that the loop below frees.
  if (const std::uint32_t spooler = word_at(memory, rack + deck::kSpool); spooler != 0) {
    spool_reset(spooler);
    free_block(spooler);
  }
  const std::uint32_t count = word_at(memory, rack + deck::kSetCount);
  for (std::uint32_t j = 0; j < count && j < deck::kMaxSets; ++j) {
    const std::uint32_t decks = word_at(memory, set_record(rack, j) + deck::kSetDecks);
    for (std::uint32_t k = 0; k < decks && k < deck::kMaxDecks; ++k) {
      if (const std::uint32_t item = set_item(rack, j, k); item != 0) {
        item_free(item);
        free_block(item);
      }
    }
  }
  // The placeholder is shared by the items, so it is freed once, after them, and not by each
  // item's own clean-up here.
  if (const std::uint32_t placeholder = word_at(memory, rack + deck::kPlaceholder); placeholder != 0) {
    free_block(placeholder);
  }
  unload_model(word_at(memory, rack + deck::kRegion));
  for (std::uint32_t i = 0; i < 3; ++i) {
    if (const std::uint32_t sprite = word_at(memory, rack + deck::kMarkers + 4 * i); sprite != 0) {
      vcall("virtual_delete", sprite, kSlotDelete, {1});
    }
  }
  // The faces go after the model's region is cleared, and the base vtable is put back last, the
  // reverse of the order of construction.
  destroy_objects(rack + deck::kFaces);
  set_word_at(memory, rack, kRackBaseVtable);
}

std::uint32_t EquipSelect::deck_rack_delete(std::uint32_t rack, std::uint32_t flags) {
  deck_rack_destroy(rack);
  if ((flags & 1) != 0) free_block(rack);
  return rack;
}

}  // namespace plankrun::runtime::frontend
