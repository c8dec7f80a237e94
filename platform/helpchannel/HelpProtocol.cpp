#include "platform/helpchannel/HelpProtocol.h"

#include <QList>
#include <QStringDecoder>
#include <QStringList>

namespace help_protocol {

namespace {

QByteArray Line(const QStringList& fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i)
            line += '\t';
        line += fields[i].toUtf8().toPercentEncoding();
    }
    line += '\n';
    return line;
}

QStringList Fields(QByteArrayView line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    QStringList fields;
    if (line.isEmpty())
        return fields;
    // A field may begin with U+FEFF like any other character: it is no byte order mark here.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    for (const QByteArray& field : line.toByteArray().split('\t'))
        fields << utf8(QByteArray::fromPercentEncoding(field));
    return fields;
}

template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;  // clang 14 (the fuzz build) deduces no aggregate by itself

}  // namespace

QByteArray Encode(const Request& request)
{
    return Line(std::visit(Overloaded{
                               [](const ShowRequest& r) {
                                   QStringList fields{QStringLiteral("show"), r.topic, r.file};
                                   if (!r.activationToken.isEmpty())
                                       fields << r.activationToken;
                                   return fields;
                               },
                               [](const StatusRequest&) { return QStringList{QStringLiteral("status")}; },
                               [](const QuitRequest&) { return QStringList{QStringLiteral("quit")}; },
                           },
                           request));
}

QByteArray Encode(const Answer& answer)
{
    return Line(std::visit(Overloaded{
                               [](const OkAnswer&) { return QStringList{QStringLiteral("ok")}; },
                               [](const StatusAnswer& a) {
                                   return QStringList{QStringLiteral("status"),
                                                      QString::number(a.topic),
                                                      a.title,
                                                      a.visible ? QStringLiteral("1") : QStringLiteral("0"),
                                                      QString::number(a.pid),
                                                      a.file,
                                                      a.problem};
                               },
                               [](const ErrorAnswer& a) {
                                   return QStringList{QStringLiteral("error"), a.message};
                               },
                           },
                           answer));
}

std::optional<Request> DecodeRequest(QByteArrayView line)
{
    const QStringList f = Fields(line);
    const QString name = f.value(0);
    if (name == u"show" && (f.size() == 3 || f.size() == 4))
        return ShowRequest{f[1], f[2], f.value(3)};
    if (name == u"status" && f.size() == 1)
        return StatusRequest{};
    if (name == u"quit" && f.size() == 1)
        return QuitRequest{};
    return std::nullopt;
}

std::optional<Answer> DecodeAnswer(QByteArrayView line)
{
    const QStringList f = Fields(line);
    const QString name = f.value(0);
    if (name == u"ok" && f.size() == 1)
        return OkAnswer{};
    if (name == u"error" && f.size() == 2)
        return ErrorAnswer{f[1]};
    if (name == u"status" && f.size() == 7) {
        bool topicRead = false;
        bool pidRead = false;
        StatusAnswer status;
        status.topic = f[1].toInt(&topicRead);
        status.title = f[2];
        if (f[3] != u"0" && f[3] != u"1")
            return std::nullopt;
        status.visible = f[3] == u"1";
        status.pid = f[4].toLongLong(&pidRead);
        status.file = f[5];
        status.problem = f[6];
        if (topicRead && pidRead)
            return status;
    }
    return std::nullopt;
}

}  // namespace help_protocol
