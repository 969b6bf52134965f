// The level picture through its natives: the slide of the old picture and
// its settling, a selection of the current level, the load order of the
// pictures (live ring and scripted), arriving pictures loaded and greyed,
// the missing placeholder, the lock texts and the draw order.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/goalscreens/goal_arena.h"

namespace plankrun::testing {
namespace {

using WordLists = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kConstruct = 0x45B950, kDelete = 0x45BD30, kUpdate = 0x45BE00, kLockText = 0x45C050;
constexpr std::uint32_t kDraw = 0x45C1E0, kSelect = 0x45C360;
constexpr std::uint32_t kPicture = 0x20000000;
constexpr std::uint32_t kImage = 0x21000000;  // image i at kImage + 0x100 * i
// The fixture sets this word to 1, which makes the levels available. The cases about locked levels
// put it back to 0 before they call the native.
constexpr std::uint32_t kAllOpen = 0x56A8E4;

std::uint32_t image(std::uint32_t level) { return kImage + 0x100 * level; }

class LevelPicture : public GoalArena {
 protected:
  LevelPicture() {
    put_u32(kAllOpen, 1);  // every level available unless a case says otherwise
    // Level records lie 428 bytes apart, with the address of the picture's name at +0x30. Level 6,
    // for example, has its record at 0x53C240 + 2568 and its name "pic6" at 0x20100000 + 0x180.
    for (std::uint32_t l = 0; l < 14; ++l) {
      put_u32(0x53C240 + 428 * l + 0x30, 0x20100000 + 0x40 * l);
      put_text(0x20100000 + 0x40 * l, "pic" + std::to_string(l));
    }
  }

