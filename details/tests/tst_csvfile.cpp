// Save as CSV…: the file's text in both conventions, the save dialog's start folder, name
// and file types behind its seam, and writes that fail (a full disk, through the seam and,
// as root, on a small tmpfs), which must keep an earlier file as it was and say so.

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "SettingsFixtures.h"
#include "SnapshotFixtures.h"
#include "WidgetTestEnvironment.h"
#include "details/window/CsvFile.h"
#include "details/text/DetailsText.h"
#include "details/window/DetailsWindow.h"

using details::CsvConvention;
using details::FigureKind;
using details::FigureTable;
const QString Once = QStringLiteral("One contribution");

Q_DECLARE_METATYPE(details::CsvConvention)
Q_DECLARE_METATYPE(RegionalSettings)

// Where a save is made to fail: the room on the disk, the sync of the written file, the
// commit that puts it in place.
enum class Fault { Room, Sync, Commit };
Q_DECLARE_METATYPE(Fault)

namespace {

bool RecordHelp(std::int32_t)
{
    return true;
}

// The program's error box and guard as the window gets them from its host.
QStringList g_hostErrors;
int g_guarded = 0;
void RecordHostError(const QString& message)
{
    g_hostErrors << message;
}
void RecordGuard(const std::function<void()>& handler, QWidget*)
{
    ++g_guarded;
    handler();
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot be read>");
}

void WriteContents(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The Save as CSV… button of a page of the window (1 across rates, 2 year by year).
QPushButton* SaveButtonOf(QWidget& window, int page)
{
    auto* tabs = window.findChild<QTabWidget*>();
    if (!tabs)
        return nullptr;
    tabs->setCurrentIndex(page);
    for (QPushButton* button : window.findChildren<QPushButton*>(QStringLiteral("save")))
        if (button->isVisibleTo(&window))
            return button;
    return nullptr;
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A small table of every kind of figure, with the cases where writing a number can go
// wrong: rounding at the cents, negatives, figures that round to zero from either side and
// huge ones.
FigureTable Sample()
{
    FigureTable table;
    table.Headers = {QStringLiteral("Age"), QStringLiteral("Federal rate at retirement"), QStringLiteral("Roth IRA")};
    table.Kinds = {FigureKind::Count, FigureKind::Percent, FigureKind::Money};
    table.Rows = {
        {36, 28.0, 2320.0},  {37, 12.345, 1234567.891}, {38, -0.001, -2466.085},
        {39, 99.995, 0.005}, {40, 1e15, 1.5e20},        {41, -0.004, -0.004},
    };
    return table;
}

// A table of the window's year-by-year shape with this many rows.
FigureTable Rows(int count)
{
    FigureTable table;
    table.Headers = {QStringLiteral("Age"), QStringLiteral("IRA total"), QStringLiteral("Roth IRA total")};
    table.Kinds = {FigureKind::Count, FigureKind::Money, FigureKind::Money};
    for (int i = 0; i < count; ++i)
        table.Rows.push_back({36.0 + i, 171699.75 + i, 140813.98 + i});
    return table;
}

QString SystemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A name of this many bytes ending in ".csv".
QString CsvNameOf(int bytes)
{
    return QString(bytes - 4, u'n') + QStringLiteral(".csv");
}

// While it lives, this thread has no right to write or search past a file's permissions
// (root's CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH), so that a read-only folder is one for
// a test run as root as for anyone else. Only the effective rights are lowered, and given
// back at the end.
class PermissionsHold {
public:
    PermissionsHold()
    {
        if (geteuid() != 0) {
            m_holds = true;
            return;
        }
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2];
        std::memcpy(lowered, m_saved, sizeof lowered);
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = m_holds = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~PermissionsHold()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

    bool Holds() const { return m_holds; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_holds = false;
    bool m_lowered = false;
};

// The folder read-only (r-x for its owner) until the object goes.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : m_folder(QFile::encodeName(folder))
    {
        m_done = ::chmod(m_folder.constData(), S_IRUSR | S_IXUSR) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_done)
            ::chmod(m_folder.constData(), S_IRWXU);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Done() const { return m_done; }

private:
    QByteArray m_folder;
    bool m_done = false;
};

// A tmpfs of a few pages, mounted over a temporary folder (only root can mount one).
class SmallFileSystem {
public:
    explicit SmallFileSystem(const char* size)
    {
        if (geteuid() != 0 || !m_folder.isValid())
            return;
        const QByteArray options = QByteArray("size=") + size;
        m_mounted =
            ::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", 0, options.constData()) == 0;
        if (!m_mounted)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return m_mounted; }
    QString Error() const { return m_error; }
    QString Path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }
    QString Folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_error = QStringLiteral("not root");
};

}  // namespace

class CsvFileTest : public QObject {
    Q_OBJECT

