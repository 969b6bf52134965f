// The lobby list and the chat: the lobby's frame with its start and
// choose-again items, received and sent chat lines, the heading, the seven
// line chat scroll and the default session name. Texts that come from the
// other player (the received message and the remote player's name) are read
// no further than their fields, and every formatted line is cut to its slot,
// so no line runs into the chat input behind the newest slot.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/net_lobby/net_lobby_layout.h"
#include "runtime/frontend/net_lobby/net_menu.h"
#include "runtime/frontend/text/retail_format.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using pcplatform::menumouse::text_up_to;
using namespace netlobby;

constexpr std::uint32_t kStartItem = 2, kRestartItem = 1, kChatItem = 0;
constexpr std::uint32_t kHeadingX = 80, kHeadingY = 10, kChatX = 80, kChatY = 50, kChatStep = 12;
constexpr std::uint32_t kHeadingLimit = 256;

std::uint32_t slot_address(std::uint32_t obj, std::uint32_t k) { return obj + kChatLines + kChatSlotSize * k; }

// The text cut to a chat slot, written with its NUL.
void write_slot(flat_memory::RetailMemory& memory, std::uint32_t slot, std::string text) {
  if (text.size() >= kChatSlotSize) text.resize(kChatSlotSize - 1);
  memory.write(slot, text.c_str(), text.size() + 1);
}

}  // namespace

bool NetMenu::pack_new_free() { return screen.engine_value(calls::kModeUsesNet) != 0; }

// 0x47E4E0 NetMenu_UpdateLobby
void NetMenu::update_lobby(std::uint32_t obj) {
  auto& memory = screen.memory;
  list_frame(obj, kLobbyList);
  const std::uint32_t list = word_at(memory, obj + kLobbyList);
  const std::uint32_t id = list != 0 ? highlighted(list) : 0xFFFFFFFF;

  const std::uint32_t restart = word_at(memory, obj + kLobbyItems + 4 * kRestartItem);
  const std::uint32_t start = word_at(memory, obj + kLobbyItems + 4 * kStartItem);
  show_item(start, false);
  show_item(restart, false);
  const std::int32_t remote = global_int(memory, session::kRemoteState);
  const std::uint32_t state = word_at(memory, obj + kState);
  if (is_host()) {
    show_item(restart, true);
    if (remote >= 1 && remote <= 12 && state >= kLobby) show_item(start, true);
  } else if (remote >= 6 && remote <= 12) {
    show_item(start, true);
  }

  if (global_byte(memory, session::kIncomingChat) != 0) {
    add_chat(obj, kReceivedLine, session::kIncomingChat);
    set_global_byte(memory, session::kIncomingChat, 0);
  }

  if (confirm_pressed(obj) != 0) {
    if (id == kStartItem) {
      play(kSoundConfirm);
      set_global_byte(memory, kDone, 1);
      const bool first_slot = global_byte(memory, kHosting) != 0 || is_host();
      set_global_word(memory, kActivePlayer, first_slot ? 0 : 1);
      screen.engine(calls::kSetLocalState, {6});
      set_global_word(memory, kResult, kToPlayerSelect);
    } else if (id == kRestartItem) {
      play(kSoundConfirm);
      set_global_byte(memory, kReselect, 1);
      screen.engine(calls::kSetCustomLevel, {kNoCustomPark, kNoCustomParkName});
      go(obj, kHostSetup);
    } else if (id == kChatItem) {
      if (screen.engine_value(calls::kKeyDown, {kReturnKey}) != 0 && word_at(memory, obj + kState) == kLobby) {
        const std::uint32_t input = obj + kChatInput;
        screen.engine(calls::kSendString, {input});
        if (screen.services.host == nullptr) {
          // A scripted run gives the line's first two words as the send's answers.
          const std::string send = engine_name(calls::kSendString);
          set_word_at(memory, input, screen.services.value(send, 0));
          set_word_at(memory, input + 4, screen.services.value(send, 0));
        }
        add_chat(obj, kOwnLine, input);
        set_byte_at(memory, input, 0);
      }
    }
  }

  const std::uint32_t level = global_word(memory, kCurrentLevel);
  if (static_cast<std::int32_t>(level) >= 0 &&
      (global_byte(memory, kHosting) != 0 || (word_at(memory, obj + kState) >= kLobby && remote >= 5))) {
    const std::uint32_t play_type = global_word(memory, kPlayType);
    const std::string heading = retail_format(
        "%s  %s  %s",
        {text_up_to(memory, session::kSessionName, kSessionNameField),
         memory.cstring(kLevelRecords + kLevelRecordSize * level, kTextLimit),
         memory.cstring(global_word(memory, kPlayTypeNames + 4 * play_type), kTextLimit)},
        {});
    const std::uint32_t line = screen.scratch_line(heading);
    screen.services.note("font_draw", {obj + kTitleFont, kHeadingX, kHeadingY, line, 0},
                         text_up_to(memory, line, kHeadingLimit));
  }

  for (std::uint32_t k = 0; k < kChatSlots; ++k) {
    const std::uint32_t slot = slot_address(obj, k);
    set_byte_at(memory, slot + kChatDrawnLength, 0);
    const std::uint32_t font = word_at(memory, obj + kChatKinds + 4 * k) != kOwnLine ? kChatFont : kOwnChatFont;
    screen.services.note("font_draw", {obj + font, kChatX, kChatY + kChatStep * k, slot, 0},
                         text_up_to(memory, slot, kChatSlotSize));
  }
}

// 0x47E3E0 NetMenu_AddChat
void NetMenu::add_chat(std::uint32_t obj, std::uint32_t kind, std::uint32_t message) {
  auto& memory = screen.memory;
  screen.services.note("printf_log", {kLogChat}, {});
  for (std::uint32_t k = 0; k + 1 < kChatSlots; ++k) {
    set_word_at(memory, obj + kChatKinds + 4 * k, word_at(memory, obj + kChatKinds + 4 * (k + 1)));
    write_slot(memory, slot_address(obj, k), text_up_to(memory, slot_address(obj, k + 1), kChatSlotSize));
  }
  // The message may be the other player's: read no further than a message holds.
  const std::string text = text_up_to(memory, message, kTextLimit);
  std::string line;
  if (kind >= kSystemLine) {
    line = retail_format(memory.cstring(kSystemFormat, kFormatLimit), {text}, {});
  } else {
    const std::uint32_t name = kind == kOwnLine ? kLocalName : kRemoteName;
    line = retail_format(memory.cstring(kNameFormat, kFormatLimit),
                         {text_up_to(memory, name, session::kPlayerNameField), text}, {});
  }
  write_slot(memory, slot_address(obj, kChatSlots - 1), line);
  set_word_at(memory, obj + kChatKinds + 4 * (kChatSlots - 1), kind);
}

// 0x47FC70 NetMenu_DefaultHostName
void NetMenu::default_host_name() {
  auto& memory = screen.memory;
  const std::string name = text_up_to(memory, session::kSessionName, kSessionNameField);
  for (const char c : name) {
    // Passed sign-extended, as the retail char is: bytes of 0x80 and above are not blank.
    const auto code = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    if (screen.engine_value(calls::kIsSpace, {code}) == 0) return;
  }
  std::string fallback = memory.cstring(kDefaultSessionName, kFormatLimit);
  if (fallback.size() >= kSessionNameField) fallback.resize(kSessionNameField - 1);
  screen.write_string(session::kSessionName, fallback);
}

}  // namespace plankrun::runtime::frontend
