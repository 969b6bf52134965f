// The stat editor and the skater preview scene it shares with the trick
// screen, through their natives at their retail addresses: the scene for a
// custom skater and for a built-in character (regions, shared animations,
// the flags bit, the face), its release, a preview without storage, the
// turn buttons, the run's answers and what it puts back, and the name cut
// to the name font's width.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/frontend/create_skater/trick_screen_layout.h"
#include "tests/runtime/frontend/create_skater/create_pages_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// The scene set-up asks the engine for regions, storage and a face material, and keeps the regions
// and the preview object in the screen. The update turns that preview, the draw renders it, and
// the destroy gives back what the set-up took. The host answers the engine calls with fixed
// values, so a test can follow a handle from the call that produced it to the calls that use it.
// The run test covers the full path, with fonts and the sky word around it.
constexpr std::uint32_t kScreenCall = 0x4B5BA0, kSetupScene = 0x4B7B50, kDestroy = 0x4B77D0, kDraw = 0x4B7F40,
                        kUpdateSkater = 0x4B8020, kConstruct = 0x4B7430;
constexpr std::uint32_t kObject = 0x20140000, kStorage = 0x20160000, kCustomSkater = 0x20150000,
                        kResult = 0x20170000;
// The three values differ so that a mixed-up region shows in the recorded arguments.
constexpr std::uint32_t kAnimationRegion = 3, kCustomRegion = 9, kModelRegion = 7;
constexpr std::uint32_t kCustomTable = 0x568648, kSky = 0x56114C;

class StatEditor : public CreatePagesArena {
 protected:
  StatEditor() {
    lay_stat_page_texts();
    dispatch(0x4B6180);  // the stat page's poll
    auto& answers = a.host.answers;
    answers["engine_004b46a0"] = kAnimationRegion;
    answers["engine_0047fd30"] = kStorage;
    answer_with_block("engine_00480610");  // the animated object is built in its storage
    answer_with_block("engine_0042f880");  // the custom-skater definition
    answers["engine_00423800"] = kCustomSkater;
    answers["engine_004203c0"] = kCustomRegion;
    answers["engine_004b43e0"] = kModelRegion;
    answers["engine_00418360"] = 0x5555;  // the built-in face material
    answers["engine_004b47a0"] = 0x30000;  // the part manifests' blocks
    put_u32(kCustomSkater + 108, 0x4444);  // the custom skater's face material
    // The model name is reached through a pointer at the start of the character's 368-byte record.
    put_u32(0x53A3B8 + 368 * kBuiltIn, text("bob"));  // costume 0's model name
    put_u32(kStorage + 216, 0xF0);
    // The manifests' part counts: 4 shared parts, 6 of the model.
    on_call = [this](const SeenCall& call, int) {
      // The part count comes back through the fourth argument, a pointer, so a plain answer cannot
      // supply it. The count address 0x7FF0A200 marks the shared manifest.
      if (call.name == "engine_004b47a0") put_u32(call.args.at(3), call.args.at(3) == 0x7FF0A200 ? 4 : 6);
    };
  }
  std::uint32_t preview() const { return u32(kObject + 848); }
};

