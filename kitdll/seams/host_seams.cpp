#include "kitdll/seams/host_seams.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "kitdll/files/guest_file_records.h"
#include "kitdll/files/guest_streams.h"
#include "kitdll/seams/crt_seams.h"

namespace plankrun::kitdll {

namespace {

using namespace seams;

// The WinMain, display, input and network rows join this table with their seams.
constexpr SeamRow kHostSeams[] = {
    {0x500260, crt_atexit},            // CRT_atexit
    {0x50030C, crt_vector_destruct},   // vector destructor iterator
    {0x5005D3, crt_stat},              // CRT_stat
    {0x50246F, crt_findfirst},         // _findfirst
    {0x50253C, crt_findnext},          // _findnext
    {0x502604, crt_findclose},         // _findclose
    {0x5009D1, crt_isspace},           // isspace
    {0x5013F9, crt_open_package},      // PKR2_OpenPackageStream (the guest's fopen)
    {0x501439, crt_exit},              // CRT_exit
    {0x502688, crt_log_error},         // CRT_log_error
    {0x500E7B, crt_fclose},            // fclose
    {0x502358, crt_fread},             // fread
    {0x50195D, crt_fwrite},            // fwrite
    {0x501FA0, crt_remove},            // remove
    {0x4F9D30, zlib_compress_seam},    // zlib_compress
    {0x4F9D50, zlib_uncompress_seam},  // zlib uncompress
    // Scalar deleting destructors of the input objects.
    {0x4EC4C0, sdx_scalar_delete},
    {0x4EC720, sdx_scalar_delete},
    {0x4ECCA0, sdx_scalar_delete},
    {0x4ED490, sdx_scalar_delete},
    // Internals of the retail C runtime and zlib.
    {0x4FA990, replaced_internal},
    {0x4FAC60, replaced_internal},
    {0x500182, replaced_internal},
    {0x500199, replaced_internal},
    {0x500374, replaced_internal},
    {0x50046A, replaced_internal},
    {0x50144A, replaced_internal},
    {0x502D0E, replaced_internal},
    {0x503B54, replaced_internal},
    {0x506162, replaced_internal},
    {0x50A808, replaced_internal},
    {0x50B5A4, replaced_internal},
    {0x50E02E, replaced_internal},
};

}  // namespace

std::span<const SeamRow> host_seams() { return kHostSeams; }

bool has_host_seam(std::uint32_t address) { return find_seam_row(kHostSeams, address) != nullptr; }

bool call_host_seam(std::uint32_t address, const SeamWords& words, const std::string& text, std::uint32_t& result) {
  const SeamRow* row = find_seam_row(kHostSeams, address);
  if (row == nullptr) return false;
  result = row->handler(words, text);
  return true;
}

void pn_log(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list measure;
  va_copy(measure, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string line = "game: ";
  if (length > 0) {
    const std::size_t at = line.size();
    line.resize(at + static_cast<std::size_t>(length) + 1);
    std::vsnprintf(line.data() + at, static_cast<std::size_t>(length) + 1, format, arguments);
    line.resize(line.size() - 1);
  }
  va_end(arguments);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace plankrun::kitdll
