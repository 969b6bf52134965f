/*
 * Moves text between host strings and fixed-size guest fields, and turns a long run of failed
 * reads into a ServiceFault that names the resource.
 */
#include "runtime/fileio/file_layer.h"

#include <vector>

#include "runtime/bridge/faults.h"

namespace plankrun::runtime::fileio {

void write_field(flat_memory::RetailMemory& memory, std::uint32_t address, std::uint32_t size,
                 const std::string& text) {
  // Without this return, size - 1 would wrap and the text would be written uncut.
  if (size == 0) return;
  const std::string cut = text.substr(0, size - 1);
  // The extra byte is the NUL: a 20-character text in a 16-byte field becomes 15 characters and
  // NUL.
  memory.write(address, cut.c_str(), cut.size() + 1);
}

std::string field_text(const flat_memory::RetailMemory& memory, std::uint32_t address, std::uint32_t size) {
  const std::vector<std::uint8_t> bytes = memory.bytes(address, size);
  std::string text;
  for (std::uint8_t byte : bytes) {
    if (byte == 0) break;
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

void stop_when_read_stuck(const flat_memory::RetailMemory& memory) {
  if (word_at(memory, layer::kFailedReads) < kFailedReadLimit) return;
  throw ServiceFault(field_text(memory, layer::kName, layer::kNameField) + ": the file cannot be read (" +
                     std::to_string(kFailedReadLimit) + " failed reads)");
}

}  // namespace plankrun::runtime::fileio
