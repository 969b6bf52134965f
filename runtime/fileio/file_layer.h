#pragma once
// The resource file layer's guest state, shared by the kits that open, load
// and step resource reads: the retail globals, the retail routines they call
// by address, the retail assertion texts, and the small field helpers that
// keep every text inside its fixed guest field.

#include <cstdint>
#include <string>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::fileio {

// File-layer globals (u32 guest words unless stated).
namespace layer {
inline constexpr std::uint32_t kLastFileName = 0x561518;  // address of the last name opened from a file
inline constexpr std::uint32_t kPrefixLength = 0x56151C;
inline constexpr std::uint32_t kFileSize = 0x561544;
inline constexpr std::uint32_t kReadArmed = 0x56155C;
inline constexpr std::uint32_t kHandle = 0x561560;        // i16
inline constexpr std::uint32_t kName = 0x561564;          // 16 bytes
inline constexpr std::uint32_t kSubDir = 0x561574;        // 16 bytes
inline constexpr std::uint32_t kStateCopy = 0x561584;
inline constexpr std::uint32_t kResourceSize = 0x56158C;
inline constexpr std::uint32_t kPath = 0x561590;          // 50 bytes
inline constexpr std::uint32_t kDestination = 0x5615C8;
inline constexpr std::uint32_t kBytesRead = 0x5615CC;
inline constexpr std::uint32_t kReadState = 0x5615D0;
inline constexpr std::uint32_t kOpen = 0x5615D4;
inline constexpr std::uint32_t kBusy = 0x5615DC;          // byte
inline constexpr std::uint32_t kEmbedded = 0x5615E0;
inline constexpr std::uint32_t kEmbeddedData = 0x5615E4;
inline constexpr std::uint32_t kEmbeddedSize = 0x5615E8;
inline constexpr std::uint32_t kFailedReads = 0x5615EC;
inline constexpr std::uint32_t kTemplate = 0x52B9E8;      // address of the path template
inline constexpr std::uint32_t kUnusedFlag = 0x52B9EC;
inline constexpr std::uint32_t kVerbose = 0x56B048;       // byte
inline constexpr std::uint32_t kPreManager = 0x56B834;

inline constexpr std::uint32_t kNameField = 16;
inline constexpr std::uint32_t kPathField = 50;
inline constexpr std::uint32_t kReading = 4;              // the read state of an armed read
}  // namespace layer

// Retail routines reached by address.
namespace routine {
inline constexpr std::uint32_t kFileOpen = 0x4E75B0;     // host file seams
inline constexpr std::uint32_t kFileSeek = 0x4E79F0;
inline constexpr std::uint32_t kFileRead = 0x4E7AD0;
inline constexpr std::uint32_t kFileClose = 0x4E7BC0;
inline constexpr std::uint32_t kPcInit = 0x4E73F0;
inline constexpr std::uint32_t kSetUnusedFlag = 0x448F40;
inline constexpr std::uint32_t kOpenResource = 0x449030;
inline constexpr std::uint32_t kLoadResource = 0x449230;
inline constexpr std::uint32_t kSyncResource = 0x449660;
inline constexpr std::uint32_t kContinue = 0x4494B0;
inline constexpr std::uint32_t kLoadHed = 0x448C60;
inline constexpr std::uint32_t kAllocLoadedBuffer = 0x46F490;
inline constexpr std::uint32_t kMemCopy = 0x46F2E0;
inline constexpr std::uint32_t kMemDelete = 0x46F4D0;
inline constexpr std::uint32_t kMemShrink = 0x46F4E0;
inline constexpr std::uint32_t kClassNew = 0x466B70;
inline constexpr std::uint32_t kClassDelete = 0x466BB0;
inline constexpr std::uint32_t kStopMovie = 0x4E7140;     // PCMOVIE_StopFMV
inline constexpr std::uint32_t kLoadingProgress = 0x45D690;
inline constexpr std::uint32_t kUpdateActions = 0x489A10;
inline constexpr std::uint32_t kFailedReadMark = 0x4E8730;  // an empty retail stub
}  // namespace routine

// The retail assertion texts of the file layer and the staged loads.
namespace texts {
inline constexpr std::uint32_t kSubDirTooLong = 0x52BA04;
inline constexpr std::uint32_t kPcInitFailed = 0x52BAD8;
inline constexpr std::uint32_t kTemplateTooLong = 0x52BAE8;
inline constexpr std::uint32_t kSeekFailed = 0x52BB0C;
inline constexpr std::uint32_t kOpenWhileBusy = 0x52BB4C;
inline constexpr std::uint32_t kReadRunning = 0x52BB8C;
inline constexpr std::uint32_t kLoadWhileBusy = 0x52BBC4;
inline constexpr std::uint32_t kUnalignedBuffer = 0x52BBF4;
inline constexpr std::uint32_t kNotOpen = 0x52BC20;
inline constexpr std::uint32_t kSyncWhileBusy = 0x52BC88;
inline constexpr std::uint32_t kNoBackslash = 0x52BCB4;
inline constexpr std::uint32_t kSubDirLength = 0x52BCEC;
inline constexpr std::uint32_t kCloseFailed = 0x52BC48;
inline constexpr std::uint32_t kContinueWhileBusy = 0x52BC58;
inline constexpr std::uint32_t kNoBuffer = 0x52BA4C;
inline constexpr std::uint32_t kBadHeap = 0x52BA7C;
inline constexpr std::uint32_t kBadSize = 0x52BA90;
inline constexpr std::uint32_t kNoName = 0x52BAB4;
inline constexpr std::uint32_t kEmbeddedExclusion = 0x52BB48;  // names holding it are never embedded
inline constexpr std::uint32_t kLogOpen = 0x52BB40;
inline constexpr std::uint32_t kLogSize = 0x52BB38;
inline constexpr std::uint32_t kLogLoad = 0x52BBF0;
}  // namespace texts

// Consecutive failed read steps after which a read is given up.
inline constexpr std::uint32_t kFailedReadLimit = 600;

// The longest name text read from guest memory, NUL included.
inline constexpr std::uint64_t kNameLimit = 256;

inline std::uint32_t word_at(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::uint32_t>(memory, address);
}
inline void set_word(flat_memory::RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  guest::write_scalar(memory, address, value);
}

// Writes the text into the field of `size` bytes at `address`, cut to
// size - 1 characters so that its NUL always fits.
void write_field(flat_memory::RetailMemory& memory, std::uint32_t address, std::uint32_t size,
                 const std::string& text);

// The text of a field of `size` bytes: up to its first NUL, or the whole field.
std::string field_text(const flat_memory::RetailMemory& memory, std::uint32_t address, std::uint32_t size);

// Throws ServiceFault "<name>: the file cannot be read (600 failed reads)"
// once the count of consecutive failed read steps reaches the limit; the
// name is the last resource opened.
void stop_when_read_stuck(const flat_memory::RetailMemory& memory);

}  // namespace plankrun::runtime::fileio
