// Restart points: the lists of restart names the menus and game modes use,
// the selection of a restart by name, placing the skaters on the selected
// restart and running its stream, and a skater's orientation from its
// heading.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/command_run.h"
#include "runtime/worldkit/trigger_layout.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using trigger_words::kNoNode;
using trigger_words::kSelectedRestart;

constexpr std::uint32_t kTrigMenu = 0x56DCB8, kTrigMenuCount = 0x56E21C, kTrigMenuEntries = 40;
// Twenty words fit between kMenuNames and its count (0x56E164 + 80 = 0x56E1B4). The scan stops at
// 19, so the last word is not filled by it.
constexpr std::uint32_t kMenuNames = 0x56E164, kMenuNameCount = 0x56E1B4, kMenuNameScanLimit = 19;
// The count lies directly after the twentieth entry (0x56E1B8 + 80 = 0x56E208), so a twenty-first
// name would overwrite it.
constexpr std::uint32_t kRestartNames = 0x56E1B8, kRestartNameCount = 0x56E208, kRestartNameEntries = 20;
constexpr std::uint32_t kSecondPlayerName = 0x547834;

// Scratch: the name decode, the second player's restart, the forward step,
// the rotation.
constexpr std::uint32_t kNameDecode = 0x7FF01500;
// Kept apart from kNameDecode, which every restart_name call clears and overwrites.
constexpr std::uint32_t kSecondDecode = 0x7FF01520;
constexpr std::uint32_t kStepLength = 0x7FF01540, kStep = 0x7FF01560;
constexpr std::uint32_t kRotateIn = 0x7FF01580, kRotateOut = 0x7FF015A0;

constexpr std::uint32_t kInterpretCommandStream = 0x4C5DC0;

// Retail assertion texts.
constexpr std::uint32_t kSpotsFullText = 0x547F8C;
constexpr std::uint32_t kNoMatchText = 0x5477F4;
constexpr std::uint32_t kNoSelectionText = 0x547894;
constexpr std::uint32_t kNotRestartText = 0x54786C;
constexpr std::uint32_t kNoSkatersText = 0x54783C;

constexpr std::uint32_t kSpotsMode = 7;
constexpr std::uint32_t kSecondPlayerStep = 100;
// Added to y, which grows downward, at 4096 to the unit: 30 x 4096 = 0x1E000.
constexpr std::int32_t kGroundDrop = 0x1E000;  // 30 units

// Gameplay skater record fields.
constexpr std::uint32_t kPosition = 0x08, kAngles = 0x14, kAngleY = 0x16, kAngleZ = 0x18;
constexpr std::uint32_t kGround = 0x90, kPreviousPosition = 0xBC, kMatrix = 0x2E58;
constexpr std::uint32_t kForward = 0x30F4, kRight = 0x3100, kUp = 0x310C;
constexpr std::uint32_t kNextObject = 32;

// Upper bound on the bytes stepped over while looking for the end of a restart name.
constexpr std::uint64_t kNameLimit = 1u << 16;

void clear_vector(flat_memory::RetailMemory& memory, std::uint32_t at) {
  for (std::uint32_t k = 0; k < 3; ++k) set_word_at(memory, at + 4 * k, 0);
}

void copy_vector(flat_memory::RetailMemory& memory, std::uint32_t to, std::uint32_t from) {
  for (std::uint32_t k = 0; k < 3; ++k) set_word_at(memory, to + 4 * k, word_at(memory, from + 4 * k));
}

// The angles after a decoded position: x and y as one word, z as a half.
void take_angles(flat_memory::RetailMemory& memory, std::uint32_t skater, std::uint32_t angles) {
  set_word_at(memory, skater + kAngles, word_at(memory, angles));
  set_half_at(memory, skater + kAngleZ, half_at(memory, angles + 4));
}

// Does no range check: `index` must be below the node count, or a word past the table is followed
// as a node address.
bool is_restart(const flat_memory::RetailMemory& memory, std::uint32_t index) {
  const std::uint32_t node = word_at(memory, global_word(memory, trigger::kNodeTable) + 4 * index);
  return half_at(memory, node) == trigger::kRestartNode;
}

// A spot of the spots game mode: a name that starts 'H', 'o' or 'O', '_'.
bool is_spot(const flat_memory::RetailMemory& memory, std::uint32_t name) {
  const std::uint32_t second = byte_at(memory, name + 1);
  return byte_at(memory, name) == 'H' && (second == 'o' || second == 'O') && byte_at(memory, name + 2) == '_';
}

}  // namespace

// The decode returns the address of the three angle halves, and the name starts right after those
// 6 bytes. Call it for nodes that have a position. The position left in kNameDecode is
// overwritten, and the result is an address, not a copy of the text.
std::uint32_t WorldKit::restart_name(std::uint32_t index) {
  clear_vector(bridge.memory, kNameDecode);
  return trg_decode_node_position(kNameDecode, index) + 6;
}

