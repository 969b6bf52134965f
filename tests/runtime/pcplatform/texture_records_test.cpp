/*
 * Exercises texture records from creation to destruction: filling one from a BMP file or from
 * fallback texels, linking it with its material, and emptying the record list. The file,
 * allocation, upload and destroy routines are host calls whose answers the test sets, so it checks
 * the arguments passed, the fields left in guest memory and the log lines. A record and its
 * material point at each other, and most tests follow that pair of links. One test runs without a
 * host and takes the file's bytes from scripted values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/runtime/pcplatform/system_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kRecord = 0x610000, kMaterial = 0x620000, kImage = 0x630000, kImageNumber = 0x640000;
constexpr std::uint32_t kListHead = 0x6A051C;
constexpr const char* kAlloc = "engine_004d9880";
constexpr const char* kOpen = "engine_004d8df0";
constexpr const char* kRead = "engine_004e7ad0";
constexpr const char* kClose = "engine_004e7bc0";
constexpr const char* kUpload = "engine_004d8f10";
constexpr const char* kDestroy = "engine_004d8b50";

// The two headers of a BMP file, as the file-read seam hands them over.
std::vector<std::uint8_t> bmp_headers(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                      std::uint32_t compression) {
  // 54 bytes are the 14-byte file header followed by the 40-byte info header. Fields not written
  // below stay zero.
  std::vector<std::uint8_t> bytes(54, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  const std::uint32_t info_size = 40;
  // Offsets count from the start of the file, so the info header begins at 14 and its width at 14
  // + 4 = 18. Copying with memcpy avoids unaligned stores.
  std::memcpy(&bytes[14], &info_size, 4);
  std::memcpy(&bytes[18], &width, 4);
  std::memcpy(&bytes[22], &height, 4);
  const std::uint16_t planes = 1;
  std::memcpy(&bytes[26], &planes, 2);
  std::memcpy(&bytes[28], &bits, 2);
  std::memcpy(&bytes[30], &compression, 4);
  return bytes;
}

struct TextureRecords : SystemFixture {
  // By default allocation hands out kRecord, the material's word at +0x18 is the image number, and
  // the image is 64 by 64. A size other than 64 in a record therefore came from a file.
  TextureRecords() {
    a.host.answers[kAlloc] = kRecord;
    put_word(kMaterial + 0x18, kImageNumber);
    a.put_i16s(kImage + 0x10, {64, 64});
  }
  // A BMP file behind the open seam: each read takes the next bytes.
  void bmp_file(std::vector<std::uint8_t> file) {
    a.host.answers[kOpen] = 5;
    // The callback outlives this call, so it owns a copy of the file, and it is mutable so that
    // the offset carries from one read to the next. Calling bmp_file again installs a new callback
    // that starts at offset 0.
    a.host.during = [this, file, offset = std::size_t{0}](const SeenCall& call) mutable {
      if (call.name != kRead) return;
      a.memory.write(call.args.at(1), file.data() + offset, call.args.at(2));
      offset += call.args.at(2);
    };
  }
  std::uint32_t flags() const { return word(kRecord + 0x10); }
};

// Both values of the flag go through the same load; the only difference expected is bit 0x80 in
// the record's flags, 0x1A against 0x9A.
TEST_F(TextureRecords, A24BitBmpReplacesTheTexelsAndSize) {
  for (unsigned char flag : {0, 1}) {
    put_word(kRecord + 0x10, 0);
    bmp_file(bmp_headers(256, 128, 24, 0));
    EXPECT_EQ(sys.prepare_texture(kImage, 0x650000, kMaterial, flag), kRecord);
    EXPECT_EQ(flags(), flag != 0 ? 0x9Au : 0x1Au);
    // The size at +0x14 follows the file, while the pair at +0x1C keeps the image's own 64 by 64.
    EXPECT_EQ(a.i16s(kRecord + 0x14, 2), (std::vector<int>{256, 128}));
    EXPECT_EQ(a.i16s(kRecord + 0x1C, 2), (std::vector<int>{64, 64}));
    EXPECT_EQ(word(kRecord + 0x20), 1u);
    EXPECT_EQ(word(kRecord + 0x8), kImage + 0x14);
    EXPECT_EQ(word(kRecord + 0xC), kImageNumber);
    EXPECT_EQ(word(kRecord + 0x4), kMaterial);
    EXPECT_EQ(word(kMaterial + 0x14), kRecord);
  }
  // The log is not cleared between passes, so these are the first pass's reads. The info header
  // goes 16 bytes after the file header, not 14, which leaves a two-byte gap.
  EXPECT_EQ(calls(kRead)[0].args, (Words{5, 0x7FF00900, 14}));
  EXPECT_EQ(calls(kRead)[1].args, (Words{5, 0x7FF00910, 40}));
  // The texel argument is 0 although 0x650000 was supplied: with an accepted file the fallback is
  // not passed on.
  EXPECT_EQ(calls(kUpload).back().args, (Words{kRecord, 0, 0, 0}));
  EXPECT_EQ(calls(kClose).back().args, (Words{5}));
}

TEST_F(TextureRecords, OtherBmpFilesAreRejectedAndTheMaterialLosesItsTexture) {
  struct Case {
    std::uint16_t bits;
    std::uint32_t compression;
  };
  // The first two cases fail on depth alone and the third on compression alone, so each condition
  // is tested by itself.
  for (const Case& c : {Case{32, 0}, Case{8, 0}, Case{24, 1}}) {
    a.host.seen.clear();
    // A stale link is planted so that clearing it can be seen; the file must still be closed
    // exactly once on this path.
    put_word(kMaterial + 0x14, 0x1234);
    bmp_file(bmp_headers(16, 16, c.bits, c.compression));
    EXPECT_EQ(sys.prepare_texture(kImage, 0x650000, kMaterial, 0), 0u) << c.bits;
    EXPECT_EQ(log_lines(), (Words{0x549F90}));
    EXPECT_EQ(calls(kClose).size(), 1u);
    EXPECT_TRUE(calls(kUpload).empty());
    EXPECT_EQ(word(kMaterial + 0x14), 0u);
  }
}

TEST_F(TextureRecords, WithoutAFileTheFallbackTexelsAreUploaded) {
  // All bits set is the answer of a failed open. No read may follow, and the size stays that of
  // the image.
  a.host.answers[kOpen] = 0xFFFFFFFF;
  EXPECT_EQ(sys.prepare_texture(kImage, 0x650000, kMaterial, 0), kRecord);
  // The material's word (its texture checksum) is the number of the image
  // the open looks for, not the address of a name.
  EXPECT_EQ(calls(kOpen)[0].args, (Words{kImageNumber, 0}));
  EXPECT_EQ(calls(kUpload)[0].args, (Words{kRecord, 0x650000, 0, 0}));
  EXPECT_TRUE(calls(kRead).empty());
  EXPECT_EQ(a.i16s(kRecord + 0x14, 2), (std::vector<int>{64, 64}));
}

TEST_F(TextureRecords, ReplayedReadsTakeTheHeaderBytesFromTheCallsValues) {
  replay();
  a.services.scripted[kAlloc] = {static_cast<std::int32_t>(kRecord)};
  a.services.scripted[kOpen] = {5};
  const std::vector<std::uint8_t> headers = bmp_headers(32, 8, 24, 0);
  std::vector<std::uint8_t> padded(headers.begin(), headers.begin() + 14);
  // Each scripted value carries four bytes, so the 14-byte read uses up four values and the
  // 40-byte read ten. Padding the first header to 16 bytes makes the second one start on a fresh
  // value.
  padded.resize(16, 0xEE);  // the cut-off bytes of the last value are dropped
  padded.insert(padded.end(), headers.begin() + 14, headers.end());
  for (std::size_t i = 0; i < padded.size(); i += 4) {
    std::int32_t value;
    std::memcpy(&value, &padded[i], 4);
    a.services.scripted[kRead].push_back(value);
  }
  // The marker covers bytes 14 to 17, but the info header later lands at byte 16. Only the
  // halfword at 14 can show whether the first read wrote too far.
  put_word(0x7FF00900 + 14, 0x77777777);
  EXPECT_EQ(sys.prepare_texture(kImage, 0, kMaterial, 0), kRecord);
  EXPECT_EQ(a.i16s(kRecord + 0x14, 2), (std::vector<int>{32, 8}));
  EXPECT_EQ(a.bytes(0x7FF00900, 2), "BM");
  EXPECT_EQ(a.i16s(0x7FF00900 + 14, 1), (std::vector<int>{0x7777}));  // past the 14 bytes
  EXPECT_EQ(a.services.calls[2].args, (Words{5, 0x7FF00700, 14}));
}

// Zero stands for a missing side. The side that exists still has its link overwritten with 0, so
// an old partner does not linger there.
TEST_F(TextureRecords, AttachingLinksOnlyTheSidesThatExist) {
  put_word(kMaterial + 0x14, 0xAAAA);
  put_word(kRecord + 4, 0xBBBB);
  sys.attach_to_material(0, kRecord);
  EXPECT_EQ(word(kRecord + 4), 0u);
  EXPECT_EQ(word(kMaterial + 0x14), 0xAAAAu);
  sys.attach_to_material(kMaterial, 0);
  EXPECT_EQ(word(kMaterial + 0x14), 0u);
  sys.attach_to_material(kMaterial, kRecord);
  EXPECT_EQ(word(kMaterial + 0x14), kRecord);
  EXPECT_EQ(word(kRecord + 4), kMaterial);
}

TEST_F(TextureRecords, DestroyingEveryRecordEmptiesTheListOrStops) {
  sys.destroy_all_textures();
  EXPECT_TRUE(a.host.seen.empty());

  // Three records: each destruction answers the next head.
  put_word(kListHead, 0x700000);
  put_word(0x6A0520, 0x700200);
  put_word(0x6A04D4, 0x700200);
  a.host.during = [&](const SeenCall& call) {
    // Starting from 0x700000 the answers are 0x700100, 0x700200 and then 0, which makes three
    // destructions.
    if (call.name == kDestroy) a.host.answers[kDestroy] = call.args[0] == 0x700200 ? 0 : call.args[0] + 0x100;
  };
  sys.destroy_all_textures();
  EXPECT_EQ(calls(kDestroy).size(), 3u);
  EXPECT_EQ(word(kListHead), 0u);
  EXPECT_EQ(word(0x6A0520), 0u);
  EXPECT_EQ(word(0x6A04D4), 0u);

  a.host.seen.clear();
  // The callback must go first, or it would replace the fixed answer below. With that answer the
  // head never becomes 0, and the loop gives up after 10000 calls.
  a.host.during = nullptr;
  a.host.answers[kDestroy] = 0x700000;
  put_word(kListHead, 0x700000);
  EXPECT_EQ(fault_text<std::runtime_error>([&] { sys.destroy_all_textures(); }),
            "destroy_all_textures: the list never emptied");
  EXPECT_EQ(calls(kDestroy).size(), 10000u);
}

TEST_F(TextureRecords, ReleasingAndResetting) {
  // A null record leads to the assert call and nothing else; no destruction is attempted.
  sys.release_material_texture(0);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"assert", {0x54A138}, ""}}));
  a.host.seen.clear();
  a.host.answers[kDestroy] = 0x700100;
  sys.release_material_texture(kRecord);
  EXPECT_EQ(calls(kDestroy)[0].args, (Words{kRecord}));
  // The destroy call's answer becomes the new list head.
  EXPECT_EQ(word(kListHead), 0x700100u);

  a.host.seen.clear();
  put_word(kListHead, 0);
  sys.texture_reset();
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_004da550", {}, ""}}));
}

TEST_F(TextureRecords, BitmapsLoadByDepthKindAndAlwaysLink) {
  sys.load_bitmap(kRecord, 0x660000, kMaterial, 0, 2, 1);  // 4-bit: reported, not loaded
  EXPECT_EQ(flags(), 0x80u);
  EXPECT_EQ(log_lines(), (Words{0x54A0E4}));
  EXPECT_EQ(word(kMaterial + 0x14), kRecord);
  EXPECT_EQ(sys.bmp4_unsupported(3, 0, 0, 0), 0u);
  // Both messages appear because the log still holds the one from the load above.
  EXPECT_EQ(log_lines(), (Words{0x54A0E4, 0x54A10C}));

  a.host.seen.clear();
  put_word(kMaterial + 0x14, 0);
  sys.load_bitmap(kRecord, 0x660000, kMaterial, 9, 1, 0);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_004d9950", {0x660000, kRecord, 0, 9}, ""}}));
  EXPECT_EQ(word(kMaterial + 0x14), kRecord);
}

TEST_F(TextureRecords, ExternalRecordsUploadThroughTheDescriptor) {
  // The word at +0x20 points to the scratch descriptor only while the upload runs and is 0
  // afterwards, so it has to be sampled inside the host call.
  std::uint32_t palette_during_upload = 0;
  a.host.during = [&](const SeenCall& call) {
    if (call.name == kUpload) palette_during_upload = word(kRecord + 0x20);
  };
  EXPECT_EQ(sys.create_external_record(0x670000, 320, 200, 0x44, 0x55, kMaterial), kRecord);
  // The descriptor starts with -1 and then holds the fifth argument before the fourth.
  EXPECT_EQ(a.i32s(0x7FF00700, 3), (std::vector<int>{-1, 0x55, 0x44}));
  EXPECT_EQ(palette_during_upload, 0x7FF00700u);
  EXPECT_EQ(word(kRecord + 0x20), 0u);
  EXPECT_EQ(calls(kUpload)[0].args, (Words{kRecord, 0xFFFFFFFF, 0, 1}));
  EXPECT_EQ(a.i16s(kRecord + 0x14, 2), (std::vector<int>{320, 200}));
  EXPECT_EQ(word(kRecord + 0x8), 0x670000u);
  EXPECT_EQ(word(kRecord + 0xC), 0u);
  EXPECT_EQ(flags(), 0x12u);
  EXPECT_EQ(word(kMaterial + 0x14), kRecord);
}

}  // namespace
}  // namespace plankrun::testing
