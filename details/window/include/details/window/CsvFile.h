#pragma once
// Saving a table of figures as a CSV file: the save dialog (with a seam, so that tests
// choose the file without one), and writing the file so that a failure leaves any earlier
// file as it was and says what failed.

#include <QByteArray>
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "details/text/FigureText.h"

namespace details {

// Shows a message in the program's error box.
using ErrorPresenter = std::function<void(const QString& message)>;

// What the person chose in the save dialog: the file and the CSV convention of the file
// type selected.
struct CsvTarget {
    QString Path;
    CsvConvention Convention = CsvConvention::CommasAndPoint;
};

// What a save dialog is opened with.
struct CsvDialogRequest {
    QString StartPath;  // the start folder and the suggested name
    QStringList FileTypes;
    int SelectedType = 0;  // index into FileTypes
};

// The file types of the dialog, the region's convention first (and selected).
QStringList CsvFileTypes(CsvConvention regional);
CsvConvention ConventionOfFileType(int index, CsvConvention regional);

// The name with ".csv" after it unless it already ends so (in any case).
QString WithCsvSuffix(const QString& path);

// The folder a save dialog starts in: the folder last saved to during the run, else the
// user's documents folder, else the home folder.
QString CsvStartFolder();

// The save dialog: Qt's own, since only there does ".csv" join a name typed without it
// before the dialog asks whether to replace a file of that name. A name too long for the
// folder is taken, so that the save says so.
class CsvSaveDialog final : public QFileDialog {
    Q_OBJECT
public:
    CsvSaveDialog(QWidget* parent, const CsvDialogRequest& request);

public slots:
    void accept() override;
};

// The seam in front of the dialog: tests give the next answer, and no dialog is shown.
namespace csvdialog {
// The next AskCsvTarget returns this name (".csv" added as the dialog adds it; an empty
// name is a cancelled dialog) with the file type of this index (nullopt: the one selected).
void SetNextFileName(const QString& path, std::optional<int> fileType = std::nullopt);
// What the last AskCsvTarget opened its dialog with, or would have.
const CsvDialogRequest& LastRequest();
}  // namespace csvdialog

// Asks for the file to save the table to; nullopt when the dialog was cancelled.
std::optional<CsvTarget> AskCsvTarget(QWidget* parent, const QString& suggestedName, CsvConvention regional);

// Writes the bytes to the file through QSaveFile: the file is replaced only once every
// byte is written, so a failure keeps an earlier file exactly as it was and leaves no
// other file behind. Returns what failed, or an empty string. A name longer than the folder
// takes, one too long for the temporary name of a replace beside it, and a folder that
// cannot be written to around a file that could are each said as such.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);

// Tests: the room left on the file system for the writes that follow (nullopt: no limit).
// A write beyond it stops where the room ends and fails as on a full disk.
void SetWriteRoomForTests(std::optional<qint64> bytes);
// Tests: the sync of the written file to the disk fails with this errno (nullopt: it runs).
void SetSyncFailureForTests(std::optional<int> error);
// Tests: runs just before the written file is committed in place of the earlier one (an
// empty function: nothing), so that a test can make the commit itself fail.
void SetBeforeCommitForTests(std::function<void()> hook);

// Save as CSV…: asks for the file, writes the table under its title in the chosen
// convention and, on failure, shows what failed through showError, the program's error
// box (the only way a failure is shown). The folder of a file saved becomes the start
// folder of the next dialog.
void SaveTableAsCsv(QWidget* parent, const FigureTable& table, const QString& title, const QString& suggestedName,
                    const RegionalSettings& settings, const ErrorPresenter& showError);

}  // namespace details
