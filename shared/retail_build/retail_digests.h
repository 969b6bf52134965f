#pragma once
// SHA-256 digests (64 lower-case hexadecimal characters) of the retail files
// the system recognises. The runner and the launcher compare against these
// and nothing else.
//
// The real values come from the user's own retail files, which are not known
// here. Each placeholder is a text that is no digest at all, so no file can
// match it: until the real values are set here, every retail executable is
// refused as an unknown build.

#include <string_view>

namespace plankrun::retail_build {

// The targeted re-release's executable.
inline constexpr std::string_view kRereleaseDigest = "(digest not known in this build)";

// The original 2000 release's unprotected executable.
inline constexpr std::string_view kOriginal2000Digest = "(digest not known in this build)";

// The copy-protected executable of the original 2000 disc.
inline constexpr std::string_view kProtected2000Digest = "(digest not known in this build)";

// The static image the original 2000 recipe must produce.
inline constexpr std::string_view kRebuiltImageDigest = "(digest not known in this build)";

}  // namespace plankrun::retail_build
