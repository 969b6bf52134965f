// The writer records from which park generation builds a trigger image in
// guest memory: each record says how many bytes its node may need and writes
// the node (a restart, a rail, a command point, the end node) at the address
// it is given. Output addresses are even; "aligned" is a multiple of 4.

#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/trigger_layout.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_int;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;

// The record: vtable, next record, declared size, slack, then its class's fields.
constexpr std::uint32_t kVtable = 0;
constexpr std::uint32_t kNext = 4;
constexpr std::uint32_t kDeclared = 8;
constexpr std::uint32_t kSlack = 12;
constexpr std::uint32_t kFields = 16;

// Vtables.
constexpr std::uint32_t kBaseVtable = 0x519894;
constexpr std::uint32_t kNodeVtable = 0x5198A0;
constexpr std::uint32_t kLinkVtable = 0x5198AC;
constexpr std::uint32_t kEndVtable = 0x5198B8;
constexpr std::uint32_t kCommandCVtable = 0x5198C4;
constexpr std::uint32_t kCommandEVtable = 0x5198D0;
constexpr std::uint32_t kCommandFVtable = 0x5198DC;
constexpr std::uint32_t kCommandGVtable = 0x5198E8;
constexpr std::uint32_t kDestructedVtable = 0x5184B4;

// Node record fields.
constexpr std::uint32_t kGridX = 16, kHeightStep = 20, kGridZ = 24, kRotation = 28, kSecondPlayer = 32,
                        kLetter = 36, kSkyColour = 40;
// Link record fields.
constexpr std::uint32_t kEndCount = 16, kPaddingFlag = 17, kFirstEnd = 20, kRailPoint = 24, kSecondEnd = 28;
constexpr std::uint32_t kRailKind = 16;  // byte of the rail point record
constexpr std::uint32_t kNoEnd = 0xFFFFFFFF;

// Park words read while writing.
constexpr std::uint32_t kCellSize = 0x561488;
constexpr std::uint32_t kHeightUnit = 0x56148C;
constexpr std::uint32_t kGridWidth = 0x528398;
constexpr std::uint32_t kGridHeight = 0x52839C;
constexpr std::uint32_t kParkTheme = 0x5614C8;
constexpr std::uint32_t kRailKindTable = 0x5286F0;  // four bytes a kind, one per theme

// Retail name formats and texts.
constexpr std::uint32_t kLetterFormat = 0x548154;
constexpr std::uint32_t kSecondPlayerFormat = 0x547834;
constexpr std::uint32_t kStartFormat = 0x52CA00;
constexpr std::uint32_t kNodeLogText = 0x54815C;
constexpr std::uint32_t kSkyLogText = 0x548124;
constexpr std::uint32_t kNoSizeText = 0x5480F0;
constexpr std::uint32_t kLinkCountText = 0x54817C;

constexpr std::uint32_t kSprintf = 0x5002A1;
// The restart name is formatted here and then copied into the node, cut to
// the room the node's declared size leaves.
constexpr std::uint32_t kNameScratch = 0x7FF0EB00;
constexpr std::uint32_t kNameScratchRoom = 256;

// Command stream opcodes and its end.
constexpr std::uint32_t kSkyColourOp = 202;
constexpr std::uint32_t kGapCheckpointOp = 201;
constexpr std::uint32_t kSkaterResetOp = 152;
constexpr std::uint32_t kStreamEnd = 0xFFFF;

constexpr std::uint32_t kRailNode = 10;
constexpr std::uint32_t kTrickNode = 12;

bool aligned(std::uint32_t out) { return (out & 3) == 0; }

}  // namespace

// 0x4C87C0 TrgWriter_Construct
std::uint32_t WorldKit::cmd_construct(std::uint32_t record) {
  auto& memory = bridge.memory;
  set_word_at(memory, record + kVtable, kBaseVtable);
  set_word_at(memory, record + kNext, 0);
  set_word_at(memory, record + kDeclared, 0);
  return record;
}

// 0x4C87E0 and the scalar deletes of the seven classes
std::uint32_t WorldKit::cmd_scalar_delete(std::uint32_t record, std::uint32_t flags) {
  cmd_destruct(record);
  if ((flags & 1) != 0) core.class_delete(record);
  return record;
}

// 0x4C8800 and the destructors of the seven classes
void WorldKit::cmd_destruct(std::uint32_t record) { set_word_at(bridge.memory, record + kVtable, kDestructedVtable); }

// 0x4C8810 TrgWriter_Size
std::uint32_t WorldKit::cmd_size(std::uint32_t record) {
  const std::uint32_t declared = word_at(bridge.memory, record + kDeclared);
  if (declared == 0) bridge.services.assert_failed(kNoSizeText);
  return declared;
}

