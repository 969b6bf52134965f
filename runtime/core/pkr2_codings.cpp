// The package codings on blocks of guest memory: the two run-length codings
// (records of a count and a value byte, the count one or two bytes wide),
// the zlib stream through the retail zlib seams, the measure of each coding,
// the choice of the smallest and the compression of one package record's
// data. Every block made or released is a block of the retail C runtime
// heap (malloc and free by retail address).

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/core/core_kit.h"
#include "runtime/mathkit/gte_arithmetic.h"

namespace plankrun::runtime::core {

namespace {

using views::set_global_word;

constexpr std::uint32_t kMalloc = 0x501BB4;  // CRT_malloc
constexpr std::uint32_t kFree = 0x501B6C;    // CRT_free
constexpr std::uint32_t kSprintf = 0x5002A1;     // CRT_sprintf
constexpr std::uint32_t kLogError = 0x502688;    // CRT_log_error
constexpr std::uint32_t kZlibCompress = 0x4F9D30;
constexpr std::uint32_t kZlibUncompress = 0x4F9D50;

constexpr std::uint32_t kZlibLength = 0x7FF00860;     // the zlib in/out length
constexpr std::uint32_t kMeasuredLength = 0x7FF00870; // the output length of a measured compression
constexpr std::uint32_t kLogText = 0x7FF008C0;        // the decompressors' formatted log text
constexpr std::uint32_t kNameFormat = 0x54B4CC;       // the retail format of that text

// The compressor table: the retail addresses of the compressors of methods 0, 1 and 2.
constexpr std::uint32_t kCompressorTable = 0x54B408;
constexpr std::int32_t kCompressorCount = 3;
constexpr std::uint32_t kCompressBibd = 0x4E9150;
constexpr std::uint32_t kCompressWibd = 0x4E9200;
constexpr std::uint32_t kCompressZlib = 0x4E92C0;

constexpr std::int32_t kStored = -2;

// Package file record fields.
constexpr std::uint32_t kRecordMethod = 32;
constexpr std::uint32_t kRecordStored = 40;
constexpr std::uint32_t kRecordDecoded = 44;

// The retail error texts.
constexpr std::uint32_t kCompressOutOfMemory = 0x54B468;
constexpr std::uint32_t kCompressBufferTooSmall = 0x54B420;
constexpr std::uint32_t kCompressOther = 0x54B4A4;
constexpr std::uint32_t kUncompressDataError = 0x54B558;
constexpr std::uint32_t kUncompressOutOfMemory = 0x54B518;
constexpr std::uint32_t kUncompressBufferTooSmall = 0x54B4DC;
constexpr std::uint32_t kUncompressOther = 0x54B59C;
constexpr std::uint32_t kBadMethod = 0x54B5C8;

constexpr int kZlibDataError = -3;
constexpr int kZlibOutOfMemory = -4;
constexpr int kZlibBufferTooSmall = -5;

std::uint32_t malloc_block(pcplatform::PcKit& bridge, std::uint32_t size) { return bridge.engine_value(kMalloc, {size}); }
void free_block(pcplatform::PcKit& bridge, std::uint32_t block) { bridge.engine(kFree, {block}); }

// A run-length coding: records of a count `width` bytes wide and a value byte.
struct RunCoding {
  std::uint32_t width;  // bytes of the count
  std::uint32_t record() const { return width + 1; }
  std::uint32_t longest() const { return width == 1 ? 0xFFu : 0xFFFFu; }  // the longest run of one record
};

void put_record(std::vector<std::uint8_t>& out, RunCoding coding, std::uint32_t count, std::uint8_t value) {
  out.push_back(static_cast<std::uint8_t>(count));
  if (coding.width == 2) out.push_back(static_cast<std::uint8_t>(count >> 8));
  out.push_back(value);
}

struct ZlibOutcome {
  std::uint32_t length;
  std::int32_t result;
};

// The zlib seam's call: the produced length (live: what the seam wrote back;
// replay: the call's next value, and the block takes the scripted bytes),
// stored in the length word, and the zlib result.
ZlibOutcome run_zlib(CoreKit& kit, std::uint32_t seam, std::uint32_t destination, std::uint32_t source,
                     std::uint32_t source_length) {
  auto& bridge = kit.bridge;
  const std::string name = pcplatform::engine_service_name(seam);
  bridge.engine(seam, {destination, kZlibLength, source, source_length});
  const bool live = bridge.services.host != nullptr;
  const std::uint32_t length = live ? views::global_word(bridge.memory, kZlibLength) : bridge.services.value(name, 0);
  set_global_word(bridge.memory, kZlibLength, length);
  if (!live) kit.take_filled(destination, length, name);
  return {length, static_cast<std::int32_t>(bridge.services.value(name, 0))};
}

// The retail error text of a zlib result: the text of its code, else `other`
// with the result as its argument.
void report(pcplatform::PcKit& bridge, std::int32_t result, std::initializer_list<std::pair<int, std::uint32_t>> texts,
            std::uint32_t other) {
  for (const auto& [code, text] : texts) {
    if (result == code) return bridge.engine(kLogError, {text});
  }
  bridge.engine(kLogError, {other, static_cast<std::uint32_t>(result)});
}

// The compressor of a method through the table; a method without an entry
// fails like a compressor that could not allocate (0, nothing written).
std::uint32_t run_compressor(CoreKit& kit, std::int32_t method, std::uint32_t source, std::uint32_t count,
                             std::uint32_t size_address) {
  if (method < 0 || method >= kCompressorCount) return 0;
  const std::uint32_t routine = views::word_at(kit.bridge.memory, kCompressorTable + 4 * static_cast<std::uint32_t>(method));
  return kit.call_wrapper(routine, source, count, size_address);
}

}  // namespace

// The records are gathered in host memory; the working block of n records
// is still asked for and given back, so a heap that cannot supply it makes
// the compression fail, but a source of 0 bytes no longer writes its one
// record past a block of 0 bytes.
std::uint32_t CoreKit::rle_compress(std::uint32_t source, std::int32_t count, std::uint32_t size_address,
                                    std::uint32_t width) {
  const RunCoding coding{width};
  auto& memory = bridge.memory;
  const std::uint32_t working = malloc_block(bridge, static_cast<std::uint32_t>(count) * coding.record());
  if (working == 0) return 0;

  const std::vector<std::uint8_t> bytes =
      count >= 1 ? memory.bytes(source, static_cast<std::uint32_t>(count))
                 : std::vector<std::uint8_t>{static_cast<std::uint8_t>(views::byte_at(memory, source))};
  std::vector<std::uint8_t> records;
  std::uint8_t value = bytes[0];
  std::uint32_t run = 1;
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    if (bytes[i] == value) {
      if (++run > coding.longest()) {
        put_record(records, coding, coding.longest(), value);
        run = 1;
      }
    } else {
      put_record(records, coding, run, value);
      value = bytes[i];
      run = 1;
    }
  }
  put_record(records, coding, run, value);

