// The details window's sentence label keeps its size answers while nothing they depend on
// changes: after a change of text, font, style sheet or contents margins, and at another
// width, it answers as Qt's own label in the same settings does.

#include <QLabel>
#include <QtTest>
#include <functional>

#include "details/window/SentenceLabel.h"
#include "WidgetTestEnvironment.h"

Q_DECLARE_METATYPE(std::function<void(QLabel&)>)

namespace {

using Change = std::function<void(QLabel&)>;

const QString kShort = QStringLiteral("The Roth IRA comes out ahead.");
const QString kLong = QStringLiteral(
    "Across federal income tax rates at retirement from 0 % to 50 %: the ordinary IRA's comparable value falls "
    "as the rate rises, the Roth IRA's stays the same, and the two lines cross at the break-even rate.");

// Qt's label set up as the sentence label sets itself up, without kept answers.
void SetUpLikeASentence(QLabel& label)
{
    label.setWordWrap(true);
    label.setTextFormat(Qt::PlainText);
    label.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label.setContentsMargins(2, 1, 2, 1);
}

struct Answers {
    int Wide = 0;
    int Narrow = 0;
    QSize Hint;
    QSize Minimum;
    bool operator==(const Answers&) const = default;
};

// The widths a layout asks for, the size hints in between.
Answers AskedBy(const QLabel& label)
{
    Answers answers;
    answers.Wide = label.heightForWidth(300);
    answers.Hint = label.sizeHint();
    answers.Narrow = label.heightForWidth(120);
    answers.Minimum = label.minimumSizeHint();
    return answers;
}

// How QCOMPARE shows a difference.
char* toString(const Answers& a)
{
    return QTest::toString(QStringLiteral("height %1 at 300, %2 at 120, hint %3x%4, minimum %5x%6")
                               .arg(a.Wide)
                               .arg(a.Narrow)
                               .arg(a.Hint.width())
                               .arg(a.Hint.height())
                               .arg(a.Minimum.width())
                               .arg(a.Minimum.height()));
}

}  // namespace

class SentenceLabelTest final : public QObject {
    Q_OBJECT

private slots:
    void answersFollowEveryChange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Change>("change");
        QTest::newRow("a longer text") << kShort << Change([](QLabel& l) { l.setText(kLong); });
        QTest::newRow("a shorter text") << kLong << Change([](QLabel& l) { l.setText(kShort); });
        QTest::newRow("a larger font") << kLong << Change([](QLabel& l) {
            QFont font = l.font();
            font.setPixelSize(22);
            l.setFont(font);
        });
        QTest::newRow("a style sheet's font")
            << kLong << Change([](QLabel& l) { l.setStyleSheet(QStringLiteral("font-size: 20px")); });
        QTest::newRow("wider contents margins")
            << kLong << Change([](QLabel& l) { l.setContentsMargins(30, 12, 30, 12); });
    }

    void answersFollowEveryChange()
    {
        QFETCH(QString, text);
        QFETCH(Change, change);
        details::SentenceLabel sentence(nullptr, "sentence");
        QLabel reference;
        SetUpLikeASentence(reference);
        sentence.setText(text);
        reference.setText(text);
        const Answers before = AskedBy(sentence);
        QCOMPARE(before, AskedBy(reference));
        // Asked again unchanged: the same answers.
        QCOMPARE(AskedBy(sentence), before);

        change(sentence);
        change(reference);
        const Answers after = AskedBy(reference);
        QVERIFY2(!(after == before), "the change must change an answer for the case to tell anything");
        QCOMPARE(AskedBy(sentence), after);
    }

    // The answer at one width is never given for another, and an earlier width's comes back
    // right after others were asked.
    void eachWidthHasItsOwnHeight()
    {
        details::SentenceLabel sentence(nullptr, "sentence");
        QLabel reference;
        SetUpLikeASentence(reference);
        sentence.setText(kLong);
        reference.setText(kLong);
        const int widths[] = {400, 90, 250, 400, 60, 90, 33, 500, 41, 77, 120, 400, 250};
        for (const int width : widths)
            QCOMPARE(sentence.heightForWidth(width), reference.heightForWidth(width));
        QVERIFY(reference.heightForWidth(90) > reference.heightForWidth(400));
    }

    // Set back to an earlier text, the label answers for that text, not the last one asked.
    void aTextSetBackGivesItsOwnAnswers()
    {
        details::SentenceLabel sentence(nullptr, "sentence");
        sentence.setText(kShort);
        const int shortHeight = sentence.heightForWidth(120);
        sentence.setText(kLong);
        const int longHeight = sentence.heightForWidth(120);
        QVERIFY(longHeight > shortHeight);
        sentence.setText(kShort);
        QCOMPARE(sentence.heightForWidth(120), shortHeight);
    }
};

TALLIMER_WIDGET_TEST_MAIN(SentenceLabelTest)
#include "tst_sentencelabel.moc"
