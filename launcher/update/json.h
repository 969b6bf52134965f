#pragma once
// The small JSON reader of the release description. Strings keep their
// decoded text, numbers their literal text, objects their members in document
// order (duplicate keys included). At most 17 levels of nesting are read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bowlside2::update {

struct Json {
  enum class Kind { null, boolean, number, string, array, object };

  Kind kind = Kind::null;
  std::string text;  // a string's decoded text, a number's literal text
  std::vector<Json> elements;
  std::vector<std::pair<std::string, Json>> members;

  // Defined where Json is complete: a pair holding Json inside Json's own
  // definition is not, and some standard libraries check that.
  Json();
  Json(const Json&);
  Json(Json&&) noexcept;
  Json& operator=(const Json&);
  Json& operator=(Json&&) noexcept;
  ~Json();

  // The value of the first member with that key, or nothing.
  const Json* find(std::string_view key) const;
};

class JsonReader {
 public:
  static constexpr int kMaxDepth = 16;

  explicit JsonReader(std::string_view input) : input_(input) {}

  // Reads one value at the read position; `depth` is its nesting level.
  bool parse(Json& value, int depth);
  // Reads a string at the read position.
  bool string(std::string& text);
  // True, and moves past it, when the word stands at the read position.
  bool literal(std::string_view word);
  // Reads four hexadecimal digits.
  bool hex4(std::uint32_t& value);
  // Appends the code point in UTF-8.
  static void put_utf8(std::string& text, std::uint32_t code_point);

  void skip_blanks();
  bool at_end() const { return position_ >= input_.size(); }

 private:
  bool array(Json& value, int depth);
  bool object(Json& value, int depth);
  bool escape(std::string& text);

  std::string_view input_;
  std::size_t position_ = 0;
};

// The one value the text holds, followed by nothing but blanks; nothing when
// the text is not such a document.
std::optional<Json> parse_json(std::string_view text);

}  // namespace bowlside2::update
