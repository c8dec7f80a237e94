// The masked entry field under real key, mouse and focus events. The editing rules are
// tested on the model by tables of keys; these cases check that the widget feeds it the
// events a user causes and keeps QLineEdit's own editing out.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <stdexcept>

#include "platform/runtime/Guard.h"
#include "platform/widgets/MaskEdit.h"
#include "platform/runtime/Regional.h"
#include "WidgetTestEnvironment.h"

namespace {

const QString kRate = QStringLiteral("!##.99;1;_");
const QString kAge = QStringLiteral("!00;1;_");

struct Box {
    QString caption;
    QString text;
    QWidget* focusWhenShown;
};

// A window of fields in tab order, and whatever reaches it that the fields let through.
class Window : public QWidget {
public:
    TMaskEdit* Add(const QString& mask, std::u32string_view text)
    {
        auto* field = new TMaskEdit(this);
        field->SetEditMask(mask);
        field->SetText(text);
        field->OnExit = [this, field] { exits.append(field); };
        m_layout->addWidget(field);
        return field;
    }
    QList<TMaskEdit*> exits;
    QList<QKeyCombination> passedKeys;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // QTest presses Alt itself before Alt+H; only the keys the test names count.
        if (event->key() != Qt::Key_Alt)
            passedKeys.append(event->keyCombination());
    }

private:
    QVBoxLayout* m_layout = new QVBoxLayout(this);
};

bool ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Gives the focus to field as the Tab key does, and waits for it.
bool TabInto(TMaskEdit* field)
{
    field->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([&] { return field->hasFocus(); });
}

// A point inside the character at position pos of the field's text.
QPoint PointOf(QLineEdit* field, int pos)
{
    const int y = field->height() / 2;
    for (int x = 0; x < field->width(); ++x)
        if (field->cursorPositionAt(QPoint(x, y)) > pos)
            return QPoint(x - 1, y);  // just left of the middle of the character
    return QPoint(field->width() - 1, y);
}

}  // namespace

class TestMaskEdit : public QObject {
    Q_OBJECT
    QList<Box> m_boxes;

    void capture()
    {
        // No test may wait for a person: every box is recorded instead of shown.
        SetErrorBoxPresenter([this](const QString& caption, const QString& text) {
            m_boxes.append({caption, text, QApplication::focusWidget()});
        });
    }

private slots:
    void initTestCase()
    {
        SetErrorBoxCaption(QStringLiteral("Tallimer"));
        capture();
    }
    void init() { m_boxes.clear(); }
    void cleanup() { SetCurrentRegionalSettings(RegionalSettings{}); }

    void tabIntoAFieldSelectsTheWholeText()
    {
        Window window;
        TMaskEdit* first = window.Add(kRate, U"36.00");
        TMaskEdit* second = window.Add(kRate, U" 4.00");
        QVERIFY(ShowActive(window));
        QVERIFY(TabInto(first));

        QTest::keyClick(first, Qt::Key_Tab);
        QTRY_VERIFY(second->hasFocus());
        QCOMPARE(second->SelStart(), 0u);
        QCOMPARE(second->SelLength(), 5u);
        QCOMPARE(second->selectedText(), QStringLiteral("_4.00"));
        QCOMPARE(window.exits, QList<TMaskEdit*>{first});

        QTest::keyClick(second, Qt::Key_Backtab);
        QTRY_VERIFY(first->hasFocus());
        QCOMPARE(first->selectedText(), QStringLiteral("36.00"));
    }

