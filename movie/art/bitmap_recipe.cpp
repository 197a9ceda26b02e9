// Bitmap recipes: coverage-antialiased rectangles with solid or gradient paint.
#include "movie/art/bitmap_recipe.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "movie/formats/gradient_stop.h"

namespace art {

namespace {

// Caps each side of the canvas. This keeps width*height*4 bytes well within zlib's uLong and lets
// pack_bitmap narrow the sides to 16 bits.
constexpr int kMaxSide = 4096;
// A 4 by 4 grid gives 16 samples a pixel, so coverage moves in steps of 1/16.
constexpr int kSubsamples = 4;  // per axis, for coverage

// An axis-aligned rectangle in pixel units with corner radius r; r 0 is a plain rectangle.
struct RoundRect {
    double x = 0, y = 0, w = 0, h = 0, r = 0;
    // Clamps the point into the rectangle shrunk by the radius and tests its distance from that
    // clamped point. Limiting the radius to half a side keeps the shrunk rectangle from turning
    // inside out. Example: box 0,0,10,10 with r 3 and point (0.5,0.5) clamps to (3,3); 2.5²+2.5² =
    // 12.5 > 9, so the corner point is outside. With r 0 every point within the edges is inside,
    // edges included.
    bool contains(double px, double py) const {
        if (px < x || py < y || px > x + w || py > y + h) return false;
        double radius = std::min({r, w / 2, h / 2});
        double cx = std::clamp(px, x + radius, x + w - radius);
        double cy = std::clamp(py, y + radius, y + h - radius);
        double dx = px - cx, dy = py - cy;
        return dx * dx + dy * dy <= radius * radius;
    }
    // Pixel (px,py) spans [px,px+1) on each axis and is sampled at the centres of its 16 subcells.
    // Example: a rectangle ending at x 2.5 covers pixel 2 at samples 2.125 and 2.375 but not 2.625
    // or 2.875, so its coverage is 0.5.
    double coverage(int px, int py) const {
        int inside = 0;
        for (int sy = 0; sy < kSubsamples; ++sy)
            for (int sx = 0; sx < kSubsamples; ++sx)
                inside += contains(px + (sx + 0.5) / kSubsamples, py + (sy + 0.5) / kSubsamples);
        return inside / double(kSubsamples * kSubsamples);
    }
};

// Solid paint returns its colour. Gradients map the pixel's coordinate along their axis from
// `from` to `to` onto ratios 0..255 and interpolate between `stops`, which parse_paint leaves
// non-empty and non-falling.
struct Paint {
    enum class Kind { Solid, Horizontal, Vertical } kind = Kind::Solid;
    swf::Rgba colour;
    double from = 0, to = 1;
    std::vector<swf::GradientStop> stops;

