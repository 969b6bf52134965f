// Card saves and loads by retail address over a card folder: the file a
// career save writes byte by byte, overwrites that keep the old save on every
// failure, titles and names, park saves, and loads of whole, short and
// missing files.

#include <string>
#include <vector>

#include "tests/runtime/mmu/card_fixture.h"

namespace plankrun::testing {
namespace {

using Names = std::vector<std::string>;
using Words = std::vector<std::uint32_t>;

// Saves and loads card files through the manager and compares them byte for byte with files from
// build_card_save. A save takes its data from the buffers registered beforehand, writes a
// temporary file beside the target and renames it into place. A load takes an index into the
// records that a scan filled, so the scan must come first. Types 1, 2 and 3 are career, replay and
// park, and a park save goes through a call of its own instead of the buffers.
class SaveFile : public CardFixture {
 protected:
  // Images made with different first values differ at every byte, so old and new contents cannot
  // be confused. With 3, the bytes begin 3, 10, 17.
  Bytes career_bytes(std::uint8_t first) const {
    Bytes bytes(kCareerBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(first + i * 7);
    return bytes;
  }
  // With no scanned records, index 0 makes a new file; once a scan has found a save, index 0 means
  // overwriting that one.
  std::uint32_t save(const std::string& name, std::uint32_t index, std::uint32_t type = 1) {
    a.put_text(kName, name);
    return method(0x4758E0, kManager, kName, index, type);
  }
};

TEST_F(SaveFile, ACareerSaveWritesOneBlockFileAndNamesTheCareer) {
  add_buffer(kBuffer, kCareerBytes);
  a.memory.write(kBuffer, career_bytes(3));
  ASSERT_EQ(scan(), 0u);
  EXPECT_EQ(save("bob", 0), 1u);
  EXPECT_EQ(folder.names(), (Names{"ZDCAREERbob.sav"}));
  const Bytes& written = folder.find("ZDCAREERbob.sav")->bytes;
  // A 512-byte header plus 7680 career bytes fills one block of 8192 exactly.
  ASSERT_EQ(written.size(), 8192u);
  EXPECT_EQ(written, build_card_save({"ZDCAREERbob", {career_bytes(3)}}));
  EXPECT_EQ(a.memory.cstring(0x56ABF8, 64), "ZDCAREERbob.sav");
  EXPECT_EQ(a.get<std::uint8_t>(0x56ACF8), 1);
  EXPECT_EQ(a.get<std::uint8_t>(0x56ACF9), 1);
  EXPECT_EQ(folder.calls("engine_00452dc0").size(), 1u);
  EXPECT_TRUE(card_assertions().empty());
  // It was written beside the save and moved into place.
  EXPECT_EQ(folder.calls("crt_rename").at(0).args, (Words{0x7FF01300, 0x7FF01200}));
  EXPECT_EQ(folder.calls("engine_004e7900").at(0).text, "~ZDCAREERbob.sav");

  // The loaded career lands in the buffer whole and names its file.
  a.memory.write(kBuffer, Bytes(kCareerBytes, 0));
  ASSERT_EQ(scan(1), 0u);
  // The shown name drops both the ZDCAREER prefix and the .sav ending.
  EXPECT_EQ(display(0), "bob");
  // Writes a whole word, so the flags at 0x56ACFA to 0x56ACFC are zeroed along with this one. The
  // load has to set 0x56ACF9 again.
  put_u32(0x56ACF9, 0);
  EXPECT_EQ(method(0x476200, kManager, 0, 1), 1u);
  EXPECT_EQ(a.memory.bytes(kBuffer, kCareerBytes), career_bytes(3));
  EXPECT_EQ(a.memory.cstring(0x56AB58, 64), "ZDCAREERbob.sav");
  EXPECT_EQ(a.get<std::uint8_t>(0x56ACF9), 1);
}

TEST_F(SaveFile, AnOverwriteReplacesTheFileOrLeavesItWhole) {
  add_buffer(kBuffer, kCareerBytes);
  const Bytes old = build_card_save({"ZDCAREERbob", {career_bytes(1)}});
  struct Case {
    const char* what;
    std::optional<std::uint32_t> write_limit;
    bool rename_fails, vanished;
    std::uint32_t saved;
  };
  // The file needs 8192 bytes: a limit of 4000 lets the 512-byte header through and stops in the
  // buffer, while 100 already stops in the header.
  for (const Case& c : {Case{"replaced", {}, false, false, 1}, Case{"full disk", 4000, false, false, 0},
                        Case{"header not written", 100, false, false, 0}, Case{"move refused", {}, true, false, 0},
                        Case{"file gone since the scan", {}, false, true, 0}}) {
    folder.files.clear();
    folder.put("ZDCAREERbob.sav", old);
    folder.put("~ZDCAREERbob.sav", Bytes(300, 9));  // left by a crash: not appended to
    ASSERT_EQ(scan(1), 0u);
    folder.write_limit = c.write_limit;
    folder.rename_fails = c.rename_fails;
    // The save was put first, so this removes it and keeps the temporary.
    if (c.vanished) folder.files.erase(folder.files.begin());
    // A failed write drops the registered buffers by zeroing this count. Setting it back to 1
    // brings the same buffer into use for the next case.
    put_u32(kManager + 2856, 1);
    a.memory.write(kBuffer, career_bytes(5));
    EXPECT_EQ(save("bob", 0), c.saved) << c.what;
    // A vanished save touches nothing, not even the left-over temporary.
    EXPECT_EQ(folder.names(), c.vanished ? Names{"~ZDCAREERbob.sav"} : Names{"ZDCAREERbob.sav"}) << c.what;
    if (!c.vanished) {
      EXPECT_EQ(folder.find("ZDCAREERbob.sav")->bytes, c.saved ? build_card_save({"ZDCAREERbob", {career_bytes(5)}}) : old)
          << c.what;
    }
  }
  // The last case fails because its file is gone, and that path leaves the buffer registered.
  EXPECT_EQ(u32(kManager + 2856), 1u);
}

TEST_F(SaveFile, ABufferThatCannotBeWrittenEndsTheSaveAndItsBuffers) {
  add_buffer(kBuffer, kCareerBytes);
  // Enough for the header but not for the buffer after it, so the failure comes while the buffer
  // is written.
  folder.write_limit = 1000;
  EXPECT_EQ(save("bob", 0), 0u);
  EXPECT_EQ(u32(kManager + 2856), 0u);
  EXPECT_TRUE(folder.names().empty());
  EXPECT_EQ(a.get<std::uint8_t>(0x56ACF8), 0);
}

TEST_F(SaveFile, TypedNamesBecomeFileNamesWithoutSeparatorsAndTitlesFitTheirField) {
  add_buffer(kBuffer, 128);
  EXPECT_EQ(save("a/b\\c:d", 0), 1u);
  EXPECT_EQ(folder.names(), (Names{"ZDCAREERa_b_c_d.sav"}));
  // The title, at offset 4 of the header, keeps the typed characters; the separators are replaced
  // in the file name alone.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(folder.files[0].second.bytes.data()) + 4), "ZDCAREERa/b\\c:d");

  folder.files.clear();
  // Forgets the first save's record, so index 0 makes a new file again.
  put_u32(kManager + 2840, 0);
  const std::string long_name(70, 'n');
  EXPECT_EQ(save(long_name, 0), 1u);
  const Bytes& written = folder.files.at(0).second.bytes;
  // The prefix and name make 78 characters, cut to 63. They end at offset 67, and the bytes from
  // there to 96 must be zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.data()) + 4), ("ZDCAREER" + long_name).substr(0, 63));
  EXPECT_EQ(Bytes(written.begin() + 67, written.begin() + 96), Bytes(29, 0));
  EXPECT_EQ(card_assertions(), (Words{0x535398}));
}

TEST_F(SaveFile, AKeptCareerNameIsLeftAloneAndAParkSaveAlwaysSucceeds) {
  add_buffer(kBuffer, 128);
  // With this flag set, a career save succeeds without recording its file name or setting
  // 0x56ACF8.
  a.put<std::uint8_t>(0x56ACFA, 1);
  a.put_text(0x56ABF8, "mine");
  EXPECT_EQ(save("bob", 0), 1u);
  EXPECT_EQ(a.memory.cstring(0x56ABF8, 64), "mine");
  EXPECT_EQ(a.get<std::uint8_t>(0x56ACF8), 0);

  // The park's address and size come from these two words, not from a registered buffer, and both
  // are zeroed once the save is done.
  put_u32(0x6A141C, 0x700000);
  put_u32(0x6A1420, 7680);
  EXPECT_EQ(save("skate park", 0, 3), 1u);
  EXPECT_EQ(folder.calls("engine_004f62c0").at(0).args, (Words{kName, 0, 0x700000, 7680}));
  EXPECT_EQ(a.memory.cstring(0x56AB18, 64), "skate park");
  EXPECT_EQ(u32(0x6A141C), 0u);
  EXPECT_EQ(u32(0x6A1420), 0u);
}

TEST_F(SaveFile, ReplaysWithTwoStreamsSpanManyBlocks) {
  add_buffer(0x700000, 0x7FE00);
  add_buffer(0x800000, 0x7FE00);
  EXPECT_EQ(save("run", 0, 2), 1u);
  EXPECT_EQ(folder.names(), (Names{"ZDREPLAYrun.sav"}));
  // 512 + 2 * 0x7FE00 = 0xFFE00, so the file is not padded out to a multiple of 8192.
  EXPECT_EQ(folder.files[0].second.bytes.size(), 0xFFE00u);
  EXPECT_EQ(card_assertions(), (Words{0x5353C4}));
}

TEST_F(SaveFile, ALoadNeedsEveryCareerByteButAParkIsReadAsFarAsItGoes) {
  struct Case {
    std::size_t file_bytes;
    std::uint32_t type, loaded;
  };
  // 7000 of 7680 bytes is too little for a career but enough for a park. A park with nothing after
  // its header is still refused.
  for (const Case& c : {Case{512 + 7680, 1, 1}, Case{512 + 7000, 1, 0}, Case{512, 1, 0}, Case{100, 1, 0},
                        Case{512 + 7000, 3, 1}, Case{512, 3, 0}}) {
    folder.files.clear();
    Bytes file = build_card_save({c.type == 1 ? "ZDCAREERbob" : "ZDPARKbob", {career_bytes(2)}});
    file.resize(c.file_bytes);
    folder.put(c.type == 1 ? "ZDCAREERbob.sav" : "ZDPARKbob.sav", file);
    // Without this reset, add_buffer would add a second buffer to the one from the previous case.
    put_u32(kManager + 2856, 0);
    add_buffer(kBuffer, kCareerBytes);
    put_u32(kManager + 2840, 0);
    scan(c.type);
    // Even the 100-byte file is listed by the scan, so it is the load that has to notice a short
    // file.
    ASSERT_EQ(count(), 1u);
    EXPECT_EQ(method(0x476200, kManager, 0, c.type), c.loaded) << c.file_bytes << " " << c.type;
  }
  EXPECT_EQ(a.get<std::uint8_t>(0x56ACFB), 1);
  EXPECT_EQ(a.memory.cstring(0x56ABD8, 64), "ZDPARKbob.sav");
}

TEST_F(SaveFile, TheHeaderRepeatsTheFirstFrameWhereFramesAreMissing) {
  call(0x475700, 0x700000, 1, 1, 0x5191C4, 0, 0, 0x519244);
  const Bytes expected = build_card_save({"", {}, 1, 1});
  EXPECT_EQ(a.bytes(0x700000, 512), std::string(expected.begin(), expected.end()));
}

}  // namespace
}  // namespace plankrun::testing
