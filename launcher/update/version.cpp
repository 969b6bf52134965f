/*
 * Reads version tags, orders them and takes the tag out of the latest-release redirect.
 * tag_from_redirect accepts only what parse_version can read, so a tag it returns can be compared
 * by is_newer.
 */
#include "launcher/update/version.h"

#include "shared/ini/text.h"

namespace bowlside2::update {

namespace {

// Six digits keep a component at 999999 or below, well within an int.
constexpr int kMaxDigits = 6;
constexpr std::string_view kTagPath = "/releases/tag/";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view without_trailing(std::string_view text, std::string_view characters) {
  while (!text.empty() && characters.find(text.back()) != std::string_view::npos) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
  if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  Version version;
  std::size_t position = 0;
  for (std::size_t part = 0;; ++part) {
    // Tested before the component is stored, so parts is never written past its end.
    if (part == version.parts.size()) return std::nullopt;  // a fifth component
    int value = 0;
    int digits = 0;
    while (position < text.size() && is_digit(text[position])) {
      if (++digits > kMaxDigits) return std::nullopt;
      value = value * 10 + (text[position++] - '0');
    }
    // Each component needs a digit, which refuses "1..2", ".1" and "1.": after that last dot the
    // loop comes round again and finds nothing.
    if (digits == 0) return std::nullopt;
    version.parts[part] = value;
    if (position == text.size()) return version;
    if (text[position++] != '.') return std::nullopt;
  }
}

int compare(const Version& a, const Version& b) {
  for (std::size_t i = 0; i < a.parts.size(); ++i) {
    if (a.parts[i] != b.parts[i]) return a.parts[i] < b.parts[i] ? -1 : 1;
  }
  return 0;
}

bool is_newer(std::string_view candidate, std::string_view current) {
  const std::optional<Version> a = parse_version(candidate);
  const std::optional<Version> b = parse_version(current);
  // If either side is not a version the answer is false, so no update is offered on a guess.
  return a && b && compare(*a, *b) > 0;
}

std::optional<std::string> tag_from_redirect(std::string_view redirect, std::string_view repository) {
  redirect = without_trailing(redirect, "\n\r ");
  repository = without_trailing(repository, "/");
  // The length test guarantees at least one character of tag and keeps the substr offsets below in
  // range.
  if (repository.empty() || redirect.size() <= repository.size() + kTagPath.size()) return std::nullopt;
  if (!equal_nocase(redirect.substr(0, repository.size()), repository)) return std::nullopt;
  if (redirect.substr(repository.size(), kTagPath.size()) != kTagPath) return std::nullopt;
  const std::string_view tag = redirect.substr(repository.size() + kTagPath.size());
  // Only an optional "v", digits and dots get through. The tag is returned as spelled, "v"
  // included, because parse_release compares it exactly.
  if (!parse_version(tag)) return std::nullopt;
  return std::string(tag);
}

}  // namespace bowlside2::update