    swf::Rgba at(double px, double py) const {
        if (kind == Kind::Solid) return colour;
        double along = kind == Kind::Horizontal ? px : py;
        // Example: from 10, to 30, coordinate 20 gives 0.5*255 = 127.5. When from > to the
        // division flips the direction, and coordinates outside the span clamp to the end stops.
        double ratio = std::clamp((along - from) / (to - from), 0.0, 1.0) * 255.0;
        // Ratios at or below the first stop take its colour; those above the last stop fall
        // through the loop and take the last colour.
        if (ratio <= stops.front().ratio) return stops.front().color;
        for (std::size_t i = 1; i < stops.size(); ++i) {
            if (ratio <= stops[i].ratio) {
                const auto& a = stops[i - 1];
                const auto& b = stops[i];
                // Two stops with the same ratio make a hard edge: t 1 takes the later stop.
                // Example: black at 0 and white at 255, ratio 127.5 gives t 0.5, and each colour
                // channel becomes lround(0+255*0.5) = 128.
                double t = b.ratio == a.ratio ? 1.0 : (ratio - a.ratio) / (b.ratio - a.ratio);
                auto mix = [t](int p, int q) {
                    return static_cast<std::uint8_t>(std::lround(p + (q - p) * t));
                };
                return swf::Rgba{mix(a.color.r, b.color.r), mix(a.color.g, b.color.g),
                                 mix(a.color.b, b.color.b), mix(a.color.a, b.color.a)};
            }
        }
        return stops.back().color;
    }
};

// Peeks first so that a plain colour word is not consumed as a gradient keyword. A gradient takes
// every remaining token as a stop, so PAINT must end its statement.
base::Result<Paint> parse_paint(ArgReader& args) {
    Paint paint;
    std::string first = args.peek();
    if (first == "hgrad" || first == "vgrad") {
        (void)args.word("paint");
        paint.kind = first == "hgrad" ? Paint::Kind::Horizontal : Paint::Kind::Vertical;
        paint.from = TRY(args.number("gradient start"));
        paint.to = TRY(args.number("gradient end"));
        // Equal ends would divide by zero in Paint::at.
        if (paint.from == paint.to) return args.error_at_previous("gradient start equals its end");
        int previous = -1;
        while (!args.done()) {
            std::size_t at = args.index();
            std::string word = TRY(args.word("stop"));
            std::optional<swf::GradientStop> stop = formats::parse_gradient_stop(word);
            // Stops may repeat a ratio but not fall; previous starts at -1 so the first stop may
            // be 0.
            if (!stop || stop->ratio < previous) {
                return error_at(args.statement().where(at),
                                "expected a stop RATIO:#RRGGBB[AA] with rising whole ratios "
                                "0..255, found '" +
                                    word + "'");
            }
            previous = stop->ratio;
            paint.stops.push_back(*stop);
        }
        if (paint.stops.empty()) return args.error("a gradient needs at least one stop");
        return paint;
    }
    paint.colour = TRY(args.colour("paint colour"));
    TRY(args.expect_end());
    return paint;
}

// Reads X Y W H, plus R when rounded (rrect and clip). A radius larger than half a side is
// accepted; RoundRect::contains limits it.
base::Result<RoundRect> parse_box(ArgReader& args, bool rounded) {
    RoundRect box;
    box.x = TRY(args.number("x"));
    box.y = TRY(args.number("y"));
    box.w = TRY(args.number("width"));
    box.h = TRY(args.number("height"));
    if (box.w <= 0 || box.h <= 0)
        return args.error_at_previous("width and height must be positive");
    if (rounded) {
        box.r = TRY(args.number("corner radius"));
        if (box.r < 0) return args.error_at_previous("corner radius must not be negative");
    }
    return box;
}

// Source-over compositing on straight colours, with coverage scaling the source alpha. Example:
// opaque red at coverage 0.5 over transparent black gives sa 0.5, da 0, out_a 0.5; red stays
// 255*0.5/0.5 = 255 and alpha becomes lround(127.5) = 128, so edges fade in alpha instead of
// darkening. Returning on sa <= 0 also keeps out_a from being 0 in the division.
void blend(swf::Rgba& dst, swf::Rgba src, double coverage) {
    double sa = src.a / 255.0 * coverage;
    if (sa <= 0) return;
    double da = dst.a / 255.0;
    double out_a = sa + da * (1 - sa);
    auto channel = [&](std::uint8_t s, std::uint8_t d) {
        double value = (s * sa + d * da * (1 - sa)) / out_a;
        return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    };
    dst = swf::Rgba{channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b),
                    static_cast<std::uint8_t>(std::lround(out_a * 255))};
}

}  // namespace

// Runs the statements from `first` in order. Each shape blends over what earlier ones drew, and a
// clip stays in force until noclip or the next clip, which replaces it rather than intersecting
// with it. size must come before any other statement and only once.
base::Result<Canvas> paint_recipe(const std::vector<Statement>& statements, std::size_t first) {
    Canvas canvas;
    std::optional<RoundRect> clip;
    for (std::size_t i = first; i < statements.size(); ++i) {
        const Statement& statement = statements[i];
        ArgReader args(statement);
        const std::string& keyword = statement.keyword();
        if (keyword == "size") {
            // A non-zero width marks size as already given; its range guarantees at least 1.
            if (canvas.width) return error_at(statement.where(0), "size is given twice");
            canvas.width = static_cast<int>(TRY(args.integer("width", 1, kMaxSide)));
            canvas.height = static_cast<int>(TRY(args.integer("height", 1, kMaxSide)));
            TRY(args.expect_end());
            // Every pixel starts transparent black.
            canvas.pixels.assign(std::size_t(canvas.width) * canvas.height, swf::Rgba{0, 0, 0, 0});
            continue;
        }
        if (!canvas.width) return error_at(statement.where(0), "a bitmap recipe starts with size");
        if (keyword == "clip") {
            clip = TRY(parse_box(args, true));
            TRY(args.expect_end());
        } else if (keyword == "noclip") {
            TRY(args.expect_end());
            clip.reset();
        } else if (keyword == "rect" || keyword == "rrect") {
            RoundRect box = TRY(parse_box(args, keyword == "rrect"));
            Paint paint = TRY(parse_paint(args));
            // Only pixels overlapping the box's bounds within the canvas are visited. Example: x
            // -2.5 and width 5 give x0 = max(0,-3) = 0 and x1 = ceil(2.5) = 3. A box wholly off
            // the canvas visits none.
            int x0 = std::max(0, static_cast<int>(std::floor(box.x)));
            int y0 = std::max(0, static_cast<int>(std::floor(box.y)));
            int x1 = std::min(canvas.width, static_cast<int>(std::ceil(box.x + box.w)));
            int y1 = std::min(canvas.height, static_cast<int>(std::ceil(box.y + box.h)));
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    double coverage = box.coverage(x, y);
                    // Multiplying the two coverages treats the shape and the clip as independent
                    // within the pixel.
                    if (clip) coverage *= clip->coverage(x, y);
                    if (coverage <= 0) continue;
                    // Paint is sampled at the pixel's centre, one colour a pixel.
                    blend(canvas.pixels[std::size_t(y) * canvas.width + x],
                          paint.at(x + 0.5, y + 0.5), coverage);
                }
            }
        } else {
            return error_at(statement.where(0), "unknown bitmap statement '" + keyword +
                                                    "' (size, clip, noclip, rect, rrect)");
        }
    }
    // With no size the error points at the first statement. From parse_character that is the
    // character header line, or a default Where when there are no statements.
    if (!canvas.width) {
        Where where;
        if (!statements.empty()) where = statements.front().where(0);
        return error_at(where, "a bitmap recipe needs a size");
    }
    return canvas;
}

