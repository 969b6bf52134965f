// The guest C runtime's sprintf (0x5002A1) and _vsnprintf (0x500132).

#include <string>

#include "kitdll/arena/guest_access.h"
#include "kitdll/seams/fixed_seam_handlers.h"
#include "kitdll/seams/seam_format.h"
#include "runtime/bridge/faults.h"

namespace plankrun::kitdll::seams {

using runtime::ServiceFault;

// Words: (destination, format, arguments...). The text and its terminator go
// to the destination; the result is the text's length.
std::uint32_t crt_sprintf(const SeamWords& words, const std::string&) {
  if (words.size() < 2) throw ServiceFault("sprintf: fewer than two arguments");
  const std::string result =
      format_guest("sprintf", words[1], words_from(words, 2, "printf: the format converts more arguments than the caller pushed"));
  arena::store(words[0], result.c_str(), result.size() + 1);
  return static_cast<std::uint32_t>(result.size());
}

// Words: (destination, count, format, argument list). The arguments are the
// guest words at the argument list, 4 bytes apart. A result longer than count
// leaves count bytes without terminator and answers -1; one of exactly count
// bytes is left unterminated.
std::uint32_t crt_vsnprintf(const SeamWords& words, const std::string&) {
  if (words.size() < 4) throw ServiceFault("_vsnprintf: fewer than four arguments");
  const std::uint32_t destination = words[0];
  const std::uint32_t count = words[1];
  std::uint32_t next_argument = words[3];
  const std::string result = format_guest("_vsnprintf", words[2], [&next_argument] {
    const std::uint32_t value = arena::load_word(next_argument);
    next_argument += 4;
    return value;
  });
  const std::uint64_t length = result.size();
  if (length > count) {
    arena::store(destination, result.data(), count);
    return signed_result(-1);
  }
  arena::store(destination, result.data(), length + (length < count ? 1 : 0));
  return static_cast<std::uint32_t>(length);
}

}  // namespace plankrun::kitdll::seams
