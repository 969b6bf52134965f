// The texture kit's bridge: calls by retail address, the surface services,
// the failure text, surface descriptions and guest words.

#include <cstdio>
#include <cstring>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/guest_scalar.h"
#include "runtime/texturekit/texture_kit.h"
#include "runtime/texturekit/texture_layout.h"

namespace plankrun::runtime::texturekit {

// Links the texture code to guest memory, to retail routines and to the emulated surface layer.
// Retail calls go through call, and surface services through surface_call. Where an answer other
// than 0 means failure, surface_or_fail passes it to fail, which throws. Surface descriptions are
// built on the host and written to guest memory, while lock reads back the size, pitch and pixel
// address that the service put in the shared kLockDesc block.
std::uint32_t next_power_of_two(std::uint32_t n) {
  std::uint32_t value = 1;
  while (value < n && value != 0) value <<= 1;
  return value;
}

std::uint32_t TextureKit::call(std::uint32_t address, std::vector<std::uint32_t> words) {
  return bridge.engine_value(address, std::move(words));
}

// The call is noted together with its words before the answer is asked for by name.
std::uint32_t TextureKit::surface_call(const std::string& name, std::vector<std::uint32_t> words) {
  bridge.services.note(name, std::move(words), {});
  return bridge.services.value(name, 0);
}

void TextureKit::fail(std::uint32_t result, std::uint32_t line, const char* file) {
  // A longer file word is cut off by snprintf to fit the 96 bytes.
  char text[96];
  std::snprintf(text, sizeof text, "%s(%u): the surface layer answered 0x%08x", file, line, result);
  throw ServiceFault(text);
}

void TextureKit::surface_or_fail(const std::string& name, std::vector<std::uint32_t> words, std::uint32_t line,
                                 const char* file) {
  const std::uint32_t result = surface_call(name, std::move(words));
  if (result != 0) fail(result, line, file);
}

std::uint32_t TextureKit::release_surface(std::uint32_t surface) {
  const std::uint32_t left = surface_call("ddraw_surface_release", {surface});
  // An answer of 1 means one reference is left. In Direct3D 7 a bound texture is held by the
  // device, so texture 0 is set on stage 0 to drop it, and that call's answer is returned instead.
  if (left == 1) return surface_call("ddraw_device_set_texture", {0, 0});
  return left;
}

void TextureKit::make_surface_desc(std::uint32_t desc, std::uint32_t width, std::uint32_t height, std::uint32_t caps,
                                   std::uint32_t caps2) {
  // Fields not put below reach the guest as 0, because the whole block is written over whatever
  // the scratch words held.
  std::uint8_t bytes[kDescBytes] = {};
  const auto put = [&bytes](std::uint32_t offset, std::uint32_t value) {
    std::memcpy(bytes + offset, &value, sizeof value);
  };
  put(0, kDescBytes);
  put(4, 0x1007);  // caps, height, width and pixel format are valid
  put(kDescHeight, height);
  put(kDescWidth, width);
  // The 32-byte pixel format fills offsets 72 to 103, right up to kDescCaps at 104.
  const std::vector<std::uint8_t> format = bridge.memory.bytes(kTexturePixelFormat, 32);
  std::memcpy(bytes + 72, format.data(), format.size());
  put(kDescCaps, caps);
  put(kDescCaps2, caps2);
  bridge.memory.write(desc, bytes, sizeof bytes);
}

TextureKit::Locked TextureKit::lock(std::uint32_t surface, std::uint32_t flags, std::uint32_t line,
                                    const char* file) {
  // DirectDraw expects the size field to be filled in before a lock.
  set_word(kLockDesc, kDescBytes);
  surface_or_fail("ddraw_surface_lock", {surface, 0, kLockDesc, flags}, line, file);
  return {word(kLockDesc + kDescWidth), word(kLockDesc + kDescHeight), word(kLockDesc + kDescPitch),
          word(kLockDesc + kDescPixels)};
}

std::uint32_t TextureKit::allocate(std::uint32_t size) { return call(kCrtNew, {size}); }
void TextureKit::release(std::uint32_t address) { call(kCrtFree, {address}); }

std::uint32_t TextureKit::word(std::uint32_t address) const {
  return guest::read_scalar<std::uint32_t>(bridge.memory, address);
}
void TextureKit::set_word(std::uint32_t address, std::uint32_t value) {
  guest::write_scalar<std::uint32_t>(bridge.memory, address, value);
}
std::int16_t TextureKit::half(std::uint32_t address) const {
  return guest::read_scalar<std::int16_t>(bridge.memory, address);
}
void TextureKit::set_half(std::uint32_t address, std::int32_t value) {
  // Only the low 16 bits are kept, so 40000 reads back through half as -25536.
  guest::write_scalar<std::int16_t>(bridge.memory, address, static_cast<std::int16_t>(value));
}
void TextureKit::set_flags(std::uint32_t record, std::uint32_t set, std::uint32_t clear) {
  // Clearing comes first, so a bit named in both masks ends up set.
  set_word(record + kRecFlags, (word(record + kRecFlags) & ~clear) | set);
}
bool TextureKit::software_renderer() const { return word(kSoftwareRenderer) != 0; }

}  // namespace plankrun::runtime::texturekit