  // A picture as the constructor leaves it (64 x 48, current level 3).
  void lay_picture(std::int32_t mode = 0) {
    put_u32(kPicture, 0x518B50);
    put_u32(kPicture + 40, static_cast<std::uint32_t>(mode));
    put_u32(kPicture + 460, 64);
    put_u32(kPicture + 464, 48);
    put_u32(kPicture + 472, 3);
    // -1 in +480 means that no level is waiting. A selection stores the chosen level here and the
    // next update starts the slide to it.
    put_u32(kPicture + 480, 0xFFFFFFFF);
    // Half of the 64 x 48 size: the offset from the picture's corner to its centre, where the draw
    // places the images.
    put_u32(kPicture + 604, 32);
    put_u32(kPicture + 608, 24);
    // Slot i at +488 holds the image of level i. Word +12 of an image is its scale, with 4096 as
    // the resting value that the slide later restores.
    for (std::uint32_t i = 0; i < 14; ++i) {
      put_u32(kPicture + 488 + 4 * i, image(i));
      put_u32(image(i) + 12, 4096);
      lay_object(image(i));
    }
  }
  std::int32_t field(std::uint32_t offset) const { return a.i32(kPicture + offset); }
};

// A selection only records the level; the updates do the moving. The first update makes the chosen
// level current and keeps the former one at +476 as the picture that slides away. The following
// updates move it by growing steps: for direction 1 the positions 1, 3, 7, 14 are steps of 1, 2,
// 4, 7. Direction 0 goes the other way with steps of its own, so its positions are not a mirror
// image.
TEST_F(LevelPicture, TheOldPictureSlidesOffFasterAndSettles) {
  struct Case {
    std::int32_t direction;
    std::vector<std::int32_t> positions;  // after each update, the last one settling
  };
  const std::vector<Case> cases = {{1, {1, 3, 7, 14, 25, 42, 68, 108}}, {0, {-1, -4, -10, -20, -36, -61, -100}}};
  for (const Case& c : cases) {
    lay_picture();
    // +468 is the slide's state: 0 at rest, 1 sliding, 2 settling. lay_picture does not write it,
    // so a case has to clear it before it selects.
    put_u32(kPicture + 468, 0);
    method(kSelect, kPicture, 5, c.direction);
    EXPECT_EQ(field(480), 5);
    method(kUpdate, kPicture);  // the slide starts
    EXPECT_EQ(field(468), 1);
    EXPECT_EQ(field(472), 5);
    EXPECT_EQ(field(476), 3);
    for (std::size_t i = 0; i < c.positions.size(); ++i) {
      method(kUpdate, kPicture);
      // lay_picture does not reset the position at +612 either. The second case still begins at -1
      // after the first one ended at 108, so the natives must start a slide from 0 themselves.
      EXPECT_EQ(field(612), c.positions[i]) << c.direction << " " << i;
      // State 2 is expected at the last listed position and not before: 68 is still sliding while
      // 108 has settled, and likewise -61 and -100.
      EXPECT_EQ(field(468), i + 1 == c.positions.size() ? 2 : 1) << c.direction << " " << i;
    }
    // The old image grows by 400 with each moving update, including the one that settles. Eight
    // updates give 4096 + 3200 = 7296 and seven give 6896.
    EXPECT_EQ(a.i32(image(3) + 12), 4096 + 400 * static_cast<std::int32_t>(c.positions.size()));
    // Settling lasts one more update in state 2. The update after that returns to rest and puts
    // the old image's scale back to 4096, so that it has its normal size when it is shown again.
    method(kUpdate, kPicture);
    EXPECT_EQ(field(468), 2);
    method(kUpdate, kPicture);
    EXPECT_EQ(field(468), 0);
    EXPECT_EQ(a.i32(image(3) + 12), 4096);
  }
}

TEST_F(LevelPicture, SelectingTheCurrentLevelChangesNothing) {
  lay_picture(1);
  // With the levels no longer all open, a selection that went on to work out the lock text could
  // raise the flag at +376. The flag at +620 starts at 1 for the same purpose: either one changing
  // would show that the early return was missed.
  put_u32(kAllOpen, 0);
  put_u32(kPicture + 620, 1);
  put_u8(kPicture + 376, 0);
  forget_calls();
  method(kSelect, kPicture, 3, 0);
  EXPECT_EQ(field(480), -1);
  EXPECT_EQ(field(620), 1);
  EXPECT_EQ(u8(kPicture + 376), 0u);
  EXPECT_TRUE(call_names().empty());
}

TEST_F(LevelPicture, ConstructionQueuesThePicturesNearestFirst) {
  put_u32(0x56DB4C, 0x22000000);
  a.host.answers[engine(0x449030)] = 5000;
  a.host.answers["alloc"] = 0x23000000;
  // The same block is handed out for each image, so the writes of all the images land on
  // 0x24000000. The slots are therefore told apart by their tickets at +548, not by their image
  // addresses.
  a.host.answers["operator_new"] = 0x24000000;
  a.host.answers[engine(0x457540)] = 0x24000000;
  a.host.answers[engine(0x457820)] = 64;
  a.host.answers[engine(0x457830)] = 48;
  a.host.answers["sprite_construct"] = 0x25000000;
  int queued = 0;
  // The hook runs while a recorded call is being answered. That lets it fill the order array at
  // the address the native passed and give each queued picture a ticket of its own, from 0x100
  // upward.
  a.host.during = [&](const SeenCall& seen) {
    if (seen.name == engine(0x4B51B0)) {
      // The spooler's ring order, written where the native asked.
      const std::uint32_t order[14] = {6, 7, 5, 8, 4, 9, 3, 10, 2, 11, 1, 12, 0, 13};
      for (std::uint32_t k = 0; k < 14; ++k) put_u32(seen.args[0] + 4 * k, order[k]);
    }
    if (seen.name == engine(0x4B5370)) a.host.answers[seen.name] = 0x100 + static_cast<std::uint32_t>(queued++);
  };
  EXPECT_EQ(method(kConstruct, kPicture, 6, 0, 10, 20, -1, -1), kPicture);
  // The arguments are the array to fill, the number of levels and the level to start from. With a
  // live host the array lies at 0x7FF0E400, apart from the line at 0x7FF00400 in which the names
  // are passed.
  EXPECT_EQ(args_of(engine(0x4B51B0)), (WordLists{{0x7FF0E400, 14, 6}}));
  const auto texts = texts_of(engine(0x4B5370));
  ASSERT_EQ(texts.size(), 14u);
  EXPECT_EQ(texts[0], "pic6");
  EXPECT_EQ(texts[1], "pic7");
  EXPECT_EQ(texts[2], "pic5");
  EXPECT_EQ(texts[13], "pic13");
  EXPECT_EQ(args_of(engine(0x4B5370))[0], (std::vector<std::uint32_t>{0x22000000, 0x7FF00400, 0, 1, 0xFFFFFFFF}));
  // Tickets are stored by level, not by place in the queue. Level 6 is queued first and gets
  // 0x100, level 0 is thirteenth and gets 0x10C, and level 13 is last and gets 0x10D.
  EXPECT_EQ(u32(kPicture + 548 + 4 * 6), 0x100u);
  EXPECT_EQ(u32(kPicture + 548 + 4 * 13), 0x10Du);
  EXPECT_EQ(u32(kPicture + 548 + 4 * 0), 0x10Cu);
  // The placeholder read once, copied into every image, freed.
  EXPECT_EQ(count_of(engine(0x457540)), 14);
  EXPECT_EQ(args_of(engine(0x457540))[0], (std::vector<std::uint32_t>{0x24000000, 0x23000000, 0, 64, 64}));
  EXPECT_EQ(args_of("mem_delete"), (WordLists{{0x23000000}}));
  EXPECT_EQ(u32(kPicture), 0x518B50u);
  EXPECT_EQ(field(460), 64);
  EXPECT_EQ(field(604), 32);
  EXPECT_EQ(field(608), 24);
  EXPECT_EQ(field(480), -1);
  EXPECT_EQ(u8(0x25000000 + 10), 0u);  // the second sprite, anchored left
  EXPECT_EQ(u8(0x24000000 + 11), 1u);
  EXPECT_EQ(u32(kPicture + 44 + 48), 4096u);
  EXPECT_EQ(u8(kPicture + 376), 0u);  // available: no lock text
}

// In a replay the scripted words supply the order, and the array address is 0x7FF00400 instead of
// the live one. The ring goes on from level 0 to level 13, so the seventh name queued is "pic13".
// The first two scripted tickets belong to levels 2 and 3, the first two in the order.
TEST_F(LevelPicture, WithoutAHostTheLoadOrderIsScripted) {
  replay();
  script(engine(0x4B51B0), {2, 3, 1, 4, 0, 5, 13, 6, 12, 7, 11, 8, 10, 9});
  script(engine(0x4B5370), {0x200, 0x201});
  goals().levelpic_construct(kPicture, 2, 0, 0, 0, -1, -1);
  EXPECT_EQ(args_of(engine(0x4B51B0)), (WordLists{{0x7FF00400, 14, 2}}));
  EXPECT_EQ(texts_of(engine(0x4B5370))[6], "pic13");
  EXPECT_EQ(u32(kPicture + 548 + 4 * 2), 0x200u);
  EXPECT_EQ(u32(kPicture + 548 + 4 * 3), 0x201u);
}

// An empty placeholder and one the open cannot open (size -1, which also
// says so on the log) are both missing: nothing is allocated for them.
TEST_F(LevelPicture, WithoutThePlaceholderTheImagesStayEmptyAndArrivalsAreFreed) {
  put_text(0x52DFE8, "LEVPIC.BMP");
  const std::string reason =
      "kits: the level picture placeholder \"LEVPIC.BMP\" could not be opened; no level picture is shown\n";
  const struct {
    std::uint32_t size;
    bool reported;
  } cases[] = {{0, false}, {0xFFFFFFFF, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    forget_calls();
    a.host.answers["operator_new"] = 0x24000000;
    a.host.answers[engine(0x449030)] = c.size;
    ::testing::internal::CaptureStderr();
    goals().levelpic_construct(kPicture, 0, 0, 0, 0, -1, -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find(reason) != std::string::npos, c.reported);
    // Both sizes raise the same assertion; the log line on stderr is what tells a failed open from
    // an empty file.
    EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52DFBC}));
    EXPECT_EQ(count_of("alloc"), 0);
    EXPECT_EQ(count_of(engine(0x449230)), 0);
    EXPECT_EQ(count_of(engine(0x457540)), 0);
    for (std::uint32_t i = 0; i < 14; ++i) EXPECT_EQ(u32(kPicture + 488 + 4 * i), 0u);
    forget_calls();
    // Each ticket now reports an arrived picture. With no image to load it into, the data still
    // has to be freed, which gives 14 deletes and no load.
    a.host.answers[engine(0x4B58A0)] = 1;
    a.host.answers[engine(0x4B5990)] = 0x26000000;
    method(kUpdate, kPicture);
    EXPECT_EQ(count_of("mem_delete"), 14);
    EXPECT_EQ(count_of("picture_load"), 0);
  }
}

