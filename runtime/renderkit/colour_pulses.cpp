// RenderKit's colour pulses: palette entries that cycle through lists of key
// colours. Each record keeps its current key and the frames spent in it; every
// view start advances them by the frames elapsed since the previous view and
// writes the colour between the current and the next key into the palette.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/renderkit/region_records.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;
using Gte = guest::RuntimeGteRegisterFileView;

namespace {

constexpr char kUpdateColourPulse[] = "M3D_UpdateColourPulse";

// The palette table of the region whose pulses were last updated (the second
// word is read by the face colouring).
constexpr std::uint32_t kPulsedPalette = 0x563A58;
constexpr std::uint32_t kFacePalette = 0x563A84;

// Retail assertion texts.
constexpr std::uint32_t kNotPulseListText = 0x533A80;
constexpr std::uint32_t kNullPaletteText = 0x533A5C;
constexpr std::uint32_t kNoKeysText = 0x533A48;
constexpr std::uint32_t kZeroNextKeyText = 0x533A38;

constexpr std::uint32_t kPulseListType = 7;

// The colour FIFO word the palette entry takes.
constexpr std::uint32_t kNewestColour = Gte::kRgbFifo + 4;

std::uint8_t byte_at(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::uint8_t>(memory, address);
}

// Key k of the record: red, green, blue, duration in frames.
struct Key {
  std::int32_t red, green, blue, duration;
};
Key key_at(const flat_memory::RetailMemory& memory, std::uint32_t record, std::uint32_t k) {
  const std::uint32_t at = record + 4 + 4 * k;
  return {byte_at(memory, at), byte_at(memory, at + 1), byte_at(memory, at + 2), byte_at(memory, at + 3)};
}

[[noreturn]] void undefined_pulse(std::uint32_t record, const char* why) {
  throw RetailFailure(std::string("the colour pulse at ") + std::to_string(record) + " " + why + " in " +
                      kUpdateColourPulse);
}

}  // namespace

// 0x462170 M3D_UpdateColourPulse
void RenderKit::update_colour_pulse(std::uint32_t region) {
  auto& memory = bridge.memory;
  if (regions::is_none(region)) return;
  const std::uint32_t record_address = regions::record(region);
  const std::uint32_t list = fields::u32_at(memory, record_address + regions::kPulseList);
  if (list == 0) return;
  if (fields::u32_at(memory, list - 8) != kPulseListType) bridge.services.assert_failed(kNotPulseListText);
  const std::uint32_t length = fields::u32_at(memory, list - 4);

  const std::uint32_t palette = fields::u32_at(memory, record_address + regions::kPaletteTable);
  guest::write_scalar(memory, kPulsedPalette, palette);
  guest::write_scalar(memory, kFacePalette, palette);
  if (palette == 0) {
    bridge.services.assert_failed(kNullPaletteText);
    return;
  }

  const std::uint32_t frame = fields::u32_at(memory, regions::kViewFrame);
  const std::uint32_t previous = fields::u32_at(memory, regions::kPreviousViewFrame);
  const std::uint32_t elapsed = frame >= previous ? frame - previous : 1;

  const Gte registers(memory);
  for (std::uint32_t record = list; record < list + length;) {
    const std::uint32_t keys = byte_at(memory, record + 1);
    if (keys == 0) {
      bridge.services.assert_failed(kNoKeysText);
      undefined_pulse(record, "has no keys");
    }
    std::int32_t cycle = 0;
    for (std::uint32_t k = 0; k < keys; ++k) cycle += key_at(memory, record, k).duration;
    if (cycle == 0) undefined_pulse(record, "has only keys of 0 frames");

    // Whole cycles return to the same key; skipping them leaves at most one
    // pass over the keys.
    std::uint32_t k = byte_at(memory, record + 2);
    std::int32_t spent = static_cast<std::int32_t>(elapsed + byte_at(memory, record + 3));
    if (k < keys && spent >= cycle) spent %= cycle;
    BoundedLoop steps(kUpdateColourPulse, "the key search of a colour pulse", 256 + keys);
    for (std::int32_t duration = key_at(memory, record, k).duration; spent >= duration;
         duration = key_at(memory, record, k).duration) {
      steps.step();
      k = k + 1 == keys ? 0 : k + 1;
      spent -= duration;
    }
    guest::write_scalar(memory, record + 2, static_cast<std::uint8_t>(k));
    guest::write_scalar(memory, record + 3, static_cast<std::uint8_t>(spent));

    const std::uint32_t j = k + 1 == keys ? 0 : k + 1;
    const Key from = key_at(memory, record, k);
    const Key to = key_at(memory, record, j);
    if (to.duration == 0) bridge.services.assert_failed(kZeroNextKeyText);
    const std::int32_t t = checked_divide(static_cast<std::int32_t>(static_cast<std::uint32_t>(spent) << 12),
                                          from.duration, kUpdateColourPulse);

    fields::set_i32_at(memory, registers.at(Gte::kMac + 4), from.green << 4);
    fields::set_i32_at(memory, registers.at(Gte::kMac + 8), from.blue << 4);
    registers.set_ir(1, (to.green - from.green) << 4);
    registers.set_ir(2, (to.blue - from.blue) << 4);
    fields::set_i16_at(memory, registers.at(Gte::kIr0), t);
    fields::set_i32_at(memory, registers.at(Gte::kMac), from.red << 4);
    registers.set_ir(0, (to.red - from.red) << 4);
    geometry.math.interpolate_gpl12();

    // The newest colour word keeps the code byte already in the FIFO.
    guest::write_scalar(memory, palette + 4 * byte_at(memory, record),
                        fields::u32_at(memory, registers.at(kNewestColour)));
    record += 4 + 4 * keys;
  }
}

}  // namespace plankrun::runtime::renderkit