// 0x4C7EA0 Trig_ScanRestart
void WorldKit::trig_scan_restart() {
  // Two separate passes fill two lists: the first takes any restart, the second only those whose
  // names mark them as spots. Both lists hold name addresses.
  auto& memory = bridge.memory;
  set_global_word(memory, kMenuNameCount, 0);
  for (std::uint32_t i = 0; i < global_word(memory, trigger::kNodeCount); ++i) {
    if (!is_restart(memory, i)) continue;
    const std::uint32_t count = global_word(memory, kMenuNameCount);
    set_word_at(memory, kMenuNames + 4 * count, restart_name(i));
    set_global_word(memory, kMenuNameCount, count + 1);
    // Checked after storing, so the nineteenth name is kept and later restarts are left out
    // without an assertion.
    if (count + 1 == kMenuNameScanLimit) break;
  }
  set_global_word(memory, kRestartNameCount, 0);
  for (std::uint32_t i = 0; i < global_word(memory, trigger::kNodeCount); ++i) {
    if (!is_restart(memory, i)) continue;
    const std::uint32_t name = restart_name(i);
    if (!is_spot(memory, name)) continue;
    const std::uint32_t count = global_word(memory, kRestartNameCount);
    // The loop continues after the assertion, so it is raised again for each spot beyond the
    // twentieth.
    if (count >= kRestartNameEntries) {
      bridge.services.assert_failed(kSpotsFullText);  // a further spot is dropped
      continue;
    }
    set_word_at(memory, kRestartNames + 4 * count, name);
    set_global_word(memory, kRestartNameCount, count + 1);
  }
  // A custom park without spots gets one entry, the first menu name, so this has to come after the
  // first pass.
  if (global_word(memory, kRestartNameCount) == 0 && global_byte(memory, trigger_words::kCustomPark) != 0) {
    set_global_word(memory, kRestartNameCount, 1);
    set_word_at(memory, kRestartNames, word_at(memory, kMenuNames));
  }
}

// 0x4C4C50 Trig_FindRestartByName
void WorldKit::trig_find_restart_by_name(std::uint32_t name) {
  auto& memory = bridge.memory;
  // Reset before the search, so a failed search leaves no selection and trig_execute_restart will
  // place nobody. When names repeat, the lowest node index wins.
  set_global_word(memory, kSelectedRestart, kNoNode);
  const std::uint32_t count = global_word(memory, trigger::kNodeCount);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (is_restart(memory, i) && core.name_equal(restart_name(i), name, 0) != 0) {
      set_global_word(memory, kSelectedRestart, i);
      return;
    }
  }
  bridge.services.assert_failed(kNoMatchText);
}

// 0x4C4E30 Trig_ExecuteRestart
void WorldKit::trig_execute_restart() {
  auto& memory = bridge.memory;
  const std::uint32_t s = global_word(memory, kSelectedRestart);
  if (s == kNoNode) {
    bridge.services.assert_failed(kNoSelectionText);
    return;  // no restart to place the skaters on
  }
  // is_restart is reached only for an index inside the table. An index outside it asserts and then
  // returns below, while a node of another type asserts and is still used if it has a position.
  const bool in_table = s < global_word(memory, trigger::kNodeCount);
  if (!in_table || !is_restart(memory, s)) bridge.services.assert_failed(kNotRestartText);
  if (global_word(memory, trigger_words::kSkaterList) == 0) bridge.services.assert_failed(kNoSkatersText);
  if (!in_table) return;
  clear_vector(memory, kNameDecode);
  const std::uint32_t angles = trg_decode_node_position(kNameDecode, s);
  if (angles == 0) return;  // a node without a position

  // All skaters are put on the same point; in a two-player game the head of the list is moved away
  // further down.
  for (std::uint32_t skater = global_word(memory, trigger_words::kSkaterList); skater != 0;
       skater = word_at(memory, skater + kNextObject)) {
    copy_vector(memory, skater + kPosition, kNameDecode);
    // Position and previous position are set alike, so the jump to the restart does not read as
    // movement between them.
    copy_vector(memory, skater + kPreviousPosition, kNameDecode);
    take_angles(memory, skater, angles);
    // Must follow take_angles, since it reads the y angle just stored. It also builds the forward
    // vector used for the second player's step.
    fudge_angles(skater);
    copy_vector(memory, skater + kGround, skater + kPosition);
    set_word_at(memory, skater + kGround + 4, static_cast<std::uint32_t>(int_at(memory, skater + kGround + 4) + kGroundDrop));
  }

  BoundedLoop loop("Trig_ExecuteRestart", "the restart name", kNameLimit);
  // The name begins 6 bytes past the angles, and the command stream is found from its terminating
  // zero.
  std::uint32_t nul = angles + 6;
  for (; byte_at(memory, nul) != 0; ++nul) loop.step();
  // Runs after the placement, so the commands see the skaters already on the restart. It runs even
  // when the skater list is empty.
  bridge.engine(kInterpretCommandStream, {commands::after_nul(nul), s, 1});

  const std::uint32_t head = global_word(memory, trigger_words::kSkaterList);
  if (global_word(memory, trigger_words::kPlayerCount) != 2 ||
      global_word(memory, trigger_words::kGameMode) == kSpotsMode || head == 0) {
    return;
  }
  // The multiply takes its factor by address, hence the scratch word. This step ahead along the
  // heading is the fallback, kept when no restart has the second player's name.
  set_word_at(memory, kStepLength, kSecondPlayerStep);
  const std::uint32_t step = core.vector_mul_out(kStep, head + kForward, kStepLength);
  core.vector_add_out(head + kPosition, head + kPosition, step);
  // A restart with that name replaces the stepped position. The loop does not stop at a match, so
  // with duplicates the last one decides, unlike trig_find_restart_by_name.
  for (std::uint32_t i = 0; i < global_word(memory, trigger::kNodeCount); ++i) {
    if (!is_restart(memory, i) || core.name_equal(restart_name(i), kSecondPlayerName, 0) == 0) continue;
    clear_vector(memory, kSecondDecode);
    const std::uint32_t at = trg_decode_node_position(kSecondDecode, i);
    copy_vector(memory, head + kPosition, kSecondDecode);
    copy_vector(memory, head + kPreviousPosition, kSecondDecode);
    take_angles(memory, head, at);
    fudge_angles(head);
  }
}

