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
#include <sys/mount.h>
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
// wrong: rounding at the cents, negatives, a figure that rounds to zero and a huge one.
FigureTable Sample()
{
    FigureTable table;
    table.Headers = {QStringLiteral("Age"), QStringLiteral("Federal rate at retirement"), QStringLiteral("Roth IRA")};
    table.Kinds = {FigureKind::Count, FigureKind::Percent, FigureKind::Money};
    table.Rows = {
        {36, 28.0, 2320.0}, {37, 12.345, 1234567.891}, {38, -0.001, -2466.085}, {39, 99.995, 0.005}, {40, 1e15, 1.5e20},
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
                                                                  "40,1e+15,1.5E20\r\n");
        QTest::newRow("semicolons and commas, marks, every year")
            << QStringLiteral("DM 2.000,00 every year; ages 35 to 64") << CsvConvention::SemicolonsAndComma
            << fixtures::Deutschmark()
            << QByteArray("\"DM 2.000,00 every year; ages 35 to 64\"\r\n"
                          "Age;Federal rate at retirement (%);Roth IRA (DM)\r\n"
                          "36;28,00;2320,00\r\n"
                          "37;12,35;1234567,89\r\n"
                          "38;0,00;-2466,09\r\n"
                          "39;100,00;0,01\r\n"
                          "40;1e+15;1,5E20\r\n");
        RegionalSettings noSymbol = fixtures::UnitedStates();
        noSymbol.CurrencySymbol.clear();
        QTest::newRow("no currency symbol: no unit; no title")
            << QString() << CsvConvention::CommasAndPoint << noSymbol
            << QByteArray("Age,Federal rate at retirement (%),Roth IRA\r\n"
                          "36,28.00,2320.00\r\n"
                          "37,12.35,1234567.89\r\n"
                          "38,0.00,-2466.09\r\n"
                          "39,100.00,0.01\r\n"
                          "40,1e+15,1.5E20\r\n");
    }

    void csvText()
    {
        QFETCH(QString, title);
        QFETCH(CsvConvention, convention);
        QFETCH(RegionalSettings, settings);
        QFETCH(QByteArray, expected);
        QCOMPARE(details::CsvText(Sample(), title, convention, settings), expected);
    }

    // Copy gives the cells as shown, under the same title.
    void copiedText()
    {
        QCOMPARE(details::TabSeparated(details::ShownFigures(Sample(), fixtures::Deutschmark()), {},
                                       QStringLiteral("The same amount every year")),
                 QStringLiteral("The same amount every year\n"
                                "Age\tFederal rate at retirement\tRoth IRA\n"
                                "36\t28,00 %\t2.320,00 DM\n"
                                "37\t12,35 %\t1.234.567,89 DM\n"
                                "38\t0,00 %\t-2.466,09 DM\n"
                                "39\t100,00 %\t0,01 DM\n"
                                "40\t1e+15 %\t1,5E20\n"));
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
        QTest::newRow("United States")
            << fixtures::UnitedStates() << 0 << QByteArray("\"One contribution of $2,000.00 at age 35\"")
            << QByteArray("Age,Total in either account ($),Tax on it ($),Tax saving invested ($),Ordinary IRA "
                          "comparable value ($)")
            << QByteArray("36,2320.00,716.42,862.51,2466.09") << QByteArray("65,171699.75,53020.88,22135.11,140813.98")
            << QByteArray("28.00,140813.98,171699.75");
        QTest::newRow("German")
            << fixtures::Deutschmark() << 0 << QByteArray("One contribution of 2.000,00 DM at age 35")
            << QByteArray("Age;Total in either account (DM);Tax on it (DM);Tax saving invested (DM);Ordinary IRA "
                          "comparable value (DM)")
            << QByteArray("36;2320,00;716,42;862,51;2466,09") << QByteArray("65;171699,75;53020,88;22135,11;140813,98")
            << QByteArray("28,00;140813,98;171699,75");
        QTest::newRow("German, the other file type")
            << fixtures::Deutschmark() << 1 << QByteArray("\"One contribution of 2.000,00 DM at age 35\"")
            << QByteArray("Age,Total in either account (DM),Tax on it (DM),Tax saving invested (DM),Ordinary IRA "
                          "comparable value (DM)")
            << QByteArray("36,2320.00,716.42,862.51,2466.09") << QByteArray("65,171699.75,53020.88,22135.11,140813.98")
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
        QTest::addColumn<qint64>("room");
        const qint64 size =
            details::CsvText(Rows(30), Once, CsvConvention::CommasAndPoint, fixtures::UnitedStates()).size();
        for (const bool earlier : {false, true}) {
            const char* which = earlier ? "earlier file" : "new file";
            QTest::addRow("%s, no room", which) << earlier << qint64(0);
            QTest::addRow("%s, room for a few bytes", which) << earlier << qint64(10);
            QTest::addRow("%s, one byte short", which) << earlier << size - 1;
        }
    }

    // A write that runs out of room: the earlier file (if any) is as it was, no file is
    // left behind or taken away, and the error box says what failed.
    void failedWrites()
    {
        QFETCH(bool, earlier);
        QFETCH(qint64, room);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("years.csv"));
        const QByteArray earlierText = "Age,IRA total\r\n36,1.00\r\n";
        if (earlier)
            WriteContents(path, earlierText);
        WriteContents(folder.filePath(QStringLiteral("other.txt")), "other");
        const QStringList before = FilesIn(folder.path());

        details::SetWriteRoomForTests(room);
        details::csvdialog::SetNextFileName(path);
        details::SaveTableAsCsv(nullptr, Rows(30), Once, QStringLiteral("years.csv"), fixtures::UnitedStates(),
                                Recorder());
        details::SetWriteRoomForTests(std::nullopt);

        QCOMPARE(FilesIn(folder.path()), before);
        if (earlier)
            QCOMPARE(Contents(path), earlierText);
        QCOMPARE(Contents(folder.filePath(QStringLiteral("other.txt"))), QByteArray("other"));
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors[0].contains(QDir::toNativeSeparators(path)), qPrintable(m_errors[0]));
        QVERIFY2(m_errors[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(m_errors[0]));
        QCOMPARE(m_errors[0].contains(QLatin1String("left as it was")), earlier);

        // With room again the same save succeeds: nothing of the failure sticks.
        details::csvdialog::SetNextFileName(path);
        details::SaveTableAsCsv(nullptr, Rows(30), Once, QStringLiteral("years.csv"), fixtures::UnitedStates(),
                                Recorder());
        QCOMPARE(m_errors.size(), 1);
        QCOMPARE(Contents(path),
                 details::CsvText(Rows(30), Once, CsvConvention::CommasAndPoint, fixtures::UnitedStates()));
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