    QStringList m_errors;
    details::ErrorPresenter Recorder()
    {
        return [this](const QString& message) { m_errors << message; };
    }

private slots:
    void init()
    {
        m_errors.clear();
        details::SetWriteRoomForTests(std::nullopt);
        details::SetSyncFailureForTests(std::nullopt);
        details::SetBeforeCommitForTests({});
    }

    void csvText_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<CsvConvention>("convention");
        QTest::addColumn<RegionalSettings>("settings");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("commas and points, dollars") << Once << CsvConvention::CommasAndPoint << fixtures::UnitedStates()
                                                    << QByteArray("One contribution\r\n"
                                                                  "Age,Federal rate at retirement (%),Roth IRA ($)\r\n"
                                                                  "36,28.00,2320.00\r\n"
                                                                  "37,12.35,1234567.89\r\n"
                                                                  "38,0.00,-2466.09\r\n"
                                                                  "39,100.00,0.01\r\n"
                                                                  "40,1e+15,1.5E20\r\n"
                                                                  "41,0.00,0.00\r\n");
        QTest::newRow("semicolons and commas, marks, every year")
            << QStringLiteral("DM 2.000,00 every year; ages 35 to 64") << CsvConvention::SemicolonsAndComma
            << fixtures::Deutschmark()
            << QByteArray("\"DM 2.000,00 every year; ages 35 to 64\"\r\n"
                          "Age;Federal rate at retirement (%);Roth IRA (DM)\r\n"
                          "36;28,00;2320,00\r\n"
                          "37;12,35;1234567,89\r\n"
                          "38;0,00;-2466,09\r\n"
                          "39;100,00;0,01\r\n"
                          "40;1e+15;1,5E20\r\n"
                          "41;0,00;0,00\r\n");
        RegionalSettings noSymbol = fixtures::UnitedStates();
        noSymbol.CurrencySymbol.clear();
        QTest::newRow("no currency symbol: no unit; no title")
            << QString() << CsvConvention::CommasAndPoint << noSymbol
            << QByteArray("Age,Federal rate at retirement (%),Roth IRA\r\n"
                          "36,28.00,2320.00\r\n"
                          "37,12.35,1234567.89\r\n"
                          "38,0.00,-2466.09\r\n"
                          "39,100.00,0.01\r\n"
                          "40,1e+15,1.5E20\r\n"
                          "41,0.00,0.00\r\n");
    }

    void csvText()
    {
        QFETCH(QString, title);
        QFETCH(CsvConvention, convention);
        QFETCH(RegionalSettings, settings);
        QFETCH(QByteArray, expected);
        QCOMPARE(details::CsvText(Sample(), title, convention, settings), expected);
    }

    // Copy gives the cells as shown, under the same title, except that money keeps every
    // digit where the table shows a huge figure short.
    void copiedText()
    {
        const details::ShownTable shown = details::ShownFigures(Sample(), fixtures::Deutschmark());
        QCOMPARE(shown.Cells[4], QStringList({QStringLiteral("1E15 %"), QStringLiteral("1,5E20 DM")}));
        QCOMPARE(details::TabSeparated(shown, {}, QStringLiteral("The same amount every year")),
                 QStringLiteral("The same amount every year\n"
                                "Age\tFederal rate at retirement\tRoth IRA\n"
                                "36\t28,00 %\t2.320,00 DM\n"
                                "37\t12,35 %\t1.234.567,89 DM\n"
                                "38\t0,00 %\t-2.466,09 DM\n"
                                "39\t100,00 %\t0,01 DM\n"
                                "40\t1E15 %\t1,5E20\n"
                                "41\t0,00 %\t0,00 DM\n"));
    }

