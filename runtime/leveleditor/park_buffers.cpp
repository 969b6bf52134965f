// The park buffer operations: the park of the editor maps built through park
// generation (for the editor or for play), the generator discarded after a
// build for play, the model output unloaded, and the park serialised.

#include <cstdint>
#include <cstdio>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/leveleditor/editor_layout.h"
#include "runtime/leveleditor/editor_routines.h"
#include "runtime/leveleditor/level_editor.h"

namespace plankrun::runtime::leveleditor {

namespace {

namespace views = core::views;
using namespace layout;
using namespace routines;

// Turns the park held in the editor maps into a generated level, and a level back into a
// serialised record. load_buffer is the core: it makes a generator record, settles size and theme
// according to the park state, then has the engine select the variant and finalise the region.
// States 3 and 1 both move on to 2, so their parsing or resetting happens once and a later build
// skips it. discard_park runs the same build for play, then destroys the generator.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

}  // namespace

std::uint32_t LevelEditor::load_buffer(std::uint32_t out, std::uint32_t build) {
  // Only the low byte of build counts, so 0x100 builds for the editor.
  const std::uint32_t play = build & 0xFF;
  std::uint32_t generator = engine_value(kNewZeroed, {kGeneratorBytes});
  if (generator != 0) generator = engine_value(kGenInitialize, {generator, play});
  // Stored before the test, so the caller's word reads 0 when no generator was made.
  views::set_word_at(memory, out, generator);
  if (generator == 0) {
    std::fprintf(stderr, "kits: no room for the level generator record; the park is not built\n");
    return 0;
  }

  // Both words are read now because they are overwritten with kNone before the variant is
  // selected.
  std::uint32_t theme = views::word_at(memory, kParkTheme);
  std::uint32_t size = views::word_at(memory, kParkSize);
  const std::uint32_t state = views::word_at(memory, kParkState);
  if (state == 3) {
    views::set_word_at(memory, kParkState, 2);
    const std::uint32_t copy = alloc(kParkBufferBytes, 0, 1, 0);
    if (copy == 0) {
      throw RetailFailure("the retail heap has no room for a 7680-byte park buffer copy in CustomPark_LoadBuffer");
    }
    // Parsing rewrites the cell grid that holds the buffer.
    mem_copy(copy, views::word_at(memory, views::word_at(memory, kRowTable)), kParkBufferBytes);
    engine(kGenInitStatics, {0});
    // kNone reads as -1 when signed, so a parse that leaves this word untouched fails the range
    // test below and counts as refused.
    views::set_word_at(memory, kParsedSize, kNone);
    views::set_word_at(memory, kParsedTheme, theme);
    engine_fill(kParseBuffer, {copy, kParsedSize}, {}, kParsedSize, 8);
    free_block(copy);
    const std::int32_t parsed = views::int_at(memory, kParsedSize);
    // Size and theme are taken together or not at all: a refused buffer keeps both values that
    // were in force.
    if (parsed >= 0 && parsed < kParkSizes) {
      size = static_cast<std::uint32_t>(parsed);
      theme = views::word_at(memory, kParsedTheme);
    } else {
      std::fprintf(stderr, "kits: the loaded park buffer was refused; an empty park of the size and theme in force\n");
      engine(kGenInitStatics, {1});
    }
  } else if (state == 1) {
    engine(kGenInitStatics, {1});
    views::set_word_at(memory, kParkState, 2);
  }
  // The size in force may itself be out of range, and this falls back to size 0 before it reaches
  // the engine.
  if (static_cast<std::int32_t>(size) < 0 || static_cast<std::int32_t>(size) >= kParkSizes) size = 0;

  // The selection that follows always counts as a change of theme and size.
  views::set_word_at(memory, kParkTheme, kNone);
  views::set_word_at(memory, kParkSize, kNone);
  engine(kGenSelectVariant, {generator, theme, size, 0});
  engine(kGenFinalizeRegion, {generator, kParkLevelSlot, 1});
  if (play != 0) engine(kGenBuildNodes, {generator});
  return generator;
}

// A zero generator means the build stopped early, so there is nothing to destruct. Otherwise the
// destructor must run before the record's memory is given back.
void LevelEditor::discard_park() {
  const std::uint32_t generator = load_buffer(kDiscardGenerator, 1);
  if (generator == 0) return;
  engine(kGenDestruct, {generator});
  engine(kDelete, {generator});
}

void LevelEditor::unload_psx() { engine(kGenUnloadOutPsx, {0}); }

void LevelEditor::save_park(std::uint32_t record) {
  const std::uint32_t size = engine_value(kSerializeBuffer, {record});
  views::set_word_at(memory, record + 4, size);
}

}  // namespace plankrun::runtime::leveleditor
