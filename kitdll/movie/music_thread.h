#pragma once
// The music thread: keeps a music track's stream fed beside the game thread
// until the track ends, the player is empty or the game sets the stop flag
// (guest byte 0x54B0A8); at most one runs, started through the C runtime's
// thread starter for the retail stream routine only.

#include <string>

#include "kitdll/seams/seam_table.h"

namespace plankrun::kitdll::movie {

// crt.CRT_beginthread: {start routine, ...}; 1 when the music thread started.
std::uint32_t seam_begin_thread(const SeamWords& words, const std::string& text);

// bink.PCMOVIE_StreamThread: runs the thread's body on the calling thread; 0.
std::uint32_t seam_stream_thread(const SeamWords& words, const std::string& text);

}  // namespace plankrun::kitdll::movie
