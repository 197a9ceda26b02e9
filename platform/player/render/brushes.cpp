// Brushes for solid, gradient and bitmap fills.
#include "platform/player/render/brushes.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

#include "platform/player/render/color.h"

namespace player {
namespace {

constexpr double kGradientHalfSize = 16384.0;  // the gradient square spans ±16384 twips

// The sRGB decoding and encoding curves, on components in 0..1; mix_linear uses them to blend in
// linear light.
double srgb_to_linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double linear_to_srgb(double c) {
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// Red, green and blue are blended in linear light and re-encoded, clamped to 0..1, while alpha is
// blended directly; halfway between black and white gives about 0.735, not 0.5.
QColor mix_linear(const QColor& a, const QColor& b, double t) {
    auto mix = [&](double x, double y) {
        const double l = srgb_to_linear(x) + (srgb_to_linear(y) - srgb_to_linear(x)) * t;
        return std::clamp(linear_to_srgb(l), 0.0, 1.0);
    };
    QColor out;
    out.setRgbF(float(mix(a.redF(), b.redF())), float(mix(a.greenF(), b.greenF())),
                float(mix(a.blueF(), b.blueF())),
                float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
    return out;
}

QGradientStops gradient_stops(const swf::Gradient& gradient, const ColorXform& xform) {
    QGradientStops stops;
    double last = -1;
    for (const auto& stop : gradient.stops) {
        // Qt wants strictly rising positions; equal ratios make a hard edge.
        double position = std::max(stop.ratio / 255.0, last + 1e-6);
        // Example: ratios 0, 128, 128, 255 give positions 0, 0.502, 0.502 + 1e-6 and 1; a stop
        // pushed past 1 by an earlier stop at 1 is dropped.
        if (position > 1) position = 1;
        if (position <= last) continue;
        last = position;
        stops.push_back({position, transformed(stop.color, xform)});
    }
    // Each gap between stops becomes kSteps sub-stops, so n stops turn into 8·(n - 1) + 1; two
    // stops give nine.
    if (gradient.interpolation == swf::InterpolationMode::Linear && stops.size() > 1) {
        // Qt blends in sRGB; steps blended in linear light approximate the linear-RGB mode.
        constexpr int kSteps = 8;
        QGradientStops fine;
        for (qsizetype i = 0; i + 1 < stops.size(); ++i) {
            for (int s = 0; s < kSteps; ++s) {
                const double t = double(s) / kSteps;
                fine.push_back({stops[i].first + (stops[i + 1].first - stops[i].first) * t,
                                mix_linear(stops[i].second, stops[i + 1].second, t)});
            }
        }
        // The inner loops stop short of t = 1, so the last original stop is added once here.
        fine.push_back(stops.back());
        stops = std::move(fine);
    }
    return stops;
}

// Any other mode, pad included, extends the end colours.
QGradient::Spread spread_of(swf::SpreadMode mode) {
    switch (mode) {
        case swf::SpreadMode::Reflect:
            return QGradient::ReflectSpread;
        case swf::SpreadMode::Repeat:
            return QGradient::RepeatSpread;
        default:
            return QGradient::PadSpread;
    }
}

}  // namespace

std::optional<QBrush> make_brush(const swf::FillStyle& style, const ColorXform& xform,
                                 const Dictionary& dictionary, BitmapCache& bitmaps) {
    switch (style.kind) {
        case swf::FillKind::Solid:
            return QBrush(transformed(style.color, xform));
        case swf::FillKind::LinearGradient:
        case swf::FillKind::RadialGradient:
        case swf::FillKind::FocalRadialGradient: {
            const swf::Gradient& g = style.gradient;
            // With no stops there is no brush at all, not a transparent one.
            if (g.stops.empty()) return std::nullopt;
            QGradient gradient;
            if (style.kind == swf::FillKind::LinearGradient) {
                gradient = QLinearGradient(-kGradientHalfSize, 0, kGradientHalfSize, 0);
            } else {
                // The focal point lies on the x axis at focal × 16384; clamping to ±0.98 keeps it
                // inside the circle, so 1.0 puts it at 16056.32 twips.
                const double focal = style.kind == swf::FillKind::FocalRadialGradient
                                         ? std::clamp(g.focal_point.value(), -0.98, 0.98)
                                         : 0.0;
                gradient = QRadialGradient(QPointF(0, 0), kGradientHalfSize,
                                           QPointF(focal * kGradientHalfSize, 0));
            }
            gradient.setStops(gradient_stops(g, xform));
            gradient.setSpread(spread_of(g.spread));
            QBrush brush(gradient);
            // The gradient matrix maps the gradient square into the shape's twips.
            brush.setTransform(qt_transform(g.matrix));
            return brush;
        }
        default: {
            // Fill kinds that are neither solid, gradient nor bitmap give no brush.
            if (!is_bitmap(style.kind)) return std::nullopt;
            // The cache returns the bitmap already tinted by xform, so the brush needs no more
            // colour work; all four bitmap kinds get the same brush here.
            const QImage* image = bitmaps.image(dictionary, style.bitmap_id, xform);
            if (!image) return std::nullopt;
            QBrush brush(*image);
            brush.setTransform(qt_transform(style.bitmap_matrix));
            return brush;
        }
    }
}

}  // namespace player