TEST_F(StatEditor, ACustomSkatersSceneComesFromItsDefinitionAndObject) {
  // This choice sends the set-up down the custom path; without it the built-in character is used.
  choose(kCustom);
  method(kSetupScene, kObject);
  EXPECT_EQ(u32(kObject + 840), kAnimationRegion);
  EXPECT_EQ(u32(kObject + 844), kCustomRegion);
  EXPECT_EQ(preview(), kStorage);
  EXPECT_EQ(u32(kStorage + 64), kObject + 872) << "lit by the screen's light";
  EXPECT_EQ(u32(kCustomTable), kCustomSkater);
  // The definition's address is picked by the host, so it is taken from its first call and then
  // expected in the next one.
  const std::uint32_t definition = args_of("engine_0042f880").at(0).at(0);
  EXPECT_EQ(args_of("engine_0042f950"), (std::vector<Words>{{definition, 0, 0, 0}}));
  EXPECT_EQ(args_of("engine_00423800"), (std::vector<Words>{{0, 0, 1, 0, 0}}));
  EXPECT_EQ(args_of("engine_00423be0"), (std::vector<Words>{{kCustomSkater, kStorage}}));
  EXPECT_EQ(args_of("engine_00452390"), (std::vector<Words>{{kCustomRegion, kAnimationRegion, 1}}));
  EXPECT_EQ(args_of("engine_00418480"), (std::vector<Words>{{0x4444, kCustom, 0}}));
  EXPECT_EQ(u32(kStorage + 216), 0xF0u) << "bit 2 cleared, the others kept";
  EXPECT_EQ(u32(kStorage + 264), 0x10000u);
  EXPECT_EQ(a.i32(0x55F7D0), -65);
  EXPECT_EQ(a.i32(0x55F7D4), -288);
  EXPECT_EQ(u32(0x56865C), 256u);
  // No model region is loaded for a custom skater; its parts live in the custom region.
  EXPECT_TRUE(args_of("engine_004b43e0").empty());

  forget();
  method(kDestroy, kObject);
  // Just the animation region is released by this call; the custom skater goes through its own
  // release, and its table word is cleared so that nothing keeps pointing at it.
  EXPECT_EQ(args_of("engine_004b32f0"), (std::vector<Words>{{kAnimationRegion, 1, 0}}));
  EXPECT_EQ(args_of("engine_00422ec0"), (std::vector<Words>{{kCustomSkater}}));
  EXPECT_EQ(u32(kCustomTable), 0u);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(StatEditor, ABuiltInCharactersSceneLoadsItsModelAndMergesBothManifests) {
  struct Case {
    std::uint8_t byte;
    std::uint32_t flags;
  };
  for (const Case c : {Case{0, 0xF2}, Case{1, 0xF0}}) {
    // Cleared on every pass, so the checks after the loop see the calls of the last pass alone.
    forget();
    put_u32(kStorage + 216, 0xF2 - 2 * c.byte);
    a.put<std::uint8_t>(0x53A507 + 368 * kBuiltIn, c.byte);
    method(kSetupScene, kObject);
    EXPECT_EQ(u32(kStorage + 216), c.flags) << "byte " << int(c.byte);
  }
  EXPECT_EQ(u32(kObject + 844), kModelRegion);
  const auto select = args_of("engine_0047fe30");
  ASSERT_EQ(select.size(), 1u);
  ASSERT_EQ(select[0].size(), 2u);
  EXPECT_EQ(select[0][0], kStorage);
  // The digit replaces the first letter instead of being put in front: "bob" for player 0 becomes
  // "0ob".
  EXPECT_EQ(a.memory.cstring(select[0][1], 32), "0ob") << "filed under the player's digit";
  EXPECT_EQ(args_of("engine_00480d90"), (std::vector<Words>{{kStorage, 0x7FF0A000, 4, 0x7FF0A400, 6}}));
  // Both manifest loads are answered with the same address, so the two equal deletes are one for
  // each manifest.
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{0x30000}, {0x30000}}));
  EXPECT_EQ(args_of("engine_00452390"), (std::vector<Words>{{kModelRegion, kAnimationRegion, 0}}));
  EXPECT_EQ(args_of("engine_00418480"), (std::vector<Words>{{0x5555, kBuiltIn, 0}}));
  // An empty name still gets its digit. A long one is cut to 31 characters, which with the
  // terminator fill 32 bytes: 40 letters become the digit and 30 letters.
  EXPECT_EQ(kits->screens_kit.create_screens.preview_region_name("", 1), "1");
  EXPECT_EQ(kits->screens_kit.create_screens.preview_region_name(std::string(40, 'a'), 0),
            "0" + std::string(30, 'a'));

  forget();
  method(kDestroy, kObject);
  // Unlike the custom skater, a built-in character has two regions to release, the animations
  // first and then the model.
  EXPECT_EQ(args_of("engine_004b32f0"), (std::vector<Words>{{kAnimationRegion, 1, 0}, {kModelRegion, 1, 0}}));
}

