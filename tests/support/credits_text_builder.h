#pragma once
// Credits list texts: lines ended by a carriage return and a line feed, with
// the tags that make a line a picture ("@B" and one more character), draw it
// in the second font ("@F" and two more) or make it a music cue ("@M", a
// digit, one more character, a digit), and the "#" that ends the list.

#include <string>

namespace plankrun::testing {

class CreditsText {
 public:
  CreditsText& line(const std::string& text);
  CreditsText& second_font(const std::string& text);
  CreditsText& picture(const std::string& name);
  CreditsText& music(char first_digit, char second_digit);
  // Raw bytes, as they are (a line without its end, a stray tag).
  CreditsText& raw(const std::string& bytes);
  CreditsText& end();

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace plankrun::testing
