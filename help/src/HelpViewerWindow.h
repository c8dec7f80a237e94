#pragma once
// The help viewer's window, "Tallimer Help": the topics of the file on the left, the
// text of one topic on the right, links between topics in the text. Problems with a
// request (no such file, a damaged file, no such topic) are shown in the same window.

#include <QWidget>
#include <cstdint>
#include <optional>

#include "HelpDocument.h"

class QListWidget;
class QTextBrowser;

class HelpViewerWindow final : public QWidget {
public:
    // folders: where a bare file name is looked for (HelpFileFolders() in the program).
    explicit HelpViewerWindow(QStringList folders, QWidget* parent = nullptr);

    // Shows topic `topicText` (its number as given in the request) of the help file
    // `fileName`, reading the file afresh, and brings the window to the front.
    // `activationToken`: the requester's Wayland activation token, if it has one.
    void ShowRequest(const QString& fileName, const QString& topicText, const QString& activationToken = {});

    // Shows a topic of the file that is loaded (a link, the topic list).
    void ShowTopic(std::int32_t number);

    // What the window shows now.
    std::int32_t CurrentTopic() const { return m_topic; }  // 0 while a problem is shown
    QString CurrentTitle() const;
    QString Problem() const { return m_problem; }  // empty while a topic is shown
    QString FilePath() const { return m_path; }    // the file found, if any

    QListWidget* TopicList() const { return m_list; }
    QTextBrowser* TextPane() const { return m_text; }

private:
    bool Load(const QString& fileName);
    void ShowProblem(const QString& message);
    void FillTopicList();
    void SelectInList(std::int32_t number);
    void BringToFront(const QString& activationToken);

    QStringList m_folders;
    QListWidget* m_list;
    QTextBrowser* m_text;
    std::optional<HelpDocument> m_document;
    QString m_path;
    std::int32_t m_topic = 0;
    QString m_problem;
    bool m_filling = false;
};
