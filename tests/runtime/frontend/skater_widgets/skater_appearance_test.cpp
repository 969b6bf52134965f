// The appearance routines of the 3-D previews through their natives at their
// retail addresses: the lights' changes, the face indices, the colour chunk
// search over built chunk runs, the face material's choice, the face file's
// name, and the replay and career check.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/chunk_run_builder.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kLightDefaults = 0x418200, kColourIndices = 0x4182E0, kFindRgbs = 0x418330,
                        kBusiest = 0x418360, kLoadFace = 0x418480, kReplayLevel = 0x419420;
constexpr std::uint32_t kDefaultLights = 0x53DC1C, kRecord = 0x20001000, kOut = 0x20002000;
constexpr std::uint32_t kChunks = 0x20010000;
// kModels points just past the word that holds the number of models, so that count is read at
// kModels - 4.
constexpr std::uint32_t kObject = 0x20020000, kModels = 0x20021004, kRegionRecords = 0x56D428;
constexpr std::uint32_t kCharacters = 0x53A514;

class Appearance : public KitsArena {
 protected:
  void put_bytes(std::uint32_t address, const std::string& bytes) {
    a.memory.write(address, bytes.data(), bytes.size());
  }
};

TEST_F(Appearance, DefaultLightsDimLightOneBrightenLightTwoAndRaiseTheBackColour) {
  std::vector<int> halves(20, 0);
  for (std::size_t i = 0; i < halves.size(); ++i) halves[i] = 100 + static_cast<int>(i);
  // The twenty halfwords fill bytes 0 to 39 with different values, so a field copied from the
  // wrong place shows up. The special values are put in afterwards because this loop would
  // overwrite them.
  for (std::uint32_t i = 0; i < 20; ++i) a.put<std::int16_t>(kDefaultLights + 2 * i, static_cast<std::int16_t>(halves[i]));
  a.put_i16s(kDefaultLights + 22, {-3});
  a.put_i16s(kDefaultLights + 28, {5});
  a.put_i16s(kDefaultLights + 34, {7});
  a.put_i16s(kDefaultLights + 24, {0x4000});
  a.put_i32s(kDefaultLights + 40, {1001, -1001, 2});
  call(kLightDefaults, kRecord);
  // The fields at 22, 28 and 34 are halved and cut toward zero: -3 gives -1, 5 gives 2 and 7 gives
  // 3. An arithmetic shift would give -2 for the first.
  EXPECT_EQ((std::vector<int>{a.i16(kRecord + 22), a.i16(kRecord + 28), a.i16(kRecord + 34)}),
            (std::vector<int>{-1, 2, 3}));
  // The doubling is kept in 16 bits, so 0x4000 becomes 0x8000, which reads as -32768; nothing
  // limits it to the largest positive value.
  EXPECT_EQ(a.i16(kRecord + 24), -32768);
  EXPECT_EQ(a.i16(kRecord + 30), 2 * 115);
  EXPECT_EQ(a.i16s(kRecord + 12, 3), (std::vector<int>{-4017, 0, -799}));
  // The three words grow by half and are cut toward zero: 1001 gives 1501, -1001 gives -1501 and 2
  // gives 3.
  EXPECT_EQ(a.i32s(kRecord + 40, 3), (std::vector<int>{1501, -1501, 3}));
  EXPECT_EQ(a.i16s(kRecord, 6), (std::vector<int>{100, 101, 102, 103, 104, 105})) << "light 0 keeps its direction";
  EXPECT_EQ(assertions(), Words{});

  forget_calls();
  // A known word is placed at address 0 first, so a write through the null record would be noticed
  // as well as the assertion.
  put_u32(0, 0x12345678);
  call(kLightDefaults, 0);
  EXPECT_EQ(assertions(), Words{0x525690});
  EXPECT_EQ(u32(0), 0x12345678u) << "nothing is written at guest address 0";
}

TEST_F(Appearance, FaceIndicesComeFromTheSelectorRowOnlyForItsCharacter) {
  a.put<std::uint8_t>(0x55FAF8 + 1, 7);
  a.put<std::uint8_t>(0x55FB36 + 1, 11);
  a.put<std::uint8_t>(0x55FB38 + 1, 12);
  a.put<std::uint8_t>(0x55FAFA + 7, 21);
  a.put<std::uint8_t>(0x55FB0E + 7, 22);
  // Row 1 names character 7, so the pair 11 and 12 comes from the bytes indexed by the row. With
  // row 0, which is not set to 7, the pair comes from the bytes indexed by the character instead,
  // 21 and 22.
  call(kColourIndices, 7, 1, kOut, kOut + 4);
  EXPECT_EQ(a.i32s(kOut, 2), (std::vector<int>{11, 12}));
  call(kColourIndices, 7, 0, kOut, kOut + 4);
  EXPECT_EQ(a.i32s(kOut, 2), (std::vector<int>{21, 22}));
}

