#include "HelpDocument.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <limits>

QString QuotedExcerpt(const QString& text, qsizetype limit)
{
    if (limit <= 0 || text.size() <= limit)
        return text;
    // Back to the start of the letter (with its accents) that the limit falls into; a
    // single letter longer than the limit is cut all the same, only never inside a
    // surrogate pair.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(limit);
    qsizetype cut = graphemes.isAtBoundary() ? limit : graphemes.toPreviousBoundary();
    if (cut <= 0)
        cut = limit - (text[limit].isLowSurrogate() ? 1 : 0);  // one letter longer than the limit
    return text.left(cut) + u'\u2026';
}

QString HelpParseError::Text() const
{
    if (line <= 0)
        return message;
    return QStringLiteral("line %1: %2").arg(line).arg(message);
}

const HelpTopic* HelpDocument::Find(std::int32_t number) const
{
    for (const HelpTopic& topic : m_topics) {
        if (topic.number == number)
            return &topic;
    }
    return nullptr;
}

namespace {

const QString kHeader = QStringLiteral("TALLIMER HELP 1");

// Thrown inside the parser only; Parse turns it into its result.
struct Refusal {
    HelpParseError error;
};

[[noreturn]] void Refuse(int line, const QString& message)
{
    throw Refusal{{line, message}};
}

// One source line of a block, kept apart so that a bad link names its own line.
struct Segment {
    int line = 0;
    QString text;
};

struct PendingBlock {
    HelpBlock::Kind kind = HelpBlock::Kind::Paragraph;
    QList<Segment> segments;
};

// A topic number: decimal digits only, from 1 to the largest 32-bit value.
std::optional<std::int32_t> TopicNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value < 1 || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Splits one line of text into plain text and links: [[NUMBER]] or [[NUMBER|text]].
void AppendSpans(QList<HelpSpan>& spans, const Segment& segment)
{
    const QString& text = segment.text;
    qsizetype pos = 0;
    const auto appendText = [&spans](const QString& piece) {
        if (piece.isEmpty())
            return;
        if (!spans.isEmpty() && spans.last().link == 0)
            spans.last().text += piece;
        else
            spans.append({piece, 0});
    };
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QStringLiteral("[["), pos);
        if (open < 0) {
            appendText(text.mid(pos));
            break;
        }
        appendText(text.mid(pos, open - pos));
        const qsizetype close = text.indexOf(QStringLiteral("]]"), open + 2);
        if (close < 0)
            Refuse(segment.line,
                   QStringLiteral("a link opened with \"[[\" is not closed with \"]]\" on the same line"));
        const QString inner = text.mid(open + 2, close - open - 2);
        const qsizetype bar = inner.indexOf(u'|');
        const QString target = (bar < 0 ? inner : inner.left(bar)).trimmed();
        const QString label = bar < 0 ? QString() : inner.mid(bar + 1).trimmed();
        const auto number = TopicNumber(target);
        if (!number || (bar >= 0 && label.isEmpty()))
            Refuse(segment.line, QStringLiteral("\"[[%1]]\" is not a link; write [[NUMBER]] or [[NUMBER|text]]")
                                     .arg(QuotedExcerpt(inner)));
        spans.append({label, *number});  // an empty label takes the target's title later
        pos = close + 2;
    }
}

