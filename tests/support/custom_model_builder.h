#pragma once
// Builds the guest data of a custom skater's definition region for tests: PSX
// model records (vertices, normals, seam flags, faces), a region record with
// its model table, scene materials and the material table of the region's
// file, and a part database's records. Everything is written in the retail
// layouts into guest memory, from a bump cursor the test chooses.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::testing::custom_model {

struct Entry {  // a vertex or normal
  std::int16_t x = 0, y = 0, z = 0;
  std::uint16_t pad = 0;
};

struct Face {
  std::uint32_t material = 0;  // guest address of a scene material
  std::uint16_t length = 32;   // record length; the low 2 bits are masked off by readers
  std::uint8_t flags = 0;      // 0x20: the material must match the variant word too
  std::uint32_t variant = 0;
};

struct Model {
  std::uint8_t flags = 0;  // 0x20: hidden
  std::vector<Entry> vertices;
  std::vector<Entry> normals;  // one per vertex when left empty
  std::vector<Face> faces;
};

struct Material {
  std::uint32_t checksum = 0;
  std::uint8_t left = 0, top = 0, right = 15, bottom = 15;
  std::uint32_t variant = 0;
};

class Builder {
 public:
  Builder(runtime::flat_memory::RetailMemory& memory, std::uint32_t cursor) : memory(memory), cursor(cursor) {}

  // A block of `size` zeroed bytes, 16-byte aligned.
  std::uint32_t reserve(std::uint32_t size);
  // A model record; its address.
  std::uint32_t model(const Model& m);
  // A scene material record (40 bytes); its address.
  std::uint32_t material(const Material& m);
  // Region record `slot` named `name` with the models' addresses in a table
  // whose word before it holds the count; its file block, when `file` is not
  // 0, is that address. The record's address.
  std::uint32_t region(std::uint32_t slot, const std::string& name, const std::vector<std::uint32_t>& models,
                       std::uint32_t file = 0);
  // The trailing tables of a file with `models` models: one word a model,
  // then the count and the material addresses. Its address.
  std::uint32_t material_table(std::uint32_t models, const std::vector<std::uint32_t>& materials);
  // Part record i of a part database: name, group, texture row, animation slot.
  void part(std::uint32_t database, std::uint32_t i, const std::string& name, std::uint32_t group,
            std::uint32_t row, std::int32_t animation_slot = 0);
  // A guest C string; its address.
  std::uint32_t text(const std::string& s);

  runtime::flat_memory::RetailMemory& memory;
  std::uint32_t cursor;
};

}  // namespace plankrun::testing::custom_model
