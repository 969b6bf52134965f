/*
 * Copies memory through the kernel's process_vm calls aimed at this very process, so a bad address
 * gives a failed call instead of a fault. Reads and writes are cut at page boundaries, because
 * access rights change only there and each chunk then stands or falls with one page. write_memory
 * first probes its whole target with is_readable, then copies.
 */
#include "platform/checked_copy.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cstdint>

#include "platform/memory.h"

namespace plankrun::platform {

namespace {

// The kernel copies within this process and answers EFAULT for an address
// that is not accessible, where a plain copy would fault.
bool copy_chunk(void* to, const void* from, std::size_t size, bool to_is_checked) {
  iovec local{};
  iovec remote{};
  // The address in doubt goes on the remote side; the local side is the caller's own buffer.
  if (to_is_checked) {
    local.iov_base = const_cast<void*>(from);
    remote.iov_base = to;
  } else {
    local.iov_base = to;
    remote.iov_base = const_cast<void*>(from);
  }
  local.iov_len = size;
  remote.iov_len = size;
  const ssize_t done = to_is_checked ? process_vm_writev(getpid(), &local, 1, &remote, 1, 0)
                                     : process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
  return done == static_cast<ssize_t>(size);
}

// Bytes from `address` to the end of its page, at most `left`.
std::size_t to_page_end(std::uintptr_t address, std::size_t left) {
  const std::size_t page = page_size();
  // With 4096-byte pages, address 0x1ff0 leaves 16 bytes of room. An aligned address leaves a full
  // page, so room is never zero and the loops advance.
  const std::size_t room = page - (address % page);
  return room < left ? room : left;
}

}  // namespace

std::size_t read_memory(const void* from, void* to, std::size_t size) {
  auto source = reinterpret_cast<std::uintptr_t>(from);
  auto* target = static_cast<unsigned char*>(to);
  std::size_t copied = 0;
  while (copied < size) {
    const std::size_t chunk = to_page_end(source, size - copied);
    if (!copy_chunk(target + copied, reinterpret_cast<const void*>(source), chunk, false)) break;
    copied += chunk;
    source += chunk;
  }
  return copied;
}

bool is_readable(const void* address, std::size_t size) {
  auto at = reinterpret_cast<std::uintptr_t>(address);
  std::size_t left = size;
  while (left > 0) {
    unsigned char probe = 0;
    // One byte answers for the rest of its page.
    if (!copy_chunk(&probe, reinterpret_cast<const void*>(at), 1, false)) return false;
    const std::size_t step = to_page_end(at, left);
    at += step;
    left -= step;
  }
  return true;
}

bool write_memory(void* to, const void* from, std::size_t size) {
  // A read-only page passes this check and fails in the loop below, by which time earlier pages
  // may already be written.
  if (!is_readable(to, size)) return false;
  auto target = reinterpret_cast<std::uintptr_t>(to);
  const auto* source = static_cast<const unsigned char*>(from);
  std::size_t written = 0;
  while (written < size) {
    const std::size_t chunk = to_page_end(target, size - written);
    if (!copy_chunk(reinterpret_cast<void*>(target), source + written, chunk, true)) return false;
    written += chunk;
    target += chunk;
  }
  return true;
}

}  // namespace plankrun::platform