TEST_F(Appearance, TheChunkSearchFindsTheColourDataOrStops) {
  struct Case {
    const char* what;
    std::string run;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"after one chunk", build_chunk_run({{0x52454948, std::string(12, 'h')}, {kRgbsChunkTag, "rgb"}}), kChunks + 28},
      {"first", build_chunk_run({{kRgbsChunkTag, ""}}), kChunks + 8},
      {"end tag first", build_chunk_run({}), 0},
      {"end tag before", build_chunk_run({{1, "x"}}) + build_chunk_run({{kRgbsChunkTag, ""}}), 0},
  };
  for (const Case& c : cases) {
    put_bytes(kChunks, c.run);
    EXPECT_EQ(call(kFindRgbs, kChunks), c.expected) << c.what;
  }
}

TEST_F(Appearance, AChunkRunThatWrapsOrLeavesGuestMemoryEndsTheSearch) {
  put_u32(kChunks, 1);
  // Adding 8 and 0xFFFFFFF0 to kChunks wraps round to kChunks - 8, a lower address; following it
  // would send the search backwards.
  put_u32(kChunks + 4, 0xFFFFFFF0);
  EXPECT_EQ(call(kFindRgbs, kChunks), 0u) << "a length that wraps past the top";
  EXPECT_EQ(call(kFindRgbs, 0xFFFFFFFC), 0u) << "a header past the top";

  // The data length is chosen so the next header falls exactly on 0x20030000, the first address
  // refused below.
  put_bytes(kChunks, build_chunk_run({{1, std::string(0x20030000 - kChunks - 8, 'x')}}, false));
  a.refuse(0x20030000, 0x20040000);
  EXPECT_EQ(call(kFindRgbs, kChunks), 0u) << "a header in memory that is not there";
}

class FaceMaterial : public Appearance {
 protected:
  void SetUp() override {
    // This byte picks region record 2. Records are 68 bytes long and hold the address of their
    // model list at +20.
    a.put<std::uint8_t>(kObject + 31, 2);
    put_u32(kRegionRecords + 68 * 2 + 20, kModels);
    a.put_i32s(kModels - 4, {20});
    for (std::uint32_t i = 0; i < 20; ++i) put_u32(kModels + 4 * i, 0x20030000 + i);
    // The part bytes count up from 1, so part 16 is found at index 15, and the model with that
    // index is 0x20030000 + 15.
    for (std::uint32_t i = 0; i < 19; ++i) a.put<std::uint8_t>(kObject + 336 + i, static_cast<std::uint8_t>(i + 1));
  }
  // The collect call leaves the materials; each score call answers the next score.
  void answer(const Words& materials, const std::vector<int>& scores) {
    // The lists are copied into the hook because it runs after this function has returned, when
    // the temporaries passed in by the tests are gone.
    a.host.during = [this, materials, scores](const SeenCall& call) {
      if (call.name == "engine_004b4ad0") {
        for (std::size_t i = 0; i < materials.size(); ++i) put_u32(call.args.at(2) + 4 * i, materials[i]);
        put_u32(call.args.at(3), static_cast<std::uint32_t>(materials.size()));
      }
      if (call.name == "engine_004b4e00") {
        // The answer is set while the call is being handled, so it serves that same call. Asking
        // for more scores than were listed throws from at().
        a.host.answers["engine_004b4e00"] = static_cast<std::uint32_t>(scores.at(score_calls++));
      }
    };
  }
  std::size_t score_calls = 0;
};

TEST_F(FaceMaterial, TheFirstHighestScoringMaterialOfTheFacePartIsChosen) {
  answer({0xA1, 0xA2, 0xA3, 0xA4}, {5, 9, 9, 2});
  // Only a higher score replaces the best so far, so of the two nines the earlier material 0xA2
  // stays.
  EXPECT_EQ(call(kBusiest, 0, kObject), 0xA2u);
  EXPECT_EQ(args_of("engine_004b4ad0").at(0), (Words{kRegionRecords + 136, 0x20030000 + 15, 0x7FF0C000, 0x7FF0C400}));
  EXPECT_EQ(args_of("engine_004b4e00").size(), 4u);

  // The counter goes on from the previous run and has to be reset, or the new scores would be read
  // from index 4.
  score_calls = 0;
  answer({0xA1, 0xA2}, {0, -4});
  // A score has to be above 0 to count, so 0 and -4 choose nothing and the answer is 0.
  EXPECT_EQ(call(kBusiest, 0, kObject), 0u);
}

