// Saves the details window's two tables for the default inputs as a person in a region
// would, for csv_spreadsheet.py to open in a spreadsheet: csv_sample LOCALE FOLDER writes,
// for each table, NAME.csv through the window's Save as CSV… button (the file type the
// dialog selects, the region's) and NAME.shown, the table's cells as the window shows them,
// one row a line, cells separated by tabs.

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QPushButton>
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

bool WriteShown(const QAbstractItemView& view, const QString& path)
{
    const QAbstractItemModel* model = view.model();
    QByteArray text;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data(Qt::DisplayRole).toString();
        text += cells.join(u'\t').toUtf8() + '\n';
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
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
    struct Table {
        const char* page;
        const char* view;
        const char* name;
    };
    for (const Table& table :
         {Table{"acrossRatesPage", "ratesTable", "rates"}, Table{"yearsPages", "yearsTable", "years"}}) {
        auto* page = window.findChild<QWidget*>(QLatin1String(table.page));
        auto* save = page ? page->findChild<QPushButton*>(QStringLiteral("save")) : nullptr;
        auto* view = window.findChild<QAbstractItemView*>(QLatin1String(table.view));
        if (!save || !view) {
            std::fprintf(stderr, "csv_sample: no table %s with a Save button\n", table.view);
            return 1;
        }
        const QString base = folder + u'/' + QLatin1String(table.name);
        details::csvdialog::SetNextFileName(base + QStringLiteral(".csv"));
        save->click();
        if (!QFile::exists(base + QStringLiteral(".csv")) || !WriteShown(*view, base + QStringLiteral(".shown"))) {
            std::fprintf(stderr, "csv_sample: %s not written\n", table.name);
            return 1;
        }
    }
    return 0;
}
