#pragma once
// The switch side of free look: the settings read once into the free-look
// state when the game options are read, and the chosen stick's reading
// stored there on every controller poll (with an optional trace of the look
// the camera made of it).

#include <cstdint>

#include "kitdll/options/option_environment.h"
#include "runtime/options/free_look.h"

namespace plankrun::kitdll {

// What the poll keeps besides the state: the stick choice and its trace.
struct FreeLookPoll {
  bool stick_left = false;   // PN_FREELOOK_STICK "left"; otherwise the right stick
  bool trace_read = false;   // PN_INPUT_TRACE has been read (on the first poll with free look on)
  bool trace = false;
  std::uint32_t polls = 0;   // polls counted while free look is on
  runtime::freelook::Look shown{};  // player 0's look of the last trace line

  // One controller poll: `axes` are pad 0's stick axes left x, left y,
  // right x, right y (read only with a pad present).
  void each_poll(runtime::freelook::FreeLookState& state, const Environment& environment, bool pad_present,
                 const std::int16_t* axes);
};

// Reads PN_FREELOOK, its stick, sensitivity and inverts, and the fixed-look
// test switch PN_FREELOOK_FIXED, logging what it took.
void read_freelook_options(const Environment& environment, runtime::freelook::FreeLookState& state,
                           FreeLookPoll& poll);

// The process's poll record.
FreeLookPoll& freelook_poll();

// The same over the process environment, the free-look state and the poll.
void read_freelook_options();

// The controller poll's step, once per poll whether or not a pad is present.
void freelook_each_poll(bool pad_present, const std::int16_t* axes);

}  // namespace plankrun::kitdll
