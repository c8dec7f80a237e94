// The window's commands: the zero money it opens with, Compute, Print and Exit, and the
// result panels' Copy Results and Comparison Details.

#include <QClipboard>
#include <QGuiApplication>

#include "Setup.h"
#include "SetupDefinition.h"
#include "calc/Comparison.h"
#include "details/loader/DetailsLoader.h"
#include "fields/FieldInputs.h"
#include "money/Money.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Regional.h"

namespace {

QString moneyText(double value)
{
    return QString::fromStdU32String(FormatMoney(value, CurrentRegionalSettings()));
}

// A row caption as a cell: without the colon that ends most of them on the window.
QString cellCaption(const TLabel* caption)
{
    QString text = caption->Caption().trimmed();
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

}  // namespace

void TSetup::FormShow(QObject*)
{
    for (TLabel* label : ResultLabels())
        label->SetCaption(moneyText(+0.0));
}

void TSetup::Button1Click(QObject*)
{
    // Every field is read and converted before any caption changes, so a field that does
    // not convert leaves the panels as they were.
    fields::FieldTexts texts;
    for (const setup_definition::Field& field : setup_definition::kFields)
        texts[fields::Index(field.Input)] = (this->*field.Member)->Text();
    const RegionalSettings& settings = CurrentRegionalSettings();
    const fields::EnteredValues entered = fields::ReadEnteredValues(texts, settings.DecimalSep);
    ShowResults(ComputeComparison(entered.Comparison));
    m_lastCompute = details::DetailsSnapshot{entered, texts, settings};
    // From now on the panels show the figures of a Compute: a later one that fails leaves them.
    CopyResults->setEnabled(true);
    ComparisonDetails->setEnabled(true);
    details::UpdateDetails(*m_lastCompute);
}

void TSetup::ShowResults(const ComparisonResults& results)
{
    using setup_definition::kResultRows;
    for (const setup_definition::ResultRow& row : kResultRows)
        (this->*row.OrdinaryMember)->SetCaption(moneyText(results.*row.OrdinaryValue));
    for (const setup_definition::ResultRow& row : kResultRows)
        (this->*row.RothMember)->SetCaption(moneyText(results.*row.RothValue));
}

void TSetup::CopyResultsExecute(QObject*)
{
    // What a spreadsheet takes from the clipboard as cells: a tab between cells and a line
    // feed after each row, the header row naming the panels over an empty first cell. The
    // values are the texts the panels show.
    const QChar tab = u'\t';
    QString table;
    for (const setup_definition::Panel& panel : setup_definition::kPanels)
        table += tab + QString::fromUtf8(panel.Heading);
    table += u'\n';
    for (const setup_definition::ResultRow& row : setup_definition::kResultRows) {
        table += cellCaption(this->*row.CaptionMember);
        table += tab + (this->*row.OrdinaryMember)->Caption().trimmed();
        table += tab + (this->*row.RothMember)->Caption().trimmed();
        table += u'\n';
    }
    QGuiApplication::clipboard()->setText(table);
}

void TSetup::ComparisonDetailsExecute(QObject*)
{
    // Unavailable before the first Compute; the loader says it when the window cannot open.
    if (m_lastCompute)
        details::ShowDetails(this, *m_lastCompute);
}

void TSetup::BtnPrintClick(QObject*)
{
    PrintWindow(ClientArea());
}

void TSetup::Button2Click(QObject*)
{
    CloseForm();
}
