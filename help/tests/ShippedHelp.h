#pragma once
// The help file the build ships, as the tests that open it need to know it.

#include <QCoreApplication>
#include <QDir>
#include <QFile>

// The folder of the built programs and of the help file beside them.
inline QString BuiltFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath();
}

// The number of topics in the built help file, counted by their topic lines, so that a
// topic added to the file needs no test changed.
inline int ShippedTopicCount()
{
    QFile file(QDir(BuiltFolder()).filePath(QStringLiteral("Roth.hlp")));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    while (!file.atEnd())
        if (file.readLine().startsWith("== "))
            ++count;
    return count;
}
