#pragma once
// Release notes written in Markdown, as plain text for the launcher's update
// card.

#include <cstdint>
#include <string>
#include <string_view>

namespace bowlside2::update {

// The notes without Markdown marks: headings, quote markers, emphasis, code
// and strike marks and link addresses go, bullets become "- ", typographic
// punctuation becomes ASCII and other characters of three or four UTF-8
// bytes (emoji) are dropped. No blank line starts the text or follows
// another. A text longer than `limit` bytes is cut at its last line feed at
// or before `limit` and ends in "\n...".
std::string plain_notes(std::string_view markdown, std::uint64_t limit);

}  // namespace bowlside2::update
