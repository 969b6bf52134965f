// Region finalisation: the park grid built into the park region "edit", a
// PSX region laid out like one loaded from disc. The objects are built and
// their hidden faces removed first; then everything the park image will hold
// is measured, in 64 bits, so that a world region whose models do not add up
// or a park too large for the address space is refused before the park
// region is touched. Only then is the region slot taken and cleared, and the
// image, the object records, the model data, the chunk list with the zone
// packet and the trailing tables written.

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "runtime/levelgen/object_records.h"
#include "runtime/levelgen/record_lists.h"
#include "runtime/levelgen/source_region.h"
#include "runtime/psx/object_record.h"
#include "runtime/psx/psx_layout.h"
#include "shared/text_format/text_format.h"

namespace plankrun::runtime::levelgen {

namespace {

namespace views = core::views;
namespace G = genobjs::layout;
namespace field = psx::region_field;
using namespace layout;
using plankrun::text::hex;

// Retail assertion texts.
constexpr std::uint32_t kNoGrid = 0x52AE28, kNoFreeRegion = 0x52ADF0;

// The other stages of park generation and the spooler's trailing tables,
// reached by retail address.
namespace by_address {
constexpr std::uint32_t kBuildFloorTable = 0x43A3E0;     // LevelGen_BuildFloorTable (record)
constexpr std::uint32_t kBuildPieceObjects = 0x43AB00;   // LevelGen_BuildPieceObjects (record)
constexpr std::uint32_t kPrunePieces = 0x43B080;         // LevelGen_PrunePieces (record)
constexpr std::uint32_t kComputeNeighbours = 0x43B0F0;   // LevelGen_ComputeNeighbours (record)
constexpr std::uint32_t kBuildFloorObjects = 0x43B410;   // LevelGen_BuildGridPieceObjects (record)
constexpr std::uint32_t kModelDataSize = 0x440920;       // EditorOutModel_SetModelDataSize (object, drop)
constexpr std::uint32_t kCreateModelData = 0x4409E0;     // LevelGen_LoadModelDescriptor (object, at, drop)
constexpr std::uint32_t kCreateZonePacket = 0x43E2D0;    // LevelGen_CreateZonePacket (record, at, count, edit)
constexpr std::uint32_t kCreateRails = 0x43E7C0;         // LevelGen_CreateRails (record)
constexpr std::uint32_t kFindTrailingTables = 0x4B20F0;  // PSX_FindTrailingTables (image)
}  // namespace by_address

constexpr std::string_view kRoutine = "LevelGen_FinalizeRuntimeRegion";
constexpr std::uint64_t kSpace = std::uint64_t{1} << 32;  // the first address past the guest space

// The items of one of the record's lists, in list order.
std::vector<std::uint32_t> list_items(const flat_memory::RetailMemory& memory, std::uint32_t head,
                                      std::uint32_t next, std::string_view what) {
  return linked_items(memory, head, next, kRoutine, what);
}

// One build of the park region from a level generator record.
class RegionBuild {
 public:
  RegionBuild(LevelGen& gen, std::uint32_t record)
      : gen_(gen), memory_(gen.bridge.memory), record_(record),
        play_(views::byte_at(memory_, record + kPlayBuild)) {}

  void build_objects(bool build_pieces);
  void remove_hidden_faces();
  // Counts the objects and measures the image; the reason when the park
  // cannot be built, else empty.
  std::string measure();
  // The park region's index, its record cleared and given a new colour
  // table and the name; false when no region record is free.
  bool take_region(std::uint32_t region_out);
  std::uint32_t write_image();

 private:
  std::string measure_world();
  std::string measure_materials();
  void write_records();
  void write_models();
  void write_trailing_tables();
  void install();

  std::uint32_t record(std::uint64_t index) const {
    return records_ + kObjectRecordBytes * static_cast<std::uint32_t>(index);
  }
  std::uint32_t world_model(std::uint32_t j) const {
    return views::word_at(memory_, world_table_ + 4 * j);
  }
  // Where world model j's data ends: the next model's data, or the chunk list.
  std::uint64_t world_model_end(std::uint32_t j) const {
    return j + 1 < world_count_ ? world_model(j + 1) : first_chunk_;
  }
  void add_faces(std::uint32_t faces) {
    views::set_global_word(memory_, kFaceTotal, views::global_word(memory_, kFaceTotal) + faces);
  }

