// Textures and palettes of the OpenGL table: a fixed table of 8191 texture
// records and 1023 palettes, a pool of OpenGL names made ahead, uploads in
// the six HAL formats (paletted ones expanded on the CPU, and again when
// their palette changes), coverage-keeping mip chains and the samplers of
// trilinear and anisotropic filtering. Everything is stored as RGBA8.
#include <cmath>
#include <cstring>
#include <new>

#include "video/gl_geometry.h"
#include "video/gl_state.h"

namespace plankrun::video::glr {

namespace {

// An id leads to a record in the Renderer's fixed tables, and a record counts as live while its
// OpenGL name is not 0. Creation takes a pooled name and reserves level 0; an update clips the
// rectangle, offers the upload to the texture pack and otherwise converts and uploads it. Palette
// changes merely raise a serial, which refresh_palette later compares to re-expand the kept
// indices. Whatever alters texels marks the mip chain stale for build_mips. Calls that change or
// delete a texture first flush queued draws, which would otherwise show the new texels.
const gl::Functions& g = gl::api;

struct UploadFormat {
  GLenum format;
  GLenum type;
  int bytes;
};

// The _REV types read a texel as one word with alpha in its top bits, so ARGB words go up without
// swapping bytes. Paletted formats do not get here, since video_texture_update returns before.
UploadFormat upload_format(std::uint32_t format) {
  switch (format) {
    case PN_TEXTURE_ARGB1555:
      return {GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2};
    case PN_TEXTURE_ARGB4444:
      return {GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2};
    case PN_TEXTURE_RGB565:
      return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2};
    default:
      return {GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4};
  }
}

bool paletted(std::uint32_t format) { return format == PN_TEXTURE_INDEX8 || format == PN_TEXTURE_INDEX4; }

void allocate_level0(int width, int height) {
  g.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
}

// Expands the whole index buffer through the palette and uploads level 0.
void expand_and_upload(Texture& texture, std::uint32_t palette_id) {
  const Palette& palette = renderer().palettes[palette_id];
  std::vector<std::uint32_t> texels;
  try {
    texels.resize(texture.indices.size());
  } catch (const std::bad_alloc&) {
    // The palette serial is left as it was, so refresh_palette tries again while the two still
    // differ.
    return;  // the upload is skipped
  }
  glgeo::expand_indices(texture.indices.data(), texture.indices.size(), palette.entries.data(), texels.data());
  g.glBindTexture(GL_TEXTURE_2D, texture.name);
  g.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    texels.data());
  // Marks the texels as expanded with this state of the palette, which stops refresh_palette from
  // repeating the work.
  texture.palette_serial = palette.serial;
  texture.mips_stale = true;
}

// Id 0 means no palette, and slot 0 of the table is not handed out.
bool valid_palette(std::uint32_t id) { return id >= 1 && id <= kMaxPalettes; }

// Level 0 as 0xAARRGGBB words, empty when the buffer cannot be had.
std::vector<std::uint32_t> read_level0(const Texture& texture, int width, int height) {
  std::vector<std::uint32_t> texels;
  try {
    texels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  } catch (const std::bad_alloc&) {
    return {};
  }
  g.glBindTexture(GL_TEXTURE_2D, texture.name);
  g.glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
  return texels;
}

bool has_extension(const char* name) {
  GLint count = 0;
  g.glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* extension = reinterpret_cast<const char*>(g.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    // The whole name is compared, so a longer extension that begins with the same text does not
    // match.
    if (extension != nullptr && std::strcmp(extension, name) == 0) return true;
  }
  return false;
}

// Depends on r.supersample, which wanted_target sets, so a new target size can change the bias and
// make ensure_samplers rebuild.
float sampler_bias() {
  const Renderer& r = renderer();
  return glgeo::lod_bias(r.options.lod_bias, r.supersample);
}

}  // namespace

// The one check of ids from outside: 0, an id past the table and a free slot all give null. The
// pointer stays within the fixed table, but its slot may be reused after a destroy.
Texture* live_texture(std::uint32_t id) {
  if (id < 1 || id > kMaxTextures) return nullptr;
  Texture& texture = renderer().textures[id];
  return texture.name != 0 ? &texture : nullptr;
}

// Generates just the missing names, in a single call, and writes them behind the ones still
// unused.
void top_up_name_pool() {
  Renderer& r = renderer();
  if (r.name_pool.size() >= kNamePool) return;
  const std::size_t have = r.name_pool.size();
  r.name_pool.resize(kNamePool);
  g.glGenTextures(static_cast<GLsizei>(kNamePool - have), r.name_pool.data() + have);
}

