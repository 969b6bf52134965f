// The player spooler reached as the game reaches it: by retail address
// through the entry thunks, with the spooler object as `this`, and by name
// through the Kit hooks for the methods no caller reaches by address. The
// recording host answers the file layer, the resource spooler and the heap.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kitdll/natives/native_tables.h"
#include "tests/support/kits_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kObject = 0x520000;  // the spooler object
constexpr std::uint32_t kNames = 0x522000;   // guest name texts
// Globals outside the object: the registered spooler, the byte that is 1 while a load runs, the
// read state, and the count of failed reads that holds an entry back.
constexpr std::uint32_t kRegistered = 0x56DB4C, kBusy = 0x5615DC, kReadState = 0x5615D0, kFailedReads = 0x5615EC;
// The state is 0 while idle, 1 while an entry loads and 2 while interrupted between two entries;
// the current word is the number of the entry being worked on.
constexpr std::uint32_t kCount = kObject + 2564, kCurrent = kObject + 2568, kState = kObject + 2572;

constexpr std::uint32_t kCreate = 0x4B50E0, kDestroy = 0x4B5190, kRingOrder = 0x4B51B0, kReset = 0x4B52B0,
                        kProcessPending = 0x4B5300, kFinalize = 0x4B5350, kQueue = 0x4B5370,
                        kForceFinalize = 0x4B5580, kPump = 0x4B55C0, kEntryReady = 0x4B58A0, kTakeBuffer = 0x4B5990;

// Entries follow the object's first word, 40 bytes each. In an entry +0 is the ready byte, +1 the
// name, +20 the kind (1 for the resource spooler, 0 for a plain file), +24 the region, 0xFFFFFFFF
// for none, and +28 the buffer. Entry 63 starts at 4 + 2520 = 2524 and ends at 2564, where the
// count lies.
constexpr std::uint32_t entry(std::uint32_t k) { return kObject + 4 + 40 * k; }

class PlayerSpool : public KitsArena {
 protected:
  PlayerSpool() {
    // The allocator answers with a fixed address, so the offsets above hold for the created
    // object. The calls made here are then forgotten, so that a test sees its own only.
    a.host.answers["engine_00466b70"] = kObject;  // CClass_OpNew
    EXPECT_EQ(call(kCreate), kObject);
    forget_calls();
  }
  // Queues the name with the flags given; the entry number.
  std::int32_t queue(const std::string& name, bool no_psx = false, std::uint32_t heap = 0,
                     std::int32_t limit = -1) {
    a.put_text(kNames, name);
    return static_cast<std::int32_t>(
        method(kQueue, kObject, kNames, no_psx ? 1 : 0, heap, static_cast<std::uint32_t>(limit)));
  }
  // The name field runs from +1 up to the kind at +20: 19 bytes, which is 18 characters and the
  // closing zero.
  std::string name_of(std::uint32_t k) { return a.memory.cstring(entry(k) + 1, 19); }
  std::uint32_t state() const { return u32(kState); }
};

TEST_F(PlayerSpool, EveryRoutineAnswersAtItsRetailAddressInItsCallingForm) {
  // The last number is the count of arguments after the object, 4 for QueueResource as queue()
  // passes them. The number before it is 2 for the routines that take the object and 0 for those
  // reached with a plain call.
  expect_native_rows({
      {kCreate, "PlayerSpool_Create", 0, 0},
      {kDestroy, "PlayerSpool_Destroy", 0, 0},
      {kRingOrder, "PlayerSpool_RingOrder", 0, 3},
      {kReset, "PlayerSpool_Reset", 2, 0},
      {kProcessPending, "PlayerSpool_ProcessPending", 2, 0},
      {kFinalize, "PlayerSpool_Finalize", 2, 0},
      {kQueue, "PlayerSpool_QueueResource", 2, 4},
      {kForceFinalize, "PlayerSpool_ForceFinalize", 2, 0},
      {kPump, "PlayerSpool_Pump", 2, 0},
      {kEntryReady, "PlayerSpool_EntryReady", 2, 1},
      {kTakeBuffer, "PlayerSpool_TakeBuffer", 2, 1},
  });
}

TEST_F(PlayerSpool, CreatingRegistersOneConstructedObjectAndDestroyingDeletesIt) {
  EXPECT_EQ(u32(kRegistered), kObject);
  EXPECT_EQ(u32(kObject), 0x519738u);
  EXPECT_EQ(u32(entry(63) + 24), 0xFFFFFFFFu);
  // The fixture has already created one spooler, so this creation finds it registered and reports
  // that.
  call(kCreate);
  EXPECT_EQ(assertions(), (Words{0x538374}));
  call(kDestroy);
  EXPECT_EQ(u32(kRegistered), 0u);
  EXPECT_EQ(u32(kObject), 0x5184B4u);
  EXPECT_EQ(args_of("engine_00466bb0"), (std::vector<Words>{{kObject}}));
  forget_calls();
  call(kDestroy);
  EXPECT_TRUE(call_names().empty());
}

