// check_translation TS_FILE [SHOWN_NAME]: ends with 1, naming the texts, when a Qt Linguist
// translation file holds a source text without a finished translation (new, unfinished, empty or
// left over from a text the sources no longer have); with 0 when every text is translated.
// The build runs it on the translation brought up to date with the sources, so that a text added
// to the program without its translation stops the build.
#include <QFile>
#include <QXmlStreamReader>
#include <cstdio>

namespace {

struct Message {
    QString context;
    QString source;
    QString translation;
    QString type;  // the translation's type attribute: empty when it is finished
};

bool finished(const Message& message) {
    return message.type.isEmpty() && !message.translation.trimmed().isEmpty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: check_translation TS_FILE [SHOWN_NAME]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QByteArray shown = argc == 3 ? QByteArray(argv[2]) : QByteArray(argv[1]);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "check_translation: cannot read %s: %s\n", argv[1],
                     qPrintable(file.errorString()));
        return 1;
    }

    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    int count = 0;
    QList<Message> missing;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() && !xml.isEndElement()) continue;
        const QStringView name = xml.name();
        if (xml.isEndElement()) {
            if (name == QLatin1String("message")) {
                ++count;
                if (!finished(message)) missing.append(message);
            }
            continue;
        }
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            message = Message{.context = context, .source = {}, .translation = {}, .type = {}};
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    if (xml.hasError()) {
        std::fprintf(stderr, "check_translation: %s is no translation file: line %lld: %s\n",
                     shown.constData(), xml.lineNumber(), qPrintable(xml.errorString()));
        return 1;
    }
    if (count == 0) {
        std::fprintf(stderr, "check_translation: %s holds no texts\n", shown.constData());
        return 1;
    }
    if (missing.isEmpty()) return 0;

    std::fprintf(stderr, "check_translation: %s: %d of %d texts have no finished translation:\n",
                 shown.constData(), int(missing.size()), count);
    for (const Message& m : missing) {
        std::fprintf(stderr, "  [%s] %s%s\n", qPrintable(m.context),
                     qPrintable(QString(m.source).replace(QLatin1Char('\n'), QLatin1String("\\n"))),
                     m.type.isEmpty() ? "" : qPrintable(QStringLiteral(" (%1)").arg(m.type)));
    }
    std::fprintf(stderr,
                 "Bring the file up to date with the sources (cmake --build BUILD_DIR --target "
                 "update_translations), translate the texts listed and mark them finished.\n");
    return 1;
}
