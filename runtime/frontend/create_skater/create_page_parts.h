#pragma once
// The pieces the create-a-skater pages of both page kits build alike.

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "runtime/frontend/framework/screen_kit.h"

namespace plankrun::runtime::frontend::createpage {

// A 92-byte sprite object from the guest image name; when one was made and
// `byte10` is given, its bytes +10 (that value) and +11 (1) are set before
// its initialisation. 0 when it cannot be allocated.
std::uint32_t page_sprite(ScreenKit& screen, std::uint32_t name, std::optional<std::uint32_t> byte10);

// Deletes the guest object through its virtual slot 0 with the flags word 1;
// nothing for 0.
void delete_object(ScreenKit& screen, std::uint32_t object);
// The same for a menu list.
void delete_list(ScreenKit& screen, std::uint32_t list);

}  // namespace plankrun::runtime::frontend::createpage

// ---- Menu style blocks of the create-a-skater screens.
namespace plankrun::runtime::frontend {
struct SelectFontLook;
}
namespace plankrun::runtime::frontend::createpage {

// A menu properties block whose font copies `source_font` with the look,
// and whose large and normal scales are `scale`; 0 when it cannot be
// allocated.
std::uint32_t entry_properties(ScreenKit& screen, std::uint32_t source_font, const SelectFontLook& look,
                               std::int32_t scale);
// A block whose font and eleven style words are copied from `source` (none
// from a source of 0), then the style words given as (offset, value) set;
// 0 when it cannot be allocated.
struct StyleWord {
  std::uint32_t offset;
  std::uint32_t value;
};
std::uint32_t derived_properties(ScreenKit& screen, std::uint32_t source, std::initializer_list<StyleWord> words);

}  // namespace plankrun::runtime::frontend::createpage