TEST_F(FaceMaterial, ACustomSkaterOrAMissingFaceModelHasNoMaterial) {
  // Character records are 368 bytes apart. The value 2 in this one makes the routine answer 0
  // before it makes any engine call.
  a.put<std::uint8_t>(kCharacters + 368 * 3, 2);
  EXPECT_EQ(call(kBusiest, 3, kObject), 0u);
  EXPECT_EQ(call_names(), std::vector<std::string>{});

  a.put<std::uint8_t>(kObject + 336 + 15, 1);  // no body part 16: index 19
  // Without part 16 the search stops behind the 19 part bytes at index 19. A count of 19 makes
  // that index invalid; with the 20 models of the set-up it would still pass.
  a.put_i32s(kModels - 4, {19});
  EXPECT_EQ(call(kBusiest, 0, kObject), 0u);
  EXPECT_EQ(assertions(), Words{0x5256BC});
  EXPECT_EQ(args_of("engine_004b4ad0").size(), 0u);
}

TEST_F(FaceMaterial, WithoutAHostTheMaterialsComeAsScriptedValues) {
  replay();
  // The first scripted value is the number of materials and the rest are the materials themselves;
  // the second list gives one score to each call.
  a.services.scripted["engine_004b4ad0"] = {2, 0xB1, 0xB2};
  a.services.scripted["engine_004b4e00"] = {3, 4};
  EXPECT_EQ(call(kBusiest, 0, kObject), 0xB2u);
}

TEST_F(Appearance, TheFaceFileTakesAGAsItsThirdLetter) {
  constexpr std::uint32_t kEntry = 0x20040000, kNameText = 0x20040100;
  put_u32(kEntry, kNameText);
  put_u32(0x56DB4C, 0x20041000);
  a.host.answers["engine_004547f0"] = kEntry;
  // The one-letter name has no third letter to replace, and read up to its terminator it must come
  // out unchanged.
  for (const auto& [name, file] : std::vector<std::pair<std::string, std::string>>{{"abcdef", "abgdef"}, {"a", "a"}}) {
    forget_calls();
    a.put_text(kNameText, name);
    call(kLoadFace, 0x20042000, 0, 0);
    EXPECT_EQ(args_of("engine_004674d0").at(0), (Words{0x20042000, 0x7FF0D000}));
    EXPECT_EQ(a.memory.cstring(0x7FF0D000, 64), file);
    // The order matters: the entry is looked up first, and the loading call sits between the two
    // calls around it, the first of which receives the word stored at 0x56DB4C.
    EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004547f0", "engine_004b5300", "engine_004674d0",
                                                      "engine_004b5350"}));
    EXPECT_EQ(args_of("engine_004b5300").at(0), Words{0x20041000});
  }
  forget_calls();
  call(kLoadFace, 0, 0, 0);
  // A null material is reported, and none of the four calls may follow.
  EXPECT_EQ(call_names(), std::vector<std::string>{"assert"});
}

TEST_F(Appearance, WithoutAHostTheFaceBitmapCallCarriesTheMaterialAndTheNameAsText) {
  constexpr std::uint32_t kEntry = 0x20040000, kNameText = 0x20040100;
  put_u32(kEntry, kNameText);
  a.put_text(kNameText, "hdxbob");
  // The selector's own row names character 5: its entry 9 and slot 4.
  a.put<std::uint8_t>(0x55FAF8 + 1, 5);
  a.put<std::uint8_t>(0x55FB36 + 1, 9);
  a.put<std::uint8_t>(0x55FB38 + 1, 4);
  replay();
  a.services.scripted["engine_004547f0"] = {static_cast<std::int32_t>(kEntry)};
  call(kLoadFace, 0x20042000, 5, 1);
  // The slot 4 is passed first and the entry 9 second, the reverse of the order in which their
  // bytes are laid out.
  EXPECT_EQ(args_of("engine_004547f0"), (std::vector<Words>{{4, 9}}));
  // In this mode the name's address is left out of the arguments; the name is logged as text
  // instead and is checked there.
  EXPECT_EQ(args_of("engine_004674d0"), (std::vector<Words>{{0x20042000}}));
  std::vector<std::string> texts;
  for (const auto& logged : a.services.calls) {
    if (logged.name == "engine_004674d0") texts.push_back(logged.text);
  }
  EXPECT_EQ(texts, std::vector<std::string>{"hdgbob"});
}

TEST_F(Appearance, AReplayOrACareerCompetitionLevelCounts) {
  struct Case {
    std::uint8_t replay, competition;
    std::uint32_t mode, expected;
  };
  put_u32(0x561C90, 4);
  // A replay counts in mode 0 and without a competition. Otherwise both the competition byte of
  // level 4 and mode 1 are needed, so the same byte in mode 2 gives 0.
  for (const Case& c : {Case{1, 0, 0, 1}, Case{0, 0, 1, 0}, Case{0, 1, 1, 1}, Case{0, 1, 2, 0}}) {
    a.put<std::uint8_t>(0x560080, c.replay);
    a.put<std::uint8_t>(0x53C240 + 428 * 4, c.competition);
    put_u32(0x533F38, c.mode);
    // The bytes are widened to int for the message, since a uint8_t would be printed as a
    // character.
    EXPECT_EQ(call(kReplayLevel), c.expected) << int{c.replay} << int{c.competition} << c.mode;
  }
}

}  // namespace
}  // namespace plankrun::testing
