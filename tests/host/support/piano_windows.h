// The program's windows with the real movie, shown in a scratch directory that becomes the
// current directory, and ready once the movie draws its keys.
#pragma once

#include <gtest/gtest.h>
#include <QIcon>
#include <QString>
#include <QTest>
#include <memory>

#include "host/embedded_data.h"
#include "host/main_window.h"
#include "host/piano_marks.h"
#include "host/score_window.h"
#include "tests/host/host_fixture.h"

struct PianoWindows : ProgramScratch {
    host::ScoreWindows scores;
    std::unique_ptr<host::MainWindow> main;

    explicit PianoWindows(const QString& score_text)
        : scores{session, score_text, QIcon(), choices.store} {
        main = std::make_unique<host::MainWindow>(session, scores, host::movie_bytes(), QIcon(),
                                                  choices.store);
        main->load();
        main->show();
        // The movie opens on frames without the keyboard; a busy machine may take seconds.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return host::keys_on_screen(main->browser()).has_value(); }, 20000))
            << "the movie never showed its piano";
    }
};
