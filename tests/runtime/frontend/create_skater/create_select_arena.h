#pragma once
// The world of the custom skater select and save screen tests: the
// create-a-skater pages' world with the screens' retail texts and label
// formats, custom characters 6, 7 and 8 for custom slots 0..2, the
// custom-skater slot merge and commit run by their natives, the career
// image copies made in place, and a screen object built at a fixed address.
// The memory-card screen's codes are the answers the recording host gives
// for its update.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/runtime/frontend/create_skater/create_pages_arena.h"

namespace plankrun::testing {

class CreateSelectArena : public CreatePagesArena {
 protected:
  static constexpr std::uint32_t kObject = 0x20100000;
  static constexpr std::uint32_t kCareerImage = 0x568A68, kImageSize = 7620;
  static constexpr std::uint32_t kRecords = 0x56A488;
  // Select screen routines.
  static constexpr std::uint32_t kRun = 0x42F100, kScreenCall = 0x42CD50, kConstruct = 0x42CD60,
                                 kDelete = 0x42DDA0, kDraw = 0x42DF60, kUpdateFrame = 0x42E180,
                                 kUpdate = 0x42E9C0, kUpdateLoad = 0x42E7D0, kUpdateSave = 0x42E860;
  // Select screen words.
  static constexpr std::uint32_t kSlotList = 1172, kSlotItems = 1176, kCardList = 1560, kCardItems = 1564,
                                 kState = 1968, kNext = 1972, kBox = 1976, kLines = 1980, kCopy = 1996;
  // Calls by address the tests look at.
  static constexpr const char* kSetupLoad = "engine_0047a6c0";
  static constexpr const char* kSetupSave = "engine_0047a0b0";
  static constexpr const char* kCardUpdate = "engine_0047ac60";
  static constexpr const char* kFinalize = "engine_0047ae10";
  static constexpr const char* kCardDraw = "engine_0047ace0";
  static constexpr const char* kCopySlot = "engine_0042ef50";
  static constexpr const char* kCommit = "engine_0042ef30";
  static constexpr const char* kInitRecord = "engine_00422f20";

  CreateSelectArena() {
    dispatch(0x42EF50);
    dispatch(0x42EF30);
    for (const std::uint32_t c : {7u, 8u}) a.put<std::uint8_t>(0x53A514 + 368 * c, 2);
    text_word(0x52E5F4, "CUSTOM SKATERS");
    text_word(0x52E73C, "ON THE CARD");
    text_word(0x52E5F8, "BACK");
    text_word(0x52E740, "SLOT");
    text_word(0x52E744, "EMPTY");
    a.put_text(0x527C68, "-");
    a.put_text(0x527CC8, "%s %d %s");
    a.put_text(0x527CBC, "%s %d (%s)");
    a.put_text(0x5256DC, "%s");
    a.put_text(0x527CB4, "<%s>");
    text_word(0x52E72C, "ONE");
    text_word(0x52E730, "TWO");
    text_word(0x52E734, "THREE");
    text_word(0x52E738, "REPLACE %s");
    text_word(0x52E720, "LOAD OVER %s?");
    text_word(0x52E728, "RESET %s?");
    text_word(0x52E3A0, "SAVE %s NOW?");
    text_word(0x52E39C, "SAVE NOW?");
    put_u32(0x561CB4, 0);  // no texture-set manager: the record check leaves the sets alone
    on_call = [this](const SeenCall& call, int) {
      if (call.name == "mem_copy") a.memory.copy(call.args.at(0), call.args.at(1), call.args.at(2));
    };
  }

  // A custom skater in the slot of the live image; a damaged one has a stat
  // profile no game has.
  void skater(std::uint32_t slot, const std::string& name, bool damaged = false) {
    const std::uint32_t record = kRecords + 128 * slot;
    for (std::uint32_t i = 0; i < 128; i += 4) put_u32(record + i, 0);
    a.put_text(record, name);
    a.put<std::uint8_t>(record + 36, damaged ? 0x7F : 1);
    a.put<std::uint8_t>(record + 38, 1);
  }
  void empty(std::uint32_t slot) { a.put<std::uint8_t>(kRecords + 128 * slot + 38, 0); }
  std::string name_in(std::uint32_t image, std::uint32_t slot) const {
    return a.memory.cstring(image + (kRecords - kCareerImage) + 128 * slot, 16);
  }

  void build() {
    method(kConstruct, kObject);
    forget();
  }
  std::uint32_t word(std::uint32_t offset) const { return u32(kObject + offset); }
  std::uint32_t state() const { return word(kState); }
  std::uint32_t next() const { return word(kNext); }
  // The state entered and taken as the current one, as the update would.
  void enter(std::uint32_t s) {
    put_u32(kObject + kState, s);
    put_u32(kObject + kNext, s);
  }
  // One frame as the frame loop runs it: the step, then the update; the step's answer.
  std::uint32_t frame() {
    const std::uint32_t answer = method(kUpdate, kObject);
    method(kUpdateFrame, kObject);
    return answer;
  }
  void highlight(std::uint32_t list_offset, std::int32_t id) {
    kits->screens_kit.menu_toolkit.list_highlight(word(list_offset), static_cast<std::uint32_t>(id));
  }
  // The open question answered yes (its first entry) or no.
  void answer_yes() {
    ASSERT_NE(word(kBox), 0u);
    method(0x4262A0, word(kBox), 1);
    press_confirm();
  }
  void answer_no() { press_back(); }
  void card_code(std::uint32_t code) { a.host.answers[kCardUpdate] = code; }
  void press_reset() { press(trigger(kPad1, 1)); }
  void press_load() { press(trigger(kPad1, 2)); }
  // The text of the menu item in the list's item word i.
  std::string item_text(std::uint32_t items_offset, std::uint32_t i) const {
    return a.memory.cstring(u32(kObject + items_offset + 4 * i) + 48, 32);
  }
  // The text of the open question's first line.
  std::string question() const { return a.memory.cstring(word(kBox) + 20, 255); }
  // The centre y the open question was built at (its menu sits 20 lower).
  std::int32_t question_y() const { return a.i32(u32(word(kBox) + 1048) + 416) - 20; }

  // Expects every part released once (freed, or deleted through its slot
  // 0), in the order given; answers how many releases the host saw up to
  // the last of them.
  std::size_t expect_released_in_order(const std::vector<std::uint32_t>& parts) const {
    const std::vector<std::uint32_t> seen = released();
    std::size_t at = 0;
    for (const std::uint32_t part : parts) {
      const auto found = std::find(seen.begin() + static_cast<std::ptrdiff_t>(at), seen.end(), part);
      EXPECT_NE(found, seen.end()) << std::hex << part << " released in its turn";
      if (found == seen.end()) continue;
      at = static_cast<std::size_t>(found - seen.begin()) + 1;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), part), 1) << std::hex << part;
    }
    return at;
  }
  // The first word of every free and slot-0 delete the host saw, in order.
  std::vector<std::uint32_t> released() const { return first_words({"operator_delete", "vcall_00000000"}); }
  // The font objects destroyed, in order.
  std::vector<std::uint32_t> destroyed_fonts() const { return first_words({"font_destroy"}); }

 private:
  std::vector<std::uint32_t> first_words(std::initializer_list<const char*> names) const {
    std::vector<std::uint32_t> out;
    for (const SeenCall& call : a.host.seen) {
      for (const char* name : names) {
        if (call.name == name) out.push_back(call.args.at(0));
      }
    }
    return out;
  }
};

}  // namespace plankrun::testing
