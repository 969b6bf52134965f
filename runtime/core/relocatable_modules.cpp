// Relocatable modules: an image (the name + ".bin") and its relocation list
// (the name + ".rel") loaded into the retail heap, patched for the address
// the image landed at and entered, in a list keyed by the hash of the name;
// the same hash of the lower-cased text names files.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/core/core_kit.h"
#include "runtime/guest/hex_text.h"

namespace plankrun::runtime::core {

namespace {

using views::word_at;
using views::set_word_at;

constexpr std::uint32_t kModuleList = 0x56B89C;  // the first module record, 0 when none
constexpr std::uint32_t kModuleDestroy = 0x4AC060;
constexpr std::uint32_t kOpenLoad = 0x448DD0;    // FileIO_OpenLoad: a named file in a new retail heap block
constexpr std::uint32_t kFileName = 0x7FF008C0;  // the scratch text the file names are laid in
constexpr std::uint32_t kFileNameRoom = 0x340;   // up to the next place in the scratch area
constexpr std::uint32_t kDestroyAssertion = 0x537828;

// Module record fields.
constexpr std::uint32_t kRecordSize = 52;
constexpr std::uint32_t kImage = 4;
constexpr std::uint32_t kKey = 8;
constexpr std::uint32_t kNext = 44;
constexpr std::uint32_t kPrevious = 48;

constexpr std::uint32_t kListEnd = 0xFFFFFFFFu;
// No relocation list on the retail heap (6144000 bytes) holds more entries.
constexpr std::uint64_t kRelocationLimit = 6144000 / 4;
constexpr std::uint32_t kHashPolynomial = 0xEDB88320u;

std::uint32_t rotate_left(std::uint32_t h) { return h << 1 | h >> 31; }

// The retail name hash over the text's bytes, each mapped by `fold` first.
template <typename Fold>
std::uint32_t name_hash(const flat_memory::RetailMemory& memory, std::uint32_t text, Fold fold) {
  std::uint32_t h = 0xFFFFFFFFu;
  for (std::uint32_t i = 0;; ++i) {
    const std::uint32_t c = views::byte_at(memory, text + i);
    if (c == 0) return h;
    const std::uint32_t x = fold(c) ^ (h & 0xFF);
    for (int bit = 0; bit < 8; ++bit) {
      h = rotate_left(h);
      if ((x >> bit & 1) != 0) h ^= kHashPolynomial;
    }
  }
}

}  // namespace

// 0x4AC020 RelocatableModule_HashName
std::uint32_t CoreKit::relocation_hash(std::uint32_t text) {
  return name_hash(bridge.memory, text, [](std::uint32_t c) { return c; });
}

// 0x448CB0 FileIO_HashName
// Only 'A'..'Z' fold to lower case.
std::uint32_t CoreKit::file_name_hash(std::uint32_t text) {
  return name_hash(bridge.memory, text, [](std::uint32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
}

// 0x4AC0C0 RelocatableModule_LoadPair
// A module whose name hash is in the list already is not loaded again. The
// module's code is entered by retail address, with its record. A record the
// heap cannot supply, or a file that does not load, stops the game here
// rather than at a guest access at 0.
void CoreKit::load_module_pair(std::uint32_t name, std::uint32_t flags) {
  constexpr std::string_view kRoutine = "RelocatableModule_LoadPair";
  auto& memory = bridge.memory;
  const std::uint32_t key = relocation_hash(name);
  BoundedLoop walk(kRoutine, "the module list", kObjectListLimit);
  for (std::uint32_t record = views::global_word(memory, kModuleList); record != 0; record = word_at(memory, record + kNext)) {
    walk.step();
    if (word_at(memory, record + kKey) == key) return;
  }
  const std::optional<std::string> fits = text_within(name, kFileNameRoom - 4);
  if (!fits) {
    throw RetailFailure(std::string(kRoutine) + ": the module name at 0x" + guest::hex(name) + " is longer than " +
                        std::to_string(kFileNameRoom - 5) + " bytes");
  }
  const std::string& module = *fits;

  const std::uint32_t record = alloc(kRecordSize, 0, 1, 0);
  if (record == 0) {
    throw RetailFailure(std::string(kRoutine) + ": the retail heap could not supply the record of module " + module);
  }
  const std::uint32_t head = views::global_word(memory, kModuleList);
  set_word_at(memory, record + kNext, head);
  set_word_at(memory, record + kPrevious, 0);
  if (head != 0) set_word_at(memory, head + kPrevious, record);
  views::set_global_word(memory, kModuleList, record);
  set_word_at(memory, record + kKey, key);
  set_word_at(memory, record, kModuleDestroy);

  auto load = [&](const char* extension) {
    const std::string file = module + extension;
    bridge.set_string(kFileName, file);
    const std::uint32_t block = bridge.engine_value(kOpenLoad, {kFileName, flags});
    if (block == 0) throw RetailFailure(std::string(kRoutine) + ": FileIO_OpenLoad could not load " + file);
    return block;
  };
  set_word_at(memory, record + kImage, load(".bin"));
  const std::uint32_t relocations = load(".rel");
  apply_relocations(relocations, word_at(memory, record + kImage));
  mem_delete(relocations);
  bridge.engine(word_at(memory, record + kImage), {record});
}

// 0x4AC2E0 RelocatableModule_ApplyRelocations
// Each entry's word names the target (its low two bits cleared, from the
// base) and the patch type (its low two bits); type 1 carries the full
// offset in a second word. The list ends at 0xFFFFFFFF.
void CoreKit::apply_relocations(std::uint32_t list, std::uint32_t base) {
  auto& memory = bridge.memory;
  BoundedLoop walk("RelocatableModule_ApplyRelocations", "the relocation list", kRelocationLimit);
  for (std::uint32_t at = list;; at += 4) {
    const std::uint32_t entry = word_at(memory, at);
    if (entry == kListEnd) return;
    walk.step();
    const std::uint32_t target = base + (entry & ~3u);
    const std::uint32_t w = word_at(memory, target);
    std::uint32_t patched = 0;
    switch (entry & 3) {
      case 0: patched = w + base; break;
      case 1:
        at += 4;
        patched = (w & 0xFFFF0000u) | ((word_at(memory, at) + base + 0x8000u) >> 16);
        break;
      case 2: patched = (w & 0xFFFF0000u) | ((w + base) & 0xFFFFu); break;
      default: patched = (w & 0xFC000000u) | ((base / 4 + w) & 0x03FFFFFFu); break;
    }
    set_word_at(memory, target, patched);
  }
}

// 0x4AC060 RelocatableModule_Destroy
// A module is never unloaded: reaching its destructor is a retail assertion.
void CoreKit::module_destroy() { bridge.services.assert_failed(kDestroyAssertion); }

}  // namespace plankrun::runtime::core
