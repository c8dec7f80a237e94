#include "help/HelpChannel.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <unistd.h>

namespace help_channel {

QString DefaultName()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return runtime + QStringLiteral("/tallimer-help.socket");
    return QStringLiteral("tallimer-help-%1").arg(static_cast<qulonglong>(::getuid()));
}

QByteArray EncodeLine(const QStringList& fields)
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

std::optional<QStringList> DecodeLine(const QByteArray& line)
{
    QByteArray body = line;
    while (body.endsWith('\n') || body.endsWith('\r'))
        body.chop(1);
    if (body.isEmpty())
        return std::nullopt;
    QStringList fields;
    for (const QByteArray& field : body.split('\t'))
        fields << QString::fromUtf8(QByteArray::fromPercentEncoding(field));
    return fields;
}

Reply Ask(const QString& channel, const QStringList& request, int timeoutMs)
{
    Reply reply;
    QLocalSocket socket;
    socket.connectToServer(channel);
    if (!socket.waitForConnected(timeoutMs))
        return reply;
    reply.connected = true;
    socket.write(EncodeLine(request));
    if (!socket.waitForBytesWritten(timeoutMs))
        return reply;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return reply;
    }
    reply.answer = DecodeLine(socket.readLine());
    socket.disconnectFromServer();
    return reply;
}

}  // namespace help_channel