// 0x4C8870 TrgNode_Construct
std::uint32_t WorldKit::node_construct(std::uint32_t record, std::int32_t grid_x, std::int32_t height_step,
                                       std::int32_t grid_z, std::uint32_t rotation, std::uint32_t second_player,
                                       std::int32_t letter, std::uint32_t sky_colour) {
  auto& memory = bridge.memory;
  cmd_construct(record);
  set_word_at(memory, record + kGridX, static_cast<std::uint32_t>(grid_x));
  set_word_at(memory, record + kHeightStep, static_cast<std::uint32_t>(height_step));
  set_word_at(memory, record + kGridZ, static_cast<std::uint32_t>(grid_z));
  set_word_at(memory, record + kRotation, rotation);
  set_word_at(memory, record + kSkyColour, sky_colour);
  set_word_at(memory, record + kVtable, kNodeVtable);
  set_word_at(memory, record + kSecondPlayer, second_player);
  set_word_at(memory, record + kLetter, static_cast<std::uint32_t>(letter));
  set_word_at(memory, record + kDeclared, 38);
  return record;
}

// 0x4C88F0 TrgNode_Write: a restart node with no links, its position from
// the grid cell, its turn from the rotation, its name, and a command stream
// that sets the sky colour. The stream starts at the first even address
// after the name's NUL, where the restart reader looks for it; a name too
// long for the declared size is cut.
std::uint32_t WorldKit::node_write(std::uint32_t record, std::uint32_t out) {
  auto& memory = bridge.memory;
  set_half_at(memory, out, trigger::kRestartNode);
  set_half_at(memory, out + 2, 0);
  bridge.log_line(kNodeLogText);
  const std::uint32_t pos = aligned(out) ? out + 4 : out + 6;

  const std::int32_t cell = global_int(memory, kCellSize);
  const std::int32_t unit = global_int(memory, kHeightUnit);
  const std::int32_t width = global_int(memory, kGridWidth);
  const std::int32_t height = global_int(memory, kGridHeight);
  const auto field = [&](std::uint32_t offset) { return int_at(memory, record + offset); };
  const auto wrap = [](std::int64_t v) { return static_cast<std::uint32_t>(v); };
  set_word_at(memory, pos + 4, wrap(-10 - std::int64_t{unit} * field(kHeightStep)));
  set_word_at(memory, pos, wrap(std::int64_t{cell} * (field(kGridX) + ((0 - width) >> 1)) + 170));
  set_word_at(memory, pos + 8, wrap(std::int64_t{cell} * ((height >> 1) - field(kGridZ)) - 170));
  set_half_at(memory, pos + 12, 0);
  set_half_at(memory, pos + 16, 0);
  set_half_at(memory, pos + 14, ((~word_at(memory, record + kRotation)) & 3) << 10);

  const std::int32_t letter = field(kLetter);
  const std::uint32_t name = pos + 18;
  if (letter != -1) {
    bridge.engine(kSprintf, {kNameScratch, kLetterFormat, static_cast<std::uint32_t>(65 + letter)});
  } else if (word_at(memory, record + kSecondPlayer) != 0) {
    bridge.engine(kSprintf, {kNameScratch, kSecondPlayerFormat});
  } else {
    bridge.engine(kSprintf, {kNameScratch, kStartFormat});
  }
  take_filled(kNameScratch, 8, pcplatform::engine_service_name(kSprintf));
  // The stream (8 bytes) must end within the declared 38 bytes.
  const std::uint32_t room = out + word_at(memory, record + kDeclared) - 8;
  std::string text;
  for (std::uint32_t i = 0; i < kNameScratchRoom; ++i) {
    const char c = static_cast<char>(byte_at(memory, kNameScratch + i));
    if (c == '\0') break;
    text.push_back(c);
  }
  const auto stream_after = [&](std::size_t length) {
    const std::uint32_t nul = name + static_cast<std::uint32_t>(length);
    return (nul & 1) == 0 ? nul + 2 : nul + 1;
  };
  while (!text.empty() && stream_after(text.size()) > room) text.pop_back();
  bridge.set_string(name, text);
  const std::uint32_t stream = stream_after(text.size());

  set_half_at(memory, stream, kSkyColourOp);
  bridge.log_line(kSkyLogText);
  set_half_at(memory, stream + 2, half_at(memory, record + kSkyColour + 2));
  set_half_at(memory, stream + 4, half_at(memory, record + kSkyColour));
  set_half_at(memory, stream + 6, kStreamEnd);
  const std::uint32_t written = stream + 8 - out;
  set_word_at(memory, record + kSlack, word_at(memory, record + kDeclared) - written);
  return written;
}

