/*
 * Lays out test records in guest memory by taking zeroed blocks at the cursor and then writing
 * single fields into them, so bytes that are not set stay zero. Records name each other by guest
 * address, so the pieces come first: materials before the models whose faces use them, models
 * before the region that lists them. Region and part records do not come from the cursor; their
 * addresses are computed from the slot or the database.
 */
#include "tests/support/custom_model_builder.h"

#include <cstring>

#include "runtime/create/custom_model_layout.h"

namespace plankrun::testing::custom_model {

namespace {

using namespace runtime::create::model;

// The size of T decides how many bytes are written, so callers name T where the argument's type is
// wider than the field.
template <typename T>
void put(runtime::flat_memory::RetailMemory& memory, std::uint32_t address, T value) {
  memory.write(address, &value, sizeof value);
}

}  // namespace

std::uint32_t Builder::reserve(std::uint32_t size) {
  // Rounds up to 16: a cursor of 0x1001 gives 0x1010, and 0x1010 stays. The end of a block is left
  // unrounded, since the next call does this.
  const std::uint32_t at = (cursor + 15) & ~std::uint32_t{15};
  cursor = at + size;
  const std::vector<std::uint8_t> zeros(size, 0);
  if (size != 0) memory.write(at, zeros.data(), zeros.size());
  return at;
}

std::uint32_t Builder::model(const Model& m) {
  std::vector<Entry> normals = m.normals;
  // The filled-in normals are zero entries. From here on the counts and sizes must use this list,
  // not m.normals, or the faces would land at the wrong offset.
  if (normals.empty()) normals.resize(m.vertices.size());
  std::uint32_t size = psx_model::kVertices + 8 * static_cast<std::uint32_t>(m.vertices.size() + normals.size());
  // Uses the same masked length that steps p in the face loop below, so the block fits the faces
  // as they are laid.
  for (const Face& f : m.faces) size += f.length & psx_model::kFaceLengthMask;
  const std::uint32_t at = reserve(size + 32);
  put<std::uint8_t>(memory, at + psx_model::kFlags, m.flags);
  put<std::uint16_t>(memory, at + psx_model::kVertexCount, static_cast<std::uint16_t>(m.vertices.size()));
  put<std::uint16_t>(memory, at + psx_model::kNormalCount, static_cast<std::uint16_t>(normals.size()));
  put<std::uint16_t>(memory, at + psx_model::kFaceCount, static_cast<std::uint16_t>(m.faces.size()));
  std::uint32_t p = at + psx_model::kVertices;
  // Normals follow the vertices directly. The cast gives both pointers one type, which the braced
  // list needs.
  for (const std::vector<Entry>* list : {&m.vertices, static_cast<const std::vector<Entry>*>(&normals)}) {
    for (const Entry& e : *list) {
      put(memory, p, e.x);
      put(memory, p + 2, e.y);
      put(memory, p + 4, e.z);
      put(memory, p + 6, e.pad);
      p += 8;
    }
  }
  for (const Face& f : m.faces) {
    put<std::uint8_t>(memory, p, f.flags);
    put<std::uint16_t>(memory, p + psx_model::kFaceLength, f.length);
    // The variant word ends at offset 32, so in a shorter face these two fields would spill into
    // the next record.
    if ((f.length & psx_model::kFaceLengthMask) >= 32) {
      put(memory, p + 16, f.material);
      put(memory, p + 28, f.variant);
    }
    p += f.length & psx_model::kFaceLengthMask;
  }
  return at;
}

std::uint32_t Builder::material(const Material& m) {
  const std::uint32_t at = reserve(40);
  put(memory, at + 0, m.left);
  put(memory, at + 1, m.top);
  put(memory, at + 10, m.right);
  put(memory, at + 11, m.bottom);
  put(memory, at + 12, m.variant);
  put(memory, at + 24, m.checksum);
  return at;
}

std::uint32_t Builder::region(std::uint32_t slot, const std::string& name, const std::vector<std::uint32_t>& models,
                              std::uint32_t file) {
  // The table address is one word into the block, past the count. With 2 models the block is 16
  // bytes: count at 0, entries at 4 and 8, and a zero word at 12.
  const std::uint32_t table = reserve(4 + 4 * static_cast<std::uint32_t>(models.size()) + 4) + 4;
  put(memory, table - 4, static_cast<std::uint32_t>(models.size()));
  for (std::uint32_t i = 0; i < models.size(); ++i) put(memory, table + 4 * i, models[i]);
  const std::uint32_t record = region_record(slot);
  // Clears whatever the slot held before; this must come ahead of the name and the fields.
  const std::vector<std::uint8_t> zeros(region::kSize, 0);
  memory.write(record, zeros.data(), zeros.size());
  memory.write(record, name.c_str(), name.size() + 1);
  put(memory, record + region::kModelTable, table);
  put(memory, record + region::kFileBlock, file);
  put<std::uint16_t>(memory, record + region::kModelCount, static_cast<std::uint16_t>(models.size()));
  return record;
}

std::uint32_t Builder::material_table(std::uint32_t models, const std::vector<std::uint32_t>& materials) {
  const std::uint32_t at = reserve(4 * models + 4 + 4 * static_cast<std::uint32_t>(materials.size()));
  // The words before the count, one a model, stay zero. With 2 models the count is at 8 and the
  // material addresses start at 12.
  put(memory, at + 4 * models, static_cast<std::uint32_t>(materials.size()));
  for (std::uint32_t i = 0; i < materials.size(); ++i) put(memory, at + 4 * models + 4 + 4 * i, materials[i]);
  return at;
}

void Builder::part(std::uint32_t database, std::uint32_t i, const std::string& name, std::uint32_t group,
                   std::uint32_t row, std::int32_t animation_slot) {
  const std::uint32_t record = part_record(database, i);
  // Unlike region, this does not clear the record first: bytes outside these fields keep what the
  // memory held.
  memory.write(record + part::kName, name.c_str(), name.size() + 1);
  put(memory, record + part::kGroup, group);
  put(memory, record + part::kTextureRow, row);
  put(memory, record + part::kAnimationSlot, animation_slot);
}

std::uint32_t Builder::text(const std::string& s) {
  const std::uint32_t at = reserve(static_cast<std::uint32_t>(s.size()) + 1);
  memory.write(at, s.c_str(), s.size() + 1);
  return at;
}

}  // namespace plankrun::testing::custom_model
