#include "details/window/CsvFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace details {

namespace {

// The folder of the last file saved during the run.
QString g_lastFolder;

struct NextAnswer {
    QString path;
    std::optional<int> fileType;
};
std::optional<NextAnswer> g_nextAnswer;
CsvDialogRequest g_lastRequest;

std::optional<qint64> g_writeRoom;
std::optional<int> g_syncFailure;
std::function<void()> g_beforeCommit;

// QSaveFile replaces a file by writing the new text under a temporary name beside it, the
// file's name and ".XXXXXX", and renaming that over it.
constexpr long kTemporarySuffixBytes = 7;

QString SystemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The longest name, in bytes, that the folder takes.
long LongestName(const QString& folder)
{
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : NAME_MAX;
}

long NameBytes(const QString& path)
{
    return static_cast<long>(QFile::encodeName(QFileInfo(path).fileName()).size());
}

// Whether this process may write to the path, by its effective rights.
bool Writable(const QString& path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

int SyncToDisk(int handle)
{
    if (g_syncFailure) {
        errno = *g_syncFailure;
        return -1;
    }
    return ::fsync(handle);
}

// A QSaveFile whose writes can run out of room as on a full disk (the tests' seam; no
// limit otherwise).
class RoomLimitedSaveFile final : public QSaveFile {
public:
    using QSaveFile::QSaveFile;

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        if (!g_writeRoom || length <= *g_writeRoom) {
            if (g_writeRoom)
                *g_writeRoom -= length;
            return QSaveFile::writeData(data, length);
        }
        // As write(2) on a full disk: what fits is written and counted, and only a write
        // with no room at all fails.
        const qint64 room = std::exchange(*g_writeRoom, 0);
        if (room > 0)
            return QSaveFile::writeData(data, room);
        setErrorString(QString::fromLocal8Bit(std::strerror(ENOSPC)));
        return -1;
    }
};

QString FileTypeText(CsvConvention convention)
{
    return convention == CsvConvention::SemicolonsAndComma
               ? QStringLiteral("CSV, semicolons and decimal commas (*.csv)")
               : QStringLiteral("CSV, commas and decimal points (*.csv)");
}

}  // namespace

QStringList CsvFileTypes(CsvConvention regional)
{
    return {FileTypeText(regional), FileTypeText(OtherCsvConvention(regional))};
}

CsvConvention ConventionOfFileType(int index, CsvConvention regional)
{
    return index == 1 ? OtherCsvConvention(regional) : regional;
}

QString WithCsvSuffix(const QString& path)
{
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".csv");
}

