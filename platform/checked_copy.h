#pragma once
// Copies to and from this process's own memory that the system checks: an
// address that is not readable (or writable) makes the copy stop with a false
// or short answer instead of a fault. Safe to use from a crash handler and on
// a thread while another thread is stopped (no heap, no locks).

#include <cstddef>

namespace plankrun::platform {

// Copies up to `size` bytes from `from`; the number of bytes copied before the
// first unreadable page (every byte of a readable page is copied).
std::size_t read_memory(const void* from, void* to, std::size_t size);

// True when every byte of [address, address + size) can be read; an empty
// range can.
bool is_readable(const void* address, std::size_t size);

// Copies `size` bytes to `to`. False when some byte could not be written; the
// whole range is checked for readability first, so a range that runs into an
// inaccessible page is refused before any byte is written.
bool write_memory(void* to, const void* from, std::size_t size);

}  // namespace plankrun::platform
