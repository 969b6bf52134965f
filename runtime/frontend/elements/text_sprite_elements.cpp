// Text and sprite elements: the element's own copy of its string, its font
// draw, and the image a sprite element owns. After a reported missing text
// or name the element is left without a string or image: its words stay 0,
// and its draw, width, height and destroy skip them.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/elements/window_base.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace element;

// Retail assertion texts.
constexpr std::uint32_t kAssertNoText = 0x537094;       // no string, or an empty one
constexpr std::uint32_t kAssertNullText = 0x5370A0;
constexpr std::uint32_t kAssertNullFont = 0x52576C;
constexpr std::uint32_t kAssertNullName = 0x5370B4;
constexpr std::uint32_t kAssertEmptyName = 0x5269A0;
constexpr std::uint32_t kAssertNoImageMade = 0x5378E0;
constexpr std::uint32_t kAssertNoImage = 0x536290;

// The text that NetGame_BlankText answers: an element showing it draws nothing.
constexpr std::uint32_t kBlankText = 0x55FE10;

constexpr std::uint64_t kTextLimit = 4096;
constexpr std::uint64_t kNameLimit = 256;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

// Takes the guest string through a host string into a new guest block, so the element does not
// depend on the caller keeping its text.
std::uint32_t WindowBase::copy_string(std::uint32_t source) {
  return copy_host_string(bridge.memory.cstring(source, kTextLimit));
}

// Returns the guest address of the new block, or 0 when the allocation gives none. The callers
// store that 0 as the text word, which makes the draw and the width skip the element.
std::uint32_t WindowBase::copy_host_string(const std::string& text) {
  // One more byte than the text for its terminator: a text of 5 characters asks for 6, and an
  // empty one for 1.
  const auto size = static_cast<std::uint32_t>(text.size() + 1);
  bridge.services.note("alloc", {size, 0, 1, 0}, {});
  const std::uint32_t copy = bridge.services.value("alloc", 0);
  if (copy != 0) bridge.set_string(copy, text);
  return copy;
}

// Releases the element's copy but leaves the text word pointing at it, so a caller that keeps the
// element in use must store a new word afterwards, as both string setters do.
void WindowBase::free_text(std::uint32_t object) {
  const std::uint32_t text = word_at(bridge.memory, object + kText);
  if (text == 0) {
    bridge.services.assert_failed(kAssertNoText);
    return;  // freeing guest address 0 would corrupt the retail heap
  }
  bridge.services.note("mem_delete", {text}, {});
}

std::uint32_t WindowBase::text_construct(std::uint32_t object, std::uint32_t text, std::uint32_t font,
                                         std::int32_t x, std::int32_t y, std::int32_t start_x,
                                         std::int32_t start_y) {
  auto& memory = bridge.memory;
  element_construct(object, x, y, start_x, start_y);
  set_word_at(memory, object + kVtable, kTextVtable);
  // A report does not end the construction: the remaining words are still written, so the element
  // has a defined text word for its later draw and destroy.
  if (text == 0) bridge.services.assert_failed(kAssertNullText);
  if (font == 0) bridge.services.assert_failed(kAssertNullFont);
  set_word_at(memory, object + kText, text == 0 ? 0 : copy_string(text));
  set_word_at(memory, object + kFont, font);
  return object;
}

std::uint32_t WindowBase::text_delete(std::uint32_t object, std::uint32_t flags) {
  return destroy_and_free(object, flags, &WindowBase::text_destroy);
}

void WindowBase::text_destroy(std::uint32_t object) {
  // The text vtable is restored for the time of the teardown, and the common base vtable replaces
  // it once the string is freed.
  set_word_at(bridge.memory, object + kVtable, kTextVtable);
  free_text(object);  // the text word is not cleared
  set_word_at(bridge.memory, object + kVtable, kRootVtable);
}

// Replaces the string and returns the address of the new copy, or 0 when the given text is null or
// the copy could not be allocated.
std::uint32_t WindowBase::text_set_string(std::uint32_t object, std::uint32_t text) {
  auto& memory = bridge.memory;
  free_text(object);
  if (text == 0) {
    bridge.services.assert_failed(kAssertNullText);
    set_word_at(memory, object + kText, 0);  // the freed copy must not stay
    return 0;
  }
  // An empty text is reported but still copied, which leaves the element with a valid one-byte
  // string.
  if (memory.cstring(text, kTextLimit).empty()) bridge.services.assert_failed(kAssertNoText);
  const std::uint32_t copy = copy_string(text);
  set_word_at(memory, object + kText, copy);
  return copy;
}

// The same replacement for a string held by the host, which has no null case. The new copy's
// address is not returned but can be read from the text word.
void WindowBase::text_set_string_from(std::uint32_t object, const std::string& text) {
  free_text(object);
  if (text.empty()) bridge.services.assert_failed(kAssertNoText);
  set_word_at(bridge.memory, object + kText, copy_host_string(text));
}

void WindowBase::text_draw(std::uint32_t object, std::int32_t x_offset, std::int32_t y_offset) {
  auto& memory = bridge.memory;
  // A waiting element stays invisible: with a delay of 3, it is first drawn after three updates
  // have counted the delay down to 0.
  if (int_at(memory, object + kDelay) > 0 || word_at(memory, object + kHidden) != 0) return;
  const std::uint32_t text = word_at(memory, object + kText);
  if (text == 0) return;
  std::string shown = memory.cstring(text, kTextLimit);
  // Compares the characters and not the addresses, because the element holds its own copy of the
  // string and not the blank text's address.
  if (shown == memory.cstring(kBlankText, kNameLimit)) return;
  // The draw gets the string twice, as the guest address among the words and as host text. The
  // position is the caller's offset plus the current position, so a sliding element is drawn where
  // it is and not at its target.
  bridge.services.note("font_draw",
                       {word_at(memory, object + kFont), word(x_offset) + word_at(memory, object + kCurrentX),
                        word(y_offset) + word_at(memory, object + kCurrentY), text,
                        word_at(memory, object + kDrawLayer)},
                       std::move(shown));
}

