/*
 * Turns the service's JSON description into a Release, takes the digest out of a checksum file and
 * builds the API and download addresses. The functions depend on their arguments alone: no files,
 * network or shared state. parse_release refuses the whole description when the tag does not
 * match, but missing or mistyped notes or assets only leave those fields at their defaults.
 */
#include "launcher/update/release.h"

#include <limits>

#include "launcher/update/json.h"
#include "launcher/update/plain_notes.h"

namespace bowlside2::update {

namespace {

constexpr std::uint64_t kNotesLimit = 6000;

std::string_view without_trailing_slashes(std::string_view text) {
  while (!text.empty() && text.back() == '/') text.remove_suffix(1);
  return text;
}

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The leading decimal digits as a number; a value beyond 64 bits saturates.
std::uint64_t leading_number(std::string_view text) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, so the next step cannot wrap. After 1844674407370955161 a digit 5
    // still fits and gives exactly the maximum; a 6 saturates.
    if (value > (kMax - digit) / 10) return kMax;
    value = value * 10 + digit;
  }
  return value;
}

// The listed size of the package among the assets; a later listing wins.
std::uint64_t package_size(const Json& assets) {
  // Stays 0 when the package is not listed, which the install takes as "size unknown".
  std::uint64_t size = 0;
  for (const Json& asset : assets.elements) {
    if (asset.kind != Json::Kind::object) continue;
    const Json* name = asset.find("name");
    const Json* listed = asset.find("size");
    if (name && name->kind == Json::Kind::string && name->text == kPackageName && listed &&
        listed->kind == Json::Kind::number) {
      // Reading stops at the first character that is not a digit: "12e3" counts as 12 and "-5" as
      // 0.
      size = leading_number(listed->text);
    }
  }
  return size;
}

}  // namespace

std::optional<Release> parse_release(std::string_view json, std::string_view expected_tag) {
  if (json.size() > kMaxDescription) return std::nullopt;
  const std::optional<Json> document = parse_json(json);
  if (!document || document->kind != Json::Kind::object) return std::nullopt;
  const Json* tag = document->find("tag_name");
  if (!tag || tag->kind != Json::Kind::string || tag->text != expected_tag) return std::nullopt;

  Release release;
  release.tag = tag->text;
  const Json* body = document->find("body");
  if (body && body->kind == Json::Kind::string) release.notes = plain_notes(body->text, kNotesLimit);
  const Json* assets = document->find("assets");
  if (assets && assets->kind == Json::Kind::array) release.size = package_size(*assets);
  return release;
}

std::optional<std::string> checksum_from_file(std::string_view text, std::string_view expected_name) {
  if (text.size() < 64) return std::nullopt;
  std::string digest;
  for (char c : text.substr(0, 64)) {
    if (!is_hex(c)) return std::nullopt;
    // Folded to lower case because the install later compares digests as text.
    digest.push_back(c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  std::size_t at = 64;
  // At least one blank must follow the digest, so a 65th hex digit is refused. In "<64 digits>
  // *name" the skip below goes over positions 64 and 65 and the name starts at 66.
  if (at >= text.size() || (text[at] != ' ' && text[at] != '\t')) return std::nullopt;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '*')) ++at;
  // Only the first line counts. A blank after the name stays part of it and makes the comparison
  // fail.
  const std::size_t end = text.find_first_of("\r\n", at);
  const std::string_view name = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
  if (name != expected_name) return std::nullopt;
  return digest;
}

std::string api_url(const ReleaseService& service, std::string_view tag) {
  const std::string_view repository = without_trailing_slashes(service.repository);
  const std::string_view prefix = service.web_prefix;
  // The prefix ends in a slash, so what remains after it is "owner/name" and fits straight behind
  // "/repos/".
  if (prefix.empty() || service.api_base.empty() || repository.size() < prefix.size() ||
      repository.substr(0, prefix.size()) != prefix) {
    return {};
  }
  return service.api_base + "/repos/" + std::string(repository.substr(prefix.size())) + "/releases/tags/" +
         std::string(tag);
}

std::string asset_url(std::string_view repository, std::string_view tag, std::string_view asset) {
  return std::string(without_trailing_slashes(repository)) + "/releases/download/" + std::string(tag) + "/" +
         std::string(asset);
}

}  // namespace bowlside2::update
