// The key-name lookups, the dot spacing, the banner line and the park file
// list, by retail address.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/pcplatform/mouse_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Calls = std::vector<Words>;

// Native addresses handed to call or method. The expectations fix the results of these routines,
// not the way they search.
constexpr std::uint32_t kTranslate = 0x4DC050;
constexpr std::uint32_t kCodeByName = 0x4DCBC0;
constexpr std::uint32_t kDotsToSpaces = 0x4DC090;
constexpr std::uint32_t kBanner = 0x4DC0C0;
constexpr std::uint32_t kParkList = 0x4DC3A0;

constexpr std::uint32_t kKeyTable = 0x54A3A8;
constexpr std::uint32_t kTexts = 0x8F8000;

// The table and its strings are written straight into the guest arena, so the lookups read them
// through guest addresses.
class KeyNames : public MouseFixture {
 protected:
  // Lays the key-name table: {pad buttons, key name, image name} records and
  // a record without a key name after them.
  struct Key {
    std::uint32_t buttons;
    const char* key;
    const char* image;
  };
  // Writes 12-byte records with the buttons as a halfword at +0, the key name's address at +4 and
  // the image name's at +8. Strings are laid 32 bytes apart from kTexts, so a name may have 31
  // characters at most. The image addresses come back in record order, which lets a test compare
  // pointers instead of text. Each call starts again at the first record and overwrites the former
  // table.
  std::vector<std::uint32_t> table(const std::vector<Key>& keys) {
    std::vector<std::uint32_t> images;
    std::uint32_t next = kTexts;
    const auto text = [&](const char* t) {
      a.put_text(next, t);
      const std::uint32_t at = next;
      next += 32;
      return at;
    };
    std::uint32_t record = kKeyTable;
    for (const Key& k : keys) {
      put_half(record, k.buttons);
      put_u32(record + 4, text(k.key));
      images.push_back(text(k.image));
      put_u32(record + 8, images.back());
      record += 12;
    }
    // A zero key-name address is the end mark. With three records it is at kKeyTable + 40, and the
    // entry behind it has its key name at +52.
    put_u32(record + 4, 0);
    // A record past the end that would match everything it is asked.
    put_u32(record + 16, text("ESC"));
    return images;
  }
  // Each asked name goes to the same address, so a lookup that hands back its own argument returns
  // 0x8F9000. A second call overwrites the first name.
  std::uint32_t name(const char* text) {
    a.put_text(0x8F9000, text);
    return 0x8F9000;
  }
};

TEST_F(KeyNames, TranslationTakesTheLastMatchIgnoringAsciiCase) {
  // "Esc" and "ESC" both match "esc", and the later record wins, which gives index 2.
  const auto images = table({{0x10, "Esc", "esc_image"}, {0x20, "Tab", "tab_image"}, {0x30, "ESC", "esc_two"}});
  struct Case {
    const char* asked;
    std::int32_t image;  // index into images, -1 for the name itself
  };
  // "ESC " and "Es" show that whole strings are compared, not prefixes. An unmatched name returns
  // the address that was passed in.
  const Case cases[] = {{"esc", 2}, {"tAB", 1}, {"ESC ", -1}, {"Es", -1}, {"Enter", -1}};
  for (const Case& c : cases) {
    const std::uint32_t asked = name(c.asked);
    EXPECT_EQ(call(kTranslate, asked), c.image < 0 ? asked : images[static_cast<std::size_t>(c.image)]) << c.asked;
  }
  // Bytes outside A..Z compare unchanged.
  table({{0x10, "\xC4", "upper"}});
  // 0xC4 and 0xE4 differ only by 0x20, the distance between upper and lower case in ASCII. A fold
  // that reached beyond A..Z would match them and return the image address.
  EXPECT_EQ(call(kTranslate, name("\xE4")), 0x8F9000u);
}

TEST_F(KeyNames, TheCodeLookupStoresTheFirstMatchingImagesButtons) {
  // Both arrow images match "Arrow" without regard to case, and the first record's 0x4000 is
  // stored. This is the reverse of the translation, where the last match wins.
  table({{0x4000, "Down", "ARROW"}, {0x1000, "Up", "arrow"}, {0x40, "Enter", "enter"}});
  constexpr std::uint32_t kOut = 0x8FA000;
  struct Case {
    const char* image;
    std::uint32_t stored;
  };
  const Case cases[] = {{"Arrow", 0x4000}, {"ENTER", 0x40}, {"arrows", 0xBEEF}};
  for (const Case& c : cases) {
    // The marker makes a failed lookup visible: for "arrows" the halfword at +4 must stay 0xBEEF.
    // The return value is 0 with or without a match, so it tells nothing.
    put_half(kOut + 4, 0xBEEF);
    EXPECT_EQ(method(kCodeByName, kOut, name(c.image)), 0u);
    EXPECT_EQ(u16(kOut + 4), c.stored) << c.image;
  }
}

