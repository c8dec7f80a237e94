#pragma once
// A topic as the HTML that the viewer's text pane shows. Links to topics are "topic:N".

#include <QString>

struct HelpTopic;

QString RenderTopicHtml(const HelpTopic& topic);
// A problem (a missing file, a damaged file, a missing topic) in the same pane.
QString RenderProblemHtml(const QString& message);
