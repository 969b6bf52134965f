// The object script machine: the run loop over a scripted object's 16-bit
// words, which hands command words and field words to the object's own
// operations through its class table, the operand readers, the variables
// read through the class table too, the skip over a failed conditional
// block, and the assertion stamp of the baddy module.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/baddy_record.h"
#include "runtime/worldkit/object_script.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::half_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace baddy;
using namespace script;

constexpr std::uint32_t kAssertionLine = 0x568638;
constexpr std::uint32_t kAssertionFile = 0x56881C;

// Retail assertion texts.
constexpr std::uint32_t kInvalidWord = 0x5241F8;
constexpr std::uint32_t kEndInBlock = 0x5241E0;

// The most words one run or one skip goes through: far more than any level's
// script holds, so only a script that loops without yielding (or a block that
// is never closed) reaches it.
constexpr std::uint64_t kRunLimit = std::uint64_t{1} << 16;
constexpr std::uint64_t kSkipLimit = std::uint64_t{1} << 20;
// The most steps one run takes in all (words read, string bytes, rounds of
// its commands' loops such as a spark burst's): far more than a level's
// script takes in a frame, few enough that the frame still ends soon.
constexpr std::uint64_t kRunSteps = std::uint64_t{1} << 18;
// The deepest variables go inside one another's operands: far deeper than
// any script writes, shallow enough for the host's stack.
constexpr std::uint32_t kVariableDepthLimit = 64;
// The longest string operand.
constexpr std::uint64_t kStringLimit = 0x10000;

}  // namespace

const std::string kBaddyFile = "baddy";

void WorldKit::baddy_stamp(std::uint32_t line) {
  core::views::set_global_word(bridge.memory, kAssertionLine, line);
  bridge.set_string(kAssertionFile, kBaddyFile);
}

std::uint32_t class_entry(const flat_memory::RetailMemory& memory, std::uint32_t object, std::uint32_t entry) {
  return word_at(memory, word_at(memory, object) + entry);
}

std::string guest_bytes(const flat_memory::RetailMemory& memory, std::uint32_t first, std::uint32_t last) {
  std::string text;
  for (std::uint32_t at = first; at < last; ++at) text.push_back(static_cast<char>(byte_at(memory, at)));
  return text;
}

void WorldKit::script_step() {
  if (script_run_depth == 0) return;
  if (++script_run_steps > kRunSteps) [[unlikely]] {
    throw RetailFailure("TRG_RunScriptStream: the object script took more than " + std::to_string(kRunSteps) +
                        " steps in one run");
  }
}

std::uint32_t WorldKit::script_raw(std::uint32_t object) {
  auto& memory = bridge.memory;
  script_step();
  const std::uint32_t cursor = word_at(memory, object + kCursor);
  const std::uint32_t word = half_at(memory, cursor);
  set_word_at(memory, object + kCursor, cursor + 2);
  return word;
}

std::uint32_t WorldKit::script_value(std::uint32_t object) {
  const std::uint32_t word = script_raw(object);
  return (word & kVariableBit) != 0 ? script_variable(object, word) : word;
}

std::uint32_t WorldKit::script_operand(std::uint32_t object) {
  const std::uint32_t word = script_raw(object);
  return (word & kVariableBit) != 0 && (word & 0x8000) == 0 ? script_variable(object, word) : word;
}

std::uint32_t WorldKit::script_string(std::uint32_t object) {
  auto& memory = bridge.memory;
  const std::uint32_t text = word_at(memory, object + kCursor);
  BoundedLoop loop("TRG_ExecuteBaddyScriptOpcode", "the script string", kStringLimit);
  std::uint32_t nul = text;
  for (; byte_at(memory, nul) != 0; ++nul) {
    loop.step();
    script_step();
  }
  set_word_at(memory, object + kCursor, (nul & ~1u) + 2);
  return text;
}

std::uint32_t WorldKit::script_aligned_word(std::uint32_t object) {
  auto& memory = bridge.memory;
  const std::uint32_t at = (word_at(memory, object + kCursor) + 3) & ~3u;
  const std::uint32_t word = word_at(memory, at);
  set_word_at(memory, object + kCursor, at + 4);
  return word;
}

std::uint32_t WorldKit::script_variable(std::uint32_t object, std::uint32_t word) {
  auto& memory = bridge.memory;
  if (script_variable_depth >= kVariableDepthLimit) {
    throw RetailFailure("TRG_GetScriptVariable: script variables nested " + std::to_string(kVariableDepthLimit) +
                        " deep");
  }
  ++script_variable_depth;
  struct Leave {
    std::uint32_t& depth;
    ~Leave() { --depth; }
  } leave{script_variable_depth};
  const std::uint32_t value = thiscall_value(class_entry(memory, object, kVariableEntry), object, {word});
  if (bridge.services.host == nullptr) {
    // The variable's operands were not read: the run says where they end.
    const std::uint32_t cursor = word_at(memory, object + kCursor);
    set_word_at(memory, object + kCursor,
                bridge.services.value("variable_cursor", static_cast<std::int32_t>(cursor)));
  }
  return value;
}

// 0x401520 TRG_RunScriptStream
void WorldKit::trg_run_script_stream(std::uint32_t object, std::uint32_t stream) {
  auto& memory = bridge.memory;
  set_word_at(memory, object + kCursor, stream);
  BoundedLoop loop("TRG_RunScriptStream", "the object script", kRunLimit);
  if (script_run_depth == 0) script_run_steps = 0;
  ++script_run_depth;
  struct Leave {
    std::uint32_t& depth;
    ~Leave() { --depth; }
  } leave{script_run_depth};
  for (;;) {
    loop.step();
    if (half_at(memory, word_at(memory, object + kCursor)) == kEndOfScript) {
      set_byte_at(memory, object + kRunning, 0);
      return;
    }
    const std::uint32_t word = script_raw(object);
    baddy_stamp(562);
    if ((word & (kCommandBit | kVariableBit)) == 0) {
      bridge.services.assert_failed(kInvalidWord);
    } else if ((word & kCommandBit) != 0) {
      if (thiscall_value(class_entry(memory, object, kCommandEntry), object, {word}) == 0) return;
    } else {
      thiscall(class_entry(memory, object, kFieldEntry), object, {word});
    }
  }
}

// 0x4014A0 TRG_SkipConditionalBlock: past the closing word of the block,
// counting the blocks of the comparison and flag openers inside it.
void WorldKit::skip_conditional_block(std::uint32_t object) {
  BoundedLoop loop("TRG_SkipConditionalBlock", "the conditional block", kSkipLimit);
  for (std::uint32_t depth = 0;;) {
    loop.step();
    const std::uint32_t word = script_raw(object);
    if (word == kCloseBlock) {
      if (depth == 0) return;
      --depth;
    } else if (word == kEndOfScript) {
      baddy_stamp(548);
      bridge.services.assert_failed(kEndInBlock);
      return;
    } else if (word >= kFirstCountedOpener && word <= kLastCountedOpener) {
      ++depth;
    }
  }
}

}  // namespace plankrun::runtime::worldkit
