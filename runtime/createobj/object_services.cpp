// The create-object kit's services (guest blocks and objects, string copy,
// retail member calls) and its small natives: the player-slot record bank,
// the trick-tip singleton, two character tests, the versus event's players
// and a player's viewport message.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/createobj/create_obj_kit.h"

namespace plankrun::runtime::createobj {

namespace {

namespace views = core::views;

constexpr std::uint32_t kCommonBaseVtable = 0x5184B4;  // CClass

// The record bank: eight records of three words, the active slot, twenty slot words.
constexpr std::uint32_t kRecordBankVtable = 0x519734;
constexpr std::uint32_t kSlotRecords = 4, kSlotRecordWords = 3, kSlotRecordCount = 8;
constexpr std::uint32_t kActiveSlot = 100;
constexpr std::uint32_t kSlotWords = 104, kSlotWordCount = 20;

constexpr std::uint32_t kSingletonVtable = 0x519890;
constexpr std::uint32_t kSingleton = 0x56DB98;

// The versus event.
constexpr std::uint32_t kFirstSkater = 0x56A858, kSecondSkater = 0x56A85C;
constexpr std::uint32_t kEventFirst = 0x56DB5C, kEventSecond = 0x56DB60, kEventState = 0x56DB64;

// The viewport message.
constexpr std::uint32_t kIsRemotePlayer = 0x4DE010;   // NetGame_IsRemotePlayer
constexpr std::uint32_t kViewportOffset = 0x48C760;   // Panel_ViewportOffset
constexpr std::uint32_t kAddMessage = 0x4736F0;       // Mess_AddMessage
constexpr std::uint32_t kSkaterViewport = 368;        // u16 of the skater
constexpr std::uint32_t kViewportKindBase = 0x56A928;
constexpr std::uint32_t kOffsetX = 0x7FF01820, kOffsetY = 0x7FF01824;
constexpr std::uint32_t kMessageSteps = 0x534F68;

// A walk over a guest C string stops here at the latest.
constexpr std::uint64_t kStringLimit = std::uint64_t{1} << 20;

}  // namespace

// --- Services.

std::uint32_t CreateObjKit::operator_new(std::uint32_t size) {
  bridge.services.note("operator_new", {size}, {});
  return bridge.services.value("operator_new", 0);
}

void CreateObjKit::operator_delete(std::uint32_t address) { bridge.services.note("operator_delete", {address}, {}); }

void CreateObjKit::copy_string(std::uint32_t destination, std::uint32_t source) {
  bridge.set_string(destination, bridge.memory.cstring(source, kStringLimit));
}

void CreateObjKit::copy_string_into(std::uint32_t destination, std::uint32_t source, std::uint32_t size) {
  std::string text = bridge.memory.cstring(source, kStringLimit);
  if (text.size() >= size) text.resize(size - 1);
  bridge.set_string(destination, text);
}

std::uint32_t CreateObjKit::method(std::uint32_t address, std::uint32_t object, std::vector<std::uint32_t> words,
                                   std::string text) {
  words.insert(words.begin(), object);
  return bridge.engine_value(address, std::move(words), std::move(text));
}

std::uint32_t CreateObjKit::alloc(std::uint32_t size, std::uint32_t flags) {
  bridge.services.note("alloc", {size, flags, 1, 0}, {});
  return bridge.services.value("alloc", 0);
}

void CreateObjKit::delete_block(std::uint32_t address) { bridge.services.note("mem_delete", {address}, {}); }

// --- The record bank and the singleton.

// 0x4B0B50 RecordBank_Construct
std::uint32_t CreateObjKit::record_bank_construct(std::uint32_t self) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, self, kRecordBankVtable);
  for (std::uint32_t i = 0; i < kSlotRecordCount * kSlotRecordWords; ++i) {
    views::set_word_at(memory, self + kSlotRecords + 4 * i, 0);
  }
  for (std::uint32_t i = 0; i < kSlotWordCount; ++i) views::set_word_at(memory, self + kSlotWords + 4 * i, 0);
  views::set_word_at(memory, self + kActiveSlot, 0);
  return self;
}

