// Prints the outlines of characters of a font file as path data in the art format, in units
// of a 1024 em with y down and the baseline at 0 (one "CODE ADVANCE PATH" line per character).
//
//   glyph_outlines FAMILY WEIGHT TEXT      (WEIGHT as CSS: 400 regular, 700 bold, 900 black)
#include <QFont>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: glyph_outlines FAMILY WEIGHT TEXT\n");
        return 2;
    }
    QFont face(QString::fromUtf8(argv[1]));
    face.setPixelSize(1024);
    face.setWeight(static_cast<QFont::Weight>(std::stoi(argv[2])));
    face.setHintingPreference(QFont::PreferNoHinting);
    QString text = QString::fromUtf8(argv[3]);
    QRawFont font = QRawFont::fromFont(face);
    if (!font.isValid()) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    std::fprintf(stderr, "face: %s %s\n", font.familyName().toUtf8().constData(),
                 font.styleName().toUtf8().constData());
    for (QChar c : text) {
        auto indexes = font.glyphIndexesForString(QString(c));
        if (indexes.isEmpty()) continue;
        QPainterPath path = font.pathForGlyph(indexes[0]);
        auto advances = font.advancesForGlyphIndexes(indexes);
        std::string data;
        char buf[96];
        for (int i = 0; i < path.elementCount(); ++i) {
            QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                if (!data.empty()) data += "Z ";
                std::snprintf(buf, sizeof buf, "M%.2f %.2f ", e.x, e.y);
                data += buf;
            } else if (e.isLineTo()) {
                std::snprintf(buf, sizeof buf, "L%.2f %.2f ", e.x, e.y);
                data += buf;
            } else if (e.isCurveTo()) {
                QPainterPath::Element c2 = path.elementAt(i + 1);
                QPainterPath::Element to = path.elementAt(i + 2);
                std::snprintf(buf, sizeof buf, "C%.2f %.2f %.2f %.2f %.2f %.2f ", e.x, e.y, c2.x,
                              c2.y, to.x, to.y);
                data += buf;
                i += 2;
            }
        }
        if (!data.empty()) data += "Z";
        std::printf("%04X %.2f %s\n", unsigned(c.unicode()),
                    advances.isEmpty() ? 0.0 : advances[0].x(), data.c_str());
    }
    return 0;
}
