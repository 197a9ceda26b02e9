// Opening web addresses through the desktop's URL handlers.
#include "platform/ui/shell.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QString>

namespace ui {

QUrl web_address_url(std::string_view address) {
    const QString text = QString::fromUtf8(address.data(), qsizetype(address.size())).trimmed();
    if (text.isEmpty()) return QUrl();
    // A scheme is letters followed by ':'; "host:8080" has digits after the colon and is a host.
    static const QRegularExpression has_scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    QUrl url(has_scheme.match(text).hasMatch() ? text : QStringLiteral("http://") + text,
             QUrl::StrictMode);
    if (!url.isValid()) return QUrl();
    if (url.host().isEmpty() && url.scheme() != QLatin1String("mailto")) return QUrl();
    return url;
}

bool DesktopShellOpener::open(std::string_view address, ShowCommand) {
    const QUrl url = web_address_url(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace ui
