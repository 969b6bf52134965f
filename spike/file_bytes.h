#pragma once
// Whole-file reads for the game process's inputs.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::spike {

// The whole file, empty when it cannot be opened or read.
std::vector<std::uint8_t> read_file(const std::string& path);

}  // namespace plankrun::spike