// 0x4C8A20 TrgLink_Construct
std::uint32_t WorldKit::link_construct(std::uint32_t record, std::uint32_t rail_point) {
  auto& memory = bridge.memory;
  cmd_construct(record);
  set_word_at(memory, record + kVtable, kLinkVtable);
  set_word_at(memory, record + kRailPoint, rail_point);
  set_word_at(memory, record + kDeclared, 26);
  return record;
}

// 0x4C8A80 TrgLink_SetEnds
void WorldKit::link_set_ends(std::uint32_t record, std::int32_t first, std::int32_t second) {
  auto& memory = bridge.memory;
  set_word_at(memory, record + kFirstEnd, static_cast<std::uint32_t>(first));
  set_word_at(memory, record + kSecondEnd, static_cast<std::uint32_t>(second));
  set_byte_at(memory, record + kEndCount, (first != -1 ? 1 : 0) + (second != -1 ? 1 : 0));
}

// 0x4C8AB0 TrgLink_Write: a rail node with its ends as links, its position
// from the rail point and its rail kind as the trigger word.
std::uint32_t WorldKit::link_write(std::uint32_t record, std::uint32_t out) {
  auto& memory = bridge.memory;
  const std::uint32_t ends = byte_at(memory, record + kEndCount);
  set_half_at(memory, out, kRailNode);
  set_half_at(memory, out + 2, ends);
  std::uint32_t slots = 2;
  const std::uint32_t first = word_at(memory, record + kFirstEnd);
  const std::uint32_t second = word_at(memory, record + kSecondEnd);
  if (first != kNoEnd) {
    set_half_at(memory, out + 4, first & 0xFFFF);
    slots = 3;
  }
  if (second != kNoEnd) {
    set_half_at(memory, out + 2 * slots, second & 0xFFFF);
    ++slots;
  }
  const std::uint32_t padding = (ends + (aligned(out) ? 0 : 1)) & 1;
  set_byte_at(memory, record + kPaddingFlag, padding);
  const std::uint32_t pos = out + 2 * (slots + padding);

  const std::uint32_t point = word_at(memory, record + kRailPoint);
  for (std::uint32_t k = 0; k < 3; ++k) {
    const auto coordinate = static_cast<std::int16_t>(half_at(memory, point + 2 * k));
    set_word_at(memory, pos + 4 * k, static_cast<std::uint32_t>(std::int32_t{coordinate}));
  }
  std::uint32_t kind = byte_at(memory, point + kRailKind);
  if (kind >= 13 && kind <= 15) kind = byte_at(memory, kRailKindTable + 4 * kind + global_word(memory, kParkTheme));
  set_half_at(memory, pos + 12, kind);
  set_half_at(memory, pos + 14, kStreamEnd);

  const std::uint32_t expected = 2 * (ends + padding);
  if (2 * (slots + padding) != expected + 4) bridge.services.assert_failed(kLinkCountText);
  const std::uint32_t written = expected + 20;
  set_word_at(memory, record + kSlack, word_at(memory, record + kDeclared) - written);
  return written;
}

// 0x4C8BD0 TrgEnd_Construct
std::uint32_t WorldKit::end_construct(std::uint32_t record) {
  cmd_construct(record);
  set_word_at(bridge.memory, record + kVtable, kEndVtable);
  set_word_at(bridge.memory, record + kDeclared, 2);
  return record;
}

// 0x4C8C20 TrgEnd_Write: the end node; the slack word is not written.
std::uint32_t WorldKit::end_write(std::uint32_t record, std::uint32_t out) {
  set_half_at(bridge.memory, out, trigger::kEndNode);
  return word_at(bridge.memory, record + kDeclared);
}

// 0x4C8C30 TrgCommandC_Construct
std::uint32_t WorldKit::command_c_construct(std::uint32_t record, std::uint32_t checksum) {
  cmd_construct(record);
  set_word_at(bridge.memory, record + kVtable, kCommandCVtable);
  set_word_at(bridge.memory, record + kFields, checksum);
  set_word_at(bridge.memory, record + kDeclared, 12);
  return record;
}

