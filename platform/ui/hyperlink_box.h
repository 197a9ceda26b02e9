// A one-line link label: opens its target through the shell when the left button goes down on it,
// and draws its caption in the normal, hover or visited colour.
#pragma once

#include <QColor>
#include <QWidget>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/shell.h"

namespace ui {

struct LinkColours {
    QColor normal{0, 0, 255};
    QColor visited{128, 0, 0};
    QColor hover{51, 153, 255};
};

class HyperlinkLabel;

class HyperlinkBox final : public Control {
  public:
    HyperlinkBox(QWidget* parent, std::string name, const Rect& rect, const QString& caption,
                 std::string target, ShellOpener& shell, LinkColours colours = {});

    const std::string& target() const { return target_; }
    QString caption() const { return caption_; }
    bool hovered() const { return hovered_; }
    bool visited() const { return visited_; }
    // The colour the caption is drawn in now.
    QColor caption_colour() const;

  private:
    friend class HyperlinkLabel;
    void pressed();
    void set_hovered(bool hovered);

    QString caption_;
    std::string target_;
    ShellOpener& shell_;
    LinkColours colours_;
    bool hovered_ = false;
    bool visited_ = false;
};

}  // namespace ui
