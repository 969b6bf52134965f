// The release description: the JSON reader, the release read from it, its
// notes as plain text and the checksum file. A document the JSON reader reads
// is written again and reads back the same; a release carries the tag asked
// for and its notes as plain text within their limit; a digest is 64
// lower-case hex digits that a checksum line of its own gives back.

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "launcher/update/json.h"
#include "launcher/update/plain_notes.h"
#include "launcher/update/release.h"

namespace update = bowlside2::update;
using update::Json;

namespace {

constexpr std::uint64_t kNotesLimit = 6000;

void write_string(std::string& out, const std::string& text) {
  out.push_back('"');
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[7];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

// The document in JSON (a boolean as "true": the reader keeps only its kind).
void write_json(std::string& out, const Json& value) {
  switch (value.kind) {
    case Json::Kind::null: out += "null"; return;
    case Json::Kind::boolean: out += "true"; return;
    case Json::Kind::number: out += value.text; return;
    case Json::Kind::string: write_string(out, value.text); return;
    case Json::Kind::array:
      out.push_back('[');
      for (std::size_t i = 0; i < value.elements.size(); ++i) {
        if (i > 0) out.push_back(',');
        write_json(out, value.elements[i]);
      }
      out.push_back(']');
      return;
    case Json::Kind::object:
      out.push_back('{');
      for (std::size_t i = 0; i < value.members.size(); ++i) {
        if (i > 0) out.push_back(',');
        write_string(out, value.members[i].first);
        out.push_back(':');
        write_json(out, value.members[i].second);
      }
      out.push_back('}');
      return;
  }
}

bool same(const Json& a, const Json& b) {
  if (a.kind != b.kind || a.text != b.text || a.elements.size() != b.elements.size() ||
      a.members.size() != b.members.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.elements.size(); ++i) {
    if (!same(a.elements[i], b.elements[i])) return false;
  }
  for (std::size_t i = 0; i < a.members.size(); ++i) {
    if (a.members[i].first != b.members[i].first || !same(a.members[i].second, b.members[i].second)) return false;
  }
  return true;
}

void check_notes(std::string_view markdown, std::uint64_t limit) {
  const std::string notes = update::plain_notes(markdown, limit);
  FUZZ_REQUIRE(notes.size() <= limit + 4);
  FUZZ_REQUIRE(notes.empty() || notes.front() != '\n');
  FUZZ_REQUIRE(notes.find("\n\n\n") == std::string::npos);
  FUZZ_REQUIRE(std::none_of(notes.begin(), notes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; }));
}

void check_checksum(std::string_view text) {
  const std::optional<std::string> digest = update::checksum_from_file(text, update::kChecksumName);
  if (!digest) return;
  FUZZ_REQUIRE(digest->size() == 64);
  FUZZ_REQUIRE(std::all_of(digest->begin(), digest->end(),
                           [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }));
  const std::string line = *digest + " *" + std::string(update::kChecksumName) + "\r\n";
  FUZZ_REQUIRE(update::checksum_from_file(line, update::kChecksumName) == digest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = plankrun::fuzz::text_of(data, size);
  check_notes(text, size % 2 == 0 ? kNotesLimit : size / 3 + 1);  // a limit of 0 leaves only the "\n..."
  check_checksum(text);

  const std::optional<Json> document = update::parse_json(text);
  if (!document) return 0;
  std::string written;
  write_json(written, *document);
  const std::optional<Json> again = update::parse_json(written);
  FUZZ_REQUIRE(again && same(*document, *again));

  const Json* tag = document->kind == Json::Kind::object ? document->find("tag_name") : nullptr;
  const std::string expected = tag && tag->kind == Json::Kind::string ? tag->text : "v1.0.0";
  if (const std::optional<update::Release> release = update::parse_release(text, expected)) {
    FUZZ_REQUIRE(release->tag == expected);
    const Json* body = document->find("body");
    FUZZ_REQUIRE(release->notes == (body && body->kind == Json::Kind::string ? update::plain_notes(body->text, kNotesLimit) : ""));
  }
  return 0;
}
