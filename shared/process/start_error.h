#pragma once
// The one error text of the process helpers for a program that did not start.

#include <filesystem>
#include <string>

#include "shared/process/text_paths.h"

namespace bowlside2::detail {

// "cannot start <program in UTF-8> (error <system error number>)".
inline std::string cannot_start(const std::filesystem::path& program, int system_error) {
  return "cannot start " + utf8_of(program) + " (error " + std::to_string(system_error) + ")";
}

}  // namespace bowlside2::detail
