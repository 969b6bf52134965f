// The card's directory by retail address over a card folder: the scan and
// its classification by label, the display names from the save headers, the
// queries, and the save-name scheme.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/runtime/mmu/card_fixture.h"

namespace plankrun::testing {
namespace {

using Names = std::vector<std::string>;

class CardDirectory : public CardFixture {};

TEST_F(CardDirectory, TheScanKeepsEachTypeByTheLabelThatBeginsItsName) {
  struct Case {
    std::uint32_t filter;
    Names names;
    std::vector<std::uint32_t> types;
    Names displays;
  };
  for (const Case& c : {Case{0, {"ZDCAREERbob.sav", "zdreplayRun.sav", "ZDPARKmine.sav"}, {1, 2, 3}, {"bob", "Run", "mine"}},
                        Case{2, {"zdreplayRun.sav"}, {2}, {"Run"}},
                        Case{3, {"ZDPARKmine.sav"}, {3}, {"mine"}}}) {
    folder.files.clear();
    folder.seen.clear();
    put_save("ZDCAREER", "bob", Bytes(128));
    folder.put("xZDCAREER.sav", build_card_save({.title = "ZDCAREERx"}));  // the label is not at the start
    put_save("zdreplay", "Run", Bytes(128));                       // letter case does not matter
    folder.put("notes.txt", {});                                    // not a save file
    put_save("ZDPARK", "mine", Bytes(128));
    EXPECT_EQ(scan(c.filter), 0u) << c.filter;
    ASSERT_EQ(count(), c.names.size()) << c.filter;
    for (std::uint32_t i = 0; i < count(); ++i) {
      EXPECT_EQ(record_name(i), c.names[i]) << c.filter;
      EXPECT_EQ(u32(kManager + 2224 + 4 * i), c.types[i]) << c.filter;
      EXPECT_EQ(display(i), c.displays[i]) << c.filter;
      EXPECT_EQ(u32(kManager + 4 + 148 * i + 132), 8192u);
    }
    EXPECT_EQ(u32(kManager + 2848), 11u);  // four .sav files of one block each
    // Every listed replay reports its one block.
    const auto asserted = card_assertions();
    EXPECT_EQ(std::count(asserted.begin(), asserted.end(), 0x535234u), c.filter == 3 ? 0 : 1);
    EXPECT_EQ(folder.calls("crt_findfirst").at(0).text, "*.sav");
  }
}

TEST_F(CardDirectory, SixteenFilesListOnlyTheFirstFifteenAndNoBlockIsFree) {
  for (int i = 0; i < 16; ++i) put_save("ZDCAREER", "s" + std::to_string(i), Bytes(128));
  EXPECT_EQ(scan(), 0u);
  EXPECT_EQ(count(), 15u);
  EXPECT_EQ(record_name(14), "ZDCAREERs14.sav");
  EXPECT_EQ(u32(kManager + 2848), 0u);
  // The table stays linked and ends at the last record.
  EXPECT_EQ(u32(kManager + 4 + 136), kManager + 4 + 148);
  EXPECT_EQ(u32(kManager + 4 + 148 * 14 + 136), 0u);
}

TEST_F(CardDirectory, BrokenHeadersGiveBoundedNamesOrAFailedScan) {
  // A title with no NUL in its field is cut to the display name's slot.
  Bytes header = build_card_save({});
  std::fill(header.begin() + 4, header.begin() + 96, 'x');
  std::copy_n("ZDCAREER", 8, header.begin() + 4);
  folder.put("ZDCAREERlong.sav", header);
  folder.put("ZDCAREERshort.sav", build_card_save({.title = "ZD"}));  // a title shorter than its label
  EXPECT_EQ(scan(), 0u);
  EXPECT_EQ(display(0), std::string(32, 'x'));
  EXPECT_EQ(display(1), "");

  // A file with no header at all fails the scan; the count stands.
  folder.put("ZDCAREERempty.sav", {});
  EXPECT_EQ(scan(), 0xFFFFFFFFu);
  EXPECT_EQ(count(), 3u);

  // An empty folder lists nothing and frees every block.
  folder.files.clear();
  EXPECT_EQ(scan(), 0u);
  EXPECT_EQ(count(), 0u);
  EXPECT_EQ(u32(kManager + 2848), 15u);
}

TEST_F(CardDirectory, QueriesAnswerFromTheListedFiles) {
  put_save("ZDCAREER", "bob", Bytes(128), 50);
  put_save("ZDREPLAY", "run", Bytes(128), 90);
  put_save("ZDCAREER", "amy", Bytes(128), 90);
  ASSERT_EQ(scan(), 0u);
  a.put_text(kName, "ZDREPLAYrun.sav");
  EXPECT_EQ(method(0x4746D0, kManager, kName), 1u);
  EXPECT_EQ(method(0x4745D0, kManager, kName), 1u);
  a.put_text(kName, "ZDREPLAYRUN.sav");  // names are compared byte for byte
  EXPECT_EQ(method(0x4746D0, kManager, kName), 0xFFFFFFFFu);
  a.put_text(kName, "amy");
  EXPECT_EQ(method(0x474380, kManager, kName), 1u);
  EXPECT_EQ(method(0x4744A0, kManager, kName, 2), 0u);  // its own name
  EXPECT_EQ(method(0x4741F0, kManager, 1), 2u);
  EXPECT_EQ(method(0x474A50, kManager, 1), 2u);
  EXPECT_EQ(method(0x474250, kManager, 2), kManager + 4 + 296);

  // The newest by time; of equal times the first listed; a failed stat is skipped.
  EXPECT_EQ(method(0x473F30, kManager), 1u);
  folder.find("ZDREPLAYrun.sav")->stat_fails = true;
  EXPECT_EQ(method(0x473F30, kManager), 2u);

  a.put_text(0x630000, "old");
  method(0x474AE0, kManager, 1, 0x630000, 0x630100);
  EXPECT_EQ(a.memory.cstring(0x630000, 16), "A replay");
  EXPECT_EQ(u32(0x630100), 1u);

  // A pending park save names every entry after the park.
  put_u32(0x6A1420, 7680);
  EXPECT_EQ(method(0x4742E0, kManager, 40), 0x53D7B4u);
  put_u32(0x6A1420, 0);
  folder.seen.clear();
  EXPECT_EQ(method(0x4742E0, kManager, 40), kManager + 2344 + 33 * 40);
  EXPECT_EQ(card_assertions(), (std::vector<std::uint32_t>{0x5351B4}));

  EXPECT_EQ(method(0x475660, kManager, 0), 1u);
  EXPECT_EQ(folder.names(), (Names{"ZDREPLAYrun.sav", "ZDCAREERamy.sav"}));
  EXPECT_EQ(method(0x475660, kManager, 0), 0u);  // already gone
}

TEST_F(CardDirectory, NameCodesRunThroughDigitsThenLetters) {
  struct Encoded {
    std::uint32_t value;
    const char* text;
  };
  for (const Encoded& e : {Encoded{0x3FF, "VV"}, Encoded{33, "11"}, Encoded{10, "0A"}, Encoded{0, "00"}}) {
    a.put_text(kName, "--!");
    call(0x474100, kName, e.value);
    EXPECT_EQ(a.memory.cstring(kName, 4), std::string(e.text) + "!") << e.value;
  }
  struct Code {
    const char* name;
    std::uint32_t code;
  };
  for (const Code& c : {Code{"ZDCARD0000GA1", 330}, Code{"ZDCARD0000G51", 495}, Code{"ZDCARD0000G", 330}}) {
    a.put_text(kManager + 4, c.name);
    EXPECT_EQ(method(0x474010, kManager, 0), c.code) << c.name;
  }
}

TEST_F(CardDirectory, ANewNameTakesTheFirstFreeCodeAfterTheNewestFile) {
  a.put_text(kName, "bob");
  folder.rand_values = {2, 25};
  method(0x4747D0, kManager, 0x640000, 1, kName);  // no listed file: code 1
  EXPECT_EQ(a.memory.cstring(0x640000, 32), "ZDCARD0000G01.sav");
  EXPECT_EQ(card_assertions(), (std::vector<std::uint32_t>{0x53519C}));
  EXPECT_EQ(folder.calls("rand").at(0).args, (std::vector<std::uint32_t>{26}));

  // The newest file's character '1' reads as 33 x 11 = 363; 364 ("BC") is
  // taken, so 365 ("BD").
  folder.put("ZDCARD0000V11", build_card_save({}), 9);
  folder.put("ZDCARD0000VBC", build_card_save({}), 1);
  a.put_text(kManager + 4, "ZDCARD0000V11");
  a.put_text(kManager + 4 + 148, "ZDCARD0000VBC");
  put_u32(kManager + 2840, 2);
  method(0x4747D0, kManager, 0x640000, 2, kName);
  EXPECT_EQ(a.memory.cstring(0x640000, 32), "ZDCARD0000VBD.sav");

  a.put_text(kName, "kat");
  folder.rand_values = {0, 1};
  call(0x474950, kName, 0x650000);
  EXPECT_EQ(a.memory.cstring(0x650000, 8), "kABt");
}

TEST_F(CardDirectory, ALengthThatIsNotWholeSectorsTouchesNoFile) {
  put_u32(0x54B304, 3);
  EXPECT_EQ(call(0x4E8F90, kBuffer, 0, 200), 0u);
  EXPECT_EQ(call(0x4E9000, kBuffer, 0, 200), 0u);
  EXPECT_TRUE(folder.seen.empty());
}

}  // namespace
}  // namespace plankrun::testing
