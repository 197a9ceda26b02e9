// Kept shape pictures: the cache's own bookkeeping, and frames drawn from kept pictures against
// the same frames painted in place.
#include <cmath>
#include <functional>
#include <memory>

#include "platform/player/render/raster_cache.h"
#include "tests/platform/player/render/render_fixture.h"

namespace player {
namespace {

using namespace player::testing;

// ---- the cache's bookkeeping ----

QImage picture_of(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

RasterCache::Key key_at(const void* shape, double dx) {
    return RasterCache::Key::of(shape, QTransform::fromTranslate(dx, 0), {}, QRect(0, 0, 10, 10));
}

TEST(PictureCacheBookkeeping, ServesAPictureOnlyForItsExactKey) {
    RasterCache cache;
    auto shape = std::make_shared<int>(1);
    const auto key = key_at(shape.get(), 0.5);
    EXPECT_TRUE(cache.find(key, shape).isNull());
    cache.store(key, shape, picture_of(10, 10));
    EXPECT_EQ(cache.find(key, shape).size(), QSize(10, 10));
    EXPECT_EQ(cache.stats().hits, 1u);
    EXPECT_EQ(cache.stats().bytes, std::size_t(10 * 10 * 4));

    // Any other placement, colour or area is another picture.
    const RasterCache::Key others[] = {
        key_at(shape.get(), 0.25),
        RasterCache::Key::of(shape.get(), QTransform::fromTranslate(0.5, 0), {{1, 1, 1, 0.5f}, {}},
                             QRect(0, 0, 10, 10)),
        RasterCache::Key::of(shape.get(), QTransform::fromTranslate(0.5, 0),
                             {{1, 1, 1, 1}, {0, 1, 0, 0}}, QRect(0, 0, 10, 10)),
        RasterCache::Key::of(shape.get(), QTransform::fromTranslate(0.5, 0), {},
                             QRect(0, 0, 10, 9)),
        RasterCache::Key::of(shape.get(), QTransform(2, 0, 0, 1, 0.5, 0), {}, QRect(0, 0, 10, 10)),
        RasterCache::Key::of(shape.get(), QTransform(1, 0.1, 0, 1, 0.5, 0), {},
                             QRect(0, 0, 10, 10)),
    };
    for (const auto& other : others) EXPECT_TRUE(cache.find(other, shape).isNull());
}

TEST(PictureCacheBookkeeping, ForgetsPicturesOfShapesThatAreGone) {
    RasterCache cache;
    auto shape = std::make_shared<int>(1);
    const void* address = shape.get();
    cache.store(key_at(address, 0), shape, picture_of(10, 10));
    ASSERT_FALSE(cache.find(key_at(address, 0), shape).isNull());
    shape.reset();
    // A new shape under the same key (as if built at the old address) must not get the old
    // picture.
    auto successor = std::make_shared<int>(2);
    EXPECT_TRUE(cache.find(key_at(address, 0), successor).isNull());
    EXPECT_EQ(cache.stats().pictures, 0u);
    EXPECT_EQ(cache.stats().bytes, 0u);
}

TEST(PictureCacheBookkeeping, StaysWithinItsBudgetDroppingTheLeastRecentlyUsed) {
    RasterCache cache(4 * 1600);  // four 20 × 20 pictures
    auto shape = std::make_shared<int>(1);
    auto kept = [&](double dx) { return !cache.find(key_at(shape.get(), dx), shape).isNull(); };
    for (double dx : {1, 2, 3, 4}) cache.store(key_at(shape.get(), dx), shape, picture_of(20, 20));
    EXPECT_TRUE(kept(1));  // 1 is now the most recent
    cache.store(key_at(shape.get(), 6), shape, picture_of(20, 20));
    EXPECT_LE(cache.stats().bytes, cache.budget());
    EXPECT_FALSE(kept(2)) << "2 was the least recent";
    EXPECT_TRUE(kept(1));
    EXPECT_TRUE(kept(6));

    // A picture larger than a quarter of the budget is not kept.
    EXPECT_TRUE(cache.fits(QRect(0, 0, 20, 20)));
    EXPECT_FALSE(cache.fits(QRect(0, 0, 21, 20)));
    cache.store(key_at(shape.get(), 5), shape, picture_of(21, 20));
    EXPECT_FALSE(kept(5));

    cache.set_budget(1600);
    EXPECT_LE(cache.stats().bytes, 1600u);
    cache.clear();
    EXPECT_EQ(cache.stats().pictures, 0u);
    EXPECT_EQ(cache.stats().bytes, 0u);
}

TEST(PictureCacheBookkeeping, DropsWhatNoWholeFrameUsedSinceTheOneBeforeLast) {
    RasterCache cache;
    auto shape = std::make_shared<int>(1);
    auto kept = [&](double dx) { return !cache.find(key_at(shape.get(), dx), shape).isNull(); };
    cache.begin_whole_frame();
    cache.store(key_at(shape.get(), 1), shape, picture_of(10, 10));  // the old window size
    cache.store(key_at(shape.get(), 2), shape, picture_of(10, 10));  // both sizes use it
    cache.begin_whole_frame();
    cache.store(key_at(shape.get(), 3), shape, picture_of(10, 10));  // the new window size
    EXPECT_TRUE(kept(2));
    cache.store(key_at(shape.get(), 4), shape, picture_of(10, 10));  // made between whole frames
    cache.begin_whole_frame();
    EXPECT_TRUE(kept(4)) << "made since the previous whole frame began";
    EXPECT_TRUE(kept(3));
    EXPECT_TRUE(kept(2));
    EXPECT_FALSE(kept(1)) << "unused since the frame before last";
    EXPECT_EQ(cache.stats().pictures, 3u);
}

// ---- frames from kept pictures ----

// The largest channel difference between two images of one size, with where it is.
struct Difference {
    int amount = 0;
    QPoint at;
};
Difference difference(const QImage& a, const QImage& b) {
    Difference worst;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (d > worst.amount) worst = {d, QPoint(x, y)};
        }
    }
    return worst;
}

// Blending a picture onto the frame rounds differently from blending each path in place.
constexpr int kRoundingNoise = 3;

const swf::Rgba kRedRgba{255, 0, 0, 255}, kBlueRgba{0, 0, 255, 255};

// A sharp V: a wide mitred stroke's tip reaches far beyond the points themselves.
swf::DefineShape mitred_v(swf::CharacterId id) {
    swf::LineStyle style = line_style(8, {0, 0, 0, 255});
    style.join = swf::JoinStyle::Miter;
    style.miter_limit = swf::Fixed8::from(10);
    return shape_tag(id, {}, {style}, Records().move(30, 90, 0, 0, 1).line(50, 30).line(70, 90));
}

swf::DefineShape square_capped_line(swf::CharacterId id) {
    swf::LineStyle style = line_style(10, {0, 128, 0, 255});
    style.start_cap = style.end_cap = swf::CapStyle::Square;
    return shape_tag(id, {}, {style}, Records().move(20, 50, 0, 0, 1).line(80, 50));
}

// A stroke that keeps its width while its shape is shrunk.
swf::DefineShape non_scaling_ring(swf::CharacterId id) {
    swf::LineStyle style = line_style(6, {0, 0, 255, 255});
    style.no_h_scale = style.no_v_scale = true;
    return shape_tag(id, {}, {style}, Records().rect(0, 0, 40, 40, 0, 0, 1));
}

swf::DefineShape rect_shape(swf::CharacterId id, double x0, double y0, double x1, double y1,
                            swf::Rgba color) {
    return shape_tag(id, {swf::FillStyle::solid(color)}, {},
                     Records().rect(x0, y0, x1, y1, 0, 1, 0));
}

Dictionary sample_characters() {
    Dictionary d;
    d.add(1, tag(mitred_v(1)));
    d.add(2, tag(square_capped_line(2)));
    d.add(3, tag(non_scaling_ring(3)));
    d.add(4, tag(gradient_disc(4)));
    d.add(5, tag(rect_shape(5, 0, 0, 100, 100, kRedRgba)));
    d.add(6, tag(rect_shape(6, 20, 20, 60, 60, kBlueRgba)));
    return d;
}

Affine rotated(double degrees, double tx_px, double ty_px, double scale = 1) {
    const double r = degrees * M_PI / 180;
    return {scale * std::cos(r), scale * std::sin(r), -scale * std::sin(r),
            scale * std::cos(r), tx_px * 20,          ty_px * 20};
}

// A 100 × 100 stage on a device of `ratio` pixels per unit.
QImage render_at(Renderer& renderer, const Scene& scene, const Dictionary& dictionary,
                 double ratio) {
    QImage image(int(std::lround(100 * ratio)), int(std::lround(100 * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    renderer.render(painter, QRectF(0, 0, 100, 100), scene, dictionary);
    return image;
}

TEST(PicturesInFrames, LookLikePaintingInPlace) {
    const Dictionary d = sample_characters();
    using K = DrawItem::Kind;
    const ColorXform half_green{{0.5f, 1, 0.5f, 0.6f}, {0, 60, 0, 0}};
    struct Case {
        const char* name;
        std::vector<DrawItem> items;
    } cases[] = {
        {"mitred tip", {item(1)}},
        {"square caps", {item(2, rotated(30, 0.3, 0.7))}},
        {"non-scaling stroke of a shrunk shape", {item(3, Affine{0.25, 0, 0, 0.25, 600, 600})}},
        {"gradient, hairline and a colour transform",
         {item(4, rotated(10, 3.4, -2.6), half_green)}},
        {"partly off the device", {item(5, Affine{1, 0, 0, 1, -1010, 430}), item(6)}},
        {"overlapping shapes",
         {item(5, Affine{1, 0, 0, 1, 0, 0}, half_green), item(6, rotated(15, 10.5, 0.25)),
          item(4)}},
        // (Hairlines are left out: in place, a hairline under a mask takes another rasterizer
        // whose edge pixels differ by more than rounding from the same hairline unmasked.)
        {"masked",
         {marker(K::BeginMask), item(6, rotated(20, 5, 5)), marker(K::EndMaskShape), item(5),
          item(2, rotated(-10, 3.5, 8.25), half_green), marker(K::EndMask)}},
    };
    // On a device of one pixel per unit, of two (a high-density screen) and of the fractional
    // ratios of a desktop scaled to 125 % and 150 %.
    for (double ratio : {1.0, 1.25, 1.5, 2.0}) {
        for (const Case& c : cases) {
            const Scene scene = scene_of(100, 100, c.items);
            Renderer in_place;
            in_place.pictures().set_budget(0);  // every path painted onto the frame itself
            const QImage expected = render_at(in_place, scene, d, ratio);
            Renderer r;
            QImage frame;
            for (int i = 0; i < 3; ++i) frame = render_at(r, scene, d, ratio);
            EXPECT_GT(r.pictures().stats().hits, 0u) << c.name << ": no picture was used";
            const Difference diff = difference(frame, expected);
            EXPECT_LE(diff.amount, kRoundingNoise)
                << c.name << " at " << diff.at.x() << "," << diff.at.y() << ", ratio " << ratio;
        }
    }
}

TEST(PicturesInFrames, FollowChangesOfPlacementColourRatioAndDefinition) {
    swf::DefineMorphShape bar;
    bar.id = 7;
    swf::MorphFillStyle fill;
    fill.start_color = {255, 0, 0, 255};
    fill.end_color = {0, 0, 255, 255};
    bar.fills = {fill};
    bar.lines = {swf::MorphLineStyle{20, 20, {0, 0, 0, 255}, {0, 0, 0, 255}}};
    bar.start_edges = Records().rect(10, 40, 20, 60, 0, 1, 1).done();
    bar.end_edges = Records().rect(10, 40, 90, 60).done();

    const DrawItem base = item(6, Affine{1, 0, 0, 1, 100, 100});
    struct Case {
        const char* name;
        DrawItem before, after;
        std::function<void(Dictionary&)> change = nullptr;  // applied between the two
    } cases[] = {
        {"moved by a fraction of a pixel", base, item(6, Affine{1, 0, 0, 1, 107, 100})},
        {"moved by whole pixels", base, item(6, Affine{1, 0, 0, 1, 300, 200})},
        {"scaled", base, item(6, Affine{1.5, 0, 0, 1.5, 100, 100})},
        {"recoloured", base, item(6, base.transform, ColorXform{{1, 1, 1, 1}, {0, 200, -255, 0}})},
        {"faded", base, item(6, base.transform, ColorXform{{1, 1, 1, 0.3f}, {}})},
        {"morphed further", item(7, {}, {}, 0), item(7, {}, {}, 40000)},
        {"redefined", base, base,
         [](Dictionary& d) {
             d.add(6, tag(rect_shape(6, 50, 10, 90, 90, {0, 200, 0, 255})));
         }},
    };
    for (const Case& c : cases) {
        Dictionary d = sample_characters();
        d.add(7, tag(bar));
        Renderer r;
        for (int i = 0; i < 3; ++i) render(r, scene_of(100, 100, {item(5), c.before}), d);
        ASSERT_GT(r.pictures().stats().hits, 0u) << c.name;
        if (c.change) c.change(d);
        const Scene after = scene_of(100, 100, {item(5), c.after});
        Renderer in_place;
        in_place.pictures().set_budget(0);  // every path painted onto the frame itself
        const QImage expected = render(in_place, after, d);
        for (int i = 0; i < 3; ++i) {
            const Difference diff = difference(render(r, after, d), expected);
            EXPECT_LE(diff.amount, kRoundingNoise)
                << c.name << ", frame " << i << " at " << diff.at.x() << "," << diff.at.y();
        }
    }
}

TEST(PicturesInFrames, DirtyRedrawsAndTightBudgetsKeepThePicture) {
    const Dictionary d = sample_characters();
    const Scene idle = scene_of(100, 100, {item(5), item(4), item(6)});
    const Scene pressed =
        scene_of(100, 100, {item(5), item(4), item(6, {}, ColorXform{{0.5f, 0.5f, 0.5f, 1}, {}})});
    Renderer in_place;
    in_place.pictures().set_budget(0);  // every path painted onto the frame itself
    const QImage expected = render(in_place, pressed, d);

    // A budget that holds the small pictures only: the full-size background is painted in place.
    for (std::size_t budget : {RasterCache::kDefaultBudget, std::size_t(24000), std::size_t(0)}) {
        Renderer r;
        r.pictures().set_budget(budget);
        QImage frame;
        for (int i = 0; i < 3; ++i) frame = render(r, idle, d);
        const QRect dirty = r.device_rect(pressed.items[2], d, QTransform::fromScale(0.05, 0.05));
        for (int i = 0; i < 3; ++i) {
            QPainter painter(&frame);
            r.render(painter, QRectF(0, 0, 100, 100), pressed, d, dirty);
        }
        EXPECT_LE(r.pictures().stats().bytes, budget);
        const Difference diff = difference(frame, expected);
        EXPECT_LE(diff.amount, kRoundingNoise)
            << "budget " << budget << " at " << diff.at.x() << "," << diff.at.y();
    }
}

TEST(PicturesInFrames, AResizedWindowLetsThePicturesOfTheOldSizeGo) {
    const Dictionary d = sample_characters();
    const Scene scene = scene_of(100, 100, {item(5), item(4), item(6)});
    Renderer r;
    for (int i = 0; i < 2; ++i) render(r, scene, d);
    const auto one_size = r.pictures().stats();
    ASSERT_EQ(one_size.pictures, 3u);
    // Repainting only a part keeps what the parts outside it need.
    QImage image = render(r, scene, d, QSize(150, 150));
    {
        QPainter painter(&image);
        r.render(painter, QRectF(0, 0, 150, 150), scene, d, QRect(0, 0, 10, 10));
    }
    EXPECT_EQ(r.pictures().stats().pictures, 6u);
    for (int i = 0; i < 2; ++i) render(r, scene, d, QSize(150, 150));
    EXPECT_EQ(r.pictures().stats().pictures, 3u);
    EXPECT_GT(r.pictures().stats().bytes, one_size.bytes);
}

// How many pixels of two images of one size differ by more than `threshold` in some channel.
int pixels_apart(const QImage& a, const QImage& b, int threshold) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            count += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                               std::abs(qBlue(p) - qBlue(q))}) > threshold;
        }
    }
    return count;
}

