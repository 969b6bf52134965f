#pragma once
// Trigger files built from node descriptions: the header, the node table and
// the node records of every type, with their link blocks, object preambles,
// environment checksums, positions at their 4-aligned addresses, names,
// command streams and the padding the alignment leaves. The same nodes come
// out as file bytes (a table of offsets) or as an in-guest image (a table of
// guest addresses); damaged files exercise the loader's checks.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plankrun::testing {

using TrgTriple = std::array<int, 3>;

struct TrgNode {
  int type = 0;
  std::vector<int> links{};
  int subtype = 0;                  // types 1 and 7: subtype; type 5: the power-up kind byte
  std::vector<std::uint8_t> preamble{};  // types 1 and 7: the flag bytes before the 0xFF
  std::optional<TrgTriple> position{};   // whole units
  std::optional<TrgTriple> angles{};     // types 1, 7 and 8: three s16 after the position
  std::optional<std::string> name{};     // type 8: the aligned C string after the angles
  std::optional<std::uint32_t> checksum{};  // types 2, 6, 9, 12 and 14
  std::optional<std::vector<std::uint16_t>> stream{};  // command words; 0xFFFF is added
  std::vector<std::uint8_t> tail{};  // bytes after everything else (object data, power-up words, a rail's words)
  int start_mod4 = -1;              // 0 or 2: the record starts at that address mod 4 (padded before it)
};

// Node descriptions of each layout.
TrgNode trg_restart(TrgTriple position, TrgTriple angles, const std::string& name,
                    std::vector<std::uint16_t> stream = {}, std::vector<int> links = {});
TrgNode trg_object(int type, int subtype, std::vector<std::uint8_t> preamble, TrgTriple position,
                   TrgTriple angles = {}, std::vector<int> links = {}, std::vector<std::uint8_t> data = {});
// Type 5: after the position, the s16 creation flag, the s16 ground flag and the u16 parameter.
TrgNode trg_powerup(int kind, TrgTriple position, int create, int ground, int parameter, std::vector<int> links = {});
// Types 3, 10, 11, 13, 1000 and 1001: links at +2, then the position.
TrgNode trg_positioned(int type, TrgTriple position, std::vector<int> links = {}, std::vector<std::uint8_t> tail = {});
// Types 2, 9, 12 and 14 (no stream) and 6 (with one).
TrgNode trg_checksum_node(int type, std::uint32_t checksum, std::vector<int> links = {},
                          std::optional<std::vector<std::uint16_t>> stream = std::nullopt);
// Types 4 and 15: a command stream at +2.
TrgNode trg_stream_node(int type, std::vector<std::uint16_t> stream);
// Types 500 and 501: the position at the first 4-aligned address, then the 20-byte block.
TrgNode trg_light(int type, TrgTriple position, std::array<std::uint16_t, 10> block = {});
TrgNode trg_end();

struct TrgFile {
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint32_t> nodes;      // offset of each node's record
  std::vector<std::uint32_t> positions;  // offset of each node's position, 0 for none
  std::vector<std::uint32_t> names;      // offset of a restart node's name, 0 for none
  std::vector<std::uint32_t> streams;    // offset of a node's command stream, 0 for none
  std::uint32_t end_offset = 0;          // offset of the last record (the end node)
};

struct TrgHeader {
  std::uint32_t magic = 0x4752545F;
  std::uint32_t version = 2;  // the u32 at +4
};

// The file of the nodes in the order given (the end node is not added).
TrgFile build_trg_file(const std::vector<TrgNode>& nodes, TrgHeader header = {});

// The file's bytes as laid at guest address `block` with the node table
// holding guest addresses, as an image built in memory does.
std::vector<std::uint8_t> trg_image_at(const TrgFile& file, std::uint32_t block);

// Damaged files for the loader's checks.
enum class TrgDamage {
  TooShortForHeader,    // 10 bytes
  TableBeyondData,      // a node count whose table runs past the bytes
  LastNodeOutside,      // the last table entry names an offset past the bytes
  NoEndNodeLast,        // the last record is a restart node
  WrongMagic,
  WrongVersion,
};
std::vector<std::uint8_t> damaged_trg_file(TrgDamage damage);

// The bytes as the little-endian words a scripted read delivers, four a word.
std::vector<std::int32_t> trg_words(const std::vector<std::uint8_t>& bytes);

}  // namespace plankrun::testing
