#pragma once
// The movie player's named services ("win32_" names) that the standalone
// service host offers a call to. Until the movie player is built it takes
// no name.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::kitdll {

// True when the movie player took the call (its result in `result`, which
// starts at 0); false for a name it does not serve.
bool call_movie_service(const std::string& name, const std::vector<std::uint32_t>& words, std::uint32_t& result);

}  // namespace plankrun::kitdll