// Does nothing for textures without kept indices, without a palette, or already expanded with the
// palette's present serial. The upper bound keeps the id within the palette table.
void refresh_palette(Texture& texture) {
  if (texture.indices.empty() || texture.palette >= 1024) return;
  Renderer& r = renderer();
  if (texture.palette == 0 || r.palettes[texture.palette].serial == texture.palette_serial) return;
  // Draws already queued belong to the old colours and must go out before the texels change.
  flush_draws();
  expand_and_upload(texture, texture.palette);
  r.stats.palette_reuploads++;
}

// The field remembers the answer: 0 is not yet known, 1 a cut-out, 2 not. Only a mix of fully
// opaque and fully clear texels counts: 10 opaque and 6 clear of 16 give 1, while 16 opaque, or a
// single alpha of 128, give 2.
bool is_cutout(Texture& texture) {
  if (texture.cutout != 0) return texture.cutout == 1;
  const std::vector<std::uint32_t> texels = read_level0(texture, texture.width, texture.height);
  std::size_t opaque = 0;
  std::size_t clear = 0;
  for (std::uint32_t t : texels) {
    const std::uint32_t alpha = t >> 24;
    opaque += alpha == 255;
    clear += alpha == 0;
  }
  texture.cutout = !texels.empty() && opaque + clear == texels.size() && opaque > 0 && clear > 0 ? 1 : 2;
  return texture.cutout == 1;
}

// Levels 1.. of the bound texture, from its own texels.
void build_mips(Texture& texture) {
  Renderer& r = renderer();
  const std::uint64_t start = now_us();
  const std::vector<std::uint32_t> texels = read_level0(texture, texture.stored_width, texture.stored_height);
  bool kept_coverage = false;
  // The game's own texels are a candidate when every alpha is 0 or 255; a
  // pack picture (whose edges may be smooth) when the game's upload it
  // replaces was a cut-out.
  if (!texels.empty() && (!texture.shows_pack || texture.cutout == 1)) {
    std::size_t opaque = 0;
    bool binary = true;
    for (std::uint32_t t : texels) {
      const std::uint32_t alpha = t >> 24;
      // For the game's binary alpha this is the same as counting 255; the threshold matters for a
      // pack picture with smooth edges.
      opaque += alpha >= 128;
      binary = binary && (alpha == 0 || alpha == 255);
    }
    const bool candidate = texture.shows_pack || binary;
    // A single texel has no smaller levels, and a fully opaque or fully clear texture has no
    // coverage to preserve.
    if (candidate && texels.size() >= 2 && opaque != 0 && opaque != texels.size()) {
      const std::vector<glgeo::MipLevel> levels =
          glgeo::coverage_mips(texels.data(), texture.stored_width, texture.stored_height, opaque);
      g.glBindTexture(GL_TEXTURE_2D, texture.name);
      for (std::size_t i = 0; i < levels.size(); ++i) {
        // Level 0 stays as it is, so the first computed level becomes level 1.
        g.glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, levels[i].width, levels[i].height, 0,
                       GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, levels[i].texels.data());
      }
      kept_coverage = true;
      r.stats.cutout_mip_chains++;
    }
    // Stores the answer is_cutout would otherwise read the texture back for. A pack picture keeps
    // the value taken from the game's upload.
    if (!texture.shows_pack) texture.cutout = kept_coverage ? 1 : 2;
  }
  // Works on whichever texture is bound, not on the record passed in.
  if (!kept_coverage) g.glGenerateMipmap(GL_TEXTURE_2D);
  texture.mips_stale = false;
  r.stats.mip_chains++;
  r.stats.mip_time_us += now_us() - start;
}

// Six samplers, chosen by index: odd ones repeat and even ones clamp; 0 and 1 are nearest, 2 and 3
// linear, 4 and 5 trilinear. So 3 is linear with repeat and 4 trilinear with clamp. They are
// rebuilt only when the anisotropy or the bias has changed.
void ensure_samplers() {
  Renderer& r = renderer();
  const float bias = sampler_bias();
  if (r.samplers_exist && r.sampler_anisotropy == r.options.anisotropy && r.sampler_bias == bias) return;
  // The driver is asked once; release_textures clears the flag so that a new context is asked
  // again.
  if (!r.anisotropy_checked) {
    r.anisotropy_checked = true;
    if (has_extension("GL_EXT_texture_filter_anisotropic") || has_extension("GL_ARB_texture_filter_anisotropic")) {
      GLfloat limit = 1.0f;
      g.glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &limit);
      if (limit > 1.0f) r.anisotropy_limit = limit;
    }
  }
  if (r.samplers_exist) g.glDeleteSamplers(6, r.samplers.data());
  g.glGenSamplers(6, r.samplers.data());
  for (int i = 0; i < 6; ++i) {
    const GLuint sampler = r.samplers[i];
    const GLint wrap = (i & 1) != 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    const GLint mag = i < 2 ? GL_NEAREST : GL_LINEAR;
    const GLint min = i < 2 ? GL_NEAREST : (i < 4 ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
    g.glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, min);
    g.glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, mag);
    g.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    g.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    if (i >= 4) {
      // The smaller of limit and wish counts: 16 asked with a limit of 8 gives 8. At 1 or below
      // the parameter is not set, since it is an error on a driver without the extension.
      const float anisotropy = std::min(r.anisotropy_limit, static_cast<float>(r.options.anisotropy));
      if (anisotropy > 1.0f) g.glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY, anisotropy);
      if (bias != 0.0f) g.glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, bias);
    }
  }
  r.samplers_exist = true;
  r.sampler_anisotropy = r.options.anisotropy;
  r.sampler_bias = bias;
}

