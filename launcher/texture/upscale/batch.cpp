// The two ways of a batch: pixel repetition in the launcher, and the outside
// model with its prepared inputs and finished results.

#include "launcher/texture/upscale/batch.h"

#include "launcher/texture/upscale/image_ops.h"
#include "shared/process/text_paths.h"

namespace bowlside2::upscale {

namespace fs = std::filesystem;

namespace {

// The model's fixed factor.
constexpr int kModelScale = 4;

// A null `cancel` means the batch cannot be cancelled, so callers may pass none.
bool cancel_set(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(); }

// The ending is joined on as text, so a dot inside a key stays part of the name, and `key + "_a"`
// names the alpha picture beside the colour one.
fs::path picture_path(const fs::path& folder, const std::string& name) { return folder / (name + ".png"); }

// A failed write goes into the report and adds nothing to the totals. A size that cannot be read
// afterwards leaves `bytes` short, but the picture still counts as written.
void write_result(Report& report, const fs::path& path, const png::Image& image, bool alpha) {
  std::string error;
  if (!png::write(path, image, alpha, error)) {
    report.fail(utf8_of(path.filename()) + ": " + error);
    return;
  }
  ++report.written;
  std::error_code size_error;
  const std::uintmax_t size = fs::file_size(path, size_error);
  if (!size_error) report.bytes += size;
}

// A texture whose inputs went to the model.
struct Prepared {
  // Not owned: it points at the caller's job, which has to outlive the batch.
  const Job* job;
  png::Image source;
  // The source with colour filled in under its alpha-0 pixels. It is both what the model is fed
  // and the reference `finish` pulls the result's colours back to, so the two must stay the same
  // picture.
  png::Image bled;
  bool has_alpha;
  bool tile;
};

// The model way's picture of `name`, cut to the texture's size at the final
// scale; false when it is missing or not exactly 4x the padded input.
bool read_model_picture(const fs::path& folder, const std::string& name, const Prepared& texture, int border,
                        int scale, png::Image& picture, std::string& error) {
  // With a 64 pixel wide source and a border of 16, the model was given 96 pixels and must return
  // 384. Cropping 4 * 16 = 64 from each side leaves 256, which is 4 * 64; a final scale of 2 then
  // halves that to 128.
  const int width = kModelScale * (texture.source.width + 2 * border);
  const int height = kModelScale * (texture.source.height + 2 * border);
  png::Image read;
  // A wrong size is refused before the crop, whose offsets hold for the exact size alone. It adds
  // no text of its own to `error`, which is why `finish` copes with an empty one.
  if (!png::read(picture_path(folder, name), read, error) || read.width != width || read.height != height)
    return false;
  picture = crop(read, kModelScale * border);
  // The model's factor is fixed, so scale 2 is made by averaging 2 x 2 blocks. Any other scale
  // passes through at 4x, so `scale` has to be 2 or 4 for the later steps to find a picture of the
  // size they expect.
  if (scale == 2) picture = box_down(picture, 2);
  return true;
}

// Both pictures are walked with one byte offset, so `alpha_from` must have the same width and
// height as `image`.
void set_alpha(png::Image& image, const png::Image& alpha_from) {
  for (std::size_t at = 3; at < image.pixels.size(); at += 4) image.pixels[at] = alpha_from.pixels[at];
}

void run_nearest(const std::vector<const Job*>& jobs, const fs::path& dump, const fs::path& out,
                 const Options& options, Report& report, const std::atomic<bool>* cancel) {
  for (const Job* job : jobs) {
    // Asked between textures, so a picture is either written whole or not begun, and those already
    // written stay in `out` and in the report.
    if (cancel_set(cancel)) {
      report.cancelled = true;
      return;
    }
    png::Image source;
    std::string error;
    if (!read_original(dump, options, job->key, source, error)) {
      report.fail(job->key + ": " + error);
      continue;
    }
    // Repetition creates no new alpha values, so the source alone tells whether the result needs
    // an alpha channel.
    write_result(report, picture_path(out, job->key), nearest(source, options.scale), has_transparency(source));
  }
}

// Writes the model's inputs of each job into `in`; the textures whose inputs
// are all there.
std::vector<Prepared> prepare(const std::vector<const Job*>& jobs, const fs::path& dump, const fs::path& in,
                              const Options& options, Report& report) {
  std::vector<Prepared> prepared;
  for (const Job* job : jobs) {
    // Everything but a plain clamp is padded by tiling, including "both" and an unknown wrap word
    // (code 0).
    Prepared texture{job, {}, {}, false, job->row.wrap != kWrapClamp};
    std::string error;
    if (!read_original(dump, options, job->key, texture.source, error)) {
      report.fail(job->key + ": " + error);
      continue;
    }
    texture.has_alpha = has_transparency(texture.source);
    // The model's input is written without alpha, which lays bare whatever colour sits under the
    // transparent pixels. Bleeding replaces it with nearby visible colour, so that it does not
    // smear into the visible edges.
    texture.bled = texture.has_alpha ? bleed(texture.source) : texture.source;
    if (!png::write(picture_path(in, job->key), pad(texture.bled, options.border, texture.tile), false, error)) {
      report.fail(job->key + ": " + error);
      continue;
    }
    // The condition has to mirror the branches of `finish`: the "_a" result is read back there for
    // just this case, a world texture with transparency whose alpha is not made by bicubic. A
    // texture that fails here is left out of `prepared`, so its colour result is not picked up
    // either.
    if (texture.has_alpha && job->cls == Class::world && !options.alpha_bicubic &&
        !png::write(picture_path(in, job->key + "_a"),
                    alpha_as_grey(pad(texture.source, options.border, texture.tile)), false, error)) {
      report.fail(job->key + ": " + error);
      continue;
    }
    prepared.push_back(std::move(texture));
  }
  return prepared;
}

// Turns the model's result of one texture into its pack picture.
void finish(const Prepared& texture, const fs::path& model_out, const fs::path& out, const Options& options,
            Report& report) {
  const std::string& key = texture.job->key;
  const int border = options.border, scale = options.scale;
  png::Image result;
  std::string error;
  if (!read_model_picture(model_out, key, texture, border, scale, result, error)) {
    report.fail(key + ": the model's picture is missing or not 4x" + (error.empty() ? "" : " (" + error + ")"));
    return;
  }
  // Done before the alpha is set and against the bled source, so that blocks under transparent
  // pixels are matched to the filled colour and not to the hidden one.
  match_colour(result, texture.bled, scale);

  if (!texture.has_alpha) {
    // The result's own alpha is overwritten, whatever the model's picture held there.
    for (std::size_t at = 3; at < result.pixels.size(); at += 4) result.pixels[at] = 255;
  } else if (texture.job->cls == Class::two_d) {
    // Repeating the alpha keeps the hard edges of a 2D picture and brings in no in-between values.
    set_alpha(result, nearest(texture.source, scale));
  } else if (options.alpha_bicubic) {
    // The padding gives the cubic taps at the edge their tiled or repeated neighbours. It grows
    // with the picture, so at scale 2 and border 16 the crop takes 32 pixels per side.
    set_alpha(result, crop(bicubic(pad(texture.source, border, texture.tile), scale), scale * border));
  } else {
    png::Image grey;
    std::string alpha_error;
    if (!read_model_picture(model_out, key + "_a", texture, border, scale, grey, alpha_error)) {
      report.fail(key + ": the model's alpha picture is missing or not 4x");
      return;
    }
    // The model may return slightly different values in the three channels, so their rounded mean
    // becomes the alpha: 100, 101, 101 gives (302 + 1) / 3 = 101.
    for (std::size_t at = 0; at < result.pixels.size(); at += 4)
      result.pixels[at + 3] = static_cast<std::uint8_t>((grey.pixels[at] + grey.pixels[at + 1] + grey.pixels[at + 2] + 1) / 3);
  }
  write_result(report, picture_path(out, key), result, texture.has_alpha);
}

void run_model(const std::vector<const Job*>& jobs, const std::string& model, const fs::path& dump,
               const fs::path& out, const Options& options, const ModelRunner& runner, Report& report,
               const std::atomic<bool>* cancel) {
  const fs::path work = out / kWorkFolder;
  std::error_code ignored;
  // Leftovers of an earlier run have to go first, or an old picture in "out" could pass for this
  // run's result.
  fs::remove_all(work, ignored);
  fs::create_directories(work / "in", ignored);
  fs::create_directories(work / "out", ignored);

  const std::vector<Prepared> prepared = prepare(jobs, dump, work / "in", options, report);
  // `prepare` has already reported each texture it left out, so there is nothing to add and no
  // reason to start the upscaler.
  if (prepared.empty()) return;

  std::string error;
  // One run serves the whole batch, so its failure belongs to each prepared texture. The stop text
  // is tested together with the flag: a real failure that happens while a cancel is pending is
  // still reported as a failure.
  if (!runner(model, work / "in", work / "out", error)) {
    // A run the cancel stopped leaves its textures for the next start.
    if (cancel_set(cancel) && error == kUpscalerStopped) {
      report.cancelled = true;
      return;
    }
    for (std::size_t i = 0; i < prepared.size(); ++i) report.fail(model + ": " + error);
    return;
  }

  for (const Prepared& texture : prepared) {
    // Pictures finished before the cancel stay in `out`; the model's remaining results are dropped
    // with the work folder.
    if (cancel_set(cancel)) {
      report.cancelled = true;
      fs::remove_all(work, ignored);
      return;
    }
    finish(texture, work / "out", out, options, report);
  }
  fs::remove_all(work, ignored);
}

}  // namespace

bool read_original(const fs::path& dump, const Options& options, const std::string& key, png::Image& image,
                   std::string& error) {
  // The dumped picture is read even when a true-colour one exists, because its size decides
  // whether the other may take its place.
  if (!png::read(picture_path(dump, key), image, error)) return false;
  std::error_code ignored;
  if (options.true_colour_dir.empty()) return true;
  const fs::path true_colour = picture_path(options.true_colour_dir, key);
  if (!fs::is_regular_file(true_colour, ignored)) return true;
  png::Image full_colour;
  std::string unused;
  // Read into a picture of its own and moved over after all checks, so an unreadable or
  // differently sized true-colour file leaves the dumped picture in use without an error.
  if (png::read(true_colour, full_colour, unused) && full_colour.width == image.width &&
      full_colour.height == image.height)
    image = std::move(full_colour);
  return true;
}

void run_batch(const std::vector<const Job*>& jobs, const std::string& model, const fs::path& dump,
               const fs::path& out, const Options& options, const ModelRunner& runner, Report& report,
               const std::atomic<bool>* cancel) {
  // The "nearest" way needs neither the runner nor the work folder.
  if (model == "nearest")
    run_nearest(jobs, dump, out, options, report, cancel);
  else
    run_model(jobs, model, dump, out, options, runner, report, cancel);
}

}  // namespace bowlside2::upscale
