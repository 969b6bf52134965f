// The truck rack: the deck shop's second page, a two-object model that swings
// while idle and, when another of the three trucks is chosen, settles, moves
// out, spins one or two turns and moves back, with the chosen truck's name
// below it and the choice written to the player's bytes every frame.
#include <cstdint>
#include <cstdlib>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/deck_shop/deck_shop_layout.h"
#include "runtime/frontend/deck_shop/equip_select.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_int;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace deckshop;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// Counted from the start of the rack, not from the start of the object array, so it is added to
// the rack address directly.
constexpr std::uint32_t kObject1 = truck::kObjects + kObjectRecordSize;
// Positions carry 12 fraction bits, so this is -120 * 4096.
constexpr std::int32_t kDepth = -0x78000;
constexpr std::uint32_t kObjectFlags = 0xFF00;
constexpr std::int32_t kSwingStep = 16;
constexpr std::int32_t kOffsetStep = 15;
// With 4096 units to a turn, one turn ends on the 26th step (26 * 160 = 4160) and two turns on the
// 52nd (8320).
constexpr std::int32_t kSpinStep = 160;
constexpr std::int32_t kHalfTurn = 2048, kTurn = 4096;
constexpr std::uint64_t kTextLimit = 64;

// A change of truck runs through the states in number order and then returns to kIdle. kChange is
// the only state that spins the model.
enum : std::int32_t { kIdle = 0, kSettle = 1, kOut = 2, kChange = 3, kBack = 4 };

}  // namespace

// Builds the rack in a zeroed block from view_construct: base rack, font and objects first, then
// the model, and last the choice and its motion state.
std::uint32_t EquipSelect::truck_construct(std::uint32_t rack) {
  auto& memory = screen.memory;
  rack_init(rack);
  screen.font_construct(rack + truck::kFont);
  construct_objects(rack + truck::kObjects);
  set_word_at(memory, rack, kTruckRackVtable);
  const std::uint32_t region = load_model(truck::kModelName);
  set_word_at(memory, rack + truck::kRegion, region);

  for (std::uint32_t i = 0; i < 2; ++i) {
    const std::uint32_t object = rack + truck::kObjects + kObjectRecordSize * i;
    set_word_at(memory, object + 4, 0);
    set_word_at(memory, object + 8, 0);
    // Only object 0 starts at the rest offset. truck_update later moves this field for object 0
    // alone, while object 1 keeps 0.
    set_word_at(memory, object + 12, i == 0 ? word(truck::kRestOffset * 4096) : 0);
    set_word_at(memory, object + 16, word(kDepth));
    set_half_at(memory, object + 20, 0);
    set_half_at(memory, object + 22, 0);
    set_half_at(memory, object + 24, 0);
    set_half_at(memory, object + 26, i);
    set_byte_at(memory, object + 28, 0);
    set_byte_at(memory, object + 29, 0);
    set_byte_at(memory, object + 30, 0);
    set_byte_at(memory, object + 31, region & 0xFF);
    // Object 0 links to object 1, whose own link is 0 and ends the chain. truck_draw passes on
    // only the first object.
    set_word_at(memory, object + 32, i == 0 ? rack + kObject1 : 0);
    set_word_at(memory, object + 36, kObjectFlags);
  }

  const std::uint32_t font = rack + truck::kFont;
  // The copy must come first, as the lines below replace some of the copied fields.
  copy_font(font, kFontA);
  set_word_at(memory, font + 4, 1);
  set_word_at(memory, font + 8, 1);
  screen.fonts->set_rgb(font, 255, 255, 255);
  set_byte_at(memory, font + 33, 0);
  set_word_at(memory, font + 12, 1);
  set_word_at(memory, font + 16, 0);
  set_word_at(memory, font + 48, 4096);

  const std::uint32_t opening = global_word(memory, kOpeningTruck);
  // Chosen and settled start out equal, so no spin is due until truck_move changes the choice.
  set_word_at(memory, rack + truck::kChosen, opening);
  set_word_at(memory, rack + truck::kSettled, opening);
  set_word_at(memory, rack + truck::kState, word(kIdle));
  set_word_at(memory, rack + truck::kOffset, word(truck::kRestOffset));
  set_word_at(memory, rack + truck::kSwing, 0);
  set_word_at(memory, rack + truck::kSpin, 0);
  // Tells view_draw to leave out the top and bottom arrows, in line with truck_move, which ignores
  // codes 1 and 3.
  set_byte_at(memory, rack + rack::kSingleDirection, 1);
  return rack;
}

