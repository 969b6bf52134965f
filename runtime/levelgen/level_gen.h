#pragma once
// LevelGen: turns a custom park's grid of pieces into a playable level in
// game memory. Its methods, one per replaced retail routine, work on guest
// memory through the bridge and reach other retail code by retail address;
// the geometry work goes to its own generated-objects kit directly.
//
// One generation works on one level generator record (level_gen_layout.h),
// which the park editor allocates and frees; every method takes its address
// first, except `init_statics` and `unload_out_psx`, which work on the park
// globals alone.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/genobjs/gen_objs.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::levelgen {

class LevelGen {
 public:
  LevelGen(flat_memory::RetailMemory& memory, RetailServices& services, genobjs::GenObjs* gen_objs)
      : bridge(memory, services), gen_objs(gen_objs) {}

  // --- Bridge methods, shared with the generated-objects kit ---
  std::uint32_t alloc(std::uint32_t size, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return gen_objs->alloc(size, a, b, c);
  }
  void free_block(std::uint32_t block) { gen_objs->free_block(block); }
  void log(std::uint32_t text) { gen_objs->log(text); }
  void engine(std::uint32_t address, std::vector<std::uint32_t> words = {}, std::string text = {}) {
    bridge.engine(address, std::move(words), std::move(text));
  }
  std::uint32_t engine_value(std::uint32_t address, std::vector<std::uint32_t> words = {}) {
    return bridge.engine_value(address, std::move(words));
  }
  void put_string(std::uint32_t address, const std::string& text) { bridge.set_string(address, text); }

  // --- Record lifecycle (level_gen_record.cpp) ---
  // 0x4397D0 LevelGen_Initialize: maps allocated, every list empty, no region loaded.
  std::uint32_t construct(std::uint32_t record, std::uint8_t play_build);
  // 0x439900 LevelGen_Destruct: everything the record holds; the record stays.
  void destruct(std::uint32_t record);
  // 0x4399A0 LevelGen_InitStatics: the grid rows; with `reset` an empty park.
  void init_statics(bool reset);
  // 0x439EF0 LevelGen_AllocMaps: floor table, piece map and floor object map for W x H.
  void alloc_maps(std::uint32_t record);
  // 0x43A100 LevelGen_FreeMaps
  void free_maps(std::uint32_t record);
  // 0x43A240 LevelGen_Resize: another park size, its maps and an empty park.
  void resize(std::uint32_t record, std::uint32_t size_index);
  // 0x43AA30 LevelGen_ReleasePieces: the piece objects, the piece map's cells and the marker slots.
  void release_pieces(std::uint32_t record);
  // 0x43B3C0 LevelGen_FreeFloorPieces
  void free_floor_pieces(std::uint32_t record);
  // 0x43B880 LevelGen_FreeGaps: the gap members, each piece forgetting its own.
  void free_gaps(std::uint32_t record);
  // 0x43BBA0 LevelGen_FreeStarts
  void free_starts(std::uint32_t record);
  // 0x439ED0 LevelGen_ClearSource: the theme's piece-model region.
  void clear_source(std::uint32_t record);
  // 0x439E10 LevelGen_UnloadModels: the theme's models, regions and what was built from them.
  void unload_models(std::uint32_t record);
  // 0x43BF80 LevelGen_UnloadOutPsx: gives the park's region back, with its colour table when `flag`.
  void unload_out_psx(std::uint32_t flag);

  // --- Custom park buffer (park_buffer_io.cpp) ---
  // 0x43C050 CustomPark_ParseBuffer: the grid, gap records and high scores
  // from a buffer; the size index and theme into the load result. A buffer the
  // park cannot hold is refused like an unknown version, with a line naming
  // the reason, and nothing of the park is written.
  void parse_buffer(std::uint32_t buffer, std::uint32_t load_result);
  // 0x43C480 CustomPark_SerializeBuffer: a new buffer of the park into *out; its size.
  std::uint32_t serialize_buffer(std::uint32_t out);
  // 0x43C6B0 LevelGen_TranslateReferences: the grid's piece ids under the
  // theme's piece tables, for the slots below each stack height.
  void translate_references(std::uint32_t theme);

