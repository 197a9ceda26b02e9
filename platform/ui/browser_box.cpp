// The browser box around the movie player's view.
#include "platform/ui/browser_box.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <memory>

#include "platform/player/core/player.h"
#include "platform/player/render/renderer.h"
#include "platform/player/view/key_codes.h"
#include "platform/player/view/player_view.h"

namespace ui {

namespace {

QWidget* make_content(QWidget* parent) {
    return new player::PlayerView(parent);
}
void navigate(QWidget* content, const QString& address) {
    static_cast<player::PlayerView*>(content)->navigate(address);
}
int movie_key_code(int qt_key) {
    return player::movie_key_code(qt_key);
}
// Widget pixels to stage pixels and back, as the view fits the stage into itself.
QTransform stage_to_widget(QWidget* content) {
    auto* view = static_cast<player::PlayerView*>(content);
    const player::Scene& scene = view->player().scene();
    return QTransform::fromScale(swf::kTwipsPerPixel, swf::kTwipsPerPixel) *
           player::Renderer::stage_transform(QRectF(view->rect()), scene.stage);
}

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

// The Qt key that the movie knows by `code`: letters and digits are their own codes; the rest
// are found in the function-key range.
int qt_key_of(int code) {
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return code;
    for (int key = Qt::Key_Escape; key <= Qt::Key_F12; ++key) {
        if (movie_key_code(key) == code) return key;
    }
    for (int key = 0x20; key < 0x7f; ++key) {
        if (movie_key_code(key) == code) return key;
    }
    return 0;
}

// Watches the content's events on their way in and reports those that the movie takes.
class InputWatcher final : public QObject {
  public:
    InputWatcher(QWidget* content, std::shared_ptr<std::function<void(const PlayerInput&)>> handler)
        : QObject(content), content_(content), handler_(std::move(handler)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (!*handler_) return false;
        auto report = [this](const PlayerInput& input) { (*handler_)(input); };
        using Kind = PlayerInput::Kind;
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                auto* key = static_cast<QKeyEvent*>(event);
                const bool down = event->type() == QEvent::KeyPress;
                // A held key's repeats reach the movie as presses only.
                if (!down && key->isAutoRepeat()) break;
                const int code = movie_key_code(key->key());
                if (code == 0) break;
                const int character = key->text().isEmpty() ? 0 : key->text().at(0).unicode();
                report({down ? Kind::kKeyDown : Kind::kKeyUp, code, character, 0, 0});
                break;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                Kind kind = Kind::kMouseMove;
                if (event->type() == QEvent::MouseMove) {
                    if (!(mouse->buttons() & Qt::LeftButton)) break;
                } else if (mouse->button() != Qt::LeftButton) {
                    break;
                } else {
                    kind = event->type() == QEvent::MouseButtonPress ? Kind::kMouseDown
                                                                     : Kind::kMouseUp;
                }
                const QPointF stage = stage_to_widget(content_).inverted().map(mouse->position());
                report({kind, 0, 0, stage.x(), stage.y()});
                break;
            }
            default:
                break;
        }
        return false;
    }

  private:
    QWidget* content_;
    // Shared with the box, which may go before its widget does.
    std::shared_ptr<std::function<void(const PlayerInput&)>> handler_;
};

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

namespace ui {

void BrowserBox::on_input(std::function<void(const PlayerInput&)> handler) {
    if (input_) {
        *input_ = std::move(handler);
        return;
    }
    input_ = std::make_shared<std::function<void(const PlayerInput&)>>(std::move(handler));
    if (QWidget* view = content()) view->installEventFilter(new InputWatcher(view, input_));
}

void BrowserBox::send_input(const PlayerInput& input) {
    QWidget* view = content();
    if (!view) return;
    using Kind = PlayerInput::Kind;
    if (input.kind == Kind::kKeyDown || input.kind == Kind::kKeyUp) {
        const int key = qt_key_of(input.key_code);
        if (key == 0) return;
        const QString text = input.character ? QString(QChar(input.character)) : QString();
        QKeyEvent event(input.kind == Kind::kKeyDown ? QEvent::KeyPress : QEvent::KeyRelease, key,
                        Qt::NoModifier, text);
        QApplication::sendEvent(view, &event);
        return;
    }
    const QPointF at = stage_to_widget(view).map(QPointF(input.x, input.y));
    const QPointF global = view->mapToGlobal(at);
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons held = Qt::LeftButton;
    if (input.kind == Kind::kMouseDown) {
        type = QEvent::MouseButtonPress;
        button = Qt::LeftButton;
    } else if (input.kind == Kind::kMouseUp) {
        type = QEvent::MouseButtonRelease;
        button = Qt::LeftButton;
        held = Qt::NoButton;
    }
    QMouseEvent event(type, at, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

void BrowserBox::set_context_menu(MenuSource source) {
    QWidget* view = content();
    if (!view) return;
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, view,
                     [view, source = std::move(source)](const QPoint& at) {
                         auto* menu = new QMenu(view);
                         add_menu_items(*menu, source());
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         menu->popup(view->mapToGlobal(at));
                     });
}

}  // namespace ui
