// The browser box around the movie player's view.
#include "platform/ui/browser_box.h"

#include <QVBoxLayout>
#include <memory>

#ifdef KEYPIANO_HAVE_PLAYER_VIEW
#include "platform/player/view/player_view.h"
#ifdef KEYPIANO_HAVE_PLAYER_AUDIO
#include "platform/player/audio/audio_engine.h"
#endif
#else
#include <QLabel>
#endif

namespace ui {

namespace {

#ifdef KEYPIANO_HAVE_PLAYER_VIEW
QWidget* make_content(QWidget* parent) {
    return new player::PlayerView(parent);
}
void navigate(QWidget* content, const QString& address) {
    static_cast<player::PlayerView*>(content)->navigate(address);
}
#else
// Built without the movie player: a plain page saying so, in place of the movie.
QWidget* make_content(QWidget* parent) {
    auto* page = new QLabel(QStringLiteral("This build has no movie player."), parent);
    page->setAlignment(Qt::AlignCenter);
    page->setStyleSheet(QStringLiteral("background: white; color: black;"));
    return page;
}
void navigate(QWidget*, const QString&) {}
#endif

QWidget* make_box(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* content = make_content(box);
    content->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(content);
    box->setFocusProxy(content);
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

}  // namespace

BrowserBox::BrowserBox(QWidget* parent, std::string name, const Rect& rect)
    : Control(std::move(name), make_box(parent)) {
    set_rect(rect);
}

QWidget* BrowserBox::content() const {
    return widget() ? widget()->focusProxy() : nullptr;
}

void BrowserBox::set_address(const std::string& address) {
    address_ = address;
    if (QWidget* view = content()) navigate(view, QString::fromStdString(address));
    if (navigated_) navigated_(address_);
}

}  // namespace ui