  // --- Park editing (park_editing.cpp, piece_turning.cpp) ---
  // 0x43C770 LevelGen_PlacePiece: the piece into the anchor cell, its piece
  // object into the list and the piece map, and the marker slots it takes.
  void place_piece(std::uint32_t record, std::int32_t column, std::int32_t row, std::int32_t layer,
                   std::uint32_t rotation, std::uint32_t piece);
  // 0x43CF20 LevelGen_RemoveTop: 1 when the cell's top piece was removed.
  std::uint32_t remove_top(std::uint32_t record, std::int32_t column, std::int32_t row, std::uint32_t layer_word,
                           std::uint8_t force);
  // 0x43CC30 LevelGen_AddItem: a gap end at the cell; the gap number, -1 with no free gap.
  std::int32_t add_item(std::int32_t column, std::int32_t layer, std::int32_t row, std::int32_t gap);
  // 0x43CE00 LevelGen_RemoveItemsAt: the gaps with an end at the cell become free.
  void remove_items_at(std::int32_t column, std::int32_t layer, std::int32_t row);
  // 0x43CD90 LevelGen_RefreshItemGaps: the edges and header of a gap end's members.
  void refresh_item_gaps(std::uint32_t record, std::uint32_t gap, std::uint32_t end);
  // 0x43CE60 LevelGen_SetFlash: lights the pieces carrying gap ends, and pulses the half-placed gap's.
  void set_flash(std::uint32_t record, std::uint8_t on);
  // The footprint of an input model turned by `rotation`, into the piece
  // object, and its origin offsets (left as they are for a rotation above 3).
  void turn_piece(std::uint32_t piece, std::uint32_t model, std::uint32_t rotation, std::int32_t& x_offset,
                  std::int32_t& z_offset);

  // --- Gap members, starts, floor flags and edge marks (park_marks.cpp) ---
  // 0x43B8D0 LevelGen_BuildItemGapObjects: a gap member per placed gap end.
  void build_gap_objects(std::uint32_t record);
  // 0x43BBF0 LevelGen_BuildStarts: a start record per start piece.
  void build_starts(std::uint32_t record);
  // 0x43B850 LevelGen_FlagFloorPieces: in the editor, the floor under every piece hidden.
  void flag_floor_pieces(std::uint32_t record);
  // 0x43F400 LevelGen_SetCellFlags: the floor objects under a raised piece shown or hidden.
  void set_cell_flags(std::uint32_t record, std::uint32_t piece, std::uint32_t show);
  // 0x43F540 LevelGen_SetFloorFlags: the world models hidden or shown.
  void set_floor_flags(std::uint32_t record, std::uint32_t hide);
  // 0x43F1B0 LevelGen_MarkEdges: the faces of the neighbours along a piece's four sides.
  void mark_edges(std::uint32_t record, std::uint32_t piece, std::uint32_t mark);
  // 0x43F5A0 LevelGen_MarkGaps: only the gap ends on the piece shown (none for 0).
  void mark_gaps(std::uint32_t record, std::uint32_t piece);

  // --- Region finalisation (region_finalize.cpp, object_records.cpp) ---
  // 0x43D400 LevelGen_FinalizeRuntimeRegion: the park region "edit" built
  // from the grid (with the piece objects first when `build_pieces`): its
  // image, object records, model data, zone packet and trailing tables; its
  // index into *region_out. The image's address, or 0 when the park cannot
  // be built (no grid, no free region record, or sizes past 32 bits), the
  // region then left as it was.
  std::uint32_t finalize_region(std::uint32_t record, std::uint32_t region_out, std::uint32_t build_pieces);
  // 0x43E080 PSX_DestroyObjectRecordArray: the record (or with flags bit 1
  // the counted array it starts) back to the base class; with bit 0 the
  // block freed. The block's address.
  std::uint32_t destroy_object_array(std::uint32_t record, std::uint32_t flags);

