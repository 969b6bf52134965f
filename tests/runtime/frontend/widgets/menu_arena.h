#pragma once
// A menu style block with a guest font for the menu widget tests: the block
// built by its constructor at its retail address, its font laid out as the
// font loader leaves one (every glyph 10 wide), and the reference string the
// items measure their line height with.

#include <cstdint>
#include <string>

#include "tests/runtime/frontend/text/font_arena.h"

namespace plankrun::testing {

class MenuArena : public FontArena {
 protected:
  static constexpr std::uint32_t kProps = 0x20030000;
  static constexpr std::uint32_t kItem = 0x20031000;
  static constexpr std::uint32_t kItemText = 0x20032000;
  static constexpr std::uint32_t kReferenceText = 0x525768;
  static constexpr std::uint32_t kPropertiesConstruct = 0x46F770;

  // The font at +4 of the block; its glyphs are 20 high with an ascent of
  // 16, so the reference string's extent at the normal scale is 20.
  void make_properties() {
    method(kPropertiesConstruct, kProps);
    make_font(kProps + 4, 40, 0);
    for (std::uint32_t glyph = 0; glyph <= 40; ++glyph) set_glyph(glyph, 10, 20, 16);
    a.put_text(kReferenceText, "Ag");
    forget_calls();
  }
  // The guest text for the constructors.
  std::uint32_t guest_text(const std::string& text) {
    a.put_text(kItemText, text);
    return kItemText;
  }
  // The allocation services answer fresh zero-filled blocks one after
  // another from `from` (0 for every call while `refuse_blocks` is set).
  void fresh_blocks(std::uint32_t from) {
    next_block = from;
    a.host.during = [this](const SeenCall& call) {
      for (const char* name : {"alloc", "operator_new"}) {
        if (call.name != name) continue;
        a.host.answers[name] = refuse_blocks ? 0 : next_block;
        next_block += (call.args.at(0) + 15) & ~15u;
      }
    };
  }
  std::string item_text(std::uint32_t item) const { return a.memory.cstring(item + 48, 64); }
  std::int32_t font_scale() const { return a.i32(kProps + 4 + 0x30); }

  std::uint32_t next_block = 0;
  bool refuse_blocks = false;
};

}  // namespace plankrun::testing
