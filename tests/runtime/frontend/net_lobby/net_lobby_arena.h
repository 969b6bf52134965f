/*
 * Prepares guest memory so that the lobby's natives can run without the real network. The
 * constructor writes the texts, menu tables and vtable slots the natives read, then installs a
 * hook that sets the host's answers from the arguments of the call being made. A test calls
 * build() first, because the readers look into the record it constructs, then picks a state with
 * set_state() and runs one frame with update(). What the frame did is read back from the record,
 * from the status words at fixed addresses and from the recorded calls.
 */
#pragma once
// The world of the network lobby's and summary panel's tests: the screen
// visit arena with the lobby's retail texts, status words and four lobby menu
// tables laid out, the text edit fields and menu rows run by their natives,
// the C runtime's isspace answered in the C locale, and the session names
// the enumeration would resolve.

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/framework/screen_visit_arena.h"

namespace plankrun::testing {

class NetLobbyArena : public ScreenVisitArena {
 protected:
  // The offsets further down are relative to this address, while the status words are absolute
  // addresses outside the record. Those words are not part of what build() constructs, so a test
  // that loops over cases sets the ones it relies on again.
  static constexpr std::uint32_t kRecord = 0x20400000;
  static constexpr std::uint32_t kEmpty = 0x5252F0;
  static constexpr std::uint32_t kEditVtable = 0x519994;
  static constexpr std::uint32_t kSessionName = 0x6A3B71, kPassword = 0x6A3BB1, kJoinAddress = 0x6A3B31;
  static constexpr std::uint32_t kIncomingChat = 0x6A3C13, kRemoteName = 0x6A18DF, kLocalName = 0x6A3ABF;
  static constexpr std::uint32_t kSessionActive = 0x6A3B21, kLinkLost = 0x6A3B30, kAddressService = 0x6A3DE1;
  static constexpr std::uint32_t kRemoteState = 0x6A18B0, kLocalState = 0x6A3A90;
  static constexpr std::uint32_t kHosting = 0x6A3B22, kReselect = 0x56AD18, kLeave = 0x56AD19, kDone = 0x56AD20;
  static constexpr std::uint32_t kResult = 0x56AD1C, kEntry = 0x56AD10, kPlayType = 0x561C74, kGameMode = 0x533F38;
  static constexpr std::uint32_t kClick = 0x6A13FC, kLevel = 0x561C90;
  // Record fields.
  static constexpr std::uint32_t kStatus = 176, kState = 240, kPrevious = 244, kNextRefresh = 248, kCount = 252;
  // Each list pointer is followed directly by the array of its item pointers, one word per item.
  // The host items run from 408 to 444, nine words for the nine rows of their table, and the lobby
  // items from 448 to 460, three words for three rows.
  static constexpr std::uint32_t kNetworkMenu = 324, kNetworkItems = 328, kGameList = 384, kGameRows = 388,
                                 kHostList = 404, kHostItems = 408, kLobbyList = 444, kLobbyItems = 448,
                                 kAddressList = 460, kAddressItems = 464;
  // There are seven chat slots: seven words of kinds from 1816 to 1844, then seven lines of 56
  // bytes up to the input at 2236. New lines enter at slot 6.
  static constexpr std::uint32_t kChatKinds = 1816, kChatLines = 1844, kChatInput = 2236, kBackPrompt = 2532;
  static constexpr std::uint32_t kLeftArrow = 2544, kRightArrow = 2548;
  // Calls by address.
  static constexpr const char* kIsHostCall = "engine_004de040";
  static constexpr const char* kKeyDownCall = "engine_004e41b0";
  static constexpr const char* kResolveCall = "engine_004dddb0";
  static constexpr const char* kConnectCall = "engine_004dde10";
  static constexpr const char* kCloseCall = "engine_004ddb70";
  static constexpr const char* kLoadSettingsCall = "engine_004ddc00";
  static constexpr const char* kSessionStartCall = "engine_004dd980";

  // One menu row as a test writes it; table() spreads it over a 24-byte guest entry.
  struct Entry {
    int x;
    std::uint32_t kind;
    std::string text;
  };

