#pragma once
// The program's one window: the inputs of the comparison on the left, the two result
// panels on the right, the commands along the bottom; the panels' pop-up menu copies the
// results or opens the details of the comparison.

#include <QObject>
#include <array>
#include <optional>

#include "details/loader/DetailsLoader.h"

#include "calc/Comparison.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/MaskEdit.h"
#include "platform/widgets/PopupMenu.h"

class TSetup final : public TForm {
public:
    TSetup();

    TMaskEdit* MaskEdit1 = nullptr;
    TMaskEdit* MaskEdit2 = nullptr;
    TMaskEdit* MaskEdit3 = nullptr;
    TMaskEdit* MaskEdit4 = nullptr;
    TMaskEdit* MaskEdit5 = nullptr;
    TMaskEdit* MaskEdit6 = nullptr;
    TMaskEdit* MaskEdit7 = nullptr;
    TMaskEdit* MaskEdit8 = nullptr;
    TMaskEdit* MaskEdit9 = nullptr;
    TMaskEdit* MaskEdit10 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label10 = nullptr;
    TLabel* Label11 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label13 = nullptr;
    TLabel* Label14 = nullptr;
    TMaskEdit* MaskEdit11 = nullptr;
    TMaskEdit* MaskEdit12 = nullptr;
    TMaskEdit* MaskEdit13 = nullptr;
    TLabel* Label15 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* BtnPrint = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* Label12 = nullptr;
    TLabel* Label16 = nullptr;
    TLabel* Label17 = nullptr;
    TLabel* Label18 = nullptr;
    TLabel* Label19 = nullptr;
    TLabel* Label20 = nullptr;
    TLabel* Label21 = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* Label22 = nullptr;
    TLabel* Label23 = nullptr;
    TLabel* Label24 = nullptr;
    TLabel* Label25 = nullptr;
    TLabel* Label26 = nullptr;
    TLabel* Label27 = nullptr;
    TLabel* Label28 = nullptr;
    TLabel* Label29 = nullptr;
    TPanel* Panel2 = nullptr;
    TLabel* Label30 = nullptr;
    TLabel* Label31 = nullptr;
    TLabel* Label32 = nullptr;
    TLabel* Label33 = nullptr;
    TLabel* Label34 = nullptr;
    TLabel* Label35 = nullptr;
    TLabel* Label36 = nullptr;
    TLabel* Label37 = nullptr;
    TLabel* Label38 = nullptr;
    TLabel* Label39 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label40 = nullptr;
    TLabel* Label41 = nullptr;
    TLabel* Label42 = nullptr;
    TLabel* Label43 = nullptr;
    TLabel* Label44 = nullptr;
    TLabel* Label45 = nullptr;
    TLabel* Label46 = nullptr;
    TLabel* Label47 = nullptr;
    TImage* Image1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;  // until it is first opened (ResultsMenu)
    QAction* CopyResults = nullptr;
    QAction* ComparisonDetails = nullptr;

    void MaskEdit1KeyPress(QObject* Sender, char32_t& Key);
    void MaskEdit1Exit(QObject* Sender);
    void Button2Click(QObject* Sender);
    void MaskEdit2KeyPress(QObject* Sender, char32_t& Key);
    void MaskEdit3KeyPress(QObject* Sender, char32_t& Key);
    void MaskEdit4KeyPress(QObject* Sender, char32_t& Key);
    void MaskEdit5KeyPress(QObject* Sender, char32_t& Key);
    void MaskEdit6KeyPress(QObject* Sender, char32_t& Key);
    void MaskEdit7KeyPress(QObject* Sender, char32_t& Key);
    void MaskEdit8KeyPress(QObject* Sender, char32_t& Key);
    void MaskEdit11KeyPress(QObject* Sender, char32_t& Key);
    void MaskEdit12KeyPress(QObject* Sender, char32_t& Key);
    void MaskEdit2Exit(QObject* Sender);
    void MaskEdit3Exit(QObject* Sender);
    void MaskEdit4Exit(QObject* Sender);
    void MaskEdit5Exit(QObject* Sender);
    void MaskEdit6Exit(QObject* Sender);
    void MaskEdit7Exit(QObject* Sender);
    void MaskEdit8Exit(QObject* Sender);
    void MaskEdit11Exit(QObject* Sender);
    void MaskEdit12Exit(QObject* Sender);
    void MaskEdit13Exit(QObject* Sender);
    void MaskEdit13KeyPress(QObject* Sender, char32_t& Key);
    void Button1Click(QObject* Sender);
    void BtnPrintClick(QObject* Sender);
    void FormShow(QObject* Sender);
    void CopyResultsExecute(QObject* Sender);
    void ComparisonDetailsExecute(QObject* Sender);

    // The result panels' menu, PopupMenu1, built at the first call.
    TPopupMenu* ResultsMenu();

    // The sixteen result labels: the Ordinary IRA panel's from top to bottom, then the Roth
    // IRA panel's.
    std::array<TLabel*, 16> ResultLabels() const;
    // Writes the sixteen results into their labels, in the order of ResultLabels.
    void ShowResults(const ComparisonResults& results);

    // What the last Compute that succeeded used, none before the first. The panels show its
    // figures (a Compute that fails changes nothing), and so does the details window.
    const std::optional<details::DetailsSnapshot>& LastCompute() const { return m_lastCompute; }

private:
    void BuildFromDefinition();

    std::optional<details::DetailsSnapshot> m_lastCompute;
};

// The one window of the program, from before its construction until the process ends.
extern TSetup* Setup;
