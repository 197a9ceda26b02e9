// The browser box around the movie player's view.
#include "platform/ui/browser_box.h"

#include <QMenu>
#include <QVBoxLayout>

#include "platform/player/view/player_view.h"

namespace ui {

namespace {

// This downcast is unchecked. It relies on the box's focus proxy being the `PlayerView` that
// `make_content` built.
player::PlayerView* view_of(QWidget* content) {
    return static_cast<player::PlayerView*>(content);
}

QWidget* make_content(QWidget* parent) {
    return new player::PlayerView(parent);
}
void navigate(QWidget* content, const QString& address) {
    view_of(content)->navigate(address);
}

// `content()` later finds the view again through the box's focus proxy, so setting the proxy here
// is required.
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

// The box widget is built before `Control` is constructed, so the geometry can be applied at once.
BrowserBox::BrowserBox(QWidget* parent, std::string name, const Rect& rect)
    : Control(std::move(name), make_box(parent)) {
    set_rect(rect);
}

QWidget* BrowserBox::content() const {
    // This is null once the box widget is gone, because `Control` holds it in a `QPointer`. Every
    // method below checks it and then does nothing or returns a default.
    return widget() ? widget()->focusProxy() : nullptr;
}

void BrowserBox::set_address(const std::string& address) {
    address_ = address;
    if (QWidget* view = content()) navigate(view, QString::fromStdString(address));
    // The handler runs even when there is no view. `address_` is stored first, so `address()`
    // already gives the new value inside the handler.
    if (navigated_) navigated_(address_);
}

void BrowserBox::set_sound_timing(player::SoundTiming timing) {
    if (QWidget* view = content()) view_of(view)->set_sound_timing(timing);
}

player::SoundTiming BrowserBox::sound_timing() const {
    QWidget* view = content();
    return view ? view_of(view)->sound_timing() : player::SoundTiming::kAsAuthored;
}

void BrowserBox::on_input(std::function<void(const PlayerInput&)> handler) {
    QWidget* view = content();
    if (!view) return;
    // Only the first call installs the view's observer. Later calls append to the vector that the
    // observer's lambda already shares. Without a view, the handler is dropped, not kept.
    if (input_handlers_) {
        input_handlers_->push_back(std::move(handler));
        return;
    }
    input_handlers_ = std::make_shared<InputHandlers>(InputHandlers{std::move(handler)});
    // The pointer's moves reach the movie whether or not the button is held; only a drag counts
    // as playing.
    view_of(view)->set_input_observer(
        [handlers = input_handlers_, button_held = false](const PlayerInput& input) mutable {
            // The held state lives in the lambda. For example, Down, Move, Up, Move passes the
            // first move and drops the last one.
            if (input.kind == PlayerInput::Kind::MouseDown) button_held = true;
            if (input.kind == PlayerInput::Kind::MouseUp) button_held = false;
            if (input.kind == PlayerInput::Kind::MouseMove && !button_held) return;
            // By index: a handler may add another while it runs.
            for (std::size_t i = 0; i < handlers->size(); ++i) {
                // The handler is copied before the call, so a `push_back` that reallocates the
                // vector cannot destroy the function that is running.
                const auto handler = (*handlers)[i];
                if (handler) handler(input);
            }
        });
}

void BrowserBox::send_input(const PlayerInput& input) {
    if (QWidget* view = content()) view_of(view)->apply_input(input);
}

void BrowserBox::play_sound(std::span<const std::int16_t> samples, int rate) {
    if (QWidget* view = content()) view_of(view)->play_sound(samples, rate);
}

std::string BrowserBox::object_at(double x, double y) const {
    QWidget* view = content();
    return view ? view_of(view)->path_at(x, y) : std::string();
}

std::optional<QRect> BrowserBox::place_on_screen(std::string_view path) const {
    QWidget* view = content();
    if (!view) return std::nullopt;
    const std::optional<QRectF> place = view_of(view)->place_of(path);
    if (!place) return std::nullopt;
    // Rounded outward to whole pixels. Only the top-left corner is mapped to global coordinates;
    // the size stays the same.
    const QRect in_view = place->toAlignedRect();
    return QRect(view->mapToGlobal(in_view.topLeft()), in_view.size());
}

void BrowserBox::set_marks(std::vector<Mark> marks) {
    if (QWidget* view = content()) view_of(view)->set_marks(std::move(marks));
}

void BrowserBox::set_context_menu(MenuSource source) {
    QWidget* view = content();
    if (!view) return;
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, view,
                     [view, source = std::move(source)](const QPoint& at) {
                         // `source` is called at each request, so the items reflect the moment of
                         // the click. The menu is parented to the view.
                         pop_up_menu(new QMenu(view), source(), view->mapToGlobal(at));
                     });
}

}  // namespace ui
