/*
 * Reads a JSON text into a tree of Json nodes by recursive descent. parse_json runs one JsonReader
 * over the text; parse picks the kind of value from its first character, and array and object call
 * parse again one level deeper. The methods share one read position, which moves forward only. A
 * false result ends the whole reading, and the partly filled tree is dropped.
 */
#include "launcher/update/json.h"

#include "shared/process/text_paths.h"

namespace bowlside2::update {

namespace {

bool is_json_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_number_char(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::uint32_t kReplacement = 0xFFFD;

}  // namespace

Json::Json() = default;
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json& Json::operator=(const Json&) = default;
Json& Json::operator=(Json&&) noexcept = default;
Json::~Json() = default;

// A linear search, so the first of several equal keys wins. The pointer leads into members and
// holds only while that vector is unchanged; a node that is no object has no members and gives
// null.
const Json* Json::find(std::string_view key) const {
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

void JsonReader::skip_blanks() {
  while (position_ < input_.size() && is_json_blank(input_[position_])) ++position_;
}

bool JsonReader::literal(std::string_view word) {
  // The position never passes the end of the input, which substr would answer with an exception;
  // at the end it yields an empty view, which matches no word.
  if (input_.substr(position_, word.size()) != word) return false;
  position_ += word.size();
  return true;
}

bool JsonReader::parse(Json& value, int depth) {
  // This bounds the recursion. The outermost value has depth 0, so 17 nested arrays are read if
  // the innermost is empty, but even a number inside that one has depth 17 and is refused.
  if (depth > kMaxDepth) return false;
  skip_blanks();
  if (at_end()) return false;
  const char c = input_[position_];
  if (c == '"') {
    value.kind = Json::Kind::string;
    return string(value.text);
  }
  if (c == '[') return array(value, depth);
  if (c == '{') return object(value, depth);
  // The node does not keep which of the two words it was. A word that runs on, as in "trueish",
  // fails in the caller, which finds no comma, closing bracket or end after it.
  if (literal("true") || literal("false")) {
    value.kind = Json::Kind::boolean;
    return true;
  }
  if (literal("null")) {
    value.kind = Json::Kind::null;
    return true;
  }
  // The run of characters is not checked as a number: "1-2" is taken as well, so code that
  // converts the text has to check it.
  const std::size_t start = position_;
  while (position_ < input_.size() && is_number_char(input_[position_])) ++position_;
  if (position_ == start) return false;
  value.kind = Json::Kind::number;
  value.text = std::string(input_.substr(start, position_ - start));
  return true;
}

bool JsonReader::array(Json& value, int depth) {
  value.kind = Json::Kind::array;
  ++position_;  // '['
  skip_blanks();
  if (literal("]")) return true;
  for (;;) {
    Json element;
    // After a comma a value must follow, so "[1,]" fails here.
    if (!parse(element, depth + 1)) return false;
    value.elements.push_back(std::move(element));
    skip_blanks();
    if (literal(",")) continue;
    return literal("]");
  }
}

bool JsonReader::object(Json& value, int depth) {
  value.kind = Json::Kind::object;
  ++position_;  // '{'
  skip_blanks();
  if (literal("}")) return true;
  for (;;) {
    skip_blanks();
    std::string key;
    if (!string(key)) return false;
    skip_blanks();
    if (!literal(":")) return false;
    Json member;
    if (!parse(member, depth + 1)) return false;
    value.members.emplace_back(std::move(key), std::move(member));
    skip_blanks();
    if (literal(",")) continue;
    return literal("}");
  }
}

bool JsonReader::hex4(std::uint32_t& value) {
  // Subtracting cannot wrap, since the position is at most the size.
  if (input_.size() - position_ < 4) return false;
  value = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = hex_value(input_[position_ + i]);
    if (digit < 0) return false;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  position_ += 4;
  return true;
}

void JsonReader::put_utf8(std::string& text, std::uint32_t code_point) { append_utf8(text, code_point); }

// One escape after its backslash.
bool JsonReader::escape(std::string& text) {
  if (at_end()) return false;
  const char c = input_[position_++];
  static constexpr std::string_view kEscaped = "\"/\\bfnrt";
  static constexpr std::string_view kMeaning = "\"/\\\b\f\n\r\t";
  // Both strings run in step: 'n' has index 5 in the first, and index 5 of the second is the line
  // feed.
  if (const std::size_t simple = kEscaped.find(c); simple != std::string_view::npos) {
    text.push_back(kMeaning[simple]);
    return true;
  }
  if (c != 'u') return false;
  std::uint32_t unit = 0;
  if (!hex4(unit)) return false;
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    if (!literal("\\u")) {
      put_utf8(text, kReplacement);  // a high surrogate alone
      return true;
    }
    std::uint32_t low = 0;
    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
    put_utf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    return true;
  }
  put_utf8(text, unit >= 0xDC00 && unit <= 0xDFFF ? kReplacement : unit);
  return true;
}

bool JsonReader::string(std::string& text) {
  if (!literal("\"")) return false;
  text.clear();
  while (!at_end()) {
    const char c = input_[position_++];
    if (c == '"') return true;
    // Control characters must come as escapes. Without the cast, bytes from 0x80 up would be
    // negative where char is signed, and UTF-8 text would be refused.
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (c == '\\') {
      if (!escape(text)) return false;
    } else {
      text.push_back(c);
    }
  }
  return false;  // no closing quote
}

std::optional<Json> parse_json(std::string_view text) {
  JsonReader reader(text);
  Json value;
  if (!reader.parse(value, 0)) return std::nullopt;
  reader.skip_blanks();
  if (!reader.at_end()) return std::nullopt;
  return value;
}

}  // namespace bowlside2::update
