// The trick selection and the trick start queue: the player trick table's
// combinations looked for in the button history, each found trick queued,
// made the grind request or started at once.

#include "runtime/bridge/scalar_views.h"
#include "runtime/skaterkit/skater_globals.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterkit/trick_history.h"
#include "runtime/core/game_globals.h"

namespace plankrun::runtime::skaterkit {

namespace views = core::views;

namespace {

using globals::kTrickDataBase;
using history::kFrameCounter;
using history::kSlots;
using history::kWriteIndex;
using history::record_address;

// The ring of 16-byte entries ends at 0x2B38 + 160 = 0x2BD8, exactly where the count word sits, so
// every slot index has to be reduced modulo 10 before it becomes an address.
constexpr std::uint32_t kTrickQueue = 0x2B38;  // 10 entries: script, queue frame, code, history frame
constexpr std::uint32_t kQueueCount = 0x2BD8;
constexpr std::uint32_t kQueueHead = 0x2BDC;
constexpr std::uint32_t kQueueEntries = 10;
constexpr std::uint32_t kGrindScript = 0x29DC;
constexpr std::uint32_t kGrindRequestFrame = 0x2BE0;
constexpr std::uint32_t kGrindRequestExtended = 0x29E4;
constexpr std::uint32_t kImmediateScript = 0x29E0;
constexpr std::uint32_t kImmediateFrame = 0x2BE4;
constexpr std::uint32_t kStartedCode = 0x2A0C;
constexpr std::uint32_t kStartedFrame = 0x2A10;
constexpr std::uint32_t kTrickStarted = 0x2C68;
constexpr std::uint32_t kTrickInputBlock = 0x2F64;
constexpr std::uint32_t kSpecialMeter = 0x2F70;
constexpr std::uint32_t kGroundTrickHold = 0x2DD4;
constexpr std::uint32_t kGroundTrickBalance = 0x2F24;
constexpr std::uint32_t kPhysicsState = 0x30B8;

constexpr std::uint32_t kFirstPlayerSkater = core::globals::kFirstPlayer;
constexpr std::uint32_t kFirstPlayerTable = 0x568A50;
constexpr std::uint32_t kSecondPlayerTable = 0x568A4C;
constexpr std::uint32_t kRunEndFlag = 0x568658;
constexpr std::uint32_t kMaybeManual = 0x497BB0;  // CBrolk__MaybeManual

constexpr std::uint32_t kTableWords = 512;  // the player trick table buffer
constexpr std::uint32_t kGrindCode = 12;
// The low ten bits of an entry's option word go to the history search as its window, and the
// constants from here to kSpecial split up that same 16-bit word.
constexpr std::uint32_t kWindowBits = 0x3FF;
constexpr std::uint32_t kSkipDiagonals = 0x400;
constexpr std::uint32_t kImmediate = 0x2000;
constexpr std::uint32_t kExtended = 0x4000;
constexpr std::uint32_t kSpecial = 0x8000;
constexpr std::uint32_t kSpecialMeterNeeded = 0x1000;
constexpr std::uint32_t kExtendedGrindFrames = 60;
constexpr std::uint32_t kQueuedFramesLimit = 179;  // an entry queued longer ago is dropped
// All ones cannot be a history slot, so it can stand for a search without a result; slot 0 is a
// valid match and must not be tested as false.
constexpr std::uint32_t kNoMatch = 0xFFFFFFFF;
constexpr std::size_t kRememberedCodes = 10;

// Code 0 is no direction: it is what an erased history record holds.
bool is_direction(std::uint32_t code) { return code >= 1 && code <= 8; }
bool queues_in(std::uint32_t state) { return state >= 1 && state <= 3; }

// A history record keeps its code in byte 0, a press flag in byte 1 (0 for a release) and the
// frame in the word at offset 4.
std::uint32_t history_code(const flat_memory::RetailMemory& memory, std::uint32_t skater, std::uint32_t slot) {
  return views::byte_at(memory, record_address(skater, slot));
}
std::uint32_t history_frame(const flat_memory::RetailMemory& memory, std::uint32_t skater, std::uint32_t slot) {
  return views::word_at(memory, record_address(skater, slot) + 4);
}

// Only the code bytes are cleared. The press flags, the frames and the write index stay, so the
// ring goes on filling from where it was.
void erase_history(flat_memory::RetailMemory& memory, std::uint32_t skater) {
  for (std::uint32_t slot = 0; slot < kSlots; ++slot) views::set_byte_at(memory, record_address(skater, slot), 0);
}

// One entry of the player trick table, as the selection reads it.
struct TableEntry {
  std::uint32_t count;
  std::uint32_t last;
  // The next-to-last code of an entry with two or more codes; together with the last one it
  // decides which order of presses is accepted.
  std::uint32_t prev;
  std::uint32_t script;
  std::uint32_t word;
  // Kept because the walk over the older codes runs backwards and has to stop here.
  std::uint32_t first_code;  // word index of the first code
};

}  // namespace

// 0x4925E0 TrickInput_SelectSequence
void SkaterKit::select_trick_sequence(std::uint32_t skater) {
  auto& memory = bridge.memory;
  // While the block word is set nothing is matched, and the history stays as it is for a later
  // call.
  if (views::word_at(memory, skater + kTrickInputBlock) != 0) return;
  const std::uint32_t table = views::global_word(memory, kFirstPlayerSkater) == skater
                                  ? views::global_word(memory, kFirstPlayerTable)
                                  : views::global_word(memory, kSecondPlayerTable);
  const std::uint32_t base = views::global_word(memory, kTrickDataBase);
  const auto table_word = [&](std::uint32_t index) { return views::half_at(memory, table + 2 * index); };
  // Read once before the walk, so one call judges every entry by the same state, even if starting
  // an immediate trick changes it on the way.
  const std::uint32_t state = views::word_at(memory, skater + kPhysicsState);
  // Searches chain: the first starts at the newest record with back 0, each later one starts at
  // the slot found before with back 1. The newest slot is passed along each time.
  const auto match = [&](std::uint32_t start, std::uint32_t back, const TableEntry& entry, std::uint32_t newest) {
    return match_trick_history(skater, start, back, entry.word & kWindowBits, newest, entry.word & kSkipDiagonals);
  };
  // The three flags are handed on as masked bits, not as 0 or 1, so the receiver may only test
  // them against zero.
  const auto queue = [&](const TableEntry& entry, std::uint32_t frame) {
    queue_trick_start(skater, entry.script, entry.last, frame, entry.word & kExtended, entry.word & kImmediate,
                      entry.word & kSpecial);
  };

  // The walk stays inside the table's buffer; a count below 1 ends it.
  for (std::uint32_t y = 0; y < kTableWords;) {
    const auto count = static_cast<std::int16_t>(table_word(y));
    // The last word of the entry is y + count + 2. With y = 505 and a count of 4 that is 511 and
    // still fits; with y = 506 it is 512 and the walk ends.
    if (count < 1 || y + static_cast<std::uint32_t>(count) + 2 >= kTableWords) return;
    const auto n = static_cast<std::uint32_t>(count);
    // An entry is laid out as count, n codes, script offset and option word. For n = 3 at y = 0
    // the codes are words 1 to 3, the offset is word 4, the option word is word 5 and the next
    // entry starts at 6. The offset is signed and counts from the trick data base.
    const TableEntry entry{n,
                           table_word(y + n),
                           table_word(y + n - 1),
                           base + static_cast<std::uint32_t>(static_cast<std::int16_t>(table_word(y + n + 1))),
                           table_word(y + n + 2),
                           y + 1};
    // Advanced before any test, so each continue below moves on to the next entry instead of
    // repeating this one.
    y += n + 3;
    const bool immediate = (entry.word & kImmediate) != 0;
    // Immediate entries are tried in any state; the others only in states 1 to 3, the same states
    // in which start_pending_trick keeps the queue.
    if (!immediate && !queues_in(state)) continue;
    if ((entry.word & kSpecial) && views::word_at(memory, skater + kSpecialMeter) < kSpecialMeterNeeded) continue;
    const std::uint32_t index = views::word_at(memory, skater + kWriteIndex);
    // The write index names the slot filled next, so the newest record is one behind it, and index
    // 0 wraps to the last slot.
    const std::uint32_t newest = index == 0 ? kSlots - 1 : index - 1;
    // A queued trick uses up its presses. An immediate one leaves them here; queue_trick_start
    // erases the whole history instead if the trick is special.
    const auto erase = [&](std::uint32_t code) {
      if (!immediate) consume_trick_record(skater, code, 1);
    };

    // A direction plus a button is matched loosely: either may come first, or the direction may
    // merely be held now. In each of the four accepted cases the frame is that of the button
    // press, the entry's last code.
    if (n == 2 && is_direction(entry.prev) && !is_direction(entry.last)) {
      const std::uint32_t m1 = match(newest, 0, entry, newest);
      if (m1 == kNoMatch) continue;
      const std::uint32_t m2 = match(m1, 1, entry, newest);
      const std::uint32_t direction = derive_trick_pattern(skater);
      const std::uint32_t code1 = history_code(memory, skater, m1);
      // With no second record the code becomes 0; the branches that use it test m2 as well, so
      // that 0 is never taken for a match.
      const std::uint32_t code2 = m2 == kNoMatch ? 0 : history_code(memory, skater, m2);
      std::uint32_t frame = 0;
      // For an entry 7, 10 with 7 as the newest record and 10 before it, code1 is 7 and code2 is
      // 10, so the frame comes from the older record.
      if (m2 != kNoMatch && code1 == entry.prev && code2 == entry.last) {  // button, then direction
        frame = history_frame(memory, skater, m2);
        erase(entry.prev);
        erase(entry.last);
      } else if (m2 != kNoMatch && code2 == entry.prev && code1 == entry.last) {  // direction, then button
        erase(entry.prev);
        frame = history_frame(memory, skater, m1);
        erase(entry.last);
      } else if (direction == entry.prev && code1 == entry.last) {  // the direction held now
        frame = history_frame(memory, skater, m1);
        // Only the button is used up, since the direction came from the held pattern and not from
        // a record.
        erase(entry.last);
      } else if (direction == entry.prev && m2 != kNoMatch && code2 == entry.last) {
        frame = history_frame(memory, skater, m2);
        erase(entry.last);
      } else {
        continue;
      }
      queue(entry, frame);
      // The walk continues after a two-code match, so further entries can still be found in the
      // same call. The longer path below returns instead.
      continue;
    }

    const std::uint32_t m1 = match(newest, 0, entry, newest);
    // No match for the newest code ends the whole walk, not just this entry; the two-code case
    // above only skips to the next entry.
    if (m1 == kNoMatch) return;
    const std::uint32_t m2 = match(m1, 1, entry, newest);
    if (m2 == kNoMatch) continue;
    const std::uint32_t code1 = history_code(memory, skater, m1);
    const std::uint32_t code2 = history_code(memory, skater, m2);
    std::uint32_t frame = 0;
    if (code2 == entry.prev && code1 == entry.last) {
      frame = history_frame(memory, skater, m1);
    } else if (is_direction(entry.prev) != is_direction(entry.last) && code1 == entry.prev && code2 == entry.last) {
      frame = history_frame(memory, skater, m2);
    } else {
      continue;
    }
    // Codes are collected first and erased only after the full combination has matched, so a
    // partial match costs the player no presses.
    std::uint32_t remembered[kRememberedCodes] = {};
    std::size_t remembered_count = 0;
    bool all = true;
    std::uint32_t m = m2;
    // Starts at the third code from the end and goes back to the first. With n = 4 and first_code
    // = 1 it checks word 2, then word 1. The n >= 3 test keeps a two-code entry from starting in
    // front of its own codes.
    for (std::uint32_t w = entry.first_code + n - 3; n >= 3 && w + 1 > entry.first_code; --w) {
      const std::uint32_t code = table_word(w);
      m = match(m, 1, entry, newest);
      // The older codes get no leniency: the next record found must carry exactly this code,
      // otherwise the entry fails.
      if (m == kNoMatch || history_code(memory, skater, m) != code) {
        all = false;
        break;
      }
      if (remembered_count < kRememberedCodes) remembered[remembered_count++] = code;
      if (w == entry.first_code) break;
    }
    if (!all) continue;
    erase(entry.prev);
    erase(entry.last);
    for (std::size_t i = 0; i < remembered_count; ++i) erase(remembered[i]);
    queue(entry, frame);
    // At most one combination is taken through this path per call, so table order sets the
    // priority.
    return;
  }
}

// 0x492290 TrickScript_QueueStart
void SkaterKit::queue_trick_start(std::uint32_t skater, std::uint32_t script, std::uint32_t code, std::uint32_t frame,
                                  std::uint32_t extended, std::uint32_t immediate, std::uint32_t special) {
  auto& memory = bridge.memory;
  const std::uint32_t count = views::word_at(memory, skater + kQueueCount);
  // A full queue turns away every kind of start, the grind request and immediate tricks included.
  if (count >= kQueueEntries) return;
  const std::uint32_t now = views::global_word(memory, kFrameCounter);
  // A combination ending in code 12 never enters the ring. It overwrites the single grind request,
  // so the latest one wins.
  if (code == kGrindCode) {
    views::set_word_at(memory, skater + kGrindScript, script);
    std::uint32_t request = frame;
    if (extended != 0) {
      request = frame + kExtendedGrindFrames;
      // An extended request is moved 60 frames later but kept before the current frame. At now =
      // 1010, a press at 1000 gives 1060 and is cut to 1009, while a press at 900 gives 960 and
      // stays.
      if (static_cast<std::int32_t>(request) >= static_cast<std::int32_t>(now)) request = now - 1;
    }
    views::set_word_at(memory, skater + kGrindRequestFrame, request);
    views::set_word_at(memory, skater + kGrindRequestExtended, extended);
    return;
  }
  if (immediate == 0) {
    views::set_word_at(memory, skater + kImmediateScript, 0);
    // The tail is head plus count: head 8 with 3 entries gives slot 11 % 10 = 1.
    const std::uint32_t slot = (views::word_at(memory, skater + kQueueHead) + count) % kQueueEntries;
    const std::uint32_t entry = skater + kTrickQueue + 16 * slot;
    views::set_word_at(memory, entry, script);
    // Two frames are stored: this one is the time of queueing and sets the entry's age, the one at
    // offset 12 is the press and is compared with history frames.
    views::set_word_at(memory, entry + 4, now);
    views::set_word_at(memory, entry + 8, code);
    views::set_word_at(memory, entry + 12, frame);
    views::set_word_at(memory, skater + kQueueCount, count + 1);
    return;
  }
  // A special trick breaks a ground trick that is being held. The hold word has to be cleared
  // here, or the test below would turn the new trick away too.
  if (special != 0 && views::word_at(memory, skater + kGroundTrickHold) != 0) {
    views::set_word_at(memory, skater + kGroundTrickBalance, 0);
    views::set_word_at(memory, skater + kGroundTrickHold, 0);
    views::set_word_at(memory, skater + kTrickStarted, 0);
    views::set_word_at(memory, skater + kImmediateScript, 0);
    erase_history(memory, skater);
  }
  const std::uint32_t state = views::word_at(memory, skater + kPhysicsState);
  if (state == 2 || views::word_at(memory, skater + kGroundTrickHold) != 0) return;
  views::set_word_at(memory, skater + kImmediateScript, script);
  views::set_word_at(memory, skater + kImmediateFrame, frame);
  // The script and its frame are already stored at this point, so the called routine finds them in
  // the record.
  if ((state == 0 || state == 7) && views::global_word(memory, kRunEndFlag) != 1)
    thiscall(kMaybeManual, skater, {0, 1});
  // Erasing every code keeps the same presses from matching again on the next walk, as immediate
  // entries do not use them up during selection.
  if (special != 0) erase_history(memory, skater);
}

// 0x492400 TrickScript_StartPending
// Starts (or drops, when it waited 180 frames or more) the oldest queued trick
// while the skater is in the air states; any other state empties the queue.
void SkaterKit::start_pending_trick(std::uint32_t skater) {
  auto& memory = bridge.memory;
  // The queue is left untouched while a trick runs or input is blocked, but its entries keep
  // ageing towards the limit.
  if (views::word_at(memory, skater + kTrickStarted) != 0 || views::word_at(memory, skater + kTrickInputBlock) != 0) {
    return;
  }
  const std::uint32_t count = views::word_at(memory, skater + kQueueCount);
  if (count == 0) return;
  if (!queues_in(views::word_at(memory, skater + kPhysicsState))) {
    // Resetting the count is enough to empty the ring, because the tail is computed from head and
    // count; the head can stay anywhere.
    views::set_word_at(memory, skater + kQueueCount, 0);
    return;
  }
  const std::uint32_t entry = skater + kTrickQueue + 16 * (views::word_at(memory, skater + kQueueHead) % kQueueEntries);
  const std::uint32_t now = views::global_word(memory, kFrameCounter);
  // The unsigned difference stays right when the frame counter wraps. An entry queued at frame 100
  // still starts at 279 and is dropped at 280.
  if (now - views::word_at(memory, entry + 4) <= kQueuedFramesLimit) {
    const std::uint32_t started = views::word_at(memory, entry + 12);
    // The code and press frame must be in place before the script starts: trick_history_clear
    // reads them to tell whether the button is still held.
    views::set_word_at(memory, skater + kStartedCode, views::word_at(memory, entry + 8));
    views::set_word_at(memory, skater + kStartedFrame, started);
    // Presses made before the combination's last press are erased.
    for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
      const std::uint32_t record = record_address(skater, slot);
      // Only presses strictly before the starting press lose their code. That press itself and all
      // releases stay, and the held test needs the releases.
      if (views::byte_at(memory, record + 1) != 0 && views::word_at(memory, record + 4) < started) {
        views::set_byte_at(memory, record, 0);
      }
    }
    trick_script_start(skater, views::word_at(memory, entry));
  }
  // Reached by started and dropped entries alike, so each call removes one entry at most and a
  // stale one delays the next by a call.
  views::set_word_at(memory, skater + kQueueCount, count - 1);
  views::set_word_at(memory, skater + kQueueHead, (views::word_at(memory, skater + kQueueHead) + 1) % kQueueEntries);
}

}  // namespace plankrun::runtime::skaterkit
