// How the world kit leaves itself: retail method calls by address, the named
// services of the retail heap and random numbers, the bytes a scripted run
// replays for a callee's output, and the assertion stamps.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

constexpr std::uint32_t kAssertionLine = 0x568638;  // u32: line of the check about to run
constexpr std::uint32_t kAssertionFile = 0x56881C;  // C string: its source file

}  // namespace

const std::string kTrigFile = "game\\trig.cpp";
const std::string kCompetitionFile = "game\\competition.h";
const std::string kObFile = "game\\ob.cpp";

void WorldKit::thiscall(std::uint32_t address, std::uint32_t object, std::vector<std::uint32_t> words) {
  bridge.thiscall(address, object, std::move(words));
}

std::uint32_t WorldKit::thiscall_value(std::uint32_t address, std::uint32_t object, std::vector<std::uint32_t> words) {
  return bridge.thiscall_value(address, object, std::move(words));
}

std::uint32_t WorldKit::rnd(std::uint32_t n) { return core.rnd(n); }

std::uint32_t WorldKit::alloc(std::uint32_t size, std::uint32_t heap, std::uint32_t w3, std::uint32_t w4) {
  return core.alloc(size, heap, w3, w4);
}

void WorldKit::mem_delete(std::uint32_t block) { core.mem_delete(block); }

void WorldKit::take_filled(std::uint32_t address, std::uint32_t count, const std::string& name) {
  core.take_filled(address, count, name);
}

void WorldKit::trig_stamp(std::uint32_t line, bool competition) {
  core::views::set_global_word(bridge.memory, kAssertionLine, line);
  bridge.set_string(kAssertionFile, competition ? kCompetitionFile : kTrigFile);
}

void WorldKit::ob_stamp(std::uint32_t line) { source_stamp(line, kObFile); }

void WorldKit::source_stamp(std::uint32_t line, const std::string& file) {
  core::views::set_global_word(bridge.memory, kAssertionLine, line);
  bridge.set_string(kAssertionFile, file);
}

std::uint32_t WorldKit::alloc_or_fail(std::uint32_t size, std::uint32_t heap, const char* routine, const char* what) {
  const std::uint32_t block = alloc(size, heap, 1, 0);
  if (block == 0) {
    throw RetailFailure(std::string(routine) + ": no memory for " + what + " (" + std::to_string(size) + " bytes)");
  }
  return block;
}

}  // namespace plankrun::runtime::worldkit
