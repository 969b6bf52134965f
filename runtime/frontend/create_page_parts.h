#pragma once
// The pieces the create-a-skater pages of both page kits build alike.

#include <cstdint>
#include <optional>

#include "runtime/frontend/screen_kit.h"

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
