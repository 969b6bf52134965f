#pragma once
// The host seams: the family that stands in for the guest C runtime, its file
// streams and the retail WinMain, display, input and network layers.

#include <cstdint>
#include <span>
#include <string>

#include "kitdll/seams/seam_table.h"

namespace plankrun::kitdll {

std::span<const SeamRow> host_seams();

bool has_host_seam(std::uint32_t address);
// Runs the host seam at `address` into `result`; false (result untouched) for another address.
bool call_host_seam(std::uint32_t address, const SeamWords& words, const std::string& text, std::uint32_t& result);

// The host's own log routine: "game: ", the formatted text and a line feed on
// standard error, as one write.
void pn_log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace plankrun::kitdll