TEST_F(PlayerSpool, OnlyALowerOrUpperPsxExtensionGoesThroughTheResourceSpooler) {
  struct Case {
    const char* name;
    bool no_psx;
    std::uint32_t kind;
    const char* stored;
    Words assertions;
  };
  // The extension is cut from the stored name only when it selects the resource spooler. Mixed
  // case, the no_psx flag or an earlier dot, as in a.b.psx, leave a plain file under its full
  // name. A name without a dot is reported but still queued, and the last name is cut to 18
  // characters.
  const Case cases[] = {
      {"skater.psx", false, 1, "skater", {}},
      {"skater.PSX", false, 1, "skater", {}},
      {"skater.Psx", false, 0, "skater.Psx", {}},
      {"skater.psx", true, 0, "skater.psx", {}},
      {"a.b.psx", false, 0, "a.b.psx", {}},
      {"noextension", false, 0, "noextension", {0x5383CC}},
      {"a_name_longer_than_eighteen.bmp", false, 0, "a_name_longer_than", {}},
  };
  for (std::uint32_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    forget_calls();
    EXPECT_EQ(queue(c.name, c.no_psx), static_cast<std::int32_t>(k));
    EXPECT_EQ(u32(entry(k) + 20), c.kind) << c.name;
    EXPECT_EQ(name_of(k), c.stored) << c.name;
    EXPECT_EQ(assertions(), c.assertions) << c.name;
  }
  forget_calls();
  // Heap 2 is reported for a plain file, while the heaps 0 and 1 used in other tests pass without
  // a report.
  queue("heap.bin", false, 2);
  EXPECT_EQ(assertions(), (Words{0x5383B0}));
}

TEST_F(PlayerSpool, ASixtyFifthEntryIsRefusedAfterItsReport) {
  for (int k = 0; k < 64; ++k) ASSERT_EQ(queue("f.bin"), k);
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(queue("f.bin"), -1);
  EXPECT_EQ(assertions(), (Words{0x5383E4}));
  EXPECT_EQ(u32(kCount), 64u) << "a 65th entry would lie on the count word";
}

TEST_F(PlayerSpool, APlainFileGetsABufferOfItsLimitAndLoadsAtTheNextPump) {
  a.host.answers["engine_00449030"] = 100;  // FileIO_OpenResource: the size
  a.host.answers["alloc"] = 0x530000;
  struct Case {
    std::int32_t limit;
    std::uint32_t size;
    Words assertions;
  };
  // With no limit (-1) the buffer takes the file's 100 bytes. Otherwise it takes the limit, even
  // when that is too small: 256 passes, but 100 is reported just as 64 is, so a limit has to
  // exceed the size, not merely equal it.
  for (const Case& c : {Case{-1, 100, {}}, Case{256, 256, {}}, Case{100, 100, {0x5383FC}}, Case{64, 64, {0x5383FC}}}) {
    method(kReset, kObject);
    forget_calls();
    queue("pic.bmp", false, 1, c.limit);
    method(kForceFinalize, kObject);
    EXPECT_EQ(args_of("alloc"), (std::vector<Words>{{c.size, 1, 1, 0}})) << c.limit;
    EXPECT_EQ(args_of("engine_00449230"), (std::vector<Words>{{0x530000}})) << c.limit;
    EXPECT_EQ(assertions(), c.assertions) << c.limit;
    EXPECT_EQ(a.get<std::uint8_t>(kBusy), 1);
    EXPECT_EQ(state(), 1u);
    // No failed read is counted, so one pump finishes the entry, and with nothing queued after it
    // the spooler goes idle.
    method(kPump, kObject);
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(a.get<std::uint8_t>(kBusy), 0);
    EXPECT_EQ(method(kEntryReady, kObject, 0), 1u);
  }
}

