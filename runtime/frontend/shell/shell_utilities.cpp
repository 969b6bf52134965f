// The shell's small utilities: the floating effect object with its bobbing
// move, the object record's constructor, zero-filled blocks and their
// release, a text's pixel width, copies and clears of retail globals, a walk
// over an array of guest objects, the game movie's start, the base
// constructor and destructors of a menu class, the record bank's static
// constructor, and the XOR scrambling of a buffer with the key table.
#include <cstdint>
#include <vector>

#include "runtime/core/guest_words.h"
#include "runtime/frontend/shell/shell_helpers.h"
#include "runtime/psx/object_record.h"

namespace plankrun::runtime::frontend {

namespace {

// The effect object.
constexpr std::uint32_t kEffectVtable = 0x51979C;
constexpr std::uint32_t kEffectList = 0x56B830;  // head of the effects' object list
constexpr std::uint32_t kFlags = 4;              // byte
constexpr std::uint32_t kPosition = 8;           // 3 x int32
constexpr std::uint32_t kRotation = 20;          // 3 x int16
constexpr std::uint32_t kExtraWord = 92, kExtraByte = 109;
constexpr std::uint32_t kRotationStep = 112;  // 3 x int16
constexpr std::uint32_t kChild = 200;
constexpr std::uint32_t kFramesSet = 264, kFrames = 270;
constexpr std::uint32_t kBasePosition = 276;  // 3 x int32
constexpr std::uint32_t kBobPhase = 288, kBobAmplitude = 292, kBobStep = 294;
constexpr std::uint8_t kKilled = 0x41;

// The object record.
constexpr std::uint32_t kRecordVtable = 0x519388;

constexpr std::uint32_t kMenuF80Vtable = 0x518F80;
constexpr std::uint32_t kBaseVtable = 0x5184B4;

constexpr std::uint32_t kSlideTable = 0x561D50, kSlideWords = 24;
constexpr std::uint32_t kHandicapNames = 0x561CD0;
constexpr std::uint32_t kHandicapSources[] = {0x52E91C, 0x52E918, 0x52E914};
constexpr std::uint32_t kRecordBank = 0x56C580;
constexpr std::uint32_t kKeyTableBytes = 400;

constexpr std::uint32_t kVectorMask12 = 0x4CAD60;   // Math_Vector3sMask12
constexpr std::uint32_t kSinQ12 = 0x4F39B0;         // Math_SinQ12
constexpr std::uint32_t kObjectListRemove = 0x4801F0;
constexpr std::uint32_t kObjectDestruct = 0x480160;
constexpr std::uint32_t kAllocLoadedBuffer = 0x46F490;  // FileIO_AllocLoadedBuffer
constexpr std::uint32_t kMemDelete = 0x46F4D0;          // Mem_Delete
constexpr std::uint32_t kCharAdvance = 0x44AAA0;        // Font_CharAdvance
constexpr std::uint32_t kChangeFmvTrack = 0x454D30, kPlayGameFmv = 0x4E7090;
constexpr std::uint32_t kRecordBankConstruct = 0x4B0B50;
constexpr std::uint32_t kKeyTable = 0x418140;  // Front_KeyTable

}  // namespace

// 0x4B9420 Effect_Move: the rotation turned by its step and kept to 12 bits,
// and the position back at the base, bobbed up and down by the phase's sine
// in whole 4096ths.
void ShellHelpers::effect_move(std::uint32_t effect) {
  core::GuestWords g(screen.memory);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t angle = effect + kRotation + 2 * i;
    g.set_u16(angle, static_cast<std::uint16_t>(g.u16(angle) + g.u16(effect + kRotationStep + 2 * i)));
  }
  screen.engine(kVectorMask12, {effect + kRotation});
  for (std::uint32_t i = 0; i < 3; ++i) g.set_u32(effect + kPosition + 4 * i, g.u32(effect + kBasePosition + 4 * i));
  const std::uint16_t phase = g.u16(effect + kBobPhase);
  const auto sine = static_cast<std::int32_t>(screen.engine_value(kSinQ12, {phase & 0xFFFu}));
  g.set_u16(effect + kBobPhase, static_cast<std::uint16_t>(phase + g.u16(effect + kBobStep)));
  const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(sine) * g.u16(effect + kBobAmplitude));
  const std::uint32_t y = effect + kPosition + 4;
  g.set_u32(y, g.u32(y) + static_cast<std::uint32_t>(product / 4096) * 4096);
}

// 0x4B9340 Effect_Destruct
void ShellHelpers::effect_destruct(std::uint32_t effect) {
  core::GuestWords(screen.memory).set_u32(effect, kEffectVtable);
  screen.engine(kObjectListRemove, {effect, kEffectList});
  effect_free_child(effect);
  screen.engine(kObjectDestruct, {effect});
}

// 0x4B9320 Effect_Delete
std::uint32_t ShellHelpers::effect_delete(std::uint32_t effect, std::uint32_t flags) {
  effect_destruct(effect);
  if ((flags & 1) != 0) credits_free(effect);
  return effect;
}

// 0x4B93E0 Effect_FreeChild
void ShellHelpers::effect_free_child(std::uint32_t effect) {
  core::GuestWords g(screen.memory);
  const std::uint32_t child = g.u32(effect + kChild);
  if (child == 0) return;
  screen.windows->virtual_call("virtual_delete", 0, child, {1});
  g.set_u32(effect + kChild, 0);
}

void ShellHelpers::effect_kill(std::uint32_t effect) {
  core::GuestWords g(screen.memory);
  g.set_u8(effect + kFlags, static_cast<std::uint8_t>(g.u8(effect + kFlags) | kKilled));
  screen.windows->virtual_call("virtual_slot1", 1, effect);
}

