#pragma once
// printf-style formatting into a string, for the game process's fixed texts.

#include <string>

namespace plankrun::spike {

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace plankrun::spike
