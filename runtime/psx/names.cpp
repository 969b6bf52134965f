// How the spool routines load a file by a host name, compare guest names and
// bound a loaded file; the heap services they use.

#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/psx/psx_spool.h"

namespace plankrun::runtime::psx {

namespace views = core::views;

std::uint32_t PsxSpool::open_load_text(const std::string& name) {
  if (bridge.services.host != nullptr) {
    bridge.set_string(kLoadNameScratch, name);
    return bridge.engine_value(kFileOpenLoad, {kLoadNameScratch, 1}, name);
  }
  bridge.services.note("file_open_load", {1}, name);
  return bridge.services.value("file_open_load", 0);
}

namespace {

std::uint32_t fold(std::uint32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

}  // namespace

bool PsxSpool::names_equal(std::uint32_t a, std::uint32_t b, std::uint32_t limit) {
  if (a == 0 || b == 0) return a == 0 && b == 0;
  const bool bounded = limit != 0 && limit != 0xFFFFFFFF;
  for (std::uint32_t i = 0;; ++i) {
    if (bounded && i == limit) return true;
    const std::uint32_t ca = fold(views::byte_at(bridge.memory, a + i));
    const std::uint32_t cb = fold(views::byte_at(bridge.memory, b + i));
    if (ca != cb) return false;
    if (ca == 0) return true;
    if (i == 0xFFFFFFFF) return true;  // the whole address space compared equal
  }
}

PsxFile PsxSpool::file_view(std::uint32_t base, const char* routine) {
  const std::uint32_t size = bridge.engine_value(kMemGetBlockSize, {base});
  return PsxFile(bridge.memory, base, size, routine);
}

std::uint32_t PsxSpool::trailing_tables(std::uint32_t base) {
  const PsxFile file = file_view(base, "PSX_FindTrailingTables");
  return file.address(file.trailing_offset());
}

std::uint32_t PsxSpool::alloc(std::uint32_t size, std::uint32_t heap) {
  bridge.services.note("alloc", {size, heap, 1, 0}, {});
  return bridge.services.value("alloc", 0);
}

void PsxSpool::mem_delete(std::uint32_t block) { bridge.services.note("mem_delete", {block}, {}); }

void PsxSpool::set_region_name(std::uint32_t region, const std::string& name) {
  // The field holds 8 characters and a NUL; longer names are cut.
  bridge.set_string(region_record(region) + region_field::kName, name.substr(0, kRegionNameSize - 1));
}

}  // namespace plankrun::runtime::psx
