// The deck rack's motion: the per-frame update that eases the turn and the
// scroll, follows the front face and the current set, the turns and set
// changes asked by direction input, and the re-aim that puts the decks on
// the visible faces and re-queues the board loads nearest first.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/deck_shop/deck_shop_layout.h"
#include "runtime/frontend/deck_shop/equip_select.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace deckshop;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// A full turn is a power of two, which lets the update wrap a face's angle with the mask 0xFFF.
// kFastTurnFrom is a quarter of it.
constexpr std::int32_t kTurn = 4096;
constexpr std::int32_t kFastTurn = 128, kSlowTurn = 64, kFastTurnFrom = 1024;
constexpr std::int32_t kScrollStep = 100, kScrollSnap = 50;

// The index is not checked, so callers keep it below deck::kMaxSets.
std::uint32_t set_record(std::uint32_t rack, std::uint32_t set) { return rack + deck::kSets + deck::kSetSize * set; }

// The distance between two places on a ring of n.
std::int32_t ring_distance(std::int32_t a, std::int32_t b, std::int32_t n) {
  // Both places must lie in 0..n-1. On a ring of 8, places 7 and 0 are 7 apart one way and 8 - 7 =
  // 1 the other, so the result is 1.
  const std::int32_t d = std::abs(a - b);
  return std::min(d, n - d);
}

}  // namespace

// The order counts: the refresh fills the queue before the spooler is polled, and angle and scroll
// move before the front face and current set are read from them. Decks thus change faces when the
// motion brings a new face to the front, not when the button is pressed.
void EquipSelect::deck_rack_update(std::uint32_t rack) {
  auto& memory = screen.memory;
  if (core::views::byte_at(memory, rack + deck::kRefresh) != 0) {
    deck_rack_scroll(rack, 0);
    set_byte_at(memory, rack + deck::kRefresh, 0);
  }
  rack_step(rack);
  if (const std::uint32_t spooler = word_at(memory, rack + deck::kSpool); spooler != 0) spool_poll(spooler);

  const std::uint32_t count = std::min(word_at(memory, rack + deck::kSetCount), deck::kMaxSets);
  for (std::uint32_t j = 0; j < count; ++j) {
    const std::int32_t decks = int_at(memory, set_record(rack, j) + deck::kSetDecks);
    for (std::int32_t k = 0; k < decks; ++k) {
      if (static_cast<std::uint32_t>(k) >= deck::kMaxDecks) {
        retail_assert(deck::kTooManyDecks);
        break;
      }
      if (const std::uint32_t item = set_item(rack, j, static_cast<std::uint32_t>(k)); item != 0) item_update(item);
    }
  }

  // The turn: two speeds, a snap inside 64, the angle kept in one turn.
  std::int32_t angle = int_at(memory, rack + deck::kAngle);
  std::int32_t target = int_at(memory, rack + deck::kTargetAngle);
  // The sign gives the direction. A difference of 819 takes 13 updates: twelve steps of 64 leave
  // 51, which is inside the snap. Beyond 1024 the step is 128.
  const std::int32_t d = target - angle;
  if (d < -kFastTurnFrom) {
    angle -= kFastTurn;
  } else if (d < -kSlowTurn) {
    angle -= kSlowTurn;
  } else if (d <= kSlowTurn) {
    angle = target;
  } else if (d <= kFastTurnFrom) {
    angle += kSlowTurn;
  } else {
    angle += kFastTurn;
  }
  // Angle and target shift together, so the distance left is unchanged: an angle of 4124 with
  // target 4190 becomes 28 with target 94, still 66 apart. The target alone may lie outside one
  // turn.
  if (angle >= kTurn) {
    angle -= kTurn;
    target -= kTurn;
  } else if (angle < 0) {
    angle += kTurn;
    target += kTurn;
  }
  set_word_at(memory, rack + deck::kAngle, word(angle));
  set_word_at(memory, rack + deck::kTargetAngle, word(target));

  // The scroll: one speed, a snap inside 50, the sets a ring.
  std::int32_t scroll = int_at(memory, rack + deck::kScroll);
  std::int32_t scroll_target = int_at(memory, rack + deck::kTargetScroll);
  const std::int32_t s = scroll_target - scroll;
  // One set's span of 2000 takes 20 updates. The snap keeps the scroll from swinging back and
  // forth around a target that is not a whole number of steps away.
  if (s < -kScrollSnap) {
    scroll -= kScrollStep;
  } else if (s <= kScrollSnap) {
    scroll = scroll_target;
  } else {
    scroll += kScrollStep;
  }
  const std::int32_t total = static_cast<std::int32_t>(count) * deck::kSetSpan;
  // Keeps the scroll within -1000..total - 1001, half a set either side of the ring's ends. With
  // three sets (total 6000) a scroll of 5000 becomes -1000 and a target of 6000 becomes 0, which
  // is set 0.
  if (scroll <= -1001) {
    scroll += total;
    scroll_target += total;
  } else if (scroll >= total - 1000) {
    scroll -= total;
    scroll_target -= total;
  }
  set_word_at(memory, rack + deck::kScroll, word(scroll));
  set_word_at(memory, rack + deck::kTargetScroll, word(scroll_target));

  const std::int32_t current = int_at(memory, rack + deck::kCurrentSet);
  // Height is measured from the current set: on set 1 with scroll 2500 the faces stand at -500 <<
  // 12.
  const auto height = word((current * deck::kSetSpan - scroll) << 12);
  const auto across = word(int_at(memory, rack + rack::kPosition) << 12);
  for (std::uint32_t i = 0; i < deck::kFaceCount; ++i) {
    const std::uint32_t face = rack + deck::kFaces + kObjectRecordSize * i;
    set_half_at(memory, face + 22, word(angle - deck::kFaceSpacing * static_cast<std::int32_t>(i)) & 0xFFF);
    set_word_at(memory, face + 12, height);
    set_word_at(memory, face + 8, across);
  }
  if (global_byte(memory, kHeldDirection2) != 0 || global_byte(memory, kHeldDirection3) != 0) log_line(deck::kHeldLog);

  // The front face follows the angle through the face windows.
  const std::int32_t half = int_at(memory, rack + deck::kSpacing) >> 1;
  std::int32_t a = angle;
  // Angles just under a full turn belong to face 0, whose window reaches below its own angle.
  // Taking off a turn makes them negative so that the window test finds them.
  if (a >= face_angle(4) + half) a -= kTurn;
  const std::int32_t front = int_at(memory, rack + deck::kFrontFace);
  std::int32_t g = front;
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(deck::kFaceCount); ++k) {
    // Windows are closed below and open above, so two that touch never both claim an angle. An
    // angle in no window leaves the front face as it is.
    if (face_angle(k) - half <= a && a < face_angle(k) + half) {
      g = k;
      break;
    }
  }
  if (g != front) {
    // Faces 0 and 4 are neighbours on the ring, so plain comparison gives the wrong sign between
    // them and the two tests below correct it.
    std::int32_t step = g < front ? -1 : 1;
    if (front == 0 && g == 4) step = -1;
    if (front == 4 && g == 0) step = 1;
    deck_rack_scroll(rack, step);
  }

  // The current set follows the scroll through the set windows.
  std::int32_t h = int_at(memory, rack + deck::kCurrentSet);
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(count); ++k) {
    // Both bounds are open: a scroll exactly halfway between two sets matches neither, and the
    // current set stays.
    if (k * deck::kSetSpan - 1000 < scroll && scroll < k * deck::kSetSpan + 1000) {
      h = k;
      break;
    }
  }
  const std::int32_t old_set = int_at(memory, rack + deck::kCurrentSet);
  if (h != old_set) {
    // The old set's highlighted deck is saved before the new set's is fetched, so coming back to a
    // set finds the deck last seen there. Both words must be in place before deck_rack_scroll,
    // which reads them.
    set_word_at(memory, set_record(rack, word(old_set)) + deck::kSetRemembered,
                word_at(memory, rack + deck::kHighlighted));
    set_word_at(memory, rack + deck::kCurrentSet, word(h));
    set_word_at(memory, rack + deck::kHighlighted, word_at(memory, set_record(rack, word(h)) + deck::kSetRemembered));
    deck_rack_scroll(rack, 0);
  }
}