// A frame of `size` device pixels at `ratio` pixels per unit, showing the 100 × 100 stage.
QImage render_on(Renderer& renderer, const Scene& scene, const Dictionary& dictionary, QSize size,
                 double ratio) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    renderer.render(painter, QRectF(QPointF(0, 0), QSizeF(size) / ratio), scene, dictionary);
    return image;
}

TEST(PicturesInFrames, AfterAResizeTheSettledPicturesStandInScaledUntilNewOnesArePainted) {
    const Dictionary d = sample_characters();
    const Scene scene =
        scene_of(100, 100, {item(5), item(4, rotated(10, 3.4, -2.6)), item(6, rotated(15, 10, 5))});
    struct Case {
        const char* name;
        QSize size;  // device pixels
        double ratio;
    } cases[] = {
        {"larger", {150, 150}, 1},
        {"smaller", {70, 70}, 1},
        {"wider: the stage centred", {160, 100}, 1},
        {"on a denser screen", {200, 200}, 2},
        {"larger on a screen scaled to 125 %", {250, 250}, 1.25},
    };
    for (const Case& c : cases) {
        Renderer r;
        r.set_stand_ins(true);
        for (int i = 0; i < 2; ++i) render_on(r, scene, d, {100, 100}, 1);
        ASSERT_FALSE(r.showed_stand_ins());
        const std::size_t made = r.pictures().stats().made;
        Renderer in_place;
        in_place.pictures().set_budget(0);  // every path painted onto the frame itself
        const QImage sharp = render_on(in_place, scene, d, c.size, c.ratio);

        // Scaled, the old pictures blur the edges (by up to about half the contrast) but sit
        // where the new ones will: moved by one device pixel, they differ by more in over a
        // hundred pixels in every case here.
        const QImage scaled = render_on(r, scene, d, c.size, c.ratio);
        EXPECT_TRUE(r.showed_stand_ins()) << c.name;
        EXPECT_EQ(r.pictures().stats().made, made) << c.name << ": nothing painted anew";
        EXPECT_LT(pixels_apart(scaled, sharp, 160), 20) << c.name;

        // The pictures of the new size painted in idle time make the next frame sharp.
        r.prepare_pictures(QRectF(QPointF(0, 0), QSizeF(c.size) / c.ratio),
                           (QSizeF(c.size) / c.ratio).toSize(), c.ratio, scene, d);
        EXPECT_EQ(r.pictures().stats().made, made + 3) << c.name;
        const Difference diff = difference(render_on(r, scene, d, c.size, c.ratio), sharp);
        EXPECT_FALSE(r.showed_stand_ins()) << c.name;
        EXPECT_LE(diff.amount, kRoundingNoise)
            << c.name << " at " << diff.at.x() << "," << diff.at.y();
    }
}

