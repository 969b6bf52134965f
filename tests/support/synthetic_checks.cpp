// The data the game's own checks on the synthetic level's road read, grouped
// by the part of the road that reads them.

#include "tests/support/synthetic_checks.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "tests/support/bmp_builder.h"
#include "tests/support/pre_builder.h"
#include "tests/support/psx_file_builder.h"
#include "tests/support/synthetic_level.h"

namespace plankrun::testing {

namespace {

constexpr std::uint32_t kCharacterStride = 368;

// --- The front end's passes ---

// The four characters the front end asks about on every pass (unlocked by
// the first three cheats and by the unlock flag word's bit 2): each is named
// by its mask in a character's flag word, and the front end's check reports
// an assertion when no character carries the mask. Characters 8..11 (locked,
// never offered) carry them, one mask each; none is unlocked (word +0 of the
// record is 0), and the cheat character of mask 0x200 also has the locked
// bit 0x8, which is how that one reads as locked. No other reader of the flag
// word sees these characters: the quick start plays character 0.
void unlockable_characters(GuestImage& image) {
  constexpr std::uint32_t kFlags = 0x53A514;
  constexpr std::uint32_t kMasks[] = {0x200 | 0x8, 0x100, 0x40, 0x80};
  for (std::uint32_t i = 0; i < 4; ++i) image.u32(kFlags + kCharacterStride * (8 + i), kMasks[i]);
}

// --- The level load ---

// The loading screen's two button prompts name their keys: the confirm
// prompt Cross and the back prompt Triangle, the key names the prompt table
// turns into the button pictures (an empty key name is reported, and its
// picture is looked for under the empty name).
void loading_prompts(GuestImage& image) {
  image.text(0x5252D8, "CROSS");
  image.text(0x5252E4, "TRIANGLE");
}

// The gap table the launch chooses for the first ten levels: the table is
// walked up to the record whose number (+4) is -1, and the level start
// reports more than 96 gaps of the level when the walk runs on over zero
// records (every one of number 0, inside level 0's gap range 0..0). The
// synthetic level has no gaps, but the game has one: a gap of another level
// (number 1, outside every level range of the installation, 0..0, so it is
// counted for the game and active nowhere; kind 0, neither a goal nor a
// trick gap). With none the game's gap count is 0, every gap counts as got,
// and the first run's end announced the all-gaps character. The first
// record's first half (+0) is 0, which ends the options' gap checklist's
// walk of the same table; the end record follows 44 bytes on.
void gap_table(GuestImage& image) {
  constexpr std::uint32_t kLevelGaps = 0x541990;
  constexpr std::uint32_t kGapRecordSize = 44;
  image.u16(kLevelGaps + 4, 1);
  image.u16(kLevelGaps + kGapRecordSize + 4, 0xFFFF);
}

// The skater animations' two used-animation lists (each ended by 0xFFFF):
// with none, the compaction read on over the zero words after them and
// reported every value of 512 or more it met there.
void used_animations(GuestImage& image) {
  std::uint32_t at = 0x5365AC;
  for (const std::uint16_t value : synthetic_used_animations()) {
    image.u16(at, value);
    at += 2;
  }
}

// The level load's HUD resources: the archive it loads around them and its
// three pictures (a missing file is reported by the resource open and the
// picture then has no texture); the score panel's four sprites; the falling
// blood's picture. The names are the fixture's own, each short enough for its
// retail room.
constexpr const char* kHudArchive = "SYNHUD.PRE";
constexpr std::pair<std::uint32_t, const char*> kHudPictures[] = {
    {0x52C9E0, "HUDA.BMP"}, {0x52C9D0, "HUDB.BMP"}, {0x52C9C4, "HUDC.BMP"}};
constexpr std::pair<std::uint32_t, const char*> kLevelPictures[] = {
    {0x536204, "PANELA.BMP"}, {0x5361F8, "PANELB.BMP"}, {0x5361EC, "PANELC.BMP"},
    {0x5361DC, "PANELD.BMP"}, {0x540BBC, "BLOOD.BMP"}};

void hud_resources(GuestImage& image) {
  image.text(0x52C9EC, kHudArchive);
  for (const auto& [address, name] : kHudPictures) image.text(address, name);
  for (const auto& [address, name] : kLevelPictures) image.text(address, name);
}

// A 16 x 16 picture of 16 colours in two bands.
std::string small_picture(std::uint8_t tint) {
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) indices.push_back(static_cast<std::uint8_t>((y / 8) % 2));
  }
  return bmp_8(16, 16, {{tint, 40, 200}, {200, tint, 40}}, 2, indices);
}