TEST_F(LevelPicture, ArrivedPicturesAreLoadedAndGreyedWhenNotAvailable) {
  lay_picture(0);
  put_u32(kAllOpen, 0);  // in mode 0 levels 0..3 are open
  a.host.during = [&](const SeenCall& seen) {
    // Answers yes for tickets 2 and 9 alone. The loop below makes ticket i stand for level i, so
    // these are an open level and a locked one.
    if (seen.name == engine(0x4B58A0)) a.host.answers[seen.name] = seen.args[1] == 2 || seen.args[1] == 9;
  };
  for (std::uint32_t i = 0; i < 14; ++i) put_u32(kPicture + 548 + 4 * i, i);
  a.host.answers[engine(0x4B5990)] = 0x26000000;
  method(kUpdate, kPicture);
  // Both pictures are loaded from the arrived data, but only level 9 is greyed, and the data is
  // freed after either load.
  EXPECT_EQ(args_of(vcall(2)), (WordLists{{image(2), 0x26000000}, {image(9), 0x26000000}}));
  EXPECT_EQ(args_of(engine(0x457810)), (WordLists{{image(9)}}));
  EXPECT_EQ(args_of("mem_delete"), (WordLists{{0x26000000}, {0x26000000}}));
  // An arrival without data raises an assertion per picture and frees nothing. Two assertions also
  // show that the tickets of levels 2 and 9 are still asked about after their first arrival.
  a.host.answers[engine(0x4B5990)] = 0;
  forget_calls();
  method(kUpdate, kPicture);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52DFF8, 0x52DFF8}));
  EXPECT_EQ(count_of("mem_delete"), 0);
}

