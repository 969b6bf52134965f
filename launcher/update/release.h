#pragma once
// A release as the launcher uses it, read from the service's release
// description; the checksum file beside the package; and the addresses of
// the release API and of release downloads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bowlside2::update {

// The release package and its checksum file, as the release lists them.
inline constexpr std::string_view kPackageName = "bowlside2-win64.zip";
inline constexpr std::string_view kChecksumName = "bowlside2-win64.zip.sha256";

// Where the releases are: the repository address (the web prefix followed by
// owner and repository name), the service's web prefix (scheme, web host and
// a slash) and its API base (scheme and API host). Empty when unknown.
struct ReleaseService {
  std::string repository;
  std::string web_prefix;
  std::string api_base;
};

// The settings this launcher was built with.
ReleaseService built_in_service();

struct Release {
  std::string tag;         // exactly as the service names it
  std::string notes;       // plain text, at most about 6000 bytes
  std::uint64_t size = 0;  // of the package as listed; 0 when not listed
};

// The longest release description read.
inline constexpr std::size_t kMaxDescription = 1 << 20;

// The release described by the JSON text, when it describes the release of
// that tag (at most kMaxDescription bytes of text).
std::optional<Release> parse_release(std::string_view json, std::string_view expected_tag);

// The lower-case digest on the first line of a checksum file that names
// `expected_name`: 64 hex digits, blanks or "*", then the name.
std::optional<std::string> checksum_from_file(std::string_view text, std::string_view expected_name);

// The API address of the release of that tag; empty when the repository is
// not on the service's web prefix.
std::string api_url(const ReleaseService& service, std::string_view tag);

// The download address of one asset of the release of that tag.
std::string asset_url(std::string_view repository, std::string_view tag, std::string_view asset);

}  // namespace bowlside2::update