TEST_F(KeyNames, DotsBecomeSpacesUpToTheTerminator) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {{"A.B.C", "A B C"}, {"none", "none"}, {"..", "  "}, {"", ""}};
  for (const Case& c : cases) {
    a.put_text(0x8FB000, c.before);
    // For "A.B.C" the terminator is at +5 and this dot at +6. It must survive, so the loop has to
    // end at the terminator, and for the empty string before it changes anything.
    put_byte(0x8FB000 + std::string(c.before).size() + 1, '.');  // past the terminator
    EXPECT_EQ(call(kDotsToSpaces, 0x8FB000), 0u);
    EXPECT_EQ(std::string(a.bytes(0x8FB000, 16).c_str()), c.after);
    EXPECT_EQ(u8(0x8FB000 + std::string(c.before).size() + 1), '.');
  }
}

TEST_F(KeyNames, TheBannerSetsTheMessageStyleAndDrawsOneLine) {
  // The banner text is reached through this word: its value, not its address, must arrive as the
  // third argument of the last call.
  put_u32(0x52EB08, 0x8FC000);
  EXPECT_EQ(call(kBanner), 0u);
  // The names are compared as one list, so an extra call or another order fails too.
  EXPECT_EQ(call_names(),
            (std::vector<std::string>{"engine_004734b0", "engine_004734f0", "engine_00473580", "engine_004739e0"}));
  EXPECT_EQ(args_of("engine_004734b0"), (Calls{{0}}));
  EXPECT_EQ(args_of("engine_004734f0"), (Calls{{192}}));
  EXPECT_EQ(args_of("engine_00473580"), (Calls{{150, 100, 25, 0}}));
  EXPECT_EQ(args_of("engine_004739e0"), (Calls{{256, 222, 0x8FC000, 0}}));
}

// The list object keeps its name block's address at +120 and a table of row text addresses from
// +124. kIds is a parallel array with one id for each row.
class ParkList : public MouseFixture {
 protected:
  static constexpr std::uint32_t kList = 0x900000;
  static constexpr std::uint32_t kIds = 0x901000;
  static constexpr std::uint32_t kBlock = 0x910000;

  ParkList() {
    a.host.answers["alloc"] = kBlock;
    put_u32(0x52EB28, 0x902000);  // the text of an empty list
  }
  // The file search finds the names: each goes into the next slot of the
  // block and its address into the row table, as the host's seam does.
  void files(const std::vector<std::string>& names) {
    // The answer is one more than the number of names: four names give 5, and none gives 1.
    a.host.answers["engine_004f6560"] = static_cast<std::uint32_t>(names.size() + 1);
    // The names are captured by value because the hook runs later, when the vector passed to files
    // is already gone.
    a.host.during = [this, names](const SeenCall& call) {
      if (call.name != "engine_004f6560") return;
      for (std::size_t i = 0; i < names.size(); ++i) {
        // Slots are 260 bytes apart, so the second name is at kBlock + 260.
        const auto slot = static_cast<std::uint32_t>(kBlock + 260 * i);
        a.put_text(slot, names[i]);
        put_u32(kList + 124 + 4 * static_cast<std::uint32_t>(i), slot);
      }
    };
  }
  std::string row(std::uint32_t i) const { return a.bytes(u32(kList + 124 + 4 * i), 64).c_str(); }
};

TEST_F(ParkList, FoundFilesBecomeRowsWithoutTheirExtension) {
  // The cut is at the first dot, so "b.c.x" becomes "b", and "gamma" without a dot stays whole.
  // The last name has its dot after 40 characters, so the length limit takes effect first.
  files({"alpha.x", "b.c.x", "gamma", std::string(40, 'n') + ".prk"});
  EXPECT_EQ(call(kParkList, kList, kIds, 6), 0u);
  EXPECT_EQ(args_of("alloc"), (Calls{{6 * 260, 0, 1, 0}}));
  EXPECT_EQ(u32(kList + 120), kBlock);
  EXPECT_EQ(args_of("engine_004f6560"), (Calls{{0x54A65C, kList + 124, 6, kBlock, 0}}));
  EXPECT_EQ(args_of("printf_log"), (Calls{{0x54A640}}));
  const char* const rows[] = {"alpha", "b", "gamma"};
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(row(i), rows[i]);
    EXPECT_EQ(i32(kIds + 4 * i), static_cast<std::int32_t>(i));
  }
  EXPECT_EQ(row(3), std::string(31, 'n'));  // cut to 31 characters
  // Rows without a file share one text address and have the id -1, so no row of the six keeps an
  // old value.
  for (std::uint32_t i = 4; i < 6; ++i) {
    EXPECT_EQ(u32(kList + 124 + 4 * i), 0x5252F0u);
    EXPECT_EQ(i32(kIds + 4 * i), -1);
  }
}

TEST_F(ParkList, NoFileShowsTheEmptyListRow) {
  files({});
  EXPECT_EQ(call(kParkList, kList, kIds, 5), 0u);
  // Row 0 takes the address stored at 0x52EB28. Its id 1000 differs both from a file's row index
  // and from the -1 of an unused row.
  EXPECT_EQ(u32(kList + 124), 0x902000u);
  EXPECT_EQ(i32(kIds), 1000);
  for (std::uint32_t i = 1; i < 5; ++i) {
    EXPECT_EQ(u32(kList + 124 + 4 * i), 0x5252F0u);
    EXPECT_EQ(i32(kIds + 4 * i), -1);
  }
}

}  // namespace
}  // namespace plankrun::testing