TEST_F(LevelPicture, TheLockTextSaysWhatTheLevelNeeds) {
  // Stores a text and points the given word at it. Words 4 apart get texts 0x100 bytes apart, so
  // 0x52E944 leads to 0x20225100 and 0x52E948 to 0x20225200, and the texts cannot overlap.
  const auto pointer = [&](std::uint32_t word, const std::string& text) {
    const std::uint32_t at = 0x20200000 + (word & 0xFFF) * 0x40;
    put_text(at, text);
    put_u32(word, at);
  };
  pointer(0x52E944, "Park locked");
  pointer(0x52E948, "Finish the career");
  pointer(0x52EA14, "Extra level");
  pointer(0x52E94C, "Needs $%d");
  pointer(0x52E950, "Needs the medals");
  pointer(0x52E954, "Needs %d medals");
  pointer(0x52E958, "to open");
  pointer(0x52E95C, "A very long lock text that runs past the line's room");
  put_u32(kAllOpen, 0);
  struct Case {
    std::int32_t mode, level;
    std::int32_t cash, medals;  // what the level's record asks
    std::string line1, line2;
  };
  // Levels 13 and 11 have texts of their own whatever the record asks. For level 6 in mode 1 the
  // cash comes out as a number, one medal takes the text without a number and three medals the one
  // with it. Mode 0 shows the long text, cut to 31 characters so that it fits with its end byte in
  // the 32 bytes between +377 and +409.
  const std::vector<Case> cases = {
      {1, 13, 0, 0, "Park locked", "Finish the career"},
      {1, 11, 0, 0, "Extra level", "Finish the career"},
      {1, 6, 4000, 0, "Needs $4000", "to open"},
      {1, 6, 0, 1, "Needs the medals", "to open"},
      {1, 6, 0, 3, "Needs 3 medals", "to open"},
      {0, 6, 0, 0, "A very long lock text that runs", "to open"},
  };
  for (const Case& c : cases) {
    lay_picture(c.mode);
    put_u32(kPicture + 472, static_cast<std::uint32_t>(c.level));
    const std::uint32_t record = 0x53C240 + 428 * static_cast<std::uint32_t>(c.level);
    put_u32(record + 0x34, static_cast<std::uint32_t>(c.cash));
    put_u32(record + 0x38, static_cast<std::uint32_t>(c.medals));
    method(kLockText, kPicture);
    EXPECT_EQ(u8(kPicture + 376), 1u) << c.line1;
    EXPECT_EQ(text_at(kPicture + 377), c.line1);
    EXPECT_EQ(text_at(kPicture + 409), c.line2);
    EXPECT_EQ(field(444), 32);
    EXPECT_EQ(field(448), 32);
  }
}

