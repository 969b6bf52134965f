// Writes the seed corpus of every fuzz target, one folder per target under
// the folder given, from the fixture builders and the writers of each format.
// Usage: make_fuzz_seeds OUT

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "launcher/core/binding_conflicts.h"
#include "launcher/core/presets_file.h"
#include "launcher/core/retail_tables.h"
#include "launcher/core/settings_file.h"
#include "launcher/tricks/trick_sets.h"
#include "shared/scores/line_format.h"
#include "shared/stats/line_format.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/card_save_builder.h"
#include "tests/support/chunk_run_builder.h"
#include "tests/support/credits_text_builder.h"
#include "tests/support/elf_builder.h"
#include "tests/support/byte_fields.h"
#include "tests/support/iso_builder.h"
#include "tests/support/key_tables_builder.h"
#include "tests/support/object_script_builder.h"
#include "tests/support/pe_builder.h"
#include "tests/support/pkr2_builder.h"
#include "tests/support/pkr2_malformed.h"
#include "tests/support/png_builder.h"
#include "tests/support/pre_builder.h"
#include "tests/support/psx_file_builder.h"
#include "tests/support/session_files.h"
#include "tests/support/skater_model_builder.h"
#include "tests/support/static_image_builder.h"
#include "tests/support/texture_set_list_builder.h"
#include "tests/support/wav_builder.h"
#include "tests/support/tricks_bin_builder.h"
#include "tests/support/trg_builder.h"

