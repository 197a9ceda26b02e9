// Status bars: docking, pane layout, sunken or raised pane borders, pane tooltips.
#include "platform/ui/status_bar.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "platform/ui/system_look.h"

namespace ui {

namespace {
// The bar's height never goes below this; larger fonts make it taller (see parent_resized).
constexpr int kMinimumHeight = 20;
constexpr int kTextMargin = 3;
}  // namespace

class StatusBarWidget final : public QWidget {
  public:
    StatusBarWidget(QWidget* parent, StatusBar& bar) : QWidget(parent), bar_(bar) {
        setFocusPolicy(Qt::NoFocus);
        setFont(default_gui_font());
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, button_face_colour());
        setPalette(palette);
        setAutoFillBackground(true);
    }

  protected:
    // Shows the tooltip of the pane under the pointer. Elsewhere, or over a pane without one, any
    // tooltip is hidden and the event ignored, yet true is returned so that QWidget's own tooltip
    // handling does not run.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const auto extents = bar_.pane_extents();
            for (std::size_t i = 0; i < extents.size(); ++i) {
                const int x = help->pos().x();
                // Extents are half-open: a pane ends where the next begins, and one of zero width
                // never matches.
                if (x >= extents[i].first && x < extents[i].second &&
                    !bar_.panes_[i].tooltip.isEmpty()) {
                    QToolTip::showText(help->globalPos(), bar_.panes_[i].tooltip, this);
                    return true;
                }
            }
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const auto extents = bar_.pane_extents();
        for (std::size_t i = 0; i < extents.size(); ++i) {
            const StatusPane& pane = bar_.panes_[i];
            // The pane's box leaves two pixels above it and spans the pane's extent across.
            const QRect box(extents[i].first, 2, extents[i].second - extents[i].first,
                            height() - 2);
            if (pane.border != PaneBorder::kNone) {
                // Sunken: dark top and left edges, light bottom and right; raised swaps the two
                // colours.
                const bool sunken = pane.border == PaneBorder::kSunken;
                const QColor dark = palette().color(QPalette::Dark);
                const QColor light = palette().color(QPalette::Light);
                painter.setPen(sunken ? dark : light);
                painter.drawLine(box.topLeft(), box.topRight());
                painter.drawLine(box.topLeft(), box.bottomLeft());
                painter.setPen(sunken ? light : dark);
                painter.drawLine(box.bottomLeft(), box.bottomRight());
                painter.drawLine(box.topRight(), box.bottomRight());
            }
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(box.adjusted(kTextMargin, 0, -kTextMargin, 0),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, pane.text);
        }
    }

  private:
    StatusBar& bar_;
};

StatusBar::StatusBar(QWidget* parent, std::string name) : Control(std::move(name), nullptr) {
    attach(new StatusBarWidget(parent, *this));
}

int StatusBar::add_pane(StatusPane pane) {
    panes_.push_back(std::move(pane));
    if (QWidget* w = widget()) w->update();
    // Panes are only appended, so the index returned stays the pane's position in panes_.
    return int(panes_.size()) - 1;
}

std::vector<std::pair<int, int>> StatusBar::pane_extents() const {
    std::vector<std::pair<int, int>> extents;
    const int bar_width = widget() ? widget()->width() : 0;
    int x = 0;
    for (const StatusPane& pane : panes_) {
        // A negative width stretches the pane to the bar's right edge; others are clipped there.
        // With a 300-pixel bar and widths 100, -1, 50 the extents are (0,100), (100,300),
        // (300,300).
        const int right = pane.width < 0 ? bar_width : std::min(bar_width, x + pane.width);
        // The max keeps an extent from running backwards, so each pane starts where the one before
        // ended.
        extents.emplace_back(x, std::max(x, right));
        x = std::max(x, right);
    }
    return extents;
}

void StatusBar::parent_resized(QSize client) {
    QWidget* w = widget();
    if (!w) return;
    // The font's height plus six pixels, but no less than 20: a 16-pixel font gives 22.
    const int bar_height = std::max(kMinimumHeight, w->fontMetrics().height() + 6);
    // Docked along the bottom of the parent's client area, across its full width.
    set_rect(Rect{0, client.height() - bar_height, client.width(), bar_height});
}

}  // namespace ui
