// The display settings menu through its natives at their retail addresses:
// the start-up option table, the menu object's construction and teardown
// (its two row images included), the gamma from the gamma step, and a visit
// that is accepted or backed out.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"
#include "tests/runtime/frontend/options/options_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using namespace options_fixture;
using runtime::pcplatform::vcall_service_name;

constexpr std::uint32_t kVideoMenu = 0x20500000;
constexpr std::uint32_t kItemVtable = 0x20310000;  // a guest class table for the row images
constexpr std::uint32_t kImageDelete = 0x457500, kMenuDelete = 0x4CEA50, kMenuUpdate = 0x4CECE0;

TEST(VideoMenuRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x4CDF60, "VideoMenu_InitStateThunk", 0, 0}, {0x4CDF70, "VideoMenu_InitState", 0, 0},
      {0x4CDFA0, "VideoMenu_InitOptionsThunk", 0, 0}, {0x4CDFB0, "VideoMenu_InitOptions", 0, 0},
      {0x4CE020, "VideoMenu_RunInto", 0, 1},          {0x4CE030, "VideoMenu_Run", 0, 0},
      {0x4CE260, "VideoMenu_ApplyGamma", 0, 0},       {0x4CE280, "VideoMenu_NoOp", 0, 0},
      {0x4CE290, "VideoMenu_IsDone", 2, 0},           {0x4CE2A0, "VideoMenu_Construct", 2, 0},
      {0x4CEA50, "VideoMenu_ScalarDelete", 2, 1},     {0x4CEA70, "VideoMenu_Destroy", 2, 0},
  });
}

class VideoMenu : public OptionsScreens {
 protected:
  VideoMenu() {
    // Each row image gets a class table whose slot 0 deletes it.
    put_u32(kItemVtable, kImageDelete);
    const auto before = a.host.during;
    a.host.during = [this, before](const SeenCall& call) {
      before(call);
      if (call.name == "sprite_construct") put_u32(call.args.at(0), kItemVtable);
    };
    for (const std::uint32_t name : {0x548674u, 0x548660u, 0x54864Cu, 0x548638u}) a.put_text(name, "panel.bmp");
    put_u32(0x519914, kMenuDelete);
    put_u32(0x519918, kMenuUpdate);
  }
  void construct_menu() {
    for (std::uint32_t offset = 0; offset < 972; offset += 4) put_u32(kVideoMenu + offset, 0);
    EXPECT_EQ(method(0x4CE2A0, kVideoMenu), kVideoMenu);
  }
  std::uint32_t menu_field(std::uint32_t offset) const { return u32(kVideoMenu + offset); }
  std::vector<Words> engine_calls(std::uint32_t address) const {
    return args_of(runtime::pcplatform::engine_service_name(address));
  }
};

TEST_F(VideoMenu, StartUpFillsTheOptionTableAndTheThirdChoiceList) {
  const Words sources = {0x52EA20, 0x52E498, 0x52EA2C, 0x52EA30, 0x52EA34, 0x52EB10};
  for (std::uint32_t i = 0; i < sources.size(); ++i) put_u32(sources[i], 0x20320000 + 16 * i);
  put_u32(0x56E7C0, 1);  // option 0's index is the saved one, not touched here
  for (const std::uint32_t option : {1u, 2u, 3u}) put_u32(0x56E7C0 + 12 * option, 7);
  put_u32(0x56E7B4, 9);
  call(0x4CDF60);
  EXPECT_EQ((Words{u32(0x56E7AC), u32(0x56E7B0), u32(0x56E7B4)}), (Words{0x20320000, 0x20320010, 0}));
  call(0x4CDFB0);
  Words table;
  for (std::uint32_t w = 0; w < 12; ++w) table.push_back(u32(0x56E7C0 + 4 * w));
  EXPECT_EQ(table, (Words{1, 0x20320020, 0x548564, 0, 0x20320030, 0x56E788, 0, 0x20320040, 0x548570, 0, 0x20320050,
                          0x56E7AC}));

  // The other entry of each pair does the same.
  for (std::uint32_t w = 0; w < 17; ++w) put_u32(0x56E7AC + 4 * w, 7);
  call(0x4CDF70);
  call(0x4CDFA0);
  EXPECT_EQ((Words{u32(0x56E7AC), u32(0x56E7B0), u32(0x56E7B4)}), (Words{0x20320000, 0x20320010, 0}));
  Words again;
  for (std::uint32_t w = 0; w < 12; ++w) again.push_back(u32(0x56E7C0 + 4 * w));
  table[0] = 7;  // option 0's index stays as found
  EXPECT_EQ(again, table);
}

