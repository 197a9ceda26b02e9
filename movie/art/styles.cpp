// Fill and line style parsing.
#include "movie/art/styles.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "movie/formats/gradient_stop.h"
#include "movie/formats/number.h"

namespace art {

namespace {

// Half the width of the gradient square in gradient units, so a gradient spans 32768 units from
// edge to edge.
constexpr double kGradientHalf = 16384.0;  // the gradient square runs -16384..16384

// a..d go into the matrix as given, and tx, ty are px converted to twips. The scale pair is set
// whenever the 2×2 part is not the identity, including when only b or c is non-zero, so a rotation
// always carries its scale. A pure translation leaves both scale and rotate unset.
swf::Matrix affine(double a, double b, double c, double d, double tx, double ty) {
    // a, d scale; b = rotate_skew0 (x into y'), c = rotate_skew1 (y into x').
    swf::Matrix m;
    if (a != 1.0 || d != 1.0 || b != 0.0 || c != 0.0) {
        m.scale = swf::Matrix::Scale{swf::Fixed16::from(a), swf::Fixed16::from(d)};
    }
    if (b != 0.0 || c != 0.0) {
        m.rotate = swf::Matrix::Rotate{swf::Fixed16::from(b), swf::Fixed16::from(c)};
    }
    m.translate_x = swf::twips_from_px(tx);
    m.translate_y = swf::twips_from_px(ty);
    return m;
}

// Reads options until the word "stops", then treats every remaining token as a stop. Options may
// repeat, and the last spread given wins.
base::Status parse_gradient_tail(ArgReader& args, swf::Gradient& gradient) {
    while (!args.done() && args.peek() != "stops") {
        std::string option = TRY(args.word("gradient option"));
        if (option == "pad") {
            gradient.spread = swf::SpreadMode::Pad;
        } else if (option == "reflect") {
            gradient.spread = swf::SpreadMode::Reflect;
        } else if (option == "repeat") {
            gradient.spread = swf::SpreadMode::Repeat;
        } else if (option == "linear-rgb") {
            gradient.interpolation = swf::InterpolationMode::Linear;
        } else {
            return args.error_at_previous("unknown gradient option '" + option +
                                          "' (pad, reflect, repeat, linear-rgb, stops)");
        }
    }
    // Running out of tokens before "stops" means the stop list is missing altogether.
    if (args.done()) return args.error("expected 'stops' and at least one ratio:colour stop");
    (void)args.word("stops");
    // Starting at -1 lets the first stop take any ratio. Later ratios may equal the previous one,
    // so 0, 128, 128, 255 is accepted, but 128 then 64 is not.
    int previous = -1;
    while (!args.done()) {
        std::size_t at = args.index();
        std::string word = TRY(args.word("stop"));
        std::optional<swf::GradientStop> stop = formats::parse_gradient_stop(word);
        if (!stop) {
            return error_at(args.statement().where(at),
                            "expected a gradient stop RATIO:#RRGGBB[AA] with a whole RATIO "
                            "0..255, found '" +
                                word + "'");
        }
        if (stop->ratio < previous) {
            return error_at(args.statement().where(at),
                            "stop ratios are whole numbers 0..255 in rising order");
        }
        previous = stop->ratio;
        gradient.stops.push_back(*stop);
    }
    // Reached when "stops" is the last token.
    if (gradient.stops.empty()) return args.error("a gradient needs at least one stop");
    if (gradient.stops.size() > 15) return args.error("a gradient holds at most 15 stops");
    return base::Ok{};
}

}  // namespace

// Maps the gradient square's x axis from -16384 to 16384 onto the segment, with its midpoint as
// translation and (dx, dy) as a scaled rotation. Example with 20 twips per px, from (0,0) to
// (100,0): dx = 2000/32768 ≈ 0.061 and the translation is (50,0) px = 1000 twips. Gradient x =
// -16384 then lands at 1000 - 0.061·16384 = 0 twips, the first point.
swf::Matrix linear_gradient_matrix(double x1, double y1, double x2, double y2) {
    double dx = (x2 - x1) * swf::kTwipsPerPixel / (2 * kGradientHalf);
    double dy = (y2 - y1) * swf::kTwipsPerPixel / (2 * kGradientHalf);
    return affine(dx, dy, -dy, dx, (x1 + x2) / 2, (y1 + y2) / 2);
}

// The square's radius of 16384 units becomes rx along the turned x axis and ry along the turned y
// axis. For example, rx = 50 px gives sx = 1000/16384, and 16384·sx = 1000 twips = 50 px. The
// matrix is a rotation by the angle applied after scaling x by sx and y by sy.
swf::Matrix radial_gradient_matrix(double cx, double cy, double rx, double ry, double angle_deg) {
    double angle = angle_deg * std::numbers::pi / 180.0;
    double sx = rx * swf::kTwipsPerPixel / kGradientHalf;
    double sy = ry * swf::kTwipsPerPixel / kGradientHalf;
    double cos_a = std::cos(angle), sin_a = std::sin(angle);
    return affine(sx * cos_a, sx * sin_a, -sy * sin_a, sy * cos_a, cx, cy);
}

// Reads the kind word first, then the kind's own arguments. A solid fill must end the statement,
// and each gradient kind ends with the option and stop tail.
base::Result<swf::FillStyle> parse_fill(ArgReader& args) {
    swf::FillStyle fill;
    std::string kind = TRY(args.word("fill kind (solid, linear, radial, focal, bitmap)"));
    if (kind == "solid") {
        fill.kind = swf::FillKind::Solid;
        fill.color = TRY(args.colour("fill colour"));
        TRY(args.expect_end());
    } else if (kind == "linear") {
        fill.kind = swf::FillKind::LinearGradient;
        double x1 = TRY(args.number("x1")), y1 = TRY(args.number("y1"));
        double x2 = TRY(args.number("x2")), y2 = TRY(args.number("y2"));
        // Equal points would make dx = dy = 0 and collapse the gradient matrix to nothing.
        if (x1 == x2 && y1 == y2)
            return args.error_at_previous("a linear gradient needs two points");
        fill.gradient.matrix = linear_gradient_matrix(x1, y1, x2, y2);
        TRY(parse_gradient_tail(args, fill.gradient));
    } else if (kind == "radial" || kind == "focal") {
        fill.kind =
            kind == "radial" ? swf::FillKind::RadialGradient : swf::FillKind::FocalRadialGradient;
        double cx = TRY(args.number("centre x")), cy = TRY(args.number("centre y"));
        double rx = TRY(args.number("radius"));
        // Defaults: a circle (ry = rx), no turn, and the focal point at the centre.
        double ry = rx, angle = 0, focus = 0;
        if (kind == "focal") {
            ry = TRY(args.number("second radius"));
            angle = TRY(args.number("angle"));
            focus = TRY(args.number("focal point (-1..1)"));
            if (focus < -1 || focus > 1) return args.error_at_previous("focal point lies in -1..1");
            fill.gradient.focal_point = swf::Fixed8::from(focus);
        } else {
            double value = 0;
            // The optional RY and then ANGLE are present only if the next token parses as a
            // number. A gradient option or "stops" ends them. value is only the probe's scratch
            // space.
            if (formats::parse_number(args.peek(), value)) {
                ry = TRY(args.number("second radius"));
                if (formats::parse_number(args.peek(), value)) angle = TRY(args.number("angle"));
            }
        }
        // Checked after every radius has been read, so the error points at the last number read,
        // not necessarily at the bad radius.
        if (rx <= 0 || ry <= 0) return args.error_at_previous("radii must be positive");
        fill.gradient.matrix = radial_gradient_matrix(cx, cy, rx, ry, angle);
        TRY(parse_gradient_tail(args, fill.gradient));
    } else if (kind == "bitmap") {
        // Bitmap ids are limited to 1..65535, so the cast to CharacterId keeps the value.
        long id = TRY(args.integer("bitmap id", 1, 65535));
        fill.bitmap_id = static_cast<swf::CharacterId>(id);
        std::string mode = TRY(args.word("clipped or repeating"));
        bool clipped;
        if (mode == "clipped") {
            clipped = true;
        } else if (mode == "repeating") {
            clipped = false;
        } else {
            return args.error_at_previous("expected clipped or repeating, found '" + mode + "'");
        }
        // Smoothing is on by default. The bitmap options may repeat, the last smooth or hard wins,
        // and a later matrix replaces an earlier one.
        bool smooth = true;
        double m[6] = {1, 0, 0, 1, 0, 0};
        while (!args.done()) {
            std::string option = TRY(args.word("bitmap option"));
            if (option == "smooth") {
                smooth = true;
            } else if (option == "hard") {
                smooth = false;
            } else if (option == "matrix") {
                for (double& v : m) v = TRY(args.number("matrix term"));
                // Only the four linear terms are bounded here; tx and ty are held only by
                // kMaxMagnitude in number(). A failure points at the last matrix term read, not at
                // the offending one.
                for (int i = 0; i < 4; ++i) {
                    // Scaled by 20 into 16.16 fixed point.
                    if (std::fabs(m[i]) > 1000) {
                        return args.error_at_previous("bitmap matrix terms lie in -1000..1000");
                    }
                }
            } else {
                return args.error_at_previous("unknown bitmap option '" + option +
                                              "' (smooth, hard, matrix)");
            }
        }
        // The four bitmap kinds come from the two independent choices, clipped or repeating and
        // smooth or hard.
        fill.kind = clipped ? (smooth ? swf::FillKind::ClippedBitmap
                                      : swf::FillKind::NonSmoothedClippedBitmap)
                            : (smooth ? swf::FillKind::RepeatingBitmap
                                      : swf::FillKind::NonSmoothedRepeatingBitmap);
        // Image pixels are 20 units of the fill space, like twips.
        const double k = swf::kTwipsPerPixel;
        // With the identity the 2×2 part becomes a scale of 20, so one image pixel covers one px.
        // The translation is still px here, and affine() turns it into twips.
        fill.bitmap_matrix = affine(m[0] * k, m[1] * k, m[2] * k, m[3] * k, m[4], m[5]);
    } else {
        return args.error_at_previous("unknown fill kind '" + kind +
                                      "' (solid, linear, radial, focal, bitmap)");
    }
    return fill;
}

// Width 0..255 px becomes at most 5100 twips, which fits the 16-bit field. Options are applied in
// order, so "miter" must follow "join miter". A later "join miter" resets the limit to 3.
base::Result<swf::LineStyle> parse_line(ArgReader& args) {
    swf::LineStyle line;
    double width = TRY(args.number("line width in px"));
    if (width < 0 || width > 255) return args.error_at_previous("line width must lie in 0..255 px");
    line.width = static_cast<std::uint16_t>(swf::twips_from_px(width));
    line.color = TRY(args.colour("line colour"));
    auto cap = [&](const std::string& name, swf::CapStyle& out) -> base::Status {
        if (name == "round") {
            out = swf::CapStyle::Round;
        } else if (name == "none") {
            out = swf::CapStyle::None;
        } else if (name == "square") {
            out = swf::CapStyle::Square;
        } else {
            return args.error_at_previous("unknown cap '" + name + "' (round, none, square)");
        }
        return base::Ok{};
    };
    while (!args.done()) {
        auto option_word = args.word("line option");
        if (!option_word) return option_word.error();
        const std::string& option = option_word.value();
        if (option == "caps") {
            auto cap_word = args.word("cap style");
            if (!cap_word) return cap_word.error();
            TRY(cap(cap_word.value(), line.start_cap));
            // One "caps" option sets both ends of the line to the same cap.
            line.end_cap = line.start_cap;
        } else if (option == "join") {
            auto join_word = args.word("join style");
            if (!join_word) return join_word.error();
            const std::string& name = join_word.value();
            if (name == "round") {
                line.join = swf::JoinStyle::Round;
            } else if (name == "bevel") {
                line.join = swf::JoinStyle::Bevel;
            } else if (name == "miter") {
                line.join = swf::JoinStyle::Miter;
                line.miter_limit = swf::Fixed8::from(3.0);
            } else {
                return args.error_at_previous("unknown join '" + name + "' (round, bevel, miter)");
            }
        } else if (option == "miter") {
            double limit = TRY(args.number("miter limit"));
            // The limit is read before the check, so the error points at the limit value. Beyond
            // kMaxMagnitude the limit is not range-checked.
            if (line.join != swf::JoinStyle::Miter) {
                return args.error_at_previous("a miter limit needs 'join miter' first");
            }
            line.miter_limit = swf::Fixed8::from(limit);
        } else if (option == "noclose") {
            line.no_close = true;
        } else if (option == "nohscale") {
            line.no_h_scale = true;
        } else if (option == "novscale") {
            line.no_v_scale = true;
        } else if (option == "hinting") {
            line.pixel_hinting = true;
        } else {
            return args.error_at_previous(
                "unknown line option '" + option +
                "' (caps, join, miter, noclose, nohscale, novscale, hinting)");
        }
    }
    return line;
}

}  // namespace art
