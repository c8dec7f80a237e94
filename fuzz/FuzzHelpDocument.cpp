// The help file's parser on any bytes, as a damaged or hostile file on disk may hold:
// it gives a document or a refusal, never anything else. A document holds what the
// format promises (topics with distinct numbers, a title and some text, every link
// leading to a topic of the file and shown with some text); a refusal names a line of the
// file and says what is wrong in a message of bounded length, whatever the line holds.

#include <QByteArray>
#include <QSet>
#include <string>

#include "FuzzSupport.h"
#include "HelpDocument.h"

namespace {

// The longest fixed wording of a refusal and its two quotes, with room to spare.
constexpr qsizetype kMaxMessage = 2 * kMaxQuoted + 200;

// Tabs count as blanks in the text; no other control character may get through.
bool HasControl(const QString& text)
{
    for (QChar c : text) {
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

void CheckDocument(const HelpDocument& document, int lines)
{
    const QList<HelpTopic>& topics = document.Topics();
    fuzz::Check(!topics.isEmpty(), "a document without topics");
    QSet<std::int32_t> numbers;
    for (const HelpTopic& topic : topics)
        numbers.insert(topic.number);
    fuzz::Check(numbers.size() == topics.size(), "two topics with one number");
    int previousLine = 1;
    for (const HelpTopic& topic : topics) {
        const std::string which = "topic " + std::to_string(topic.number);
        fuzz::Check(topic.number >= 1, which + ": not a topic number");
        fuzz::Check(document.Find(topic.number) == &topic, which + ": not found by its number");
        fuzz::Check(!topic.title.isEmpty() && topic.title == topic.title.trimmed() && !HasControl(topic.title),
                    which + ": its title is empty, untrimmed or holds a control character");
        fuzz::Check(topic.line > previousLine && topic.line <= lines, which + ": its line is out of order");
        previousLine = topic.line;
        fuzz::Check(!topic.blocks.isEmpty(), which + ": no text");
        for (const HelpBlock& block : topic.blocks) {
            fuzz::Check(block.line > topic.line && block.line <= lines, which + ": a block outside its topic");
            for (const HelpSpan& span : block.spans) {
                fuzz::Check(!HasControl(span.text), which + ": a control character in its text");
                if (span.link != 0) {
                    fuzz::Check(numbers.contains(span.link), which + ": a link to topic " + std::to_string(span.link)
                                                                 + ", which the file does not define");
                    fuzz::Check(!span.text.isEmpty(), which + ": a link shown without text");
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The lines as the format counts them: a final line break ends the last line.
    const int lines = static_cast<int>(bytes.count('\n') + (bytes.endsWith('\n') ? 0 : 1));
    const HelpParser::Result result = HelpParser::Parse(bytes);
    if (result.document) {
        CheckDocument(*result.document, lines);
        return 0;
    }
    const HelpParseError& error = result.error;
    fuzz::Check(error.line >= 0 && error.line <= std::max(lines, 1),
                "a refusal names line " + std::to_string(error.line) + " of " + std::to_string(lines));
    fuzz::Check(!error.message.isEmpty(), "a refusal without a message");
    fuzz::Check(error.message.size() <= kMaxMessage,
                "a refusal of " + std::to_string(error.message.size()) + " characters: " + error.message.toStdString());
    return 0;
}