TEST_F(VideoMenu, ConstructionBuildsItsPartsAndTheDestroyReleasesThemAll) {
  for (std::uint32_t option = 0; option < 4; ++option) put_u32(0x56E7C4 + 12 * option, 0x20330000 + 16 * option);
  for (std::uint32_t option = 0; option < 4; ++option) a.put_text(0x20330000 + 16 * option, "LABEL");
  construct_menu();
  EXPECT_EQ(menu_field(0), 0x519914u);
  EXPECT_EQ(a.get<std::uint8_t>(kVideoMenu + 228), 0);
  EXPECT_EQ(engine_calls(0x454930), (std::vector<Words>{{kVideoMenu + 176}}));
  EXPECT_EQ(engine_calls(0x4CED80), (std::vector<Words>{{kVideoMenu, 1}, {kVideoMenu, 1}}));
  EXPECT_EQ(engine_calls(0x4CEBB0),
            (std::vector<Words>{{kVideoMenu, 0, 0, 0xFFFF}, {kVideoMenu, 1, 0, 0xFFFF}, {kVideoMenu, 2, 0, 0xFFFF},
                                {kVideoMenu, 3, 0, 0xFFFF}}));
  // The two row images with their mode bytes.
  const std::uint32_t first = menu_field(948), second = menu_field(952);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  const auto images = args_of("sprite_construct");  // the four panel pieces' first
  ASSERT_EQ(images.size(), 6u);
  EXPECT_EQ((std::vector<Words>{images[4], images[5]}),
            (std::vector<Words>{{first, 0x525908, 1, 0, 0}, {second, 0x5258F8, 1, 0, 0}}));
  EXPECT_EQ((std::vector<int>{a.get<std::uint8_t>(first + 10), a.get<std::uint8_t>(first + 11),
                              a.get<std::uint8_t>(second + 10), a.get<std::uint8_t>(second + 11)}),
            (std::vector<int>{2, 1, 0, 1}));
  // Fonts A and B styled as the menu draws them.
  EXPECT_EQ((Words{u32(kVideoMenu + 232 + 4), u32(kVideoMenu + 232 + 8), u32(kVideoMenu + 232 + 48),
                   u32(kVideoMenu + 232 + 20), u32(kVideoMenu + 232 + 24), u32(kVideoMenu + 232 + 28)}),
            (Words{1, 1, 2048, 64, 64, 255}));
  EXPECT_EQ((Words{u32(kVideoMenu + 572 + 4), u32(kVideoMenu + 572 + 8), u32(kVideoMenu + 572 + 48)}),
            (Words{0, 3, 4096}));
  // Four option rows in the list, each flagged and with its option's label.
  const std::uint32_t list = menu_field(904), properties = menu_field(944);
  ASSERT_NE(list, 0u);
  ASSERT_NE(properties, 0u);
  EXPECT_EQ(ids(list), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(u32(list + 424), 100u);
  for (std::uint32_t i = 0; i < 4; ++i) {
    const std::uint32_t row = menu_field(908 + 4 * i);
    ASSERT_EQ(u32(list + 20 + 4 * i), row);
    EXPECT_EQ(a.get<std::uint16_t>(row + 4), 0x2000) << i;
  }
  EXPECT_EQ((Words{u32(properties + 12), u32(properties + 336), u32(properties + 340)}), (Words{3, 2200, 2048}));
  // Four panel pieces and three prompts are the window's children.
  EXPECT_EQ(a.i32(kVideoMenu + 168), 7);
  EXPECT_EQ(args_of("prompt_window_construct").size(), 3u);
  EXPECT_EQ(assertions(), Words{});

  // The destroy deletes the list, the style block, the rows and both row
  // images, and ends the pie and the window.
  forget_calls();
  method(0x4CEA70, kVideoMenu);
  EXPECT_EQ(args_of(vcall_service_name(kImageDelete)), (std::vector<Words>{{first, 1}, {second, 1}}));
  EXPECT_EQ(engine_calls(0x454970), (std::vector<Words>{{kVideoMenu + 176}}));
  EXPECT_EQ(assertions(), Words{});
  EXPECT_EQ(method(0x4CE290, kVideoMenu), 0u);
}

TEST_F(VideoMenu, TheGammaIsTheBasePlusTheStepTimesTheIndex) {
  put_u32(0x51890C, std::bit_cast<std::uint32_t>(1.0f));
  put_u32(0x519910, std::bit_cast<std::uint32_t>(0.05f));
  const struct {
    std::int32_t index;
    float gamma;
  } cases[] = {{0, 1.0f},
               {-15, static_cast<float>(1.0 - 15.0 * static_cast<double>(0.05f))},
               {15, static_cast<float>(1.0 + 15.0 * static_cast<double>(0.05f))}};
  for (const auto& c : cases) {
    put_u32(0x56E7D8, static_cast<std::uint32_t>(c.index));
    forget_calls();
    call(0x4CE260);
    EXPECT_EQ(engine_calls(0x4D4120), (std::vector<Words>{{std::bit_cast<std::uint32_t>(c.gamma)}})) << c.index;
  }
}

TEST_F(VideoMenu, AVisitEndsAcceptedOrBackedOut) {
  const struct {
    std::uint32_t choice, mmx, renderer_option;
    const char* what;
  } visits[] = {{1, 1, 1, "accepted"}, {0xFFFFFFFF, 0, 1, "backed out without MMX"}, {1, 0, 1, "accepted, no MMX"}};
  for (const auto& visit : visits) {
    put_u32(0x56114C, 0x123456);
    put_u32(0x548568, 0x20340000);
    put_u32(0x56E7C0, visit.renderer_option);
    put_u32(0x56E7E4, 1);
    a.host.answers["engine_004f2700"] = visit.mmx;
    int frames = 0;
    bool chosen = false;
    Words results_seen;
    computed["engine_004cefb0"] = [&](const Words& w) {
      results_seen.push_back(u32(w.at(1)));
      if (++frames != 3) return 0u;
      put_u32(w.at(1), visit.choice);
      chosen = true;
      return visit.choice;
    };
    computed[vcall_service_name(kMenuUpdate)] = [&](const Words&) { return chosen && frames >= 4 ? 1u : 0u; };
    forget_calls();
    const std::uint32_t destination = 0x20350000;
    EXPECT_EQ(call(0x4CE020, destination), visit.choice) << visit.what;
    EXPECT_EQ(u32(destination), visit.choice) << visit.what;
    // The result word stays -1 until the choice; the sky word comes back.
    EXPECT_EQ(results_seen, (Words{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, visit.choice})) << visit.what;
    EXPECT_EQ(u32(0x56114C), 0x123456u);
    EXPECT_EQ(a.get<std::uint8_t>(0x56E7B8), 1);
    // No MMX: the second renderer choice goes and option 0 is reset first.
    EXPECT_EQ(u32(0x548568), visit.mmx != 0 ? 0x20340000u : 0u) << visit.what;
    const std::uint32_t menu = args_of(vcall_service_name(kMenuDelete)).at(0).at(0);
    EXPECT_EQ(args_of(vcall_service_name(kMenuDelete)), (std::vector<Words>{{menu, 1}}));
    EXPECT_EQ(engine_calls(0x4CE280), (std::vector<Words>{{menu, visit.choice}})) << visit.what;
    // Both pads' triggers at the start and in every frame after the choice.
    EXPECT_EQ(engine_calls(0x489670).size(), 2u + 2u) << visit.what;
    EXPECT_EQ(engine_calls(0x4CEC70).size(), 3u) << visit.what;
    const bool accepted = visit.choice == 1;
    EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{accepted ? 0x548618u : 0x5485F4u}})) << visit.what;
    EXPECT_EQ(engine_calls(0x4CF030).size(), accepted ? 1u : 2u) << visit.what;
    EXPECT_EQ(engine_calls(0x4CF300).size(), accepted ? 1u : 0u) << visit.what;
    const std::uint32_t renderer = visit.mmx != 0 ? 8 : 4;
    EXPECT_EQ(engine_calls(0x4F6D20), accepted ? (std::vector<Words>{{renderer, 1}}) : std::vector<Words>{})
        << visit.what;
  }
}