    void typingOverwritesAndStepsOverThePointAndEscapeRestores()
    {
        Window window;
        TMaskEdit* field = window.Add(kRate, U" 4.00");
        QVERIFY(ShowActive(window));
        QVERIFY(TabInto(field));

        QTest::keyClicks(field, QStringLiteral("12"));
        QCOMPARE(field->ShownText(), QStringLiteral("12.__"));
        QCOMPARE(field->text(), QStringLiteral("12.__"));
        QCOMPARE(field->SelStart(), 3u);
        QCOMPARE(field->selectionStart(), 3);
        QCOMPARE(field->selectedText(), QStringLiteral("_"));
        QTest::keyClick(field, '5');
        QCOMPARE(field->ShownText(), QStringLiteral("12.5_"));
        QCOMPARE(field->Text(), std::u32string(U"12.5 "));
        QTest::keyClick(field, 'x');
        QCOMPARE(field->BeepCount(), 1);
        QCOMPARE(field->ShownText(), QStringLiteral("12.5_"));

        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->ShownText(), QStringLiteral("12.__"));
        QCOMPARE(field->SelStart(), 3u);

        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(field->ShownText(), QStringLiteral("_4.00"));
        QCOMPARE(field->SelStart(), 0u);
        QCOMPARE(field->SelLength(), 1u);
        QVERIFY(!field->Modified());
    }

    void theDecimalKeyRunsTheHandlerBeforeTheField()
    {
        Window window;
        TMaskEdit* field = window.Add(kRate, U"");
        QList<char32_t> seen;
        field->OnKeyPress = [&](char32_t& key) {
            seen.append(key);
            if (key == U'.')
                field->SetText(U" 5.00");  // what the form's rewrite writes for "5 .  "
        };
        QVERIFY(ShowActive(window));
        QVERIFY(TabInto(field));

        QTest::keyClicks(field, QStringLiteral("5.2"));
        QCOMPARE(seen, (QList<char32_t>{U'5', U'.', U'2'}));
        QCOMPARE(field->ShownText(), QStringLiteral("_5.20"));
        QCOMPARE(field->SelStart(), 4u);
        QCOMPARE(field->BeepCount(), 0);
    }

    void aKeyHandlerThatRaisesKeepsTextAndCursor()
    {
        Window window;
        TMaskEdit* field = window.Add(kRate, U"5-.  ");
        field->OnKeyPress = [](char32_t& key) {
            if (key == U'.')
                throw std::runtime_error("'5-.' is not a valid floating point value");
        };
        QVERIFY(ShowActive(window));
        QVERIFY(TabInto(field));
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_Right);
        QCOMPARE(field->SelStart(), 1u);

        QTest::keyClick(field, '.');
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].caption, QStringLiteral("Tallimer"));
        QCOMPARE(m_boxes[0].text, QStringLiteral("'5-.' is not a valid floating point value."));
        QCOMPARE(field->ShownText(), QStringLiteral("5-.__"));
        QCOMPARE(field->SelStart(), 1u);
        QCOMPARE(field->SelLength(), 1u);
        QCOMPARE(field->BeepCount(), 0);
        QVERIFY(field->hasFocus());

        QTest::keyClick(field, '7');
        QCOMPARE(field->ShownText(), QStringLiteral("57.__"));
    }

    void aChangedAgeWithABlankDigitCannotBeLeft()
    {
        Window window;
        TMaskEdit* age = window.Add(kAge, U"35");
        TMaskEdit* next = window.Add(kAge, U"65");
        QVERIFY(ShowActive(window));
        QVERIFY(TabInto(age));
        QTest::keyClick(age, '3');
        QCOMPARE(age->ShownText(), QStringLiteral("3_"));

        QTest::keyClick(age, Qt::Key_Tab);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].caption, QStringLiteral("Tallimer"));
        QCOMPARE(m_boxes[0].text, QStringLiteral("Invalid input value.  Use escape key to abandon changes."));
        QCOMPARE(m_boxes[0].focusWhenShown, age);
        QCOMPARE(age->BeepCount(), 1);
        QVERIFY(age->hasFocus());
        QCOMPARE(age->SelStart(), 1u);
        QCOMPARE(age->SelLength(), 1u);
        QCOMPARE(age->selectionStart(), 1);
        QVERIFY(age->Modified());
        QVERIFY(window.exits.isEmpty());
        QCOMPARE(next->ShownText(), QStringLiteral("65"));

        // Enter runs the same check without leaving.
        QTest::keyClick(age, Qt::Key_Return);
        QCOMPARE(m_boxes.size(), 2);
        QCOMPARE(age->BeepCount(), 2);
        QVERIFY(age->hasFocus());

        // Escape restores the age the field was entered with; now it can be left.
        QTest::keyClick(age, Qt::Key_Escape);
        QCOMPARE(age->ShownText(), QStringLiteral("35"));
        QTest::keyClick(age, Qt::Key_Tab);
        QTRY_VERIFY(next->hasFocus());
        QCOMPARE(m_boxes.size(), 2);
        QCOMPARE(window.exits, QList<TMaskEdit*>{age});
        QCOMPARE(next->SelLength(), 2u);  // the next field is entered normally
    }

    void aRealErrorBoxShownWhileLeavingGivesTheFocusBack()
    {
        Window window;
        TMaskEdit* age = window.Add(kAge, U"35");
        TMaskEdit* next = window.Add(kAge, U"65");
        QVERIFY(ShowActive(window));
        QVERIFY(TabInto(age));
        QTest::keyClick(age, '3');

        // The modal box takes the activation from the window while the field is inside its
        // focus-out; a timer plays the person who presses OK.
        SetErrorBoxPresenter(nullptr);
        QString shownText;
        QTimer person;
        connect(&person, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shownText = box->text();
                box->accept();
            }
        });
        person.start(10);
        QTest::keyClick(age, Qt::Key_Tab);
        person.stop();
        capture();

        QCOMPARE(shownText, QStringLiteral("Invalid input value.  Use escape key to abandon changes."));
        QCOMPARE(window.focusWidget(), age);
        // The window manager gives the activation back to the window; offscreen, the test does.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(age->hasFocus());
        QCOMPARE(age->SelStart(), 1u);
        QCOMPARE(age->SelLength(), 1u);
        QVERIFY(age->Modified());
        QVERIFY(window.exits.isEmpty());
        QCOMPARE(age->BeepCount(), 1);

        QTest::keyClick(age, '6');
        QTest::keyClick(age, Qt::Key_Tab);
        QTRY_VERIFY(next->hasFocus());
        QCOMPARE(age->ShownText(), QStringLiteral("36"));
        QCOMPARE(window.exits, QList<TMaskEdit*>{age});
    }

    void aClickIntoTheAgeFieldIsRefusedWhileAnotherCannotBeLeft()
    {
        Window window;
        TMaskEdit* age = window.Add(kAge, U"35");
        TMaskEdit* rate = window.Add(kRate, U"36.00");
        QVERIFY(ShowActive(window));
        QVERIFY(TabInto(age));
        QTest::keyClick(age, Qt::Key_Delete);  // the whole age was selected: __

        QTest::mouseClick(rate, Qt::LeftButton, {}, PointOf(rate, 3));
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY(age->hasFocus());
        QCOMPARE(age->SelStart(), 0u);
        QCOMPARE(rate->ShownText(), QStringLiteral("36.00"));
        QVERIFY(window.exits.isEmpty());

        QTest::keyClicks(age, QStringLiteral("03"));
        QTest::mouseClick(rate, Qt::LeftButton, {}, PointOf(rate, 3));
        QTRY_VERIFY(rate->hasFocus());
        QCOMPARE(age->ShownText(), QStringLiteral("03"));
        QCOMPARE(window.exits, QList<TMaskEdit*>{age});
        // Entered by a click: the cursor where clicked, no AutoSelect.
        QCOMPARE(rate->SelStart(), 3u);
        QCOMPARE(rate->SelLength(), 1u);
    }

    void losingTheFocusToAnotherWindowIsNotLeaving()
    {
        Window window;
        TMaskEdit* age = window.Add(kAge, U"35");
        window.Add(kRate, U"36.00");
        QWidget other;
        other.setWindowTitle(QStringLiteral("another window"));
        QVERIFY(ShowActive(window));
        QVERIFY(TabInto(age));
        QTest::keyClick(age, '3');

        QVERIFY(ShowActive(other));
        QTRY_VERIFY(!age->hasFocus());
        QVERIFY(m_boxes.isEmpty());
        QVERIFY(window.exits.isEmpty());
        QCOMPARE(age->BeepCount(), 0);

        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(age->hasFocus());
        QCOMPARE(age->SelStart(), 1u);  // no AutoSelect on coming back
        QCOMPARE(age->SelLength(), 1u);
        QVERIFY(age->Modified());
        QTest::keyClick(age, Qt::Key_Escape);
        QCOMPARE(age->ShownText(), QStringLiteral("35"));  // the snapshot of the entry is kept
        QVERIFY(m_boxes.isEmpty());
    }

    void shortcutsAndKeysThatTypeNothingReachTheWindow()
    {
        Window window;
        TMaskEdit* field = window.Add(kRate, U"36.00");
        QVERIFY(ShowActive(window));
        QVERIFY(TabInto(field));

        QTest::keyClick(field, Qt::Key_H, Qt::AltModifier);
        QTest::keyClick(field, Qt::Key_F1);
        QTest::keyClick(field, Qt::Key_Escape);  // nothing to restore
        QCOMPARE(window.passedKeys, (QList<QKeyCombination>{Qt::AltModifier | Qt::Key_H, QKeyCombination(Qt::Key_F1),
                                                            QKeyCombination(Qt::Key_Escape)}));
        QCOMPARE(field->ShownText(), QStringLiteral("36.00"));
        QCOMPARE(field->BeepCount(), 0);
    }

    void clipboardKeysGoThroughTheMask()
    {
        Window window;
        TMaskEdit* field = window.Add(kRate, U"36.00");
        QVERIFY(ShowActive(window));
        QVERIFY(TabInto(field));
        QGuiApplication::clipboard()->setText(QStringLiteral("12.50"));

        QTest::keySequence(field, QKeySequence::Paste);
        QCOMPARE(field->ShownText(), QStringLiteral("12.50"));
        QCOMPARE(field->BeepCount(), 0);

        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keySequence(field, QKeySequence::Cut);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
        QCOMPARE(field->ShownText(), QStringLiteral("__.50"));

        QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
        QTest::keySequence(field, QKeySequence::Paste);
        QCOMPARE(field->ShownText(), QStringLiteral("__.50"));
        QCOMPARE(field->BeepCount(), 1);

        QTest::keySequence(field, QKeySequence::Undo);
        QCOMPARE(field->ShownText(), QStringLiteral("36.00"));
    }

    void theSeparatorFollowsTheRegionalSettings()
    {
        Window window;
        TMaskEdit* field = window.Add(kRate, U" 4.00");
        QVERIFY(ShowActive(window));
        QVERIFY(TabInto(field));

        RegionalSettings comma;
        comma.DecimalSep = U',';
        comma.ThousandsSep = U'.';
        SetCurrentRegionalSettings(comma);
        QCOMPARE(field->ShownText(), QStringLiteral("_4,00"));
        QCOMPARE(field->Text(), std::u32string(U" 4,00"));

        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, ',');
        QCOMPARE(field->SelStart(), 3u);
        QTest::keyClick(field, '.');
        QCOMPARE(field->BeepCount(), 1);
    }

    void theKeypadsDecimalKeyTypesTheRegionalSeparator()
    {
        RegionalSettings comma;
        comma.DecimalSep = U',';
        comma.ThousandsSep = U'.';
        SetCurrentRegionalSettings(comma);
        Window window;
        TMaskEdit* field = window.Add(kRate, U"36,00");
        QList<char32_t> seen;
        field->OnKeyPress = [&](char32_t& key) { seen.append(key); };
        QVERIFY(ShowActive(window));
        QVERIFY(TabInto(field));

        // A US layout gives "." for it, others ","; the handler and the mask see the separator.
        QTest::keyClick(field, Qt::Key_Home);
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Period, QStringLiteral("."), Qt::KeypadModifier);
        QCOMPARE(field->SelStart(), 3u);
        QCOMPARE(field->BeepCount(), 0);
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Comma, QStringLiteral(","), Qt::KeypadModifier);
        QCOMPARE(field->BeepCount(), 1);  // on a decimal, as the separator key is
        QCOMPARE(seen, (QList<char32_t>{U',', U','}));
        // With Num Lock off the same key is Delete; with Ctrl it types nothing.
        QTest::keyClick(field, Qt::Key_Delete, Qt::KeypadModifier);
        QCOMPARE(field->ShownText(), QStringLiteral("36,_0"));
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Period, QStringLiteral("."),
                            Qt::KeypadModifier | Qt::ControlModifier);
        QCOMPARE(seen.size(), 2);
        QCOMPARE(window.passedKeys.last(), QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Period));
    }

    void maskAndTextTogetherMatchThemOneAfterTheOther_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::newRow("rate") << kRate << QStringLiteral("36.00");
        QTest::newRow("rate with a blank") << kRate << QStringLiteral(" 4.00");
        QTest::newRow("age") << kAge << QStringLiteral("35");
        QTest::newRow("amount") << QStringLiteral("!###########.99;1;_") << QStringLiteral("       2000.00");
        QTest::newRow("too long") << kRate << QStringLiteral("123456");
        QTest::newRow("empty") << kAge << QString();
    }

    void maskAndTextTogetherMatchThemOneAfterTheOther()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        const std::u32string text32 = text.toStdU32String();
        QWidget window;
        auto* apart = new TMaskEdit(&window);
        apart->SetEditMask(mask);
        apart->SetText(text32);
        auto* together = new TMaskEdit(&window);
        QSignalSpy drawn(together, &QLineEdit::textChanged);
        together->SetEditMaskAndText(mask, text32);

        QCOMPARE(together->Text(), apart->Text());
        QCOMPARE(together->ShownText(), apart->ShownText());
        QCOMPARE(together->QLineEdit::text(), apart->QLineEdit::text());
        QCOMPARE(together->cursorPosition(), apart->cursorPosition());
        QCOMPARE(together->SelStart(), apart->SelStart());
        QCOMPARE(together->SelLength(), apart->SelLength());
        // The field's text is written once, with the final text.
        QCOMPARE(drawn.count(), together->QLineEdit::text().isEmpty() ? 0 : 1);

        // Both restore the same text on Escape after an edit.
        for (TMaskEdit* field : {apart, together}) {
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClick(field, Qt::Key_Escape);
        }
        QCOMPARE(together->Text(), apart->Text());
    }

    void textWrittenPastTheModelIsShapedByTheMask()
    {
        Window window;
        TMaskEdit* field = window.Add(kRate, U"36.00");
        field->QLineEdit::setText(QStringLiteral("1234567"));
        QCOMPARE(field->ShownText(), QStringLiteral("67.__"));
        QCOMPARE(field->text(), QStringLiteral("67.__"));
        field->QLineEdit::insert(QStringLiteral("9"));
        QCOMPARE(field->text().size(), 5);
        QCOMPARE(field->text().at(2), QLatin1Char('.'));
    }
};

TALLIMER_WIDGET_TEST_MAIN(TestMaskEdit)
#include "tst_maskedit.moc"
