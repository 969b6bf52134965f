/*
 * Runs each listed retail address through a test, by default the native lookup and then the host
 * layer's seams, and turns the outcome into text lines.
 */
#include "kitdll/attach/seams_report.h"

#include <cstdio>

#include "kitdll/attach/seam_list.h"
#include "kitdll/resolver/native_lookup.h"
#include "kitdll/resolver/resolver.h"
#include "kitdll/seams/seam_dispatch.h"

namespace plankrun::kitdll {

bool seam_answered(std::uint32_t address) { return lookup_native(address).has_value() || seam_implemented(address); }

std::vector<std::string> seams_report(SeamAnswered answered) {
  std::vector<std::string> unanswered;
  for (const seam::SeamEntry& entry : seam::kSeams) {
    if (answered(entry.address)) continue;
    unanswered.push_back(std::string("unanswered: ") + entry.id + " (0x" + hex_address(entry.address) + ")");
  }
  // The head is written after the walk because its count is the total less the misses: 3
  // unanswered of 103 give "seams: 100 of 103 answered".
  char head[64];
  std::snprintf(head, sizeof head, "seams: %u of %u answered",
                static_cast<unsigned>(seam::kSeamCount - unanswered.size()), static_cast<unsigned>(seam::kSeamCount));
  std::vector<std::string> lines{head};
  lines.insert(lines.end(), unanswered.begin(), unanswered.end());
  return lines;
}

}  // namespace plankrun::kitdll