TEST_F(VideoMenu, InReplayThePadChoicesScriptedValueIsTheResult) {
  put_u32(0x56E7C0, 0);
  put_u32(0x56E7E4, 1);
  replay();
  a.services.scripted["operator_new"] = {static_cast<std::int32_t>(kVideoMenu)};  // the menu; its parts get 0
  a.services.scripted["engine_004f2700"] = {1};
  a.services.scripted["engine_004f7ce0"] = {10, 12, 14, 16};
  // The first frame's value (low byte 0) is no choice but is written as
  // found; the second is the accepting choice.
  a.services.scripted["engine_004cefb0"] = {0x100, 1};
  a.services.scripted["element_update"] = {0, 1};
  EXPECT_EQ(call(0x4CE030), 1u);
  EXPECT_EQ(engine_calls(0x4CEFB0), (std::vector<Words>{{kVideoMenu, 0x7FF00400}, {kVideoMenu, 0x7FF00400}}));
  EXPECT_EQ(engine_calls(0x4CE280), (std::vector<Words>{{kVideoMenu, 1}}));
  EXPECT_EQ(engine_calls(0x4CEC70).size(), 1u);  // the frame drawn before the choice
  EXPECT_EQ(args_of("element_update").size(), 2u);
  EXPECT_EQ(a.get<std::uint8_t>(kVideoMenu + 228), 1);
  EXPECT_EQ(engine_calls(0x4F6D20), (std::vector<Words>{{4, 1}}));
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x548618}}));
}

TEST_F(VideoMenu, WithoutAMenuObjectTheVisitEndsBackedOutWithoutAFrame) {
  refuse_blocks = true;
  forget_calls();
  EXPECT_EQ(call(0x4CE030), 0xFFFFFFFFu);
  EXPECT_TRUE(engine_calls(0x4CEFB0).empty());
  EXPECT_TRUE(engine_calls(0x4CEC70).empty());
  EXPECT_TRUE(args_of(vcall_service_name(kMenuDelete)).empty());
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x5485F4}}));
  EXPECT_EQ(engine_calls(0x4CF030).size(), 2u);
  EXPECT_TRUE(engine_calls(0x4F6D20).empty());
}

}  // namespace
}  // namespace plankrun::testing
