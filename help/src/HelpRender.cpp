#include "HelpRender.h"

#include "HelpDocument.h"

namespace {

QString RenderSpans(const QList<HelpSpan>& spans)
{
    QString html;
    for (const HelpSpan& span : spans) {
        if (span.link != 0)
            html += QStringLiteral("<a href=\"topic:%1\">%2</a>").arg(span.link).arg(span.text.toHtmlEscaped());
        else
            html += span.text.toHtmlEscaped();
    }
    return html;
}

}  // namespace

QString RenderTopicHtml(const HelpTopic& topic)
{
    QString html = QStringLiteral("<h2>%1</h2>\n").arg(topic.title.toHtmlEscaped());
    bool inList = false;
    for (const HelpBlock& block : topic.blocks) {
        const bool item = block.kind == HelpBlock::Kind::ListItem;
        if (item && !inList)
            html += QStringLiteral("<ul>\n");
        if (!item && inList)
            html += QStringLiteral("</ul>\n");
        inList = item;
        switch (block.kind) {
        case HelpBlock::Kind::Paragraph:
            html += QStringLiteral("<p>%1</p>\n").arg(RenderSpans(block.spans));
            break;
        case HelpBlock::Kind::ListItem:
            html += QStringLiteral("<li>%1</li>\n").arg(RenderSpans(block.spans));
            break;
        case HelpBlock::Kind::Heading:
            html += QStringLiteral("<h3>%1</h3>\n").arg(RenderSpans(block.spans));
            break;
        }
    }
    if (inList)
        html += QStringLiteral("</ul>\n");
    return html;
}

QString RenderProblemHtml(const QString& message)
{
    QString html = QStringLiteral("<h2>Help is not available</h2>\n");
    for (const QString& paragraph : message.split(u'\n'))
        html += QStringLiteral("<p>%1</p>\n").arg(paragraph.toHtmlEscaped());
    return html;
}
