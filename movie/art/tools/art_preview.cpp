// Renders art characters into a PNG, alone or placed as in a frame.
//
//   art_preview ASSETS OUT.png ID [SCALE]           one character, framed by its bounds
//   art_preview ASSETS OUT.png --stage W H ITEM...  ITEM: ID@TX,TY[,SX[,SY]][#RATIO] in px
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <string>

#include "movie/art/art.h"
#include "movie/art/tools/shape_painter.h"

namespace {

// Framing bounds: a morph uses its end bounds, and a tag of any other kind gets a fixed 2000-twip
// fallback rectangle.
swf::Rect bounds_of(const swf::Tag& tag) {
    if (auto* s = tag.get<swf::DefineShape>()) return s->bounds;
    if (auto* m = tag.get<swf::DefineMorphShape>()) return m->end_bounds;
    if (auto* t = tag.get<swf::DefineText>()) return t->bounds;
    return swf::Rect{0, 2000, 0, 2000};
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: art_preview ASSETS OUT.png ID [SCALE] | --stage W H ITEM...\n");
        return 2;
    }
    std::filesystem::path assets = argv[1];
    std::string out = argv[2];
    if (std::string(argv[3]) == "--stage") {
        // Stage mode draws every item onto one W×H px image with a white background.
        int width = std::stoi(argv[4]), height = std::stoi(argv[5]);
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        for (int i = 6; i < argc; ++i) {
            std::string item = argv[i];
            double ratio = 0;
            // The ratio after '#' is cut off first, so the position list parsed next does not
            // include it.
            if (auto hash = item.find('#'); hash != std::string::npos) {
                ratio = std::stod(item.substr(hash + 1));
                item = item.substr(0, hash);
            }
            auto at = item.find('@');
            int id = std::stoi(item.substr(0, at));
            // Defaults are no offset and scale 1. When SY is not given, it copies SX, so
            // "5@10,20,2" scales by 2 both ways and "5@10,20" by 1.
            double v[4] = {0, 0, 1, 0};
            int n =
                std::sscanf(item.c_str() + at + 1, "%lf,%lf,%lf,%lf", &v[0], &v[1], &v[2], &v[3]);
            if (n < 4) v[3] = v[2];
            auto tag = art::load_character(assets, static_cast<swf::CharacterId>(id));
            if (!tag) {
                std::fprintf(stderr, "%s\n", tag.error().message.c_str());
                return 1;
            }
            painter.save();
            painter.translate(v[0], v[1]);
            // Translation is applied in px before scaling, so the position is unaffected by scale.
            // The division by 20 turns the character's twips into px.
            painter.scale(v[2] / 20.0, v[3] / 20.0);
            art::tools::paint_character(painter, *tag, assets, ratio);
            painter.restore();
        }
        painter.end();
        return image.save(QString::fromStdString(out)) ? 0 : 1;
    }
    int id = std::stoi(argv[3]);
    double scale = argc > 4 ? std::stod(argv[4]) : 1.0;
    auto tag = art::load_character(assets, static_cast<swf::CharacterId>(id));
    if (!tag) {
        std::fprintf(stderr, "%s\n", tag.error().message.c_str());
        return 1;
    }
    swf::Rect b = bounds_of(*tag);
    double margin = 10;
    // The image size is the bounds in px times the scale, plus a 10 px margin on each side. Bounds
    // 0..2000 twips at scale 2 give 100·2 + 20 = 220 px.
    int width = static_cast<int>((b.x_max - b.x_min) / 20.0 * scale + 2 * margin);
    int height = static_cast<int>((b.y_max - b.y_min) / 20.0 * scale + 2 * margin);
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    image.fill(QColor(200, 200, 200));
    QPainter painter(&image);
    painter.translate(margin, margin);
    painter.scale(scale / 20.0, scale / 20.0);
    // Shifting by the minimum corner puts the bounds' top-left at the margin.
    painter.translate(-b.x_min, -b.y_min);
    art::tools::paint_character(painter, *tag, assets, 0.0);
    painter.end();
    std::printf("bounds x %.2f..%.2f y %.2f..%.2f\n", b.x_min / 20.0, b.x_max / 20.0,
                b.y_min / 20.0, b.y_max / 20.0);
    return image.save(QString::fromStdString(out)) ? 0 : 1;
}