QString CsvStartFolder()
{
    if (!g_lastFolder.isEmpty() && QDir(g_lastFolder).exists())
        return g_lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

CsvSaveDialog::CsvSaveDialog(QWidget* parent, const CsvDialogRequest& request)
    : QFileDialog(parent, QStringLiteral("Save as CSV"))
{
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters(request.FileTypes);
    selectNameFilter(request.FileTypes.value(request.SelectedType));
    const QFileInfo start(request.StartPath);
    setDirectory(start.absolutePath());
    selectFile(start.fileName());
}

void CsvSaveDialog::accept()
{
    // The name gets its ".csv" first, so that the question whether to replace a file is
    // asked of the file that will be written.
    const QStringList files = selectedFiles();
    if (files.size() == 1 && !QFileInfo(files.first()).isDir()) {
        const QString named = WithCsvSuffix(files.first());
        if (named != files.first())
            selectFile(named);
        // Qt's dialog keeps a name longer than the folder takes without a word; the save
        // says what is wrong with it instead. (No file of that name can exist to replace.)
        if (NameBytes(named) > LongestName(QFileInfo(named).absolutePath())) {
            QDialog::accept();
            return;
        }
    }
    QFileDialog::accept();
}

namespace csvdialog {

void SetNextFileName(const QString& path, std::optional<int> fileType)
{
    g_nextAnswer = NextAnswer{path, fileType};
}

const CsvDialogRequest& LastRequest()
{
    return g_lastRequest;
}

}  // namespace csvdialog

std::optional<CsvTarget> AskCsvTarget(QWidget* parent, const QString& suggestedName, CsvConvention regional)
{
    const QString folder = CsvStartFolder();
    CsvDialogRequest request;
    request.StartPath = QDir(folder).filePath(suggestedName);
    request.FileTypes = CsvFileTypes(regional);
    request.SelectedType = 0;
    g_lastRequest = request;

    QString path;
    int fileType = request.SelectedType;
    if (g_nextAnswer) {
        const NextAnswer answer = *std::exchange(g_nextAnswer, std::nullopt);
        if (answer.path.isEmpty())
            return std::nullopt;
        // A bare name lands in the start folder, as one typed into the dialog would.
        path = WithCsvSuffix(QDir(folder).absoluteFilePath(answer.path));
        fileType = answer.fileType.value_or(request.SelectedType);
    } else {
        CsvSaveDialog dialog(parent, request);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        path = WithCsvSuffix(dialog.selectedFiles().first());
        fileType = static_cast<int>(request.FileTypes.indexOf(dialog.selectedNameFilter()));
    }
    return CsvTarget{path, ConventionOfFileType(fileType, regional)};
}

QString WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    const bool replacing = QFileInfo::exists(path);
    const QString folder = QFileInfo(path).absolutePath();
    RoomLimitedSaveFile file(path);
    const auto failed = [&](const QString& what, const QString& why) {
        QString message = QStringLiteral("The table could not be saved as %1: %2 (%3)")
                              .arg(QDir::toNativeSeparators(path), what, why);
        if (replacing)
            message += QStringLiteral(". The file of that name is left as it was");
        // Never committed: the temporary file goes, the earlier file stays.
        file.cancelWriting();
        return message;
    };
    const long nameBytes = NameBytes(path);
    const long longest = LongestName(folder);
    if (nameBytes > longest)
        return failed(
            QStringLiteral("its name of %1 bytes is longer than the %2 the folder takes").arg(nameBytes).arg(longest),
            SystemText(ENAMETOOLONG));
    // The temporary name would not fit: the replace would fail only at its end.
    if (replacing && nameBytes > longest - kTemporarySuffixBytes)
        return failed(QStringLiteral("its name of %1 bytes is too long to replace the file safely, which takes a name "
                                     "of up to %2 bytes")
                          .arg(nameBytes)
                          .arg(longest - kTemporarySuffixBytes),
                      SystemText(ENAMETOOLONG));
    // Unbuffered, so that every byte reaches the file in a write checked here: Qt 6.4's
    // commit() does not see a failure of the last flush of its own buffer and would put a
    // cut-off file in place of the earlier one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // The file itself could be written, but the new text is written beside it first.
        if (replacing && Writable(path) && !Writable(folder))
            return failed(QStringLiteral("its folder does not allow the file to be replaced safely, since the new "
                                         "table is written beside it first and the folder cannot be written to"),
                          file.errorString());
        return failed(QStringLiteral("the file could not be opened for writing"), file.errorString());
    }
    // A write can be short without an error (a disk that fills up in the middle); the
    // next one then fails and says why.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            return failed(QStringLiteral("writing it failed"), file.errorString());
        written += count;
    }
    // A file system that allocates late can still run out of room when the data goes to
    // the disk; commit() syncs but ignores what that says.
    if (SyncToDisk(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return failed(QStringLiteral("writing it to the disk failed"), SystemText(errno));
    if (g_beforeCommit)
        g_beforeCommit();
    errno = 0;
    if (!file.commit()) {
        // Where Qt renames over an earlier file it loses the system's reason (an unspecified
        // error, "Unknown error"), which errno still holds.
        const int error = errno;
        return failed(QStringLiteral("finishing it failed"), file.error() == QFileDevice::UnspecifiedError && error != 0
                                                                 ? SystemText(error)
                                                                 : file.errorString());
    }
    return {};
}

void SetWriteRoomForTests(std::optional<qint64> bytes)
{
    g_writeRoom = bytes;
}

void SetSyncFailureForTests(std::optional<int> error)
{
    g_syncFailure = error;
}

void SetBeforeCommitForTests(std::function<void()> hook)
{
    g_beforeCommit = std::move(hook);
}

void SaveTableAsCsv(QWidget* parent, const FigureTable& table, const QString& title, const QString& suggestedName,
                    const RegionalSettings& settings, const ErrorPresenter& showError)
{
    const std::optional<CsvTarget> target = AskCsvTarget(parent, suggestedName, RegionalCsvConvention(settings));
    if (!target)
        return;
    const QString failure = WriteWholeFile(target->Path, CsvText(table, title, target->Convention, settings));
    if (!failure.isEmpty()) {
        if (showError)
            showError(failure);
        return;
    }
    g_lastFolder = QFileInfo(target->Path).absolutePath();
}

}  // namespace details
