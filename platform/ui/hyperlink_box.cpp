// Link labels: hover and visited state, the hand pointer, opening the target on button-down.
#include "platform/ui/hyperlink_box.h"

#include <QEnterEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/system_look.h"

namespace ui {

class HyperlinkLabel final : public QWidget {
  public:
    HyperlinkLabel(QWidget* parent, HyperlinkBox& box) : QWidget(parent), box_(box) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, button_face_colour());
        setPalette(palette);
        setAutoFillBackground(true);
    }

  protected:
    void resizeEvent(QResizeEvent*) override { fit_caption(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(box_.caption_colour());
        // Drawn as plain text, so '&' shows as itself rather than marking a mnemonic.
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, box_.caption());
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) box_.pressed();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        box_.set_hovered(rect().contains(event->position().toPoint()));
    }
    void enterEvent(QEnterEvent*) override { box_.set_hovered(true); }
    void leaveEvent(QEvent*) override { box_.set_hovered(false); }

  private:
    // The caption stays whole on one line: below the size where it fits the box, the default
    // font steps down a pixel at a time, to a floor where text is still legible.
    void fit_caption() {
        QFont font = default_gui_font();
        font.setUnderline(false);
        int pixels = QFontInfo(font).pixelSize();
        const auto fits = [&] {
            const QFontMetrics metrics(font);
            return metrics.horizontalAdvance(box_.caption()) <= width() &&
                   metrics.height() <= height();
        };
        while (!fits() && pixels > kSmallestPixels) font.setPixelSize(--pixels);
        setFont(font);
    }

    static constexpr int kSmallestPixels = 8;
    HyperlinkBox& box_;
};

HyperlinkBox::HyperlinkBox(QWidget* parent, std::string name, const Rect& rect,
                           const QString& caption, std::string target, ShellOpener& shell,
                           LinkColours colours)
    : Control(std::move(name), nullptr),
      caption_(caption),
      target_(std::move(target)),
      shell_(shell),
      colours_(colours) {
    attach(new HyperlinkLabel(parent, *this));
    set_rect(rect);
}

QColor HyperlinkBox::caption_colour() const {
    if (hovered_) return colours_.hover;
    return visited_ ? colours_.visited : colours_.normal;
}

void HyperlinkBox::pressed() {
    visited_ = !target_.empty() && shell_.open(target_, ShowCommand::kShow);
    if (QWidget* w = widget()) w->update();
}

void HyperlinkBox::set_hovered(bool hovered) {
    if (hovered == hovered_) return;
    hovered_ = hovered;
    if (QWidget* w = widget()) w->update();
}

}  // namespace ui