TEST(PicturesInFrames, AViewNeverPaintedWholeStillGetsStandInsOnlyWhereItPaints) {
    // A window's edge can hide part of a view for good, so its frames never cover the device.
    const Dictionary d = sample_characters();
    const Scene scene =
        scene_of(100, 100, {item(5), item(4, rotated(10, 3.4, -2.6)), item(6, rotated(15, 10, 5))});
    const auto painted_in_part = [&](Renderer& r, QSize size, const QRect& part) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        r.render(painter, QRectF(QPointF(0, 0), QSizeF(size)), scene, d, part);
        return image;
    };
    Renderer r;
    r.set_stand_ins(true);
    for (int i = 0; i < 2; ++i) painted_in_part(r, {100, 100}, QRect(0, 5, 98, 95));
    const std::size_t made = r.pictures().stats().made;

    const QRect part(0, 8, 148, 142);
    const QImage frame = painted_in_part(r, {150, 150}, part);
    EXPECT_TRUE(r.showed_stand_ins());
    EXPECT_EQ(r.pictures().stats().made, made);
    Renderer in_place;
    in_place.pictures().set_budget(0);
    const QImage sharp = painted_in_part(in_place, {150, 150}, part);
    EXPECT_LT(pixels_apart(frame, sharp, 160), 20);
    EXPECT_EQ(frame.pixel(149, 0), QColor(Qt::magenta).rgba()) << "painted outside its part";
}

