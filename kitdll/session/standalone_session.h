#pragma once
// The session module: runs of the game made observable and repeatable from
// outside. Settings read once at the first hook; scripted key presses,
// watched words and guest pokes after every controller poll; the trace file
// "session.trace" (magic "PNSESS1") with one hash a 64 KiB block of the
// retail data area at regular deliveries; image and heap dumps at chosen
// deliveries; and the stop that writes "session.done" and ends with 0.

#include <cstdint>
#include <string>

#include "kitdll/options/option_environment.h"
#include "kitdll/session/session_overrides.h"

namespace plankrun::kitdll {

inline constexpr std::uint32_t kTraceRecordWords = 590;
inline constexpr std::uint32_t kTraceHeaderBytes = 32;

// What the session takes from outside, replaceable as a whole by tests.
struct SessionSeams {
  Environment environment;
  void (*end_process)(int code) = nullptr;  // does not return
};

// Forgets the whole session (closing a trace file) and takes new seams.
void reset_session(SessionSeams seams);

void session_after_poll();
void session_on_delivery();
void session_end_movie_skip();
[[noreturn]] void session_stop();

// The path of a session file: the name alone without a log folder, else the
// log folder, "/" and the name.
std::string session_path_in(const std::string& name);

// Connects the frame clock's delivery hook to the session.
void connect_session();

}  // namespace plankrun::kitdll