namespace {

namespace fs = std::filesystem;
using namespace plankrun::testing;

using Seeds = std::map<std::string, std::vector<std::string>>;

// The archive reader gets the malformed packages as well, while the unpacking target starts from
// well-formed ones only. Between them the folders come with and without a closing slash and one
// inside another, and empty files are stored both raw and compressed.
void add_packages(Seeds& seeds) {
  const std::string good = build_pkr2({
      {"levels", {pkr2_raw("a.bin", "raw bytes"), pkr2_bibd("b.bin", "aaaabbbbbbbbc"), pkr2_wibd("c.bin", "ddddddde")}},
      {"levels/park/", {pkr2_zlib("d.bin", "zlib zlib zlib zlib"), pkr2_raw("e", "")}},
      {"Sound", {pkr2_zlib("EMPTY", "")}},
  });
  std::vector<std::string> packages = {good, build_pkr2({})};
  for (const MalformedPkr2& bad : malformed_pkr2_packages()) packages.push_back(bad.bytes);
  seeds["pkr_archive"] = packages;
  seeds["pkr_unpack"] = {good, build_pkr2({{"d", {pkr2_raw("x", "1")}}, {"d/e", {pkr2_raw("y", "2")}}})};
}

// A PE file laid out like the 2000 release the pe target's recipe reads:
// code at 0x401000, data at 0x410000 and 0x420000.
std::string pe_2000() {
  // The addresses in the data are absolute, on an image base of 0x400000: the section at 0x10000
  // is found at 0x410000. With an image size of 0x30000 the image ends at 0x430000, so the word
  // 0x42FFFF is the address of its very last byte. Moving a section or changing the size means
  // changing these words too.
  PeFile pe;
  pe.time_stamp = 0x39000000;
  pe.size_of_image = 0x30000;
  std::string first(64, '\0');
  put_u32(first, 4, 0x410000);
  put_u32(first, 0x10, 0x42FFFF);
  std::string second(8, '\0');
  put_u32(second, 0, 0x420000);
  // The sizes given for the first two sections equal their contents, 8 and 64 bytes. The third
  // gives 16 for 8 bytes of content, so a reader also meets a section that is longer than what the
  // file holds for it.
  pe.sections = {{".text", 0x1000, 8, kPeCodeSection, "codecode", {}, {}},
                 {".data", 0x10000, 64, 0xC0000040, first, {}, {}},
                 {".rdata", 0x20000, 16, 0xC0000040, second, {}, {}}};
  return build_pe(pe);
}

// The same key tables are packed twice, as sections of a PE file and as a static image, so the
// table reader starts with both containers of one content. The PE target shares the first of them
// and also gets a file built from nothing but defaults.
void add_executables(Seeds& seeds) {
  const std::vector<ImageBlock> keys = key_table_blocks(standard_key_tables());
  PeFile retail;
  retail.time_stamp = 0;
  add_blocks_as_sections(retail, keys);
  const std::string image = build_static_image(keys);
  seeds["pe"] = {pe_2000(), build_pe(retail), build_pe(PeFile{})};
  // The last image holds a block of four bytes and a block with an address but no bytes, for the
  // case of an empty block at the end.
  seeds["static_image"] = {image, build_static_image({}), build_static_image({{0x518000, "abcd"}, {0x524000, ""}})};
  seeds["retail_tables"] = {image, build_pe(retail)};
}

// Fills one document with the default settings first and then adds the default bindings to it, so
// that a single seed reaches both readers of the launcher target. Presets are written to a
// document of their own.
void add_settings_files(Seeds& seeds) {
  bowlside2::IniFile settings;
  bowlside2::write_settings(settings, bowlside2::default_settings());
  const std::string image = build_static_image(key_table_blocks(standard_key_tables()));
  std::string message;
  const auto tables =
      bowlside2::read_retail_tables({reinterpret_cast<const std::uint8_t*>(image.data()), image.size()}, message);
  // Should the fixture's tables not be read, the seed is still written, only without its binding
  // lines.
  if (tables) bowlside2::write_bindings(settings, bowlside2::default_bindings(*tables), *tables);
  bowlside2::CustomPreset preset{"Mine", bowlside2::default_settings()};
  const std::string presets = bowlside2::write_presets({preset}).text();
  // These cover a header with blanks around it, a header never closed, a value with a second
  // equals sign, sections that differ only in case, lone carriage returns, a byte order mark and a
  // quoted value. Line ends are mixed on purpose of coverage: CRLF, LF and CR alone all occur.
  const std::vector<std::string> ini = {
      "; settings\r\n\r\n  [ Window ]  \r\nWidth = 640   ; pixels\r\n\tUnknownKey=x=y\r\n[abc=1\r\n[Game]\r\nName=x\r\n",
      "[A]\na=1\n\n[a]\nb=2\n\n", "\nX\r\r", "\xEF\xBB\xBF[W]\r\nk='quoted'\r\n"};
  seeds["ini_file"] = ini;
  seeds["profile_document"] = ini;
  seeds["launcher_settings"] = {settings.text(), presets, ini[0]};
}

// The records are copies of one base run with only the fields of their mode changed, so a field
// added to the base shows up in all three. The speed run adds a time of 61000 ms and the
// competition a judged score with a medal.
void add_records(Seeds& seeds) {
  plankrun::scores::Record run;
  run.date = "2024-01-02 10:00:00";
  run.mode = plankrun::scores::Mode::career;
  run.level = 3;
  run.level_name = "My Level";
  run.skater = 4;
  run.initials = "ABC";
  run.score = 12000;
  plankrun::scores::Record speed = run;
  speed.mode = plankrun::scores::Mode::speedrun;
  speed.time_ms = 61000;
  plankrun::scores::Record judged = run;
  judged.mode = plankrun::scores::Mode::competition;
  judged.judged = 873;
  judged.medal = "gold";
  seeds["scores"] = {plankrun::scores::header_text() + plankrun::scores::format_line(run) +
                     plankrun::scores::format_line(speed) + plankrun::scores::format_line(judged)};

  // Two visits that differ in number and date alone, with the numbers one apart. Each carries
  // counters, a trick and records, one record with a text and one without, so the line format is
  // seen with its optional parts filled and empty.
  plankrun::stats::Visit visit;
  visit.number = 17000000000001;
  visit.date = "2024-01-01 00:00:00";
  visit.mode = "career";
  visit.level = 13;
  visit.level_name = "My park";
  visit.millis = 75500;
  visit.counters = {{"session", 3}, {"dist", 9000}, {"bails", 2}};
  visit.tricks = {{"Kickflip", 3, 1}};
  visit.records = {{"top_speed", 700, ""}, {"gap", 1, "Rail Gap"}};
  plankrun::stats::Visit later = visit;
  later.number = 17000000000002;
  later.date = "2024-01-02 00:00:00";
  seeds["stats"] = {std::string(plankrun::stats::kCommentLine) + "\n" + plankrun::stats::format_visit(visit) +
                    plankrun::stats::format_visit(later)};
}

// Each row is a filter byte followed by its pixels, so the lengths follow from the header: 2
// pixels of RGBA take 1 + 2 * 4 = 9 bytes. The lengths are passed explicitly because the literals
// contain zero bytes, which would otherwise end the string. Together the rows use all five PNG
// filters, 0 to 4, and the pictures all five colour types.
void add_pictures(Seeds& seeds) {
  std::vector<std::string> pngs;
  pngs.push_back(build_png(png_ihdr(2, 2, 6), std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08", 9) +
                                                std::string("\x02\x10\x20\x30\x40\x50\x60\x70\x80", 9)));
  pngs.push_back(build_png(png_ihdr(3, 1, 2), std::string("\x01\x10\x20\x30\x01\x01\x01\x02\x02\x02", 10)));
  pngs.push_back(build_png(png_ihdr(2, 2, 0), std::string("\x03\x40\x80\x04\x10\x20", 6)));
  pngs.push_back(build_png(png_ihdr(1, 2, 4), std::string("\x00\x7F\xFF\x00\x10\x20", 6)));
  // A palette picture of two pixels, indices 0 and 1. The palette has two colours but the
  // transparency chunk only one byte, so the second colour takes PNG's default of fully opaque.
  pngs.push_back(build_png(png_ihdr(2, 1, 3), std::string("\x00\x00\x01", 3),
                           png_chunk("PLTE", std::string("\xFF\x00\x00\x00\xFF\x00", 6)) + png_chunk("tRNS", "\x80")));
  seeds["png"] = pngs;
}

void add_game_process_inputs(Seeds& seeds) {
  // The commands build on each other: the first set32 stores 0x12345678 at base, which is
  // 305419896 in decimal, the number the later "same" line compares with. The second script nests
  // brackets and arithmetic in an address.
  seeds["test_script"] = {
      "# setup\nlet base 0x100000\nset32 base 0x12345678\nset16 0x100004 0xabcd\nset8 0x100006 1\n"
      "or32 0x100004 0x10000000\nval word [base]+4\nmaskval m 0x12345678 0xff\nsame eq [base] 305419896\n"
      "bytes 0x100010 00112233\nfill 0x100020 16 0xAA\npattern 0x100040 8\nmem 0x100000 32\n"
      "rec r 0x100000 4 8\ncall 0x401000 c 1 2 3\nsurf 7\ntick\nflush\necho done\n",
      "alloc block 64\nval v [[0x100000]+(4*2)]\n"};
  // Addresses are written with and without 0x, and arguments in several number styles. The second
  // list ends in a call whose parenthesis is never closed.
  seeds["command_list"] = {"peek:0x100000,poke:0x100000=-5,peekp:0x100000,peekstr:100000,401000(1,0x2,03),restore",
                           "poke:100004=0x41,peekstr:0x100004,4a90f0("};
  // The second list has a value of nine hexadecimal digits, more than 32 bits hold, and then a
  // name with no value and no line end.
  seeds["expected_results"] = {"Fake_One 1\nFake_Answer 0x12345678\nFake_Zero 0\n", "Name 0XFFFFFFFFF\nhalf"};
  // Each record is an address, a size and then that many bytes. The first has four bytes and the
  // second none; the third claims 100 but the file ends right after its head, so a reader that
  // trusts the size would run off the end.
  std::string regions;
  append_u32(regions, 0x100000);
  append_u32(regions, 4);
  regions += "abcd";
  append_u32(regions, 0x200000);
  append_u32(regions, 0);
  append_u32(regions, 0x300000);
  append_u32(regions, 100);
  seeds["heap_regions"] = {regions};
  // The numbers have to agree: 0x30000 bytes in blocks of 65536 make 3 blocks, and each record
  // holds three values, one per block. The second record differs from the first only in its middle
  // value.
  SessionTrace trace{.block_bytes = 65536, .every = 2, .blocks = 3, .version = 1, .start = 0x524000, .bytes = 0x30000,
                     .records = {{2, 0, {1, 2, 3}}, {4, 1, {1, 5, 3}}}};
  const std::string traced = build_session_trace(trace);
  // The whole trace, one that stops three bytes short of its end, and one of just the first 20
  // bytes.
  seeds["session_trace"] = {traced, traced.substr(0, traced.size() - 3), traced.substr(0, 20)};
  // Joins the words with a zero byte between them and none in front of the first, as words may
  // contain blanks themselves: "--root" and "/data" become one string with a single zero byte in
  // the middle.
  const auto arguments = [](std::vector<std::string> words) {
    std::string joined;
    for (const std::string& word : words) joined += (joined.empty() ? "" : std::string(1, '\0')) + word;
    return joined;
  };
  // Besides two command lines, one text mixes sound UTF-8 of two, three and four bytes with a lone
  // lead byte, an encoded surrogate and an overlong form. The last seed is an option whose value
  // is absent.
  seeds["text"] = {arguments({"--root", "/opt/game", "--game-dir", "/data", "--prepare", "--force", "--movies"}),
                   std::string("--help"), std::string("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xC3 \xED\xA0\x80 \xC0\xAF"),
                   std::string("--root")};
}

void add_host_scripts(Seeds& seeds) {
  // The first log stays at the limits that the input log target checks, with pad button 14 as the
  // highest and an axis at -32768, and mixes digit case, a comment and a CRLF. The others have an
  // unknown action and a line that stops after its poll number.
  seeds["input_log"] = {"# keys\n0 key down 1c\n0 key up 1C # Enter\r\n5 pad down 14\n5 pad up 3\n"
                        "6 pad axis 4 -32768\n7 mouse 320 240 5\n",
                        "1 key sideways 10\n", "3\n"};
  // The checksum is 64 hexadecimal digits in both cases. The two short scenarios carry a checksum
  // of only three digits and a word that the first scenario does not use.
  seeds["scenario_file"] = {"# run\nlevel 4\nskater 3\nlook -1\nframes 120\n"
                            "sha256 00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF\n"
                            "action 0x10 10 5\naction 010 0x20\n",
                            "sha256 abc\n", "warp 9\n"};
  seeds["session_settings"] = {"3:6A0000=0x10,4:6a0004=-1,5:6a0008=010", "10:20:3,11:1c:1", "533ffe:4,600000:10",
                               "56a858,6A3F1C", "5,9", "66,1,0", "0,0,384,1000"};
  // The joypad values include -1 and 32, the two ends of the range the key bindings target allows,
  // and 33, one past it. Others have a leading blank, a plus sign, leading zeros or no number at
  // all, and the key lists have empty items and blanks after commas.
  seeds["key_bindings"] = {"[JOYPAD]\nJUMP= 9\nGRIND=+8\nKICK=x\nPAUSE=-1\nCAMERA=32\n"
                           "[KEYBOARD]\nJUMP=a,x,SPACE,Q\nGRIND=\nUP=up,,down\n",
                           "[JOYPAD]\nJUMP=0000000000000009\n[KEYBOARD]\nLEFT=X, A\n",
                           "[KEYBOARD]\nGRIND=SPACE\n", "[JOYPAD]\nJUMP=33\n"};
}

void add_game_archives(Seeds& seeds) {
  // One entry has no name and another no content, so both lengths are seen at zero. The archives
  // below also announce 1000 and -1 entries over these four, and one is cut after 21 bytes.
  const std::vector<PreEntry> entries = {{"board.bmp", "bitmap"}, {"", "zero"}, {"abcd", ""}, {"a", "x"}};
  seeds["pre_archive"] = {pre_archive(entries), pre_archive({}), pre_archive_with_count(1000, entries),
                          pre_archive_with_count(-1, entries), pre_archive(entries).substr(0, 21)};
}

void add_sounds_and_discs(Seeds& seeds) {
  // RIFF pads chunks to an even length, and several chunks here have an odd one: three bytes of
  // samples and a five-byte LIST chunk in front of the format. A reader that forgets the padding
  // byte would look for the next chunk one byte early.
  seeds["wav"] = {pcm_wav(2, 22050, 16, "abcdefgh"), pcm_wav(1, 11025, 8, "odd"),
                  riff_wave({{"LIST", "info!"}, wav_format_chunk(1, 1, 8000, 8, 18), {"data", "xyz", false}}),
                  riff_wave({wav_format_chunk(2, 1, 8000, 4, 20), {"data", ""}})};
  // The 3000-byte file needs more than one 2048-byte sector. Two folders differ only in case, and
  // the name with a closing slash is a folder with nothing in it.
  const std::vector<iso::File> files = {{"README.TXT", "read me"},
                                        {"DATA/LEVELS/PARK.BIN", std::string(3000, 'p')},
                                        {"Data/sound.wav", "RIFF"},
                                        {"EMPTY/", ""}};
  const std::string image = iso::build(files);
  // The variants change one thing each from the plain image: both name tables with Joliet first
  // and a boot record, Joliet alone with a name outside ASCII, and names written without a version
  // suffix.
  iso::Options both;
  both.joliet = true;
  both.joliet_first = true;
  both.boot_record = true;
  iso::Options joliet;
  joliet.primary = false;
  joliet.joliet = true;
  iso::Options bare;
  bare.version = "";
  seeds["disc_image"] = {image, iso::build(files, both), iso::build({{"caf\xC3\xA9.txt", "x"}}, joliet),
                         iso::build({{"A.", ""}}, bare), iso::raw(image, 16), iso::raw(iso::build({{"B", "b"}}), 24)};
}

void add_release_texts(Seeds& seeds) {
  // The doubled backslashes leave the escapes for the JSON reader, among them a surrogate pair,
  // while the third text has the two halves alone, which form no character. The asset list also
  // holds a null and an array where objects are expected. The other seeds are a checksum line and
  // bare release notes.
  seeds["release"] = {
      "{\"tag_name\": \"v2.1.0\", \"name\": \"Bowlside2 2.1\", \"draft\": false, \"id\": 12345,\n"
      " \"body\": \"## What's new\\r\\n\\r\\n* **Faster** import \\u2014 see [notes](https://example.invalid)\\n"
      "> quoted `code`\\n\\n\\n\\ud83d\\ude00 done\",\n"
      " \"assets\": [{\"name\": \"bowlside2-win64.zip\", \"size\": 1048576},"
      " {\"name\": \"bowlside2-win64.zip.sha256\", \"size\": 90}, null, [1e5, -0.5]]}",
      "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789abcdef *bowlside2-win64.zip\r\n",
      "[\"\\ud800\", \"\\udc00\", {\"a\": {\"b\": [true, null]}}]", "# Notes\n\n- one\n+ two\n![pic](x.png) ~~old~~\n"};
}

void add_texture_tables(Seeds& seeds) {
  // Magenta (255, 0, 255) sits next to the close (248, 0, 250): cut to five bits a channel both
  // become 31, 0, 31. The widths 3, 1 and 5 give rows of 9, 3 and 15 bytes, and BMP pads each of
  // these to a multiple of four.
  std::vector<Rgb> pixels = {{255, 0, 255}, {10, 20, 30}, {248, 0, 250}, {0, 0, 0}, {255, 255, 255}, {1, 2, 3}};
  seeds["true_colour"] = {bmp_24(3, 2, pixels), bmp_24(1, 1, Rgb{255, 0, 255}), bmp_24(5, 1, Rgb{7, 8, 9})};
  // The first two are tables of different columns, with rows that end in CRLF or LF and one row
  // with an upper-case key and no numbers. The last seed is a row without a header, with a
  // negative width, a height beyond 32 bits and several empty fields.
  seeds["upscale_tables"] = {
      "# key\twidth\theight\tformat\talpha\tuses\twrap\tfile\tvolatile\r\n"
      "0123456789abcdef\t64\t32\targb1555\tcutout\t3\tclamp\tx.png\t0\r\n"
      "fedcba9876543210\t256\t256\targb4444\tsmooth\t1\tboth\ty.png\t1\n"
      "0123456789ABCDEF\t1\t1\tx\tx\tx\tx\tx\tx\n",
      "# key\tname\tuses\tclass\n0123456789abcdef\twall\t4\tworld\nfedcba9876543210\tfont\t1\t2d\n"
      "1111111111111111\tx\t1\tother\n",
      "00000000000000aa\t-5\t99999999999\t\t\t\twrap\t\t1\t\n"};
  // One key appears twice with different use, wrap and volatile fields, so the merge has two rows
  // to bring together, the second with a field too many. The other index has keys that the target
  // may not find in the output: one in upper case and one that would leave the folder if it were
  // used as a path. A row of three fields is there as well.
  seeds["dump_merge"] = {
      "# key\twidth\theight\tformat\talpha\tuse\twrap\tmod2x\tvolatile\ttag\n"
      "0123456789abcdef\t64\t32\t1555\tcutout\tworld\twrap\tno\t0\tpc-L0\n"
      "0123456789abcdef\t64\t32\t1555\tcutout\t2d\tclamp\tyes\t1\tpc-L1\t\r\n"
      "fedcba9876543210\t8\t8\t4444\tsmooth\tboth\tboth\tboth\t1\tmenu\n",
      "0123456789ABCDEF\t1\t1\tx\tx\tx\tx\tx\tx\tx\n../../../escape\t1\t1\tx\tx\tx\tx\tx\tx\tx\n"
      "00000000000000aa\t1\t1\n\r\n#\n"};
}

void add_video_diagnostics(Seeds& seeds) {
  // Rows with the full ten fields stand beside rows that stop early, one after its width, and one
  // with two fields too many. Numbers are negative, signed with a plus or too large for 32 bits,
  // and a tag contains a blank.
  seeds["texture_dump_index"] = {
      "# key\twidth\theight\tformat\talpha\tuse\twrap\tmod2x\tvolatile\ttag\n"
      "00000000000000aa\t8\t4\targb1555\tcutout\t2d\tclamp\tno\t1\tmenu one\n"
      "fedcba9876543210\t256\t-7\trgb565\tsmooth\tboth\tboth\tyes\t0\trun\r\n",
      "00000000000000AA\t1\t1\n\nnot a key\n0123456789abcdef\t99999999999\t+3\tpaletted\n",
      "0123456789abcdef\t1\t1\targb8888\topaque\tworld\twrap\tyes\t1\tcensus\textra\tfields\n"
      "0123456789abcdef\t2"};
  // The second status text has a name without a value, a value that is no number and one of 23
  // digits, which overflows 64 bits. The last is a name cut off before its colon.
  seeds["process_status"] = {"Name:\tplankrun_spike\nVmHWM:\t  123456 kB\nRssAnon:\t  2048 kB\nVmSwap:\t  1024 kB\n",
                             "RssAnon:\nVmHWM: x kB\nVmSwap:\t99999999999999999999999 kB", "VmHWM"};
}

void add_game_texts(Seeds& seeds) {
  // A value may contain an equals sign itself, as in "Song = One". The odd file has a key ahead of
  // any section, an empty section name, an empty key and a header with a second closing bracket,
  // and the last seed is a byte order mark and nothing more.
  seeds["pack_ini"] = {"\xEF\xBB\xBF[PackInfo]\r\nName = My Songs \r\n\r\n[01 Track]\r\nBand=The Band\r\n"
                       "Track_Title = Song = One\r\n; comment\r\n# comment\r\n",
                       "key=before any section\n[]\nx=y\n[ Two ]\nband=\n[a]b]\n=v\n", "\xEF\xBB\xBF"};
  // The lines are in the NAME=value form that the options target splits. The first sets a legal
  // speed run request and puts some values out of range, such as an effects level of 12 where at
  // most 10 may come out. The second asks for a frame rate of 45, which is none of the three
  // allowed, and a scale of -1e999, beyond what a double can hold.
  seeds["game_options"] = {
      "PN_FOG_DISTANCE=250\nPN_DETAIL_DISTANCE=max\nPN_POLY_BUFFER=8\nPN_ATMOSPHERE=dusk\nPN_UNLOCK=levels,decks\n"
      "PN_QUICK_START=4,2\nPN_QUICK_MODE=speedrun\nPN_QUICK_LOOK=2\nPN_INITIALS=AB \nPN_CAMERA=2\n"
      "PN_MUSIC_LEVEL=7\nPN_SFX_LEVEL=12\nPN_HUD_SCALE=150.5\nPN_HUD_MARGIN=nan\nPN_FRAME_RATE=60\nPN_SUB_TICK=1\n"
      "PN_CARRY=0\nPN_FREELOOK=spring\nPN_FREELOOK_STICK=left\nPN_FREELOOK_SENS=9\nPN_FREELOOK_INVERT=xy\n"
      "PN_FREELOOK_FIXED=0x10,-20,300\nPN_AUTOKICK=0\nPN_VIBRATION=1\nPN_TRICK_TIPS=\nPN_PSX_TEXTURES=1\n"
      "PN_PSX_COLOR=00\nPN_MAX_STATS=1\nPN_SPEED_RUN_CASH=1\nPN_RETAIL_FIXES=1\nPN_FOV=fixed\nPN_HIDE_HUD=1\n"
      "PN_GRIND_METER=1\nPN_HUD_ANCHOR=1\nPN_DISABLE_CONTROLS_MENU=1\n"
      "PN_QUICK_TRICKS=" + std::string(86, '0') + std::string(10, 'f') + std::string(10, 'f') + "\n",
      "PN_FOG_DISTANCE=off\nPN_DETAIL_DISTANCE=99999999999999999999\nPN_QUICK_START=12\nPN_QUICK_MODE=speedrun\n"
      "PN_UNLOCK=all\nPN_FRAME_RATE=45\nPN_HUD_SCALE=-1e999\n",
      "PN_QUICK_START= -3,x\nPN_INITIALS=abc\nPN_POLY_BUFFER=99999999999\n"};
}

// TRICKS.BIN images: characters with ordinary and special tricks, a
// duplicate key, a script of every length class, an empty list.
void add_trick_data(Seeds& seeds) {
  const auto text_of = [](const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
  // The add calls return the place of a trick's script, which the lists further down refer to.
  // Tricks and scripts therefore have to be added before the characters that use them.
  TricksBinBuilder builder;
  const std::uint16_t grab = builder.add_trick({1, 12}, "{FS} Grab", 50, 0x800);
  const std::uint16_t slide = builder.add_trick({2, 2, 9}, "Slide", 60);
  const std::uint16_t spin = builder.add_trick({1, 4, 12}, "Spin", 70, 0x8000);
  const std::uint16_t odd = builder.add_script({57, 1, 0, 9, 9, 79, 1, 2, 3, 4, 5, 6, 7, 8, 9, 'x', 0, 88, 0, 0x10,
                                                11, 'O', 'd', 'd', 0, 81, 5, 0, 81, 6, 0, 0xFD, 76, 0, 0, 0});
  builder.add_all_tricks_entry({{3, 3, 3, 11}, odd, 0x1000});
  builder.add_all_tricks_entry({{2, 9}, grab, 0x8000});
  builder.add_character({{{1, 12}, grab, 0}, {{2, 2, 9}, slide, 0}, {{1, 4, 12}, spin, 0x8000}});
  // The value 0x123 did not come from an add call, so this entry points at a place that no script
  // was added for.
  builder.add_character({{{5, 12}, grab, 0}, {{3, 3, 3, 11}, odd, 0}, {{1, 10}, 0x123, 0}});
  builder.set_section6({{{4, 12}, slide, 0}});
  seeds["tricks_bin"] = {text_of(builder.build()), text_of(TricksBinBuilder().build())};
  // Two characters exist already, and 18 empty ones bring the count to 20 for the catalogue. The
  // other target's seed was built above, before this loop, and keeps its two.
  for (int c = 2; c < 20; ++c) builder.add_character({});
  seeds["trick_catalog"] = {text_of(builder.build()), text_of(TricksBinBuilder().build())};
}

// Trick sets files: the launcher's own output, and hand-made odd ones.
void add_trick_sets(Seeds& seeds) {
  // The set has a combination and two specials: one with both its keys and its name, and one in
  // the last assigned slot with a name but no keys. The written text is then the seed, so it
  // follows the writer when the format changes.
  bowlside2::TrickSet set;
  set.name = "Alpha";
  set.combos[0] = "rock to fakie";
  set.specials[0] = {"Up,Right+Grind", "big spin"};
  set.specials[4] = {"", "x"};
  // The hand-made text has two headers that differ only in case, blanks around a name, more colons
  // than one in a special, a special without any, and brackets or a semicolon inside a header.
  seeds["trick_sets"] = {bowlside2::write_trick_sets({set}).text(),
                         "[Beta]\nup+grind=  Mixed Case \nSpecial1=up,down+flip:a:b\nSpecial2=Nowhere:\n"
                         "[BETA]\nSpecial3=no colon\n[ Al[pha ]\n[;x]\nSpecial1=: y\n"};
}

// Career save images: a valid one with its selection and texts, one with a
// selection byte past the characters and texts without their ends, and one
// of another version.
void add_career_saves(Seeds& seeds) {
  // All fields are set by offset in a zeroed image of fixed size, so a replacement must be exactly
  // as long as what it covers. That is why the texts are given with their terminator and a length:
  // "ABC" goes in as four bytes.
  std::string valid(7620, '\0');
  const auto put_u32 = [](std::string& image, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<char>(value >> (8 * i));
  };
  put_u32(valid, 0, 0x101500);
  valid[0x1870] = 2;
  valid[0x1872] = 1;
  put_u32(valid, 0x1880, 12);
  valid.replace(0x19A0, 4, std::string("ABC\0", 4));
  put_u32(valid, 0x1A0C, 5);
  valid.replace(0x1A10, 6, std::string("HORSE\0", 6));
  std::string damaged = valid;
  // 0x90 is 144, which as a signed char would be negative, so it tests an index from both sides.
  // Below, the initials and the 16-byte text are filled to the last byte and leave no room for a
  // terminator.
  damaged[0x1870] = static_cast<char>(0x90);
  damaged[0x1871] = 40;
  damaged.replace(0x19A0, 4, "QQQQ");
  damaged.replace(0x1A10, 16, std::string(16, 'W'));
  put_u32(damaged, 0x1A0C, 0xFFFFFFFF);
  std::string other = valid;
  put_u32(other, 0, 0x101400);
  // The last seed keeps 100 bytes: the version word is there and correct, but everything from
  // 0x1870 on is gone.
  seeds["career_save"] = {valid, damaged, other, valid.substr(0, 100)};
}

// The atmosphere option string: understood strings and refused ones.
void add_atmosphere_options(Seeds& seeds) {
  // The refused strings have a word where a number belongs, a repeated key, infinity and NaN,
  // stray commas and an item that is just an equals sign.
  seeds["atmosphere_options"] = {"hour=19.75,weather=rain,intensity=2,wind=-3",
                                 "weather=snow,cover=0.5,wet=0,sound=1e9,moon=full,rare=off,crickets=on",
                                 "hour=now,weather=fog,weather=clear",
                                 "hour= 7pm",
                                 ",,Hour=5,weather =rain,hour=inf,hour=nan,moon=Full,=,",
                                 ""};
}

// Decoded pictures and sound for the movie source: {0, width, height,
// format choice, missing planes, four line sizes} and {1, format choice,
// channels, samples, planes, missing planes}, then plane bytes.
void add_decoded_media(Seeds& seeds) {
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes in the literals. In the 5 x 3 picture the chroma rows are (5
  // + 1) / 2 = 3 wide. The bottom-up picture has 0xFA and 0xFD, which are -6 and -3 as signed
  // bytes. The two-channel s16 sound needs 16 * 2 * 2 = 64 bytes, exactly what follows, and so
  // does the planar float one with 2 * 8 * 4.
  seeds["decoded_media"] = {
      "\x00\x05\x03\x00\x00\x05\x03\x03\x05"s + std::string(40, 'y'),   // yuv420p 5 x 3
      "\x00\x04\x02\x02\x00\x04\x02\x02\x04"s + std::string(20, 'a'),   // yuva420p
      "\x00\x06\x04\x00\x00\xFA\xFD\xFD\x06"s + std::string(30, 'b'),   // bottom up
      "\x00\x06\x02\x00\x00\x03\x03\x03\x00"s,                          // rows narrower than the width
      "\x01\x01\x02\x10\x01\x00"s + std::string(64, '\x7F'),               // s16, two channels
      "\x01\x08\x02\x08\x02\x00"s + std::string(64, '\xFF'),               // planar float
      "\x01\x09\x03\x04\x02\x00"s,                                         // planar double, too few planes
  };
}

// Trigger files: one node of every layout at both alignments, and the
// damaged files the loader reports.
void add_trigger_files(Seeds& seeds) {
  const auto text_of = [](const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
  // The end node has to stay last, since a file without it there is one of the damaged cases
  // below. The list is indexed by position afterwards, so inserting a node near the front changes
  // which ones are shifted.
  std::vector<TrgNode> nodes = {
      trg_restart({1, -2000, 3}, {11, 22, 33}, "ack", {202, 1, 2}, {1}),
      trg_object(1, 402, {1, 2}, {5, 6, 7}, {1, 2, 3}, {0}, {9, 9, 9, 9}),
      trg_object(7, 213, {4}, {5, 6, 7}, {}, {2}),
      trg_powerup(24, {1, 2, 3}, 1, 0, 7, {0}),
      trg_positioned(10, {8, 8, 8}, {0, 1}, {12, 0, 0xFF, 0xFF}),
      trg_checksum_node(6, 0x12345678, {3}, std::vector<std::uint16_t>{201, 0, 0, 0}),
      trg_checksum_node(12, 0xCAFE),
      trg_stream_node(4, {151, 0}),
      trg_light(500, {4, 4, 4}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
      trg_positioned(13, {0, 0, 0}),
      trg_end(),
  };
  // Nodes 2 and 4, an object and a positioned node, start two bytes past a multiple of four. Their
  // layouts contain 32-bit fields whose place can depend on this.
  nodes[2].start_mod4 = 2;
  nodes[4].start_mod4 = 2;
  // A reference into the map stays valid while other entries are added, as std::map does not move
  // its elements.
  std::vector<std::string>& out = seeds["trigger_file"];
  out.push_back(text_of(build_trg_file(nodes).bytes));
  for (TrgDamage damage : {TrgDamage::TooShortForHeader, TrgDamage::TableBeyondData, TrgDamage::LastNodeOutside,
                           TrgDamage::NoEndNodeLast, TrgDamage::WrongMagic, TrgDamage::WrongVersion}) {
    out.push_back(text_of(damaged_trg_file(damage)));
  }
}

// Command streams of a command point (its first word 4-aligned): every
// payload form, blocks open, closed and skipped, a pulse of the node itself
// and streams cut inside a string or without their end marker.
void add_command_streams(Seeds& seeds) {
  // Writes each word low byte first, so the text word 0x6261 lies in the stream as the letters
  // "ab".
  const auto bytes_of_words = [](std::initializer_list<std::uint16_t> words) {
    std::string out;
    for (std::uint16_t w : words) {
      out.push_back(static_cast<char>(w & 0xFF));
      out.push_back(static_cast<char>(w >> 8));
    }
    return out;
  };
  // The word 0xFFFF closes the sound streams, but the third also has it as its second word, with
  // commands still to come. The seventh stops after two letters with no terminator, the eighth has
  // no end marker, and the last is empty.
  seeds["command_stream"] = {
      bytes_of_words({147, 1, 104, 1, 2, 3, 13, 0, 2, 0x6261, 0, 0, 0xFFFF}),
      bytes_of_words({148, 0, 147, 2, 149, 148, 1, 148, 0, 119, 0x0061, 149, 149, 0xFFFF}),
      bytes_of_words({134, 0xFFFF, 3, 133, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 0x00FF, 0xFFFF}),
      bytes_of_words({171, 0, 0x5678, 0x1234, 1, 2, 3, 201, 0, 0x1234, 0, 7, 203, 3, 204, 3, 149, 0xFFFF}),
      bytes_of_words({141, 3, 1, 0x00FF, 142, 0x6261, 0x0063, 140, 0x0061, 152, 163, 1, 205, 2, 0xFFFF}),
      bytes_of_words({0, 7, 206, 148, 9, 0xFFFF}),
      bytes_of_words({147, 1, 119, 0x6161}),
      bytes_of_words({133, 0, 1, 2}),
      std::string(),
  };
}

// BMP resources of the image objects: 8- and 4-bit files, a depth the
// images refuse, and files cut inside their header.
void add_image_resources(Seeds& seeds) {
  // A 4 x 2 picture needs no row padding at eight bits, whereas five pixels at four bits take
  // three bytes and are padded to four. So one seed has padding and the other does not.
  const std::string eight = bmp_8(4, 2, {{0, 0, 0}, {255, 0, 255}}, 2, {0, 1, 1, 0, 1, 0, 0, 1});
  const std::string four = bmp_4(5, 3, {{0, 0, 0}, {255, 255, 255}}, std::vector<std::uint8_t>(15, 1));
  // The bit depth is the 16-bit field at offset 28. A cut at 29 splits it, a cut at 30 falls just
  // behind it, and one at 12 lies inside the field for the start of the pixels.
  seeds["bmp_resource"] = {eight, four, bmp_24(2, 2, Rgb{1, 2, 3}), eight.substr(0, 29), eight.substr(0, 30),
                           eight.substr(0, 12)};
  // The texture loads: an odd width padded to four, a colour count past the
  // table, a true-colour replacement and files cut in the colours and rows.
  const std::string odd = bmp_8(3, 3, {{1, 2, 3}, {255, 0, 255}, {9, 9, 9}}, 300, std::vector<std::uint8_t>(9, 2));
  // The palette starts at 54, so 60 bytes hold one colour and half of the next, and 54 bytes hold
  // none. Rows of three pixels are padded to four bytes, so taking five off the end removes the
  // last stored row and a byte of the one before.
  seeds["indexed_bitmap"] = {eight, odd, bmp_24(2, 2, Rgb{1, 2, 3}), odd.substr(0, 60), odd.substr(0, odd.size() - 5),
                             eight.substr(0, 54)};
}

// The shell's 8-bit bitmap files: odd widths padded with the key index, two
// key colours, colours used 0 (all 256), 16 and over 256, another depth, and
// files cut in the header, the palette and the last row.
void add_shell_bitmaps(Seeds& seeds) {
  // Magenta and (128, 0, 200) are the two key colours, at indices 1 and 3; the pictures of odd
  // width below use both.
  const std::vector<Rgb> keyed = {{0, 0, 0}, {255, 0, 255}, {9, 9, 9}, {128, 0, 200}};
  const std::string odd = bmp_8(3, 2, keyed, 4, {0, 1, 2, 3, 2, 1});
  const std::string wide = bmp_8(5, 1, keyed, 4, {3, 3, 1, 1, 0});
  const std::string all = bmp_8(4, 2, std::vector<Rgb>(256, Rgb{40, 80, 120}), 0, {0, 128, 200, 255, 1, 2, 3, 4});
  const std::string sixteen = bmp_8(2, 3, std::vector<Rgb>(16, Rgb{7, 7, 7}), 16, {15, 0, 1, 2, 3, 4});
  // Only the colour count is changed, so the file still has four colours while its header
  // announces more. The field at offset 46 is little-endian: 0x2C and 0x01 make 0x012C, which is
  // 300.
  std::string over = odd;
  over[46] = 0x2C;  // 300 colours
  over[47] = 0x01;
  // The last cut takes away one byte, and that byte is the padding of a three-pixel row: all
  // pixels are present but the file is shorter than its rows require.
  seeds["shell_bitmap"] = {odd, wide, all, sixteen, over, bmp_24(2, 2, Rgb{1, 2, 3}), odd.substr(0, 29),
                           odd.substr(0, 60), odd.substr(0, odd.size() - 1)};
}

}  // namespace

// A skater model file that marks one of its three models, with two textures
// behind the three model checksums, a colour chunk to keep and its hierarchy.
static PsxFileSpec fewer_marked_models() {
  // Only the first model has 0xFFFF in half26, which is its mark; the other two keep the default.
  // The colour chunk must stay first in the list, because the skater model seeds take the offset
  // of chunk 0 as its place.
  PsxFileSpec spec;
  spec.models = {{.flags = 0x08, .half26 = 0xFFFF}, {.flags = 0x08}, {.flags = 0x08}};
  spec.model_checksums = {0xC1, 0xC2, 0xC3};
  spec.textures = {0x100, 0x101};
  spec.palettes16 = {0x40};
  spec.chunks = {{.type = 0x73424752, .data = {1, 2, 3, 4}}, {.type = 0x52454948, .data = {5, 6, 7, 8}}};
  return spec;
}

void add_psx_files(Seeds& seeds) {
  const auto text = [](const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
  PsxFileSpec level;
  // The indices have to match the lists filled further down: the items name models 0 and 1, and
  // two models are added; the reference names palette 0x40, which is the 16-colour one, and
  // texture 1, the second of two.
  level.items = {{.model = 0}, {.model = 1}};
  PsxModelSpec2 model{.flags = 0x08, .half26 = 0xFFFF};
  model.vertices = {{.flags = 1}, {.y = 2, .flags = 0x12}};
  model.faces = {{.flags = 0x23, .texture = 0}, {.flags = 0x1810, .size = 20}};
  level.models = {model, {.flags = 0x08}};
  level.textures = {0x11, 0x22};
  level.palettes16 = {0x40};
  level.palettes256 = {0x41};
  level.references = {{.palette = 0x40, .texture = 1}};
  level.relocations = {8};
  level.chunks = {{.type = 6, .data = {1, 2, 3, 4}},
                  {.type = 0x73424752, .data = {1, 2, 3, 4}},
                  {.type = 69, .data = build_named_tag({{"rail", {{7, 1}}}})}};
  const std::string whole = text(build_psx_file(level));
  // Besides the whole file there are cuts at half its length and after 40 bytes, an empty file
  // from the builder, and the one with fewer marked models.
  seeds["psx_file"] = {whole, whole.substr(0, whole.size() / 2), text(build_psx_file({})),
                       whole.substr(0, 40), text(build_psx_file(fewer_marked_models()))};
  // One tag has two groups, the second without any members, and another tag has no groups at all.
  seeds["named_tag"] = {text(build_named_tag({{"rail", {{7, 1}, {8, 2}}}, {"GRIND", {}}})),
                        text(build_named_tag({})), text(build_named_tag({{"x", {{0, 9}}}}))};
  // The manifests differ in the case of the name and in the separator, a tab in the second. That
  // one also gets a line appended that stops after its names, and the third is only the prefix.
  seeds["part_manifest"] = {build_part_manifest("bob", {{"head", "h01"}, {"legs", "l02"}}),
                            build_part_manifest("BOB", {{"deck", "d"}}, '\t') + "bobpart_x_y", "bobpart_", ""};
}

void add_skater_models(Seeds& seeds) {
  // Each seed: the trailing tables' and the colour chunk's offsets, then the file.
  const auto seed = [](const SkaterModel& model, std::uint32_t rgbs) {
    // The two offsets go in front as little-endian words, eight bytes in all, because the target
    // needs them along with the model. The file itself starts at byte 8.
    std::string out;
    for (const std::uint32_t word : {model.trailing, rgbs}) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(word >> (8 * i)));
    }
    return out + std::string(model.bytes.begin(), model.bytes.end());
  };
  // One specification is changed step by step and built after each change, so the order matters:
  // once end_word is false it stays false for any model built later.
  SkaterModelSpec spec;
  spec.objects = 2;
  spec.table1 = {1, 2};
  spec.table2 = {3};
  spec.table3 = 1;
  spec.table4 = 1;
  spec.textures = {{16, 8, 8}, {256, 4, 4}};
  SkaterModelChunk colours{kRgbsTag, std::vector<std::uint8_t>(16, 7)};
  SkaterModelChunk other{6, std::vector<std::uint8_t>(12, 1)};
  spec.chunks = {other, colours};
  const SkaterModel with = build_skater_model(spec, 0x10000000);
  spec.chunks = {other};
  // Built without a colour chunk, and its seed passes 0 as the offset to say so.
  const SkaterModel without = build_skater_model(spec, 0x10000000);
  spec.chunks = {colours};
  spec.end_word = false;
  const SkaterModel no_end = build_skater_model(spec, 0x10000000);
  std::string truncated = seed(with, with.rgbs);
  truncated.resize(truncated.size() / 2);
  // The same compaction over a PSX file that marks fewer models than it has.
  PsxFileLayout layout;
  // The builder fills the layout while it writes the file, so the offsets may only be read after
  // this call. The first chunk's offset serves as the colour chunk's, which relies on the order in
  // fewer_marked_models.
  const std::vector<std::uint8_t> fewer = build_psx_file(fewer_marked_models(), &layout);
  const SkaterModel fewer_marked{fewer, layout.chunk_list, layout.trailing, layout.chunk_data.at(0), layout.textures};
  seeds["skater_model"] = {seed(with, with.rgbs), seed(without, 0), seed(no_end, no_end.rgbs), truncated,
                           seed(fewer_marked, fewer_marked.rgbs)};
}

void add_card_saves(Seeds& seeds) {
  // A type byte goes in front of the save. Career saves use 0 and the park save 2, so the target
  // knows which kind to expect.
  const auto file = [](char type, const std::vector<std::uint8_t>& bytes) {
    return std::string(1, type) + std::string(bytes.begin(), bytes.end());
  };
  const std::vector<std::uint8_t> career = build_card_save({"ZDCAREERbob", {std::vector<std::uint8_t>(7680, 7)}});
  std::vector<std::uint8_t> untitled = build_card_save({});
  // Overwrites bytes 4 to 95 of a default save, all behind the first four, so that what was
  // written there is replaced by a run of letters without a terminator.
  std::fill(untitled.begin() + 4, untitled.begin() + 96, 'x');
  // The second seed ends after 600 bytes, far short of the 7680 bytes of content, and the last has
  // no save at all behind its type byte.
  seeds["card_file"] = {file(0, career), file(0, {career.begin(), career.begin() + 600}), file(1, untitled),
                        file(2, build_card_save({"ZDPARKmine", {std::vector<std::uint8_t>(100, 1)}})), file(0, {})};
}

void add_replays(Seeds& seeds) {
  // A replay header: frame count, players, characters 3 and 7, level 2.
  const auto header = [](std::uint32_t frames, std::uint8_t players) {
    // Fields go to fixed places in a header of 640 zero bytes, with the frame count low byte
    // first. Callers append the rest, so its length decides where the stream offset lies.
    std::string h(640, '\0');
    for (int b = 0; b < 4; ++b) h[b] = static_cast<char>(frames >> (8 * b));
    h[44] = static_cast<char>(players);
    h[46] = 3;
    h[47] = 7;
    h[50] = 2;
    return h;
  };
  // Copies the four bytes of the offset as they lie in memory, to sit between the header and the
  // stream.
  const auto at = [](std::uint32_t offset) { return std::string(reinterpret_cast<const char*>(&offset), 4); };
  // Streams: still frames (all zero bits), a stream that ends its area, and
  // one of mixed bits.
  std::string mixed;
  // Multiplying by the odd number 37 alone would repeat after 256 bytes. The added i / 8 shifts
  // each round by 32: byte 0 is 0, but byte 256 is 32.
  for (int i = 0; i < 600; ++i) mixed.push_back(static_cast<char>(i * 37 + (i >> 3)));
  // The second stream asks for 0x7FFFFFFF frames with only 96 bytes behind it and an offset at the
  // top of the 32-bit range, so the reader must stop at the data and not at the count. The last
  // has no frames and no stream.
  seeds["replay_stream"] = {header(3, 1) + at(0) + std::string(400, '\0'),
                            header(0x7FFFFFFF, 1) + at(0xFFFFFFFF) + std::string(96, '\0'),
                            header(40, 1) + at(0x100) + mixed, header(0, 1) + at(0)};
  // Plain replay files: the first byte asks for one or two streams.
  std::string one = header(3, 1);
  // Zeroes fill the first file up to 0x7FE00 bytes. The others are far shorter: one asks for two
  // streams with 64 bytes behind the header, one has three players, and one ends before a whole
  // header.
  one.resize(0x7FE00, '\0');
  seeds["replay_file"] = {std::string(1, '\0') + one, std::string(1, '\1') + header(9, 2) + std::string(64, '\0'),
                          std::string(1, '\0') + header(1, 3), std::string(1, '\0') + std::string(100, 'x')};
}

// Channel streams of every coding, each after its 16-bit value count.
void add_animation_channels(Seeds& seeds) {
  const auto channel = [](std::uint16_t count, std::initializer_list<std::uint8_t> stream) {
    // The braces make a string of two characters, the count low byte first. A count of 3 and the
    // single byte 0x2F thus give the bytes 03 00 2F. Nothing ties the count to the length of the
    // stream, so the seeds can set each on its own.
    std::string out{static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)};
    for (std::uint8_t byte : stream) out.push_back(static_cast<char>(byte));
    return out;
  };
  // The last channel has a count of zero but still some stream bytes, which a reader has no value
  // to make from.
  seeds["animation_channel"] = {channel(3, {0x2F}),
                                channel(3, {0x0E, 0xFB, 0xFF}),
                                channel(6, {0x20, 0, 0, 30, 0, 40, 0}),
                                channel(8, {0x33, 100, 0, 0x4A}),
                                channel(3, {0x0D, 0, 0, 0x00, 0x04, 0x00, 0x30}),
                                channel(5, {0x12, 10, 0}),
                                channel(0, {0x05, 7, 0})};
}

void add_custom_skater_data(Seeds& seeds) {
  const auto text = [](const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
  // Each of the list's tables gets at least one entry, and the optional picture names are given in
  // one entry and empty in another. The cut at half the length then falls somewhere inside these
  // tables.
  TextureSetList list;
  list.faces = {{"one", "face_a_1.bmp", "", "One", 0}, {"two", "face_b_2.bmp", "face_b_0.bmp", "Two", 1}};
  list.bodies = {{"shirt", 1, "shirt_1.bmp", "arms_1.bmp", "", "x", "Shirt"},
                 {"coat", 0, "coat_1.bmp", "arms_1.bmp", "hood_1.bmp", "x", "Coat"}};
  list.flags = {{"Cap", 5}};
  list.heads = {{"cap", "cap.bmp", "Cap"}};
  list.fifth = {{"legs.bmp", "Legs"}};
  list.sixth = {{"shoes.bmp", "Shoes"}};
  const std::string full = text(build_texture_set_list(list));
  seeds["texture_set_list"] = {full, text(build_texture_set_list({})), full.substr(0, full.size() / 2)};

  // A record (name, home town, profile 1, colours, sets 7 and 1..6), then a table of those sets.
  std::string record(128, '\0');
  record.replace(0, 9, "Skater A");
  record.replace(16, 5, "Town");
  record[36] = 1;
  // Writes seven words, at 100, 104 and so on up to 124, with the values 7, 1, 2, 3, 4, 5 and 6.
  // The table below uses the same numbers in the same order, so each word finds its set.
  for (int g = 0; g < 7; ++g) record[static_cast<std::size_t>(100 + 4 * g)] = static_cast<char>(g == 0 ? 7 : g);
  std::string table;
  for (int i = 0; i < 7; ++i) {
    std::string set(68, '\0');
    set[0] = static_cast<char>(i == 0 ? 7 : i);  // set 7 first: the count word reads 7
    table += set;
  }
  seeds["custom_record"] = {record, record + table, std::string(128, 'x')};
}

// Career images whose custom slots hold a sound skater, a damaged one (a
// name without its end, an unknown stat profile) and none.
void add_card_skater_lists(Seeds& seeds) {
  // The offset is the difference of two guest addresses, 0x1A20 or 6688, and leaves 932 bytes of
  // the image for the records. At 128 bytes each, both records used here fit.
  constexpr std::size_t kImageSize = 7620, kRecords = 0x56A488 - 0x568A68;
  std::string image(kImageSize, '\0');
  image[0] = 1;  // checked against the texture sets
  image.replace(kRecords, 5, "DORA");
  image[kRecords + 36] = 1;
  image[kRecords + 38] = 1;
  std::string damaged = image;
  // Sixteen letters cover the 16-byte name completely, so it has no terminator and a reader
  // without a limit would go on into the next field. The first record stays as it was, so a sound
  // skater precedes the damaged one.
  damaged.replace(kRecords + 128, 16, "ABCDEFGHIJKLMNOP");
  damaged[kRecords + 128 + 36] = 0x7F;
  damaged[kRecords + 128 + 38] = 1;
  // The cut falls 40 bytes into the first record, after its name and profile but before its end.
  seeds["card_skater_list"] = {image, damaged, image.substr(0, kRecords + 40), std::string()};
}

void add_rgbs_chunks(Seeds& seeds) {
  // The wanted chunk comes second, so the search has to step over twelve bytes of another one
  // first.
  const std::string found = build_chunk_run({{0x52454948, std::string(12, 'h')}, {kRgbsChunkTag, "rgbrgb"}});
  std::string wraps = build_chunk_run({{1, ""}}, false);
  // With the eight bytes of the chunk's head the step is 0xFFFFFFF8 + 8, which is 0 in 32 bits: a
  // walk without an overflow test would come back to the same chunk for ever.
  put_u32(wraps, 4, 0xFFFFFFF8);  // a length that walks past the top of guest memory
  seeds["rgbs_chunk"] = {found, build_chunk_run({}), build_chunk_run({{1, "abc"}, {2, ""}}, false), wraps,
                         found.substr(0, 10)};
}

void add_model_records(Seeds& seeds) {
  // Model-state flags, then a model record: flags, counts, 22 header bytes,
  // the vertices {x, y, z, flags}, the normals and the faces.
  const auto record = [](std::uint32_t state, std::vector<std::vector<std::uint16_t>> vertices,
                         std::vector<std::vector<std::uint16_t>> normals, std::vector<std::string> faces) {
    // The counts in the header come from the lists themselves, so they always agree with what
    // follows. The inner lists are written as given, which means a vertex or normal must have
    // exactly four words to keep the later parts in place.
    std::string out;
    append_u32(out, state);
    for (std::uint16_t word : {std::uint16_t{0}, static_cast<std::uint16_t>(vertices.size()),
                               static_cast<std::uint16_t>(normals.size()), static_cast<std::uint16_t>(faces.size())}) {
      append_u16(out, word);
    }
    out.append(20, '\0');
    for (const auto& v : vertices) {
      for (std::uint16_t w : v) append_u16(out, w);
    }
    for (const auto& n : normals) {
      for (std::uint16_t w : n) append_u16(out, w);
    }
    for (const std::string& f : faces) out += f;
    return out;
  };
  const auto face = [](std::uint16_t flags, std::uint32_t corners, std::uint32_t colour) {
    // The second word is the face's own length, and it has to match what is written here: 2 + 2 +
    // 4 + 4 + 4 + 12 = 28 bytes. A field added to the face needs both changed.
    std::string out;
    append_u16(out, flags);
    append_u16(out, 28);
    append_u32(out, corners);
    append_u32(out, colour);
    append_u32(out, 0);
    out.append(12, '\0');
    return out;
  };
  // 0xFF9C is -100 as a signed 16-bit number, so the corners lie at -100 and 100 around the
  // centre. One of them has a depth of 50 and the others 300.
  const std::vector<std::vector<std::uint16_t>> square{{0xFF9C, 0xFF9C, 300, 1}, {100, 0xFF9C, 300, 0},
                                                       {100, 100, 50, 0}, {0xFF9C, 100, 300, 0}};
  // The corner indices are packed low byte first: 0x03020100 names vertices 0, 1, 2 and 3, while
  // 0x020100 names 0, 1, 2 and has a zero in the fourth place.
  const std::string quad = record(0x02, square, {{0, 0, 4096, 1}, {8, 0, 0, 2}},
                                  {face(0x80, 0x03020100, 0x112233), face(0x0C90, 0x020100, 0)});
  const std::string extruded = record(0x45, {{0, 0, 300, 0}, {0, 8, 20, 0x10}, {8, 0, 0, 2}}, {},
                                      {face(0x90, 0x020100, 0x445566)});
  // The third seed loses ten bytes of its last 28-byte face, and the last has no vertices, normals
  // or faces at all.
  seeds["model_pipeline"] = {quad, extruded, quad.substr(0, quad.size() - 10), record(0, {}, {}, {})};
}

// Park piece models: the piece kind byte, then model data (header, vertices,
// one normal, 16-byte faces): a wall quad and a triangle, the same without
// face analysis, and a model cut inside its faces.
void add_park_models(Seeds& seeds) {
  const auto model = [](std::uint8_t kind, std::vector<std::vector<std::uint16_t>> vertices,
                        std::vector<std::vector<std::uint8_t>> faces) {
    // The kind byte goes in front and is not part of the model. Of the counts only the normals' is
    // fixed, at 1, to go with the eight zero bytes written after the vertices.
    std::string out(1, static_cast<char>(kind));
    for (std::uint16_t word : {std::uint16_t{0}, static_cast<std::uint16_t>(vertices.size()), std::uint16_t{1},
                               static_cast<std::uint16_t>(faces.size())}) {
      append_u16(out, word);
    }
    append_u32(out, 0);
    for (std::uint16_t bound : {101, 99, 0, 0xFFC0, 50, 0}) append_u16(out, bound);
    append_u16(out, 0);
    append_u16(out, 0xFFFF);
    // A vertex is given as three words and padded with a fourth, so it takes eight bytes.
    for (const auto& v : vertices) {
      for (std::uint16_t w : v) append_u16(out, w);
      append_u16(out, 0);
    }
    out.append(8, '\0');
    for (const auto& f : faces) {
      // A face is its flags, its length and four corner indices with eight zero bytes behind: 2 +
      // 2 + 4 + 8 = 16, the length written. Each face therefore needs five numbers in the list.
      append_u16(out, f[0]);
      append_u16(out, 16);
      for (std::size_t i = 1; i < 5; ++i) out.push_back(static_cast<char>(f[i]));
      out.append(8, '\0');
    }
    return out;
  };
  // 0xFFD8 is -40, so the wall runs from 0 to -40 in height while its x changes by only 1, from
  // 100 to 101 or 99: nearly upright, but not flat. The triangle below names vertex 6 twice to
  // fill the fourth corner.
  const std::vector<std::vector<std::uint16_t>> wall = {
      {100, 0, 0}, {100, 0, 50}, {101, 0xFFD8, 0}, {99, 0xFFD8, 50}, {0, 0, 30}, {40, 0, 30}, {0, 0xFFCE, 31}};
  const std::vector<std::vector<std::uint8_t>> faces = {{0x80, 0, 1, 2, 3}, {0x20, 4, 5, 6, 6}};
  const std::string walls = model(0x10, wall, faces);
  // Twenty bytes off the end remove the whole second face and the last four bytes of the first.
  seeds["park_models"] = {walls, model(0x11, wall, faces), walls.substr(0, walls.size() - 20)};
}

// Custom park buffers of a 4 x 4 park: version 20005 with pieces, a gap and
// scores, version 20004 with a gap of a one-byte state, one cut inside its
// gaps, and one naming a size the park cannot hold.
void add_park_buffers(Seeds& seeds) {
  const auto park = [](std::uint32_t version, std::uint32_t size_index) {
    // The layout is three words, 16 cells of eight bytes, ten gaps of 36 bytes and eight scores of
    // eight bytes. The cells end at 12 + 128 = 140.
    std::string out;
    for (std::uint32_t word : {version, size_index, 1u}) append_u32(out, word);
    for (int j = 0; j < 16; ++j) {
      const std::string cell = j == 5 ? std::string("\x01\x02\xff\xff\xff\0\x3a\0", 8)
                                      : std::string("\xff\xff\xff\xff\xff\0\0\0", 8);
      out += cell;
    }
    // Both versions share the first eight bytes. Then version 20005 has three bytes ahead of the
    // name and 20004 only two, so the name starts at 11 or at 10. The older gap uses 8 + 2 + 25 =
    // 35 bytes, which leaves a single zero as its terminator.
    std::string gap("\x01\x03\x00\x02\x02\x00\x21\x43", 8);
    if (version == 20005) {
      gap += std::string("\x29\x08\x07", 3) + "Over the top";
    } else {
      gap += std::string("\x99\x07", 2) + "A name of twenty-five ch.";
    }
    gap.resize(36, '\0');
    out += gap;
    // Nine unused gaps follow the real one. Each is 10 + 26 = 36 bytes, the size the first was
    // padded to, so the scores start where they should.
    for (int n = 1; n < 10; ++n) out += std::string("\0\0\0\0\0\0\0\0\0\x08", 10) + std::string(26, '\0');
    for (const char* initials : {"ZED", "AB", "", "JOE", "AAA", "AAA", "AAA", "AAA"}) {
      std::string entry(initials);
      entry.resize(4, '\0');
      out += entry;
      append_u32(out, 1000);
    }
    return out;
  };
  const std::string good = park(20005, 0);
  // The first gap ends at 140 + 36 = 176, so a cut at 200 lies 24 bytes into the second. The last
  // park has size index 7 with the cells of a 4 x 4 one.
  seeds["park_buffer"] = {good, park(20004, 0), good.substr(0, 200), park(20005, 7)};
}

// Received network messages: a role byte, then the message data.
void add_net_messages(Seeds& seeds) {
  const auto custom_level = [](std::uint8_t role, std::uint32_t level, const std::string& name) {
    // The message has a fixed length of 8232 bytes behind the role byte, hence the 1 in each
    // offset. The name is limited to 32 bytes and replaces as many as it brings, so the size never
    // changes and the data at 0x28 directly follows a full name.
    std::string input(1 + 8232, '\0');
    input[0] = static_cast<char>(role);
    for (int i = 0; i < 4; ++i) input[1 + 4 + i] = static_cast<char>(level >> (8 * i));
    input.replace(1 + 8, std::min<std::size_t>(name.size(), 32), name.substr(0, 32));
    for (std::size_t i = 0x28; i < 0x28 + 7680; ++i) input[1 + i] = static_cast<char>(i * 7);
    return input;
  };
  const auto system = [](std::uint32_t type, std::uint32_t name) {
    // A short message of 52 bytes: the type comes first and the word at 32 is the sender's name
    // value, both low byte first.
    std::string input(1 + 52, '\0');
    input[0] = 1;
    for (int i = 0; i < 4; ++i) {
      input[1 + i] = static_cast<char>(type >> (8 * i));
      input[1 + 32 + i] = static_cast<char>(name >> (8 * i));
    }
    input[1 + 12] = 2;
    return input;
  };
  // The level names include one shaped like a path out of the folder and one of 32 letters, which
  // fills its field with no terminator. The system messages come with a zero and a nonzero word at
  // 32.
  seeds["net_messages"] = {custom_level(1, 1, "Pool party"), custom_level(3, 0, "../escape"),
                           custom_level(1, 1, std::string(32, 'n')), custom_level(0, 100, "!raw"),
                           system(3, 0x901100), system(3, 0), system(0x104, 0), system(0x31, 0)};
}

// Credits texts: tagged and plain lines, overlong lines, a text without its
// end, and short odd texts.
void add_credits_lists(Seeds& seeds) {
  using plankrun::testing::CreditsText;
  // Uses each kind of line the builder has, plus lines that only look like tags: one with two
  // small letters after the signs and one with an unknown capital.
  const std::string tagged = CreditsText()
                                 .line("THE TEAM")
                                 .second_font("Someone")
                                 .picture("logo.bmp")
                                 .music('3', '7')
                                 .line("")
                                 .line("@f  @b mixed")
                                 .line("@A not a tag")
                                 .end()
                                 .text();
  // Lines of 60 and 200 letters, followed by a short one to show whether reading goes on in the
  // right place after them.
  const std::string long_lines = CreditsText().line(std::string(60, 'w')).line(std::string(200, 'v')).line("x").end().text();
  const std::string no_end = CreditsText().line("first").line("second").raw("@M1").text();
  seeds["credits_list"] = {tagged, long_lines, no_end, "#", CreditsText().raw("\r\n\r\n@").text()};
}

// Park label lists: fifty labels, one too many, odd line ends and a label
// left open to the end.
void add_park_labels(Seeds& seeds) {
  // Starts with a comment line, then adds labels 0 to 49. The next seed appends a 51st, one more
  // than the list is meant to have.
  std::string fifty = "; the built-in parks\r\n";
  for (int i = 0; i < 50; ++i) fifty += "$Park " + std::to_string(i) + "\r\n";
  seeds["park_labels"] = {fifty, fifty + "$one too many\r\n", "head$A\r$\r\n$B\n$C", "$open to the end", "$\r"};
}

// The lobby's frame over the peer's data: a flags byte, the peer's session
// state, then the received message, the peer's name, the session name and
// the seven chat slots as they lie in guest memory.
void add_net_lobby_chat(Seeds& seeds) {
  // Cuts or pads the text to exactly the field's size, so that the fields behind it keep their
  // places. A text of the full size, such as 128 letters in the message, ends up without a zero
  // byte.
  const auto field = [](const std::string& text, std::size_t size) {
    std::string out = text.substr(0, size);
    out.resize(size, '\0');
    return out;
  };
  const auto input = [&](std::uint8_t flags, std::uint8_t remote, const std::string& message, const std::string& name,
                         const std::string& session, const std::string& slot) {
    // Two bytes, then 128 + 65 + 64 for the texts and 7 * 56 = 392 for the slots: 651 bytes in
    // all. The same text goes into each slot.
    std::string out{static_cast<char>(flags), static_cast<char>(remote)};
    out += field(message, 128) + field(name, 65) + field(session, 64);
    for (int k = 0; k < 7; ++k) out += field(slot, 56);
    return out;
  };
  // The second input fills its fields completely, the third has percent signs that would do harm
  // if a text were used as a printf format, and the last stops after two letters of the message.
  seeds["net_lobby_chat"] = {
      input(4, 5, "hello there", "Remote", "Pool party", ""),
      input(0, 6, std::string(128, 'm'), std::string(65, 'n'), std::string(64, 's'), std::string(56, 'c')),
      input(3, 5, "%s%d%%", "%s", "%s", "old line"),
      input(2, 12, "", "", "", std::string(60, 'x')),
      std::string("\x01\x05hi"),
  };
}

// Object scripts of a scripted baddy (laid 4-aligned): labels and loops,
// blocks that run and blocks skipped, arithmetic on fields, strings and
// aligned words, the baddy's own sound commands, waits and signal waits.
void add_object_scripts(Seeds& seeds) {
  using plankrun::testing::ObjectScriptBuilder;
  const auto text = [](const ObjectScriptBuilder& script) {
    return std::string(script.bytes().begin(), script.bytes().end());
  };
  // Each script is built from 0, a start on a multiple of four. Aligned words get their place
  // relative to this, so it must match where the target lays the script.
  ObjectScriptBuilder loop(0), blocks(0), arithmetic(0), operands(0), sounds(0), platform(0);
  loop.words({0x4104, 0, 0x4280, 60, 0x4292, 8, 0x4101, 0});
  blocks.words({0x4112, 1, 2, 0x4114, 3, 3, 0x4120, 0x4120, 0x4115, 2, 0x42B4, 1, 0x4120, 0x4105, 0x4100});
  arithmetic.words({0x4110}).variable(0x2141).words({3, 0x4111, 0x2120, 2, 5, 0x2140}).variable(0x2129, {9});
  arithmetic.words({0x4107, 0x4102, 0});
  // The string and the single words move the position along before each aligned value, so the
  // reader has to skip the same padding as the builder put in.
  operands.words({0x4200}).string("head").words({0x4293}).aligned(0x12345678).words({0x212F}).aligned(7);
  operands.words({0x42B0}).string("ab").words({0x4298, 1, 0x4240});
  sounds.words({0x4507, 3, 0x4508, 4, 2, 0x4281, 0x4506, 0x4700, 1, 0x4509, 0x4280, 1, 0x4100});
  platform.words({0x4220}).vector({40, 0, -8}).words({0x4304, 50, 10, 0x4306, 0xFFCE, 0, 0x2127, 1, 2, 3});
  platform.words({0x2134, 5, 0xFFFF, 0, 0x4508, 3, 2, 0x4222}).vector({0, 0, 0}).words({0x4309, 1, 0x4107, 0x4300});
  seeds["object_script"] = {text(loop),   text(blocks),   text(arithmetic), text(operands),
                            text(sounds), text(platform), std::string()};
}

// Texture-pack inputs: lamp-texture lists, pack texts and picture names, PNG
// headers whole and cut short, and texels of each format.
void add_texture_packs(Seeds& seeds) {
  using namespace std::string_literals;
  // A PNG signature and header chunk: 256 pixels wide, 128 high, 8 bits a channel with colour and
  // alpha. The s suffix keeps its many zero bytes.
  const std::string header = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\0\0\0\0\x80\x08\x06\0\0\0\x12\x34\x56\x78"s;
  // The keys in the list have 16 digits in either case, and also 15 and 17, one off on each side.
  // The pack text has an empty place between two bars. The header cut at 20 bytes still has its
  // width, which ends there, but not its height.
  seeds["texture_pack"] = {
      "+16210b89d4536f52\n-16CECB9C6807CEF4\r\n\t +0123456789abcde\n+0123456789abcdef0\nx\n",
      "/packs/a|/packs/b||/packs/d|/packs/e",
      "0123456789abcdef.png\n0123456789ABCDEF.png\n0123456789abcdef.PNG\nsub/0123456789abcdef.png",
      header,
      header.substr(0, 20),
      "\x01\x03"s + std::string(48, '\xff') + std::string(12, '\0'),
      "\x02\x04\x00\x80\xff\x7f\x00\x00\xff\xff"s,
      "\x03\x01\xf0\xff\x0f\x00"s};
}

// Module files: a shared library of functions of each kind, its stripped
// copy, a program and a library without symbols.
void add_module_files(Seeds& seeds) {
  // The second function starts at 0x1040, right where the first ends, and the alias covers the
  // first eight bytes of the same function, so one address has two names. A data object and an
  // import without an address are there to be told apart from real functions.
  ElfModule library;
  library.symbols = {{"_ZN8plankrun7runtime7mathkit7MathKit9normalizeEjj", 0x1000, 0x40},
                     {"pn_standalone_call", 0x1040, 0x10, kElfFunction, kElfGlobal},
                     {"a_table", 0x2000, 0x100, kElfObject},
                     {"imported", 0, 0, kElfFunction, kElfGlobal, kElfUndefined},
                     {"an_alias", 0x1000, 0x8}};
  // The copies are taken from the finished library, so all three describe the same symbols and
  // differ only in being stripped or in the file type, where 2 is ELF's number for a program.
  ElfModule stripped = library;
  stripped.stripped = true;
  ElfModule program = library;
  program.type = 2;
  seeds["symbol_file"] = {build_elf(library).bytes, build_elf(stripped).bytes, build_elf(program).bytes,
                          build_elf(ElfModule{}).bytes};
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds OUT\n");
    return 64;
  }
  // All seeds are built in memory before the folder is touched. Each function assigns the lists of
  // its own targets, so the order of the calls does not matter, but a second assignment to one
  // target would replace the first.
  Seeds seeds;
  add_packages(seeds);
  add_executables(seeds);
  add_settings_files(seeds);
  add_records(seeds);
  add_pictures(seeds);
  add_game_process_inputs(seeds);
  add_host_scripts(seeds);
  add_game_archives(seeds);
  add_sounds_and_discs(seeds);
  add_release_texts(seeds);
  add_texture_tables(seeds);
  add_video_diagnostics(seeds);
  add_game_texts(seeds);
  add_trick_data(seeds);
  add_trick_sets(seeds);
  add_atmosphere_options(seeds);
  add_decoded_media(seeds);
  add_career_saves(seeds);
  add_trigger_files(seeds);
  add_command_streams(seeds);
  add_object_scripts(seeds);
  add_psx_files(seeds);
  add_skater_models(seeds);
  add_image_resources(seeds);
  add_shell_bitmaps(seeds);
  add_card_saves(seeds);
  add_replays(seeds);
  add_animation_channels(seeds);
  add_model_records(seeds);
  add_custom_skater_data(seeds);
  add_net_messages(seeds);
  add_net_lobby_chat(seeds);
  add_park_models(seeds);
  add_park_buffers(seeds);
  add_credits_lists(seeds);
  add_park_labels(seeds);
  add_rgbs_chunks(seeds);
  add_texture_packs(seeds);
  add_card_skater_lists(seeds);
  add_module_files(seeds);
  for (const auto& [target, inputs] : seeds) {
    const fs::path folder = fs::path(argv[1]) / target;
    // Empties the target's folder first, so that seeds from an earlier run with more inputs do not
    // stay behind. Anything else kept in that folder is lost as well.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      // Binary mode matters, as many seeds contain line feeds and carriage returns that a text
      // stream may change on some platforms.
      std::ofstream out(folder / ("seed-" + std::to_string(i)), std::ios::binary);
      out << inputs[i];
      // A file that could not be opened fails here too, since writing to it leaves the stream in
      // error. The run stops at once and the folders already written remain.
      if (!out) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", (folder / ("seed-" + std::to_string(i))).c_str());
        return 1;
      }
    }
  }
  return 0;
}
