// The texture kit's load of an 8-bit bitmap into a texture record, over
// arbitrary bitmap bytes in both of the ways they arrive: as the bitmap in
// guest memory (its header's size word set to the bytes given) and as the
// replacement file a texture pack puts beside the game, read through the
// file seams. The bytes lie at the end of their region, so no read may leave
// them; the texture kit may refuse a bitmap with its clear errors, and an
// allocation the heap cannot give may end the load, but nothing else.

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/memory.h"
#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/pcplatform/pc_kit.h"
#include "runtime/surfaces/surface_store.h"
#include "runtime/texturekit/texture_kit.h"
#include "runtime/texturekit/texture_layout.h"

namespace {

namespace tex = plankrun::runtime::texturekit;
using plankrun::runtime::pcplatform::engine_service_name;

constexpr std::size_t kArenaSize = (std::size_t{1} << 32) + 0x10000;
constexpr std::size_t kLargest = 0x10000;

// The guest ranges the load may touch.
constexpr std::uint32_t kGlobals = 0x540000, kGlobalsEnd = 0x6B0000;
constexpr std::uint32_t kRenderer = 0x29DA000, kRendererEnd = 0x29DB000;
constexpr std::uint32_t kScratch = 0x7FF00000, kScratchEnd = 0x7FF10000;
constexpr std::uint32_t kHeap = 0x30000000, kHeapEnd = 0x30400000;
constexpr std::uint32_t kBitmapEnd = 0x20000000;
constexpr std::uint32_t kName = 0x5A0000;
constexpr std::uint32_t kNoFile = 0xFFFFFFFF, kHandle = 3;

bool inside(std::uint32_t address, std::uint64_t size, std::uint32_t first, std::uint32_t end) {
  return address >= first && std::uint64_t{address} + size <= end;
}

bool allowed(std::uint32_t address, std::uint64_t size, bool /*write*/) {
  return inside(address, size, kGlobals, kGlobalsEnd) || inside(address, size, kRenderer, kRendererEnd) ||
         inside(address, size, kScratch, kScratchEnd) || inside(address, size, kHeap, kHeapEnd) ||
         inside(address, size, kBitmapEnd - kLargest, kBitmapEnd);
}

std::uint32_t heap_next = kHeap;
bool heap_refused = false;

std::uint32_t heap_allocate(std::uint32_t size) {
  const std::uint64_t end = std::uint64_t{heap_next} + ((std::uint64_t{size} + 15) & ~std::uint64_t{15});
  if (end > kHeapEnd) {
    heap_refused = true;
    return 0;
  }
  const std::uint32_t at = heap_next;
  heap_next = static_cast<std::uint32_t>(end);
  return at;
}
void heap_release(std::uint32_t) {}

// Answers the heap, the bit helpers, the palette and record allocations, the
// surfaces and the file seams over the replacement file (when there is one).
class Host final : public plankrun::runtime::ServiceHost {
 public:
  explicit Host(plankrun::runtime::flat_memory::RetailMemory& memory)
      : memory_(memory), store_(memory, &heap_allocate, &heap_release) {}

  void reset(const std::uint8_t* file, std::size_t size) {
    file_.assign(file, file + size);
    position_ = 0;
  }

  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args, const std::string&) override {
    const auto arg = [&args](std::size_t i) { return i < args.size() ? args[i] : 0u; };
    std::uint32_t out = 0;
    if (name.starts_with("ddraw_")) {
      store_.call(name, args, out);
    } else if (name == crt_new_) {
      out = heap_allocate(arg(0));
    } else if (name == alloc_palette_) {
      out = heap_allocate(24);
    } else if (name == alloc_record_) {
      out = heap_allocate(128);
    } else if (name == bit_count_) {
      out = static_cast<std::uint32_t>(std::popcount(arg(0)));
    } else if (name == lowest_bit_) {
      out = arg(0) == 0 ? 0 : static_cast<std::uint32_t>(std::countr_zero(arg(0)));
    } else if (name == file_open_) {
      out = file_.empty() ? kNoFile : kHandle;
      position_ = 0;
    } else if (name == file_seek_) {
      position_ = arg(1);
    } else if (name == file_read_) {
      const std::size_t from = std::min<std::size_t>(position_, file_.size());
      const std::size_t count = std::min<std::size_t>(arg(2), file_.size() - from);
      memory_.write(arg(1), file_.data() + from, count);
      position_ = from + count;
      out = static_cast<std::uint32_t>(count);
    }
    return out;
  }

