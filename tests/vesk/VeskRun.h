// vesk run as a program of its own, as a user runs it.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <sstream>
#include <string>
#include <vector>

struct TRun {
    int Status = -1;                  // -1: it crashed or did not end within the time
    std::vector<std::string> Lines;   // standard output
    std::string Errors;               // standard error
};

inline TRun RunVesk(const QStringList& args, const QString& folder = {}, int timeoutMs = 60000)
{
    QProcess process;
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.start(QStringLiteral(VESK_PROGRAM), args);
    TRun run;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.Status = process.exitCode();
    std::istringstream out(process.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(out, line);)
        run.Lines.push_back(line);
    run.Errors = process.readAllStandardError().toStdString();
    return run;
}