  const auto length = static_cast<std::uint32_t>(records.size());
  if (size_address != 0) views::set_word_at(memory, size_address, length);
  const std::uint32_t block = malloc_block(bridge, length);
  if (block != 0) memory.write(block, records);
  free_block(bridge, working);
  return block;
}

// 0x4E9150 PKR2_CompressBIBD
std::uint32_t CoreKit::compress_bibd(std::uint32_t source, std::int32_t count, std::uint32_t size_address) {
  return rle_compress(source, count, size_address, 1);
}

// 0x4E9200 PKR2_CompressWIBD
std::uint32_t CoreKit::compress_wibd(std::uint32_t source, std::int32_t count, std::uint32_t size_address) {
  return rle_compress(source, count, size_address, 2);
}

// The last record is read whole even when the source length cuts it; output
// no record reaches keeps what the allocation held.
std::uint32_t CoreKit::rle_decompress(std::uint32_t source, std::int32_t source_length, std::int32_t output_length,
                                      std::uint32_t name, std::uint32_t width) {
  const RunCoding coding{width};
  auto& memory = bridge.memory;
  bridge.engine(kSprintf, {kLogText, kNameFormat, name});
  const std::uint32_t block = malloc_block(bridge, static_cast<std::uint32_t>(output_length));
  if (block == 0 || source_length <= 0) return block;

  const std::uint32_t records = (static_cast<std::uint32_t>(source_length) + coding.record() - 1) / coding.record();
  const std::vector<std::uint8_t> coded = memory.bytes(source, std::uint64_t{records} * coding.record());
  std::vector<std::uint8_t> out;
  const std::int64_t limit = output_length;
  for (std::size_t at = 0; at < coded.size(); at += coding.record()) {
    const std::uint32_t run = coding.width == 1 ? coded[at] : coded[at] | std::uint32_t{coded[at + 1]} << 8;
    const std::uint8_t value = coded[at + coding.width];
    const auto produced = static_cast<std::int64_t>(out.size());
    if (produced + run > limit) {
      if (limit > produced) out.insert(out.end(), static_cast<std::size_t>(limit - produced), value);
      break;
    }
    out.insert(out.end(), run, value);
  }
  if (!out.empty()) memory.write(block, out);
  return block;
}

// 0x4E9390 PKR2_DecompressBIBD
std::uint32_t CoreKit::decompress_bibd(std::uint32_t source, std::int32_t source_length, std::int32_t output_length,
                                       std::uint32_t name) {
  return rle_decompress(source, source_length, output_length, name, 1);
}

// 0x4E9480 PKR2_DecompressWIBD
std::uint32_t CoreKit::decompress_wibd(std::uint32_t source, std::int32_t source_length, std::int32_t output_length,
                                       std::uint32_t name) {
  return rle_decompress(source, source_length, output_length, name, 2);
}