 private:
  // The service names, made once.
  const std::string crt_new_ = engine_service_name(tex::kCrtNew);
  const std::string alloc_palette_ = engine_service_name(tex::kAllocPalette);
  const std::string alloc_record_ = engine_service_name(tex::kAllocRecordAddress);
  const std::string bit_count_ = engine_service_name(tex::kBitCount);
  const std::string lowest_bit_ = engine_service_name(tex::kLowestBit);
  const std::string file_open_ = engine_service_name(tex::kFileOpen);
  const std::string file_seek_ = engine_service_name(tex::kFileSeek);
  const std::string file_read_ = engine_service_name(tex::kFileRead);

  plankrun::runtime::flat_memory::RetailMemory& memory_;
  plankrun::runtime::surfaces::SurfaceStore store_;
  std::vector<std::uint8_t> file_;
  std::size_t position_ = 0;
};

struct Arena {
  Arena() {
    base = plankrun::platform::reserve(kArenaSize);
    if (base == nullptr || !plankrun::platform::commit(base, kArenaSize)) {
      std::fprintf(stderr, "indexed_bitmap_fuzz: cannot reserve a guest arena\n");
      std::abort();
    }
    memory.base = base;
    memory.direct = false;
    memory.probing = true;
    memory.probe = &allowed;
  }
  std::byte* base = nullptr;
  plankrun::runtime::flat_memory::RetailMemory memory;
};

void clear(Arena& arena, std::uint32_t first, std::uint32_t end) {
  std::memset(arena.base + first, 0, end - first);
}

// The boot's texture format: 16-bit texels of 5-5-5-1.
void lay_texture_format(Arena& arena) {
  const std::uint32_t format[] = {32, 0x41, 0, 16, 0x7C00, 0x3E0, 0x1F, 0x8000};
  const std::uint32_t bits[] = {5, 5, 5, 1, 10, 5, 0, 15};
  const std::uint32_t limits[] = {1, 0, 256, 256, 1, 1};
  std::memcpy(arena.base + tex::kTexturePixelFormat, format, sizeof format);
  std::memcpy(arena.base + tex::kColourBits, bits, sizeof bits);
  std::memcpy(arena.base + tex::kPowerOfTwo, limits, sizeof limits);
}

// A well-formed 2 x 1 bitmap that the replacement file stands in for.
std::vector<std::uint8_t> small_bitmap() {
  std::vector<std::uint8_t> bytes(54 + 4 * 2 + 4, 0);
  const auto put = [&bytes](std::size_t at, std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, static_cast<std::uint32_t>(bytes.size()), 4);
  put(10, 54 + 8, 4);
  put(14, 40, 4);
  put(18, 2, 4);
  put(22, 1, 4);
  put(26, 1, 2);
  put(28, 8, 2);
  put(46, 2, 4);
  return bytes;
}

// One load; false when it ended in anything but a clear refusal.
bool load(Arena& arena, Host& host, const std::vector<std::uint8_t>& bitmap, std::uint32_t name) {
  clear(arena, kGlobals, kGlobalsEnd);
  clear(arena, kRenderer, kRendererEnd);
  clear(arena, kScratch, kScratchEnd);
  lay_texture_format(arena);
  std::memcpy(arena.base + kName, "tex.bmp", 8);
  const std::uint32_t at = kBitmapEnd - static_cast<std::uint32_t>(bitmap.size());
  std::memcpy(arena.base + at, bitmap.data(), bitmap.size());
  heap_next = kHeap;
  heap_refused = false;

  plankrun::runtime::RetailServices services;
  services.host = &host;
  tex::TextureKit kit(arena.memory, services);
  try {
    kit.load_indexed_bitmap(at, 0, 1, name);
  } catch (const plankrun::runtime::ServiceFault&) {
    // A bitmap too large for a texture, or a surface the store refused.
  } catch (const plankrun::runtime::MemoryFault& fault) {
    if (!heap_refused) {
      std::fprintf(stderr, "%s\n", fault.what());
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6 || size > kLargest) return 0;
  static Arena arena;
  static Host host(arena.memory);

  // The bytes as the bitmap in guest memory, with no replacement file.
  std::vector<std::uint8_t> bitmap(data, data + size);
  const auto length = static_cast<std::uint32_t>(size);
  std::memcpy(bitmap.data() + 2, &length, 4);
  host.reset(nullptr, 0);
  FUZZ_REQUIRE(load(arena, host, bitmap, 0) && "a read left the bitmap");

  // The bytes as the replacement file of a well-formed bitmap.
  host.reset(data, size);
  FUZZ_REQUIRE(load(arena, host, small_bitmap(), kName) && "a read left the replacement file");
  return 0;
}
