// Saves the details window's two tables for the default inputs as a person in a region
// would, for csv_spreadsheet.py to open in a spreadsheet: csv_sample LOCALE FOLDER writes,
// for each table, NAME.csv through the Save as CSV… button of its page (the file type the
// dialog selects, the region's) and NAME.shown, the table's cells as the window shows them,
// one row a line, cells separated by tabs.

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <cstdio>

#include "SnapshotFixtures.h"
#include "WidgetTestEnvironment.h"
#include "details/window/CsvFile.h"
#include "details/window/DetailsWindow.h"
#include "money/RegionalSettings.h"

namespace {

bool NoHelp(std::int32_t)
{
    return false;
}

// The table's rows as shown; the row headers first when the view shows them apart from
// the cells (the file has one more column than the view then).
bool WriteShown(const QAbstractItemView& view, int fileColumns, const QString& path)
{
    const QAbstractItemModel* model = view.model();
    const bool rowHeaders = model->columnCount() + 1 == fileColumns;
    QByteArray text;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        if (rowHeaders)
            cells << model->headerData(r, Qt::Vertical, Qt::DisplayRole).toString();
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data(Qt::DisplayRole).toString();
        text += cells.join(u'\t').toUtf8() + '\n';
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
}

// The Save as CSV… button that the page in view shows.
QPushButton* SaveButton(QWidget& window)
{
    for (QPushButton* button : window.findChildren<QPushButton*>(QStringLiteral("save")))
        if (button->isVisibleTo(&window))
            return button;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    testsupport::UseWidgetTestEnvironment(argc, argv);
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: csv_sample LOCALE FOLDER\n");
        return 2;
    }
    const RegionalSettings settings = ReadRegionalSettingsOf(argv[1]);
    const QString folder = QFile::decodeName(argv[2]);

    details::DetailsWindow window(nullptr, {&NoHelp});
    window.ShowSnapshot(fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), settings));
    window.show();
    auto* tabs = window.findChild<QTabWidget*>();
    struct Table {
        int page;
        const char* view;
        const char* name;
        const details::FigureTable& figures;
    };
    for (const Table& table : {Table{1, "ratesTable", "rates", window.AcrossRatesTable()},
                               Table{2, "yearsTable", "years", window.YearsTable()}}) {
        if (tabs)
            tabs->setCurrentIndex(table.page);
        QPushButton* save = SaveButton(window);
        auto* view = window.findChild<QAbstractItemView*>(QLatin1String(table.view));
        if (!tabs || !save || !view) {
            std::fprintf(stderr, "csv_sample: no page with the table %s and a Save button\n", table.view);
            return 1;
        }
        const QString base = folder + u'/' + QLatin1String(table.name);
        details::csvdialog::SetNextFileName(base + QStringLiteral(".csv"));
        save->click();
        if (!QFile::exists(base + QStringLiteral(".csv"))
            || !WriteShown(*view, static_cast<int>(table.figures.Headers.size()), base + QStringLiteral(".shown"))) {
            std::fprintf(stderr, "csv_sample: %s not written\n", table.name);
            return 1;
        }
    }
    return 0;
}