// Places the objects from the values left by the previous frame and only then advances the state,
// so each change of swing, spin or offset shows one frame later.
void EquipSelect::truck_update(std::uint32_t rack) {
  auto& memory = screen.memory;
  rack_step(rack);
  const std::uint32_t object0 = rack + truck::kObjects;
  const std::uint32_t object1 = rack + kObject1;
  const std::int32_t swing = int_at(memory, rack + truck::kSwing);
  const auto across = word(int_at(memory, rack + rack::kPosition) * 4096);
  set_word_at(memory, object0 + 8, across);
  set_word_at(memory, object1 + 8, across);
  // The mask turns a signed swing into an angle from 0 to 4095: -16 becomes 4080.
  set_half_at(memory, object0 + 22, word(swing) & 0xFFF);
  set_half_at(memory, object1 + 22, word(swing) & 0xFFF);
  set_word_at(memory, object0 + 12, word(int_at(memory, rack + truck::kOffset) * 4096));
  // The spin is added to object 0 alone, so it turns against object 1 while both share the swing.
  set_half_at(memory, object0 + 22, (half_at(memory, object0 + 22) + word_at(memory, rack + truck::kSpin)) & 0xFFF);

  const std::uint32_t chosen = word_at(memory, rack + truck::kChosen);
  const std::uint32_t player = global_word(memory, kShopPlayer);
  const std::uint32_t character = global_word(memory, kShopCharacter);
  // The choice is stored at once, not after the animation, so leaving the shop in the middle of a
  // spin still keeps it.
  set_byte_at(memory, kSavedTruck + player, chosen);
  set_byte_at(memory, kLiveTruck + player, chosen);
  set_byte_at(memory, kCharacterTruck + character, chosen);

  switch (int_at(memory, rack + truck::kState)) {
    case kIdle: {
      std::int32_t next = swing + kSwingStep;
      // Keeps the swing between -2048 and 2047: 2032 + 16 gives 2048, which becomes -2048, the
      // same angle. The sign lets kSettle return to 0 by the shorter way.
      if (next >= kHalfTurn) next -= kTurn;
      set_word_at(memory, rack + truck::kSwing, word(next));
      break;
    }
    case kSettle: {
      const std::int32_t halved = swing >> 1;
      set_word_at(memory, rack + truck::kSwing, word(halved));
      // Both ends are needed because the shift rounds down: 5 goes 2, 1, 0, but -5 goes -3, -2, -1
      // and would stay at -1 for good.
      if (halved == 0 || halved == -1) set_word_at(memory, rack + truck::kState, word(kOut));
      break;
    }
    case kOut: {
      std::int32_t offset = int_at(memory, rack + truck::kOffset) + kOffsetStep;
      if (offset >= truck::kOutOffset) {
        // Clamped, since steps of 15 need not land exactly on the limit.
        offset = truck::kOutOffset;
        set_word_at(memory, rack + truck::kState, word(kChange));
      }
      set_word_at(memory, rack + truck::kOffset, word(offset));
      break;
    }
    case kChange: {
      const std::int32_t settled = int_at(memory, rack + truck::kSettled);
      const auto choice = static_cast<std::int32_t>(chosen);
      // The player may have moved on and back to the old truck before this state, and then the
      // model returns without spinning.
      if (choice == settled) {
        set_word_at(memory, rack + truck::kSpin, 0);
        set_word_at(memory, rack + truck::kState, word(kBack));
        break;
      }
      // A higher number spins forwards and a lower one backwards. Direction and number of turns
      // are worked out again each frame, because the choice can change during the spin.
      const std::int32_t step = settled < choice ? kSpinStep : -kSpinStep;
      const std::int32_t turns = std::abs(settled - choice) == 2 ? 2 : 1;
      const std::int32_t spin = int_at(memory, rack + truck::kSpin) + step;
      // The limit is 2048 << 1 = 4096 for neighbouring trucks and 2048 << 2 = 8192 between trucks
      // 0 and 2. Whole turns end at the starting angle, so the spin can be reset to 0.
      if (std::abs(spin) >= (kHalfTurn << turns)) {
        set_word_at(memory, rack + truck::kSpin, 0);
        set_word_at(memory, rack + truck::kSettled, chosen);
        set_word_at(memory, rack + truck::kState, word(kBack));
      } else {
        set_word_at(memory, rack + truck::kSpin, word(spin));
      }
      break;
    }
    case kBack: {
      std::int32_t offset = int_at(memory, rack + truck::kOffset) - kOffsetStep;
      if (offset <= truck::kRestOffset) {
        offset = truck::kRestOffset;
        set_word_at(memory, rack + truck::kState, word(kIdle));
      }
      set_word_at(memory, rack + truck::kOffset, word(offset));
      break;
    }
    default:
      break;
  }
}