  NetLobbyArena() {
    for (const auto& [address, value] : std::vector<std::pair<std::uint32_t, std::string>>{
             {kEmpty, ""}, {0x525458, "NET.FNT"}, {0x535A48, "NETBG.BMP"}, {0x535A34, "LEFT.BMP"},
             {0x535A20, "RIGHT.BMP"}, {0x525908, "SPRA.BMP"}, {0x5258F8, "SPRB.BMP"}, {0x525400, "KEY_X"},
             {0x535A10, "KEY_BACK"}, {0x52540C, "KEY_Y"}, {0x525854, "%s: %s"}, {0x5256DC, "* %s"},
             {0x535AEC, "PLANK PARTY"}}) {
      a.put_text(address, value);
    }
    // These addresses are only four bytes apart, too close to hold the strings themselves, so they
    // go through text_word and not put_text.
    for (const auto& [word, value] : std::vector<std::pair<std::uint32_t, std::string>>{
             {0x52EAC4, "HOSTING"}, {0x52EACC, "SEARCHING"}, {0x52EAD0, "CHOOSE A GAME"},
             {0x52EAD4, "CONNECTED"}, {0x52EAD8, "JOINING"}, {0x52EADC, "WAITING"}, {0x52EAE0, "IN THE LOBBY"},
             {0x52EAE8, "LINK LOST"}, {0x52EAE4, "JOINED %s"}, {0x52EAC8, "%s ARRIVES"}}) {
      text_word(word, value);
    }
    // Eleven rows of 24 bytes fill 264 bytes and end exactly at 0x56AE30, where the next table
    // starts. One more row here would be overwritten by it.
    table(0x56AD28, {{0, 0, "NETWORK"}, {77, 2, "HOST"}, {0, 2, "JOIN"}, {0, 5, "EDIT"}, {0, 2, "INFO"},
                     {0, 2, "HOST IP"}, {0, 2, "JOIN IP"}, {0, 9, "ODD"}, {0, 2, "SEVEN"}, {0, 2, "SOLO"},
                     {0, 2, "TEN"}});
    table(0x56AE30, {{0, 0, "SET UP"}, {40, 5, "NAME"}, {0, 5, "PASSWORD"}, {0, 1, "GAP"}, {0, 0, "TYPE"},
                     {0, 2, "FIVE"}, {150, 2, "TAG"}, {0, 2, "TRICK"}, {0, 2, "GRAFFITI"}});
    table(0x535900, {{0, 5, "CHAT"}, {0, 2, "LEVEL"}, {300, 2, "START"}});
    table(0x535960, {{0, 5, "IP"}, {0, 5, "PASSWORD"}, {0, 2, "JOIN"}});
    for (const std::uint32_t address : {0x4DC100u, 0x46FC50u, 0x4DC370u, 0x46FE80u, 0x4DC160u}) dispatch(address);
    put_u32(kEditVtable, 0x4DC160);  // the text edit's slot 0, its deleting destructor
    put_u32(kEditVtable + 12, 0x46F6D0);  // and its slot 3, the item highlight
    put_u32(0x519708, 0x4ACD60);          // the sprite element's slot 0, its delete
    for (const std::uint32_t address : {0x4ACD60u, 0x46F6D0u}) dispatch(address);
    a.put_text(kLocalName, "LOCAL");
    a.put_text(kRemoteName, "REMOTE");
    // The hook must set an answer before the host returns it, as the answers here depend on the
    // arguments of the call in progress.
    on_call = [this](const SeenCall& call, int n) {
      if (call.name == "engine_005009d1") {
        const std::uint32_t c = call.args.at(0);
        // isspace is defined only for unsigned char values and EOF, so a sign-extended character
        // such as 0xFFFFFFE9 is answered 0 without asking it. The natives get 8 for a space, a
        // nonzero value like the C runtime's.
        a.host.answers[call.name] = c <= 0xFF && std::isspace(static_cast<int>(c)) ? 8 : 0;
      } else if (call.name == "engine_004de150") {  // the network play types
        const std::uint32_t type = u32(kPlayType);
        a.host.answers[call.name] = type == 5 || type == 8 || type == 9 ? 1 : 0;
      } else if (call.name == kResolveCall) {
        const std::uint32_t k = call.args.at(0);
        // An index past the list answers 0, which ends the enumeration. With the list empty, no
        // game is found.
        a.host.answers[call.name] = k < sessions.size() ? sessions[k] : 0;
      }
      // Runs after the answers above, so a test's own hook can override them.
      if (extra) extra(call, n);
    };
  }

  // Writes the words at +0, +8 and +16 of an entry and leaves the rest of its 24 bytes as they
  // were. Row 2 of the table at 0x56AD28 starts at 0x56AD58.
  void table(std::uint32_t at, const std::vector<Entry>& entries) {
    for (std::size_t k = 0; k < entries.size(); ++k) {
      const auto entry = static_cast<std::uint32_t>(at + 24 * k);
      a.put<std::int32_t>(entry, entries[k].x);
      put_u32(entry + 8, entries[k].kind);
      put_u32(entry + 16, text(entries[k].text));
    }
  }

  std::uint32_t build() {
    const std::uint32_t obj = method(0x47CE60, kRecord);
    put_u32(kRecord + 256, 0xFFFFFFFF);  // no pad move yet
    // Drops the calls made by the construction, so that a test's counts begin with its own first
    // frame.
    forget();
    return obj;
  }
  // Reads 256 bytes and cuts them at the first zero, so the address needs that many readable bytes
  // after it even for a short text.
  std::string text_at(std::uint32_t address) const { return std::string(a.bytes(address, 256).c_str()); }
  std::uint32_t field(std::uint32_t offset) const { return u32(kRecord + offset); }
  // Items are held by pointer: item(kLobbyItems, 2) reads the word at 448 + 8 = 456 of the record
  // and returns the item's own address.
  std::uint32_t item(std::uint32_t items, std::uint32_t k) const { return field(items + 4 * k); }
  bool enabled(std::uint32_t item_address) const { return byte(item_address + 12) != 0; }
  std::string item_text(std::uint32_t item_address) const { return text_at(item_address + 48); }
  std::string status() const { return text_at(kRecord + kStatus); }
  std::string chat(std::uint32_t k) const { return text_at(kRecord + kChatLines + 56 * k); }
  std::uint32_t state() const { return field(kState); }
  // A state does its entry work when the previous state differs from the current one. By default
  // both are set alike, which skips that work; first puts 0xFFFFFFFF in the previous word, so the
  // next update() is the state's first frame.
  void set_state(std::uint32_t state, bool first = false) {
    put_u32(kRecord + kState, state);
    put_u32(kRecord + kPrevious, first ? 0xFFFFFFFFu : state);
  }
  void update() { method(0x47E770, kRecord); }
  // The engine calls made, by name, in order.
  std::vector<std::string> engine_calls() const {
    std::vector<std::string> out;
    for (const SeenCall& call : a.host.seen) {
      if (call.name.rfind("engine_", 0) == 0) out.push_back(call.name);
    }
    return out;
  }
  bool called(const std::string& name) const { return count(name) != 0; }

  // The index is the session number that the connect call receives, and the values are guest
  // addresses of the names, as text() returns them.
  std::vector<std::uint32_t> sessions;  // the session names the enumeration would resolve
  std::function<void(const SeenCall&, int)> extra;
};

}  // namespace plankrun::testing
