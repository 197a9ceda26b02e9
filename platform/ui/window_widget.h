// The Qt widget behind a ui::Window: forwards Qt's events to the window's own event model.
#pragma once

#include <QWidget>

namespace ui {

class Window;

class WindowWidget final : public QWidget {
  public:
    WindowWidget(Window& owner, bool escape_closes);

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    Window& owner_;
    bool escape_closes_;
};

}  // namespace ui
