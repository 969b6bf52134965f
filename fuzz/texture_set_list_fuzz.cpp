// The texture-set list file: its load reads only inside the file's block,
// never overfills the table or the texture database, and leaves every
// record's texture slots 0 or entries of the database.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/guest_window.h"
#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/create/texture_set_layout.h"
#include "runtime/create/texture_sets.h"
#include "runtime/pcplatform/pc_kit.h"

namespace {

using namespace plankrun;
namespace layout = runtime::create::texture_set;

constexpr std::uint32_t kManager = 0x500000;
constexpr std::uint32_t kName = 0x508000;
constexpr std::uint32_t kHeap = 0x510000;
// Largest input accepted. The window ends at 0x560000, so a file of this size laid at its end
// starts at 0x520000, still 0x10000 bytes above kHeap, which leaves room for 2048 entries of 32
// bytes.
constexpr std::uint32_t kLargest = 0x40000;
using Window = fuzz::GuestWindow<kManager, 0x60000>;

// The list file at the window's end, a bump heap for the texture entries.
class ListHost final : public runtime::ServiceHost {
 public:
  // Stands in for the engine's services: opening any name gives the list file's address as its
  // handle, the size is told for that handle alone, and every other service answers 0.
  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args, const std::string&) override {
    if (name == "file_open") return file;
    if (name == runtime::pcplatform::engine_service_name(0x46F510)) return args.at(0) == file ? size : 0;
    if (name == "alloc") {
      // The heap grows up towards the file, so a block that would reach into it is refused with 0,
      // which lets a small remaining heap exercise the failed allocation too.
      if (next + 32 > file) return 0;
      next += 32;
      return next - 32;
    }
    return 0;
  }
  std::uint32_t file = 0, size = 0, next = kHeap;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > kLargest) return 0;
  static Window window;
  // The window is static and outlives each input, so it is cleared first; otherwise records of an
  // earlier input could change the result of this one.
  window.clear();
  ListHost host;
  host.size = static_cast<std::uint32_t>(size);
  host.file = window.lay_at_end(data, size);
  // Ten characters and the closing NUL.
  window.put(kName, "cretex.lst", 11);
  runtime::RetailServices services;
  services.host = &host;
  runtime::create::TextureSets kit(window.memory, services);
  try {
    // A MemoryFault here is a failure, not a tolerated outcome: the load has to cope with any file
    // text without leaving mapped memory.
    kit.load_cretex(kManager, kName);
  } catch (const runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    fuzz::broken("no read or write outside the list file and the table", __FILE__, __LINE__);
  }
  // Both counts are read as signed, so a value with the top bit set shows up as negative and fails
  // the lower bound instead of driving the loops below.
  const auto records = static_cast<std::int32_t>(window.u32(kManager + layout::kRecordCount));
  const auto entries = static_cast<std::int32_t>(window.u32(kManager + layout::kDatabase + layout::kEntryCount));
  FUZZ_REQUIRE(records >= 3 && records <= layout::kMaxRecords);
  FUZZ_REQUIRE(entries >= 0 && entries <= layout::kMaxEntries);
  std::vector<std::uint32_t> known;
  // The entry addresses start 4 bytes into the database, 4 bytes apart: entry 2 is read at offset
  // 12.
  for (std::int32_t i = 0; i < entries; ++i) known.push_back(window.u32(kManager + layout::kDatabase + 4 + 4 * i));
  for (std::int32_t i = 0; i < records; ++i) {
    for (std::uint32_t slot = 0; slot < layout::kTextureSlots; ++slot) {
      const std::uint32_t entry = window.u32(layout::record_address(kManager, i) + layout::kTextures + 4 * slot);
      FUZZ_REQUIRE(entry == 0 || std::find(known.begin(), known.end(), entry) != known.end());
    }
  }
  return 0;
}