// Codes 0 and 2 aim at the next or previous face, counted from the target face, so quick presses
// add up. Codes 1 and 3 change the set. Other codes do nothing.
void EquipSelect::deck_rack_turn(std::uint32_t rack, std::uint32_t code) {
  auto& memory = screen.memory;
  const std::int32_t angle = int_at(memory, rack + deck::kAngle);
  std::int32_t face = int_at(memory, rack + deck::kTargetFace);
  if (code == 0 || code == 2) {
    face += code == 0 ? 1 : -1;
    if (face == 5) face = 0;
    if (face == -1) face = 4;
    set_word_at(memory, rack + deck::kTargetFace, word(face));
    if (face < 0 || face > 4) {
      retail_assert(deck::kBadFace);
      return;
    }
    std::int32_t target = face_angle(face);
    // The target may leave the range of one turn to keep the asked direction: from angle 3276,
    // code 0 towards a face at 0 aims at 4096 rather than turning back. The update wraps it later.
    if (code == 0 && target < angle) target += kTurn;
    if (code == 2 && target > angle) target -= kTurn;
    set_word_at(memory, rack + deck::kTargetAngle, word(target));
    return;
  }
  if (code != 1 && code != 3) return;
  face = int_at(memory, rack + deck::kFrontFace);
  // A set change first ends any running turn by putting angle and target on the front face.
  set_word_at(memory, rack + deck::kTargetFace, word(face));
  if (face < 0 || face > 4) {
    retail_assert(deck::kBadFace);
  } else {
    set_word_at(memory, rack + deck::kTargetAngle, word(face_angle(face)));
    set_word_at(memory, rack + deck::kAngle, word(face_angle(face)));
  }
  const std::int32_t count = int_at(memory, rack + deck::kSetCount);
  std::int32_t set = int_at(memory, rack + deck::kTargetSet) + (code == 1 ? -1 : 1);
  if (set < 0) set = count - 1;
  if (set >= count) set = 0;
  set_word_at(memory, rack + deck::kTargetSet, word(set));
  const std::int32_t span = code == 1 ? -deck::kSetSpan : deck::kSetSpan;
  // The set index wraps here but the scroll target does not. From set 0 of three, code 1 gives set
  // 2 and target -2000; the update later adds 6000 to reach 4000, the place of set 2.
  set_word_at(memory, rack + deck::kTargetScroll, word(int_at(memory, rack + deck::kTargetScroll) + span));
}

