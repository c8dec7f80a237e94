#include "platform/helpchannel/HelpEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <cstdio>

#include "platform/helpchannel/HelpChannel.h"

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

// Starts a viewer for the request, by its argument list and never through a shell. It
// becomes the viewer of the channel for later requests; with replace it takes the channel
// over from an open viewer that did not answer.
bool StartViewer(const QString& channel, const QString& file, std::int32_t context, bool replace)
{
    QStringList arguments{QStringLiteral("--channel"), channel};
    if (replace)
        arguments << QStringLiteral("--replace");
    arguments << QStringLiteral("--") << file << QString::number(context);
    return QProcess::startDetached(HelpViewerProgram(), arguments);
}

// Once per run: why help requests cannot reach an open viewer.
void ReportUnsafeFolder()
{
    static bool reported = false;
    if (reported)
        return;
    const help_channel::ChannelFolder folder = help_channel::UserChannelFolder();
    if (!folder.path.isEmpty())
        return;
    reported = true;
    std::fprintf(stderr, "tallimer: every help request starts a viewer of its own: %s\n", qPrintable(folder.problem));
}

}  // namespace

void SetHelpFile(const QString& fileName)
{
    settings().helpFile = fileName;
}
QString HelpFile()
{
    return settings().helpFile;
}

void SetHelpViewerProgram(const QString& path)
{
    settings().viewerProgram = path;
}

QString HelpViewerProgram()
{
    if (!settings().viewerProgram.isEmpty())
        return settings().viewerProgram;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tallimer-help"));
}

void SetHelpChannelName(const QString& name)
{
    settings().channelName = name;
}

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
    if (!channel.startsWith(u'/'))
        ReportUnsafeFolder();
    // The open viewer is asked without waiting, so that the window keeps answering; one
    // that does not take the request in time is replaced by a fresh viewer.
    const auto answered = [channel, file, context](const std::optional<help_protocol::Answer>& answer) {
        if (!answer || !std::holds_alternative<help_protocol::OkAnswer>(*answer))
            StartViewer(channel, file, context, true);
    };
    if (help_channel::AskLater(channel, help_protocol::ShowRequest{QString::number(context), file},
                               help_channel::kAnswerMs, answered, QCoreApplication::instance()))
        return true;
    return StartViewer(channel, file, context, false);
}
