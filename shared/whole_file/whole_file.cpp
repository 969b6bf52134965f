/*
 * Reads and writes whole files and swaps finished ones into place. Both plain writers share
 * write_with, and both replacing functions share rename_and_flush, which fixes the order of flush,
 * rename and folder flush. write_atomically joins the two halves: it fills a temporary, then
 * replace_with moves it onto the target or removes it.
 */
#include "shared/whole_file/whole_file.h"

#include <fstream>
#include <new>
#include <system_error>

#include "platform/file_sync.h"

namespace plankrun::files {

namespace {

bool write_with(const std::filesystem::path& path, std::string_view bytes, std::ios::openmode mode) {
  // A failed open leaves the stream failed and the write does nothing, so the one test after close
  // covers all three steps.
  std::ofstream out(path, std::ios::binary | mode);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();  // the last bytes reach the file only here
  return !out.fail();
}

}  // namespace

WholeRead read_whole_file(const std::filesystem::path& path) {
  WholeRead read;
  std::error_code error;
  std::ifstream in;
  // A folder opens as a stream here but has no size to read.
  if (!std::filesystem::is_directory(path, error)) in.open(path, std::ios::binary | std::ios::ate);
  if (!in.is_open()) {
    read.fault = ReadFault::kOpen;
    return read;
  }
  // Opening with ios::ate put the position at the end, so it equals the size.
  const std::streamoff size = in.tellg();
  if (size < 0) {
    read.fault = ReadFault::kSize;
    return read;
  }
  in.seekg(0, std::ios::beg);
  try {
    read.bytes.assign(static_cast<std::size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    read.fault = ReadFault::kRead;
    return read;
  }
  // An empty file skips the read and succeeds. If fewer than size bytes arrive, the partial
  // content is dropped.
  if (size > 0 && !in.read(reinterpret_cast<char*>(read.bytes.data()), size)) {
    read.bytes.clear();
    read.fault = ReadFault::kRead;
  }
  return read;
}

std::string read_fault_message(ReadFault fault, std::string_view kind, const std::filesystem::path& path) {
  const char* step = fault == ReadFault::kOpen ? "cannot open " : fault == ReadFault::kSize ? "cannot determine " : "cannot read ";
  const char* after = fault == ReadFault::kSize ? " file size: " : " file: ";
  return step + std::string(kind) + after + path.string();
}

bool write_whole_file(const std::filesystem::path& path, std::string_view bytes) {
  return write_with(path, bytes, std::ios::trunc);
}

bool append_to_file(const std::filesystem::path& path, std::string_view bytes) {
  return write_with(path, bytes, std::ios::app);
}

namespace {

// rename_into_place, with the failed step's error in `why`.
bool rename_and_flush(const std::filesystem::path& from, const std::filesystem::path& to, Flush flush,
                      std::error_code& why) {
  const bool to_disk = flush == Flush::kToDisk;
  // sync_file supplies no error code, so a general one is set beforehand. A successful rename
  // clears it, which is why the folder step sets it again.
  why = std::make_error_code(std::errc::io_error);
  if (to_disk && !platform::sync_file(from)) return false;
  std::filesystem::rename(from, to, why);
  if (why) return false;
  // A bare file name has no parent path, so the current folder is flushed instead.
  if (!to_disk || platform::sync_folder(to.has_parent_path() ? to.parent_path() : std::filesystem::path("."))) return true;
  why = std::make_error_code(std::errc::io_error);
  return false;
}

}  // namespace

bool rename_into_place(const std::filesystem::path& from, const std::filesystem::path& to, Flush flush) {
  std::error_code why;
  return rename_and_flush(from, to, flush, why);
}

bool replace_with(const std::filesystem::path& temporary, const std::filesystem::path& target, Flush flush,
                  std::error_code* why) {
  std::error_code failure;
  if (rename_and_flush(temporary, target, flush, failure)) return true;
  if (why != nullptr) *why = failure;
  std::error_code ignored;
  // If only the folder's flush failed, the temporary has already become the target and there is
  // nothing to remove here.
  std::filesystem::remove(temporary, ignored);
  return false;
}

bool write_atomically(const std::filesystem::path& target, std::string_view bytes) {
  std::filesystem::path temporary = target;
  // Extends the full name, so "a.dat" gives "a.dat.tmp" in the same folder as the target.
  temporary += ".tmp";
  if (!write_whole_file(temporary, bytes)) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return replace_with(temporary, target);
}

}  // namespace plankrun::files
