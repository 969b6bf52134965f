#pragma once
// The font arena with what the screen tests of the shops and menus share:
// guest texts laid one after another for the screens' text words, a text read
// back to its end, and the service names of calls by retail address and of
// guest virtual calls.

#include <cstdint>
#include <string>

#include "runtime/frontend/framework/screen_kit.h"
#include "runtime/pcplatform/pc_kit.h"
#include "tests/runtime/frontend/text/font_arena.h"

namespace plankrun::testing {

class ScreenTextArena : public FontArena {
 protected:
  static constexpr std::uint32_t kRetailTexts = 0x20180000;  // format and caption texts

  // A fresh guest text of up to 63 characters, its address stored in `word`.
  void put_text_word(std::uint32_t word, const std::string& text) {
    put_u32(word, next_text_);
    a.put_text(next_text_, text);
    next_text_ += 64;
  }

  static std::string engine(std::uint32_t address) { return runtime::frontend::engine_name(address); }
  static std::string vcall(std::uint32_t address) { return runtime::pcplatform::vcall_service_name(address); }

 private:
  std::uint32_t next_text_ = kRetailTexts;
};

}  // namespace plankrun::testing
