/*
 * Tests each offset before reading the image, and reports a failure through one helper that puts
 * the offset in the message.
 */
#include "shared/tricks/trick_image_reads.h"

#include "shared/text_format/text_format.h"
#include "shared/tricks/trick_database_fault.h"

namespace plankrun::runtime::trick_reads {
namespace {

[[noreturn]] void leaves_image(std::uint64_t offset) {
  throw TrickDatabaseFault("TRICKS.BIN read at " + hex(offset) + " leaves the image");
}

}  // namespace

std::string hex(std::uint64_t value) { return text::hex(value); }

std::uint8_t image_u8(TrickImage image, std::uint64_t offset) {
  if (offset >= image.size()) leaves_image(offset);
  return image[offset];
}

std::uint16_t image_u16(TrickImage image, std::uint64_t offset) {
  // The first test must come first: with an offset past the end, the unsigned subtraction would
  // wrap and let the read through.
  if (offset > image.size() || image.size() - offset < 2) leaves_image(offset);
  return static_cast<std::uint16_t>(image[offset] | (image[offset + 1] << 8));
}

}  // namespace plankrun::runtime::trick_reads
