// Checked copies, the module list and memory queries: what the crash reports
// and the game process's arena rely on.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/checked_copy.h"
#include "platform/library.h"
#include "platform/memory.h"
#include "platform/memory_query.h"
#include "platform/modules.h"

namespace plankrun::platform {
namespace {

// Three pages are reserved and only the first is committed, so area + page is the border between
// bytes that can be touched and bytes that cannot. Reads stop at that border and report how far
// they got, while writes are all or nothing.
TEST(CheckedCopy, StopsAtTheFirstInaccessiblePage) {
  const std::size_t page = page_size();
  std::byte* area = reserve(3 * page);
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(commit(area, page));
  std::memset(area, 0x5A, page);

  unsigned char out[16] = {};
  // The read starts 8 bytes before the border and asks for 16, so out[7] is the last byte copied.
  EXPECT_EQ(read_memory(area + page - 8, out, 16), 8u) << "the readable page is copied, the next is not";
  EXPECT_EQ(out[7], 0x5A);
  EXPECT_TRUE(is_readable(area, page));
  EXPECT_FALSE(is_readable(area + page - 1, 2));
  // A range of length 0 counts as readable even in the uncommitted third page, because there is no
  // byte to touch.
  EXPECT_TRUE(is_readable(area + 2 * page, 0));

  const unsigned char data[4] = {1, 2, 3, 4};
  EXPECT_TRUE(write_memory(area + 4, data, 4));
  // The 4 bytes went to area[4] to area[7], so area[6] holds data[2], which is 3.
  EXPECT_EQ(static_cast<int>(area[6]), 3);
  EXPECT_FALSE(write_memory(area + page - 2, data, 4));
  EXPECT_EQ(static_cast<int>(area[page - 2]), 0x5A) << "nothing is written when the range runs out";
  release(area, 3 * page);
}

TEST(Modules, TheProgramComesFirstAndAddressesFindTheirModule) {
  auto snapshot = std::make_unique<ModuleSnapshot>();
  snapshot_modules(*snapshot);
  ASSERT_GT(snapshot->count, 1u);
  EXPECT_EQ(snapshot->modules[0].base, own_image_base());
  EXPECT_EQ(std::strstr(snapshot->modules[0].path, "platform_test") != nullptr, true) << snapshot->modules[0].path;

  // A function linked into the test program lies in the program's own image, so the lookup must
  // give entry 0.
  const auto here = reinterpret_cast<std::uintptr_t>(&own_image_base);
  EXPECT_EQ(module_containing(*snapshot, here), &snapshot->modules[0]);
  const LoadedModule* libc = module_named(*snapshot, "libc.so.6");
  ASSERT_NE(libc, nullptr);
  ASSERT_GT(libc->segment_count, 1u);
  // The lookup covers later segments too, not just the first, and end is exclusive: end - 1 is the
  // last address that still belongs to the module.
  EXPECT_EQ(module_containing(*snapshot, libc->segments[1].begin + 1), libc);
  EXPECT_EQ(module_containing(*snapshot, libc->end - 1), libc);
  EXPECT_EQ(module_named(*snapshot, "no-such-module.so"), nullptr);
  EXPECT_EQ(module_containing(*snapshot, 0x10), nullptr);
}

// An address inside an exported function is named by the dynamic symbol
// table; one inside no exported function (the module's own header) is not.
TEST(Modules, AddressesInsideExportedFunctionsAreNamedBySymbol) {
  auto snapshot = std::make_unique<ModuleSnapshot>();
  snapshot_modules(*snapshot);
  const LoadedModule* libc = module_named(*snapshot, "libc.so.6");
  ASSERT_NE(libc, nullptr);
  EXPECT_GT(libc->symbol_count, 100u);
  const Library own_libc = Library::open("libc.so.6");
  ASSERT_TRUE(own_libc.loaded());
  for (const char* function : {"qsort", "getenv", "fputs"}) {
    SCOPED_TRACE(function);
    const auto start = reinterpret_cast<std::uintptr_t>(own_libc.symbol(function));
    ASSERT_NE(start, 0u);
    std::uintptr_t offset = 99;
    // The address is 5 bytes past the function's start, so 5 must replace the 99 that offset held
    // before.
    const char* name = module_symbol(*libc, start + 5, offset);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(offset, 5u);
    // An alias of the same function may come first; it names the same address.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(own_libc.symbol(name)), start) << name;
  }
  std::uintptr_t offset = 99;
  // A failed lookup leaves offset untouched, so the 99 stays.
  EXPECT_EQ(module_symbol(*libc, libc->base + 0x10, offset), nullptr);
  EXPECT_EQ(offset, 99u);
  const LoadedModule none;
  EXPECT_EQ(module_symbol(none, libc->base + 0x10, offset), nullptr) << "a module without a table names nothing";
}

TEST(MemoryQuery, TellsReservedCommittedAndImageRegions) {
  const std::size_t page = page_size();
  std::byte* area = reserve(4 * page);
  ASSERT_NE(area, nullptr);
  // Committing only the second of four pages splits the reservation into one reserved page, one
  // committed page and two reserved pages. A query gives the whole run around an address, so at +
  // 5 reports a base of at and a size of one page.
  ASSERT_TRUE(commit(area + page, page));
  const auto at = reinterpret_cast<std::uintptr_t>(area);

  auto region = query_memory(at + 5);
  ASSERT_TRUE(region);
  EXPECT_EQ(region->base, at);
  EXPECT_EQ(region->size, page);
  EXPECT_EQ(region->state, kRegionReserved);

  region = query_memory(at + page + 17);
  ASSERT_TRUE(region);
  EXPECT_EQ(region->base, at + page);
  EXPECT_EQ(region->size, page);
  EXPECT_EQ(region->state, kRegionCommitted);
  EXPECT_EQ(region->type, kRegionPrivate);

  auto modules = std::make_unique<ModuleSnapshot>();
  snapshot_modules(*modules);
  const LoadedModule* libc = module_named(*modules, "libc.so.6");
  ASSERT_NE(libc, nullptr);
  // libc is mapped from its file, which makes its region an image with a path, unlike the private
  // page above.
  region = query_memory(libc->base);
  ASSERT_TRUE(region);
  EXPECT_EQ(region->state, kRegionCommitted);
  EXPECT_EQ(region->type, kRegionImage);
  EXPECT_NE(region->file.find("libc"), std::string::npos) << region->file;
  release(area, 4 * page);

  // The freed range still gets an answer: a region in the free state, not an empty result.
  region = query_memory(at);
  ASSERT_TRUE(region);
  EXPECT_EQ(region->state, kRegionFree);
}

}  // namespace
}  // namespace plankrun::platform