class Parser {
public:
    QList<HelpTopic> Run(const QByteArray& data)
    {
        if (data.size() > HelpParser::kMaxFileSize)
            Refuse(0, QStringLiteral("the file is larger than %1 MiB, which no help file is")
                          .arg(HelpParser::kMaxFileSize / (1024 * 1024)));
        if (data.isEmpty())
            Refuse(1, QStringLiteral("the file is empty; a help file begins with the line \"%1\"").arg(kHeader));

        QList<QByteArray> lines = data.split('\n');
        if (lines.size() > 1 && lines.last().isEmpty())
            lines.removeLast();  // the line break that ends the last line
        for (qsizetype i = 0; i < lines.size(); ++i)
            ReadLine(static_cast<int>(i + 1), lines[i]);
        m_lastLine = static_cast<int>(lines.size());
        FinishTopic();
        if (m_topics.isEmpty())
            Refuse(m_lastLine,
                   QStringLiteral("the file defines no topic; a topic begins with a line \"== NUMBER TITLE\""));
        ResolveLinks();
        return std::move(m_topics);
    }

private:
    void ReadLine(int number, QByteArray bytes)
    {
        if (bytes.endsWith('\r'))
            bytes.chop(1);  // files written with CR LF line ends
        if (number == 1 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);  // a byte order mark that some editors write
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = decoder(bytes);
        if (decoder.hasError())
            Refuse(number, QStringLiteral("the text is not valid UTF-8; the file may be damaged"));
        for (QChar c : line) {
            if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F)
                Refuse(number, QStringLiteral("the line holds the control character U+%1; the file may be damaged")
                                   .arg(QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper()));
        }
        if (number == 1) {
            ReadHeader(line);
            return;
        }
        ReadBodyLine(number, line);
    }

    static void ReadHeader(const QString& line)
    {
        const QString header = line.trimmed();
        if (header == kHeader)
            return;
        if (header.startsWith(QStringLiteral("TALLIMER HELP ")))
            Refuse(1, QStringLiteral("format version \"%1\" is not one this viewer reads (it reads version 1)")
                          .arg(QuotedExcerpt(header.mid(14))));
        Refuse(1, QStringLiteral("this is not a Tallimer help file: its first line must be \"%1\"").arg(kHeader));
    }

    void ReadBodyLine(int number, const QString& line)
    {
        if (line.startsWith(u'#'))
            return;  // a comment
        if (line.trimmed().isEmpty()) {
            FlushBlock();
            return;
        }
        if (line.startsWith(QStringLiteral("==="))) {
            const QString text = line.mid(3).trimmed();
            if (text.isEmpty())
                Refuse(number, QStringLiteral("a heading line \"===\" needs its text after it"));
            RequireTopic(number);
            FlushBlock();
            m_pending = PendingBlock{HelpBlock::Kind::Heading, {{number, text}}};
            FlushBlock();
            return;
        }
        if (line.startsWith(QStringLiteral("=="))) {
            StartTopic(number, line);
            return;
        }
        if (line.startsWith(QStringLiteral("- ")) || line == QStringLiteral("-")) {
            RequireTopic(number);
            FlushBlock();
            const QString text = line.mid(1).trimmed();
            if (text.isEmpty())
                Refuse(number, QStringLiteral("a list item \"- \" needs its text after it"));
            m_pending = PendingBlock{HelpBlock::Kind::ListItem, {{number, text}}};
            return;
        }
        RequireTopic(number);
        QString text = line.trimmed();
        if (text.startsWith(u'\\'))
            text.remove(0, 1);  // a text line that would otherwise read as markup
        const bool continuesItem =
            m_pending && m_pending->kind == HelpBlock::Kind::ListItem && line.startsWith(QStringLiteral("  "));
        if (m_pending && m_pending->kind == HelpBlock::Kind::ListItem && !continuesItem)
            FlushBlock();
        if (!m_pending)
            m_pending = PendingBlock{HelpBlock::Kind::Paragraph, {}};
        m_pending->segments.append({number, text});
    }

    void StartTopic(int number, const QString& line)
    {
        FinishTopic();
        const QString rest = line.mid(2);
        if (!rest.startsWith(u' ') && !rest.startsWith(u'\t'))
            Refuse(number, QStringLiteral("a topic line must read \"== NUMBER TITLE\""));
        const QString body = rest.trimmed();
        static const QRegularExpression blank(QStringLiteral("\\s"));  // made once: a file may hold many topics
        const qsizetype space = body.indexOf(blank);
        const QString numberText = space < 0 ? body : body.left(space);
        const QString title = space < 0 ? QString() : body.mid(space).trimmed();
        if (numberText.isEmpty())
            Refuse(number, QStringLiteral("a topic line must read \"== NUMBER TITLE\""));
        const auto topicNumber = TopicNumber(numberText);
        if (!topicNumber)
            Refuse(number, QStringLiteral("\"%1\" is not a topic number (a whole number from 1 to 2147483647)")
                               .arg(QuotedExcerpt(numberText)));
        if (title.isEmpty())
            Refuse(number, QStringLiteral("topic %1 has no title").arg(*topicNumber));
        if (const auto earlier = m_topicLines.constFind(*topicNumber); earlier != m_topicLines.cend())
            Refuse(number, QStringLiteral("topic %1 is already defined on line %2").arg(*topicNumber).arg(*earlier));
        m_topicLines.insert(*topicNumber, number);
        m_topic = HelpTopic{*topicNumber, title, {}, number};
    }

    void RequireTopic(int number) const
    {
        if (!m_topic)
            Refuse(number,
                   QStringLiteral("text before the first topic; a topic begins with a line \"== NUMBER TITLE\""));
    }

    void FlushBlock()
    {
        if (!m_pending)
            return;
        HelpBlock block;
        block.kind = m_pending->kind;
        block.line = m_pending->segments.value(0).line;
        const int blockIndex = static_cast<int>(m_topic->blocks.size());
        for (qsizetype i = 0; i < m_pending->segments.size(); ++i) {
            Segment segment = m_pending->segments[i];
            if (i > 0)
                segment.text.prepend(u' ');  // the lines of a block join with one blank
            const qsizetype before = block.spans.size();
            AppendSpans(block.spans, segment);
            // Links are never merged with their neighbours, so the new ones lie at or after
            // `before`; each remembers its own line for the check of its target.
            for (qsizetype s = before; s < block.spans.size(); ++s) {
                if (block.spans[s].link != 0)
                    m_links.append({m_topic->number, blockIndex, static_cast<int>(s), segment.line});
            }
        }
        m_pending.reset();
        m_topic->blocks.append(block);
    }

    void FinishTopic()
    {
        FlushBlock();
        if (!m_topic)
            return;
        if (m_topic->blocks.isEmpty())
            Refuse(m_topic->line, QStringLiteral("topic %1 has no text").arg(m_topic->number));
        m_topics.append(std::move(*m_topic));
        m_topic.reset();
    }

    void ResolveLinks()
    {
        // By number, so that a file of many topics and links is checked in linear time.
        QHash<std::int32_t, HelpTopic*> byNumber;
        byNumber.reserve(m_topics.size());
        for (HelpTopic& topic : m_topics)
            byNumber.insert(topic.number, &topic);
        for (const LinkRef& ref : m_links) {
            HelpSpan& span = byNumber.value(ref.topic)->blocks[ref.block].spans[ref.span];
            const HelpTopic* target = byNumber.value(span.link);
            if (!target)
                Refuse(
                    ref.line,
                    QStringLiteral("the link to topic %1 leads nowhere: the file defines no topic %1").arg(span.link));
            if (span.text.isEmpty())
                span.text = target->title;
        }
    }

    struct LinkRef {
        std::int32_t topic;
        int block;
        int span;
        int line;
    };

    QList<HelpTopic> m_topics;
    std::optional<HelpTopic> m_topic;
    std::optional<PendingBlock> m_pending;
    QHash<std::int32_t, int> m_topicLines;
    QList<LinkRef> m_links;
    int m_lastLine = 0;
};

}  // namespace

HelpParser::Result HelpParser::Parse(const QByteArray& data)
{
    try {
        Parser parser;
        HelpDocument document;
        document.m_topics = parser.Run(data);
        return {std::move(document), {}};
    } catch (const Refusal& refusal) {
        return {std::nullopt, refusal.error};
    }
}

HelpParser::Result HelpParser::Read(QIODevice& file)
{
    // One byte more than a help file may have, so that a huge file is refused whole.
    return Parse(file.read(kMaxFileSize + 1));
}
