// The window's commands: the zero money it opens with, Compute, Print and Exit.

#include "Setup.h"
#include "SetupDefinition.h"
#include "calc/Comparison.h"
#include "fields/FieldInputs.h"
#include "money/Money.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Regional.h"

namespace {

QString moneyText(double value)
{
    return QString::fromStdU32String(FormatMoney(value, CurrentRegionalSettings()));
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
    const ComparisonFieldTexts texts{
        MaskEdit1->Text(), MaskEdit2->Text(), MaskEdit3->Text(),  MaskEdit4->Text(),  MaskEdit5->Text(),
        MaskEdit6->Text(), MaskEdit7->Text(), MaskEdit8->Text(),  MaskEdit9->Text(),  MaskEdit10->Text(),
        MaskEdit11->Text(), MaskEdit12->Text(), MaskEdit13->Text()};
    const ComparisonInputs inputs = ReadComparisonInputs(texts, CurrentRegionalSettings().DecimalSep);
    ShowResults(ComputeComparison(inputs));
}

void TSetup::ShowResults(const ComparisonResults& results)
{
    using setup_definition::kResultRows;
    for (const setup_definition::ResultRow& row : kResultRows)
        (this->*row.OrdinaryMember)->SetCaption(moneyText(results.*row.OrdinaryValue));
    for (const setup_definition::ResultRow& row : kResultRows)
        (this->*row.RothMember)->SetCaption(moneyText(results.*row.RothValue));
}

void TSetup::BtnPrintClick(QObject*)
{
    PrintFormImage(ClientArea());
}

void TSetup::Button2Click(QObject*)
{
    CloseForm();
}
