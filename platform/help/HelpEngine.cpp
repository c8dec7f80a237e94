#include "help/HelpEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include "help/HelpChannel.h"

namespace {

struct EngineSettings {
    QString helpFile;
    QString viewerProgram;
    QString channelName;
};

EngineSettings& settings()
{
    static EngineSettings value;
    return value;
}

// How long the program waits for an open viewer: it answers at once, and one that does
// not is not worth holding the window for.
constexpr int kAnswerMs = 3000;

}  // namespace

void SetHelpFile(const QString& fileName) { settings().helpFile = fileName; }
QString HelpFile() { return settings().helpFile; }

void SetHelpViewerProgram(const QString& path) { settings().viewerProgram = path; }

QString HelpViewerProgram()
{
    if (!settings().viewerProgram.isEmpty())
        return settings().viewerProgram;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tallimer-help"));
}

void SetHelpChannelName(const QString& name) { settings().channelName = name; }

QString HelpChannelName()
{
    return settings().channelName.isEmpty() ? help_channel::DefaultName() : settings().channelName;
}

bool RequestHelp(std::int32_t context)
{
    const QString file = HelpFile();
    if (file.isEmpty())
        return false;
    const QString channel = HelpChannelName();
    const help_channel::Reply reply = help_channel::Ask(
        channel, {QString::fromLatin1(help_channel::kShow), QString::number(context), file}, kAnswerMs);
    if (reply.connected)
        return reply.answer && reply.answer->value(0) == QLatin1String(help_channel::kOk);
    // No viewer is open: start one, by its argument list and never through a shell.
    // It becomes the viewer of the channel for later requests.
    return QProcess::startDetached(HelpViewerProgram(),
                                   {QStringLiteral("--channel"), channel, QStringLiteral("--"), file,
                                    QString::number(context)});
}