// The word at 0x29DA3A0 turns the order of the two rectangles round: at 1 the picture's own box
// comes first, at 0 it comes last, after the 512 x 256 one.
TEST_F(LevelPicture, TheDrawOrderFollowsThePcPathWord) {
  lay_picture();
  put_u32(kPicture + 32, 100);
  put_u32(kPicture + 36, 40);
  put_u32(kPicture + 468, 1);
  put_u32(kPicture + 476, 7);
  put_u32(kPicture + 612, -9);
  put_u8(kPicture + 376, 1);
  put_text(kPicture + 377, "one");
  put_text(kPicture + 409, "two");
  put_u32(kPicture + 452, 5);
  put_u32(kPicture + 456, 30);
  put_u32(0x29DA3A0, 1);
  method(kDraw, kPicture, 2, 3);
  const std::string quad = engine(0x4D7990);
  std::vector<std::string> order;
  for (const SeenCall& seen : calls()) order.push_back(seen.name);
  EXPECT_EQ(order, (std::vector<std::string>{"font_draw", "font_draw", "fill_rect", vcall(3), vcall(3), "fill_rect"}));
  // The draw's offset 2, 3 is added to the picture's place 100, 40. The first line is then lowered
  // by the 5 from +452, giving 102, 48.
  EXPECT_EQ(args_of("font_draw")[0], (std::vector<std::uint32_t>{kPicture + 44, 102, 48, kPicture + 377, 0}));
  EXPECT_EQ(args_of("fill_rect")[0], (std::vector<std::uint32_t>{102, 43, 64, 48, 0}));
  // The images are drawn at the centre: 100 + 2 + 32 = 134 and 40 + 3 + 24 = 67. The old picture,
  // level 7, goes first and is shifted by the slide position -9 to 125.
  EXPECT_EQ(args_of(vcall(3)), (WordLists{{image(7), 125, 67, 0}, {image(3), 134, 67, 0}}));
  put_u32(0x29DA3A0, 0);
  forget_calls();
  method(kDraw, kPicture, 2, 3);
  EXPECT_EQ(args_of("fill_rect"), (WordLists{{0, 0, 512, 256, 0}, {102, 43, 64, 48, 0}}));
  EXPECT_EQ(texts_of(vcall(3)).size(), 2u);
  (void)quad;
}

TEST_F(LevelPicture, DeleteFreesTheImagesResetsTheSpoolerAndFreesThePicture) {
  lay_picture();
  put_u32(0x56DB4C, 0x22000000);
  put_u32(kPicture + 624, 0x25000000);
  lay_object(0x25000000);
  EXPECT_EQ(method(kDelete, kPicture, 1), kPicture);
  // Fourteen images and the object at +624.
  EXPECT_EQ(count_of(vcall(0)), 15);
  EXPECT_EQ(args_of(engine(0x4B52B0)), (WordLists{{0x22000000}}));
  EXPECT_EQ(args_of("font_destroy"), (WordLists{{kPicture + 44}}));
  // The argument 1 to the delete is what asks for the picture's own memory to be freed as well.
  EXPECT_EQ(args_of("operator_delete"), (WordLists{{kPicture}}));
}

}  // namespace
}  // namespace plankrun::testing
