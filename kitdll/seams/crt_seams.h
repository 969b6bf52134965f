#pragma once
// Host seams standing in for the guest C runtime (other than its formatting,
// allocation and file streams): the exit list and exit, array destruction,
// isspace, the error print, zlib on guest buffers, the input objects' scalar
// deleting destructors, and the runtime internals only replaced code reached.

#include <cstdint>
#include <string>

#include "kitdll/seams/seam_table.h"

namespace plankrun::kitdll::seams {

std::uint32_t crt_atexit(const SeamWords& words, const std::string& text);
[[noreturn]] std::uint32_t crt_exit(const SeamWords& words, const std::string& text);
std::uint32_t crt_vector_destruct(const SeamWords& words, const std::string& text);
std::uint32_t crt_isspace(const SeamWords& words, const std::string& text);
std::uint32_t crt_log_error(const SeamWords& words, const std::string& text);
std::uint32_t sdx_scalar_delete(const SeamWords& words, const std::string& text);
[[noreturn]] std::uint32_t replaced_internal(const SeamWords& words, const std::string& text);

// zlib_seams.cpp
std::uint32_t zlib_compress_seam(const SeamWords& words, const std::string& text);
std::uint32_t zlib_uncompress_seam(const SeamWords& words, const std::string& text);

}  // namespace plankrun::kitdll::seams
