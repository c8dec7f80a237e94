// The window as built from its definition: caption, size, controls, focus and tab order,
// the labels' right edges, the money it opens with, and errors reaching the error box.

#include <QDeadlineTimer>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSet>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>

#include "platform/runtime/Application.h"
#include "platform/runtime/Guard.h"
#include "platform/runtime/Regional.h"
#include "Setup.h"
#include "SetupDefinition.h"
#include "entry/Conversion.h"
#include "fields/Inputs.h"
#include "maskmodel/MaskModel.h"
#include "platform/widgets/HelpContext.h"
#include "SettingsFixtures.h"
#include "ApplicationTestMain.h"

// An error class of the program's own, as start-up may meet one.
class EResNotFound final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace {

struct Box {
    QString caption;
    QString text;
};

// What the next BrokenForm's construction throws: 0 an EResNotFound, 1 a library's error.
int g_constructionFailure = 0;

struct BrokenForm : TForm {
    BrokenForm() : TForm({100, 100}, {10, 10})
    {
        if (g_constructionFailure == 0)
            throw EResNotFound("Resource TSetup not found");
        throw std::invalid_argument("mask: letters are not supported");
    }
};

int rightEdge(const QWidget* w)
{
    return w->x() + w->width();
}

}  // namespace

class TestSetup final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TSetup> m_form;
    std::vector<Box> m_boxes;

    // Runs action, which shows a real error box, and hands the box to inspect before closing
    // it. The box is looked for until it is up, so that a box that comes late is still
    // closed; one that never comes within ten seconds is not inspected, instead of hanging.
    static void inspectTheBoxShownBy(const std::function<void()>& action,
                                     const std::function<void(QMessageBox*)>& inspect)
    {
        QTimer poll;
        QDeadlineTimer deadline(10000);
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                if (deadline.hasExpired())
                    poll.stop();
                return;
            }
            poll.stop();
            inspect(box);
            box->button(QMessageBox::Ok)->click();
        });
        poll.start();
        action();
    }

    // The owner window of the box that action shows (null if none came up).
    static QWidget* ownerOfTheBoxShownBy(const std::function<void()>& action)
    {
        QWidget* owner = nullptr;
        inspectTheBoxShownBy(action, [&](QMessageBox* box) { owner = box->parentWidget(); });
        return owner;
    }

    void showForm()
    {
        m_form = std::make_unique<TSetup>();
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

private slots:
    void init()
    {
        SetCurrentRegionalSettings(fixtures::UnitedStates());
        m_boxes.clear();
        SetErrorBoxPresenter([this](const QString& caption, const QString& text) {
            m_boxes.push_back({caption, text});
        });
    }

    void cleanup()
    {
        m_form.reset();
        SetErrorBoxPresenter(nullptr);
    }

    void windowHasItsCaptionSizeAndFirstFocus()
    {
        showForm();
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Tallimer by Quorvel Software"));
        QCOMPARE(m_form->frameGeometry().size(), QSize(630, 433));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_form->MaskEdit1));
        QCOMPARE(Setup, m_form.get());
    }

    void fieldsPairUpUnderTheirHeadingsAndShareTheirTopics()
    {
        showForm();
        // Each tax rate and the ages: "Now" in the column under its heading, "At
        // Retirement" under its own, on one row, of one size, with one help topic.
        const std::pair<TMaskEdit*, TMaskEdit*> pairs[] = {{m_form->MaskEdit1, m_form->MaskEdit2},
                                                           {m_form->MaskEdit3, m_form->MaskEdit4},
                                                           {m_form->MaskEdit5, m_form->MaskEdit6},
                                                           {m_form->MaskEdit7, m_form->MaskEdit8},
                                                           {m_form->MaskEdit9, m_form->MaskEdit10}};
        QSet<int> topics;
        int previousTop = -1;
        for (const auto& [now, retirement] : pairs) {
            QCOMPARE(now->x(), m_form->Label7->x());
            QCOMPARE(retirement->x(), m_form->Label10->x());
            QCOMPARE(now->y(), retirement->y());
            QVERIFY2(now->y() >= previousTop + now->height(), qPrintable(now->objectName()));  // rows do not overlap
            previousTop = now->y();
            QCOMPARE(now->size(), retirement->size());
            QCOMPARE(HelpContext(now), HelpContext(retirement));
            QVERIFY(HelpContext(now) != 0);
            topics << HelpContext(now);
        }
        for (TMaskEdit* single : {m_form->MaskEdit11, m_form->MaskEdit12, m_form->MaskEdit13}) {
            QVERIFY(HelpContext(single) != 0);
            topics << HelpContext(single);
        }
        QCOMPARE(topics.size(), 8);  // every other row has a topic of its own
    }

    void defaultTextsFillTheirMasksAndAreAlreadyCanonical()
    {
        // Leaving a numeric field rewrites its text in canonical form; the defaults are in
        // that form already, so walking through every field changes none of them.
        showForm();
        const std::vector<TMaskEdit*> fields{
            m_form->MaskEdit1,  m_form->MaskEdit2,  m_form->MaskEdit3, m_form->MaskEdit4, m_form->MaskEdit5,
            m_form->MaskEdit6,  m_form->MaskEdit7,  m_form->MaskEdit8, m_form->MaskEdit9, m_form->MaskEdit10,
            m_form->MaskEdit11, m_form->MaskEdit12, m_form->MaskEdit13};
        std::vector<std::u32string> before;
        QSet<QString> meanings;
        for (TMaskEdit* field : fields) {
            before.push_back(field->Text());
            QCOMPARE(static_cast<int>(field->Text().size()), field->MaxLength());
            QVERIFY(!field->accessibleName().isEmpty());
            meanings << field->accessibleName();
        }
        QCOMPARE(meanings.size(), static_cast<qsizetype>(fields.size()));  // a screen reader tells them apart
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(fields.front()));
        for (std::size_t i = 0; i < fields.size(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(m_boxes.empty());
        for (std::size_t i = 0; i < fields.size(); ++i)
            QVERIFY2(fields[i]->Text() == before[i], qPrintable(fields[i]->objectName()));
    }

    void eachMaskTakesExactlyItsInputsLimits()
    {
        // What a mask lets through, worked out from the mask alone: the highest text has a nine
        // on every digit position, the lowest a minus on the first where that takes one (a
        // zero otherwise) and nines after it; the decimals are the digit positions after the
        // point. The description of the field's input must say the same.
        using setup_definition::kFields;
        QCOMPARE(kFields.size(), fields::kInputCount);
        QSet<int> inputs;
        for (const setup_definition::Field& def : kFields) {
            const char* name = def.Name;
            inputs << static_cast<int>(def.Input);
            const fields::FieldMask fieldMask = fields::MaskOf(def.Input);
            const maskmodel::MaskModel mask(QString::fromUtf8(fieldMask.EditMask).toStdU32String());
            QCOMPARE(static_cast<int>(mask.Length()), fieldMask.Length);
            // Literal positions hold their literal in an empty mask's text.
            std::u32string highest = mask.Text(), lowest = mask.Text();
            const bool takesASign = mask.Accepts(0, U'-');
            int decimals = 0;
            bool afterPoint = false;
            for (std::size_t pos = 0; pos < mask.Length(); ++pos) {
                if (mask.IsLiteral(pos)) {
                    afterPoint = afterPoint || highest[pos] == U'.';
                    continue;
                }
                decimals += afterPoint ? 1 : 0;
                highest[pos] = U'9';
                lowest[pos] = !takesASign ? U'0' : pos == 0 ? U'-' : U'9';
            }
            const fields::Range limits = fields::Limits(def.Input);
            const bool age = fields::KindOf(def.Input) == fields::Kind::Age;
            const auto value = [&](const std::u32string& text) -> long double {
                return age ? ParseInteger(text) : ParseNumber(text, U'.');
            };
            QVERIFY2(value(highest) == limits.Highest, name);
            QVERIFY2(value(lowest) == limits.Lowest, name);
            QCOMPARE(decimals, limits.Decimals);
            // The age fields are the whole numbers, and the ones that take no key handler.
            QCOMPARE(def.OnKeyPress == nullptr, age);
        }
        QCOMPARE(inputs.size(), static_cast<qsizetype>(fields::kInputCount));  // each input has its field
    }

    void tabWalksTheOrderAndSkipsThePanels()
    {
        showForm();
        const std::vector<QWidget*> order{
            m_form->MaskEdit1,  m_form->MaskEdit2,  m_form->MaskEdit3,  m_form->MaskEdit4, m_form->MaskEdit5,
            m_form->MaskEdit6,  m_form->MaskEdit7,  m_form->MaskEdit8,  m_form->MaskEdit9, m_form->MaskEdit10,
            m_form->MaskEdit11, m_form->MaskEdit12, m_form->MaskEdit13, m_form->Button1,   m_form->Button2,
            m_form->BtnPrint,   m_form->BitBtn1,    m_form->MaskEdit1};
        QTRY_COMPARE(QApplication::focusWidget(), order.front());
        for (std::size_t i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        for (std::size_t i = order.size() - 1; i > 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), order[i - 1]);
        }
    }

    void clickingAPanelLeavesTheFocusWhereItWas()
    {
        showForm();
        m_form->MaskEdit3->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_form->MaskEdit3));
        QTest::mouseClick(m_form->Panel1, Qt::LeftButton);
        QTest::mouseClick(m_form->Label30, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_form->MaskEdit3));
        QCOMPARE(HelpContext(m_form->Panel1), 400);
        QCOMPARE(HelpContext(m_form->Panel2), 400);
    }

    void resultPanelsAreWhiteOnTheFormsFace()
    {
        showForm();
        QWidget* area = m_form->ClientArea();
        const QImage image = area->grab().toImage();
        for (TPanel* panel : {m_form->Panel1, m_form->Panel2}) {
            // Left of the values and between two rows, inside the bevel.
            for (const QPoint inside : {QPoint(8, panel->height() / 2), QPoint(panel->width() / 2, 8)})
                QCOMPARE(image.pixelColor(panel->mapTo(area, inside)), QColor(Qt::white));
        }
        // Each value on its panel's white, around its text as well.
        for (TLabel* value : m_form->ResultLabels()) {
            const QImage box = value->grab().toImage();
            QCOMPARE(box.pixelColor(0, 0), QColor(Qt::white));
            QCOMPARE(box.pixelColor(box.width() - 1, box.height() - 1), QColor(Qt::white));
        }
        // The form itself keeps the button face.
        QCOMPARE(image.pixelColor(5, image.height() - 5), area->palette().color(QPalette::Button));
        QVERIFY(area->palette().color(QPalette::Button) != QColor(Qt::white));
    }

    void rightJustifiedLabelsKeepTheirRightEdges()
    {
        showForm();
        const std::pair<TLabel*, int> captions[] = {
            {m_form->Label2, 133},  {m_form->Label3, 133},  {m_form->Label5, 133},  {m_form->Label6, 133},
            {m_form->Label11, 128}, {m_form->Label15, 150}, {m_form->Label13, 144}, {m_form->Label14, 144},
            {m_form->Label8, 403},  {m_form->Label12, 403}, {m_form->Label16, 403}, {m_form->Label17, 403},
            {m_form->Label18, 403}, {m_form->Label19, 403}, {m_form->Label20, 403}, {m_form->Label21, 403}};
        for (const auto& [label, edge] : captions) {
            QCOMPARE(rightEdge(label), edge);
            // Sized to its caption in the font actually used.
            QVERIFY(qAbs(label->width() - label->fontMetrics().horizontalAdvance(label->Caption())) <= 1);
        }
        for (TLabel* value : m_form->ResultLabels()) {
            QCOMPARE(rightEdge(value), 85);
            const int before = value->width();
            value->SetCaption(QStringLiteral("$123,456,789,012.00"));
            QCOMPARE(rightEdge(value), 85);
            QVERIFY(value->width() > before);
            value->SetCaption(QStringLiteral("$1"));
            QCOMPARE(rightEdge(value), 85);
        }
        // Left-justified and centred labels keep their left edge.
        const int left = m_form->Label38->x();
        m_form->Label38->SetCaption(QStringLiteral("A much longer heading"));
        QCOMPARE(m_form->Label38->x(), left);
    }

    void percentSignsStandFivePixelsRightOfTheirFields()
    {
        showForm();
        const std::pair<TLabel*, TMaskEdit*> pairs[] = {
            {m_form->Label4, m_form->MaskEdit1},   {m_form->Label1, m_form->MaskEdit2},
            {m_form->Label40, m_form->MaskEdit3},  {m_form->Label45, m_form->MaskEdit4},
            {m_form->Label41, m_form->MaskEdit5},  {m_form->Label46, m_form->MaskEdit6},
            {m_form->Label42, m_form->MaskEdit7},  {m_form->Label47, m_form->MaskEdit8},
            {m_form->Label43, m_form->MaskEdit11}, {m_form->Label44, m_form->MaskEdit12}};
        for (const auto& [percent, field] : pairs) {
            QCOMPARE(percent->Caption(), QStringLiteral("%"));
            QCOMPARE(percent->x(), rightEdge(field) + 5);
        }
    }

    void resultLabelsOpenWithZeroMoneyAndLevelWithTheirRows()
    {
        m_form = std::make_unique<TSetup>();
        // Before the window is first seen the labels still hold their design captions...
        QCOMPARE(m_form->Label22->Caption(), QStringLiteral("Label22"));
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // ...and once it is shown, never again.
        const std::array<TLabel*, 8> rows{m_form->Label8,  m_form->Label12, m_form->Label16, m_form->Label17,
                                          m_form->Label18, m_form->Label19, m_form->Label20, m_form->Label21};
        const auto values = m_form->ResultLabels();
        for (std::size_t i = 0; i < values.size(); ++i) {
            QCOMPARE(values[i]->Caption(), QStringLiteral("         $0.00"));
            QCOMPARE(values[i]->parentWidget(), i < 8 ? static_cast<QWidget*>(m_form->Panel1) : m_form->Panel2);
            QCOMPARE(values[i]->mapTo(m_form->Client(), QPoint(0, 0)).y(), rows[i % 8]->y());
            QVERIFY(values[i]->accessibleDescription().contains(i < 8 ? QStringLiteral("Ordinary IRA")
                                                                      : QStringLiteral("Roth IRA")));
        }
    }

    void buttonsSitAlongTheBottomAndNoneIsDefault()
    {
        showForm();
        QCOMPARE(m_form->Button1->text(), QStringLiteral("Compute"));
        QCOMPARE(m_form->BtnPrint->text(), QStringLiteral("Print"));
        QCOMPARE(m_form->Button2->text(), QStringLiteral("Exit"));
        QCOMPARE(m_form->BitBtn1->text(), QStringLiteral("&Help"));
        QCOMPARE(HelpContext(m_form->BitBtn1), 10);
        for (QPushButton* b : m_form->findChildren<QPushButton*>()) {
            QVERIFY(!b->isDefault());
            QVERIFY(!b->autoDefault());
        }

        // One row of buttons of one size, in the order they are read: Compute, Print and
        // Exit evenly spaced, Help set apart at the right.
        QWidget* client = m_form->Client();
        const std::array<QPushButton*, 4> row{m_form->Button1, m_form->BtnPrint, m_form->Button2, m_form->BitBtn1};
        for (QPushButton* b : row) {
            QCOMPARE(b->parentWidget(), client);
            QCOMPARE(b->y(), row[0]->y());
            QCOMPARE(b->size(), row[0]->size());
        }
        const int gap = row[1]->x() - rightEdge(row[0]);
        QVERIFY(gap > 0);
        QCOMPARE(row[2]->x() - rightEdge(row[1]), gap);
        QVERIFY(row[3]->x() - rightEdge(row[2]) > gap);
        // The row is the last thing on the window and the banner the first; both inside it.
        const QRect inside(QPoint(0, 0), client->size());
        QVERIFY(inside.contains(row[0]->geometry()) && inside.contains(row[3]->geometry()));
        QVERIFY(inside.contains(m_form->Image1->geometry()));
        for (QWidget* w : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (std::find(row.begin(), row.end(), w) != row.end() || w == m_form->Image1)
                continue;
            QVERIFY2(w->geometry().bottom() < row[0]->y(), qPrintable(w->objectName()));
            QVERIFY2(w->y() > m_form->Image1->geometry().bottom(), qPrintable(w->objectName()));
        }
    }

    void enterAndSpacePressTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Compute") << QStringLiteral("Button1");
        QTest::newRow("Print") << QStringLiteral("BtnPrint");
        QTest::newRow("Exit") << QStringLiteral("Button2");
        QTest::newRow("Help") << QStringLiteral("BitBtn1");
    }

    void enterAndSpacePressTheFocusedButton()
    {
        QFETCH(QString, button);
        showForm();
        auto* target = m_form->findChild<TButton*>(button);
        QVERIFY(target);
        // Count the presses instead of printing, ending or asking for help.
        int presses = 0;
        target->OnClick = [&] { ++presses; };
        if (auto* help = dynamic_cast<TBitBtn*>(target))
            help->OnHelp = [&](int) { ++presses; };
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());

        const struct {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int presses;
        } keys[] = {
            {"Enter", Qt::Key_Return, Qt::NoModifier, 1},
            // The keypad's Enter, as X11 delivers it.
            {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 1},
            {"Space", Qt::Key_Space, Qt::NoModifier, 1},
            {"Ctrl+keypad Enter", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, 0},
            {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, 0},
        };
        for (const auto& k : keys) {
            const int before = presses;
            QTest::keyClick(target, k.key, k.modifiers);
            QVERIFY2(presses == before + k.presses, k.name);
        }
        QVERIFY(m_form->isVisible());
    }

    void aWindowThatFitsHasNoScrollBars()
    {
        showForm();
        QCOMPARE(m_form->HorizontalScrollBar(), nullptr);
        QCOMPARE(m_form->VerticalScrollBar(), nullptr);
        QCOMPARE(m_form->findChildren<QScrollBar*>(), QList<QScrollBar*>());
        // The whole client is in view, the controls at their places in it.
        QCOMPARE(m_form->ClientArea()->geometry(), m_form->rect());
        QCOMPARE(m_form->Client()->geometry(), QRect(QPoint(0, 0), m_form->size()));
    }

    void aWindowSmallerThanItsControlsScrollsThem_data()
    {
        // As a window manager makes it on a screen too small for it: narrower, lower, or both.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("across");
        QTest::addColumn<bool>("down");
        QTest::newRow("narrower and lower") << QSize(400, 300) << true << true;
        QTest::newRow("narrower") << QSize(400, 600) << true << false;
        QTest::newRow("lower") << QSize(800, 300) << false << true;
    }

    void aWindowSmallerThanItsControlsScrollsThem()
    {
        QFETCH(QSize, size);
        QFETCH(bool, across);
        QFETCH(bool, down);
        showForm();
        const QRect before = m_form->Button1->geometry();
        m_form->resize(size);
        QTRY_COMPARE(m_form->size(), size);
        QVERIFY(m_form->HorizontalScrollBar() && m_form->VerticalScrollBar());
        QTRY_COMPARE(m_form->HorizontalScrollBar()->isVisible(), across);
        QCOMPARE(m_form->VerticalScrollBar()->isVisible(), down);
        // The view leaves room for the bars shown, and scrolls to the farthest control.
        QWidget* view = m_form->ClientArea();
        QCOMPARE(view->width(), size.width() - (down ? m_form->VerticalScrollBar()->width() : 0));
        QCOMPARE(view->height(), size.height() - (across ? m_form->HorizontalScrollBar()->height() : 0));
        const auto inView = [&](const QWidget* control) {
            return view->rect().contains(QRect(control->mapTo(view, QPoint(0, 0)), control->size()));
        };
        QVERIFY(!inView(m_form->BitBtn1));
        m_form->HorizontalScrollBar()->setValue(m_form->HorizontalScrollBar()->maximum());
        m_form->VerticalScrollBar()->setValue(m_form->VerticalScrollBar()->maximum());
        QVERIFY(inView(m_form->BitBtn1));
        // Tab brings the control it moves to into view: back to the first field.
        m_form->BitBtn1->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(m_form->BitBtn1->hasFocus());
        QTest::keyClick(m_form->BitBtn1, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_form->MaskEdit1));
        QVERIFY(inView(m_form->MaskEdit1));

        // Given its room again, it shows everything without bars; no control has moved.
        m_form->resize(900, 700);
        QTRY_VERIFY(!m_form->HorizontalScrollBar()->isVisible());
        QVERIFY(!m_form->VerticalScrollBar()->isVisible());
        QCOMPARE(m_form->ClientArea()->size(), QSize(900, 700));
        QVERIFY(inView(m_form->BitBtn1));
        QCOMPARE(m_form->Button1->geometry(), before);
    }

    void anErrorInAHandlerReachesTheBoxAndTheProgramGoesOn()
    {
        showForm();
        SetErrorBoxCaption(QStringLiteral("Tallimer"));
        m_form->Button1->OnClick = [] { throw std::runtime_error("Something went wrong"); };
        bool later = false;
        QTimer::singleShot(0, [&] { later = true; });
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QCOMPARE(m_boxes.size(), std::size_t(1));
        QCOMPARE(m_boxes[0].caption, QStringLiteral("Tallimer"));
        QCOMPARE(m_boxes[0].text, QStringLiteral("Something went wrong."));
        QTRY_VERIFY(later);
        QVERIFY(m_form->isVisible());
    }

    void theRealErrorBoxIsAModalStopBoxWithOneButton()
    {
        SetErrorBoxPresenter(nullptr);
        SetErrorBoxCaption(QStringLiteral("Tallimer"));
        showForm();
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        bool modal = false;
        // A box that never comes fails the comparisons below.
        inspectTheBoxShownBy([] { ShowErrorBox(QStringLiteral("'5-.' is not a valid floating point value")); },
                             [&](QMessageBox* box) {
                                 title = box->windowTitle();
                                 text = box->text();
                                 icon = box->icon();
                                 buttons = int(box->buttons().size());
                                 modal = box->windowModality() == Qt::ApplicationModal;
                             });
        QCOMPARE(title, QStringLiteral("Tallimer"));
        QCOMPARE(text, QStringLiteral("'5-.' is not a valid floating point value."));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, 1);
        QVERIFY(modal);
    }

    void theErrorBoxStaysWithTheWindowOfTheError()
    {
        SetErrorBoxPresenter(nullptr);
        SetErrorBoxCaption(QStringLiteral("Tallimer"));
        showForm();
        SetErrorBoxOwner(m_form.get());  // as start-up makes the main form the owner
        m_form->Button1->OnClick = [] { throw std::runtime_error("Printer selected is not valid"); };
        // Another window is the active one, as another program's is while Print waits.
        QWidget other;
        other.setWindowTitle(QStringLiteral("another window"));
        other.resize(200, 100);
        auto* button = new TButton(&other);
        button->OnClick = [] { throw std::runtime_error("from the other window"); };
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));

        QCOMPARE(ownerOfTheBoxShownBy([&] { m_form->Button1->Press(); }), static_cast<QWidget*>(m_form.get()));
        QCOMPARE(ownerOfTheBoxShownBy([] { ShowErrorBox(QStringLiteral("late")); }),
                 static_cast<QWidget*>(m_form.get()));
        // An error of a control in another window of the program stays with that window,
        // even while the main window is the active one.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QCOMPARE(ownerOfTheBoxShownBy([&] { button->Press(); }), &other);
    }

    void theDesktopsFontsStillReachMenusAndBoxesOnceTheWindowIsUp()
    {
        // A desktop theme gives menus and message boxes fonts of their own (Qt keeps them
        // apart from the default font); building the window must leave them, and the
        // default font itself, to the desktop.
        const QFont defaultFont = QApplication::font();
        QFont menuFont(QStringLiteral("DejaVu Serif"));
        menuFont.setPixelSize(17);
        QFont boxFont(QStringLiteral("DejaVu Sans Mono"));
        boxFont.setPixelSize(19);
        QApplication::setFont(menuFont, "QMenu");
        QApplication::setFont(boxFont, "QMessageBox");
        const auto restore = qScopeGuard([&] {
            QApplication::setFont(defaultFont, "QMenu");
            QApplication::setFont(defaultFont, "QMessageBox");
        });
        SetErrorBoxPresenter(nullptr);
        SetErrorBoxCaption(QStringLiteral("Tallimer"));
        showForm();

        const auto sameFont = [](const QFont& shown, const QFont& wanted) {
            return shown.family() == wanted.family() && shown.pixelSize() == wanted.pixelSize();
        };
        QCOMPARE(QApplication::font(), defaultFont);
        QMenu* resultsMenu = m_form->ResultsMenu();
        resultsMenu->ensurePolished();  // as when it opens
        QVERIFY(sameFont(resultsMenu->font(), menuFont));
        QMenu laterMenu(m_form.get());
        laterMenu.ensurePolished();
        QVERIFY2(sameFont(laterMenu.font(), menuFont), qPrintable(laterMenu.font().toString()));
        QFont shownBoxFont;
        inspectTheBoxShownBy([] { ShowErrorBox(QStringLiteral("late")); },
                             [&](QMessageBox* box) { shownBoxFont = box->font(); });
        QVERIFY2(sameFont(shownBoxFont, boxFont), qPrintable(shownBoxFont.toString()));
        // The window keeps its own font all the same.
        QVERIFY(!sameFont(m_form->font(), defaultFont));
        QCOMPARE(m_form->MaskEdit1->font(), m_form->font());
    }

    void failedConstructionShowsTheFatalBox_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("an error of the program's own") << 0 << "Exception EResNotFound.\nResource TSetup not found.";
        QTest::newRow("a library's error") << 1 << "Exception std::invalid_argument.\nmask: letters are not supported.";
    }

    void failedConstructionShowsTheFatalBox()
    {
        // The box names the error as well as giving its message.
        QFETCH(int, kind);
        QFETCH(QString, text);
        g_constructionFailure = kind;
        BrokenForm* reference = reinterpret_cast<BrokenForm*>(this);
        auto* app = static_cast<TApplication*>(QCoreApplication::instance());
        QVERIFY(!app->CreateForm(reference));
        QCOMPARE(reference, nullptr);
        QCOMPARE(m_boxes.size(), std::size_t(1));
        QCOMPARE(m_boxes[0].caption, QStringLiteral("Application Error"));
        QCOMPARE(m_boxes[0].text, text);
    }

    void highDensityScreenDrawsTheSameLayoutSharper()
    {
        // Qt's device pixel ratio scales the whole window; positions stay in design pixels.
        showForm();
        const qreal ratio = m_form->devicePixelRatioF();
        if (qFuzzyCompare(ratio, 1.0))
            QSKIP("runs on a screen with a device pixel ratio above 1 (QT_SCALE_FACTOR)");
        QCOMPARE(m_form->MaskEdit1->geometry(), QRect(138, 114, 37, 21));
        QCOMPARE(m_form->frameGeometry().size(), QSize(630, 433));
        const QImage image = m_form->ClientArea()->grab().toImage();
        QCOMPARE(image.size(), (QSizeF(m_form->ClientArea()->size()) * ratio).toSize());
    }
};

TALLIMER_APPLICATION_TEST_MAIN(TestSetup)

#include "tst_setup.moc"