TEST_F(StatEditor, APreviewWithoutStorageIsNeitherDressedNorRenderedNorDeleted) {
  // No storage and no face material: the missing material is reported as an assertion, but the
  // set-up still runs to its end.
  a.host.answers["engine_0047fd30"] = 0;
  a.host.answers["engine_00418360"] = 0;
  guard_low();
  method(kSetupScene, kObject);
  EXPECT_EQ(preview(), 0u);
  EXPECT_TRUE(args_of("engine_00480610").empty());
  EXPECT_TRUE(args_of("engine_0047fe30").empty());
  EXPECT_TRUE(args_of("engine_00480d90").empty());
  EXPECT_TRUE(args_of("engine_00480890").empty());
  EXPECT_EQ(assertions(), Words{0x55FE10}) << "no face material";
  forget();
  // Draw and update must both check for the missing preview, as both run every frame.
  method(kDraw, kObject, 0, 0);
  method(kUpdateSkater, kObject);
  EXPECT_TRUE(args_of("engine_0045e8e0").empty());
  EXPECT_TRUE(args_of("engine_00480fa0").empty());
  EXPECT_TRUE(low_untouched());
}

TEST_F(StatEditor, TheTurnButtonsTurnThePreviewSixtyUnitsAFrame) {
  method(kSetupScene, kObject);
  struct Case {
    bool left, right;
    std::uint16_t from, to;
  };
  // Left adds 60 and right subtracts 60 in 16 bits, so 0 turns right to 65476, and 65500 turns
  // left to 65560 - 65536 = 24. Both together cancel out.
  const Case cases[] = {{true, false, 0, 60}, {false, true, 0, 65476}, {true, true, 100, 100}, {false, false, 7, 7},
                        {true, false, 65500, 24}};
  for (const Case& c : cases) {
    a.put<std::uint16_t>(kStorage + 22, c.from);
    a.put<std::uint8_t>(kPad1 + 16, c.left ? 1 : 0);
    a.put<std::uint8_t>(kPad1 + 32, c.right ? 1 : 0);
    method(kUpdateSkater, kObject);
    EXPECT_EQ(a.get<std::uint16_t>(kStorage + 22), c.to) << c.left << c.right << " from " << c.from;
  }
  // The preview is advanced in each of the five cases, whether it turned or not.
  EXPECT_EQ(count("engine_00480fa0"), 5);
}

TEST_F(StatEditor, TheDrawRefreshesTheViewAndRendersThroughTheFirstCamera) {
  // The screen size is read from these two words; the draw copies it into the screen's view at
  // 852, with half the width, 320, at 856.
  put_u32(0x29DA394, 640);
  put_u32(0x29DA398, 480);
  method(kSetupScene, kObject);
  forget();
  method(kDraw, kObject, 0, 0);
  EXPECT_EQ(a.get<std::uint16_t>(kObject + 852), 640);
  EXPECT_EQ(a.get<std::uint16_t>(kObject + 854), 480);
  EXPECT_EQ(a.get<std::uint16_t>(kObject + 856), 320);
  EXPECT_EQ(a.get<std::uint16_t>(kObject + 864), 1706);
  const auto begin = args_of("engine_0045e8e0");
  ASSERT_EQ(begin.size(), 1u);
  // Compares the camera and the view; further arguments are left unchecked.
  EXPECT_EQ((Words{begin[0][0], begin[0][1]}), (Words{0x55F7C8, kObject + 852}));
  EXPECT_EQ(args_of("engine_00461bf0"), (std::vector<Words>{{kStorage}}));
  EXPECT_EQ(args_of("engine_0045f530"), (std::vector<Words>{{kStorage}}));
  EXPECT_EQ(count("engine_0045f3f0"), 1);
}