// Pooled names belong to no record yet, so they are deleted apart from the table. Resetting the
// records also frees the kept indices, and ids handed out before stop being live.
void release_textures() {
  Renderer& r = renderer();
  if (!r.name_pool.empty()) g.glDeleteTextures(static_cast<GLsizei>(r.name_pool.size()), r.name_pool.data());
  r.name_pool.clear();
  for (Texture& texture : r.textures) {
    if (texture.name != 0) g.glDeleteTextures(1, &texture.name);
    texture = Texture{};
  }
  for (Palette& palette : r.palettes) palette = Palette{};
  if (r.samplers_exist) g.glDeleteSamplers(6, r.samplers.data());
  r.samplers_exist = false;
  r.anisotropy_checked = false;
  r.anisotropy_limit = 1.0f;
}

}  // namespace plankrun::video::glr

namespace plankrun::video {

using namespace glr;

// Gives the lowest free id, or 0 for a bad description, no context, a full table or no memory. The
// new texture's contents are undefined until the first update.
std::uint32_t video_texture_create(const PnHalTextureDesc* desc) {
  Renderer& r = renderer();
  if (desc == nullptr || r.context == nullptr || desc->width <= 0 || desc->height <= 0) return 0;
  flush_draws();
  std::uint32_t id = 1;
  while (id <= kMaxTextures && r.textures[id].name != 0) ++id;
  if (id > kMaxTextures) return 0;
  r.created_this_frame++;
  r.calm_frames = 0;
  // A fallback for an empty pool; otherwise creation costs no call for a name.
  if (r.name_pool.empty()) top_up_name_pool();
  Texture& texture = r.textures[id];
  texture = Texture{};
  if (paletted(desc->format)) {
    try {
      // Done before a name is taken: when memory runs out the record still has name 0, so the slot
      // stays free and no name is lost. One byte is kept per texel for 4-bit formats as well.
      texture.indices.assign(static_cast<std::size_t>(desc->width) * static_cast<std::size_t>(desc->height), 0);
    } catch (const std::bad_alloc&) {
      set_error("no memory for the texture's indices");
      return 0;
    }
  }
  texture.name = r.name_pool.back();
  r.name_pool.pop_back();
  gl::api.glBindTexture(GL_TEXTURE_2D, texture.name);
  allocate_level0(desc->width, desc->height);
  texture.width = desc->width;
  texture.height = desc->height;
  texture.format = desc->format;
  texture.palette = desc->palette;
  // A fresh serial on creation keeps a picture queued for an earlier texture with this id from
  // being applied to the new one.
  texture.upload_serial = ++r.upload_serial;
  texture.stored_width = desc->width;
  texture.stored_height = desc->height;
  r.stats.textures_created++;
  return id;
}

// The rectangle is clipped to the texture first: an update reaching outside
// it would otherwise write past the index buffer of a paletted texture.
void video_texture_update(std::uint32_t id, const PnHalRect* rect, const void* pixels, std::int32_t pitch) {
  Texture* texture = live_texture(id);
  if (texture == nullptr || rect == nullptr || pixels == nullptr) return;
  Renderer& r = renderer();
  flush_draws();
  // Raised before the clipping, so even an update that falls wholly outside makes a queued pack
  // picture outdated.
  texture->upload_serial = ++r.upload_serial;
  PnHalRect area{};
  int skip_x = 0;
  int skip_y = 0;
  if (!glgeo::clip_to_texture(*rect, texture->width, texture->height, &area, &skip_x, &skip_y)) return;
  // Tested on the caller's rectangle, not the clipped one: an oversized rectangle covers the
  // texture but its rows do not match the texture's layout.
  const bool full = rect->x == 0 && rect->y == 0 && rect->width == texture->width && rect->height == texture->height;
  const std::size_t packed = static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) *
                             static_cast<std::size_t>(lamps::texel_bytes(texture->format));
  UploadKey key(texture->width, texture->height, texture->format, pixels, packed);
  if (r.lamp_textures.detection && full) lit_classify(*texture, pixels, pitch, key);
  if (r.pack_folders[0] != '\0') {
    if (pack_lookup(id, *texture, *rect, pixels, pitch, key)) return;
    // Level 0 still has the picture's size, which may be larger than the game's. It goes back to
    // the game's size first, or the partial uploads below would fill just a corner of it.
    if (texture->shows_pack) {
      pack_forget_picture(*texture);
      gl::api.glBindTexture(GL_TEXTURE_2D, texture->name);
      allocate_level0(texture->width, texture->height);
      texture->stored_width = texture->width;
      texture->stored_height = texture->height;
      texture->mips_stale = true;
    }
  }
  // Rows cut off at the top are skipped here; a rectangle at y = -2 loses two rows, or 2 * pitch
  // bytes. Columns follow separately, since a 4-bit texel does not start on a byte of its own.
  const auto* source = static_cast<const std::uint8_t*>(pixels) + static_cast<std::int64_t>(skip_y) * pitch;
  const gl::Functions& g = gl::api;
  if (paletted(texture->format)) {
    glgeo::store_indices(texture->indices.data(), texture->width, area, source, pitch,
                         texture->format == PN_TEXTURE_INDEX4, skip_x);
    // Without a valid palette the indices are kept but nothing is drawn from them yet.
    if (valid_palette(texture->palette)) expand_and_upload(*texture, texture->palette);
    texture->mips_stale = true;
    return;
  }
  const UploadFormat f = upload_format(texture->format);
  source += static_cast<std::int64_t>(skip_x) * f.bytes;
  g.glBindTexture(GL_TEXTURE_2D, texture->name);
  // One call will do when the rows lie back to back and no columns were clipped, such as 64 texels
  // of 2 bytes with a pitch of 128. Otherwise it goes row by row, which leaves the global unpack
  // state alone.
  if (pitch == f.bytes * rect->width && skip_x == 0 && area.width == rect->width) {
    g.glTexSubImage2D(GL_TEXTURE_2D, 0, area.x, area.y, area.width, area.height, f.format, f.type, source);
  } else {
    for (int row = 0; row < area.height; ++row) {
      g.glTexSubImage2D(GL_TEXTURE_2D, 0, area.x, area.y + row, area.width, 1, f.format, f.type,
                        source + static_cast<std::int64_t>(row) * pitch);
    }
  }
  texture->mips_stale = true;
}

