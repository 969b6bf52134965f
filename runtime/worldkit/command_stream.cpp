// The opcode map of the trigger command stream, the bounded stream reader and
// the payload skipper that conditional blocks step with.

#include "runtime/worldkit/command_stream.h"

#include <array>
#include <cstdio>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/trigger_layout.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace commands {

namespace {

using P = Payload;
using F = Family;

// Runs at compile time, so an opcode above 205 in a list would index past the array and fail the
// build. Numbers that no list names keep the default Opcode, Payload::Unassigned with
// Family::None. A number named twice would take the later entry.
constexpr std::array<Opcode, kLastOpcode + 1> build_map() {
  std::array<Opcode, kLastOpcode + 1> map{};
  const auto set = [&map](std::initializer_list<std::uint32_t> ops, Payload payload, Family family) {
    for (std::uint32_t op : ops) map[op] = Opcode{payload, family};
  };
  set({2}, P::StringList, F::Nodes);
  set({3, 4, 5, 10, 11, 12}, P::None, F::Nodes);
  set({13}, P::OneWord, F::Nodes);
  set({102, 103, 136, 137, 175}, P::None, F::Interpreter);
  set({104}, P::ThreeWords, F::Settings);
  set({105, 106}, P::OneWord, F::Settings);
  set({115, 162}, P::String, F::Interpreter);
  set({119, 126, 127, 128, 140, 142, 176, 178}, P::String, F::Nodes);
  set({121, 122, 149}, P::None, F::Interpreter);
  set({129}, P::None, F::Nodes);
  set({130, 135, 143, 144, 145, 146, 139}, P::TwoWords, F::Interpreter);
  set({131, 132, 134, 151}, P::OneWord, F::Nodes);
  set({133}, P::BoxList, F::Nodes);
  set({138, 148}, P::OneWord, F::Interpreter);
  set({141}, P::WordsBoxList, F::Nodes);
  set({147, 150, 153, 154, 155, 156, 157, 160, 161, 164, 165, 166, 168, 169, 170, 172}, P::OneWord, F::Settings);
  set({152}, P::None, F::Skater);
  set({158, 173}, P::None, F::Settings);
  set({159}, P::String, F::Settings);
  set({163, 177, 203, 204, 205}, P::OneWord, F::Skater);
  set({167, 200, 202}, P::TwoWords, F::Settings);
  set({171}, P::AlignedWords3, F::Nodes);
  set({174}, P::TwoWords, F::Nodes);
  set({201}, P::AlignedWord1, F::Skater);
  return map;
}

constexpr std::array<Opcode, kLastOpcode + 1> kMap = build_map();

// The end of the loaded trigger file (its end node's type word, taken up to
// the next multiple of 4), when `stream` lies within it.
std::uint64_t file_limit(const flat_memory::RetailMemory& memory, std::uint32_t stream) {
  // One past the last 32-bit address, which is why limits are held in 64 bits.
  constexpr std::uint64_t kGuestEnd = std::uint64_t{1} << 32;
  const std::uint32_t block = core::views::global_word(memory, trigger::kFileBlock);
  const std::uint32_t count = core::views::global_word(memory, trigger::kNodeCount);
  // With no trigger file loaded, or a stream below it, there is no file end to apply, and the
  // limit falls back to the end of guest memory.
  if (block == 0 || count == 0 || stream < block) return kGuestEnd;
  const std::uint32_t table = core::views::global_word(memory, trigger::kNodeTable);
  const std::uint32_t last = core::views::word_at(memory, table + 4 * (count - 1));
  // Adding 5 is 2 for the type word plus 3 for rounding up: a last node at 0x700002 ends the file
  // at 0x700004, one at 0x700004 ends it at 0x700008.
  const std::uint64_t end = (std::uint64_t{last} + 5) & ~std::uint64_t{3};
  return stream < end ? end : kGuestEnd;
}

}  // namespace

std::string hex(std::uint64_t value) {
  // The longest result is "0x", 16 digits and the NUL, 19 bytes. Eight digits is only a minimum,
  // so the limit 1 << 32 prints as 0x100000000.
  char text[24];
  std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(value));
  return text;
}

// The range check also covers the end marker 0xFFFF, which comes back as Unassigned. Callers must
// test for the marker first if they want to tell the two apart.
Opcode opcode(std::uint32_t number) { return number <= kLastOpcode ? kMap[number] : Opcode{}; }

StreamReader::StreamReader(const flat_memory::RetailMemory& memory, std::uint32_t stream, const char* routine)
    : memory_(memory), stream_(stream), limit_(file_limit(memory, stream)), routine_(routine) {}