  // --- Zone blockmap of the park (zone_packet.cpp) ---
  // 0x43E0E0 LevelGen_Rasterise: the cells of the zone of side S that an
  // object's rectangle covers, with one cell more on every side; with `fill`
  // the object index is entered into each. None when S is 0.
  std::uint32_t rasterise(std::uint32_t record, std::int32_t side, std::int32_t x0, std::int32_t z0,
                          std::int32_t width, std::int32_t depth, std::uint32_t index, std::uint8_t fill);
  // 0x43E2D0 LevelGen_CreateZonePacket: the zone packet of every object of
  // the park, sized, and written at `packet` unless `count_only`; in an
  // editing build every cell is empty. Its size.
  std::uint32_t create_zone_packet(std::uint32_t record, std::uint32_t packet, std::uint32_t count_only,
                                   std::uint32_t editing);

  // --- Variants, piece models, rails and fog (park_variants.cpp, piece_rails.cpp) ---
  // 0x43A280 LevelGen_SelectVariant: another theme or size (-1 keeps), its
  // maps and models; with neither changed only the output state, the static
  // park data and the fog.
  void select_variant(std::uint32_t record, std::uint32_t theme, std::uint32_t size_index, std::uint32_t reset);
  // 0x439B70 LevelGen_LoadModels: the theme's lights, world and piece regions, the input models and their rails.
  void load_models(std::uint32_t record, std::uint32_t name);
  // 0x43BCD0 LevelGen_LoadRails: one polygon per rail of the trigger file, in the model its key names.
  void load_rails(std::uint32_t record, std::uint32_t name);
  // 0x43F5E0 LevelGen_SetFog: the theme's sky colours and the size's fog, halved on request.
  void set_fog(std::uint32_t record, std::uint32_t halve);
  // 0x43F6C0 LevelGen_DimFog: the fog start pulled in by 5 percent while the primitive buffer is nearly full.
  void dim_fog(std::uint32_t record);
  // 0x43F710 LevelGen_ZoneRoom: the faces the level may still take.
  std::uint32_t zone_room();

  // --- Rails and the trigger node graph (park_rails.cpp, park_nodes.cpp) ---
  // 0x43E7C0 LevelGen_CreateRails: every placed piece's rails in park space, merged into the record's list.
  void create_rails(std::uint32_t record);
  // 0x43E980 LevelGen_BuildNodes: the park's trigger image from its starts,
  // markers, rails, pieces, gaps and start records, installed where a loaded
  // trigger file would be.
  void build_nodes(std::uint32_t record);

  pcplatform::PcKit bridge;
  genobjs::GenObjs* gen_objs;  // its own instance, not the one the entry thunks use

  // --- Floor table and piece objects (floor_table.cpp, piece_objects.cpp) ---
  // 0x43A3E0 LevelGen_BuildFloorTable: the floor blocks under every stack,
  // less the floor pieces replace, merged into squares and pairs (in the
  // editor only on the ground layer).
  void build_floor_table(std::uint32_t record);
  // 0x43AB00 LevelGen_BuildPieceObjects: a piece object per placed piece, in
  // the piece map and the piece list, and the marker slots.
  void build_piece_objects(std::uint32_t record);
  // 0x43B410 LevelGen_BuildGridPieceObjects: a piece object per floor block,
  // in the floor object map and the floor object list.
  void build_floor_objects(std::uint32_t record);
  // 0x43B080 LevelGen_PrunePieces: removed pieces freed, shown ones shown.
  void prune_pieces(std::uint32_t record);
  // 0x43B0F0 LevelGen_ComputeNeighbours: every piece's far-row and far-column neighbours.
  void compute_neighbours(std::uint32_t record);
  // The objects of the placed pieces (`pieces`) or of the floor blocks,
  // rebuilt from nothing.
  void build_pieces(std::uint32_t record, bool pieces);

 private:
  // Frees a list of piece objects with their nodes; the head becomes 0.
  void free_piece_list(std::uint32_t head_word);
};

}  // namespace plankrun::runtime::levelgen
