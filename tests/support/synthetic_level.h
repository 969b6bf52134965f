#pragma once
// A made-up level, built from the documented file formats alone: its
// environment (a floor, a ramp and a rail, with the collision blockmap in
// the environment's chunk list), its trigger file (a restart point, a
// command point on the ramp, a rail of two nodes and the autoexec), a
// skater of three boxes with its animation file, and a trick file of a
// handful of tricks. Where no document gives a word's value, the value
// chosen is one every routine reading it accepts; each such choice is said
// where it is made.
//
// World units, y growing downward: the floor lies at y = 0, the ramp rises
// towards +z and the rail's top lies 16 units above the floor.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/pkr2_builder.h"
#include "tests/support/psx_file_builder.h"
#include "tests/support/trg_builder.h"

namespace plankrun::testing {

// File names, as the loaders are given them (".psx" and ".TRG" are added
// by the loaders). A region name holds at most 8 characters.
inline constexpr const char* kSyntheticLevelName = "synlvl";     // environment, "synlvl.psx"
inline constexpr const char* kSyntheticTriggerName = "SYNLVL";   // "SYNLVL.TRG"
inline constexpr const char* kSyntheticSkaterName = "synskt";    // skater model, "synskt.psx"
inline constexpr const char* kSyntheticAnimationName = "synanm";  // skater animations, "synanm.psx"
inline constexpr const char* kSyntheticTricksName = "TRICKS.BIN";

// The environment's models and items, in file order (item i places model i).
// The gate is the command point's trigger: an upright quad across the foot
// of the ramp whose face is a command-point face, not solid.
enum SyntheticPiece : std::uint32_t { kSynFloor = 0, kSynRamp = 1, kSynRail = 2, kSynGate = 3, kSynPieces = 4 };
// Their model name checksums (the command point names the gate's).
inline constexpr std::array<std::uint32_t, kSynPieces> kSyntheticChecksums = {0x464C4F52, 0x52414D50, 0x5241494C,
                                                                                0x47415445};

// The geometry, in whole units.
struct SyntheticGeometry {
  static constexpr int kFloorHalf = 256;                 // floor: x, z in [-256, 256], y = 0
  static constexpr int kRampHalfWidth = 64;              // ramp: x in [-64, 64]
  static constexpr int kRampNear = 64, kRampFar = 192;   // from z = 64 (y = 0) to z = 192
  static constexpr int kRampHeight = 64;                 // y = -64 at its far edge
  // The rail: a top 4 units wide and 16 up, along z at x = 0 behind the
  // start, from z = -64 to z = -160. It lies on the skater's line of travel:
  // pushed from the start up the ramp, the skater rolls back down along -z
  // at x = 0 past the start, so it meets the rail's near end head on and can
  // ollie onto it and grind its length (or, without the grind button, roll
  // over its top), and it comes to rest on the floor beyond the far end.
  static constexpr int kRailHalfLength = 48;             // rail: z in [-160, -64]
  static constexpr int kRailHalfWidth = 2;               // x in [-2, 2]
  static constexpr std::array<int, 3> kRailPlace = {0, -16, -112};  // the rail item's position
  // Its two nodes: the near end (the rail's first node) and the far end.
  static constexpr std::array<int, 3> kRailNear = {kRailPlace[0], kRailPlace[1], kRailPlace[2] + kRailHalfLength},
                                      kRailFar = {kRailPlace[0], kRailPlace[1], kRailPlace[2] - kRailHalfLength};
  static constexpr int kGateZ = 48, kGateHeight = 32;   // gate: x in [-64, 64], y in [-32, 0] at z = 48
  static constexpr int kCell = 256;                      // blockmap: 2 x 2 cells from (-256, -256)
  static constexpr int kCells = 2;
};

// Flat colours of the untextured faces (byte 0 red, byte 1 green, byte 2 blue).
inline constexpr std::uint32_t kFloorColour = 0x606060, kRampColour = 0xC08040, kRailColour = 0x2020C0,
                               kSkaterColour = 0x40C0E0;

// The environment's blockmap chunk (type 10): bounds, counts, then per cell
// (row by row) two unread words, the count, the item indices and one more
// unread word. Each cell lists the items whose outline reaches into it.
inline constexpr std::uint32_t kBlockmapChunk = 10;
std::vector<std::uint8_t> synthetic_blockmap_data();
// The item indices of cell (cx, cz), as the chunk lists them.
std::vector<std::uint32_t> synthetic_cell_items(int cx, int cz);

PsxFileSpec synthetic_environment_spec();
std::vector<std::uint8_t> synthetic_environment();

// Trigger nodes, in file order.
enum SyntheticNode : int { kSynRestart = 0, kSynCommand = 1, kSynRailA = 2, kSynRailB = 3, kSynAutoexec = 4,
                           kSynEnd = 5 };
inline constexpr std::array<int, 3> kSyntheticStart = {0, 0, -32};
// The restart's angles (4096 a turn): its heading 0x800 turns the skater,
// whose start flips the heading by half a turn, to push along +z, from the
// start towards the ramp's foot 96 units on.
inline constexpr std::array<int, 3> kSyntheticStartAngles = {0, 0x800, 0};
inline constexpr const char* kSyntheticRestartName = "Start";
// The autoexec's command stream: the environment's load (the command that
// queues a file as an environment and, in the autoexec, drains the spooler),
// then the selection of the restart "Start".
inline constexpr std::uint16_t kLoadEnvironmentCommand = 128;
// The command that selects the restart of the name that follows it.
inline constexpr std::uint16_t kSelectRestartCommand = 176;
std::vector<std::uint16_t> synthetic_autoexec_stream();
std::vector<TrgNode> synthetic_trigger_nodes();
TrgFile synthetic_triggers();

// The skater: nineteen parts, each its own model and item, of which three
// are boxes stacked along -y (pelvis, torso and head) and the others hold
// no face; the hierarchy makes part 0 the root and the parent of the others.
// Nineteen is the skater object's whole part table: the appearance set-up
// looks up the parts of codes 16, 17 and 18 (the head is 16), and an
// animated part's bone is the one of its code, so every pose has a bone
// for each code. Both part manifests list the nineteen in part order.
inline constexpr std::uint32_t kSkaterParts = 19;
inline constexpr std::uint32_t kSkaterPelvis = 0, kSkaterTorso = 1, kSkaterHead = 16;
// The head's one texture: its checksum ("SKHT"), its 16-colour palette's
// ("SKPA"), and its size (4 x 4 texels of 4 bits: the 8 pixel bytes a
// texture reference of the file builder carries). The scene's materials
// and palettes are keyed by these checksums, which no other file of the
// installation uses; as an image number the texture's names no file, so
// no replacement image is read for it.
inline constexpr std::uint32_t kSkaterHeadTexture = 0x534B4854, kSkaterHeadPalette = 0x534B5041;
inline constexpr std::uint16_t kSkaterHeadTextureSide = 4;
// Animations in the skater's animation file, each of kSkaterFrames plain
// poses. No document lists the ids the skater code asks for; every id below
// 200 has an animation, and the level's run asks for none past them (the
// animation start reports an id past the table; the run reports none).
// 200 animations of 20 frames of 19 bones keep the file under the loader's
// size limit (2,000,000 bytes; 256 of them would pass it).
inline constexpr std::uint32_t kSkaterAnimations = 200;
inline constexpr std::uint32_t kSkaterFrames = 20;
inline constexpr std::uint32_t kPoseBytes = 24;  // one bone transform
inline constexpr std::uint32_t kAnimationChunk = 42;  // plain poses
inline constexpr std::uint32_t kHierarchyChunk = 0x52454948;  // "HIER": one u16 parent per part
std::vector<std::uint8_t> synthetic_hierarchy();
// A part manifest of the skater's parts ("<key>part_<name>_<code>"), one
// entry per part in part order. The shared manifest and the model's own
// are both this list, so the merge of the two gives part i the code i.
std::string synthetic_part_manifest(const std::string& key);
PsxFileSpec synthetic_skater_spec();
std::vector<std::uint8_t> synthetic_skater_model();
std::vector<std::uint8_t> synthetic_skater_animations();
// The used-animation list pair (every animation, then an empty second list),
// as the u16 words the retail data holds at the skater's list address.
std::vector<std::uint16_t> synthetic_used_animations();

// A trick: its buttons (a direction, then the closing pad button, whose code
// gives the trick's category), its name and cost, the built-in combination
// slot of the binding block it is bound to, and the points its script scores.
struct SyntheticTrick {
  std::vector<std::uint16_t> buttons;
  std::string name;
  std::uint16_t cost;
  std::uint8_t slot;
  std::uint16_t points;
};
const std::vector<SyntheticTrick>& synthetic_tricks();
// A trick's script as the skater runs it: its name for the HUD (command
// 11), its cost (81, read by the trick database only), its points (10), the
// gap that pushes the trick onto the score stack (12); a grind's script then
// adds points while its button is held (17, at the rate below: points a
// 30-a-second frame) and waits while the skater grinds (26); a flip's or a
// grab's starts its animation (1, 2) and waits for a frame of it (13), so
// that a trick begun just before a landing is still running there. The end
// command is the builder's.
inline constexpr std::uint16_t kSyntheticGrindPointRate = 10;
inline constexpr std::uint16_t kSyntheticTrickAnimation = 200, kSyntheticTrickFrame = 3;
std::vector<std::uint8_t> synthetic_trick_script(const SyntheticTrick& trick);
// The grinds among them (indices into the list above).
inline constexpr std::size_t kSynNosegrind = 4, kSynBoardslide = 5;
// The grind trick table (the grind tricks' script offsets, by the grind
// start's index: 16 x direction + 8 x stance + 4 x facing + 2 x along the
// rail + approach side): a board along the rail grinds the first script, a
// board across it the second.
inline constexpr std::uint32_t kSyntheticGrindTricks = 208, kGrindAlignedBit = 2;
std::vector<std::uint16_t> synthetic_grind_table(std::uint16_t along, std::uint16_t across);
// The roster's characters, each with a key stream of every trick.
inline constexpr std::uint32_t kSyntheticCharacters = 20;
std::vector<std::uint8_t> synthetic_tricks_bin();
// The character's 53-byte binding block: each trick (by its record index,
// the order above) on its slot, every other slot and the five special
// slots empty (255).
std::vector<std::uint8_t> synthetic_trick_bindings();

// The level's files by name (environment, trigger file, skater model and
// animations, trick file).
std::vector<Pkr2File> synthetic_level_files();
// Adds them to a package directory's files; a file of the same name (the
// trick file of an installation) is replaced.
void add_synthetic_level(std::vector<Pkr2File>& files);

}  // namespace plankrun::testing