    // The C library's number locale of the process never reaches the file: under a
    // German LC_NUMERIC the point stays a point.
    void numbersIgnoreTheProcessLocale()
    {
        const QByteArray before = std::setlocale(LC_NUMERIC, nullptr);
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            QSKIP("no de_DE.UTF-8 locale");
        const QByteArray text =
            details::CsvText(Sample(), Once, CsvConvention::CommasAndPoint, fixtures::UnitedStates());
        const QString shown = details::PercentNumber(12.345, fixtures::UnitedStates());
        std::setlocale(LC_NUMERIC, before.constData());
        QVERIFY2(text.contains("\r\n37,12.35,1234567.89\r\n"), text.constData());
        QCOMPARE(shown, QStringLiteral("12.35"));
    }

    // A header holding the convention's field separator, or a quote, is quoted; the other
    // convention's separator needs no quotes.
    void headersAreQuotedWhereNeeded()
    {
        FigureTable table;
        table.Headers = {QStringLiteral("Age, now"), QStringLiteral("Tax; state"), QStringLiteral("The \"fund\"")};
        table.Kinds = {FigureKind::Count, FigureKind::Count, FigureKind::Count};
        QCOMPARE(details::CsvText(table, Once, CsvConvention::CommasAndPoint, fixtures::UnitedStates()),
                 QByteArray("One contribution\r\n\"Age, now\",Tax; state,\"The \"\"fund\"\"\"\r\n"));
        QCOMPARE(details::CsvText(table, Once, CsvConvention::SemicolonsAndComma, fixtures::UnitedStates()),
                 QByteArray("One contribution\r\nAge, now;\"Tax; state\";\"The \"\"fund\"\"\"\r\n"));
    }

    void regionalConvention()
    {
        QCOMPARE(details::RegionalCsvConvention(fixtures::UnitedStates()), CsvConvention::CommasAndPoint);
        QCOMPARE(details::RegionalCsvConvention(fixtures::Deutschmark()), CsvConvention::SemicolonsAndComma);
        // The dialog offers the region's convention first and the other one second.
        const QStringList german = details::CsvFileTypes(CsvConvention::SemicolonsAndComma);
        QCOMPARE(german.size(), 2);
        QVERIFY(german[0].contains(QLatin1String("semicolons")));
        QVERIFY(german[1].contains(QLatin1String("commas and decimal points")));
        QCOMPARE(details::CsvFileTypes(CsvConvention::CommasAndPoint), QStringList({german[1], german[0]}));
    }

    // The window's Save as CSV… buttons, through the dialog's seam: the file holds the
    // worked example's figures in the region's convention, or in the other one when the
    // second file type is chosen.
    void windowSavesTheTables_data()
    {
        QTest::addColumn<RegionalSettings>("settings");
        QTest::addColumn<int>("fileType");
        // The window's line for the contributions: the amount and the age, quoted where the
        // amount holds the field separator.
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("firstRow");
        QTest::addColumn<QByteArray>("lastRow");
        QTest::addColumn<QByteArray>("rateRow28");
        // The window counts the withdrawal rules: at 36, before 59 1/2, the tax on the ordinary
        // IRA holds 10 % of its total (716.42 + 232.00), its comparable value is 2,466.09 less
        // those 232.00, and the Roth IRA's earnings of 320.00 pay 30.88 % + 10 %: 2,189.18.
        QTest::newRow("United States") << fixtures::UnitedStates() << 0
                                       << QByteArray(
                                              "\"One contribution of $2,000.00 at age 35, with the withdrawal rules\"")
                                       << QByteArray("Age,Total in either account ($),Tax on it ($),Tax saving "
                                                     "invested ($),Ordinary IRA comparable value "
                                                     "($),Roth IRA comparable value ($)")
                                       << QByteArray("36,2320.00,948.42,862.51,2234.09,2189.18")
                                       << QByteArray("65,171699.75,53020.88,22135.11,140813.98,171699.75")
                                       << QByteArray("28.00,140813.98,171699.75");
        QTest::newRow("German") << fixtures::Deutschmark() << 0
                                << QByteArray("One contribution of 2.000,00 DM at age 35, with the withdrawal rules")
                                << QByteArray("Age;Total in either account (DM);Tax on it (DM);Tax saving invested "
                                              "(DM);Ordinary IRA comparable value "
                                              "(DM);Roth IRA comparable value (DM)")
                                << QByteArray("36;2320,00;948,42;862,51;2234,09;2189,18")
                                << QByteArray("65;171699,75;53020,88;22135,11;140813,98;171699,75")
                                << QByteArray("28,00;140813,98;171699,75");
        QTest::newRow("German, the other file type")
            << fixtures::Deutschmark() << 1
            << QByteArray("\"One contribution of 2.000,00 DM at age 35, with the withdrawal rules\"")
            << QByteArray("Age,Total in either account (DM),Tax on it (DM),Tax saving invested (DM),Ordinary IRA "
                          "comparable value "
                          "(DM),Roth IRA comparable value (DM)")
            << QByteArray("36,2320.00,948.42,862.51,2234.09,2189.18")
            << QByteArray("65,171699.75,53020.88,22135.11,140813.98,171699.75")
            << QByteArray("28.00,140813.98,171699.75");
    }

