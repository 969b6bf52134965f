#pragma once
// The one sentence by which the runner and the launcher refuse the
// copy-protected executable of the original 2000 disc, so that both programs
// tell the user the same thing.

#include <string>
#include <string_view>

namespace plankrun::retail_build {

// `file` names the executable (its path, or just "Zalbo2.exe"); the sentence
// asks for the unprotected executable of digest `unprotected_digest` in its
// place. No closing full stop: callers add what follows.
inline std::string copy_protected_refusal(std::string_view file, std::string_view unprotected_digest) {
  std::string text(file);
  text +=
      " is the copy-protected Zalbo2.exe of the original 2000 disc, whose data is encrypted; use the original "
      "2000 release's unprotected Zalbo2.exe (sha256 ";
  text += unprotected_digest;
  text += ") or the Corvane Value re-release's instead";
  return text;
}

}  // namespace plankrun::retail_build
