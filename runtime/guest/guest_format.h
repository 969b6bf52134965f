#pragma once
// Retail printf-style formatting from the retail call's 32-bit argument words,
// as the retail C runtime formatted on the 32-bit guest machine: "long" is 32
// bits, 64-bit values ("ll", "I64", doubles) take two words, low word first.
// Each single conversion goes through the host's own formatter. What cannot be
// reproduced safely (%n, wide characters and strings, other size prefixes) is
// refused with std::invalid_argument, its message beginning "guest printf: ".

#include <cstdint>
#include <functional>
#include <string>

namespace plankrun::runtime::guest {

// Where the arguments of one retail call come from; supplied by the caller.
struct FormatSource {
  // The next argument word, in argument order. What happens when the call has
  // no more words is the source's own choice (typically it throws).
  std::function<std::uint32_t()> next;
  // The NUL-terminated text at a guest address, or null when it cannot be read.
  std::function<const char*(std::uint32_t address)> text;
};

// The formatted host text. Arguments are taken in the order the format asks
// for them: a '*' width, then a '*' precision, then the value.
std::string format(const char* format, const FormatSource& source);

}  // namespace plankrun::runtime::guest
