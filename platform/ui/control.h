// A child control of a window: a name, an outer rectangle in the parent's client area, a tab stop.
#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <string>

#include "platform/ui/rect.h"

namespace ui {

class Control {
  public:
    Control(std::string name, QWidget* widget);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    // The Qt widget, or nullptr once its window has been destroyed.
    QWidget* widget() const { return widget_.data(); }
    bool exists() const { return !widget_.isNull(); }

    int left() const { return rect().left; }
    int top() const { return rect().top; }
    int width() const { return rect().width; }
    int height() const { return rect().height; }
    Rect rect() const;
    // Each write changes only its own value and keeps the other three.
    void set_left(int value);
    void set_top(int value);
    void set_width(int value);
    void set_height(int value);
    void set_rect(const Rect& rect);

    // Controls that can take the keyboard focus by tabbing.
    virtual bool tab_stop() const { return false; }
    // Called when the parent's client area changed size, for controls that keep a docked place.
    virtual void parent_resized(QSize) {}

  protected:
    // For controls whose widget can only be made once the control itself exists.
    void attach(QWidget* widget) { widget_ = widget; }

  private:
    std::string name_;
    QPointer<QWidget> widget_;
};

}  // namespace ui
