#include "ModuleFile.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <optional>
#include <vector>

// The running program's own ELF header, which the linker places at the start of its first
// segment: the module must be of the same class, byte order and machine. Weak, so that a
// link without it checks only class and byte order.
extern "C" const ElfW(Ehdr) __ehdr_start __attribute__((weak, visibility("hidden")));

namespace details {

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString KindOfFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    return QStringLiteral("no regular file");
}

// Why the path cannot be opened, as the system says it; a link whose target is missing is
// said to be one, since "No such file or directory" alone reads as if the link were.
QString CannotOpen(const QString& path, int error)
{
    const QByteArray native = path.toLocal8Bit();
    struct stat link {};
    if (error == ENOENT && ::lstat(native.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::vector<char> target(4096);
        const ssize_t length = ::readlink(native.constData(), target.data(), target.size());
        if (length > 0 && static_cast<std::size_t>(length) < target.size())
            return QStringLiteral("%1 is a symbolic link to \"%2\", which leads to no file (%3)")
                .arg(ModuleNamed(path), QString::fromLocal8Bit(target.data(), length), SystemReason(error));
    }
    return QStringLiteral("%1 cannot be opened (%2)").arg(ModuleNamed(path), SystemReason(error));
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Reads exactly size bytes at offset; false on a short read or an error.
bool ReadAt(int descriptor, void* into, std::size_t size, off_t offset)
{
    auto* bytes = static_cast<char*>(into);
    errno = 0;  // a file that ends early says nothing of its own
    while (size > 0) {
        const ssize_t got = ::pread(descriptor, bytes, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

constexpr unsigned char kOwnClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kOwnByteOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// The ELF header and the program headers against the file's size: empty when the system's
// loader can map every segment from the file as it is.
QString CheckElf(const QString& path, int descriptor, std::uint64_t fileSize)
{
    const QString module = ModuleNamed(path);
    ElfW(Ehdr) header{};
    const std::size_t headerRead = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, sizeof header));
    if (!ReadAt(descriptor, &header, headerRead, 0))
        return QStringLiteral("%1 cannot be read (%2)").arg(module, SystemReason(errno ? errno : EIO));
    if (headerRead < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("%1 is not a shared object: it has no ELF header").arg(module);
    if (headerRead < sizeof header)
        return QStringLiteral("%1 is cut short: it has %2 bytes, less than its ELF header").arg(module).arg(fileSize);
    if (header.e_ident[EI_CLASS] != kOwnClass || header.e_ident[EI_DATA] != kOwnByteOrder
        || header.e_ident[EI_VERSION] != EV_CURRENT || header.e_version != EV_CURRENT
        || (&__ehdr_start && header.e_machine != __ehdr_start.e_machine))
        return QStringLiteral("%1 is built for another kind of system").arg(module);
    if (header.e_type != ET_DYN)
        return QStringLiteral("%1 is not a shared object").arg(module);
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
        return QStringLiteral("%1 is damaged: its program headers are not readable").arg(module);

    const std::uint64_t headersEnd =
        static_cast<std::uint64_t>(header.e_phoff) + std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    if (header.e_phoff > fileSize || headersEnd > fileSize)
        return QStringLiteral("%1 is cut short: it has %2 bytes, its program headers end at byte %3")
            .arg(module)
            .arg(fileSize)
            .arg(headersEnd);
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!ReadAt(descriptor, segments.data(), segments.size() * sizeof(ElfW(Phdr)), static_cast<off_t>(header.e_phoff)))
        return QStringLiteral("%1 cannot be read (%2)").arg(module, SystemReason(errno ? errno : EIO));

    // Every segment's bytes in the file, the loaded ones and those the loader reads through
    // them (dynamic section, notes) alike.
    std::uint64_t needed = 0;
    bool loadable = false;
    for (const ElfW(Phdr) & segment : segments) {
        if (segment.p_type == PT_LOAD) {
            loadable = true;
            if (segment.p_filesz > segment.p_memsz)
                return QStringLiteral("%1 is damaged: a segment holds more of the file than it maps").arg(module);
        }
        if (segment.p_filesz == 0)
            continue;
        if (segment.p_offset > fileSize || segment.p_filesz > fileSize - segment.p_offset)
            needed = std::max<std::uint64_t>(needed, std::uint64_t{segment.p_offset} + segment.p_filesz);
    }
    if (needed > 0)
        return QStringLiteral("%1 is cut short: it has %2 bytes, its segments need %3")
            .arg(module)
            .arg(fileSize)
            .arg(needed);
    if (!loadable)
        return QStringLiteral("%1 is damaged: it has no segment to load").arg(module);
    return {};
}

// Whether the object loaded as handle is mapped from the file (its device and inode, as the
// process's map of its memory gives them, at its dynamic section); nullopt when that map
// cannot be read.
std::optional<bool> MapsFile(void* handle, const struct stat& file)
{
    link_map* map = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_ld)
        return std::nullopt;
    const auto address = reinterpret_cast<std::uintptr_t>(map->l_ld);
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return std::nullopt;
    std::optional<bool> same;
    char line[4096];
    while (!same && std::fgets(line, sizeof line, maps)) {
        unsigned long long start = 0, end = 0, offset = 0, inode = 0;
        unsigned int major = 0, minor = 0;
        char permissions[8] = {};
        if (std::sscanf(line, "%llx-%llx %7s %llx %x:%x %llu", &start, &end, permissions, &offset, &major, &minor,
                        &inode)
            != 7)
            continue;
        if (address >= start && address < end)
            same = makedev(major, minor) == file.st_dev && inode == file.st_ino;
    }
    std::fclose(maps);
    return same;
}

}  // namespace

QString ModuleNamed(const QString& path)
{
    return QStringLiteral("the module \"%1\"").arg(path);
}

ModuleFile::~ModuleFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QString ModuleFile::Open(const QString& path)
{
    m_path = path;
    const QByteArray native = path.toLocal8Bit();
    // The kind of file first, so that a device or a pipe is not even opened; the open itself
    // never waits either, should a pipe take the file's place in between.
    struct stat named {};
    if (::stat(native.constData(), &named) != 0)
        return CannotOpen(path, errno);
    if (!S_ISREG(named.st_mode))
        return QStringLiteral("%1 is %2, not a regular file").arg(ModuleNamed(path), KindOfFile(named.st_mode));
    const int descriptor = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return CannotOpen(path, errno);
    m_descriptor = descriptor;
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0)
        return QStringLiteral("%1 cannot be examined (%2)").arg(ModuleNamed(path), SystemReason(errno));
    if (!S_ISREG(opened.st_mode))
        return QStringLiteral("%1 is %2, not a regular file").arg(ModuleNamed(path), KindOfFile(opened.st_mode));
    return CheckElf(path, descriptor, static_cast<std::uint64_t>(opened.st_size));
}