// Packs straight RGBA as premultiplied bytes in A, R, G, B order, rounding to nearest. Example:
// channel 255 at alpha 128 becomes (255*128+127)/255 = 128.
base::Result<swf::DefineBitsLossless> pack_bitmap(const Canvas& canvas, swf::CharacterId id) {
    std::vector<std::uint8_t> raw;
    raw.reserve(canvas.pixels.size() * 4);
    for (const swf::Rgba& p : canvas.pixels) {
        auto premultiply = [&p](std::uint8_t c) {
            return static_cast<std::uint8_t>((c * p.a + 127) / 255);
        };
        raw.push_back(p.a);
        raw.push_back(premultiply(p.r));
        raw.push_back(premultiply(p.g));
        raw.push_back(premultiply(p.b));
    }
    // compressBound gives the worst-case size. compress2 writes the real size back into `size`,
    // and the resize below trims to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return base::Error{"bitmap " + std::to_string(id) + ": cannot compress it"};
    }
    packed.resize(size);
    swf::DefineBitsLossless bitmap;
    // Version 2 with format 5 is the 32-bit-with-alpha variant the header describes. The sides fit
    // 16 bits because recipes cap them at kMaxSide.
    bitmap.version = 2;
    bitmap.id = id;
    bitmap.format = 5;
    bitmap.width = static_cast<std::uint16_t>(canvas.width);
    bitmap.height = static_cast<std::uint16_t>(canvas.height);
    bitmap.zlib_data = std::move(packed);
    return bitmap;
}

// The inverse of pack_bitmap, for format 5 only. The data must unpack to exactly width*height*4
// bytes; data that is short, too long or corrupt fails.
base::Result<Canvas> unpack_bitmap(const swf::DefineBitsLossless& bitmap) {
    if (bitmap.format != 5) return base::Error{"only 32-bit images are unpacked"};
    Canvas canvas;
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    std::vector<std::uint8_t> raw(std::size_t(bitmap.width) * bitmap.height * 4);
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &size, bitmap.zlib_data.data(),
                   static_cast<uLong>(bitmap.zlib_data.size())) != Z_OK ||
        size != raw.size()) {
        return base::Error{"the image data does not unpack to its size"};
    }
    canvas.pixels.resize(std::size_t(bitmap.width) * bitmap.height);
    for (std::size_t i = 0; i < canvas.pixels.size(); ++i) {
        std::uint8_t a = raw[i * 4];
        // Undoing premultiplication loses precision at low alpha. Zero alpha gives black. The
        // clamp to 255 covers data whose channel exceeds its alpha. Example: a 128, c 128 gives
        // (32640+64)/128 = 255.
        auto straight = [a](std::uint8_t c) {
            return a == 0 ? std::uint8_t{0}
                          : static_cast<std::uint8_t>(std::min(255, (c * 255 + a / 2) / a));
        };
        canvas.pixels[i] = swf::Rgba{straight(raw[i * 4 + 1]), straight(raw[i * 4 + 2]),
                                     straight(raw[i * 4 + 3]), a};
    }
    return canvas;
}

}  // namespace art
