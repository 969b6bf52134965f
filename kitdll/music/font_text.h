#pragma once
// Texts for the game's message font, which has capitals, small letters,
// digits and a few signs only: accented Latin letters lose their accents,
// other characters are dropped or replaced, blanks are collapsed and long
// texts are cut with "...".

#include <string>
#include <string_view>

namespace plankrun::kitdll {

// The UTF-8 text converted for the message font; at most 36 characters.
std::string font_text(std::string_view utf8_text);

}  // namespace plankrun::kitdll
