// Dynamic logos: the size slot of a name, the search that tests its match
// before it stops at its start, the merged lists of two players, and the
// load that gives each logo material the next logo of its slot from the
// logo folder, the current folder given back after.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/pcplatform/pc_kit.h"
#include "tests/runtime/bitkit/bit_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using runtime::pcplatform::engine_service_name;
using Calls = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kMatches = 0x4321D0, kNext = 0x432250, kLoadAll = 0x432330;
constexpr std::uint32_t kPlayers = 0x533F3C, kLogoLists = 0x53A524, kMaterialKeys = 0x539E1C;
constexpr std::uint32_t kMerged = 0x7FF01A00, kSavedFolder = 0x7FF01700, kLogoFolder = 0x52835C;
constexpr std::uint32_t kNames = 0x750000, kLists = 0x760000, kMaterials = 0x770000, kFolder = 0x780000;

class DynamicLogos : public BitArena {
 protected:
  DynamicLogos() {
    text(kFolder, "previous");
    a.host.answers[engine_service_name(0x4496F0)] = kFolder;
    a.host.during = [this, serve = a.host.during](const SeenCall& call) {
      if (call.name == engine_service_name(0x4B18A0)) a.host.answers[call.name] = call.args.at(0) == 0 ? 2 : 5;
      if (call.name == engine_service_name(0x4B2030)) a.host.answers[call.name] = materials[call.args.at(0)];
      serve(call);
    };
  }

  void text(std::uint32_t address, const std::string& s) { a.memory.write(address, s.c_str(), s.size() + 1); }
  // A list of names ended by a 0 word; the names are laid 32 bytes apart.
  std::uint32_t names(std::uint32_t list, const std::vector<std::string>& list_names) {
    for (std::size_t i = 0; i < list_names.size(); ++i) {
      const std::uint32_t name = kNames + 32 * next_name_++;
      text(name, list_names[i]);
      put_u32(list + 4 * static_cast<std::uint32_t>(i), name);
    }
    put_u32(list + 4 * static_cast<std::uint32_t>(list_names.size()), 0);
    return list;
  }
  void character_list(std::uint32_t character, std::uint32_t list) { put_u32(kLogoLists + 368 * character, list); }
  // A logo material key whose scene material spans `width` texels (0: no material).
  void material(std::uint32_t index, std::uint32_t key, std::uint32_t width) {
    const std::uint32_t m = kMaterials + 16 * index;
    for (const std::uint32_t offset : {0u, 4u, 8u, 10u}) put_u8(m + offset, 10);
    put_u8(m + 8, 10 + width - 1);
    materials[key] = width == 0 ? 0 : m;
    put_u32(kMaterialKeys + 4 * index, key);
    put_u32(kMaterialKeys + 4 * (index + 1), 0);
  }
  std::vector<std::string> loaded() const {
    std::vector<std::string> out;
    for (const auto& args : args_of(engine_service_name(0x4674D0))) out.push_back(a.memory.cstring(args.at(1), 64));
    return out;
  }

  std::map<std::uint32_t, std::uint32_t> materials;

 private:
  std::uint32_t next_name_ = 0;
};

TEST_F(DynamicLogos, ANameBelongsToTheSlotOfTheDigitBeforeItsDot) {
  struct Case {
    const char* name;
    std::uint32_t slot, matches;
    bool reported;
  };
  const Case cases[] = {{"deck1.bmp", 0, 1, false}, {"deck1.bmp", 1, 0, false}, {"deck4.x.bmp", 3, 1, false},
                        {"a2.b3.bmp", 1, 1, false}, {"logo2", 1, 1, true},      {"logo2", 0, 0, true}};
  for (const Case& c : cases) {
    forget_calls();
    text(kNames, c.name);
    EXPECT_EQ(call(kMatches, kNames, c.slot), c.matches) << c.name << " " << c.slot;
    EXPECT_EQ(assertions(), c.reported ? std::vector<std::uint32_t>{0x5282C4} : std::vector<std::uint32_t>{}) << c.name;
  }
}

TEST_F(DynamicLogos, TheSearchTestsItsMatchBeforeItStopsAtItsStart) {
  const std::uint32_t list = names(kLists, {"a1.bmp", "b2.bmp", "c1.bmp", "d3.bmp"});
  EXPECT_EQ(call(kNext, list, list, 0), list + 8);      // entries 1, 2 ...
  EXPECT_EQ(call(kNext, list + 8, list, 0), list);      // past the end to the wrap entry
  EXPECT_EQ(call(kNext, list + 4, list + 4, 1), list + 4);  // its only match answers itself
  EXPECT_EQ(call(kNext, list, list, 3), 0u);
  EXPECT_EQ(call(kNext, 0, list, 0), 0u);
  const std::uint32_t head_only = names(kLists + 0x100, {"a1.bmp", "b2.bmp"});
  EXPECT_EQ(call(kNext, head_only, head_only, 0), head_only);  // found after the wrap
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(call(kNext, list, list, 4), 0u);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52830C});
}