// 0x4C8C90 TrgCommandC_Write: a trick node (type 12) naming its
// environment object.
std::uint32_t WorldKit::command_c_write(std::uint32_t record, std::uint32_t out) {
  auto& memory = bridge.memory;
  set_half_at(memory, out, kTrickNode);
  set_half_at(memory, out + 2, 0);
  const std::uint32_t checksum_at = aligned(out) ? out + 4 : out + 6;
  set_word_at(memory, checksum_at, word_at(memory, record + kFields));
  set_half_at(memory, checksum_at + 4, kStreamEnd);
  const std::uint32_t written = aligned(out) ? 10 : 12;
  set_word_at(memory, record + kSlack, word_at(memory, record + kDeclared) - written);
  return written;
}

// 0x4C8CD0 TrgCommandE_Construct
std::uint32_t WorldKit::command_e_construct(std::uint32_t record, std::uint32_t checksum, std::uint32_t gap,
                                            std::uint32_t gap_key) {
  auto& memory = bridge.memory;
  cmd_construct(record);
  set_word_at(memory, record + 16, checksum);
  set_word_at(memory, record + kVtable, kCommandEVtable);
  set_word_at(memory, record + 20, gap);
  set_half_at(memory, record + 24, gap_key & 0xFFFF);
  set_word_at(memory, record + kDeclared, 22);
  return record;
}

// 0x4C8D30 TrgCommandE_Write: a command point that checks a gap.
std::uint32_t WorldKit::command_e_write(std::uint32_t record, std::uint32_t out) {
  auto& memory = bridge.memory;
  set_half_at(memory, out, trigger::kCommandPoint);
  set_half_at(memory, out + 2, 0);
  const std::uint32_t t = aligned(out) ? out : out + 2;
  set_word_at(memory, t + 4, word_at(memory, record + 16));
  set_half_at(memory, t + 8, kGapCheckpointOp);
  set_word_at(memory, t + 12, word_at(memory, record + 20));
  set_half_at(memory, t + 16, half_at(memory, record + 24));
  set_half_at(memory, t + 18, kStreamEnd);
  const std::uint32_t written = aligned(out) ? 20 : 22;
  set_word_at(memory, record + kSlack, word_at(memory, record + kDeclared) - written);
  return written;
}

// 0x4C8DA0 TrgCommandF_Construct
std::uint32_t WorldKit::command_f_construct(std::uint32_t record, std::uint32_t linked_node, std::uint32_t checksum) {
  auto& memory = bridge.memory;
  cmd_construct(record);
  set_half_at(memory, record + 16, linked_node & 0xFFFF);
  set_word_at(memory, record + kVtable, kCommandFVtable);
  set_word_at(memory, record + 20, checksum);
  set_word_at(memory, record + kDeclared, 16);
  return record;
}

// 0x4C8E00 TrgCommandF_Write: a command point that resets the skater to its
// linked restart node.
std::uint32_t WorldKit::command_f_write(std::uint32_t record, std::uint32_t out) {
  auto& memory = bridge.memory;
  set_half_at(memory, out, trigger::kCommandPoint);
  set_half_at(memory, out + 2, 1);
  set_half_at(memory, out + 4, half_at(memory, record + 16));
  const std::uint32_t t = aligned(out) ? out + 8 : out + 6;
  set_word_at(memory, t, word_at(memory, record + 20));
  set_half_at(memory, t + 4, kSkaterResetOp);
  set_half_at(memory, t + 6, kStreamEnd);
  const std::uint32_t written = aligned(out) ? 16 : 14;
  set_word_at(memory, record + kSlack, word_at(memory, record + kDeclared) - written);
  return written;
}

// 0x4C8E50 TrgCommandG_Construct
std::uint32_t WorldKit::command_g_construct(std::uint32_t record, std::uint32_t word) {
  cmd_construct(record);
  set_word_at(bridge.memory, record + kVtable, kCommandGVtable);
  set_word_at(bridge.memory, record + kFields, word);
  set_word_at(bridge.memory, record + kDeclared, 16);
  return record;
}

// 0x4C8EB0 TrgCommandG_Write: the header of a command point and no more.
std::uint32_t WorldKit::command_g_write(std::uint32_t out) {
  set_half_at(bridge.memory, out, trigger::kCommandPoint);
  set_half_at(bridge.memory, out + 2, 0);
  return 6;
}

// 0x4C8ED0 TrgCommandNone_Write
std::uint32_t WorldKit::command_none_write(std::uint32_t) { return 0; }

// 0x4C8EE0 Editor_ClearWordsThunk, 0x4C8EF0 Editor_ClearWords
void WorldKit::clear_editor_words() {
  constexpr std::uint32_t kFirst = 0x56E230;
  constexpr std::uint32_t kWords = 9;
  for (std::uint32_t k = 0; k < kWords; ++k) set_global_word(bridge.memory, kFirst + 4 * k, 0);
}

}  // namespace plankrun::runtime::worldkit