// The level load's two shared objects files ("synobj", then "synob2").
// - The play set-up builds its image object from the model of checksum
//   0x4605A8D0 in the region "synobj" (reported when absent). The first file
//   holds that model, with no vertices and no faces: the image object draws
//   nothing.
// - Named texture groups, which the files' named resource tags register and
//   which are looked up by name: the launch's group (name at 0x5344DC; a
//   missing one is reported), and the particles' four animations (name words
//   at 0x5244D0) and their resource (name at 0x5244F0), looked up by the level
//   start. A name word of 0 would be read at guest address 0 once any tag is
//   registered. The second file, which has no items and no models as a tag's
//   file must, holds the tag: each group lists the file's one texture.
// - That texture's checksum is the particles' material key (0x2A3B2550), so
//   the level start finds their material among the scene's.
// The groups' names are the fixture's own, each at most 7 letters (a group
// name is 8 bytes with its NUL).
constexpr const char* kImageModelFile = "SYNOBJ.PSX";
constexpr const char* kTagFile = "SYNOB2.PSX";
constexpr std::uint32_t kImageModelChecksum = 0x4605A8D0;
constexpr std::uint32_t kParticleMaterial = 0x2A3B2550;
constexpr const char* kLaunchGroup = "synfx";
constexpr const char* kParticleGroup = "synbits";
constexpr const char* kParticleAnimations[] = {"synbit0", "synbit1", "synbit2", "synbit3"};

void named_groups(GuestImage& image) {
  image.text(0x5344DC, kLaunchGroup);
  image.text(0x5244F0, kParticleGroup);
  for (std::uint32_t i = 0; i < 4; ++i) image.text_word(0x5244D0 + 4 * i, kParticleAnimations[i]);
}

std::string psx_text(const PsxFileSpec& spec) {
  const std::vector<std::uint8_t> bytes = build_psx_file(spec);
  return std::string(bytes.begin(), bytes.end());
}

std::string image_model_file() {
  PsxFileSpec spec;
  spec.models = {PsxModelSpec2{}};
  spec.model_checksums = {kImageModelChecksum};
  return psx_text(spec);
}

std::string tag_file() {
  std::vector<NamedGroupSpec> groups = {{kLaunchGroup, {{0, 0}}}, {kParticleGroup, {{0, 0}}}};
  for (const char* name : kParticleAnimations) groups.push_back({name, {{0, 0}}});
  PsxFileSpec spec;
  spec.textures = {kParticleMaterial};
  spec.chunks = {{.type = 69, .data = build_named_tag(groups)}};
  return psx_text(spec);
}

std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

void replace_or_add(std::vector<Pkr2File>& files, Pkr2File file) {
  const auto same = std::find_if(files.begin(), files.end(), [&](const Pkr2File& f) { return f.name == file.name; });
  if (same != files.end()) {
    *same = std::move(file);
  } else {
    files.push_back(std::move(file));
  }
}

// --- The level loop ---

// The replay's frame coding, which every frame of play writes: seven classes
// of bit widths for each of the three kinds (position residual, angle turn,
// flip residual), each class sent as its code. The reader takes a class as a
// run of 1 bits ended by a 0 (read low bit first), at most six: so class k's
// code is k 1 bits then a 0, class 6 six 1 bits. Widths rise with the class.
// - Position: the widest class (32) holds any residual the bit count gives
//   (it refuses values of 2^30 or more), and a residual wider than it is
//   reported; the first frame's residual is the whole position in units.
// - Angle: a turn is within +-2048 of a 12-bit angle, 13 bits at most.
// - Flip: class 6 is reported when chosen, so class 5 (32) holds any residual.
void replay_frame_coding(GuestImage& image) {
  image.words(0x5481AC, {2, 4, 6, 8, 12, 16, 32});  // position widths
  image.words(0x5481C8, {2, 3, 4, 6, 8, 10, 13});   // angle widths
  image.words(0x5481E4, {2, 4, 8, 12, 16, 32, 32});  // flip widths
  image.words(0x548200, {0x00, 0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F});  // class codes
  image.words(0x54821C, {1, 2, 3, 4, 5, 6, 6});      // code lengths
}

}  // namespace

void synthetic_checked_words(GuestImage& image) {
  unlockable_characters(image);
  loading_prompts(image);
  gap_table(image);
  used_animations(image);
  hud_resources(image);
  named_groups(image);
  replay_frame_coding(image);
}

void add_synthetic_checked_files(std::vector<Pkr2File>& files) {
  std::vector<PreEntry> hud;
  std::uint8_t tint = 20;
  // The archive's entry names are lower case: the embedded lookup lowers the
  // name it looks for.
  for (const auto& [address, name] : kHudPictures) hud.push_back({lower(name), small_picture(tint += 30)});
  replace_or_add(files, pkr2_raw(kHudArchive, pre_archive(hud)));
  for (const auto& [address, name] : kLevelPictures) replace_or_add(files, pkr2_raw(name, small_picture(tint += 30)));
  // In place of the installation's empty ones.
  replace_or_add(files, pkr2_raw(kImageModelFile, image_model_file()));
  replace_or_add(files, pkr2_raw(kTagFile, tag_file()));
}

}  // namespace plankrun::testing