// 0x4B0BB0 RecordBank_Destruct
void CreateObjKit::record_bank_destruct(std::uint32_t self) { views::set_word_at(bridge.memory, self, kCommonBaseVtable); }

// 0x4B0B90 RecordBank_ScalarDelete
std::uint32_t CreateObjKit::record_bank_scalar_delete(std::uint32_t self, std::uint32_t flags) {
  record_bank_destruct(self);
  if ((flags & 1) != 0) operator_delete(self);
  return self;
}

// 0x4C43F0 Singleton_Construct
std::uint32_t CreateObjKit::singleton_construct(std::uint32_t self) {
  views::set_word_at(bridge.memory, self, kSingletonVtable);
  return self;
}

// 0x4C43B0 Singleton_ConstructGlobal
std::uint32_t CreateObjKit::singleton_construct_global() { return singleton_construct(kSingleton); }

// 0x4C43E0 Singleton_Destruct
void CreateObjKit::singleton_destruct(std::uint32_t self) { views::set_word_at(bridge.memory, self, kCommonBaseVtable); }

// 0x4C4400 Singleton_ScalarDelete
std::uint32_t CreateObjKit::singleton_scalar_delete(std::uint32_t self, std::uint32_t flags) {
  singleton_destruct(self);
  if ((flags & 1) != 0) operator_delete(self);
  return self;
}

// --- Small natives.

// 0x4B8340 String_ToLowerInPlace
void CreateObjKit::string_to_lower(std::uint32_t text) {
  auto& memory = bridge.memory;
  BoundedLoop bytes("String_ToLowerInPlace", "the string", kStringLimit);
  for (std::uint32_t at = text;; ++at) {
    bytes.step();
    const std::uint32_t c = views::byte_at(memory, at);
    if (c == 0) return;
    if (c >= 'A' && c <= 'Z') views::set_byte_at(memory, at, c + 32);
  }
}

// 0x4B8360 Char_IsBlank
std::uint32_t CreateObjKit::is_blank(std::uint32_t character) {
  const std::uint32_t c = views::byte_at(bridge.memory, character);
  return c == ' ' || c == '\t' ? 1 : 0;
}

// 0x4B8380 LevelEvent_SelectPlayers
void CreateObjKit::select_versus_players() {
  auto& memory = bridge.memory;
  views::set_global_word(memory, kEventFirst, views::global_word(memory, kFirstSkater));
  views::set_global_word(memory, kEventSecond, views::global_word(memory, kSecondSkater));
  views::set_global_word(memory, kEventState, 0);
}

// 0x4B83B0 Mess_AddViewportMessage
void CreateObjKit::add_viewport_message(std::uint32_t skater, std::uint32_t text) {
  auto& memory = bridge.memory;
  if ((bridge.engine_value(kIsRemotePlayer, {skater}) & 0xFF) != 0) return;
  const std::uint32_t kind =
      views::half_at(memory, skater + kSkaterViewport) + 2 * views::global_word(memory, kViewportKindBase);
  bridge.engine(kViewportOffset, {kind, kOffsetX, kOffsetY});
  if (bridge.services.host == nullptr) {
    // Replay: the offsets the call would have written, x first.
    const std::string name = pcplatform::engine_service_name(kViewportOffset);
    views::set_word_at(memory, kOffsetX, bridge.services.value(name, 0));
    views::set_word_at(memory, kOffsetY, bridge.services.value(name, 0));
  }
  const std::uint32_t x = views::word_at(memory, kOffsetX);
  const std::uint32_t y = views::word_at(memory, kOffsetY);
  bridge.engine(kAddMessage, {text, kMessageSteps, 0, x, y});
}

}  // namespace plankrun::runtime::createobj
