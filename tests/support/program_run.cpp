// Program runs through QProcess.
#include "tests/support/program_run.h"

#include <QProcess>

ProgramRun run_program(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment, int limit_ms) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun run;
    // If the program cannot start, the default run is returned: not finished, exit code −1, no
    // output.
    if (!process.waitForStarted(limit_ms)) return run;
    if (!process.waitForFinished(limit_ms)) {
        // The limit applies to starting and to finishing separately. An overrun is killed and then
        // awaited, so its status and output can still be read, and finished stays false.
        process.kill();
        process.waitForFinished();
    } else {
        run.finished = true;
    }
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exit_code = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
