#pragma once
// The resources built into the launcher program: its icon group and its raw
// data resources, and the window icon made from them.

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace bowlside2 {

// The launcher's icon group and its logo, a 96 by 96 RGBA PNG.
inline constexpr int kIconGroupResource = 1;
inline constexpr int kLogoResource = 2;

// The bytes of raw data resource `id`; empty when there is none (or it is
// empty).
std::vector<std::uint8_t> resource_bytes(int id);

// The PNG images of icon group `id`, smallest first; empty when there is none.
std::vector<std::vector<std::uint8_t>> icon_group_images(int id);

// Gives the window the launcher's icon from icon group 1. Does nothing for a
// null window, or when no image of the group decodes.
void set_window_icon(SDL_Window* window);

}  // namespace bowlside2
