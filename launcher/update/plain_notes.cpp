#include "launcher/update/plain_notes.h"

#include <array>
#include <vector>

namespace bowlside2::update {

namespace {

struct Punctuation {
  std::string_view utf8;
  std::string_view ascii;
};

constexpr std::array<Punctuation, 8> kPunctuation{{
    {"\xE2\x80\x98", "'"},    // left single quotation mark
    {"\xE2\x80\x99", "'"},    // right single quotation mark
    {"\xE2\x80\x9C", "\""},   // left double quotation mark
    {"\xE2\x80\x9D", "\""},   // right double quotation mark
    {"\xE2\x80\x93", "-"},    // en dash
    {"\xE2\x80\x94", "-"},    // em dash
    {"\xE2\x80\xA6", "..."},  // horizontal ellipsis
    {"\xE2\x80\xA2", "- "},   // bullet
}};

std::size_t sequence_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Carriage returns dropped, typographic punctuation made ASCII, other
// sequences of three or four bytes dropped. A sequence ends early at a byte
// that cannot continue it, so a broken one never swallows the text after it.
std::string normalised(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      if (lead != '\r') out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    std::size_t length = 1;
    while (length < sequence_length(lead) && i + length < text.size() && is_continuation(text[i + length])) ++length;
    const std::string_view sequence = text.substr(i, length);
    i += length;
    if (sequence_length(lead) < 3) {
      out.append(sequence);
      continue;
    }
    for (const Punctuation& mark : kPunctuation) {
      if (sequence == mark.utf8) out.append(mark.ascii);
    }
  }
  return out;
}

// Every occurrence of the mark goes, in one pass from left to right.
void remove_all(std::string& text, std::string_view mark) {
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, mark.size(), mark) == 0) {
      at += mark.size();
    } else {
      kept.push_back(text[at++]);
    }
  }
  text = std::move(kept);
}

// "[text](address)" becomes "text", "![alt](picture)" becomes "alt".
// A replacement can only make a new "](" from the character before it on,
// so each search resumes there rather than at the start.
void unlink(std::string& content) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t close = content.find("](", from);
    if (close == std::string::npos || close == 0) return;
    const std::size_t open = content.rfind('[', close - 1);
    const std::size_t end = content.find(')', close + 2);
    if (open == std::string::npos || end == std::string::npos) return;
    const std::size_t start = open > 0 && content[open - 1] == '!' ? open - 1 : open;
    content.replace(start, end - start + 1, content.substr(open + 1, close - open - 1));
    from = start > 0 ? start - 1 : 0;
  }
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

class PlainText {
 public:
  void add(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    std::size_t indent = 0;
    while (indent < line.size() && line[indent] == ' ') ++indent;
    std::string content(line.substr(indent));

    std::size_t quote = 0;  // the quote markers, each with one blank after it
    while (quote < content.size() && content[quote] == '>') {
      quote += quote + 1 < content.size() && content[quote + 1] == ' ' ? 2 : 1;
    }
    content.erase(0, quote);
    if (!content.empty() && content.front() == '#') {
      content.erase(0, content.find_first_not_of('#'));
      content.erase(0, std::min(content.find_first_not_of(' '), content.size()));
      if (blanks_ == 0 && !out_.empty()) {
        out_.push_back('\n');
        blanks_ = 1;
      }
    } else if (content.size() >= 2 && (content[0] == '*' || content[0] == '+') && content[1] == ' ') {
      content[0] = '-';
    }
    unlink(content);
    for (std::string_view mark : {"**", "__", "`", "~~"}) remove_all(content, mark);

    if (!content.empty()) {
      out_.append(indent, ' ');
      out_ += content;
      out_.push_back('\n');
      blanks_ = 0;
      return;
    }
    if (blanks_ == 0 && !out_.empty()) out_.push_back('\n');
    ++blanks_;
  }

  std::string take(std::uint64_t limit) {
    while (!out_.empty() && out_.back() == '\n') out_.pop_back();
    if (out_.size() > limit) {
      const std::size_t cut = out_.rfind('\n', static_cast<std::size_t>(limit));
      out_.resize(cut == std::string::npos ? static_cast<std::size_t>(limit) : cut);
      out_ += "\n...";
    }
    return std::move(out_);
  }

 private:
  std::string out_;
  std::size_t blanks_ = 0;
};

}  // namespace

std::string plain_notes(std::string_view markdown, std::uint64_t limit) {
  const std::string text = normalised(markdown);
  PlainText plain;
  for (std::string_view line : lines_of(text)) plain.add(line);
  return plain.take(limit);
}

}  // namespace bowlside2::update