// A file the open cannot open (size -1) is reported as an empty one is; with
// no limit its size is none to allocate: no buffer, no read, and the log says
// why. With a limit the buffer still has the limit's size.
TEST_F(PlayerSpool, AFileTheOpenCannotOpenGetsNoBufferOfItsSize) {
  a.host.answers["engine_00449030"] = 0xFFFFFFFF;
  a.host.answers["alloc"] = 0x530000;
  const std::string logged = "kits: the spooled file \"pic.bmp\" could not be opened; its entry gets no buffer\n";
  struct Case {
    std::int32_t limit;
    std::vector<Words> allocs;
    std::uint32_t buffer;
    std::string log;
    Words ready_assertions;
  };
  const Case cases[] = {{-1, {}, 0, logged, {0x538454}}, {256, {{256, 1, 1, 0}}, 0x530000, "", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    method(kReset, kObject);
    forget_calls();
    queue("pic.bmp", false, 1, c.limit);
    ::testing::internal::CaptureStderr();
    method(kForceFinalize, kObject);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.log);
    EXPECT_EQ(args_of("alloc"), c.allocs);
    EXPECT_EQ(args_of("engine_00449230").size(), c.allocs.size());
    EXPECT_EQ(u32(entry(0) + 28), c.buffer);
    EXPECT_EQ(assertions(), Words{0x52B948});
    EXPECT_EQ(a.get<std::uint8_t>(kBusy), 1);
    method(kPump, kObject);
    EXPECT_EQ(state(), 0u);
    forget_calls();
    // An entry without a buffer still becomes ready, so the queue does not stall on it. The answer
    // is 1 in both cases, but asking is reported when the buffer is 0.
    EXPECT_EQ(method(kEntryReady, kObject, 0), 1u);
    EXPECT_EQ(assertions(), c.ready_assertions);
  }
}

TEST_F(PlayerSpool, ATakenBufferIsNotFreedAgainAndAnUntakenOneIsFreedOnce) {
  a.host.answers["engine_00449030"] = 10;
  // Both allocations are answered with the same address, so the frees below are told apart by
  // their number, not by the address.
  a.host.answers["alloc"] = 0x530000;
  queue("one.bin");
  queue("two.bin");
  method(kForceFinalize, kObject);
  // Each pump finishes one entry, and the first also starts two.bin, so two files need two pumps.
  method(kPump, kObject);
  method(kPump, kObject);
  a.put_text(kNames, "one.bin");
  EXPECT_EQ(hook("PlayerSpool_TakeBufferNamed", kObject, 0, kNames), 0x530000u);
  // Taking hands the buffer to the caller and makes the entry not ready, so the reset must leave
  // that buffer alone.
  EXPECT_EQ(method(kEntryReady, kObject, 0), 0u);
  a.put_text(kNames, "two.bin");
  // Acquiring answers 1 but leaves the buffer with the entry, which is why the reset frees it.
  EXPECT_EQ(hook("PlayerSpool_Acquire", kObject, 0, kNames), 1u);
  method(kReset, kObject);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{0x530000}})) << "only entry 1's buffer";
  a.put_text(kNames, "one.bin");
  forget_calls();
  EXPECT_EQ(hook("PlayerSpool_TakeBufferNamed", kObject, 0, kNames), 0u);
  EXPECT_EQ(hook("PlayerSpool_Acquire", kObject, 0, kNames), 0u);
  EXPECT_EQ(assertions(), (Words{0x538480, 0x538438}));
}

TEST_F(PlayerSpool, TheStateMachineRunsIdleLoadingInterrupted) {
  a.host.answers["engine_00449030"] = 10;
  a.host.answers["alloc"] = 0x530000;
  queue("a.bin");
  queue("b.psx");
  queue("c.bin");
  method(kPump, kObject);
  method(kFinalize, kObject);
  EXPECT_EQ(state(), 0u) << "pump and finalize while idle do nothing";
  EXPECT_TRUE(call_names().empty());

  method(kForceFinalize, kObject);
  // This finishes a.bin but does not start b.psx: the state goes to 2 with entry 1 current, and
  // stays there until finalize resumes it.
  method(kProcessPending, kObject);
  EXPECT_EQ(state(), 2u);
  EXPECT_EQ(u32(kCurrent), 1u);
  forget_calls();
  method(kPump, kObject);
  EXPECT_TRUE(call_names().empty()) << "pump while interrupted does nothing";

  a.host.answers["engine_004b37a0"] = 7;  // the region the resource spooler gives
  method(kFinalize, kObject);
  EXPECT_EQ(state(), 1u);
  EXPECT_EQ(u32(entry(1) + 24), 7u);
  EXPECT_EQ(args_of("engine_004b37a0"), (std::vector<Words>{{entry(1) + 1, 2, 1, 1}}));
  forget_calls();
  method(kPump, kObject);  // the resource's step runs, and the next file starts
  // The first two calls are the resource's step; the other three open c.bin, allocate its buffer
  // and start its read, all within one pump.
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004494b0", "engine_004b39b0", "engine_00449030", "alloc",
                                                   "engine_00449230"}));
  // With no entry after c.bin the state becomes 0 here and not 2.
  method(kProcessPending, kObject);  // the last entry
  EXPECT_EQ(state(), 0u);
  EXPECT_EQ(hook("PlayerSpool_IsIdle", kObject, 0), 1u);
  forget_calls();
  method(kFinalize, kObject);
  EXPECT_TRUE(call_names().empty());

  // Releasing a resource parses and clears its region; its ready flag stays.
  method(kReset, kObject);
  EXPECT_EQ(args_of("engine_004b2450"), (std::vector<Words>{{7}}));
  EXPECT_EQ(args_of("engine_004b3270"), (std::vector<Words>{{entry(1) + 1}}));
  EXPECT_EQ(u32(entry(1) + 24), 0xFFFFFFFFu);
  EXPECT_EQ(u32(kCount), 0u);
}

