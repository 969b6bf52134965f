// RenderKit's model depth-offset table: 15 level rows of 2000 signed 16-bit
// model entries, cleared at start-up and given the depth offsets of the
// models that need one.

#include <array>
#include <cstdint>
#include <initializer_list>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace {

// Builds the table in two passes. The groups below are expanded at compile time into a flat list
// of address and value words, and start-up zeroes the whole guest table and then writes that list
// over it. A level and model pair with no group therefore reads as zero. Levels must stay below 15
// and models below 2000, or an entry lands in another level's row or past the table's end.
constexpr std::uint32_t kDepthOffsets = 0x5808AC, kDepthOffsetsEnd = 0x58F30C;
constexpr std::uint32_t kModelsPerLevel = 2000;

// One depth offset shared by several models of one level.
struct OffsetGroup {
  std::uint32_t level;
  std::int32_t value;
  std::initializer_list<std::uint16_t> models;
};

constexpr OffsetGroup kOffsetGroups[] = {
    {0, 4096, {420, 421, 422}},
    {0, 32, {62, 136, 137, 378}},
    {0, -16, {400, 401}},
    {0, 128, {33, 38, 135}},
    {1, 4096, {965}},
    {1, 256, {311, 378, 963, 1127}},
    {1, 64, {712, 733, 736, 737, 792, 981, 1105}},
    {1, 2048, {962}},
    {1, 3840, {425}},
    {2, 16, {601, 602, 607, 609, 610, 612, 614, 617, 618, 619, 621, 624, 625, 680, 689}},
    {3, -32, {724, 1127}},
    {3, 8192, {15}},
    {3, 128, {763, 942, 943}},
    {4, -16, {33, 35, 36, 37, 38, 66, 86, 689, 782, 785, 788}},
    {4, -8, {688, 781, 784, 787}},
    {4, -24, {690, 783, 786, 789}},
    {4, 64, {790}},
    {4, 80, {791}},
    {4, 96, {792}},
    {4, 256, {227}},
    {5, 32, {644}},
    {5, 256, {236, 237, 405, 429, 484, 500, 501, 575, 686, 687, 688, 689, 690, 700, 701, 702, 704, 798, 807, 810, 811}},
    {6, 128, {459}},
    {6, 256, {5, 10, 15, 21, 267, 339, 341, 472, 777, 789, 794}},
    {7, -64, {516}},
    {9, 1, {287, 288, 289, 294, 295, 296, 297}},
    {11, 64, {154}},
    {11, -48, {26, 27, 28, 173, 176, 177}},
    {11, 256, {37, 38, 39}},
    {12, 128, {113, 162}},
    {12, -64, {94, 150}},
};

// One start-up word: the low 16 bits of `value` go to `address`.
struct StartupWord {
  std::uint32_t address;
  std::uint32_t value;
};

constexpr std::size_t kStartupWordCount = 126;

constexpr std::array<StartupWord, kStartupWordCount> startup_words() {
  std::array<StartupWord, kStartupWordCount> words{};
  std::size_t n = 0;
  for (const OffsetGroup& group : kOffsetGroups) {
    for (const std::uint16_t model : group.models) {
      // Each entry is two bytes, so level 1, model 965 lies 2 * (2000 + 965) = 5930 bytes in, at
      // 0x581FD6.
      words[n++] = {kDepthOffsets + 2 * (kModelsPerLevel * group.level + model), static_cast<std::uint32_t>(group.value)};
    }
  }
  // Reaching the throw during constant evaluation stops the build, so adding or removing a model
  // means changing kStartupWordCount too.
  return n == kStartupWordCount ? words : throw "the start-up words are not 126";
}

constexpr std::array<StartupWord, kStartupWordCount> kStartupWords = startup_words();

}  // namespace

// 0x4D2DA0 D3DMODEL_Startup
void RenderKit::d3dmodel_startup() {
  auto& memory = bridge.memory;
  // Each step clears two entries, and the 60000 bytes divide evenly by four. This must come first,
  // or it would wipe the offsets.
  for (std::uint32_t address = kDepthOffsets; address < kDepthOffsetsEnd; address += 4) {
    guest::write_scalar(memory, address, std::uint32_t{0});
  }
  for (const StartupWord& word : kStartupWords) {
    // Keeping the low half preserves negative offsets: -16 is held as 0xFFFFFFF0 and stored as
    // 0xFFF0.
    guest::write_scalar(memory, word.address, static_cast<std::uint16_t>(word.value));
  }
}

}  // namespace plankrun::runtime::renderkit
