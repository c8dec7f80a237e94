#include "HelpFileLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QStringList HelpFileFolders()
{
    QStringList folders{QCoreApplication::applicationDirPath()};
#ifdef TALLIMER_HELP_DATADIR
    const QString installed = QStringLiteral(TALLIMER_HELP_DATADIR);
    if (!folders.contains(installed))
        folders << installed;
#endif
    return folders;
}

QString LocateHelpFile(const QString& name, const QStringList& folders)
{
    if (name.isEmpty())
        return {};
    if (QFileInfo(name).isAbsolute())
        return QFileInfo(name).isFile() ? name : QString();
    for (const QString& folder : folders) {
        // Only absolute folders: a relative one would mean the working folder.
        if (folder.isEmpty() || QDir::isRelativePath(folder))
            continue;
        const QFileInfo candidate(QDir(folder).filePath(name));
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return {};
}