TEST_F(DynamicLogos, ANameWithoutAnEndOrASearchThatNeverComesBackStopsWithAClearLine) {
  auto& kit = kits->bit_kit;
  // A name of 2^20 + 16 letters, no dot and no terminating 0 within the limit.
  const std::uint32_t endless = 0x1000000;
  text(endless, std::string((std::size_t{1} << 20) + 16, 'a'));
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit.logo_name_matches(endless, 0); }),
            "endless loop in DynamicLogo_NameMatches: the logo name did not end within 1048576 steps");
  // Starting at the list's terminator, with no name of the slot, the walk
  // wraps round the list without ever meeting its start again.
  const std::uint32_t list = names(kLists, {"a2.bmp", "b3.bmp"});
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit.logo_next(list + 8, list, 0); }),
            "endless loop in DynamicLogo_FindNext: the logo list did not end within 1048576 steps");
}

TEST_F(DynamicLogos, EveryFirstSlotMaterialOfOnePlayerGetsTheSecondName) {
  put_u32(kPlayers, 1);
  character_list(2, names(kLists, {"one1.bmp", "two1.bmp", "three2.bmp"}));
  material(0, 0x1111, 32);
  material(1, 0x2222, 32);
  for (const std::uint32_t steps : {0u, 3u}) {
    forget_calls();
    a.host.answers["rand"] = steps;
    call(kLoadAll);
    EXPECT_EQ(loaded(), (std::vector<std::string>{"two1.bmp", "two1.bmp"})) << steps;
    EXPECT_EQ(args_of("rand"), (Calls{{10}, {10}, {10}, {10}}));
  }
  const Calls folders = args_of(engine_service_name(0x449700));
  EXPECT_EQ(folders, (Calls{{kLogoFolder}, {kSavedFolder}, {kLogoFolder}, {kSavedFolder}}));
  EXPECT_EQ(a.memory.cstring(kSavedFolder, 64), "previous");
  const Calls bitmaps = args_of(engine_service_name(0x4674D0));
  EXPECT_EQ(bitmaps.front().front(), 0x1111u);
  EXPECT_EQ(bitmaps.back().front(), 0x2222u);
}

TEST_F(DynamicLogos, MaterialsOfOneSlotTakeSuccessiveLogosAndOddOnesAreSkippedOrReported) {
  put_u32(kPlayers, 1);
  character_list(2, names(kLists, {"a1.bmp", "b1.bmp", "c4.bmp", "d1.bmp", "e4.bmp"}));
  material(0, 0x10, 32);
  material(1, 0x20, 0);    // no scene material: skipped
  material(2, 0x30, 128);
  material(3, 0x40, 32);
  material(4, 0x50, 50);   // an odd width: reported, slot 0
  material(5, 0x60, 128);
  a.host.answers["rand"] = 1;  // each slot starts one match after its first
  call(kLoadAll);
  // Slot 0's first match is b1 and it starts at d1; slot 3's first is c4 and
  // it starts at e4. Each search wraps to the slot's first match, so a1,
  // before it, is never taken.
  EXPECT_EQ(loaded(), (std::vector<std::string>{"b1.bmp", "c4.bmp", "d1.bmp", "b1.bmp", "e4.bmp"}));
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x528364});
}

TEST_F(DynamicLogos, TwoPlayersListsAreMergedInTurnUpTo98Names) {
  put_u32(kPlayers, 2);
  std::vector<std::string> first, second;
  for (int i = 0; i < 60; ++i) {
    first.push_back("p" + std::to_string(i) + "1.bmp");
    second.push_back("q" + std::to_string(i) + "1.bmp");
  }
  const std::uint32_t a_list = names(kLists, first), b_list = names(kLists + 0x1000, second);
  character_list(2, a_list);
  character_list(5, b_list);
  call(kLoadAll);
  for (std::uint32_t i = 0; i < 98; ++i) {
    const std::uint32_t from = (i % 2 == 0 ? a_list : b_list) + 4 * (i / 2);
    ASSERT_EQ(u32(kMerged + 4 * i), u32(from)) << i;
  }
  EXPECT_EQ(u32(kMerged + 4 * 98), 0u);

  // A shorter list leaves the rest to the longer one.
  names(kLists, {"x1.bmp"});
  names(kLists + 0x1000, {"y1.bmp", "z1.bmp", "w1.bmp"});
  call(kLoadAll);
  std::vector<std::string> merged;
  for (std::uint32_t i = 0; u32(kMerged + 4 * i) != 0; ++i) merged.push_back(a.memory.cstring(u32(kMerged + 4 * i), 16));
  EXPECT_EQ(merged, (std::vector<std::string>{"x1.bmp", "y1.bmp", "z1.bmp", "w1.bmp"}));
}

}  // namespace
}  // namespace plankrun::testing
