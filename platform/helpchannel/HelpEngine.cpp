#include "platform/helpchannel/HelpEngine.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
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

// What a help engine does when it cannot show a topic: it says so itself, in a box of its
// own beside the window that asked, which does not hold up the program. While that box is
// up, a request that fails again brings it to the front instead of stacking another.
void SayViewerCannotStart(const QString& program, const QString& reason)
{
    const QString text = QStringLiteral("The help could not be opened: its viewer \"%1\" could not be started (%2).")
                             .arg(program, reason);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "tallimer: %s\n", qPrintable(text));
        return;
    }
    static QPointer<QMessageBox> shown;
    if (!shown || !shown->isVisible()) {  // a box closed goes at the next turn of the event loop
        // A menu that asked has closed by now: the box goes with the window it belonged to.
        // With none active (a request whose answer came late), the program's main window.
        QWidget* owner = QApplication::activeWindow();
        if (owner && owner->windowType() == Qt::Popup && owner->parentWidget())
            owner = owner->parentWidget()->window();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (!owner && window->isVisible() && window->windowType() == Qt::Window && !window->parentWidget())
                owner = window;
        shown = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tallimer Help"), text, QMessageBox::Ok, owner);
        shown->setObjectName(QStringLiteral("helpCannotOpen"));
        shown->setWindowModality(Qt::NonModal);
        shown->setAttribute(Qt::WA_QuitOnClose, false);  // the program ends with its windows
        QObject::connect(shown, &QDialog::finished, shown, &QObject::deleteLater);
    } else {
        shown->setText(text);
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
}

// Starts a viewer for the request, by its argument list and never through a shell. It
// becomes the viewer of the channel for later requests; with replace it takes the channel
// over from an open viewer that did not answer. One that cannot start is said.
bool StartViewer(const QString& channel, const QString& file, std::int32_t context, bool replace)
{
    QStringList arguments{QStringLiteral("--channel"), channel};
    if (replace)
        arguments << QStringLiteral("--replace");
    arguments << QStringLiteral("--") << file << QString::number(context);
    QProcess viewer;
    viewer.setProgram(HelpViewerProgram());
    viewer.setArguments(arguments);
    if (viewer.startDetached())
        return true;
    // Qt puts the call that failed before the system's own words ("execv: Permission denied").
    const QString reason = viewer.errorString();
    const qsizetype colon = reason.lastIndexOf(QStringLiteral(": "));
    SayViewerCannotStart(viewer.program(), colon < 0 ? reason : reason.mid(colon + 2));
    return false;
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