// Measures the stored copy in the element's font. Position, delay and the hidden word play no
// part, so a hidden text can still be used for layout.
std::int32_t WindowBase::text_width(std::uint32_t object) {
  const std::uint32_t text = word_at(bridge.memory, object + kText);
  if (text == 0) return 0;
  return fonts->text_width(word_at(bridge.memory, object + kFont), text);
}

// Builds the element first and then its image in two steps, a heap block and the image constructor
// run on it. Failure at either step leaves the image word 0, and the element is still returned.
std::uint32_t WindowBase::sprite_construct(std::uint32_t object, std::uint32_t name, std::int32_t x,
                                           std::int32_t y, std::int32_t start_x, std::int32_t start_y,
                                           std::uint32_t anchor_x, std::uint32_t anchor_y) {
  auto& memory = bridge.memory;
  auto& services = bridge.services;
  element_construct(object, x, y, start_x, start_y);
  set_word_at(memory, object + kVtable, kSpriteVtable);
  std::uint32_t image = 0;
  if (name == 0) {
    services.assert_failed(kAssertNullName);
  } else {
    std::string file = memory.cstring(name, kNameLimit);
    // An empty name is only reported; the image is still allocated and constructed with it.
    if (file.empty()) services.assert_failed(kAssertEmptyName);
    services.note("operator_new", {kImageSize}, {});
    image = services.value("operator_new", 0);
    // Skips the constructor when the heap gave no block, since it would otherwise be run on guest
    // address 0.
    if (image != 0) {
      services.note("sprite_construct", {image, name, 1, 64, 64}, std::move(file));
      // From here on the address answered by the constructor is used, not the one from the heap,
      // so a 0 here also counts as no image.
      image = services.value("sprite_construct", 0);
    }
  }
  // Stored before the check below, so a failed image is recorded as 0 and the draw and destroy can
  // test for it.
  set_word_at(memory, object + kImage, image);
  if (image == 0) {
    // Also reached after a null name, which therefore raises two reports: the null name and then
    // the image that was not made.
    services.assert_failed(kAssertNoImageMade);
    return object;  // no anchors are written through image 0
  }
  services.note("sprite_init", {image}, {});
  // The anchors belong to the image, not the element: they are bytes 11 and 10 of the image's
  // block.
  set_byte_at(memory, image + kImageAnchorY, anchor_y);
  set_byte_at(memory, image + kImageAnchorX, anchor_x);
  return object;
}

std::uint32_t WindowBase::sprite_delete(std::uint32_t object, std::uint32_t flags) {
  return destroy_and_free(object, flags, &WindowBase::sprite_destroy);
}

// Deletes the image the element owns, reporting a missing one. The image word keeps the old
// address, so the element must not be drawn or measured afterwards.
void WindowBase::sprite_destroy(std::uint32_t object) {
  auto& memory = bridge.memory;
  set_word_at(memory, object + kVtable, kSpriteVtable);
  const std::uint32_t image = word_at(memory, object + kImage);
  if (image == 0) {
    bridge.services.assert_failed(kAssertNoImage);
  } else {
    // The image is deleted through slot 0 of its own vtable, and the flag word 1 asks for its
    // block to be freed too. Going through virtual_call lets an intercept take this call as well.
    virtual_call("virtual_delete", kSlotDelete, image, {1});
  }
  set_word_at(memory, object + kVtable, kRootVtable);
}

void WindowBase::sprite_draw(std::uint32_t object, std::int32_t x_offset, std::int32_t y_offset) {
  auto& memory = bridge.memory;
  // The same two conditions as for text: nothing is drawn during the delay or while hidden.
  if (int_at(memory, object + kDelay) > 0 || word_at(memory, object + kHidden) != 0) return;
  const std::uint32_t image = word_at(memory, object + kImage);
  if (image == 0) return;
  // Sends the image's address, not the element's, with the layer word last, as in the font draw.
  bridge.services.note("sprite_draw",
                       {image, word(x_offset) + word_at(memory, object + kCurrentX),
                        word(y_offset) + word_at(memory, object + kCurrentY), word_at(memory, object + kDrawLayer)},
                       {});
}

namespace {

// The image's scaled width or height through its named service; a missing
// image is reported and measures 0.
std::uint32_t image_measure(pcplatform::PcKit& bridge, std::uint32_t object, const char* service) {
  const std::uint32_t image = word_at(bridge.memory, object + kImage);
  if (image == 0) {
    bridge.services.assert_failed(kAssertNoImage);
    return 0;
  }
  // The same service name is used to send the request and to take its answer, so the two must stay
  // paired.
  bridge.services.note(service, {image}, {});
  return bridge.services.value(service, 0);
}

}  // namespace

// Asks the image and not the element, so the result does not depend on whether the sprite is
// hidden, waiting or still moving.
std::uint32_t WindowBase::sprite_width(std::uint32_t object) { return image_measure(bridge, object, "sprite_width"); }

std::uint32_t WindowBase::sprite_height(std::uint32_t object) {
  return image_measure(bridge, object, "sprite_height");
}

}  // namespace plankrun::runtime::frontend