void* ModuleFile::Load(QString* error)
{
    struct stat opened {};
    if (::fstat(m_descriptor, &opened) != 0) {
        *error = QStringLiteral("%1 cannot be examined (%2)").arg(ModuleNamed(m_path), SystemReason(errno));
        return nullptr;
    }
    // The file checked, through its descriptor: the path may name another file by now.
    // Without /proc, the path itself. An object loaded before under the same name (one
    // refused and never unloaded) would be given back instead, so what is mapped is checked
    // to be this file, and else the descriptor's number changed for a new name.
    std::vector<int> duplicates;
    int descriptor = m_descriptor;
    void* handle = nullptr;
    QString reason;
    for (int attempt = 0; attempt < 8 && !handle && reason.isEmpty(); ++attempt) {
        QByteArray name = "/proc/self/fd/" + QByteArray::number(descriptor);
        struct stat through {};
        const bool viaDescriptor = ::stat(name.constData(), &through) == 0 && SameFile(through, opened);
        if (!viaDescriptor)
            name = m_path.toLocal8Bit();
        ::dlerror();
        handle = ::dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // "NAME: why": the name may be the descriptor's; the module is said by its path.
            reason = QString::fromLocal8Bit(::dlerror());
            const QString prefix = QString::fromLocal8Bit(name) + QStringLiteral(": ");
            if (reason.startsWith(prefix))
                reason = reason.mid(prefix.size());
            break;
        }
        const std::optional<bool> same = MapsFile(handle, opened);
        if (same.value_or(true))
            break;
        ::dlclose(handle);
        handle = nullptr;
        if (!viaDescriptor || (descriptor = ::fcntl(m_descriptor, F_DUPFD_CLOEXEC, descriptor + 1)) < 0)
            reason = QStringLiteral("another file of that name is loaded already");
        else
            duplicates.push_back(descriptor);
    }
    for (int duplicate : duplicates)
        ::close(duplicate);
    if (!handle)
        *error = QStringLiteral("%1 cannot be loaded (%2)")
                     .arg(ModuleNamed(m_path),
                          reason.isEmpty() ? QStringLiteral("another file of that name is loaded already") : reason);
    return handle;
}

}  // namespace details
