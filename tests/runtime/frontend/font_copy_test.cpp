// The copy of a loaded font into a font object of its own, through every
// kit that owns a copy: a lookup that found no font (0) copies nothing, the
// destination keeps its fields, and one line says so.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "kitdll/kits/kits_instance.h"
#include "tests/runtime/frontend/font_arena.h"

namespace plankrun::testing {
namespace {

class FontCopy : public FontArena {};

TEST_F(FontCopy, AFontThatIsNotLoadedIsCopiedFromNowhereAndSaidSoOnce) {
  constexpr std::uint32_t kOwn = 0x20040000, kMessageFont = 0x5619E0;
  struct Case {
    const char* copy;
    std::uint32_t destination;
    std::function<void(std::uint32_t destination)> run;
  };
  const Case cases[] = {
      {"menu items", kOwn, [&](std::uint32_t d) { kits->screens_kit.menu_toolkit.copy_font_fields(d, 0); }},
      {"on-screen messages", kMessageFont, [&](std::uint32_t) { kits->core_kit.copy_system_font(0); }},
      {"checklist", kOwn, [&](std::uint32_t d) { kits->create_obj_kit.copy_font_fields(d, 0); }},
      {"park editor", kOwn, [&](std::uint32_t d) { kits->level_editor.copy_font(d, 0); }},
      {"HUD", kOwn, [&](std::uint32_t d) { runtime::hud::Panel::copy_font_fields(a.memory, d, 0); }},
  };
  a.refuse(0, 0x10000);  // as in the game: nothing lives at the bottom of the address space
  for (const Case& c : cases) {
    for (std::uint32_t i = 0; i < 332; ++i) a.put<std::uint8_t>(c.destination + i, 0xEE);
    ::testing::internal::CaptureStderr();
    c.run(c.destination);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(a.bytes(c.destination, 332), std::string(332, '\xEE')) << c.copy;
    char line[128];
    std::snprintf(line, sizeof line, "kits: no loaded font to copy into the font at 0x%08X; it keeps its own fields\n",
                  c.destination);
    EXPECT_EQ(log, line) << c.copy;
  }
}

}  // namespace
}  // namespace plankrun::testing