TEST_F(StatEditor, TheTrickScreenBuildsItsPreviewWithTheSameScene) {
  const std::uint32_t record = 0x20180000;
  method(0x4BFD30, record);  // the trick screen's scene set-up
  namespace ts = runtime::frontend::trickscreen;
  // The host's answers are the same as for the stat editor, so the same handles must turn up, here
  // at the trick screen's own offsets.
  EXPECT_EQ(u32(record + ts::kAnimRegion), kAnimationRegion);
  EXPECT_EQ(u32(record + ts::kModelRegion), kModelRegion);
  EXPECT_EQ(u32(record + ts::kPreview), kStorage);
  EXPECT_EQ(u32(kStorage + 64), record + ts::kLight);
}

TEST_F(StatEditor, TheRunAnswersWithTheStatPageAndPutsTheSkyBack) {
  put_u32(kSky, 0x123456);
  struct Case {
    bool quit;
    std::uint32_t result;
  };
  // Backing out gives -1, while a quit reported by engine_00452d30 gives 0. In both cases the
  // answer is returned and also written to the result word.
  for (const Case c : {Case{false, 0xFFFFFFFF}, Case{true, 0}}) {
    forget();
    on_call = [this, c](const SeenCall& call, int) {
      // A press made before the run would be lost when the triggers are cleared, so it is made
      // from within.
      if (call.name == "engine_00489a10" && !c.quit) press_back();  // after the triggers were cleared
      if (call.name == "engine_00452d30") a.host.answers[call.name] = c.quit ? 1 : 0;
    };
    EXPECT_EQ(call(kScreenCall, 0, kResult), c.result);
    EXPECT_EQ(u32(kResult), c.result);
    EXPECT_EQ(u32(kSky), 0x123456u);
    // The same five fonts are expected in the same order for loading and unloading, so a font
    // loaded but not released fails the test.
    const Words fonts = {0x526ACC, 0x52544C, 0x52796C, 0x527960, 0x527950};
    Words loaded, unloaded;
    for (const Words& args : args_of("font_load")) loaded.push_back(args.at(0));
    for (const Words& args : args_of("font_unload")) unloaded.push_back(args.at(0));
    EXPECT_EQ(loaded, fonts);
    EXPECT_EQ(unloaded, fonts);
    EXPECT_EQ(count("engine_00423bd0"), 2) << "the spool reset before and after";
  }
}

TEST_F(StatEditor, AScreenThatCannotBeAllocatedLeavesAtOnceAsBackedOut) {
  // 928 bytes is the screen object itself, whose last checked word, the stat page, is at 924. The
  // fonts loaded earlier must still be unloaded.
  refuse(928);
  EXPECT_EQ(call(kScreenCall, 0, kResult), 0xFFFFFFFFu);
  EXPECT_EQ(count("engine_004304b0"), 0) << "no frame was run";
  EXPECT_EQ(args_of("font_unload").size(), 5u);
}

TEST_F(StatEditor, TheNameIsCutToTheNameFontsWidth) {
  // The shown name is stored as text at 0x20 in the character's record, apart from the model name
  // used by the scene. Sixty wide letters make sure it does not fit.
  a.put_text(0x53A3B8 + 368 * kBuiltIn + 0x20, std::string(60, 'W'));
  EXPECT_EQ(method(kConstruct, kObject), kObject);
  const std::string name = a.memory.cstring(0x7FF00400, 256);
  // The exact length depends on the font's widths, so the test asks for a shorter name that ends
  // in dots.
  EXPECT_LT(name.size(), 60u);
  EXPECT_EQ(name.substr(name.size() - 3), "...");
  EXPECT_EQ(u32(kObject), 0x51977Cu);
  EXPECT_NE(u32(kObject + 924), 0u) << "the stat page";
  EXPECT_EQ(u32(kObject + 168), 7u) << "page, name, title and four prompts";
}

}  // namespace
}  // namespace plankrun::testing
