#pragma once
// What the printing tests need around a private CUPS server (scripts/cups-test-server.sh):
// its queues and PDF folders, the jobs it holds, and the PDF files that cups-pdf writes
// (read back with PdfTools.h).

#include <QDir>
#include <QTest>
#include <QTimer>

#include "PdfTools.h"

namespace print_test {

inline QString Env(const char* name)
{
    return qEnvironmentVariable(name);
}

// Whether the test runs under the private server: the script exports these.
inline bool UnderTestServer()
{
    return !Env("CUPS_SERVER").isEmpty() && !Env("TALLIMER_TEST_PDF_DIR").isEmpty();
}

// Runs the application's event loop to its end and returns its exit code; should it never
// end, it ends with 99 after a minute, so that the test fails instead of hanging.
inline int RunEventLoopToItsEnd()
{
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    giveUp.start(60000);
    return QCoreApplication::exec();
}

inline QStringList Pdfs(const QString& folder)
{
    QStringList paths;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed))
        paths << info.absoluteFilePath();
    return paths;
}

// Jobs that the server has not finished yet (lpstat lists only those by default).
inline QString PendingJobs()
{
    return Command(QStringLiteral("lpstat"), {QStringLiteral("-o")}).out.trimmed();
}

// Jobs the server has finished, of whatever outcome.
inline QString CompletedJobs()
{
    return Command(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o")})
        .out.trimmed();
}

// How many jobs the server has taken so far, finished or not. lpstat asks the server,
// which has answered every earlier request of the program's by then.
inline qsizetype JobCount()
{
    const QString all =
        Command(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")})
            .out.trimmed();
    return all.isEmpty() ? 0 : all.split(u'\n').size();
}

// Waits until the server has finished every job and `folder` holds `count` PDF files.
inline bool WaitForPdfs(const QString& folder, qsizetype count, int timeoutMs = 120000)
{
    return QTest::qWaitFor([&] { return PendingJobs().isEmpty() && Pdfs(folder).size() >= count; }, timeoutMs);
}

}  // namespace print_test
