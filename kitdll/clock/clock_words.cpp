/*
 * Keeps the two guest times and their truncated words in step. An advance reads both doubles, adds
 * the ticks and passes the pair to store_times, which writes all four values.
 */
#include "kitdll/clock/clock_words.h"

#include <cstdio>
#include <cstring>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "runtime/bridge/faults.h"

namespace plankrun::kitdll::clock_words {

namespace {

// Gives the host address of the eight bytes of a double, or throws when the arena has none.
// Callers copy with memcpy, so the guest address need not be aligned for a double.
std::byte* range(std::uint32_t address, bool write) {
  std::byte* host = arena::host_range(address, 8, write);
  if (host == nullptr) {
    char text[96];
    std::snprintf(text, sizeof text, "frame clock: the double at %08x is not committed guest memory", address);
    throw runtime::MemoryFault(text);
  }
  return host;
}

// Retail truncation: toward zero through a signed 64-bit integer.
std::uint32_t truncated(double ticks) { return static_cast<std::uint32_t>(static_cast<std::int64_t>(ticks)); }

}  // namespace

std::uint32_t word(std::uint32_t address) { return arena::load_word(address); }

void set_word(std::uint32_t address, std::uint32_t value) { arena::store_word(address, value); }

double f64(std::uint32_t address) {
  double value;
  std::memcpy(&value, range(address, false), sizeof value);
  return value;
}

void set_f64(std::uint32_t address, double value) { std::memcpy(range(address, true), &value, sizeof value); }

bool play_time_runs() { return word(kPlayHold) == 0 && word(kSecondPlayHold) == 0; }

void store_times(double simulation, double play) {
  set_f64(kSimulationTime, simulation);
  set_f64(kPlayTime, play);
  // The words come from the doubles just stored, so fractions build up in the doubles alone: 12.75
  // shows as tick 12, and half a tick more makes it 13.
  set_word(kSimulationTick, truncated(simulation));
  set_word(kPlayTick, truncated(play));
}

void advance_simulation(double ticks) {
  const double play = f64(kPlayTime);
  // While either hold is set, the play time is stored back unchanged and the simulation time still
  // moves on.
  store_times(f64(kSimulationTime) + ticks, play_time_runs() ? play + ticks : play);
}

}  // namespace plankrun::kitdll::clock_words
