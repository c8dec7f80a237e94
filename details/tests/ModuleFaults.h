#pragma once
// Files standing where the details module would, each as a user's system could have it
// (cut short, a named pipe, a link to nothing, a loop of links, in a folder the user may
// not enter), with what the loader must say of it after "cannot be shown: ".

#include <elf.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fixtures {

struct ModuleFault {
    const char* Name;
    QString Path;
    QString Said;         // the reason, as the box gives it after its own words
    bool AsUser = false;  // to be tried with AsUser: a folder closed to the user
};

inline QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Where the module's loaded segments end in its file: the largest end of a PT_LOAD
// segment's bytes in the file, read from its program headers. 0 when it cannot be read.
inline std::uint64_t LoadedSegmentsEnd(const QString& module)
{
    QFile file(module);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    Elf64_Ehdr header;
    if (bytes.size() < static_cast<qsizetype>(sizeof header))
        return 0;
    std::memcpy(&header, bytes.constData(), sizeof header);
    std::uint64_t end = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        const std::uint64_t at = header.e_phoff + std::uint64_t(i) * sizeof segment;
        if (at + sizeof segment > std::uint64_t(bytes.size()))
            return 0;
        std::memcpy(&segment, bytes.constData() + at, sizeof segment);
        if (segment.p_type == PT_LOAD)
            end = std::max<std::uint64_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

// A copy of module in folder as name, of its first size bytes.
inline QString CutShort(const QString& module, const QString& folder, const QString& name, std::uint64_t size)
{
    QFile original(module);
    const QString path = folder + u'/' + name;
    QFile copy(path);
    if (!original.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly))
        qFatal("cannot copy %s", qPrintable(module));
    copy.write(original.read(qint64(size)));
    return path;
}

inline QString Named(const QString& path)
{
    return QStringLiteral("the module \"%1\"").arg(path);
}

// The faults, made in folder from the real module. The folder is to be open to everyone, so
// that the user AsUser acts as reaches the folder closed to it.
inline std::vector<ModuleFault> MakeModuleFaults(const QString& folder, const QString& module)
{
    std::vector<ModuleFault> faults;
    const std::uint64_t size = QFileInfo(module).size();
    const std::uint64_t loadedEnd = LoadedSegmentsEnd(module);
    if (loadedEnd <= 4096 || loadedEnd > size)
        qFatal("the module's loaded segments end at %llu of %llu bytes", qulonglong(loadedEnd), qulonglong(size));
    auto cut = [&](const char* name, std::uint64_t at) {
        const QString path = CutShort(module, folder, QString::fromLatin1(name) + QStringLiteral(".so"), at);
        faults.push_back({name, path,
                          QStringLiteral("%1 is cut short: it has %2 bytes, its segments need %3")
                              .arg(Named(path))
                              .arg(at)
                              .arg(loadedEnd)});
    };
    cut("cut to 4096 bytes", 4096);
    cut("cut inside the loaded segments", loadedEnd / 2);
    cut("cut one byte short of the loaded segments' end", loadedEnd - 1);
    {
        const QString path = CutShort(module, folder, QStringLiteral("cut to 32 bytes.so"), 32);
        faults.push_back({"cut inside its ELF header", path,
                          Named(path) + QStringLiteral(" is cut short: it has 32 bytes, less than its ELF header")});
    }
    const QString pipe = folder + QStringLiteral("/named pipe.so");
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0644) != 0)
        qFatal("mkfifo: %s", std::strerror(errno));
    faults.push_back({"a named pipe", pipe, Named(pipe) + QStringLiteral(" is a named pipe, not a regular file")});
    const QString dangling = folder + QStringLiteral("/dangling.so");
    QFile::link(folder + QStringLiteral("/removed.so"), dangling);
    faults.push_back({"a link to nothing", dangling,
                      QStringLiteral("%1 is a symbolic link to \"%2/removed.so\", which leads to no file (%3)")
                          .arg(Named(dangling), folder, Reason(ENOENT))});
    const QString loop = folder + QStringLiteral("/loop.so");
    QFile::link(folder + QStringLiteral("/loop back.so"), loop);
    QFile::link(loop, folder + QStringLiteral("/loop back.so"));
    faults.push_back(
        {"a loop of links", loop, Named(loop) + QStringLiteral(" cannot be opened (%1)").arg(Reason(ELOOP))});
    const QString closed = folder + QStringLiteral("/closed");
    QDir(folder).mkdir(QStringLiteral("closed"));
    const QString inClosed = closed + QStringLiteral("/tallimer-details.so");
    QFile::copy(module, inClosed);
    QFile::setPermissions(closed, QFileDevice::Permissions());
    faults.push_back({"in a folder the user may not enter", inClosed,
                      Named(inClosed) + QStringLiteral(" cannot be opened (%1)").arg(Reason(EACCES)), true});
    const QString missing = folder + QStringLiteral("/missing/tallimer-details.so");
    faults.push_back(
        {"missing", missing, Named(missing) + QStringLiteral(" cannot be opened (%1)").arg(Reason(ENOENT))});
    faults.push_back({"a folder", folder, Named(folder) + QStringLiteral(" is a folder, not a regular file")});
    return faults;
}

// Runs call, for a fault that needs it with the permission checks of an ordinary user
// (nobody's) on files when the process is root, whose own checks would let it into any
// folder; as it is otherwise.
template <typename Call> auto AsUser(bool needed, Call call)
{
    const bool root = needed && ::geteuid() == 0;
    if (root)
        ::setfsuid(65534);
    struct Back {
        bool root;
        ~Back()
        {
            if (root)
                ::setfsuid(0);
        }
    } back{root};
    return call();
}

}  // namespace fixtures
