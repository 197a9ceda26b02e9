// Long work off the user-interface thread: a modal progress dialog shows how far it has come and
// lets the user cancel it, while the windows stay responsive.
#pragma once

#include <QString>
#include <atomic>
#include <functional>

class QWidget;

namespace ui {

// Shared between the worker and the dialog.
class WorkProgress {
  public:
    // From the worker: how far it has come, from 0 to 1. False once the user has cancelled: the
    // worker should stop soon and leave nothing behind.
    bool report(double done);
    bool cancelled() const { return cancelled_.load(); }
    void cancel() { cancelled_.store(true); }
    // Thousandths done, for the dialog.
    int permille() const { return permille_.load(); }

  private:
    std::atomic<int> permille_{0};
    std::atomic<bool> cancelled_{false};
};

// Runs `work` on a thread of its own while a window-modal progress dialog over `parent` (may be
// nullptr) shows `label` and a cancel button. Events are processed meanwhile. Returns once `work`
// has returned.
void run_with_progress(QWidget* parent, const QString& label,
                       const std::function<void(WorkProgress&)>& work);

}  // namespace ui
