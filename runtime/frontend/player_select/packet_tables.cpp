// The skater model file's compaction, planned from the unchanged file and
// then carried out as forward copies inside the one buffer.
#include "runtime/frontend/player_select/packet_tables.h"

#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"

namespace plankrun::runtime::frontend::packet {

namespace {

using core::views::int_at;
using core::views::set_word_at;
using core::views::word_at;

// Retail assertion texts.
constexpr std::uint32_t kAssertNoEndWord = 0x537270, kAssertBadRgbsSize = 0x53725C,
                        kAssertBadColourCount = 0x537244;
constexpr std::uint32_t kEndWord = 0xFFFFFFFF;
constexpr std::uint32_t kRgbsSizeLimit = 1028;
constexpr std::uint32_t kObjectRecordSize = 36;
constexpr std::uint32_t kTextureHeadWords = 5;  // first word, colour count, two words, size word

// The walk over the file: a target and a source cursor and the file's bounds.
class Walk {
 public:
  Walk(const flat_memory::RetailMemory& memory, std::uint32_t file, std::uint32_t limit, Plan& plan)
      : memory_(memory), begin_(file), end_(std::uint64_t{file} + limit), plan_(plan) {}

  bool ok() const { return plan_.refusal.empty(); }
  void refuse(const std::string& why) {
    if (ok()) plan_.refusal = why;
  }

  // Whether `words` words from `address` lie inside the file.
  bool inside(std::uint64_t address, std::uint64_t words) const {
    return address >= begin_ && address + 4 * words <= end_;
  }
  // A word of the file; refuses the file (and answers 0) outside it.
  std::uint32_t read(std::uint64_t address, const char* what) {
    if (!inside(address, 1)) {
      refuse(std::string(what) + " lies outside the file's bounds");
      return 0;
    }
    return word_at(memory_, static_cast<std::uint32_t>(address));
  }

  // `words` words from the source to the target, each plus `adjust`.
  void copy(std::uint64_t words, const char* what, std::uint32_t adjust = 0) {
    if (!ok() || words == 0) return;
    if (!inside(src, words)) return refuse(std::string(what) + " runs past the file's bounds");
    if (dst > src) return refuse(std::string(what) + " would be written past where it is read");
    plan_.steps.push_back({static_cast<std::uint32_t>(dst), static_cast<std::uint32_t>(src),
                           static_cast<std::uint32_t>(words), adjust, 0});
    dst += 4 * words;
    src += 4 * words;
  }
  // A count word copied; its signed value, 0 or less meaning no entries.
  std::int64_t count(const char* what) {
    const auto value = static_cast<std::int32_t>(read(src, what));
    copy(1, what);
    return value > 0 ? value : 0;
  }
  void write(std::uint32_t value) {
    if (!ok()) return;
    if (dst + 4 > end_) return refuse("the end word would be written past the file's bounds");
    plan_.steps.push_back({static_cast<std::uint32_t>(dst), 0, 0, 0, value});
    dst += 4;
  }
  void assertion(std::uint32_t text) { plan_.assertions.push_back(text); }

  std::uint64_t dst = 0;
  std::uint64_t src = 0;

 private:
  const flat_memory::RetailMemory& memory_;
  std::uint64_t begin_;
  std::uint64_t end_;
  Plan& plan_;
};

}  // namespace

Plan plan(const flat_memory::RetailMemory& memory, std::uint32_t file, std::uint32_t trailing, std::uint32_t rgbs,
          std::uint32_t limit) {
  Plan result;
  Walk walk(memory, file, limit, result);
  const std::uint64_t list = std::uint64_t{file} + walk.read(std::uint64_t{file} + 4, "the chunk list offset");
  const std::uint64_t objects = walk.read(std::uint64_t{file} + 8, "the object count");
  const std::uint64_t k = walk.read(std::uint64_t{file} + 12 + kObjectRecordSize * objects, "the first table's count");
  if (!walk.ok()) return result;
  if (!walk.inside(list, 1)) {
    walk.refuse("the chunk list lies outside the file's bounds");
    return result;
  }
  if (!walk.inside(trailing, 0) || trailing < list + 4) {
    walk.refuse("the trailing tables lie outside the file's bounds");
    return result;
  }
  if (walk.read(std::uint64_t{trailing} - 4, "the chunk list's end word") != kEndWord) {
    walk.assertion(kAssertNoEndWord);
  }

  walk.dst = list;
  if (rgbs != 0) {
    if (rgbs < list + 8 || rgbs > trailing) {
      walk.refuse("the colour chunk lies outside the chunk list");
      return result;
    }
    const std::uint32_t size = walk.read(std::uint64_t{rgbs} - 4, "the colour chunk's size");
    if (size < 4 || size >= kRgbsSizeLimit) walk.assertion(kAssertBadRgbsSize);
    walk.src = std::uint64_t{rgbs} - 8;
    walk.copy(2, "the colour chunk's head");
    walk.copy(size >> 2, "the colour chunk");
  }
  walk.write(kEndWord);
  if (walk.dst > trailing) walk.refuse("the colour chunk runs into the trailing tables");

  walk.src = trailing;
  walk.copy(k, "the first trailing table");
  walk.copy(walk.count("the second table's count"), "the second trailing table");
  walk.copy(9 * walk.count("the third table's count"), "the third trailing table");
  walk.copy(129 * walk.count("the fourth table's count"), "the fourth trailing table");

  // The texture table: its addresses follow their records down.
  const std::uint32_t adjust = static_cast<std::uint32_t>(walk.dst - walk.src);
  const std::int64_t textures = walk.count("the texture table's count");
  walk.copy(textures, "the texture table", adjust);
  for (std::int64_t i = 0; i < textures && walk.ok(); ++i) {
    const std::uint32_t colours = walk.read(walk.src + 4, "a texture's colour count");
    if (colours != 16 && colours != 256) walk.assertion(kAssertBadColourCount);
    const std::uint32_t size_word = walk.read(walk.src + 16, "a texture's size word");
    walk.copy(kTextureHeadWords, "a texture's head");
    const auto pixels = wrap_mul(static_cast<std::int32_t>(size_word & 0xFFFF), static_cast<std::int32_t>(size_word >> 16));
    const std::int32_t m = ((pixels >> (colours == 16 ? 1 : 0)) + 4) >> 2;
    if (m >= 2) walk.copy(static_cast<std::uint64_t>(m - 1), "a texture's pixels");
  }
  if (!walk.ok()) result.steps.clear();
  return result;
}

void apply(flat_memory::RetailMemory& memory, const Plan& plan) {
  for (const Step& step : plan.steps) {
    if (step.words == 0) {
      set_word_at(memory, step.to, step.value);
    } else if (step.adjust == 0) {
      // The target never lies past the source: a forward copy of the whole run.
      memory.write(step.to, memory.bytes(step.from, std::uint64_t{step.words} * 4));
    } else {
      for (std::uint32_t i = 0; i < step.words; ++i) {
        set_word_at(memory, step.to + 4 * i, word_at(memory, step.from + 4 * i) + step.adjust);
      }
    }
  }
}

}  // namespace plankrun::runtime::frontend::packet