TEST(PicturesInFrames, ANewSizeWhosePicturesOutgrowTheBudgetStillSettleAfterPreparing) {
    // Preparing more than the budget holds pushes out the first pictures it made: the frame
    // after it paints those itself rather than standing in again, and again after each sharpening.
    const Dictionary d = sample_characters();
    std::vector<DrawItem> discs;
    for (int i = 0; i < 10; ++i) discs.push_back(item(4, {0.2, 0, 0, 0.2, i * 180.0, i * 150.0}));
    const Scene scene = scene_of(100, 100, discs);
    Renderer sizing;
    render(sizing, scene, d, QSize(150, 150));
    const auto all = sizing.pictures().stats();
    ASSERT_EQ(all.pictures, 10u);

    Renderer r;
    r.pictures().set_budget(all.bytes / 2);
    r.set_stand_ins(true);
    for (int i = 0; i < 2; ++i) render(r, scene, d);
    render(r, scene, d, QSize(150, 150));
    ASSERT_TRUE(r.showed_stand_ins());
    r.prepare_pictures(QRectF(0, 0, 150, 150), QSize(150, 150), 1, scene, d);
    ASSERT_LT(r.pictures().stats().pictures, 10u);
    const QImage frame = render(r, scene, d, QSize(150, 150));
    EXPECT_FALSE(r.showed_stand_ins());
    Renderer in_place;
    in_place.pictures().set_budget(0);
    const Difference diff = difference(frame, render(in_place, scene, d, QSize(150, 150)));
    EXPECT_LE(diff.amount, kRoundingNoise) << "at " << diff.at.x() << "," << diff.at.y();
}