void StreamReader::need(std::uint32_t at, std::uint32_t width) const {
  // The sum is taken in 64 bits so that a read near 0xFFFFFFFF cannot wrap and pass. The second
  // test refuses positions before the stream's start, including those that wrapped around to low
  // addresses.
  if (std::uint64_t{at} + width > limit_ || at < stream_) [[unlikely]] overrun(at);
}

void StreamReader::overrun(std::uint32_t at) const {
  throw RetailFailure(std::string(routine_) + ": the command stream at " + hex(stream_) + " reads " + hex(at) +
                      ", outside its trigger file (which ends at " + hex(limit_) + "): the stream has no end marker");
}

std::uint32_t StreamReader::half(std::uint32_t at) const {
  need(at, 2);
  return guest::read_scalar<std::uint16_t>(memory_, at);
}

std::uint32_t StreamReader::word(std::uint32_t at) const {
  need(at, 4);
  return guest::read_scalar<std::uint32_t>(memory_, at);
}

std::int32_t StreamReader::int32(std::uint32_t at) const {
  need(at, 4);
  return guest::read_scalar<std::int32_t>(memory_, at);
}

std::uint32_t StreamReader::byte(std::uint32_t at) const {
  need(at, 1);
  return guest::read_scalar<std::uint8_t>(memory_, at);
}

std::uint32_t StreamReader::after_string(std::uint32_t at) const {
  // The scan goes through byte(), so a string without a NUL stops at the limit. With the text at
  // 0x100, "ab" has its NUL at 0x102 and "abc" at 0x103; both lead to 0x104.
  std::uint32_t nul = at;
  while (byte(nul) != 0) ++nul;
  return after_nul(nul);
}

std::uint32_t StreamReader::after_string_list(std::uint32_t at) const {
  while (byte(at) != 0) at = after_string(at);
  // The closing empty string is its NUL and one padding byte.
  return at + 2;
}

std::uint32_t StreamReader::after_box_list(std::uint32_t at) const {
  // The end word is looked for at the unaligned position, before any padding is skipped. For a
  // list at 0x102 holding one box, the box spans 0x104 to 0x11B, the end word is at 0x11C and the
  // result is 0x11E.
  while (half(at) != kBoxListEnd) {
    const std::uint32_t box = trigger::align4(at);
    // The box's contents are not read here, so its whole 24 bytes are checked explicitly.
    need(box, kBoxSize);
    at = box + kBoxSize;
  }
  return at + 2;
}

std::uint32_t StreamReader::next_command(std::uint32_t at, Payload payload) const {
  // `at` is the address of the opcode word, not of the payload, so the fixed sizes below include
  // its 2 bytes.
  const std::uint32_t after = at + 2;
  switch (payload) {
    case Payload::Unassigned:
    case Payload::None:
      return after;
    case Payload::OneWord:
      return at + 4;
    case Payload::TwoWords:
      return at + 6;
    case Payload::ThreeWords:
      return at + 8;
    case Payload::String:
      return after_string(after);
    case Payload::StringList:
      return after_string_list(after);
    case Payload::BoxList:
      return after_box_list(after);
    case Payload::WordsBoxList:
      // Opcode word and two words make 6 bytes; the box list starts right after them.
      return after_box_list(at + 6);
    case Payload::AlignedWords3:
      // The u32 takes 4 bytes and the three words 6. For an opcode at 0x100 or 0x102 the u32 is at
      // 0x104, and the next command at 0x10E.
      return aligned_field(at) + 10;
    case Payload::AlignedWord1:
      return aligned_field(at) + 6;
  }
  return after;
}

// Two bytes, because the next read at a position handed back is an opcode word.
void StreamReader::check_position(std::uint32_t at) const { need(at, 2); }

}  // namespace commands

namespace {

constexpr std::uint32_t kSkipUnassignedLine = 1491;
constexpr std::uint32_t kSkipUnassignedText = 0x547F60;

}  // namespace

// 0x4C7C50 TRG_SkipCommandPayload
std::uint32_t WorldKit::trg_skip_command_payload(std::uint32_t address) {
  // The reader is built afresh for each command, so its lower bound is this command and its limit
  // follows the file loaded now.
  const commands::StreamReader reader(bridge.memory, address, "TRG_SkipCommandPayload");
  const std::uint32_t number = reader.half(address);
  // Zero tells the caller that there is no further command.
  if (number == commands::kEndMarker) return 0;
  const commands::Opcode op = commands::opcode(number);
  if (op.payload == commands::Payload::Unassigned) {
    // An unassigned opcode has no known payload length. It is reported, and if the assertion
    // returns, only the opcode word is stepped over.
    trig_stamp(kSkipUnassignedLine, false);
    bridge.services.assert_failed(kSkipUnassignedText);
    return address + 2;
  }
  return reader.next_command(address, op.payload);
}

}  // namespace plankrun::runtime::worldkit