TEST_F(PlayerSpool, AFailedReadKeepsTheEntryLoadingUntilItSucceeds) {
  a.host.answers["engine_00449030"] = 10;
  a.host.answers["alloc"] = 0x530000;
  queue("a.bin");
  method(kForceFinalize, kObject);
  a.put<std::uint32_t>(kReadState, 3);
  a.put<std::uint32_t>(kFailedReads, 1);
  method(kPump, kObject);
  EXPECT_EQ(state(), 1u);
  EXPECT_EQ(u32(kCurrent), 0u);
  EXPECT_EQ(u32(kReadState), 3u);
  EXPECT_EQ(method(kEntryReady, kObject, 0), 0u);
  // Only the failure count is cleared. The next pump then finishes the entry, although the test
  // does not touch the read state again.
  a.put<std::uint32_t>(kFailedReads, 0);
  method(kPump, kObject);
  EXPECT_EQ(state(), 0u);
  EXPECT_EQ(method(kEntryReady, kObject, 0), 1u);
}

TEST_F(PlayerSpool, AReusedEntryIsNotReadyBeforeItLoads) {
  queue("x.psx");
  a.put<std::uint8_t>(entry(0), 1);  // left set by an earlier resource's release
  // The ready byte can outlive a reset, so queuing must clear it; otherwise y.bin would pass for
  // ready before it has a buffer.
  method(kReset, kObject);
  queue("y.bin");
  EXPECT_EQ(method(kEntryReady, kObject, 0), 0u);
}

TEST_F(PlayerSpool, FindingANameIsExactAndCanAskForReadyEntriesOnly) {
  queue("abc.bin");
  queue("ABC.bin");
  a.put_text(kNames + 64, "ABC.bin");
  // Entry 0 differs in letter case and is passed over. Neither file has loaded, so the search for
  // ready entries only answers -1.
  EXPECT_EQ(hook("PlayerSpool_FindEntry", kObject, 0, kNames + 64, 0), 1u);
  EXPECT_EQ(hook("PlayerSpool_FindEntry", kObject, 0, kNames + 64, 1), 0xFFFFFFFFu);
  EXPECT_EQ(hook("PlayerSpool_HasResource", kObject, 0, kNames + 64), 1u);
  a.put_text(kNames + 64, "abc.bi");
  EXPECT_EQ(hook("PlayerSpool_HasResource", kObject, 0, kNames + 64), 0u);
}

TEST_F(PlayerSpool, RingOrdersStepOutwardsFromTheStart) {
  struct Case {
    std::int32_t n, start;
    std::vector<std::int32_t> values;
  };
  // From the start the order goes one up, one down, two up, two down, wrapping modulo n. With n 20
  // and start 5 the fifth pair is 10 and 0, and the sixth is 11 and -1, which wraps to 19. An even
  // n ends on the single farthest value, here 15.
  const Case cases[] = {
      {1, 0, {0}},
      {20, 5, {5, 6, 4, 7, 3, 8, 2, 9, 1, 10, 0, 11, 19, 12, 18, 13, 17, 14, 16, 15}},
      {20, 0, {0, 1, 19, 2, 18, 3, 17, 4, 16, 5, 15, 6, 14, 7, 13, 8, 12, 9, 11, 10}},
      {3, 2, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    // The marker just past the n words shows that the routine writes no more than n of them.
    a.put<std::int32_t>(0x524000 + 4 * static_cast<std::uint32_t>(c.n), 0x7777);
    call(kRingOrder, 0x524000, c.n, c.start);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_EQ(a.get<std::int32_t>(0x524000 + 4 * static_cast<std::uint32_t>(i)), c.values[i]) << c.n << " " << i;
    }
    EXPECT_EQ(a.get<std::int32_t>(0x524000 + 4 * static_cast<std::uint32_t>(c.n)), 0x7777) << c.n;
  }
}

}  // namespace
}  // namespace plankrun::testing
