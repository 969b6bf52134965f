// The skater objects and their appearance through their natives, under
// scripted replay: one and two players, the shared skater of modes 7 and 10,
// the part manifests with the model name's player digit, custom slots, the
// face bitmap's checks, the competition intro and failed allocations.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/support/fault_text.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kCreate = 0x4691E0, kSetupAppearance = 0x468E90, kLoadBitmap = 0x4674D0;
constexpr std::uint32_t kSkaterA = 0x40000000, kCameraA = 0x40010000, kSkaterB = 0x40020000, kCameraB = 0x40030000;
constexpr std::uint32_t kModelName = 0x41000000, kMaterial = 0x41001000, kMaterialFlags = 0x41002000;
constexpr std::uint32_t kEntry = 0x41003000, kBitmap = 0x41100000;
// The name buffer lies 0x60 bytes below 0x7FF00D80, which gives it room for 95 characters and a
// terminator.
constexpr std::uint32_t kScratch = 0x7FF00DC0, kNameBuffer = 0x7FF00D20;
constexpr std::uint32_t kNoModelNameText = 0x5269A0;  // the assertion of a skater without a model name

// Runs the creation code against queued answers instead of a live engine. A test queues what each
// named engine call returns, runs one routine, then checks the recorded arguments and the words
// written to guest memory.
class SkaterObjects : public KitsArena {
 protected:
  void SetUp() override {
    replay();
    a.memory.write(kModelName, "xskater", 8);
    put_u32(0x533F38, 2);
    put_u32(0x533F3C, 1);
  }
  // Values are appended, and calls of one name take them in order. Two skaters can therefore be
  // scripted one after the other, and a name with no answer left yields 0.
  void script(const std::string& name, std::initializer_list<int> values) {
    auto& queue = a.services.scripted[name];
    queue.insert(queue.end(), values.begin(), values.end());
  }
  // What one skater's build asks for: its storage, camera, character and model name.
  void script_skater(std::uint32_t skater, std::uint32_t camera, int character) {
    // Skater and camera storage come from the same allocator, so their order in this queue must
    // match the order in which the code asks.
    script("engine_0047fd30", {static_cast<int>(skater), static_cast<int>(camera)});
    script("engine_004b1700", {static_cast<int>(kModelName)});
    script("engine_004b0c60", {character});
  }
  // The face bitmap: a material whose flag byte is `flags`, and a bitmap of `bits` bits.
  void script_bitmap(std::uint8_t flags, int bits, int dimming_cheat) {
    put_u32(kMaterial + 28, kMaterialFlags);
    put_u32(kMaterial + 20, 0x99);
    a.put<std::uint8_t>(kMaterialFlags + 3, flags);
    script("engine_004b2030", {static_cast<int>(kMaterial)});
    script("engine_00449030", {1000});
    script("alloc", {static_cast<int>(kBitmap)});
    script("engine_00449230", {bits});
    script("engine_00416980", {dimming_cheat});
  }
  // The texts of the replay log's calls of that name.
  std::vector<std::string> call_texts(const std::string& name) const {
    std::vector<std::string> texts;
    for (const auto& c : a.services.calls) {
      if (c.name == name) texts.push_back(c.text);
    }
    return texts;
  }
  std::string text(std::uint32_t address) const { return a.memory.cstring(address, 256); }
  std::uint8_t u8(std::uint32_t address) const { return a.get<std::uint8_t>(address); }
};

