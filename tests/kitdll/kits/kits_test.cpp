/*
 * Pins down the layout and wiring of the aggregate that holds the kits: the order of its members,
 * the instance each internal pointer refers to, the memory and services they share, and the
 * defaults they are built with. Most checks compare addresses instead of running kit code, since
 * rising addresses stand for declaration order and pointer equality tells apart instances with
 * similar roles. The screens kit is checked separately because it carries kits of its own beside
 * the outer ones. The last test changes state, and checks that a precision setting reaches just
 * the intended maths kits.
 */
#include "kitdll/kits/kits.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "kitdll/kits/precision_flags.h"

namespace plankrun::testing {
namespace {

using kitdll::Kits;

// GoogleTest builds a new fixture for each test, so the precision changes made in one test do not
// carry over into another.
class KitsTest : public ::testing::Test {
 protected:
  // Left default-constructed, without a base address, which the defaults test relies on.
  runtime::flat_memory::RetailMemory memory;
  runtime::RetailServices services;
  std::unique_ptr<Kits> kits = std::make_unique<Kits>(memory, services);
};

// The members' addresses in declaration order (the construction order).
std::vector<const void*> members_in_order(const Kits& k) {
  // The tests see only what is listed here, so a member added to the aggregate must be entered at
  // its declared position and the expected count raised with it.
  return {&k.skater_kit,     &k.m3d_kit,        &k.math_kit,       &k.core_kit,
          &k.heap_kit,       &k.rail_kit,       &k.camera_kit,     &k.world_kit,
          &k.bit_kit,        &k.skater_manager, &k.career,         &k.competition,
          &k.panel,          &k.create_color,   &k.texture_sets,   &k.custom_skater_manager,
          &k.custom_skaters, &k.create_parts,   &k.create_spool,   &k.create_palette,
          &k.create_stitch,  &k.create_obj_kit, &k.font_tools,     &k.mess,
          &k.window_base,    &k.text_effects,   &k.render_kit,     &k.psx_spool,
          &k.player_spooler, &k.skater_spool,   &k.pre_manager,    &k.file_loader,
          &k.audio_game,     &k.mmu_kit,        &k.net_game,       &k.video_kit,
          &k.gen_objs,       &k.pad_input,      &k.pc_system,      &k.screens_kit,
          &k.level_editor,   &k.level_gen_objs, &k.level_gen,      &k.resource_kit,
          &k.texture_kit,    &k.psx_env_kit,    &k.draw_kit};
}

TEST_F(KitsTest, FortySevenMembersInTheFixedOrder) {
  const auto members = members_in_order(*kits);
  // Fatal on purpose: with a wrong count the member numbers reported below would mislead.
  ASSERT_EQ(members.size(), 47u);
  // Checking neighbours is enough, as rising pairs make the whole sequence rise, and it also rules
  // out the same member being listed twice.
  for (std::size_t i = 1; i < members.size(); ++i) {
    // std::less gives a total order over pointers, which the built-in < does not promise. The
    // message counts from 1, so i = 1 compares the first two members and names member 2.
    EXPECT_TRUE(std::less<const void*>()(members[i - 1], members[i])) << "member " << i + 1;
  }
}

TEST_F(KitsTest, LinksPointAtTheNamedMembers) {
  const Kits& k = *kits;
  struct Link {
    const char* what;
    const void* actual;
    const void* expected;
  };
  // Addresses are held as const void* so that links to kits of different types fit one table. The
  // outer career and the custom skaters each have a roster link, but to different managers, so
  // swapping the two is the mistake to look for here.
  const Link links[] = {
      {"career roster", k.career.skaters, &k.skater_manager},
      {"custom skaters' roster", k.custom_skaters.skaters, &k.custom_skater_manager},
      {"custom skaters' texture sets", k.custom_skaters.texture_sets, &k.texture_sets},
      {"palette colours", k.create_palette.colors, &k.create_color},
      {"palette texture sets", k.create_palette.texture_sets, &k.texture_sets},
      {"message fonts", k.mess.fonts, &k.font_tools},
      {"window fonts", k.window_base.fonts, &k.font_tools},
      {"text effect fonts", k.text_effects.fonts, &k.font_tools},
      {"skater spool's spooler", k.skater_spool.spooler, &k.player_spooler},
      {"system pads", k.pc_system.pads, &k.pad_input},
      {"level generator's objects", k.level_gen.gen_objs, &k.level_gen_objs},
  };
  for (const Link& link : links) EXPECT_EQ(link.actual, link.expected) << link.what;
  // The custom skaters and the level generator have instances of their own.
  EXPECT_NE(k.custom_skaters.skaters, static_cast<const void*>(&k.skater_manager));
  EXPECT_NE(k.level_gen.gen_objs, static_cast<const void*>(&k.gen_objs));
}

// The screens kit's members in declaration order.
std::vector<const void*> screens_members_in_order(const runtime::screenskit::ScreensKit& s) {
  // As with the outer list, the order here must follow the declaration, and only the members
  // entered here are checked.
  return {&s.font_tools,      &s.window_base,          &s.menu_toolkit,   &s.skater_manager, &s.create_color,
          &s.create_spool,    &s.texture_sets,         &s.create_palette, &s.editor_career,  &s.options_screen,
          &s.front_screens,   &s.shell_helpers,        &s.net_menu,       &s.main_menu,      &s.credits,
          &s.equip_select,    &s.player_select,        &s.goal_screens,   &s.competition,    &s.career,
          &s.career_select,   &s.handicap_screen,      &s.multi_select,   &s.level_select,   &s.skater_window_helpers,
          &s.skater_windows,  &s.create_screens,       &s.trick_screens,  &s.mmu_screens};
}

TEST_F(KitsTest, ScreensKitHasTwentyNineMembersInTheFixedOrder) {
  const auto members = screens_members_in_order(kits->screens_kit);
  ASSERT_EQ(members.size(), 29u);
  // The same neighbour test as for the outer aggregate, now inside one of its members, so moving a
  // screens member fails here and not in the outer test.
  for (std::size_t i = 1; i < members.size(); ++i) {
    EXPECT_TRUE(std::less<const void*>()(members[i - 1], members[i])) << "screens member " << i + 1;
  }
}

TEST_F(KitsTest, ScreensCareersAndCompetitionAreTheirOwn) {
  const auto& s = kits->screens_kit;
  // Both careers ask the screens' roster, and the editor pages use the first.
  EXPECT_EQ(s.editor_career.skaters, &s.skater_manager);
  EXPECT_EQ(s.career.skaters, &s.skater_manager);
  // Two separate careers share one roster, so the skater pages have to be tied to the editor's
  // career explicitly; pointing them at the other would still give the same skaters.
  EXPECT_EQ(s.skater_windows.career, &s.editor_career);
  EXPECT_NE(&s.editor_career, &s.career);
  // The outer career consults the outer roster, the screens' careers consult this one; the two
  // must not be joined.
  EXPECT_NE(s.career.skaters, &kits->skater_manager);
  // Separate kits still share one guest memory and one set of services. The addresses match
  // because a bridge refers to the caller's objects and holds no copies.
  EXPECT_EQ(&s.competition.bridge.memory, &memory);
  EXPECT_EQ(&s.career.bridge.services, &services);
}

TEST_F(KitsTest, ScreensUseTheirOwnKits) {
  const auto& s = kits->screens_kit;
  struct Link {
    const char* what;
    const void* actual;
    const void* expected;
  };
  // Each expected address lies inside the screens kit itself. Several kits reach their links
  // through an embedded screen member, so both that path and the direct pointers are covered.
  const Link links[] = {
      {"window fonts", s.window_base.fonts, &s.font_tools},
      {"menu fonts", s.menu_toolkit.fonts, &s.font_tools},
      {"menu windows", s.menu_toolkit.windows, &s.window_base},
      {"palette colours", s.create_palette.colors, &s.create_color},
      {"palette texture sets", s.create_palette.texture_sets, &s.texture_sets},
      {"options fonts", s.options_screen.screen.fonts, &s.font_tools},
      {"options windows", s.options_screen.screen.windows, &s.window_base},
      {"options menus", s.options_screen.screen.menus, &s.menu_toolkit},
      {"options roster", s.options_screen.skaters, &s.skater_manager},
      {"player select roster", s.player_select.skaters, &s.skater_manager},
      {"handicap roster", s.handicap_screen.skaters, &s.skater_manager},
      {"main menu menus", s.main_menu.screen.menus, &s.menu_toolkit},
      {"credits fonts", s.credits.screen.fonts, &s.font_tools},
      {"helpers' colours", s.skater_window_helpers.colors, &s.create_color},
      {"pages' helpers", s.skater_windows.helpers, &s.skater_window_helpers},
      {"pages' roster", s.skater_windows.skaters, &s.skater_manager},
      {"pages' texture sets", s.skater_windows.texture_sets, &s.texture_sets},
      {"pages' palettes", s.skater_windows.palette, &s.create_palette},
      {"create screens' spool", s.create_screens.spool, &s.create_spool},
      {"create screens' helpers", s.create_screens.helpers, &s.skater_window_helpers},
      {"trick screens' helpers", s.trick_screens.helpers, &s.skater_window_helpers},
      {"trick screens' create screens", s.trick_screens.create_screens, &s.create_screens},
      {"card screens' create screens", s.mmu_screens.create_screens, &s.create_screens},
      {"card screens' spool", s.mmu_screens.spool, &s.create_spool},
  };
  for (const Link& link : links) EXPECT_EQ(link.actual, link.expected) << link.what;
  // The outer aggregate has a roster and font tools under the same names, so these two lines spell
  // out the mix-up that the table guards against.
  EXPECT_NE(s.player_select.skaters, &kits->skater_manager);
  EXPECT_NE(s.window_base.fonts, &kits->font_tools);
}

TEST_F(KitsTest, EveryKitWorksOnTheOneMemoryAndServices) {
  const Kits& k = *kits;
  EXPECT_EQ(&kitdll::memory_of(*kits), &memory);
  // A sample taken at different depths, from a direct member to a bridge inside a maths kit inside
  // a geometry kit, so that a nested kit built on another memory shows up.
  const runtime::flat_memory::RetailMemory* memories[] = {
      &k.skater_kit.second_bridge.memory, &k.bit_kit.geometry.math.bridge.memory, &k.create_obj_kit.stitch.bridge.memory,
      &k.level_editor.memory,             &k.screens_kit.mmu_screens.screen.memory, &k.draw_kit.bridge.memory};
  for (const auto* m : memories) EXPECT_EQ(m, &memory);
  EXPECT_EQ(&k.video_kit.core.math.bridge.services, &services);
  EXPECT_EQ(&k.screens_kit.credits.screen.services, &services);
}

// Every maths kit in the aggregate, embedded ones included.
std::vector<const runtime::mathkit::MathKit*> all_maths(const Kits& k) {
  // Eighteen in all. The precision test derives its claim that nothing else changed from this
  // list, so a newly embedded maths kit has to be added here to be covered.
  return {&k.skater_kit.math,         &k.skater_kit.second_math,   &k.m3d_kit.math,
          &k.math_kit,                &k.core_kit.math,            &k.rail_kit.math,
          &k.camera_kit.core.math,    &k.camera_kit.math,          &k.world_kit.core.math,
          &k.world_kit.math,          &k.bit_kit.core.math,        &k.bit_kit.geometry.math,
          &k.create_obj_kit.core.math, &k.create_obj_kit.geometry.math, &k.render_kit.core.math,
          &k.render_kit.geometry.math, &k.video_kit.core.math,     &k.video_kit.math};
}

TEST_F(KitsTest, BuiltWithDefaultsOnly) {
  const Kits& k = *kits;
  for (const auto* math : all_maths(k)) {
    // Precision 1 is the starting value everywhere; the last test depends on it when it counts the
    // kits that became 0.
    EXPECT_EQ(math->precision, 1);
    EXPECT_TRUE(math->words.empty());
  }
  // Only the cores embedded in other kits compute in place.
  EXPECT_FALSE(k.core_kit.computes_in_place);
  // The world kit's core is embedded as well, yet it keeps the flag off like the standalone core
  // kit; the five cores below have it on.
  EXPECT_FALSE(k.world_kit.core.computes_in_place);
  EXPECT_TRUE(k.camera_kit.core.computes_in_place);
  EXPECT_TRUE(k.bit_kit.core.computes_in_place);
  EXPECT_TRUE(k.create_obj_kit.core.computes_in_place);
  EXPECT_TRUE(k.render_kit.core.computes_in_place);
  EXPECT_TRUE(k.video_kit.core.computes_in_place);
  EXPECT_TRUE(k.core_kit.words.empty() && k.texture_sets.words.empty() && k.gen_objs.words.empty());
  EXPECT_TRUE(k.create_obj_kit.first_words.empty() && k.create_obj_kit.last_words.empty());
  EXPECT_TRUE(k.render_kit.first_words.empty() && k.render_kit.second_words.empty());
  EXPECT_EQ(k.bit_kit.shatter_depth, 0);
  // Both the hook and the observer start unset, so a newly built aggregate calls out to neither.
  EXPECT_FALSE(k.level_editor.engine_hook);
  EXPECT_FALSE(k.psx_spool.environment_observer);
  // Guest memory is not touched: the memory here has no base at all.
  EXPECT_EQ(memory.base, nullptr);
}

TEST_F(KitsTest, CallerPrecisionReachesExactlySevenMathsKits) {
  Kits& k = *kits;
  kitdll::follow_caller_precision(k, 0);
  // In the bit, create-object and render kits only the maths inside the geometry part follows the
  // caller; the maths inside their core part keeps its own setting.
  const runtime::mathkit::MathKit* following[] = {&k.skater_kit.math,           &k.m3d_kit.math,
                                                  &k.math_kit,                  &k.core_kit.math,
                                                  &k.bit_kit.geometry.math,     &k.create_obj_kit.geometry.math,
                                                  &k.render_kit.geometry.math};
  int zeros = 0;
  for (const auto* math : all_maths(k)) zeros += math->precision == 0 ? 1 : 0;
  // The count and the list work together: seven zeros among eighteen kits, with all seven listed
  // ones at zero, means that the other eleven still hold 1.
  EXPECT_EQ(zeros, 7);
  for (const auto* math : following) EXPECT_EQ(math->precision, 0);

  // Puts the seven back to 1 first, so that a zero found afterwards can only come from the next
  // call.
  kitdll::follow_caller_precision(k, 1);
  kitdll::round_bit_display_to_float(k);
  for (const auto* math : all_maths(k)) {
    // Both maths kits of the bit kit change here, including the one in its core, which does not
    // follow the caller's precision. That leaves two at 0 and sixteen at 1.
    const bool in_bit_kit = math == &k.bit_kit.core.math || math == &k.bit_kit.geometry.math;
    EXPECT_EQ(math->precision, in_bit_kit ? 0 : 1);
  }
}

}  // namespace
}  // namespace plankrun::testing