    void windowSavesTheTables()
    {
        QFETCH(RegionalSettings, settings);
        QFETCH(int, fileType);
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, firstRow);
        QFETCH(QByteArray, lastRow);
        QFETCH(QByteArray, rateRow28);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        details::DetailsWindow window(nullptr, {&RecordHelp});
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), settings));
        QPushButton* save = SaveButtonOf(window, 2);
        QVERIFY(save);
        const QString path = folder.filePath(QStringLiteral("years.csv"));
        details::csvdialog::SetNextFileName(path, fileType);
        save->click();
        QCOMPARE(QFileInfo(details::csvdialog::LastRequest().StartPath).fileName(),
                 QStringLiteral("comparison-year-by-year-one-contribution.csv"));
        const QList<QByteArray> lines = Contents(path).split('\n');
        // The contributions, the header, ages 36 to 65, the empty rest after the last CR LF.
        QCOMPARE(lines.size(), 1 + 1 + 30 + 1);
        QCOMPARE(lines[0], title + '\r');
        QCOMPARE(lines[1], header + '\r');
        QCOMPARE(lines[2], firstRow + '\r');
        QCOMPARE(lines[31], lastRow + '\r');
        QCOMPARE(lines[32], QByteArray());

        QPushButton* saveRates = SaveButtonOf(window, 1);
        QVERIFY(saveRates);
        const QString ratesPath = folder.filePath(QStringLiteral("rates.csv"));
        details::csvdialog::SetNextFileName(ratesPath, fileType);
        saveRates->click();
        const QList<QByteArray> rates = Contents(ratesPath).split('\n');
        QCOMPARE(rates.size(), 1 + 1 + 51 + 1);
        QCOMPARE(rates[30], rateRow28 + '\r');
    }

    // A save that fails in the window runs under the program's guard and ends in the
    // program's error box.
    void windowShowsAFailureInTheProgramsErrorBox()
    {
        g_hostErrors.clear();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        details::DetailsWindow window(nullptr, {&RecordHelp, &RecordHostError, &RecordGuard});
        window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates()));
        QPushButton* save = SaveButtonOf(window, 2);
        QVERIFY(save);
        details::SetWriteRoomForTests(0);
        details::csvdialog::SetNextFileName(folder.filePath(QStringLiteral("years.csv")));
        g_guarded = 0;  // the page shown for the button went through the guard too
        save->click();
        details::SetWriteRoomForTests(std::nullopt);
        QCOMPARE(g_guarded, 1);
        QCOMPARE(g_hostErrors.size(), 1);
        QVERIFY2(g_hostErrors[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(g_hostErrors[0]));
        QCOMPARE(FilesIn(folder.path()), QStringList());
    }

    // The dialog starts in the documents folder, then in the folder last saved to (while
    // that still exists), with the suggested name.
    void dialogStartsInTheDocumentsThenTheLastFolder()
    {
        QTemporaryDir config;
        QTemporaryDir documents;
        QVERIFY(config.isValid() && documents.isValid());
        WriteContents(config.filePath(QStringLiteral("user-dirs.dirs")),
                      "XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(documents.path()) + "\"\n");
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        const auto restore = qScopeGuard([&] {
            if (before.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", before);
        });
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents.path());

        const FigureTable table = Rows(3);
        {
            // A folder saved to that is gone again is not where the next dialog starts.
            QTemporaryDir gone;
            details::csvdialog::SetNextFileName(gone.filePath(QStringLiteral("a.csv")));
            details::SaveTableAsCsv(nullptr, table, Once, QStringLiteral("first.csv"), fixtures::UnitedStates(),
                                    Recorder());
            QVERIFY(QFile::exists(gone.filePath(QStringLiteral("a.csv"))));
        }
        details::csvdialog::SetNextFileName(QString());  // cancelled
        details::SaveTableAsCsv(nullptr, table, Once, QStringLiteral("years.csv"), fixtures::UnitedStates(),
                                Recorder());
        QCOMPARE(details::csvdialog::LastRequest().StartPath, documents.filePath(QStringLiteral("years.csv")));
        QCOMPARE(FilesIn(documents.path()), QStringList());

        QTemporaryDir elsewhere;
        details::csvdialog::SetNextFileName(elsewhere.filePath(QStringLiteral("mine.csv")));
        details::SaveTableAsCsv(nullptr, table, Once, QStringLiteral("years.csv"), fixtures::UnitedStates(),
                                Recorder());
        details::csvdialog::SetNextFileName(QStringLiteral("again"));  // a bare name, as typed into the dialog
        details::SaveTableAsCsv(nullptr, table, Once, QStringLiteral("rates.csv"), fixtures::UnitedStates(),
                                Recorder());
        QCOMPARE(details::csvdialog::LastRequest().StartPath, elsewhere.filePath(QStringLiteral("rates.csv")));
        QCOMPARE(FilesIn(elsewhere.path()), QStringList({QStringLiteral("again.csv"), QStringLiteral("mine.csv")}));
        QCOMPARE(m_errors, QStringList());
    }

    void csvSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no suffix") << "years"
                                   << "years.csv";
        QTest::newRow("has it") << "years.csv"
                                << "years.csv";
        QTest::newRow("has it in capitals") << "YEARS.CSV"
                                            << "YEARS.CSV";
        QTest::newRow("a dot in the name") << "Jahre 31.12"
                                           << "Jahre 31.12.csv";
        QTest::newRow("another suffix") << "years.txt"
                                        << "years.txt.csv";
        QTest::newRow("csv inside the name") << "years.csv.old"
                                             << "years.csv.old.csv";
    }

    // ".csv" joins a name typed without it: in the dialog itself, before it would ask
    // about replacing a file, and behind the seam.
    void csvSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());

        details::CsvDialogRequest request;
        request.StartPath = folder.filePath(QStringLiteral("suggested.csv"));
        request.FileTypes = details::CsvFileTypes(CsvConvention::CommasAndPoint);
        details::CsvSaveDialog dialog(nullptr, request);
        QCOMPARE(dialog.selectedFiles(), QStringList(request.StartPath));
        QCOMPARE(dialog.selectedNameFilter(), request.FileTypes[0]);
        dialog.selectFile(folder.filePath(typed));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedFiles(), QStringList(folder.filePath(saved)));

        details::csvdialog::SetNextFileName(folder.filePath(typed));
        details::SaveTableAsCsv(nullptr, Rows(1), Once, QStringLiteral("years.csv"), fixtures::UnitedStates(),
                                Recorder());
        QCOMPARE(FilesIn(folder.path()), QStringList(saved));
    }

    void failedWrites_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<qint64>("room");
        QTest::addColumn<int>("reason");  // the errno the message names
        const qint64 size =
            details::CsvText(Rows(30), Once, CsvConvention::CommasAndPoint, fixtures::UnitedStates()).size();
        for (const bool earlier : {false, true}) {
            const char* which = earlier ? "earlier file" : "new file";
            QTest::addRow("%s, no room", which) << earlier << Fault::Room << qint64(0) << ENOSPC;
            QTest::addRow("%s, room for a few bytes", which) << earlier << Fault::Room << qint64(10) << ENOSPC;
            QTest::addRow("%s, one byte short", which) << earlier << Fault::Room << size - 1 << ENOSPC;
            QTest::addRow("%s, the sync to the disk fails", which) << earlier << Fault::Sync << qint64(0) << EIO;
            // The folder turns read-only after the writing: the file cannot be put in place.
            QTest::addRow("%s, the commit fails", which) << earlier << Fault::Commit << qint64(0) << EACCES;
        }
    }

    // A save that fails on its way (a write out of room, the sync, the commit): the earlier
    // file (if any) is as it was, no file is left behind or taken away, and the error box
    // says what failed.
    void failedWrites()
    {
        QFETCH(bool, earlier);
        QFETCH(Fault, fault);
        QFETCH(qint64, room);
        QFETCH(int, reason);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("years.csv"));
        const QByteArray earlierText = "Age,IRA total\r\n36,1.00\r\n";
        if (earlier)
            WriteContents(path, earlierText);
        WriteContents(folder.filePath(QStringLiteral("other.txt")), "other");
        const QStringList before = FilesIn(folder.path());

        PermissionsHold permissions;
        std::optional<ReadOnlyFolder> readOnly;
        switch (fault) {
        case Fault::Room:
            details::SetWriteRoomForTests(room);
            break;
        case Fault::Sync:
            details::SetSyncFailureForTests(reason);
            break;
        case Fault::Commit:
            if (!permissions.Holds())
                QSKIP("the folder's permissions cannot be made to hold for this process");
            details::SetBeforeCommitForTests([&] { readOnly.emplace(folder.path()); });
            break;
        }
        details::csvdialog::SetNextFileName(path);
        details::SaveTableAsCsv(nullptr, Rows(30), Once, QStringLiteral("years.csv"), fixtures::UnitedStates(),
                                Recorder());
        details::SetWriteRoomForTests(std::nullopt);
        details::SetSyncFailureForTests(std::nullopt);
        details::SetBeforeCommitForTests({});
        if (fault == Fault::Commit)
            QVERIFY(readOnly && readOnly->Done());
        readOnly.reset();

        QCOMPARE(FilesIn(folder.path()), before);
        if (earlier)
            QCOMPARE(Contents(path), earlierText);
        QCOMPARE(Contents(folder.filePath(QStringLiteral("other.txt"))), QByteArray("other"));
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].contains(QDir::toNativeSeparators(path)), qPrintable(m_errors[0]));
        QVERIFY2(m_errors[0].contains(SystemText(reason)), qPrintable(m_errors[0]));
        QCOMPARE(m_errors[0].contains(QLatin1String("left as it was")), earlier);

        // With room again the same save succeeds: nothing of the failure sticks.
        details::csvdialog::SetNextFileName(path);
        details::SaveTableAsCsv(nullptr, Rows(30), Once, QStringLiteral("years.csv"), fixtures::UnitedStates(),
                                Recorder());
        QCOMPARE(m_errors.size(), 1);
        QCOMPARE(Contents(path),
                 details::CsvText(Rows(30), Once, CsvConvention::CommasAndPoint, fixtures::UnitedStates()));
    }

    // A folder the user cannot write to, on a real file system: replacing one's own
    // writable file there is refused for the folder's sake (the new text is written beside
    // the file first), a new file is one that cannot be opened; nothing changes either way.
    void readOnlyFolder_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<QString>("what");
        QTest::newRow("one's own writable file")
            << true
            << "its folder does not allow the file to be replaced safely, since the new table is written "
               "beside it first and the folder cannot be written to";
        QTest::newRow("a new file") << false << "the file could not be opened for writing";
    }

    void readOnlyFolder()
    {
        QFETCH(bool, earlier);
        QFETCH(QString, what);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("years.csv"));
        const QByteArray earlierText = "Age,IRA total\r\n36,1.00\r\n";
        if (earlier)
            WriteContents(path, earlierText);
        const QStringList before = FilesIn(folder.path());
        {
            PermissionsHold permissions;
            if (!permissions.Holds())
                QSKIP("the folder's permissions cannot be made to hold for this process");
            ReadOnlyFolder readOnly(folder.path());
            QVERIFY(readOnly.Done());
            // The file itself stays writable.
            QVERIFY(!earlier || QFile(path).open(QIODevice::ReadWrite));
            details::csvdialog::SetNextFileName(path);
            details::SaveTableAsCsv(nullptr, Rows(3), Once, QStringLiteral("years.csv"), fixtures::UnitedStates(),
                                    Recorder());
        }
        QCOMPARE(m_errors, QStringList(QStringLiteral("The table could not be saved as %1: %2 (%3)%4")
                                           .arg(QDir::toNativeSeparators(path), what, SystemText(EACCES),
                                                earlier ? QStringLiteral(". The file of that name is left as it was")
                                                        : QString())));
        QCOMPARE(FilesIn(folder.path()), before);
        if (earlier)
            QCOMPARE(Contents(path), earlierText);
    }

    // Names at the folder's limit of 255 bytes, on a real file system. A replace writes
    // the new table under the name and 7 more bytes first, so names of up to 248 bytes
    // replace a file; longer ones make a new file but are refused over an earlier one with
    // the reason, and a name past the limit is refused with it.
    void longNames_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<QString>("what");  // empty: saved
        const QString tooLongToReplace =
            QStringLiteral("its name of %1 bytes is too long to replace the file safely, which takes a name of up to "
                           "248 bytes");
        QTest::newRow("248 bytes, replacing") << 248 << true << QString();
        QTest::newRow("249 bytes, replacing") << 249 << true << tooLongToReplace.arg(249);
        QTest::newRow("255 bytes, replacing") << 255 << true << tooLongToReplace.arg(255);
        QTest::newRow("249 bytes, new") << 249 << false << QString();
        QTest::newRow("255 bytes, new") << 255 << false << QString();
        QTest::newRow("256 bytes") << 256 << false
                                   << QStringLiteral("its name of 256 bytes is longer than the 255 the folder takes");
        QTest::newRow("300 bytes") << 300 << false
                                   << QStringLiteral("its name of 300 bytes is longer than the 255 the folder takes");
    }

    void longNames()
    {
        QFETCH(int, bytes);
        QFETCH(bool, earlier);
        QFETCH(QString, what);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        if (::pathconf(QFile::encodeName(folder.path()).constData(), _PC_NAME_MAX) != 255)
            QSKIP("the temporary folder does not take names of 255 bytes");
        const QString path = folder.filePath(CsvNameOf(bytes));
        const QByteArray earlierText = "Age,IRA total\r\n36,1.00\r\n";
        if (earlier)
            WriteContents(path, earlierText);
        const QStringList before = FilesIn(folder.path());

        details::csvdialog::SetNextFileName(path);
        details::SaveTableAsCsv(nullptr, Rows(3), Once, QStringLiteral("years.csv"), fixtures::UnitedStates(),
                                Recorder());
        if (what.isEmpty()) {
            QCOMPARE(m_errors, QStringList());
            QCOMPARE(FilesIn(folder.path()), QStringList(CsvNameOf(bytes)));
            QCOMPARE(Contents(path),
                     details::CsvText(Rows(3), Once, CsvConvention::CommasAndPoint, fixtures::UnitedStates()));
            return;
        }
        QCOMPARE(m_errors, QStringList(QStringLiteral("The table could not be saved as %1: %2 (%3)%4")
                                           .arg(QDir::toNativeSeparators(path), what, SystemText(ENAMETOOLONG),
                                                earlier ? QStringLiteral(". The file of that name is left as it was")
                                                        : QString())));
        QCOMPARE(FilesIn(folder.path()), before);
        if (earlier)
            QCOMPARE(Contents(path), earlierText);
    }

    // A name longer than the folder takes, typed into the dialog with ".csv" or without
    // it: the dialog takes it (Qt's own would keep it without a word), and the save says
    // why it cannot be.
    void nameTooLongInTheDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("typed with .csv") << CsvNameOf(256);
        QTest::newRow("typed without") << CsvNameOf(256).chopped(4);
    }

    void nameTooLongInTheDialog()
    {
        QFETCH(QString, typed);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        details::CsvDialogRequest request;
        request.StartPath = folder.filePath(QStringLiteral("suggested.csv"));
        request.FileTypes = details::CsvFileTypes(CsvConvention::CommasAndPoint);
        details::CsvSaveDialog dialog(nullptr, request);
        dialog.selectFile(folder.filePath(typed));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QStringList chosen = dialog.selectedFiles();
        QCOMPARE(chosen, QStringList(folder.filePath(
                             CsvNameOf(typed.endsWith(QLatin1String(".csv")) ? typed.size() : typed.size() + 4))));

        details::csvdialog::SetNextFileName(chosen.first());
        details::SaveTableAsCsv(nullptr, Rows(3), Once, QStringLiteral("years.csv"), fixtures::UnitedStates(),
                                Recorder());
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].contains(SystemText(ENAMETOOLONG)), qPrintable(m_errors[0]));
        QVERIFY2(m_errors[0].contains(QLatin1String("longer than the 255 the folder takes")), qPrintable(m_errors[0]));
        QCOMPARE(FilesIn(folder.path()), QStringList());
    }

    void fileThatCannotBeOpened()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("missing/years.csv"));
        details::csvdialog::SetNextFileName(path);
        details::SaveTableAsCsv(nullptr, Rows(3), Once, QStringLiteral("years.csv"), fixtures::UnitedStates(),
                                Recorder());
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].contains(QLatin1String("could not be opened")), qPrintable(m_errors[0]));
        QVERIFY(!m_errors[0].contains(QLatin1String("left as it was")));
        QCOMPARE(FilesIn(folder.path()), QStringList());
    }

    void fullTmpfs_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<int>("rows");
        // 500 rows stay within a file's write buffer of 16 KiB, where a buffered write
        // fails only when the buffer is flushed on commit; 3000 rows go past it.
        for (const bool earlier : {false, true}) {
            const char* which = earlier ? "earlier file" : "new file";
            QTest::addRow("%s, a text within the write buffer", which) << earlier << 500;
            QTest::addRow("%s, a text beyond the write buffer", which) << earlier << 3000;
        }
    }

    // A real file system that runs out of room: a tmpfs of three pages holding another
    // file of one page and perhaps the earlier file of one page, which leaves less room
    // than the text needs.
    void fullTmpfs()
    {
        QFETCH(bool, earlier);
        QFETCH(int, rows);
        SmallFileSystem disk("12k");
        if (!disk.Mounted())
            QSKIP(qPrintable(QStringLiteral("no tmpfs to fill: %1").arg(disk.Error())));
        const QByteArray text =
            details::CsvText(Rows(rows), Once, CsvConvention::CommasAndPoint, fixtures::UnitedStates());
        QVERIFY(text.size() > 8192);
        QVERIFY(rows > 500 || text.size() < 16384);
        const QString path = disk.Path("years.csv");
        const QByteArray earlierText = "Age,IRA total\r\n36,1.00\r\n";
        if (earlier)
            WriteContents(path, earlierText);
        WriteContents(disk.Path("other.txt"), "other");
        const QStringList before = FilesIn(disk.Folder());

        details::csvdialog::SetNextFileName(path);
        details::SaveTableAsCsv(nullptr, Rows(rows), Once, QStringLiteral("years.csv"), fixtures::UnitedStates(),
                                Recorder());

        QCOMPARE(FilesIn(disk.Folder()), before);
        if (earlier)
            QCOMPARE(Contents(path), earlierText);
        QCOMPARE(Contents(disk.Path("other.txt")), QByteArray("other"));
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(m_errors[0]));
        QCOMPARE(m_errors[0].contains(QLatin1String("left as it was")), earlier);
    }
};

TALLIMER_WIDGET_TEST_MAIN(CsvFileTest)
#include "tst_csvfile.moc"