// Walks one full build from storage to competition intro. Most scripted numbers are distinct, so
// each can be recognised where it ends up, such as character 5 in the skater and in the model-name
// query.
TEST_F(SkaterObjects, OnePlayerGetsOneDressedSkaterFromThePartManifests) {
  script_skater(kSkaterA, kCameraA, 5);
  script("engine_004b0cd0", {3});
  // Each of the two manifest loads takes a pair: a word handed on to engine_00480d90, here 7 and
  // 9, and a block that must be released afterwards.
  script("engine_004b47a0", {7, 0x50000000, 9, 0x50001000});
  script("engine_0048fbe0", {21, 22, 23});
  script("engine_004b4e70", {1});
  // The selectors are signed bytes: -1 is widened with its sign and reaches the lookup as
  // 0xFFFFFFFF.
  a.put<std::int8_t>(0x56A688, -1);
  a.put<std::int8_t>(0x56A2DC, 2);
  script("engine_004547f0", {static_cast<int>(kEntry)});
  put_u32(kEntry, 0x600);
  // The words are little-endian, so 0x64636261 is "abcd" and 0x00676665 is "efg" with its
  // terminator. The loader then overwrites the third character, giving "abgdefg".
  script("engine_005002a1", {0x64636261, 0x00676665});  // "abcdefg"
  script_bitmap(2, 8, 1);
  a.put<std::uint8_t>(0x56DB40, 0x44);
  script("engine_004b1630", {0x101});
  script("engine_00419420", {1});
  // A stale pointer to a second skater, which a one-player build has to clear.
  put_u32(0x56A85C, 0x1234);

  call(kCreate);
  EXPECT_EQ(u32(0x56A858), kSkaterA);
  EXPECT_EQ(u32(0x56A85C), 0u);
  EXPECT_EQ(args_of("engine_0046c720"), (std::vector<Words>{{kSkaterA}}));
  EXPECT_EQ(u32(kSkaterA + 0x2CC4), 0u);
  EXPECT_EQ(u32(kSkaterA + 0x2CC0), 5u);
  EXPECT_EQ(args_of("engine_004b0c60"), (std::vector<Words>{{0x56C580, 0}}));
  EXPECT_EQ(args_of("engine_0040b650"), (std::vector<Words>{{kCameraA, kSkaterA, 0}}));
  EXPECT_EQ(u32(kCameraA + 0x504), 1u);
  EXPECT_EQ(u32(kSkaterA + 0x29B0), kCameraA);
  EXPECT_EQ(args_of("engine_004b1700"), (std::vector<Words>{{5, 3}}));

  // The hook packet under the player's copy of the name; the manifests under the name as passed.
  EXPECT_EQ(args_of("engine_0046d940"), (std::vector<Words>{{kSkaterA, kScratch}}));
  EXPECT_EQ(call_texts("engine_0046d940"), (std::vector<std::string>{"0skater"}));
  EXPECT_EQ(text(kModelName), "xskater");
  EXPECT_EQ(args_of("engine_004b47a0"),
            (std::vector<Words>{{0x52C9F8, kScratch, 0, kScratch, 32}, {kModelName, kScratch, 0, kScratch, 32}}));
  EXPECT_EQ((Words{u32(0x7FF0E900), u32(0x7FF0E904)}), (Words{7, 9}));
  EXPECT_EQ(args_of("engine_00480d90"), (std::vector<Words>{{kSkaterA, kScratch, 7, kScratch, 9}}));
  // Both manifest blocks and the bitmap's storage are released by the end of the build, in this
  // order.
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{0x50000000}, {0x50001000}, {kBitmap}}));
  EXPECT_EQ((Words{u32(kSkaterA + 0x2CD0), u32(kSkaterA + 0x2CD4), u32(kSkaterA + 0x2CD8)}), (Words{21, 22, 23}));
  EXPECT_EQ(args_of("engine_0048fbe0"), (std::vector<Words>{{kSkaterA, 16}, {kSkaterA, 17}, {kSkaterA, 18}}));

  // The face bitmap: the selectors, the formatted name with "g" third.
  EXPECT_EQ(args_of("engine_004547f0"), (std::vector<Words>{{0xFFFFFFFF, 2}}));
  EXPECT_EQ(args_of("engine_005002a1"), (std::vector<Words>{{kScratch, 0x5256DC, 0x600}}));
  EXPECT_EQ(text(kNameBuffer), "abgdefg");
  EXPECT_EQ(args_of("engine_004d8c60"), (std::vector<Words>{{0x99, kBitmap, kMaterial, kNameBuffer, 1, 0x44}}));
  EXPECT_EQ(args_of("alloc"), (std::vector<Words>{{1000, 1, 1, 0}}));
  EXPECT_TRUE(assertions().empty());

  EXPECT_EQ(u8(kSkaterA + 0x163), 1);
  EXPECT_EQ(u32(kSkaterA + 0xD8) & 2, 2u);
  EXPECT_EQ(args_of("engine_0048f1d0"), (std::vector<Words>{{kSkaterA}}));
  EXPECT_EQ(args_of("engine_00410bb0"), (std::vector<Words>{{kCameraA}}));
  EXPECT_EQ(u32(kSkaterA + 0x29BC), 0u);
}

