#pragma once
// The handlers of the fixed seam table, one file per topic.

#include <cstdint>
#include <string>

#include "kitdll/seams/seam_table.h"

namespace plankrun::kitdll::seams {

// log_seams.cpp
std::uint32_t printf_log(const SeamWords& words, const std::string& text);
std::uint32_t log_text(const SeamWords& words, const std::string& text);

// format_seams.cpp
std::uint32_t crt_sprintf(const SeamWords& words, const std::string& text);
std::uint32_t crt_vsnprintf(const SeamWords& words, const std::string& text);

// allocation_seams.cpp
std::uint32_t crt_new(const SeamWords& words, const std::string& text);
std::uint32_t crt_free(const SeamWords& words, const std::string& text);

}  // namespace plankrun::kitdll::seams
