#pragma once
// GenObjs: the geometry of park generation: input models, piece objects and
// their output nodes, model data, gap members, polygon rings and hidden-face
// removal. It keeps no state of its own; everything lives in guest memory. Its
// methods, one per replaced retail routine, work on guest memory through the
// bridge and reach other retail code by retail address.
//
// Record layouts: gen_layout.h. A block of 0 from the heap is never written
// through: where a caller cannot go on without its block the game stops with
// a line naming the routine and the size (`new_block`).

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/mathkit/math_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::genobjs {

class GenObjs {
 public:
  GenObjs(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // --- Arena (arena.cpp) ---
  // 0x4436A0 GenObjs_NewZeroed: a block with (size + 3) & ~3 bytes zeroed; 0 when the heap has no room.
  std::uint32_t new_zeroed(std::uint32_t size);
  // 0x4436D0 GenObjs_Delete.
  void delete_block(std::uint32_t block);
  // "alloc" with (size, a, b, c); its result.
  std::uint32_t alloc(std::uint32_t size, std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // "mem_delete".
  void free_block(std::uint32_t block);
  // "printf_log" of a retail text.
  void log(std::uint32_t text);
  // Copies count bytes as a move; misaligned ends are reported.
  void mem_copy(std::uint32_t destination, std::uint32_t source, std::uint32_t count);
  // `new_zeroed` for a caller that writes into the block: stops the game
  // ("the retail heap has no room for a <size>-byte <what> in <routine>") when
  // the heap gives 0.
  std::uint32_t new_block(std::uint32_t size, std::string_view what, std::string_view routine);
  // `alloc` with the same stop.
  std::uint32_t alloc_block(std::uint32_t size, std::uint32_t a, std::string_view what, std::string_view routine);

  // --- Piece tables (pieces.cpp) ---
  // 0x444010 EditorPieces_ClearFlag: the current shade byte back to 0.
  void pieces_clear_flag();
  // 0x444020 EditorPieces_Setup: the theme, its piece words, category choices and piece count.
  void pieces_setup(std::uint32_t theme);
  // 0x4441C0 EditorPieces_Find: the first row whose column byte is the id; -1 at the column's end.
  std::int32_t piece_find(std::uint32_t id, std::uint32_t column);
  // 0x444210 EditorPieces_ThemeId: a base id's id in the column; -1 when it has no row.
  std::int32_t piece_theme_id(std::uint32_t id, std::uint32_t column);
  // 0x444280 EditorPieces_IsSpecial: whether the id is in a layer piece table.
  bool piece_is_special(std::uint32_t id);
  // 0x4442B0 EditorPieces_ListIndex: the piece list position of a current-theme id; 0 when none.
  std::uint32_t piece_list_index(std::uint32_t id);
  // 0x444380 LevelGen_TranslatePieceReference: a piece list position's current-theme id; -1 when none.
  std::int32_t piece_translate(std::uint32_t position);
  // 0x444410 EditorPieces_Kind: the kind byte; 3 when the piece has no row.
  std::uint32_t piece_kind(std::uint32_t id);
  // 0x444450 EditorPieces_TurnedId: the id of the piece turned by rotation - base; 0 when none.
  std::uint32_t piece_turned(std::uint32_t id, std::uint32_t rotation, std::uint32_t base);

  // --- Polygon points and rings (poly_rings.cpp) ---
  // 0x4417C0 GenPoint_Init.
  std::uint32_t point_init(std::uint32_t point);
  // 0x4417E0 GenPoint_Near: every axis within 6.
  bool point_near(std::uint32_t a, std::uint32_t b);
  // 0x441830 GenPoly_Init.
  std::uint32_t poly_init(std::uint32_t poly);
  // 0x441850 GenPoly_FreePoints: frees the points; head and count stay.
  void poly_free_ring(std::uint32_t poly);
  // 0x441880 GenPoly_Append: the point at the end; `close` makes the polygon a ring.
  void poly_append(std::uint32_t poly, std::uint32_t point, std::uint8_t close);
  // 0x4419C0 GenPoly_FixWinding: a ring turned to run counter-clockwise in x-z.
  void poly_fix_winding(std::uint32_t poly);
  // 0x441AA0 GenPoly_Reverse.
  void poly_reverse(std::uint32_t poly);
  // 0x441AE0 GenPoly_CopyTransformed: turned and moved copies; the new point count.
  std::uint32_t poly_copy_transformed(std::uint32_t destination, std::uint32_t source, std::uint32_t dx,
                                      std::uint32_t dy, std::uint32_t dz, std::uint32_t turn, std::uint32_t owner);
  // 0x442970 GenPoly_UpdateBounds: the box and the point count.
  std::uint32_t poly_update_bounds(std::uint32_t poly);

  // --- Polygon merge, join, cut and split (poly_merge.cpp, poly_cut.cpp) ---
  // 0x441CD0 GenPoly_TryMerge: mode 0 merges rings, mode 1 joins chains.
  std::uint32_t poly_try_merge(std::uint32_t a, std::uint32_t b, std::uint8_t mode);
  // 0x442210 GenPoly_MergeLoops: b's outline into a along their shared run.
  std::uint32_t poly_merge_loops(std::uint32_t a, std::uint32_t b);
  // The marked runs of two rings that meet; out-words as in the merge.
  bool poly_edge_runs(std::uint32_t p, std::uint32_t q, std::uint32_t np, std::uint32_t nq, std::uint32_t& a1,
                      std::uint32_t& a2, std::uint32_t& b1, std::uint32_t& b2);
  // 0x441DA0 GenPoly_JoinEnds: b onto a where their ends meet straight on.
  bool poly_join_ends(std::uint32_t a, std::uint32_t b);
  // 0x442E90 GenPoint_EdgeStraight: A-B-C turn by less than the angle of cosine t / 4096.
  bool edge_straight(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::int32_t tolerance);
  // a takes over a stretch of b's outline; `piece` gets a part split off b.
  bool poly_cut_by(std::uint32_t a, std::uint32_t b, std::uint32_t& piece);
  // 0x442670 GenPoly_CutBy: `poly_cut_by` with the piece in a guest word.
  bool poly_cut_by_at(std::uint32_t a, std::uint32_t b, std::uint32_t piece_word);
  // 0x442F40 GenPoly_Trim: copies of b's points that continue chain a straight on; 0 when none.
  std::uint32_t poly_trim(std::uint32_t a, std::uint32_t b);
  // 0x442AE0 GenPoly_CutOut: removes from a the stretch that chain b covers.
  bool poly_cut_out(std::uint32_t a, std::uint32_t b, std::uint32_t& piece);
  // 0x442780 GenPoly_Split: a ring split off where a touches itself; 0 when none.
  std::uint32_t poly_split(std::uint32_t a);

  // --- Polygon lists (poly_lists.cpp) ---
  // 0x4431F0 GenPolyList_Init.
  std::uint32_t plist_init(std::uint32_t list);
  // 0x443210 GenPolyList_NewPoly: a new polygon at the end.
  std::uint32_t plist_new(std::uint32_t list);
  // 0x443250 GenPolyList_FreeAll (and its thunk 0x443200).
  void plist_free_all(std::uint32_t list);
  // 0x443290 GenPolyList_Count.
  std::uint32_t plist_count(std::uint32_t list);
  // 0x4432B0 GenPolyList_CountPoints: every polygon measured.
  std::uint32_t plist_points(std::uint32_t list);
  // 0x443580 GenPolyList_Pop: the first polygon, 0 when the list is empty.
  std::uint32_t plist_pop(std::uint32_t list);
  // 0x4435E0 GenPolyList_Append.
  void plist_append(std::uint32_t list, std::uint32_t poly);
  // 0x4434E0 GenPolyList_Pair: 1 merged, 3 the list's first took from b, 2 b took from it, 0 nothing.
  std::uint32_t plist_pair(std::uint32_t list, std::uint32_t b, std::uint8_t mode);
  // 0x4432D0 GenPolyList_Merge: the work list moved into the result list, combined where possible.
  void plist_merge(std::uint32_t result, std::uint32_t work, std::uint8_t mode);

  // --- Input models and model infos (input_models.cpp) ---
  // 0x43F730 ModelInfo_ClearTable.
  void model_info_clear(bool discard);
  // 0x43F7B0 EditorInModel_KillModelInfo.
  void model_info_free_all();
  // 0x43F820 EditorInModel_NewModelInfo: 0 when the pool is full.
  std::uint32_t model_info_alloc();
  // 0x43F900 EditorInModel_Destruct (and its thunk 0x43F8F0): frees the polygon list.
  void in_destruct(std::uint32_t model);
  // 0x43F930 EditorInModel_SetData: binds model data to the input model.
  void in_set_data(std::uint32_t model, std::uint32_t data, std::uint32_t piece);
  // 0x43FDA0 EditorInModel_SetTransparency.
  void in_set_transparency(std::uint32_t model, bool on);

  // --- Piece objects, output nodes and park lights (out_nodes.cpp) ---
  // 0x43FE00 EditorOutModel_Init: park lights, shading tables and the node pool.
  void out_init();
  // 0x43FF30 EditorOutModel_BuildTables: the falloff and shade tables.
  void out_build_tables();
  // 0x440010 EditorOutModel_Cleanup.
  void out_cleanup();
  // 0x440060 EditorOutModel_AllocNode: a taken node; stops the game when the pool is exhausted.
  std::uint32_t node_alloc();
  // 0x440170 EditorOutModel_SpareNodes: nodes left under the editor's budget.
  std::int32_t node_spare();
  // 0x440190 LevelGen_ConstructPieceObject.
  std::uint32_t out_construct(std::uint32_t piece, std::uint32_t model, std::uint32_t unused);
  // 0x440290 EditorOutModel_ReleaseNodes.
  void out_release_nodes(std::uint32_t piece);
  // 0x4402D0 EditorOutModel_ShowNodes.
  void out_show_nodes(std::uint32_t piece);
  // 0x441050 EditorOutModel_SetFog.
  void out_set_fog(std::uint32_t piece, bool on, std::int32_t level);

  // --- Gap members and start markers (gap_members.cpp) ---
  // 0x4410B0 LevelGen_InitGapMember.
  std::uint32_t gap_init(std::uint32_t member);
  // 0x4410E0 LevelGen_ComputeGapMemberEdges.
  void gap_compute_edges(std::uint32_t member, std::uint32_t side, std::int32_t a, std::int32_t b);
  // 0x441240 LevelGen_SetGapMemberConstants: 2148.
  std::uint32_t gap_set_constants(std::uint32_t member);
  // 0x441270 GapMember_BuildPrims: the curtain model at the destination; its size.
  std::uint32_t gap_build_prims(std::uint32_t member, std::uint32_t destination);
  // 0x441400 GapMember_BuildHeader: the curtain's bounds, vertices, normals and object position.
  void gap_build_header(std::uint32_t member);
  // 0x441630 LevelGen_SetGapMemberActive.
  void gap_set_active(std::uint32_t member, std::uint8_t active);
  // 0x441640 GapMember_SetVisible.
  void gap_set_visible(std::uint32_t member, std::uint8_t visible);
  // 0x441690 LevelGen_SetGapMemberDefaults: 84.
  std::uint32_t gap_set_defaults(std::uint32_t start);
  // 0x4416B0 GapPiece_BuildQuad: the start marker model; its size.
  std::uint32_t gap_build_quad(std::uint32_t start, std::uint32_t destination);

  pcplatform::PcKit bridge;
  std::vector<std::uint32_t> words;  // host-side work buffer, empty when built

  // --- Face overlap (face_overlap.cpp) ---
  // 0x4436E0 FaceRemoval_Setup: the 48-point face point pool.
  void face_setup();
  // 0x443710 FaceRemoval_Cleanup
  void face_cleanup();
  // 0x443730 FaceRemoval_NewPoint: the next face point, new and unlinked.
  std::uint32_t point_new();
  // 0x4437D0 FaceRemoval_ResetPoints
  void points_reset();
  // 0x4437F0 FaceRemoval_PrintPoint: one log line; the point is not read.
  void point_print(std::uint32_t point);
  // 0x443FC0 FaceRemoval_PrintRing: a log line per point between a head and a tail line.
  void ring_print(std::uint32_t first);
  // 0x443EB0 FaceRemoval_PointsEqual: every axis within 3.
  bool points_equal(std::uint32_t a, std::uint32_t b);
  // 0x443F00 FaceRemoval_RingArea
  std::int32_t points_area(std::uint32_t first);
  // 0x443F30 FaceRemoval_Cross: (b - a) x (d - c) in the face plane.
  std::int32_t points_cross(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
  // 0x443F70 FaceRemoval_SameSide: (b - a) . (d - c) >= 0.
  bool points_side(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
  // 0x443820 FaceRemoval_Overlap: the area both face rings cover, 0 when they
  // are not in one plane, do not meet or the pool ran short.
  std::int32_t faces_overlap(std::uint32_t ring_a, std::uint32_t ring_b);

  // --- Hidden-face removal (hidden_faces.cpp) ---
  // 0x4407C0 EditorOutModel_RemoveAllHiddenFaces: the piece against each listed neighbour.
  void out_remove_hidden(std::uint32_t piece);
  // 0x4402F0 EditorOutModel_HideAgainst: A's output nodes against B's.
  void out_hide_against(std::uint32_t a, std::uint32_t b, std::uint32_t side);
  // 0x4403C0 EditorOutModel_HidePair: the overlap of two faces that look at
  // each other across the side, taken off both; faces left too small are hidden.
  void out_hide_pair(std::uint32_t a, std::uint32_t b, std::uint32_t m, std::uint32_t l, std::uint32_t side);
  // 0x440E80 EditorOutModel_MarkHiddenFaces: hidden faces into bit 7 of the model data's face flags.
  void out_mark_faces(std::uint32_t piece, std::uint32_t mark, std::uint32_t owner, std::uint32_t side);

  // --- Model data of piece objects (model_data.cpp) ---
  // 0x440920 EditorOutModel_SetModelDataSize: the faces kept and the bytes of
  // the piece's model data; `drop` leaves out the faces found covered.
  std::uint32_t out_data_size(std::uint32_t piece, std::uint8_t drop);
  // 0x4409E0 LevelGen_LoadModelDescriptor: the piece's model data at the
  // destination, turned, its faces classed for the theme and lit by the park
  // lights; the size `out_data_size` gave.
  std::uint32_t out_create_data(std::uint32_t piece, std::uint32_t destination, std::uint8_t drop);

  mathkit::MathKit math{bridge.memory, bridge.services};  // the squares of the light distances

 private:
  // The row of a piece in the current theme's column, with the assertion of
  // `text` when it has none.
  std::int32_t theme_row(std::uint32_t id, std::uint32_t text);
  // A point or polygon record copied whole into a new block.
  std::uint32_t copy_point(std::uint32_t point, std::string_view routine);
  std::uint32_t new_poly(std::string_view routine);
  // Frees the points strictly between `from` and `to`, following the links.
  void free_between(std::uint32_t from, std::uint32_t to);
  // `survivor` takes over the link, owner tag and attribute of `gone`, which is freed.
  void take_over(std::uint32_t survivor, std::uint32_t gone);
  // Whether two measured boxes meet within 6 on every axis.
  bool boxes_meet(std::uint32_t a, std::uint32_t b);
};

}  // namespace plankrun::runtime::genobjs