// The name appears only while the rack is in its shown state, but the objects are submitted in
// every state.
void EquipSelect::truck_draw(std::uint32_t rack, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  if (int_at(memory, rack + rack::kState) == rack::kShown) {
    // Read as unsigned, so the single comparison below also keeps a negative number out of the
    // table.
    const std::uint32_t chosen = word_at(memory, rack + truck::kChosen);
    // The name table holds three trucks.
    if (chosen < static_cast<std::uint32_t>(truck::kTrucks)) {
      const std::uint32_t text = word_at(memory, kTruckNames + 4 * chosen);
      screen.services.note("font_draw", {rack + truck::kFont, word(x), word(y + 48), text, 0},
                           memory.cstring(text, kTextLimit));
    }
  }
  screen.engine(kRenderObjects, {rack + truck::kObjects});
}

// Code 0 selects the next truck and code 2 the previous one, wrapping from 2 to 0 and from 0 to 2.
// Other codes return before the sound is played.
void EquipSelect::truck_move(std::uint32_t rack, std::uint32_t code) {
  auto& memory = screen.memory;
  if (code != 0 && code != 2) return;
  screen.sfx(kSoundTruck);
  std::int32_t chosen = int_at(memory, rack + truck::kChosen) + (code == 0 ? 1 : -1);
  if (chosen < 0) chosen = truck::kTrucks - 1;
  if (chosen >= truck::kTrucks) chosen = 0;
  set_word_at(memory, rack + truck::kChosen, word(chosen));
  // Only an idle rack starts the sequence. During settling, moving out or spinning the state is
  // left alone, and kChange reads the new number.
  if (int_at(memory, rack + truck::kState) == kIdle) set_word_at(memory, rack + truck::kState, word(kSettle));
}

// Unloads the model, then the objects and the font, the reverse of their construction, and leaves
// the base rack's table in place.
void EquipSelect::truck_destroy(std::uint32_t rack) {
  set_word_at(screen.memory, rack, kTruckRackVtable);
  unload_model(word_at(screen.memory, rack + truck::kRegion));
  destroy_objects(rack + truck::kObjects);
  screen.font_destroy(rack + truck::kFont);
  set_word_at(screen.memory, rack, kRackBaseVtable);
}

std::uint32_t EquipSelect::truck_delete(std::uint32_t rack, std::uint32_t flags) {
  truck_destroy(rack);
  // The block came from alloc_zeroed, so it goes back through free_block and not through
  // operator_delete as the view's does.
  if ((flags & 1) != 0) free_block(rack);
  return rack;
}

}  // namespace plankrun::runtime::frontend
