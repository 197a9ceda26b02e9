// A push button with a centred caption and a clicked event.
#pragma once

#include <QPushButton>
#include <functional>

#include "platform/ui/control.h"

namespace ui {

class PushButton final : public Control {
  public:
    PushButton(QWidget* parent, std::string name, const Rect& rect, const QString& caption);

    void on_clicked(std::function<void()> handler) { clicked_ = std::move(handler); }
    QString caption() const;
    bool tab_stop() const override { return true; }

  private:
    std::function<void()> clicked_;
};

}  // namespace ui
