/*
 * Describes the spooler's guest memory as plain numbers: offsets within the object and its
 * entries, and absolute addresses of shared words, retail routines and texts. The queue's own
 * words are reached from the object's address, and an entry's fields from the address that
 * entry_at computes. entry_at checks no range, so its callers test in_entries first or bound their
 * loop by kEntryCount.
 */
#pragma once
// The player spooler object's layout, the file layer's words it shares, the
// retail routines it calls and the retail assertion texts it reports.

#include <cstdint>

namespace plankrun::runtime::pspool::layout {

// The class word, the entries and three queue words: 4 + 64 * 40 = 2564, then 12 bytes more.
constexpr std::uint32_t kObjectSize = 2576;
constexpr std::uint32_t kLiveTable = 0x519738, kBaseTable = 0x5184B4;
constexpr std::uint32_t kEntries = 4;  // 64 entries of 40 bytes
constexpr std::uint32_t kEntrySize = 40;
constexpr std::int32_t kEntryCount = 64;
constexpr std::uint32_t kCount = 2564, kCurrent = 2568, kState = 2572;
// kInterrupted means that entries are waiting but none is being read.
constexpr std::int32_t kIdle = 0, kLoading = 1, kInterrupted = 2;

// Entry fields.
constexpr std::uint32_t kReady = 0, kName = 1, kKind = 20, kRegion = 24, kBuffer = 28, kHeap = 32, kLimit = 36;
// The name starts at offset 1, so its 19 bytes end right before kKind at 20.
constexpr std::uint32_t kNameField = 19;  // 18 characters and the NUL
constexpr std::int32_t kPlainFile = 0, kPsxResource = 1;
constexpr std::uint32_t kQueuedNameLimit = 1024;

constexpr std::uint32_t kSpooler = 0x56DB4C;  // the one object, or 0
constexpr std::uint32_t kReadState = 0x5615D0;
constexpr std::uint32_t kBusy = 0x5615DC;
constexpr std::uint32_t kFailedReads = 0x5615EC;

// Retail routines.
constexpr std::uint32_t kClassNew = 0x466B70, kClassDelete = 0x466BB0;
constexpr std::uint32_t kOpenResource = 0x449030, kLoadResource = 0x449230, kSyncResource = 0x449660;
constexpr std::uint32_t kFileContinue = 0x4494B0;
constexpr std::uint32_t kPsxQueueResource = 0x4B37A0, kPsxSpooler = 0x4B39B0, kPsxDrainSpooler = 0x4B3DF0;
constexpr std::uint32_t kPsxClearNamedRegion = 0x4B3270, kPsxParseEnvironment = 0x4B2450;

// Retail assertion texts.
constexpr std::uint32_t kAlreadyMade = 0x538374;
constexpr std::uint32_t kHeapRange = 0x5383B0;
constexpr std::uint32_t kNoExtension = 0x5383CC;
constexpr std::uint32_t kQueueFull = 0x5383E4;
constexpr std::uint32_t kOverLimit = 0x5383FC;
constexpr std::uint32_t kAcquireMissing = 0x538438;
constexpr std::uint32_t kReadyWithoutBuffer = 0x538454;
constexpr std::uint32_t kTakeMissing = 0x538480;
constexpr std::uint32_t kTakeNotPlain = 0x5384A8;
constexpr std::uint32_t kReleaseWithoutBuffer = 0x5384F4;
constexpr std::uint32_t kEmptyFile = 0x52B948;
constexpr std::uint32_t kNoBlock = 0x52B904;

// Entry 2 lies at object + 4 + 80 = object + 84.
constexpr std::uint32_t entry_at(std::uint32_t object, std::int32_t entry) {
  return object + kEntries + kEntrySize * static_cast<std::uint32_t>(entry);
}
constexpr bool in_entries(std::int32_t entry) { return entry >= 0 && entry < kEntryCount; }

}  // namespace plankrun::runtime::pspool::layout
