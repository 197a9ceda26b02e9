// Runs a program to its end and keeps what it said: for tests of real executables.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ProgramRun {
    bool finished = false;  // false: it could not start, or it ran past the limit and was killed
    bool crashed = false;   // ended by a signal
    int exit_code = -1;
    QByteArray out;
    QByteArray err;
};

// Runs `program` with `arguments` and `environment`, for at most `limit_ms`.
ProgramRun run_program(
    const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
    int limit_ms = 30000);