void video_texture_destroy(std::uint32_t id) {
  Texture* texture = live_texture(id);
  if (texture == nullptr) return;
  flush_draws();
  // Comes before the record is cleared, because it needs the stored size. A pack job still queued
  // for this id is dropped later by pack_apply_finished.
  pack_forget_picture(*texture);
  gl::api.glDeleteTextures(1, &texture->name);  // the name does not go back to the pool
  *texture = Texture{};
}

std::uint32_t video_palette_create(std::uint32_t entries) {
  Renderer& r = renderer();
  for (std::uint32_t id = 1; id <= kMaxPalettes; ++id) {
    Palette& palette = r.palettes[id];
    if (palette.in_use != 0) continue;
    palette = Palette{};
    palette.in_use = 1;
    // The tables hold 256 colours, so a larger request is cut to that.
    palette.count = std::min<std::uint32_t>(entries, 256);
    return id;
  }
  return 0;
}

// A changed palette takes effect at the next draw of a texture that uses it.
void video_palette_update(std::uint32_t id, std::uint32_t first, std::uint32_t count, const std::uint32_t* colours) {
  if (!valid_palette(id)) return;
  Palette& palette = renderer().palettes[id];
  if (palette.in_use == 0) return;
  if (first < 256 && count > 0 && colours != nullptr) {
    // Limits the copy to the end of the table: first 250 with count 10 copies 6 colours. Testing
    // first < 256 beforehand keeps the subtraction from wrapping.
    const std::uint32_t n = std::min<std::uint32_t>(count, 256 - first);
    std::memcpy(palette.entries.data() + first, colours, n * sizeof(std::uint32_t));
  }
  // No texture is touched here; the changed serial is what refresh_palette notices, so several
  // updates between two draws cost one expansion.
  palette.serial++;
}

// Just frees the slot. The colours stay until video_palette_create reuses it, and textures keep
// the texels already expanded.
void video_palette_destroy(std::uint32_t id) {
  if (valid_palette(id)) renderer().palettes[id].in_use = 0;
}

}  // namespace plankrun::video
