// Long work beside the windows: the user-interface thread goes on with its events while the work
// runs, the dialog's cancel button stops it, and a short piece of work shows no dialog.
#include "platform/ui/work_with_progress.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

namespace {

QProgressDialog* shown_progress_dialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QProgressDialog*>(widget);
        if (dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

TEST(WorkWithProgress, TheWindowsStayResponsiveAndCancelStopsTheWork) {
    QWidget window;
    window.show();
    int ticks_during_work = 0;
    std::atomic<bool> work_running{false};
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (work_running) ++ticks_during_work;
    });
    tick.start(10);
    // Once the dialog shows and the timer has ticked beside the work, the user cancels.
    QTimer user;
    int last_value = -1;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QProgressDialog* dialog = shown_progress_dialog();
        if (!dialog || ticks_during_work < 5) return;
        last_value = dialog->value();
        dialog->findChild<QPushButton*>()->click();
        user.stop();
    });
    user.start(20);

    std::atomic<bool> work_thread_differs{false};
    const std::thread::id ui_thread = std::this_thread::get_id();
    bool stopped_by_cancel = false;
    ui::run_with_progress(&window, QStringLiteral("working"), [&](ui::WorkProgress& progress) {
        work_running = true;
        work_thread_differs = std::this_thread::get_id() != ui_thread;
        // Work that never ends by itself: only the cancel button stops it (or the test's limit).
        for (int step = 0; step < 60000; ++step) {
            if (!progress.report(0.25)) {
                stopped_by_cancel = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        work_running = false;
    });
    EXPECT_TRUE(work_thread_differs);
    EXPECT_TRUE(stopped_by_cancel);
    EXPECT_GE(ticks_during_work, 5);
    EXPECT_EQ(last_value, 250);
    EXPECT_EQ(shown_progress_dialog(), nullptr);
}

TEST(WorkWithProgress, ShortWorkEndsWithoutADialog) {
    bool dialog_seen = false;
    int calls = 0;
    ui::run_with_progress(nullptr, QStringLiteral("quick"), [&](ui::WorkProgress& progress) {
        ++calls;
        EXPECT_TRUE(progress.report(1.0));
    });
    dialog_seen = shown_progress_dialog() != nullptr;
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(dialog_seen);
}

}  // namespace
