// Marks over display objects: objects found by their dot paths and measured as the display list
// has them, marks painted on their objects' places and following them when the view resizes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "platform/player/core/object_paths.h"
#include "platform/player/core/player.h"
#include "platform/player/render/renderer.h"
#include "platform/player/view/overlay.h"
#include "platform/player/view/player_view.h"
#include "platform/swf/writer.h"
#include "tests/platform/player/core/movie_kit.h"

namespace {

void ensure_application() {
    static int argc = 1;
    static char name[] = "overlay_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

// A 100 × 50 px stage: clip `box` at (40, 20) holds `inner`, a rectangle from (10, 10) to
// (30, 20) of its own, so `box.inner` covers (50, 30) to (70, 40) on the stage.
swf::Movie boxed_movie() {
    return kit::movie({kit::rect_shape(1, 10, 10, 30, 20),
                       kit::sprite(2, 1, {kit::place(1, 1, "inner"), kit::show()}),
                       kit::place(1, 2, "box", 40, 20), kit::show()},
                      1, 100, 50);
}

QRectF px(double x0, double y0, double x1, double y1) {
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

TEST(ObjectPaths, NameObjectsFromTheRootAndMeasureThemOnTheStage) {
    player::Player player;
    player.load_movie(boxed_movie());
    player.advance(0.1);
    struct Case {
        const char* path;
        std::optional<QRectF> stage_px;
    };
    const Case cases[] = {
        {"box.inner", px(50, 30, 70, 40)},
        {"BOX.Inner", px(50, 30, 70, 40)},  // names compare as scripts compare them
        {"box", px(50, 30, 70, 40)},        // a clip measures what it holds
        {"box.missing", std::nullopt},
        {"missing.inner", std::nullopt},
        {"inner", std::nullopt},  // not a child of the root
    };
    for (const Case& c : cases) {
        const std::optional<swf::Rect> box = player::bounds_of(player.stage(), c.path);
        ASSERT_EQ(box.has_value(), c.stage_px.has_value()) << c.path;
        if (!box) continue;
        const QRectF got =
            QRectF(box->x_min, box->y_min, box->x_max - box->x_min, box->y_max - box->y_min);
        const double twips = swf::kTwipsPerPixel;
        EXPECT_NEAR(got.left() / twips, c.stage_px->left(), 1) << c.path;
        EXPECT_NEAR(got.right() / twips, c.stage_px->right(), 1) << c.path;
        EXPECT_NEAR(got.top() / twips, c.stage_px->top(), 1) << c.path;
        EXPECT_NEAR(got.bottom() / twips, c.stage_px->bottom(), 1) << c.path;
    }
    // And back: an instance's path, the way find_path reads it.
    EXPECT_EQ(player::path_of(*player::find_path(player.stage(), "BOX.inner")), "box.inner");
    EXPECT_EQ(player::path_of(player.stage().root()), "");
    // Nothing here takes the mouse: no handlers, no buttons.
    EXPECT_EQ(player::mouse_target_path(player.stage(), 60 * swf::kTwipsPerPixel,
                                        35 * swf::kTwipsPerPixel),
              "");
}

// The boxed movie with `box` moved 30 px to the left on its second frame: `box.inner` covers
// (20, 30) to (40, 40) there.
swf::Movie moving_box_movie() {
    return kit::movie(
        {kit::rect_shape(1, 10, 10, 30, 20),
         kit::sprite(2, 1, {kit::place(1, 1, "inner"), kit::show()}),
         kit::place(1, 2, "box", 40, 20), kit::show(), kit::move(1, 10, 20), kit::show()},
        2, 100, 50);
}

// The marks over a white 200 × 100 image, twice the stage.
QImage marks_alone(const player::Overlay& overlay, player::Player& player) {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    overlay.paint(painter, player.stage(),
                  player::Renderer::stage_transform(QRectF(image.rect()), player.scene().stage));
    return image;
}

std::string colour_at(const QImage& image, int x, int y) {
    return image.pixelColor(x, y).name(QColor::HexArgb).toStdString();
}

// Marks are painted once and copied on later frames; a change of their object's place or of their
// look must show in the very next frame, not the copy made for the one before.
TEST(MarksKept, ShowAMovedObjectOrANewLookInTheNextFrame) {
    ensure_application();
    const QColor blue(0, 0, 255), red(255, 0, 0);
    const player::Mark ring{.path = "box.inner", .outline = blue};
    struct Case {
        const char* change;
        bool move;                 // the movie moves the object to its second frame's place
        QColor outline;            // the mark's outline after the change
        double left_px, right_px;  // the object's columns after the change, in image pixels
    };
    const Case cases[] = {
        {"the object moves", true, blue, 40, 80},
        {"the outline changes colour", false, red, 100, 140},
        {"both", true, red, 40, 80},
    };
    for (const Case& c : cases) {
        player::Player player;
        player.load_movie(moving_box_movie());
        player.advance(0.01);
        player::Overlay overlay;
        overlay.set_marks({ring});
        const QImage before = marks_alone(overlay, player);
        ASSERT_EQ(colour_at(before, 100 - 2, 70), "#ff0000ff")
            << c.change << ": the first frame's mark";

        if (c.move) player.advance(player.frame_interval());
        if (c.outline != blue) {
            player::Mark recoloured = ring;
            recoloured.outline = c.outline;
            overlay.set_marks({recoloured});
        }
        const QImage after = marks_alone(overlay, player);
        const std::string outline = c.outline.name(QColor::HexArgb).toStdString();
        EXPECT_EQ(colour_at(after, int(c.left_px) - 2, 70), outline) << c.change << ": left";
        EXPECT_EQ(colour_at(after, int(c.right_px) + 2, 70), outline) << c.change << ": right";
        if (c.move) {
            EXPECT_EQ(colour_at(after, 140 + 2, 70), "#ffffffff")
                << c.change << ": nothing left at the old place";
        }
    }
}

class Marks : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_application();
        auto bytes = swf::write_movie(boxed_movie());
        ASSERT_TRUE(bytes.ok());
        path_ = dir_.filePath("boxed.swf");
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.value().data()),
                   qint64(bytes.value().size()));
    }
    QTemporaryDir dir_;
    QString path_;
};