// 0x4E92C0 PKR2_CompressZlib
// The working block holds one and a half times the source.
std::uint32_t CoreKit::compress_zlib(std::uint32_t source, std::int32_t count, std::uint32_t size_address) {
  auto& memory = bridge.memory;
  const std::int32_t capacity = mathkit::gte::wrap_mul(3, count) / 2;
  set_global_word(memory, kZlibLength, static_cast<std::uint32_t>(capacity));
  const std::uint32_t working = malloc_block(bridge, static_cast<std::uint32_t>(capacity));
  if (working == 0) return 0;
  const ZlibOutcome outcome = run_zlib(*this, kZlibCompress, working, source, static_cast<std::uint32_t>(count));
  if (outcome.result != 0) {
    report(bridge, outcome.result, {{kZlibOutOfMemory, kCompressOutOfMemory}, {kZlibBufferTooSmall, kCompressBufferTooSmall}},
           kCompressOther);
    free_block(bridge, working);
    return 0;
  }
  const std::uint32_t block = malloc_block(bridge, outcome.length);
  if (block != 0) memory.copy(block, working, outcome.length);
  if (size_address != 0) views::set_word_at(memory, size_address, outcome.length);
  free_block(bridge, working);
  return block;
}

// 0x4E9570 PKR2_DecompressZlib
// The produced length is not compared with the output length.
std::uint32_t CoreKit::decompress_zlib(std::uint32_t source, std::int32_t source_length, std::int32_t output_length,
                                       std::uint32_t name) {
  bridge.engine(kSprintf, {kLogText, kNameFormat, name});
  set_global_word(bridge.memory, kZlibLength, static_cast<std::uint32_t>(output_length));
  const std::uint32_t block = malloc_block(bridge, static_cast<std::uint32_t>(output_length));
  if (block == 0) return 0;
  const ZlibOutcome outcome = run_zlib(*this, kZlibUncompress, block, source, static_cast<std::uint32_t>(source_length));
  if (outcome.result == 0) return block;
  free_block(bridge, block);
  report(bridge, outcome.result,
         {{kZlibDataError, kUncompressDataError}, {kZlibOutOfMemory, kUncompressOutOfMemory},
          {kZlibBufferTooSmall, kUncompressBufferTooSmall}},
         kUncompressOther);
  return 0;
}

std::uint32_t CoreKit::call_wrapper(std::uint32_t routine, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const auto count = static_cast<std::int32_t>(b);
  switch (routine) {
    case kCompressZlib: return compress_zlib(a, count, c);
    case kCompressWibd: return rle_compress(a, count, c, 2);
    case kCompressBibd: return rle_compress(a, count, c, 1);
    default: return bridge.engine_value(routine, {a, b, c});
  }
}

// 0x4E9630 PKR2_CompressedSize
// The length of the method's coding of the source; the source's own length
// when the compressor fails (or the method has none), 0xFFFFFFFF for a
// method below stored.
std::uint32_t CoreKit::compressed_size(std::uint32_t source, std::int32_t count, std::int32_t method) {
  if (method < kStored) return 0xFFFFFFFFu;
  if (method == kStored) return static_cast<std::uint32_t>(count);
  set_global_word(bridge.memory, kMeasuredLength, static_cast<std::uint32_t>(count));
  free_block(bridge, run_compressor(*this, method, source, static_cast<std::uint32_t>(count), kMeasuredLength));
  return views::global_word(bridge.memory, kMeasuredLength);
}

// 0x4E9670 PKR2_BestMethod
// Ties go to the simpler coding: stored before the byte counts, byte counts
// before 16-bit counts, those before zlib.
std::int32_t CoreKit::best_method(std::uint32_t source, std::int32_t count, std::uint32_t size_address) {
  const auto b0 = static_cast<std::int32_t>(compressed_size(source, count, 0));
  const auto b1 = static_cast<std::int32_t>(compressed_size(source, count, 1));
  const auto b2 = static_cast<std::int32_t>(compressed_size(source, count, 2));
  const std::int32_t m0 = std::min(b0, count), m1 = std::min(b1, m0), m2 = std::min(b2, m1);
  if (size_address != 0) views::set_word_at(bridge.memory, size_address, static_cast<std::uint32_t>(m2));
  if (b2 < m1) return 2;
  if (b1 < m0) return 1;
  if (b0 < count) return 0;
  return kStored;
}

// 0x4E96B0 PKR2_CompressResource
// The record's data in the record's method, or the data itself with the
// record marked stored when its compressor fails; the compressor writes the
// coded length into the record.
std::uint32_t CoreKit::compress_resource(std::uint32_t record, std::uint32_t data, std::uint32_t release) {
  auto& memory = bridge.memory;
  auto mark_stored = [&] {
    views::set_word_at(memory, record + kRecordMethod, static_cast<std::uint32_t>(kStored));
    views::set_word_at(memory, record + kRecordDecoded, views::word_at(memory, record + kRecordStored));
    return data;
  };
  std::int32_t method = views::int_at(memory, record + kRecordMethod);
  if (method < kStored) {
    bridge.engine(kLogError, {kBadMethod});
    method = kStored;
  }
  if (method == kStored) return mark_stored();
  const std::uint32_t block =
      run_compressor(*this, method, data, views::word_at(memory, record + kRecordStored), record + kRecordDecoded);
  if (block == 0) return mark_stored();
  if (release != 0) free_block(bridge, data);
  return block;
}

}  // namespace plankrun::runtime::core