// Each skater gets its own storage, camera and player digit, and each holds the other's address at
// 0x29BC.
TEST_F(SkaterObjects, TwoPlayersGetTwoLinkedSkatersOutsideModesSevenAndTen) {
  put_u32(0x533F3C, 2);
  script_skater(kSkaterA, kCameraA, 4);
  script_skater(kSkaterB, kCameraB, 6);
  // The second skater asks for its character twice, first for slot 0 and then for its own slot.
  // The answers are thus 4, 6 and 8, and 8 is the one that stays.
  script("engine_004b0c60", {8});  // player 1's second slot call
  call(kCreate);
  EXPECT_EQ((Words{u32(0x56A858), u32(0x56A85C)}), (Words{kSkaterA, kSkaterB}));
  EXPECT_EQ(u32(kSkaterB + 0x2CC4), 1u);
  EXPECT_EQ(u32(kSkaterB + 0x2CC0), 8u);
  EXPECT_EQ(args_of("engine_004b0c60"), (std::vector<Words>{{0x56C580, 0}, {0x56C580, 0}, {0x56C580, 1}}));
  EXPECT_EQ(u32(kSkaterA + 0x29BC), kSkaterB);
  EXPECT_EQ(u32(kSkaterB + 0x29BC), kSkaterA);
  EXPECT_EQ(args_of("engine_004b0cd0"), (std::vector<Words>{{0x56C580, 0}, {0x56C580, 1}}));
  EXPECT_EQ(call_texts("engine_0046d940"), (std::vector<std::string>{"0skater", "1skater"}));
  EXPECT_TRUE(args_of("engine_00419420").empty());  // no competition intro
}

// Two players are configured, yet one skater is built and the second pointer stays 0. Mode 7
// dresses it from the active player's slot, here 1, while mode 10 stays with slot 0.
TEST_F(SkaterObjects, ModesSevenAndTenShareOneSkater) {
  for (std::uint32_t mode : {7u, 10u}) {
    forget_calls();
    // Empties the answer queues so that each mode is served by its own script alone.
    a.services.scripted.clear();
    put_u32(0x533F3C, 2);
    put_u32(0x533F38, mode);
    put_u32(0x56A854, 1);  // the active player
    script_skater(kSkaterA, kCameraA, 4);
    script("engine_004b0c60", {9});
    call(kCreate);
    EXPECT_EQ((Words{u32(0x56A858), u32(0x56A85C)}), (Words{kSkaterA, 0})) << mode;
    EXPECT_EQ(args_of("engine_0046c720").size(), 1u) << mode;
    const std::uint32_t slot = mode == 7 ? 1 : 0;
    // Mode 7 asks again for the active player's slot and keeps the second answer, 9. Mode 10 keeps
    // the first, 4.
    EXPECT_EQ(u32(kSkaterA + 0x2CC0), mode == 7 ? 9u : 4u) << mode;
    EXPECT_EQ(args_of("engine_004b0cd0"), (std::vector<Words>{{0x56C580, slot}})) << mode;
    EXPECT_EQ(args_of("engine_004b1630"), (std::vector<Words>{{0x56C580, slot}})) << mode;
    EXPECT_EQ(u32(kSkaterA + 0x29BC), 0u);
    EXPECT_TRUE(args_of("engine_00410bb0").empty());
  }
}