// The blue of a pixel minus its red: high on the mark's outline, negative on the red rectangle.
int blueness(const QImage& image, QPointF at) {
    const QColor colour = image.pixelColor(at.toPoint());
    return colour.blue() - colour.red();
}

TEST_F(Marks, SitOnTheirObjectsPlaceAndFollowItWhenTheViewResizes) {
    player::PlayerView view;
    view.resize(200, 100);  // twice the stage
    view.navigate(path_);
    const QImage unmarked = view.grab().toImage();

    EXPECT_FALSE(view.place_of("box.missing").has_value());
    const player::Mark ring{.path = "box.inner", .outline = QColor(0, 0, 255)};
    view.set_marks({ring, {.path = "box.missing", .outline = QColor(0, 0, 255)}});
    for (QSize size : {QSize(200, 100), QSize(400, 200)}) {
        view.resize(size);
        const double scale = size.width() / 100.0;
        const std::optional<QRectF> place = view.place_of("box.inner");
        ASSERT_TRUE(place.has_value());
        EXPECT_NEAR(place->left(), 50 * scale, 1);
        EXPECT_NEAR(place->right(), 70 * scale, 1);
        EXPECT_NEAR(place->top(), 30 * scale, 1);
        EXPECT_NEAR(place->bottom(), 40 * scale, 1);

        const QImage shot = view.grab().toImage();
        const double y = place->center().y();
        EXPECT_GT(blueness(shot, {place->left() - 2, y}), 150) << "outline left, " << scale;
        EXPECT_GT(blueness(shot, {place->right() + 2, y}), 150) << "outline right, " << scale;
        EXPECT_LT(blueness(shot, place->center()), -150) << "no wash over the object, " << scale;
        EXPECT_LT(blueness(shot, {place->left() - 12, y}), 100) << "nothing beside, " << scale;
    }
    view.resize(200, 100);
    view.set_marks({});
    EXPECT_EQ(view.grab().toImage(), unmarked) << "no marks, nothing drawn";
}

TEST_F(Marks, ALabelIsDrawnInsideItsObject) {
    player::PlayerView view;
    view.resize(400, 200);
    view.navigate(path_);
    const QImage unmarked = view.grab().toImage();
    view.set_marks({{.path = "box.inner", .label = "W", .label_colour = QColor(0, 0, 0)}});
    const QImage shot = view.grab().toImage();
    const QRectF place = *view.place_of("box.inner");
    QRect changed;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) != unmarked.pixel(x, y)) changed |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(changed.isEmpty()) << "the label is drawn";
    EXPECT_TRUE(place.toAlignedRect().contains(changed))
        << changed.x() << "," << changed.y() << " " << changed.width() << "x" << changed.height();
}

}  // namespace
