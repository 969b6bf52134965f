#pragma once
// Release versions: how they are written, how they are ordered, and how the
// newest release's tag is read from the service's latest-release redirect.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace bowlside2::update {

// Major, minor, patch and a fourth component; a component not written is 0.
struct Version {
  std::array<int, 4> parts{};
};

// "v1.2.3" and "1.2.3.4": an optional leading "v" or "V", then one to four
// dot-separated components of one to six decimal digits, and nothing else.
std::optional<Version> parse_version(std::string_view text);

// -1, 0 or 1 as `a` is older than, equal to or newer than `b`.
int compare(const Version& a, const Version& b);

// True when both parse and the candidate is strictly newer.
bool is_newer(std::string_view candidate, std::string_view current);

// The tag of a redirect to repository + "/releases/tag/" + tag, when the tag
// is a version; the repository part is compared ignoring ASCII case.
std::optional<std::string> tag_from_redirect(std::string_view redirect, std::string_view repository);

}  // namespace bowlside2::update