// A custom slot bypasses the part manifests. The slot's record is exchanged before the build and
// exchanged back as the last call, so the two swaps must stay paired.
TEST_F(SkaterObjects, ACustomSlotIsBuiltFromPartsAndSwapsItsRecordAroundTheBuild) {
  put_u32(0x568648 + 4, 0);  // no build record for player 1: reported
  script("engine_004b1430", {1, 1, 1});
  // The first answer goes to engine_004b18d0, and the second becomes the first face selector.
  script("engine_004b1980", {6, 11});
  call(kSetupAppearance, 1, kSkaterA, kModelName);
  EXPECT_EQ(args_of("engine_004b14a0"), (std::vector<Words>{{0x56C580, 1}, {0x56C580, 1}}));
  EXPECT_EQ(args_of("engine_004b1980"), (std::vector<Words>{{1, 1}, {0}}));
  EXPECT_EQ(args_of("engine_004b18d0"), (std::vector<Words>{{6}}));
  // A missing build record is reported but does not stop the build, which still receives the null
  // record.
  EXPECT_EQ(args_of("engine_00423be0"), (std::vector<Words>{{0, kSkaterA}}));
  EXPECT_EQ(assertions(), (Words{0x527D3C, 0x55FE10}));
  EXPECT_TRUE(args_of("engine_004b47a0").empty());
  EXPECT_EQ(args_of("engine_004547f0"), (std::vector<Words>{{11, 0}}));
  EXPECT_EQ(a.services.calls.back().name, "engine_004b14a0");  // swapped back last

  // A character flagged for parts takes the same path without the swaps.
  forget_calls();
  put_u32(kSkaterA + 0x2CC0, 3);
  // Character records are 368 bytes apart, so character 3's flag byte is 1104 bytes into the
  // table.
  a.put<std::uint8_t>(0x53A514 + 368 * 3, 2);
  put_u32(0x568648, 0x45000000);
  // A value of -1 here takes the face selectors from the two words below instead, with 0x56B8F4
  // supplying the first and 0x56B8EC the second.
  a.put<std::int16_t>(0x56B8D4, -1);  // a replay's face selectors
  put_u32(0x56B8F4, 31);
  put_u32(0x56B8EC, 32);
  call(kSetupAppearance, 0, kSkaterA, kModelName);
  EXPECT_EQ(args_of("engine_00423be0"), (std::vector<Words>{{0x45000000, kSkaterA}}));
  EXPECT_TRUE(args_of("engine_004b14a0").empty());
  EXPECT_EQ(args_of("engine_004547f0"), (std::vector<Words>{{31, 32}}));
}

// Bit 1 of the flag byte decides the expected depth: set wants 8 bits, clear wants 4. 0xFD has
// each bit except that one, so 8 bits is reported there, which shows the other bits do not count.
TEST_F(SkaterObjects, TheFaceBitmapsBitCountIsCheckedAgainstTheMaterial) {
  struct Case {
    std::uint8_t flags;
    int bits;
    Words reported;
  };
  const Case cases[] = {{2, 8, {}}, {2, 4, {0x53424C}}, {0, 4, {}}, {0xFD, 8, {0x534238}}};
  for (const Case& c : cases) {
    forget_calls();
    a.services.scripted.clear();
    script_bitmap(c.flags, c.bits, 0);
    call(kLoadBitmap, kSkaterA, kModelName);
    EXPECT_EQ(assertions(), c.reported) << int{c.flags} << " " << c.bits;
    // The depth read from the file is stored even when it disagrees with the material, since a
    // mismatch is just reported and loading goes on.
    EXPECT_EQ(a.get<std::uint16_t>(kBitmap + 28), c.bits);
    EXPECT_EQ(args_of("engine_004d8c60").size(), 1u);  // loaded either way
    EXPECT_EQ(args_of("engine_004d8c60").at(0).back(), 0u);  // no dimming without cheat 13
    EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{kBitmap}}));
  }
  forget_calls();
  // With the queues empty the material lookup answers 0, and the loader returns before it touches
  // the file.
  a.services.scripted.clear();
  call(kLoadBitmap, kSkaterA, kModelName);  // no material: nothing more
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004b2030"}));
}

// A bitmap file the open cannot open (size -1) stops with that reason and
// its name before the heap is asked for anything.
TEST_F(SkaterObjects, ABitmapFileThatCannotBeOpenedStopsBeforeAnyAllocation) {
  script_bitmap(2, 8, 0);
  // Assigned and not appended, because the helper has already queued 1000 and that answer would be
  // taken first.
  a.services.scripted["engine_00449030"] = {-1};
  a.memory.write(kModelName, "FACEBOB.BMP", 12);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->core_kit.load_skater_bitmap(kSkaterA, kModelName); }),
            "Skater_LoadBitmap: the bitmap file FACEBOB.BMP could not be opened");
  EXPECT_TRUE(args_of("alloc").empty());
  EXPECT_TRUE(args_of("engine_00449230").empty());
}

