#include "kitdll/seams/seam_format.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>

#include "kitdll/arena/guest_arena.h"
#include "runtime/bridge/faults.h"
#include "runtime/guest/guest_format.h"

namespace plankrun::kitdll::seams {

using runtime::ServiceFault;

std::function<std::uint32_t()> words_from(const SeamWords& words, std::size_t first, std::string overrun) {
  auto next = std::make_shared<std::size_t>(first);
  return [&words, next, overrun = std::move(overrun)]() -> std::uint32_t {
    if (*next >= words.size()) throw ServiceFault(overrun);
    return words[(*next)++];
  };
}

std::string format_guest(const char* seam, std::uint32_t format_address, std::function<std::uint32_t()> next) {
  const char* format = arena::readable_text(format_address);
  if (format == nullptr) {
    char text[112];
    std::snprintf(text, sizeof text, "%s: the format at %08x is not readable guest memory", seam, format_address);
    throw ServiceFault(text);
  }
  runtime::guest::FormatSource source{std::move(next), [](std::uint32_t address) { return arena::readable_text(address); }};
  try {
    return runtime::guest::format(format, source);
  } catch (const std::invalid_argument& refusal) {
    throw ServiceFault(refusal.what());
  }
}

}  // namespace plankrun::kitdll::seams