  LevelGen& gen_;
  flat_memory::RetailMemory& memory_;
  std::uint32_t record_;
  std::uint32_t play_;

  std::vector<std::uint32_t> outputs_, starts_, gaps_;  // outputs: the piece objects, then the floor objects
  std::uint32_t world_image_ = 0, world_records_ = 0, world_count_ = 0, world_table_ = 0;
  std::uint64_t first_chunk_ = 0;
  std::uint32_t source_tables_ = 0, world_tables_ = 0, source_materials_ = 0, world_materials_ = 0;
  std::uint64_t model_bytes_ = 0;  // T
  std::uint32_t zone_bytes_ = 0;   // the zone packet's size as counted
  std::uint32_t objects_ = 0;      // N
  std::uint64_t image_bytes_ = 0;

  std::uint32_t region_index_ = 0, region_ = 0;
  std::uint32_t image_ = 0, records_ = 0, table_ = 0, data_end_ = 0, trailing_ = 0;
};

void RegionBuild::build_objects(bool build_pieces) {
  if (build_pieces) gen_.engine(by_address::kBuildPieceObjects, {record_});
  for (const std::uint32_t stage :
       {by_address::kPrunePieces, by_address::kComputeNeighbours, by_address::kBuildFloorObjects}) {
    gen_.engine(stage, {record_});
  }
  gen_.build_gap_objects(record_);
  gen_.build_starts(record_);
}

// Hidden faces between placed pieces only; every piece object is done with
// its edit afterwards.
void RegionBuild::remove_hidden_faces() {
  const std::vector<std::uint32_t> pieces = list_items(memory_, record_ + kPieceList, kPieceObjectNext, "the piece objects");
  gen_.gen_objs->face_setup();
  for (const std::uint32_t piece : pieces) gen_.gen_objs->out_remove_hidden(piece);
  gen_.gen_objs->face_cleanup();
  for (const std::uint32_t piece : pieces) views::set_byte_at(memory_, piece + G::kObjState, 0);
}

std::string RegionBuild::measure() {
  outputs_ = list_items(memory_, record_ + kPieceList, kPieceObjectNext, "the piece objects");
  const std::vector<std::uint32_t> floors = list_items(memory_, record_ + kFloorList, kPieceObjectNext, "the floor objects");
  outputs_.insert(outputs_.end(), floors.begin(), floors.end());
  views::set_word_at(memory_, record_ + kPieceObjectCount, static_cast<std::uint32_t>(outputs_.size()));
  for (const std::uint32_t o : outputs_) {
    model_bytes_ += gen_.bridge.thiscall_value(by_address::kModelDataSize, o, {play_});
  }

  if (std::string refusal = measure_world(); !refusal.empty()) return refusal;

  starts_ = list_items(memory_, record_ + kStartList, kStartNext, "the start records");
  views::set_word_at(memory_, record_ + kStartCount, static_cast<std::uint32_t>(starts_.size()));
  for (const std::uint32_t s : starts_) model_bytes_ += gen_.gen_objs->gap_set_defaults(s);
  gaps_ = list_items(memory_, record_ + kGapList, kGapMemberNext, "the gap members");
  views::set_word_at(memory_, record_ + kGapMemberCount, static_cast<std::uint32_t>(gaps_.size()));
  for (const std::uint32_t m : gaps_) model_bytes_ += gen_.gen_objs->gap_set_constants(m);

  // The world region holds far fewer than 2^32 / 40 objects (measure_world),
  // so the count fits its word.
  objects_ = static_cast<std::uint32_t>(outputs_.size() + world_count_ + starts_.size() + gaps_.size());
  views::set_global_word(memory_, kObjectTotal, objects_);
  views::set_word_at(memory_, record_ + kLevelObjectCount, objects_);
  views::set_global_word(memory_, kOutputModelTotal, static_cast<std::uint32_t>(outputs_.size()));

  zone_bytes_ = gen_.bridge.thiscall_value(by_address::kCreateZonePacket, record_, {0, 1, play_ == 0 ? 1u : 0u});
  if (std::string refusal = measure_materials(); !refusal.empty()) return refusal;

  const std::uint64_t n = objects_;
  image_bytes_ = model_bytes_ + zone_bytes_ + 44 * n + 4 * (std::uint64_t{source_materials_} + world_materials_) +
                 kImageFixedBytes;
  if (image_bytes_ >= kSpace) return "the park image needs " + hex(image_bytes_) + " bytes, past 32 bits";
  if (kObjectRecordBytes * n + 4 >= kSpace) {
    return "the " + std::to_string(n) + " object records need " + hex(kObjectRecordBytes * n + 4) + " bytes, past 32 bits";
  }
  return {};
}

// The world models, copied whole: from the first model's data up to the
// first chunk, each model running up to the next one's data.
std::string RegionBuild::measure_world() {
  const std::uint32_t world = region_record_at(memory_, record_ + kWorldRegion, kRoutine);
  world_image_ = views::word_at(memory_, world + field::kFileBase);
  world_records_ = views::word_at(memory_, world + field::kItems);
  world_count_ = views::word_at(memory_, world_image_ + kImageObjectCount);
  views::set_word_at(memory_, record_ + kWorldObjectCount, world_count_);
  const std::uint64_t n = world_count_;
  first_chunk_ = std::uint64_t{world_image_} + views::word_at(memory_, world_image_ + kImageFirstChunk);
  if (first_chunk_ >= kSpace) return "the world region's chunk list lies at " + hex(first_chunk_) + ", past 32 bits";
  const std::uint64_t table = std::uint64_t{world_image_} + kImageModels + kImageObjectBytes * n;
  if (table + 4 * n > kSpace || 44 * n >= kSpace) {
    return "the world region's " + std::to_string(n) + " objects do not fit in 32 bits";
  }
  world_table_ = static_cast<std::uint32_t>(table);
  for (std::uint32_t j = 0; j < world_count_; ++j) {
    if (world_model_end(j) < world_model(j)) {
      return "the world region's model " + std::to_string(j) + " at " + hex(world_model(j)) + " ends before it starts, at " +
             hex(world_model_end(j));
    }
  }
  if (world_count_ != 0) model_bytes_ += first_chunk_ - world_model(0);  // an empty region has no model data
  return {};
}

// The material counts after the source region's model keys and the world
// region's; both lists must lie in the address space.
std::string RegionBuild::measure_materials() {
  const std::uint32_t source = source_region_record(memory_, record_, kRoutine);
  const std::uint32_t source_image = views::word_at(memory_, source + field::kFileBase);
  source_tables_ = gen_.engine_value(by_address::kFindTrailingTables, {source_image});
  world_tables_ = gen_.engine_value(by_address::kFindTrailingTables, {world_image_});
  const struct {
    std::uint32_t tables;
    std::uint64_t keys;
    std::uint32_t& count;
    const char* region;
  } lists[] = {{source_tables_, views::word_at(memory_, record_ + kInputModelCount), source_materials_, "source"},
               {world_tables_, world_count_, world_materials_, "world"}};
  for (const auto& list : lists) {
    const std::uint64_t count_at = list.tables + 4 * list.keys;
    if (count_at + 4 > kSpace) return std::string("the ") + list.region + " region's material count lies past 32 bits";
    list.count = views::word_at(memory_, static_cast<std::uint32_t>(count_at));
    if (count_at + 4 + 4 * std::uint64_t{list.count} > kSpace) {
      return std::string("the ") + list.region + " region's " + std::to_string(list.count) +
             " materials run past 32 bits";
    }
  }
  return {};
}

bool RegionBuild::take_region(std::uint32_t region_out) {
  if (views::global_int(memory_, kParkRegion) == -1) {
    std::uint32_t free = 0;
    while (free < psx::kRegionCount && views::byte_at(memory_, psx::region_record(free) + field::kName) != 0) ++free;
    if (free == psx::kRegionCount) {
      gen_.bridge.services.assert_failed(kNoFreeRegion);
      return false;  // no record to build into
    }
    views::set_global_word(memory_, kParkRegion, free);
    views::set_word_at(memory_, psx::region_record(free) + field::kRgbs, 0);
  }
  region_index_ = checked_table_index(views::global_word(memory_, kParkRegion), psx::kRegionCount,
                                      "the region records", kRoutine);
  region_ = psx::region_record(region_index_);
  gen_.engine(kClearRegion, {region_index_, 0, 0});

  // A grey ramp: byte i in the three low bytes of word i.
  if (const std::uint32_t old = views::word_at(memory_, region_ + field::kRgbs); old != 0) gen_.free_block(old);
  const std::uint32_t colours = gen_.gen_objs->alloc_block(kColourTableBytes, 1, "colour table", kRoutine);
  views::set_word_at(memory_, region_ + field::kRgbs, colours);
  views::set_global_word(memory_, kCurrentColourTable, colours);
  std::array<std::uint8_t, kColourTableBytes> ramp{};
  for (std::uint32_t i = 0; i < kColourTableBytes / 4; ++i) {
    for (std::uint32_t b = 0; b < 4; ++b) ramp[4 * i + b] = static_cast<std::uint8_t>((i * kGreyStep) >> (8 * b));
  }
  memory_.write(colours, ramp.data(), ramp.size());

  gen_.put_string(region_ + field::kName, "edit");
  views::set_word_at(memory_, region_out, region_index_);
  return true;
}

std::uint32_t RegionBuild::write_image() {
  const std::uint32_t n = objects_;
  image_ = gen_.gen_objs->alloc_block(static_cast<std::uint32_t>(image_bytes_), 1, "park image", kRoutine);
  views::set_word_at(memory_, image_ + kImageVersion, kParkImageVersion);
  views::set_word_at(memory_, image_ + kImageFirstChunk, static_cast<std::uint32_t>(kImageModels + 40 * n + model_bytes_));
  views::set_word_at(memory_, image_ + kImageObjectCount, n);

  const std::uint32_t block = gen_.gen_objs->new_block(kObjectRecordBytes * n + 4, "object record array", kRoutine);
  views::set_word_at(memory_, block, n);
  records_ = block + 4;
  for (std::uint32_t i = 0; i < n; ++i) psx::init_object_record(memory_, record(i));

  write_records();
  write_models();
  write_trailing_tables();
  install();
  return image_;
}

// Object order: the output models, the world objects, the start records,
// the gap members. The chain of links breaks before the first gap member.
void RegionBuild::write_records() {
  const std::uint32_t source_records =
      views::word_at(memory_, source_region_record(memory_, record_, kRoutine) + field::kItems);
  std::uint32_t index = 0;
  for (const std::uint32_t o : outputs_) {
    const std::uint32_t r = record(index);
    place_object_record(memory_, r, index++, region_index_);
    for (const auto& [at, from] : {std::pair{kPsxRecordX, G::kObjWorldX}, std::pair{kPsxRecordY, G::kObjWorldY},
                                  std::pair{kPsxRecordZ, G::kObjWorldZ}}) {
      views::set_word_at(memory_, r + at, static_cast<std::uint32_t>(views::short_at(memory_, o + from)) << 12);
    }
    const std::uint32_t piece = views::byte_at(memory_, views::word_at(memory_, o + G::kObjInModel) + G::kInPiece);
    const std::uint32_t model = source_records + kObjectRecordBytes * piece;
    for (const std::uint32_t at : {kPsxRecordByte28, kPsxRecordByte30}) {
      views::set_byte_at(memory_, r + at, views::byte_at(memory_, model + at));
    }
    views::set_word_at(memory_, o + G::kObjPsxObject, r);
  }
  for (std::uint32_t j = 0; j < world_count_; ++j) {
    const std::uint32_t r = record(index);
    memory_.copy(r + kPsxRecordCopied, world_records_ + kObjectRecordBytes * j + kPsxRecordCopied,
                 kObjectRecordBytes - kPsxRecordCopied);
    views::set_half_at(memory_, r + kPsxRecordIndex, index++);
    views::set_byte_at(memory_, r + kPsxRecordRegion, region_index_ & 0xFF);
    views::set_word_at(memory_, r + kPsxRecordNext, r + kObjectRecordBytes);
  }
  const std::uint32_t cell = views::global_word(memory_, kCellSize);
  for (const std::uint32_t s : starts_) {
    const std::uint32_t r = record(index);
    place_object_record(memory_, r, index, region_index_);
    views::set_word_at(memory_, r + kPsxRecordX, (views::word_at(memory_, s + kStartX) + cell) << 12);
    views::set_word_at(memory_, r + kPsxRecordY, 0);
    views::set_word_at(memory_, r + kPsxRecordZ, (views::word_at(memory_, s + kStartZ) - cell) << 12);
    views::set_byte_at(memory_, r + kPsxRecordByte28, 0);
    views::set_byte_at(memory_, r + kPsxRecordByte30, 0);
    views::set_word_at(memory_, s + kStartModelNumber, ++index);
  }
  if (!gaps_.empty() && index > 0) views::set_word_at(memory_, record(index - 1) + kPsxRecordNext, 0);
  views::set_word_at(memory_, record_ + kFirstGapObject, gaps_.empty() ? 0 : record(index));
  for (const std::uint32_t m : gaps_) {
    const std::uint32_t r = record(index);
    place_object_record(memory_, r, index++, region_index_);
    for (const std::uint32_t at : {kPsxRecordX, kPsxRecordY, kPsxRecordZ}) views::set_word_at(memory_, r + at, 0);
    views::set_byte_at(memory_, r + kPsxRecordByte28, 0);
    views::set_byte_at(memory_, r + kPsxRecordByte30, 0);
    views::set_word_at(memory_, m + kGapMemberRecord, r);
  }
  if (objects_ > 0) views::set_word_at(memory_, record(objects_ - 1) + kPsxRecordNext, 0);
}

// The model table and the model data, in object order.
void RegionBuild::write_models() {
  const std::uint32_t n = objects_;
  views::set_word_at(memory_, image_ + kImageDefinitions + kImageObjectBytes * n, n);
  table_ = image_ + kImageModels + kImageObjectBytes * n;
  std::uint32_t data = table_ + 4 * n;
  std::uint32_t index = 0;
  const auto enter = [&] { views::set_word_at(memory_, table_ + 4 * index++, data); };
  for (const std::uint32_t o : outputs_) {
    enter();
    gen_.bridge.thiscall(by_address::kCreateModelData, o, {data, play_});
    data += views::half_at(memory_, o + G::kObjDataSize);
    add_faces(views::half_at(memory_, o + G::kObjFaces));
  }
  for (std::uint32_t j = 0; j < world_count_; ++j) {
    enter();
    const auto length = static_cast<std::uint32_t>(world_model_end(j) - world_model(j));
    gen_.gen_objs->mem_copy(data, world_model(j), length);
    add_faces(views::half_at(memory_, data + G::kModelFaces));
    data += length;
  }
  for (const std::uint32_t s : starts_) {
    enter();
    data += gen_.gen_objs->gap_build_quad(s, data);
  }
  for (const std::uint32_t m : gaps_) {
    enter();
    views::set_word_at(memory_, m + kGapMemberModelNumber, index);
    data += gen_.gen_objs->gap_build_prims(m, data);
  }
  data_end_ = data;
}

// The chunk list (room for the zone packet, then the end tag), the model
// keys and the scene materials of both regions, each used once more.
void RegionBuild::write_trailing_tables() {
  const std::uint32_t n = objects_;
  const std::uint32_t end_tag = data_end_ + (zone_bytes_ & ~3u);
  views::set_word_at(memory_, end_tag, kChunkEnd);
  trailing_ = end_tag + 4;
  views::set_global_word(memory_, psx::kEnvironmentTrailing, trailing_);
  for (std::uint32_t i = 0; i < n; ++i) views::set_word_at(memory_, trailing_ + 4 * i, i + 1);
  views::set_word_at(memory_, trailing_ + 4 * n, source_materials_ + world_materials_);
  std::uint32_t to = trailing_ + 4 * n + 4;
  const std::uint32_t source_keys = views::word_at(memory_, record_ + kInputModelCount);
  for (const auto& [from, count] : {std::pair{source_tables_ + 4 * source_keys + 4, source_materials_},
                                   std::pair{world_tables_ + 4 * world_count_ + 4, world_materials_}}) {
    for (std::uint32_t k = 0; k < count; ++k, to += 4) {
      const std::uint32_t material = views::word_at(memory_, from + 4 * k);
      views::set_word_at(memory_, to, material);
      const std::uint32_t uses = views::half_at(memory_, material + kMaterialUses);
      if (uses != kMaterialUncounted) views::set_half_at(memory_, material + kMaterialUses, uses + 1);
    }
  }
}

// The region in environment slot 0, its record pointing at the image, the
// zone packet written and loaded as slot 0's blockmap; a play build unloads
// the source models and builds the rails.
void RegionBuild::install() {
  views::set_global_word(memory_, psx::kEnvironmentSlots, region_index_);
  views::set_global_word(memory_, psx::kEnvironmentSlots + 4, 0xFFFFFFFFu);
  views::set_word_at(memory_, region_ + field::kFileBase, image_);
  views::set_word_at(memory_, region_ + field::kModelTable, table_);
  views::set_word_at(memory_, region_ + field::kTrailing, trailing_);
  views::set_byte_at(memory_, region_ + field::kPalettesRead, 1);
  views::set_word_at(memory_, region_ + field::kItems, records_);
  views::set_byte_at(memory_, region_ + field::kHasAnimation, 0);
  views::set_word_at(memory_, region_ + field::kChunk6, 0);
  views::set_word_at(memory_, region_ + field::kChunk7, 0);
  views::set_byte_at(memory_, region_ + field::kState, 1);
  views::set_byte_at(memory_, region_ + field::kHeap, 1);
  views::set_global_word(memory_, psx::kEnvironmentList, records_);
  views::set_global_word(memory_, psx::kEnvironmentTrailing, trailing_);
  if (play_ != 0) gen_.clear_source(record_);
  gen_.bridge.thiscall_value(by_address::kCreateZonePacket, record_, {data_end_, 0, play_ == 0 ? 1u : 0u});
  gen_.engine(psx::kLoadZoneBlockmap, {0, data_end_ + kZonePacketHeader});
  if (play_ != 0) gen_.bridge.thiscall(by_address::kCreateRails, record_);
}

}  // namespace

// 0x43D400 LevelGen_FinalizeRuntimeRegion. The image is measured before the
// region is taken: a park that cannot be laid out in the address space is
// refused with one line and the park region keeps what it had.
std::uint32_t LevelGen::finalize_region(std::uint32_t record, std::uint32_t region_out, std::uint32_t build_pieces) {
  auto& memory = bridge.memory;
  if (views::global_word(memory, kGridRows) == 0) {
    bridge.services.assert_failed(kNoGrid);
    return 0;  // there is no grid to build from
  }
  engine(by_address::kBuildFloorTable, {record});
  gen_objs->pieces_clear_flag();
  views::set_global_word(memory, kFaceTotal, 0);
  RegionBuild build(*this, record);
  build.build_objects(build_pieces != 0);
  build.remove_hidden_faces();
  if (const std::string refusal = build.measure(); !refusal.empty()) {
    std::fprintf(stderr, "kits: the park is not built: %s\n", refusal.c_str());
    return 0;
  }
  if (!build.take_region(region_out)) return 0;
  const std::uint32_t image = build.write_image();
  flag_floor_pieces(record);
  return image;
}

}  // namespace plankrun::runtime::levelgen
