#pragma once
// The movie player's named services, the "win32_" names the retail movie
// layer calls: the frame wait, pause, volume, pan and service calls of the
// movie library, and the sleep, cursor and message-pump calls around them.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::kitdll {

// True when the movie player took the call (its result in `result`, which
// starts at 0); false for a name it does not serve.
bool call_movie_service(const std::string& name, const std::vector<std::uint32_t>& words, std::uint32_t& result);

}  // namespace plankrun::kitdll