// 0x4C4D10 FudgeAngles
void WorldKit::fudge_angles(std::uint32_t skater) {
  auto& memory = bridge.memory;
  // Angles run 4096 to a full circle, and flipping bit 0x800 adds half a turn: 0x400 becomes
  // 0xC00, and 0x1900 is first cut to 0x900 and becomes 0x100. A second call on the same skater
  // turns it back, so call it once for each set of angles taken.
  const std::uint32_t heading = (half_at(memory, skater + kAngleY) & 0xFFF) ^ 0x800;
  set_half_at(memory, skater + kAngleZ, 0);
  set_half_at(memory, skater + kAngleY, heading);
  set_half_at(memory, skater + kAngles, 0);

  // The unit vector along `axis` (0 x, 2 z) of length -4096 turned by the heading.
  const auto turned = [&](std::uint32_t axis) {
    clear_vector(memory, kRotateIn);
    set_word_at(memory, kRotateIn + 4 * axis, static_cast<std::uint32_t>(-4096));
    core.rotate_y(kRotateOut, kRotateIn, heading);
    std::array<std::int32_t, 3> v{};
    // Only the low 16 bits of each result are kept, sign-extended; values up to 4096 either way
    // fit.
    for (std::uint32_t k = 0; k < 3; ++k) v[k] = static_cast<std::int16_t>(word_at(memory, kRotateOut + 4 * k));
    return v;
  };
  // With a stored y of 0x800 the heading is 0, giving right = (-4096, 0, 0) and forward = (0, 0,
  // -4096).
  const std::array<std::int32_t, 3> right = turned(0);
  const std::array<std::int32_t, 3> forward = turned(2);
  const std::array<std::int32_t, 3> up = {0, -4096, 0};
  // The matrix has rows of three halves, 6 bytes apart, and the vectors form its columns: right at
  // +0, up at +2, forward at +4. Each is also stored as full words in its own field, so both
  // copies must change together.
  for (std::uint32_t k = 0; k < 3; ++k) {
    set_half_at(memory, skater + kMatrix + 6 * k, static_cast<std::uint32_t>(right[k]));
    set_word_at(memory, skater + kRight + 4 * k, static_cast<std::uint32_t>(right[k]));
  }
  for (std::uint32_t k = 0; k < 3; ++k) {
    set_half_at(memory, skater + kMatrix + 6 * k + 4, static_cast<std::uint32_t>(forward[k]));
    set_word_at(memory, skater + kForward + 4 * k, static_cast<std::uint32_t>(forward[k]));
    set_half_at(memory, skater + kMatrix + 6 * k + 2, static_cast<std::uint32_t>(up[k]));
    set_word_at(memory, skater + kUp + 4 * k, static_cast<std::uint32_t>(up[k]));
  }
}

// 0x4C4B10 Trig_ClearTrigMenu
void WorldKit::trig_clear_menu() {
  auto& memory = bridge.memory;
  // Clears the entries as well as the count, so no old address stays behind in the table.
  for (std::uint32_t i = 0; i < kTrigMenuEntries; ++i) set_word_at(memory, kTrigMenu + 4 * i, 0);
  set_global_word(memory, kTrigMenuCount, 0);
}

}  // namespace plankrun::runtime::worldkit
