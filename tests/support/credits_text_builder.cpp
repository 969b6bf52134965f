/*
 * Builds the list by appending to one string: tagged lines go through line, which adds the line
 * end, and then raw, which does the appending. Calls return the same object, so they chain in list
 * order.
 */
#include "tests/support/credits_text_builder.h"

namespace plankrun::testing {

CreditsText& CreditsText::line(const std::string& text) { return raw(text + "\r\n"); }
CreditsText& CreditsText::second_font(const std::string& text) { return line("@F  " + text); }
CreditsText& CreditsText::picture(const std::string& name) { return line("@B " + name); }
CreditsText& CreditsText::music(char first_digit, char second_digit) {
  return line(std::string("@M") + first_digit + ' ' + second_digit);
}
CreditsText& CreditsText::raw(const std::string& bytes) {
  text_ += bytes;
  return *this;
}
CreditsText& CreditsText::end() { return raw("#"); }

}  // namespace plankrun::testing
