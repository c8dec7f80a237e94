#include "HelpViewerWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>

#include "HelpFileLocator.h"
#include "HelpRender.h"

namespace {
// Longer titles are cut in the topic list, which lays out and draws each title whole,
// time and again, while no pane is wide enough to show more.
constexpr qsizetype kMaxListedTitle = 200;
}  // namespace

HelpViewerWindow::HelpViewerWindow(QStringList folders, QWidget* parent)
    : QWidget(parent), m_folders(std::move(folders)), m_list(new QListWidget), m_text(new QTextBrowser)
{
    setWindowTitle(QStringLiteral("Tallimer Help"));
    setObjectName(QStringLiteral("TallimerHelp"));
    m_list->setObjectName(QStringLiteral("topics"));
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setOpenLinks(false);
    m_text->setOpenExternalLinks(false);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_list);
    splitter->addWidget(m_text);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({250, 470});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    resize(720, 500);

    // The list holds the topics in the order of the file, so a row is a topic's index.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !m_filling && m_document && row < m_document->Topics().size())
            ShowTopic(m_document->Topics()[row].number);
    });
    connect(m_text, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == QLatin1String("topic"))
            ShowTopic(url.path().toInt());
    });
}

QString HelpViewerWindow::CurrentTitle() const
{
    if (!m_document || m_topic == 0)
        return {};
    const HelpTopic* topic = m_document->Find(m_topic);
    return topic ? topic->title : QString();
}

void HelpViewerWindow::ShowRequest(const QString& fileName, const QString& topicText, const QString& activationToken)
{
    if (Load(fileName)) {
        bool ok = false;
        const std::int32_t number = topicText.trimmed().toInt(&ok);
        if (!ok)
            ShowProblem(QStringLiteral("The request named no topic number that could be read (\"%1\").")
                            .arg(QuotedExcerpt(topicText)));
        else
            ShowTopic(number);
    }
    BringToFront(activationToken);
}

void HelpViewerWindow::ShowTopic(std::int32_t number)
{
    if (!m_document)
        return;
    const HelpTopic* topic = m_document->Find(number);
    if (!topic) {
        ShowProblem(QStringLiteral("The help file \"%1\" has no topic %2.\n"
                                   "The topics it has are listed on the left.")
                        .arg(QDir::toNativeSeparators(m_path))
                        .arg(number));
        return;
    }
    m_topic = number;
    m_problem.clear();
    m_text->setHtml(RenderTopicHtml(*topic));
    SelectInList(number);
}

bool HelpViewerWindow::Load(const QString& fileName)
{
    m_document.reset();
    m_path.clear();
    const QString path = LocateHelpFile(fileName, m_folders);
    if (path.isEmpty()) {
        FillTopicList();
        QString message;
        if (QFileInfo(fileName).isAbsolute()) {
            message = QStringLiteral("The help file \"%1\" does not exist.").arg(QDir::toNativeSeparators(fileName));
        } else {
            message = QStringLiteral("The help file \"%1\" was not found. It was looked for in:").arg(fileName);
            for (const QString& folder : m_folders)
                message += u'\n' + QDir::toNativeSeparators(folder);
        }
        ShowProblem(message);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        FillTopicList();
        ShowProblem(QStringLiteral("The help file \"%1\" cannot be read: %2.")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    HelpParser::Result result = HelpParser::Read(file);
    m_path = path;
    if (!result.document) {
        FillTopicList();
        ShowProblem(QStringLiteral("The help file \"%1\" is damaged and cannot be shown:\n%2")
                        .arg(QDir::toNativeSeparators(path), result.error.Text()));
        return false;
    }
    m_document = std::move(result.document);
    FillTopicList();
    return true;
}

void HelpViewerWindow::ShowProblem(const QString& message)
{
    m_topic = 0;
    m_problem = message;
    m_text->setHtml(RenderProblemHtml(message));
    SelectInList(0);
}

void HelpViewerWindow::FillTopicList()
{
    m_filling = true;
    m_list->clear();
    if (m_document) {
        QStringList titles;
        titles.reserve(m_document->Topics().size());
        for (const HelpTopic& topic : m_document->Topics())
            titles.append(QuotedExcerpt(topic.title, kMaxListedTitle));
        m_list->addItems(titles);  // all in one go: a file may hold very many topics
    }
    m_filling = false;
}

void HelpViewerWindow::SelectInList(std::int32_t number)
{
    m_filling = true;
    m_list->setCurrentItem(nullptr);
    if (m_document) {
        const QList<HelpTopic>& topics = m_document->Topics();
        for (qsizetype row = 0; row < topics.size() && row < m_list->count(); ++row) {
            if (topics[row].number == number) {
                m_list->setCurrentRow(int(row));
                break;
            }
        }
    }
    m_filling = false;
}

void HelpViewerWindow::BringToFront(const QString& activationToken)
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    // A Wayland compositor lets a window come to the front only with a token that it gave
    // to whoever the user was working with; Qt hands the one in XDG_ACTIVATION_TOKEN over
    // when it asks for activation. A token is good for one activation only.
    if (!activationToken.isEmpty() && QGuiApplication::platformName() == QLatin1String("wayland"))
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    activateWindow();
    qunsetenv("XDG_ACTIVATION_TOKEN");
}
