// The screen service gate: the front end's calls by retail address, its named
// services and the host text it lays into guest memory.
#include "runtime/frontend/framework/screen_kit.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/gate_services.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::word_at;

constexpr std::uint32_t kLoadPartManifest = 0x4B47A0;  // PlayerSpool_LoadPartManifest
constexpr std::uint32_t kSpriteCreate = 0x4D74A0;      // D3DSprite_Create
constexpr std::uint32_t kBuildSpriteQuad = 0x4D7990;   // D3D_BuildSpriteQuad

constexpr std::uint32_t kDisplayBuffer = 0x560FD4;  // the current display buffer
constexpr std::uint32_t kOrderingTableStart = 0x88; // in a display buffer

constexpr std::uint32_t kSpriteRecordSize = 28;

// Also bounds the manifest name in load_part_manifest.
constexpr std::uint64_t kFontNameLimit = 64;
constexpr std::uint64_t kFileNameLimit = 256;

}  // namespace

void ScreenKit::engine(std::uint32_t address, std::vector<std::uint32_t> words, std::string text) {
  bridge().engine(address, std::move(words), std::move(text));
}

std::uint32_t ScreenKit::engine_value(std::uint32_t address, std::vector<std::uint32_t> words, std::string text) {
  return bridge().engine_value(address, std::move(words), std::move(text));
}

// Appends the string's guest address as the last argument word. A nonzero string_address is passed
// on as it is and nothing is written there, so the caller must already have the string in place.
void ScreenKit::engine_named(std::uint32_t address, std::vector<std::uint32_t> words, const std::string& text,
                             std::uint32_t string_address) {
  constexpr std::uint32_t kRing = 0x7FF0B000, kSlotSize = 128, kSlots = 16;
  // At most 127 characters are kept, which leaves the slot's last byte for the NUL.
  const std::string fitted = text.size() < kSlotSize ? text : text.substr(0, kSlotSize - 1);
  // A replay passes the same words as the live run it repeats.
  if (string_address == 0) {
    // Slots are reused in turn: counter 17 gives slot 1, at 0x7FF0B080. A name therefore stays
    // intact for the next 15 ring writes, and the sixteenth overwrites it.
    string_address = kRing + kSlotSize * (string_ring_counter % kSlots);
    ++string_ring_counter;
    memory.write(string_address, fitted.c_str(), fitted.size() + 1);
  }
  words.push_back(string_address);
  engine(address, std::move(words), fitted);
}

std::uint32_t ScreenKit::operator_new(std::uint32_t size) { return gate::operator_new(services, size); }

std::uint32_t ScreenKit::crt_new(std::uint32_t size) {
  services.note("crt_new", {size}, {});
  return services.value("crt_new", 0);
}

void ScreenKit::operator_delete(std::uint32_t block) { gate::operator_delete(services, block); }

void ScreenKit::font_construct(std::uint32_t font) { gate::font_construct(services, font); }

void ScreenKit::font_destroy(std::uint32_t font) { gate::font_destroy(services, font); }

std::uint32_t ScreenKit::find_font(std::uint32_t name) {
  services.note("font_find", {name}, memory.cstring(name, kFontNameLimit));
  return services.value("font_find", 0);
}

void ScreenKit::sfx(std::uint32_t sound) { gate::sfx(services, sound); }

// Packs two results into one value, the routine's answer in the upper 32 bits and the manifest
// word in the lower: answer 1 with word 0x20 gives 0x100000020.
std::uint64_t ScreenKit::load_part_manifest(std::uint32_t name, std::uint32_t value, std::uint32_t out) {
  std::string text = memory.cstring(name, kFontNameLimit);
  if (services.host != nullptr) {
    const std::uint64_t answer = engine_value(kLoadPartManifest, {name, value, 0, out, 32}, std::move(text));
    // The word at out is read only after the call has returned, since the routine fills it.
    return answer << 32 | word_at(memory, out);
  }
  // Scripted replay: the manifest word and then the answer are queued values.
  engine(kLoadPartManifest, {name}, std::move(text));
  const std::string service = engine_name(kLoadPartManifest);
  // Both values are queued under the same label, so the order of these two reads decides which is
  // which: manifest word first, answer second. Here the low half comes from the queue and out is
  // not read.
  const std::uint64_t low = services.value(service, 0);
  const std::uint64_t high = services.value(service, 0);
  return high << 32 | low;
}

void ScreenKit::write_string(std::uint32_t address, const std::string& text) { bridge().set_string(address, text); }

std::uint32_t ScreenKit::scratch_line(const std::string& text) { return scratch_text(0, text); }

std::uint32_t ScreenKit::scratch_text(std::uint32_t offset, const std::string& text) {
  // Keeps the room computed below from wrapping around: offset 255 still leaves room for an empty
  // string and its NUL, while 256 would give 0 - 1.
  if (offset >= kScratchLineSize) {
    throw std::out_of_range("the scratch text offset " + std::to_string(offset) +
                            " lies outside the 256-byte scratch line");
  }
  const std::uint32_t address = kScratchLine + offset;
  // For example, offset 200 leaves 55 characters and the NUL.
  const std::size_t room = kScratchLineSize - offset - 1;  // characters before the NUL
  const std::string fitted = text.size() <= room ? text : text.substr(0, room);
  if (fitted.size() < text.size()) {
    std::fprintf(stderr, "kits: a scratch text of %zu characters at offset %u was cut to %zu to fit the line\n",
                 text.size(), offset, fitted.size());
  }
  // The region is asked for before the write, and its size counts the NUL.
  memory.ensure_region(address, fitted.size() + 1, fitted.size() + 1);
  write_string(address, fitted);
  return address;
}

std::uint32_t ScreenKit::prompt(std::uint32_t key, std::uint32_t text, std::uint32_t font, std::int32_t x,
                                std::int32_t y) {
  return gate::prompt_window(memory, services, key, text, font, x, y);
}

// Allocates the sprite record first, so a failed allocation returns 0 before the file is opened.
// Otherwise the result is the create routine's answer, not the block address.
std::uint32_t ScreenKit::background_sprite(std::uint32_t name) {
  const std::uint32_t sprite = crt_new(kSpriteRecordSize);
  if (sprite == 0) return 0;
  services.note("file_open", {name, 1}, memory.cstring(name, kFileNameLimit));
  const std::uint32_t data = services.value("file_open", 0);
  return engine_value(kSpriteCreate, {sprite, data, name, 1});
}

void ScreenKit::draw_background(std::uint32_t sprite) {
  // A 0 from a failed background_sprite can be passed straight in; nothing is drawn.
  if (sprite == 0) return;
  // The current buffer is looked up on every draw, so the quad goes into the ordering table of
  // whichever buffer is current now.
  const std::uint32_t buffer = global_word(memory, kDisplayBuffer);
  engine(kBuildSpriteQuad, {sprite, word_at(memory, buffer + kOrderingTableStart), 0, 0});
}

}  // namespace plankrun::runtime::frontend
