#pragma once
// Checked host-side access to guest memory for the seams: every range is
// confirmed committed (arena::committed) before a byte is copied, so a count
// or address taken from retail data can never reach host memory outside the
// arena. Guest data is little-endian, as is the host.

#include <cstdint>
#include <optional>
#include <string>

namespace plankrun::kitdll::arena {

// The word at a committed guest address, or nothing.
std::optional<std::uint32_t> read_word(std::uint32_t address);

// The word at the address; throws MemoryFault when it is not committed.
std::uint32_t load_word(std::uint32_t address);

// Copies the guest bytes out; throws MemoryFault when the range is not committed.
void load(std::uint32_t address, void* data, std::uint64_t size);
std::uint8_t load_byte(std::uint32_t address);

// Stores the bytes; throws MemoryFault (nothing written) when the range is not
// committed writable memory.
void store(std::uint32_t address, const void* data, std::uint64_t size);
void store_word(std::uint32_t address, std::uint32_t value);
void store_byte(std::uint32_t address, std::uint8_t value);

// The guest text at the address (see readable_text), cut to at most `max`
// bytes; nothing when it is not readable.
std::optional<std::string> read_text(std::uint32_t address, std::size_t max);

}  // namespace plankrun::kitdll::arena
