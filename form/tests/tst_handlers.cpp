// The window's handlers under real key events: the rewrite of numeric fields on the
// separator key and on leaving, the errors they report, the age field's check, and
// Compute filling the sixteen result labels.

#include <QTest>

#include "platform/runtime/Application.h"
#include "platform/runtime/Guard.h"
#include "platform/runtime/Regional.h"
#include "Setup.h"
#include "fields/Inputs.h"
#include "SettingsFixtures.h"
#include "ApplicationTestMain.h"

namespace {

using fixtures::UnitedStates;

// Builds a QStringList from UTF-8 literals in the given order, so expected captions can be written
// as plain C strings. For example, strings({"a", "b"}) gives a two-item list.
QStringList strings(std::initializer_list<const char*> texts)
{
    QStringList result;
    for (const char* t : texts)
        result << QString::fromUtf8(t);
    return result;
}

// Converts the field's UTF-32 Text() to a QString for QCOMPARE. In these tests Text() shows
// unfilled positions as blanks where ShownText() shows underscores: the age field reads "3 "
// through text() but "3_" through ShownText().
QString text(const TMaskEdit* field)
{
    return QString::fromStdU32String(field->Text());
}

}  // namespace

// Each slot builds a fresh window with showForm and drives it with synthetic key and mouse events.
// It then checks field texts, cursor positions, beep counts, result captions and the error boxes
// gathered in m_boxes.
class TestHandlers final : public QObject {
    Q_OBJECT

private:
    // Created by showForm and destroyed in cleanup, so every test starts from the default field
    // texts.
    std::unique_ptr<TSetup> m_form;
    // Every error box raised during a test, stored by the presenter that init installs as "caption
    // | body". Tests compare it with the exact message or require it to be empty.
    QStringList m_boxes;

    // The regional settings are applied before the window is built, because the field texts and
    // money formats follow them. With the Deutschmark fixture, for example, MaskEdit1 reads
    // "36,00". The helper then shows and activates the window and waits until MaskEdit1 has the
    // focus, which tabTo and every keyboard sequence start from.
    void showForm(const RegionalSettings& settings = UnitedStates())
    {
        SetCurrentRegionalSettings(settings);
        m_form = std::make_unique<TSetup>();
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QTRY_VERIFY(m_form->MaskEdit1->hasFocus());
    }

    // Tab from field to field until target has the focus, as a person would.
    void tabTo(QWidget* target)
    {
        // Tab is sent to whichever widget has the focus, at most twenty times. A target outside
        // the tab order therefore ends the loop instead of spinning, and the QCOMPARE reports the
        // widget that actually ended up focused.
        for (int i = 0; i < 20 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
    }

    // Captions in the order ResultLabels() returns them; the default Compute test expects sixteen.
    QStringList captions() const
    {
        QStringList result;
        for (const TLabel* label : m_form->ResultLabels())
            result << label->Caption();
        return result;
    }

private slots:
    // Runs before every test. It empties the record and gives the boxes the caption "Tallimer", so
    // every expected message begins "Tallimer | ". The presenter lambda appends each box to
    // m_boxes.
    void init()
    {
        m_boxes.clear();
        SetErrorBoxCaption(QStringLiteral("Tallimer"));
        SetErrorBoxPresenter(
            [this](const QString& caption, const QString& body) { m_boxes << caption + QStringLiteral(" | ") + body; });
    }

    // Runs after every test. It destroys the window, removes the presenter and restores the US
    // settings, so the next test starts from the same state whatever this one changed.
    void cleanup()
    {
        m_form.reset();
        SetErrorBoxPresenter(nullptr);
        SetCurrentRegionalSettings(UnitedStates());
    }

    // Entering MaskEdit2 by Tab selects its whole text: SelStart 0 and SelLength 5, the width of a
    // rate field such as "99.99".
    void tabIntoAFieldSelectsItAll()
    {
        showForm();
        QTest::keyClick(m_form->MaskEdit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_form->MaskEdit2));
        QCOMPARE(m_form->MaskEdit2->SelStart(), std::size_t(0));
        QCOMPARE(m_form->MaskEdit2->SelLength(), std::size_t(5));
    }

