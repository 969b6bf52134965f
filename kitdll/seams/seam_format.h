#pragma once
// Retail printf formatting for the seams: the guest format text and its
// guest string arguments are read through the arena's readable-text check,
// the argument words come from the caller. Formatter refusals (%n, wide
// strings, unknown conversions) become ServiceFaults with the same text.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "kitdll/seams/seam_table.h"

namespace plankrun::kitdll::seams {

// The call's words from `first` on, in order; a format that wants one more
// throws ServiceFault `overrun`.
std::function<std::uint32_t()> words_from(const SeamWords& words, std::size_t first, std::string overrun);

// The formatted text of the guest format at `format_address`. `seam` names
// the caller in the fault for an unreadable format.
std::string format_guest(const char* seam, std::uint32_t format_address, std::function<std::uint32_t()> next);

}  // namespace plankrun::kitdll::seams
