// A status bar docked to the bottom edge of its window across the full width, holding panes.
#pragma once

#include <QString>
#include <vector>

#include "platform/ui/control.h"

namespace ui {

enum class PaneBorder { kSunken = 0, kNone = 1, kRaised = 2 };

struct StatusPane {
    QString text = {};
    int width = -1;  // -1: the pane reaches to the right edge of the bar
    QString tooltip = {};
    int icon = -1;  // index into the bar's image list; -1 for none
    PaneBorder border = PaneBorder::kSunken;
};

class StatusBarWidget;

class StatusBar final : public Control {
  public:
    StatusBar(QWidget* parent, std::string name);

    // Appends a pane and returns its index.
    int add_pane(StatusPane pane);
    const std::vector<StatusPane>& panes() const { return panes_; }
    // Left and right edge of each pane in bar coordinates, in pane order.
    std::vector<std::pair<int, int>> pane_extents() const;

    void parent_resized(QSize client) override;

  private:
    friend class StatusBarWidget;
    std::vector<StatusPane> panes_;
};

}  // namespace ui