// Moves front face and highlighted deck together by step, which is -1, 0 or 1, then assigns the
// visible decks and rebuilds the load queue. Step 0 keeps both and just redoes the assignment, as
// after a set change.
void EquipSelect::deck_rack_scroll(std::uint32_t rack, std::int32_t step) {
  auto& memory = screen.memory;
  const auto count = static_cast<std::int32_t>(std::min(word_at(memory, rack + deck::kSetCount), deck::kMaxSets));
  const std::int32_t current = int_at(memory, rack + deck::kCurrentSet);
  if (current < 0 || current >= count) return;
  const std::uint32_t current_record = set_record(rack, word(current));
  const std::int32_t decks = int_at(memory, current_record + deck::kSetDecks);

  std::int32_t front = int_at(memory, rack + deck::kFrontFace) + step;
  if (front < 0) front = 4;
  if (front > 4) front = 0;
  set_word_at(memory, rack + deck::kFrontFace, word(front));
  std::int32_t highlighted = int_at(memory, rack + deck::kHighlighted) + step;
  if (highlighted < 0) highlighted = decks - 1;
  if (highlighted >= decks) highlighted = 0;
  set_word_at(memory, rack + deck::kHighlighted, word(highlighted));

  // The decks of a set, within its 20 item slots (a count past them is reported).
  const auto decks_of = [&](std::int32_t set) {
    const std::int32_t n = int_at(memory, set_record(rack, word(set)) + deck::kSetDecks);
    return std::clamp(n, 0, static_cast<std::int32_t>(deck::kMaxDecks));
  };
  for (std::int32_t j = 0; j < count; ++j) {
    if (int_at(memory, set_record(rack, word(j)) + deck::kSetDecks) > static_cast<std::int32_t>(deck::kMaxDecks)) {
      retail_assert(deck::kBadSetCount);
    }
    for (std::int32_t k = 0; k < decks_of(j); ++k) {
      if (const std::uint32_t item = set_item(rack, word(j), word(k)); item != 0) {
        // All items are first marked unwanted and to be dropped; the loop below asks again for the
        // five in view, so decks that left the faces keep these marks.
        set_byte_at(memory, item + item::kWanted, 0);
        set_byte_at(memory, item + item::kDrop, 1);
      }
    }
  }

  const std::int32_t n = decks_of(current);
  for (std::int32_t i = front - 2; i <= front + 2; ++i) {
    // Faces wrap at 5 and decks at n separately. With face 4 in front and deck 7 of 8 highlighted,
    // i = 5 gives face 0 and deck 0, while i = 2 gives face 2 and deck 5.
    const std::int32_t slot = ((i % 5) + 5) % 5;
    std::int32_t shown = highlighted + (i - front);
    if (shown >= n) shown -= n;
    if (shown < 0) shown += n;
    if (shown < 0 || shown >= n) {
      retail_assert(deck::kBadDeck);
      continue;
    }
    if (const std::uint32_t item = set_item(rack, word(current), word(shown)); item != 0) {
      item_set_wanted(item, 1, word_at(memory, deck::kFaceTable + 8 * word(slot) + 4));
    }
  }

  const std::uint32_t spooler = word_at(memory, rack + deck::kSpool);
  if (spooler != 0) {
    spool_clear_queue(spooler);
    for (std::int32_t j = 0; j < count; ++j) {
      const std::int32_t set_distance = ring_distance(j, current, count);
      const std::int32_t size = decks_of(j);
      // Other sets are measured from their remembered deck, the one that will be highlighted if
      // the player scrolls there.
      const std::int32_t reference =
          j == current ? highlighted : int_at(memory, set_record(rack, word(j)) + deck::kSetRemembered);
      for (std::int32_t k = 0; k < size; ++k) {
        const std::uint32_t item = set_item(rack, word(j), word(k));
        if (item == 0) continue;
        // Both distances are written before the insert, which places the item in the queue. They
        // fit a signed byte: at most 10 on a ring of 20 decks and 7 on one of 14 sets.
        set_byte_at(memory, item + item::kDeckDistance, word(ring_distance(k, reference, size)));
        set_byte_at(memory, item + item::kSetDistance, word(set_distance));
        spool_insert(spooler, item);
      }
    }
    spool_begin(spooler);
  }
  // Publishes the choice outside the rack; deck_rack_construct reads the same two words to open on
  // this deck again.
  set_global_word(memory, kDeckIndex, word(highlighted));
  set_global_word(memory, kDeckOwner, word_at(memory, current_record + deck::kSetCharacter));
}

}  // namespace plankrun::runtime::frontend