// 0x4B93B0 Effect_SetExtra
void ShellHelpers::effect_set_extra(std::uint32_t effect, std::uint32_t word, std::uint32_t byte) {
  core::GuestWords g(screen.memory);
  g.set_u32(effect + kExtraWord, word);
  g.set_u8(effect + kExtraByte, static_cast<std::uint8_t>(byte));
}

// 0x4B9400 Effect_SetFrames
void ShellHelpers::effect_set_frames(std::uint32_t effect, std::uint32_t frames) {
  core::GuestWords g(screen.memory);
  g.set_u8(effect + kFramesSet, 1);
  g.set_u16(effect + kFrames, static_cast<std::uint16_t>(frames));
}

// 0x47FDB0 PSX_InitObjectRecord
std::uint32_t ShellHelpers::object_record_init(std::uint32_t record) {
  psx::init_object_record(screen.memory, record);
  return record;
}

// 0x47FE00 PSX_ObjectRecord_Delete
std::uint32_t ShellHelpers::object_record_delete(std::uint32_t record, std::uint32_t flags) {
  core::GuestWords(screen.memory).set_u32(record, kRecordVtable);
  if ((flags & 1) != 0) credits_free(record);
  return record;
}

// 0x4266A0 Credits_AllocZeroed, 0x47FD30 TRG_AllocObjectStorage, 0x47FD70
// TRG_AllocObjectStorage2: whole words cleared, none through a block of 0.
std::uint32_t ShellHelpers::credits_alloc_zeroed(std::uint32_t size) {
  const std::uint32_t block = screen.engine_value(kAllocLoadedBuffer, {size, 0, 1, 0});
  const std::uint64_t words = (std::uint64_t{size} + 3) / 4;
  if (block != 0 && words != 0) screen.memory.write(block, std::vector<std::uint8_t>(words * 4, 0));
  return block;
}

// 0x4266D0 Credits_Free, 0x47FD60 Object_Free, 0x47FDA0 PSX_FreeObjectRecordArray
void ShellHelpers::credits_free(std::uint32_t block) { screen.engine(kMemDelete, {block}); }

// 0x44AA70 Font_StringWidth: the text's advances summed, wrapping at 32 bits.
std::uint32_t ShellHelpers::font_string_width(std::uint32_t font, std::uint32_t text) {
  core::GuestWords g(screen.memory);
  std::uint32_t width = 0;
  for (std::uint32_t at = text;; ++at) {
    const std::uint8_t byte = g.u8(at);
    if (byte == 0) return width;
    width += screen.engine_value(kCharAdvance, {font, byte});
  }
}

// 0x452E10 Front_SetHandicapNames, 0x452E00 Front_SetHandicapNamesJump
void ShellHelpers::set_handicap_names() {
  core::GuestWords g(screen.memory);
  for (std::uint32_t i = 0; i < 3; ++i) g.set_u32(kHandicapNames + 4 * i, g.u32(kHandicapSources[i]));
}

// 0x454C80 SlideTable_Clear, 0x454C90 SlideTable_ClearBody
void ShellHelpers::clear_slide_table() {
  screen.memory.write(kSlideTable, std::vector<std::uint8_t>(4 * kSlideWords, 0));
}

// 0x454CB0 Vector_ForEach
void ShellHelpers::iterate_vector(std::uint32_t first, std::uint32_t stride, std::int32_t count,
                                  std::uint32_t routine) {
  std::uint32_t element = first;
  for (std::int32_t i = 0; i < count; ++i, element += stride) screen.engine(routine, {element});
}

// 0x454D10 GameFmv_Play
void ShellHelpers::play_game_fmv(std::uint32_t movie) {
  screen.engine(kChangeFmvTrack, {movie});
  screen.engine(kPlayGameFmv, {movie});
}

// 0x473C00 MenuF80_Construct
std::uint32_t ShellHelpers::base_construct_f80(std::uint32_t menu) {
  core::GuestWords g(screen.memory);
  g.set_u32(menu, kMenuF80Vtable);
  g.set_u32(menu + 28, 0);
  g.set_u32(menu + 32, 0);
  return menu;
}

// 0x473C40 MenuBase_Destruct
void ShellHelpers::base_destruct(std::uint32_t menu) { core::GuestWords(screen.memory).set_u32(menu, kBaseVtable); }

// 0x473C20 MenuBase_Delete
std::uint32_t ShellHelpers::base_delete(std::uint32_t menu, std::uint32_t flags) {
  base_destruct(menu);
  if ((flags & 1) != 0) screen.operator_delete(menu);
  return menu;
}

// 0x4B0B20 ShellUtils_Tail: a scripted run passes no object word.
void ShellHelpers::shell_utils_tail() {
  if (screen.services.host != nullptr) {
    screen.engine(kRecordBankConstruct, {kRecordBank});
  } else {
    screen.engine(kRecordBankConstruct);
  }
}

// 0x4BAE70 Data_XorDecrypt: its own inverse.
void ShellHelpers::xor_decrypt(std::uint32_t buffer, std::uint32_t length) {
  if (length == 0) return;
  const std::uint32_t table = screen.engine_value(kKeyTable);
  const std::vector<std::uint8_t> key = screen.memory.bytes(table, kKeyTableBytes);
  std::vector<std::uint8_t> bytes = screen.memory.bytes(buffer, length);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i % kKeyTableBytes];
  screen.memory.write(buffer, bytes);
}

}  // namespace plankrun::runtime::frontend