    // After '5' the field shows "5_.__". The '.' is handled before it is applied: the integer part
    // is right-aligned and the decimals zero-filled, giving "_5.00" with the cursor at 3, the
    // first decimal. The '2' then overwrites that decimal, so Text() is " 5.20".
    void separatorKeyRewritesBeforeItIsApplied()
    {
        showForm();
        tabTo(m_form->MaskEdit5);
        // With the whole text selected the first key blanks it: 5 lands on the first position.
        QTest::keyClick(m_form->MaskEdit5, '5');
        QCOMPARE(m_form->MaskEdit5->ShownText(), QStringLiteral("5_.__"));
        QTest::keyClick(m_form->MaskEdit5, '.');
        QCOMPARE(m_form->MaskEdit5->ShownText(), QStringLiteral("_5.00"));
        QCOMPARE(m_form->MaskEdit5->SelStart(), std::size_t(3));
        QTest::keyClick(m_form->MaskEdit5, '2');
        QCOMPARE(text(m_form->MaskEdit5), QStringLiteral(" 5.20"));
        QVERIFY(m_boxes.isEmpty());
    }

    // Each row names the field by objectName, gives the keys typed after tabbing in, and gives
    // Text() once Tab has left the field. Because the text is selected on entry, the first key
    // replaces it. The widest rows check that the largest values fit without being refused.
    void leavingAFieldRewritesIt_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::newRow("a lone minus becomes negative zero") << "MaskEdit1"
                                                            << "-"
                                                            << "-0.00";
        QTest::newRow("a plus sign is dropped") << "MaskEdit2"
                                                << "+5"
                                                << " 5.00";
        QTest::newRow("blanks between digits close up") << "MaskEdit3"
                                                        << "5 . 5"
                                                        << " 5.50";
        QTest::newRow("widest rate") << "MaskEdit4"
                                     << "99.99"
                                     << "99.99";
        QTest::newRow("widest negative rate") << "MaskEdit6"
                                              << "-9.99"
                                              << "-9.99";
        // MaskEdit13 is fourteen positions wide, so the same "-0.00" is right-aligned behind nine
        // blanks.
        QTest::newRow("amount, a lone minus") << "MaskEdit13"
                                              << "-"
                                              << "         -0.00";
        QTest::newRow("amount, widest") << "MaskEdit13"
                                        << "99999999999.99"
                                        << "99999999999.99";
    }

    void leavingAFieldRewritesIt()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        showForm();
        auto* edit = m_form->findChild<TMaskEdit*>(field);
        tabTo(edit);
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, Qt::Key_Tab);
        // Confirms that the Tab really moved the focus, so the text compared next is the one
        // rewritten on leaving.
        QVERIFY(!edit->hasFocus());
        QCOMPARE(text(edit), after);
        QVERIFY(m_boxes.isEmpty());
    }

    void typingOverTheAmountKeepsTheOtherDigits()
    {
        showForm();
        tabTo(m_form->MaskEdit13);
        // The click and the mouse focus reason make this an entry by mouse rather than by Tab.
        // Home then puts the cursor on position 0.
        QTest::mouseClick(m_form->MaskEdit13, Qt::LeftButton, {}, QPoint(2, m_form->MaskEdit13->height() / 2));
        m_form->MaskEdit13->setFocus(Qt::MouseFocusReason);
        // A click puts the cursor on a position; type over the first four.
        QTest::keyClick(m_form->MaskEdit13, Qt::Key_Home);
        QTest::keyClicks(m_form->MaskEdit13, QStringLiteral("2500"));
        // The digits overwrite positions 0 to 3 of "_______2000.00" instead of being inserted,
        // leaving three unfilled positions before the old digits.
        QCOMPARE(m_form->MaskEdit13->ShownText(), QStringLiteral("2500___2000.00"));
        QTest::keyClick(m_form->MaskEdit13, Qt::Key_Tab);
        // On leaving, the gap closes up and the digits are right-aligned in fourteen positions:
        // three blanks, then "25002000.00".
        QCOMPARE(text(m_form->MaskEdit13), QStringLiteral("   25002000.00"));
    }

    // The message quotes "5-.", but the field keeps its shown text "5-.__" without any rewrite.
    // The focus stays where the Tab sent it, unlike the age field, which pulls the focus back.
    void aRefusedTextShowsTheErrorAndKeepsTheText()
    {
        showForm();
        tabTo(m_form->MaskEdit7);
        QTest::keyClicks(m_form->MaskEdit7, QStringLiteral("5-"));
        QTest::keyClick(m_form->MaskEdit7, Qt::Key_Tab);
        QCOMPARE(m_boxes, QStringList{QStringLiteral("Tallimer | '5-.' is not a valid floating point value.")});
        QCOMPARE(m_form->MaskEdit7->ShownText(), QStringLiteral("5-.__"));
        // Nothing brings the focus back to it.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_form->MaskEdit8));

        // On the separator key the field keeps its text and its cursor too.
        m_boxes.clear();
        // The second case: the cursor is recorded before '.' so the check can prove the refused
        // rewrite left the cursor where it was, as well as the text.
        tabTo(m_form->MaskEdit11);
        QTest::keyClicks(m_form->MaskEdit11, QStringLiteral("--"));
        const std::size_t cursor = m_form->MaskEdit11->SelStart();
        QTest::keyClick(m_form->MaskEdit11, '.');
        QCOMPARE(m_boxes, QStringList{QStringLiteral("Tallimer | '--.' is not a valid floating point value.")});
        QCOMPARE(m_form->MaskEdit11->ShownText(), QStringLiteral("--.__"));
        QCOMPARE(m_form->MaskEdit11->SelStart(), cursor);
    }

    // End and then Left put the cursor on the last decimal of " 2.00". There '.' only adds one
    // beep and leaves the text as it was.
    void theSeparatorOnADecimalPositionOfACanonicalFieldOnlyBeeps()
    {
        showForm();
        tabTo(m_form->MaskEdit12);
        QTest::keyClick(m_form->MaskEdit12, Qt::Key_End);
        QTest::keyClick(m_form->MaskEdit12, Qt::Key_Left);
        const int beeps = m_form->MaskEdit12->BeepCount();
        QTest::keyClick(m_form->MaskEdit12, '.');
        QCOMPARE(m_form->MaskEdit12->BeepCount(), beeps + 1);
        QCOMPARE(text(m_form->MaskEdit12), QStringLiteral(" 2.00"));
    }

    // The age field has two digit positions. With "3_" the Tab is refused: one box, the cursor on
    // the unfilled position 1, at least one beep, and Text() "3 ".
    void anAgeFieldWithAnUnfilledDigitCannotBeLeft()
    {
        showForm();
        tabTo(m_form->MaskEdit9);
        const int beeps = m_form->MaskEdit9->BeepCount();
        QTest::keyClick(m_form->MaskEdit9, '3');
        QCOMPARE(m_form->MaskEdit9->ShownText(), QStringLiteral("3_"));
        QTest::keyClick(m_form->MaskEdit9, Qt::Key_Tab);
        QCOMPARE(m_boxes,
                 QStringList{QStringLiteral("Tallimer | Invalid input value.  Use escape key to abandon changes.")});
        // The comparison polls until the focus is back on MaskEdit9, so the focus need not return
        // at once.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_form->MaskEdit9));
        QCOMPARE(m_form->MaskEdit9->SelStart(), std::size_t(1));
        QVERIFY(m_form->MaskEdit9->BeepCount() > beeps);
        QCOMPARE(text(m_form->MaskEdit9), QStringLiteral("3 "));
        // Escape gives back the text it had when it was entered; 03 is taken as typed.
        QTest::keyClick(m_form->MaskEdit9, Qt::Key_Escape);
        // Escape restores the "35" the field held when it was entered, not the half-typed "3 ".
        QCOMPARE(text(m_form->MaskEdit9), QStringLiteral("35"));
        QTest::keyClick(m_form->MaskEdit9, Qt::Key_Home);
        QTest::keyClicks(m_form->MaskEdit9, QStringLiteral("03"));
        QTest::keyClick(m_form->MaskEdit9, Qt::Key_Tab);
        // Home and "03" fill both positions, and leaving keeps the leading zero. The focus moves
        // on to MaskEdit10, and the count of one box proves nothing further was reported.
        QCOMPARE(text(m_form->MaskEdit9), QStringLiteral("03"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_form->MaskEdit10));
        QCOMPARE(m_boxes.size(), 1);
    }

    // Clicking Button1 with the default inputs fills the sixteen labels. Each caption is a dollar
    // amount right-aligned in fourteen characters.
    void computeWithTheDefaultInputs()
    {
        showForm();
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(captions(), strings({"     $2,000.00", "   $169,699.75", "   $171,699.75", "    $53,020.88",
                                      "   $118,678.87", "       $771.20", "    $21,363.91", "   $140,813.98",
                                      "     $2,000.00", "   $169,699.75", "   $171,699.75", "         $0.00",
                                      "   $171,699.75", "         $0.00", "         $0.00", "   $171,699.75"}));
    }

    // Sixteen distinct results, so that any two labels swapped, or a label showing another
    // result, would show.
    void eachResultLabelShowsItsOwnResult()
    {
        showForm();
        // C++ requires designated initializers in declaration order, so this list follows the
        // member order of ComparisonResults.
        const ComparisonResults r{.Amount = 1.01,
                                  .Earnings = 2.02,
                                  .Total = 3.03,
                                  .TaxLiability = 4.04,
                                  .CashValue = 5.05,
                                  .TaxSavings = 6.06,
                                  .SavingsEarnings = 7.07,
                                  .ComparableValue = 8.08,
                                  .RothAmount = 9.09,
                                  .RothEarnings = 10.10,
                                  .RothTotal = 11.11,
                                  .RothTaxLiability = 12.12,
                                  .RothCashValue = 13.13,
                                  .RothTaxSavings = 14.14,
                                  .RothSavingsEarnings = 15.15,
                                  .RothComparableValue = 16.16};
        // ShowResults is called directly, without Compute, so only the mapping from member to
        // label is tested. The n-th member holds n.nn, so Label22 must show $1.01 and so on up to
        // Label37 showing $16.16.
        m_form->ShowResults(r);
        const std::pair<const TLabel*, const char*> expected[] = {
            {m_form->Label22, "         $1.01"}, {m_form->Label23, "         $2.02"},
            {m_form->Label24, "         $3.03"}, {m_form->Label25, "         $4.04"},
            {m_form->Label26, "         $5.05"}, {m_form->Label27, "         $6.06"},
            {m_form->Label28, "         $7.07"}, {m_form->Label29, "         $8.08"},
            {m_form->Label30, "         $9.09"}, {m_form->Label31, "        $10.10"},
            {m_form->Label32, "        $11.11"}, {m_form->Label33, "        $12.12"},
            {m_form->Label34, "        $13.13"}, {m_form->Label35, "        $14.14"},
            {m_form->Label36, "        $15.15"}, {m_form->Label37, "        $16.16"}};
        for (const auto& [label, caption] : expected)
            QCOMPARE(label->Caption(), QString::fromUtf8(caption));
    }

    // Thirteen distinct texts, each field's own: a field bound to another input, read into
    // another's place or announced by another's caption would show.
    void computeReadsEachFieldIntoItsOwnInput()
    {
        showForm();
        using enum fields::Input;
        using Entered = fields::EnteredValues;
        // Each row gives a field, the Input it should feed, the text set into it, and the value
        // expected in EnteredValues. It also gives an accessor that reads that value back. Note
        // that FedCapGainsRet and StateCapGainsRet sit directly in EnteredValues, not under
        // Comparison.
        struct Row {
            TMaskEdit* field;
            fields::Input input;
            const char32_t* text;
            double expected;
            double (*value)(const Entered&);
        };
        // Expected rates are computed with RateFromPercent, so the exact == below compares with
        // that function's result rather than with a decimal literal.
        const auto rate = RateFromPercent;
        const Row rows[] = {
            {m_form->MaskEdit1, FedIncomeNow, U"31.01", rate(31.01L),
             [](const Entered& v) { return v.Comparison.FedIncomeNow; }},
            {m_form->MaskEdit2, FedIncomeRet, U"22.02", rate(22.02L),
             [](const Entered& v) { return v.Comparison.FedIncomeRet; }},
            {m_form->MaskEdit3, FedCapGainsNow, U"13.03", rate(13.03L),
             [](const Entered& v) { return v.Comparison.FedCapGainsNow; }},
            {m_form->MaskEdit4, FedCapGainsRet, U"14.04", rate(14.04L),
             [](const Entered& v) { return v.FedCapGainsRet; }},
            {m_form->MaskEdit5, StateIncomeNow, U" 5.05", rate(5.05L),
             [](const Entered& v) { return v.Comparison.StateIncomeNow; }},
            {m_form->MaskEdit6, StateIncomeRet, U" 6.06", rate(6.06L),
             [](const Entered& v) { return v.Comparison.StateIncomeRet; }},
            {m_form->MaskEdit7, StateCapGainsNow, U" 7.07", rate(7.07L),
             [](const Entered& v) { return v.Comparison.StateCapGainsNow; }},
            {m_form->MaskEdit8, StateCapGainsRet, U" 8.08", rate(8.08L),
             [](const Entered& v) { return v.StateCapGainsRet; }},
            {m_form->MaskEdit9, AgeNow, U"41", 41,
             [](const Entered& v) { return static_cast<double>(v.Comparison.AgeNow); }},
            {m_form->MaskEdit10, RetireAge, U"67", 67,
             [](const Entered& v) { return static_cast<double>(v.Comparison.RetireAge); }},
            {m_form->MaskEdit11, CapGainsROI, U"11.11", rate(11.11L),
             [](const Entered& v) { return v.Comparison.CapGainsROI; }},
            {m_form->MaskEdit12, DividendROI, U" 1.12", rate(1.12L),
             [](const Entered& v) { return v.Comparison.DividendROI; }},
            {m_form->MaskEdit13, Amount, U"       1313.25", 1313.25,
             [](const Entered& v) { return v.Comparison.Amount; }},
        };
        // SetText writes without key events, so no leave rewrite runs. The texts are therefore
        // given already in field form, such as " 5.05" or the amount padded to fourteen positions.
        for (const Row& row : rows)
            row.field->SetText(row.text);
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QVERIFY(m_boxes.isEmpty());
        // A null LastCompute would mean Compute recorded no snapshot, and the dereference that
        // follows depends on this check.
        QVERIFY(m_form->LastCompute());
        const details::DetailsSnapshot& last = *m_form->LastCompute();
        // For each row: the value read, the raw text stored at FieldTexts[Index(input)], and the
        // accessible name matching the input's caption. Each failure message names the field's
        // objectName.
        for (const Row& row : rows) {
            const QByteArray name = row.field->objectName().toUtf8();
            QVERIFY2(row.value(last.Inputs) == row.expected, name.constData());
            QVERIFY2(last.FieldTexts[fields::Index(row.input)] == row.text, name.constData());
            QCOMPARE(row.field->accessibleName(), QString::fromUtf8(fields::Caption(row.input)));
        }
    }

    // "65" stays typed in the focused age field. Moving the focus to Button1 first, with the mouse
    // reason, lets the field be left before the click runs Compute. The first eight captions then
    // differ from the defaults, for example $0.00 earnings.
    void computeReadsTheFieldLeftByTheClick()
    {
        showForm();
        tabTo(m_form->MaskEdit9);
        QTest::keyClicks(m_form->MaskEdit9, QStringLiteral("65"));
        // The click takes the focus off the field first.
        m_form->Button1->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QCOMPARE(captions().mid(0, 8),
                 strings({"     $2,000.00", "         $0.00", "     $2,000.00", "       $617.60", "     $1,382.40",
                          "       $771.20", "         $0.00", "     $2,153.60"}));
    }

    // MaskEdit4 was refused on leaving and keeps its text. Clearing m_boxes leaves only Compute's
    // message, which quotes Text() with blanks ("5-.  "). The captions stay exactly as they were
    // before the click.
    void aFieldThatDoesNotConvertStopsComputeBeforeAnyCaptionChanges()
    {
        showForm();
        const QStringList before = captions();
        // Refused on leaving, so the text stays for Compute to read.
        tabTo(m_form->MaskEdit4);
        QTest::keyClicks(m_form->MaskEdit4, QStringLiteral("5-"));
        QTest::keyClick(m_form->MaskEdit4, Qt::Key_Tab);
        m_boxes.clear();
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QCOMPARE(m_boxes, QStringList{QStringLiteral("Tallimer | '5-.  ' is not a valid floating point value.")});
        QCOMPARE(captions(), before);
    }

    // comma chooses the Deutschmark or US settings. key and typed are the key code and the
    // character sent together with KeypadModifier. Across the rows the keypad key yields '.' or
    // ',' under either setting, and the field always shows the regional separator.
    void theKeypadsDecimalKeyIsTheSeparatorWhateverItTypes_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("after");
        // The key and its character depend on the keyboard layout, not on the regional settings.
        QTest::newRow("decimal point, the key gives .") << false << int(Qt::Key_Period) << "."
                                                        << "_5.00"
                                                        << " 5.20";
        QTest::newRow("decimal point, the key gives ,") << false << int(Qt::Key_Comma) << ","
                                                        << "_5.00"
                                                        << " 5.20";
        QTest::newRow("decimal comma, a US layout gives .") << true << int(Qt::Key_Period) << "."
                                                            << "_5,00"
                                                            << " 5,20";
        QTest::newRow("decimal comma, the key gives ,") << true << int(Qt::Key_Comma) << ","
                                                        << "_5,00"
                                                        << " 5,20";
        QTest::newRow("decimal comma, the period key gives ,") << true << int(Qt::Key_Period) << ","
                                                               << "_5,00"
                                                               << " 5,20";
    }

    void theKeypadsDecimalKeyIsTheSeparatorWhateverItTypes()
    {
        // It rewrites the field and lands on the first decimal, as the separator key does.
        QFETCH(bool, comma);
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, after);
        showForm(comma ? fixtures::Deutschmark() : UnitedStates());
        tabTo(m_form->MaskEdit5);
        TMaskEdit* field = m_form->MaskEdit5;
        QTest::keyClick(field, Qt::Key_5, Qt::KeypadModifier);
        // Recorded after the keypad 5, so the check proves the decimal key itself did not beep.
        const int beeps = field->BeepCount();
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key(key), typed, Qt::KeypadModifier);
        QCOMPARE(field->ShownText(), shown);
        QCOMPARE(field->SelStart(), std::size_t(3));
        QCOMPARE(field->BeepCount(), beeps);
        QTest::keyClick(field, Qt::Key_2, Qt::KeypadModifier);
        QCOMPARE(text(field), after);
        // In the amount the same; in an age it is refused as the separator is.
        tabTo(m_form->MaskEdit13);
        QTest::keyClicks(m_form->MaskEdit13, QStringLiteral("25"));
        QTest::sendKeyEvent(QTest::Click, m_form->MaskEdit13, Qt::Key(key), typed, Qt::KeypadModifier);
        QCOMPARE(m_form->MaskEdit13->ShownText(),
                 QStringLiteral("_________25") + QChar(comma ? u',' : u'.') + QStringLiteral("00"));
        QCOMPARE(m_form->MaskEdit13->SelStart(), std::size_t(12));
        // The age field has no decimal positions. At End the key is refused with exactly one beep,
        // Text() stays "35", and no box is raised.
        tabTo(m_form->MaskEdit9);
        QTest::keyClick(m_form->MaskEdit9, Qt::Key_End);
        const int ageBeeps = m_form->MaskEdit9->BeepCount();
        QTest::sendKeyEvent(QTest::Click, m_form->MaskEdit9, Qt::Key(key), typed, Qt::KeypadModifier);
        QCOMPARE(m_form->MaskEdit9->BeepCount(), ageBeeps + 1);
        QCOMPARE(text(m_form->MaskEdit9), QStringLiteral("35"));
        QVERIFY(m_boxes.isEmpty());
    }

    // Under the Deutschmark settings, '.' in MaskEdit7 moves the cursor to position 3 without the
    // right-align rewrite, so "7_,__" remains. The '5' fills the first decimal, leaving gives "
    // 7,50", and nothing beeps.
    void theFullStopKeyInADecimalCommaFieldGoesToTheDecimals()
    {
        // Typed as a literal: the cursor moves to the first decimal and nothing is rewritten.
        showForm(fixtures::Deutschmark());
        tabTo(m_form->MaskEdit7);
        QTest::keyClick(m_form->MaskEdit7, '7');
        const int beeps = m_form->MaskEdit7->BeepCount();
        QTest::keyClick(m_form->MaskEdit7, '.');
        QCOMPARE(m_form->MaskEdit7->ShownText(), QStringLiteral("7_,__"));
        QCOMPARE(m_form->MaskEdit7->SelStart(), std::size_t(3));
        QTest::keyClick(m_form->MaskEdit7, '5');
        QTest::keyClick(m_form->MaskEdit7, Qt::Key_Tab);
        QCOMPARE(text(m_form->MaskEdit7), QStringLiteral(" 7,50"));
        QCOMPARE(m_form->MaskEdit7->BeepCount(), beeps);
        QVERIFY(m_boxes.isEmpty());
    }

    // Under the Deutschmark settings the default texts use commas. The ',' key performs the same
    // right-align rewrite as '.' does under US settings. The money captions use a dot for
    // thousands and the "DM" suffix, for example "   2.000,00 DM".
    void decimalCommaFieldsConvertAndNormaliseLikeDecimalPointOnes()
    {
        showForm(fixtures::Deutschmark());
        QCOMPARE(text(m_form->MaskEdit1), QStringLiteral("36,00"));
        QCOMPARE(m_form->MaskEdit13->ShownText(), QStringLiteral("_______2000,00"));
        tabTo(m_form->MaskEdit5);
        QTest::keyClick(m_form->MaskEdit5, '5');
        QTest::keyClick(m_form->MaskEdit5, ',');
        QCOMPARE(m_form->MaskEdit5->ShownText(), QStringLiteral("_5,00"));
        QCOMPARE(m_form->MaskEdit5->SelStart(), std::size_t(3));
        QTest::keyClick(m_form->MaskEdit5, '5');
        QTest::keyClick(m_form->MaskEdit5, Qt::Key_Tab);
        QCOMPARE(text(m_form->MaskEdit5), QStringLiteral(" 5,50"));
        // Back to the defaults, then Compute in the regional money format.
        m_form->MaskEdit5->SetText(U" 4,00");
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(m_form->Label22->Caption(), QStringLiteral("   2.000,00 DM"));
        QCOMPARE(m_form->Label23->Caption(), QStringLiteral(" 169.699,75 DM"));
    }
};

TALLIMER_APPLICATION_TEST_MAIN(TestHandlers)

#include "tst_handlers.moc"