TEST(PicturesInFrames, AStandInShowsTheSceneAsItIsNowNotTheLastSettledFrame) {
    const Dictionary d = sample_characters();
    const ColorXform pressed{{0.5f, 0.5f, 0.5f, 1}, {}};
    Renderer r;
    r.set_stand_ins(true);
    for (int i = 0; i < 2; ++i) render(r, scene_of(100, 100, {item(5), item(6)}), d);
    const std::size_t made = r.pictures().stats().made;
    // Resized with the square recoloured and a disc added: those two are painted for the
    // settled size, and the whole scaled.
    const Scene after = scene_of(100, 100, {item(5), item(6, {}, pressed), item(4)});
    const QImage frame = render(r, after, d, QSize(150, 150));
    EXPECT_TRUE(r.showed_stand_ins());
    EXPECT_EQ(r.pictures().stats().made, made + 2);
    Renderer in_place;
    in_place.pictures().set_budget(0);
    EXPECT_LT(pixels_apart(frame, render(in_place, after, d, QSize(150, 150)), 160), 20);

    // Without stand-ins (the default) a resize paints every picture anew.
    Renderer plain;
    for (int i = 0; i < 2; ++i) render(plain, scene_of(100, 100, {item(5), item(6)}), d);
    render(plain, after, d, QSize(150, 150));
    EXPECT_FALSE(plain.showed_stand_ins());
    EXPECT_EQ(plain.pictures().stats().made, 2u + 3u);
}

TEST(PicturesInFrames, FarFlungAndBrokenPlacementsLeaveTheRestOfTheFrameAlone) {
    const Dictionary d = sample_characters();
    const double nan = std::nan("");
    const Affine placements[] = {
        {1e15, 0, 0, 1e15, 0, 0},   // far beyond the device
        {1, 0, 0, 1, 4e12, -4e12},  // moved far away
        {nan, 0, 0, 1, 0, 0},       // not a number
        {1, 0, 0, 1, HUGE_VAL, 0},  // infinitely far
        {0, 0, 0, 0, 0, 0},         // squashed to a point
    };
    for (const Affine& placement : placements) {
        Renderer r;
        for (int i = 0; i < 2; ++i) {
            const QImage frame = render(r, scene_of(100, 100, {item(5), item(6, placement)}), d);
            EXPECT_TRUE(color_near(frame.pixel(5, 5), QColor(255, 0, 0), 0))
                << placement.a << " " << placement.tx;
            EXPECT_TRUE(color_near(frame.pixel(95, 95), QColor(255, 0, 0), 0))
                << placement.a << " " << placement.tx;
        }
    }
}

}  // namespace
}  // namespace player
