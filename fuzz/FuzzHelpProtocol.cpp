// The help channel's decoder on any line that may come from the socket: it refuses the
// line or gives a message, never anything else. A message it gives is written as a line
// that decodes to that same message, and as the very line it came from exactly when that
// line was written the one way the channel writes (worked out here from the wire rules:
// one line break at the end, fields of unreserved characters and upper-case escapes of
// the other bytes, valid UTF-8, numbers in plain decimal, no empty token).

#include <QByteArray>
#include <QList>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "FuzzSupport.h"
#include "platform/helpchannel/HelpProtocol.h"

namespace {

using namespace help_protocol;

bool Unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

int UpperHex(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Well-formed UTF-8: no stray or missing continuation byte, no overlong form, no
// surrogate, nothing beyond U+10FFFF.
bool WellFormedUtf8(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1, c = b & 0x1F, least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2, c = b & 0x0F, least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3, c = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= bytes.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = c << 6 | (next & 0x3F);
        }
        if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return false;
        i += 1 + extra;
    }
    return true;
}

// The text of a field written the channel's way, or nullopt.
std::optional<QByteArray> CanonicalField(const QByteArray& field)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        if (Unreserved(c)) {
            bytes += static_cast<char>(c);
            continue;
        }
        if (c != '%' || i + 2 >= field.size())
            return std::nullopt;
        const int high = UpperHex(static_cast<unsigned char>(field[i + 1]));
        const int low = UpperHex(static_cast<unsigned char>(field[i + 2]));
        if (high < 0 || low < 0 || Unreserved(static_cast<unsigned char>(high << 4 | low)))
            return std::nullopt;
        bytes += static_cast<char>(high << 4 | low);
        i += 2;
    }
    if (!WellFormedUtf8(bytes))
        return std::nullopt;
    return bytes;
}

// A number as the channel writes one: no sign but a minus, no leading zero, no "-0".
bool PlainDecimal(const QByteArray& text)
{
    const QByteArray digits = text.startsWith('-') ? text.mid(1) : text;
    if (digits.isEmpty() || (digits.size() > 1 && digits[0] == '0') || text == "-0")
        return false;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Whether the line is written the one way the channel writes `message`'s kind.
template <class Message> bool Canonical(const QByteArray& line, const Message& message)
{
    if (!line.endsWith('\n'))
        return false;
    QList<QByteArray> fields;
    for (const QByteArray& raw : line.chopped(1).split('\t')) {
        const auto field = CanonicalField(raw);
        if (!field)
            return false;
        fields << *field;
    }
    bool sound = true;
    std::visit(
        [&](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, ShowRequest>)
                sound = fields.size() == 3 || !fields[3].isEmpty();  // an empty token is left out
            else if constexpr (std::is_same_v<T, StatusAnswer>)
                sound = PlainDecimal(fields[1]) && PlainDecimal(fields[4]);
        },
        message);
    return sound;
}

std::string Show(const QByteArray& bytes)
{
    return bytes.toPercentEncoding(" \t").toStdString();
}

template <class Message, class Decode>
void CheckRoundTrip(const QByteArray& line, const std::optional<Message>& message, Decode decode)
{
    if (!message)
        return;
    const QByteArray written = Encode(*message);
    fuzz::Check(written.endsWith('\n') && written.count('\n') == 1,
                "'" + Show(line) + "' was written as more than one line");
    fuzz::Check(decode(written) == message,
                "'" + Show(line) + "' was written as '" + Show(written) + "', which reads otherwise");
    const bool same = written == line;
    const bool canonical = Canonical(line, *message);
    fuzz::Check(same == canonical, "'" + Show(line) + "' was written as '" + Show(written) + "' although "
                                       + (canonical ? "it was written the channel's way" : "it was not"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray line(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckRoundTrip(line, DecodeRequest(line), [](const QByteArray& l) { return DecodeRequest(l); });
    CheckRoundTrip(line, DecodeAnswer(line), [](const QByteArray& l) { return DecodeAnswer(l); });
    return 0;
}