// Level 8 qualifies without the flag; other levels need it. Just the low byte of the flag's answer
// counts, so 0x100 is taken as no. Either replay word, -1 players or mode 2, suppresses the intro
// even when the flag is set.
TEST_F(SkaterObjects, TheCompetitionIntroNeedsTheFlagOrLevelEightAndNoReplay) {
  struct Case {
    int flag;
    std::uint32_t level;
    std::int16_t replay_players;
    std::uint32_t replay_mode;
    bool intro;
  };
  const Case cases[] = {{0, 8, 0, 0, true}, {0, 3, 0, 0, false}, {0x100, 3, 0, 0, false}, {1, 3, -1, 0, false},
                        {1, 3, 0, 2, false}};
  for (const Case& c : cases) {
    forget_calls();
    a.services.scripted.clear();
    script_skater(kSkaterA, kCameraA, 1);
    script("engine_00419420", {c.flag});
    put_u32(0x56A898, c.level);
    a.put<std::int16_t>(0x56B8D4, c.replay_players);
    put_u32(0x56E774, c.replay_mode);
    call(kCreate);
    EXPECT_EQ(args_of("engine_00410bb0").size(), c.intro ? 1u : 0u) << c.flag << " " << c.level;
  }
}

// Nothing is queued at first, so the skater's allocation yields 0. The failure must come before
// the global skater pointer is written. The second half supplies the skater and refuses the
// camera.
TEST_F(SkaterObjects, AFailedAllocationStopsInsteadOfWritingNearZero) {
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->core_kit.create_skater_objects(); }),
            "SkaterObjects_Create: no storage for the skater object (13624 bytes)");
  EXPECT_EQ(u32(0x56A858), 0u);
  script("engine_0047fd30", {static_cast<int>(kSkaterA), 0});
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->core_kit.create_skater_objects(); }),
            "SkaterObjects_Create: no storage for the skater camera (1652 bytes)");
}

// 96 letters and a terminator need 97 bytes, one more than the buffer holds, so the length has to
// be checked before the copy starts.
TEST_F(SkaterObjects, AModelNameTooLongForTheNameBufferIsRefusedBeforeAnyWrite) {
  const std::string long_name(96, 'm');
  a.memory.write(kModelName, long_name.c_str(), long_name.size() + 1);
  // The first byte past the name buffer, set as a sentinel that an overrun would overwrite.
  a.put<std::uint8_t>(0x7FF00D80, 0x5A);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->core_kit.setup_appearance(0, kSkaterA, kModelName); }),
            "Skater_SetupAppearance: the model name at 0x41000000 is longer than 95 bytes");
  EXPECT_EQ(u8(0x7FF00D80), 0x5A);  // the message screen's font record is untouched
  // Puts a terminator at index 95, which shortens the name to the longest accepted length. The
  // digit replaces one letter, so 94 of them follow it.
  a.memory.write(kModelName + 95, "", 1);  // 95 bytes fit
  kits->core_kit.setup_appearance(0, kSkaterA, kModelName);
  EXPECT_EQ(call_texts("engine_0046d940"), (std::vector<std::string>{"0" + std::string(94, 'm')}));
}

// The null name is first reported through the assertion and then stops the build by a failure of
// its own, so execution does not continue past the report.
TEST_F(SkaterObjects, NoModelNameIsReportedAndStopsBeforeReadingAddressZero) {
  // Readable text at address 0 keeps a stray read from faulting, so such a read would show up as
  // "ghost" in the recorded calls.
  a.memory.write(0, "ghost", 6);  // what a read of the name would take
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->core_kit.setup_appearance(0, kSkaterA, 0); }),
            "Skater_SetupAppearance: the skater has no model name");
  EXPECT_EQ(assertions(), (Words{kNoModelNameText}));
  EXPECT_TRUE(call_texts("engine_0046d940").empty());  // no hook packet bound to a name
  EXPECT_TRUE(call_texts("engine_004b47a0").empty());  // nor a manifest loaded
}

}  // namespace
}  // namespace plankrun::testing
