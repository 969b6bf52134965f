#pragma once
// The seams report of PN_SEAMS_REPORT: how many of the listed seams are
// answered (by a native at the address or by a seam of the host layer), and
// each one that is not.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::kitdll {

using SeamAnswered = bool (*)(std::uint32_t address);

// True when a native or an implemented seam answers the address.
bool seam_answered(std::uint32_t address);

// "seams: <answered> of 103 answered", then "unanswered: <id> (0x<address>)"
// for each unanswered seam in table order.
std::vector<std::string> seams_report(SeamAnswered answered = &seam_answered);

}  // namespace plankrun::kitdll
