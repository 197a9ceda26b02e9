// A child control of a window: a name, an outer rectangle in the parent's client area, a tab stop.
#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <string>

#include "platform/ui/rect.h"

namespace ui {

class Control : public OuterGeometry<Control> {
  public:
    Control(std::string name, QWidget* widget);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    // The Qt widget, or nullptr once its window has been destroyed.
    QWidget* widget() const { return widget_.data(); }
    bool exists() const { return !widget_.isNull(); }

    // left(), top(), width(), height() and their setters come from OuterGeometry.
    Rect rect() const;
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
