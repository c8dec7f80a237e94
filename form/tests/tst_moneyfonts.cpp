// Money texts under every installed locale, as a result label draws them: every character
// has a glyph, the digits, separators and blanks are in the window's font whatever script
// the currency sign is in, and nothing is reported on the way; and the program starts
// silently under the locales whose signs are in scripts that need shaping.

#include <QDir>
#include <QFileInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtMath>
#include <cstdio>
#include <memory>

#include "platform/widgets/Controls.h"
#include "platform/widgets/MixedScriptText.h"
#include "platform/widgets/Scaling.h"
#include "SetupDefinition.h"
#include "money/Money.h"
#include "money/RegionalSettings.h"
#include "WidgetTestEnvironment.h"

namespace {

// Runs `locale -a` through a pipe and keeps each non-blank line, trimmed, as a locale name. The
// unique_ptr's deleter calls pclose when the function returns. If the pipe cannot be opened, the
// list is empty.
QStringList listedLocales()
{
    QStringList names;
    const std::unique_ptr<FILE, int (*)(FILE*)> list(popen("locale -a", "r"), pclose);
    if (!list)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, list.get())) {
        const QString name = QString::fromLocal8Bit(line).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// FormatMoney returns UTF-32. fromUcs4 stores each character above the Basic Multilingual Plane as
// a surrogate pair, which the per-character loop below joins back into one code point.
QString moneyText(double value, const RegionalSettings& settings)
{
    const std::u32string text = FormatMoney(value, settings);
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

// Builds the window's font from the setup definition's family and pixel height through
// TFormScaling. Its raw form is the reference that digits and neutral characters must be drawn in.
QFont windowFont()
{
    using setup_definition::kWindow;
    return TFormScaling(QString::fromUtf8(kWindow.FontFamily), kWindow.FontPixelHeight, 96).Font();
}

// Global because a Qt message handler is a plain function that cannot capture. collect fills it
// only while it is installed.
QStringList messages;

// Type and context are ignored, so every message counts, whatever its level, and fails the test.
void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    messages << message;
}

// The locales whose currency signs are in scripts that Qt shapes only with OpenType layout.
const char* const kShapedSignLocales[] = {"bn_BD", "bho_NP", "dv_MV", "km_KH", "mai_NP",
                                          "ne_NP", "si_LK",  "ta_LK", "the_NP"};

}  // namespace

class TestMoneyFonts final : public QObject {
    Q_OBJECT

private slots:
    void everyLocaleDrawsItsMoneyWithGlyphsAndWindowDigits();
    void programStartsSilentlyUnderShapedSigns();
};

void TestMoneyFonts::everyLocaleDrawsItsMoneyWithGlyphsAndWindowDigits()
{
    const QStringList locales = listedLocales();
    // Each shaped-sign locale must be installed, so the locales that need OpenType shaping are
    // always among those checked. A missing one fails the test with its name.
    for (const char* needed : kShapedSignLocales)
        QVERIFY2(locales.contains(QLatin1String(needed)), needed);

    const QFont font = windowFont();
    const QRawFont window = QRawFont::fromFont(font);
    QVERIFY(window.isValid());
    const QString windowFamily = window.familyName();
    // The raw font's family equals the defined family only when that font was actually found
    // rather than substituted.
    QCOMPARE(windowFamily, QString::fromUtf8(setup_definition::kWindow.FontFamily));

    QWidget panel;
    TLabel label(&panel);
    label.setFont(font);
    label.SetAlignment(TAlignment::taRightJustify);
    // This is only the starting box. For a text that needs its own drawing, the check below
    // expects the label's width to become the text's width rounded up.
    label.setGeometry(0, 0, 200, 13);

    messages.clear();
    // The handler is installed only around the loop. It is put back before the verifications, so
    // their own output is not collected.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    QStringList faults;
    for (const QString& locale : locales) {
        const RegionalSettings settings = ReadRegionalSettingsOf(locale.toLocal8Bit().constData());
        // A positive and a negative amount, so each locale's sign placement is drawn as well.
        for (const double value : {1234567.89, -1234567.89}) {
            const QString text = moneyText(value, settings);
            label.SetCaption(text);
            // Converted to RGB32 so it can be compared pixel for pixel with the expected image,
            // which is built in the same format.
            const QImage shown = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The caption is the money text itself, nothing added.
            if (label.Caption() != text)
                faults << locale + QStringLiteral(": caption differs from the money text");

            const MixedScriptText drawn(label.Caption(), label.font());
            if (drawn.NeedsOwnDrawing()) {
                // The label shows exactly these glyphs, right-justified in a box that fits them.
                if (label.width() != qCeil(drawn.Width()))
                    faults << locale
                                  + QStringLiteral(": label width %1, text %2").arg(label.width()).arg(drawn.Width());
                QImage expected(label.size(), QImage::Format_RGB32);
                expected.fill(label.palette().color(QPalette::Window));
                QPainter painter(&expected);
                painter.setPen(label.palette().color(label.foregroundRole()));
                // The text is right-justified by starting it at the label's width minus the text's
                // width. For example, a text 80.4 wide gives a label 81 wide and starts at x 0.6.
                drawn.Draw(painter, QPointF(label.width() - drawn.Width(), 0));
                painter.end();
                if (shown != expected)
                    faults << locale + QStringLiteral(": the label draws other glyphs");
            }
            // Walks UTF-16 units so that each code point is checked once. A low surrogate is
            // skipped because it was already read with the high one before it. i stays the index
            // of the character's first unit, which is what GlyphRunsAt takes.
            for (int i = 0; i < text.size(); ++i) {
                if (text[i].isLowSurrogate())
                    continue;
                const char32_t c =
                    text[i].isHighSurrogate() ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
                const QString where =
                    QStringLiteral("%1 \"%2\" U+%3").arg(locale, text).arg(uint(c), 4, 16, QLatin1Char('0'));
                const QList<QGlyphRun> runs = drawn.GlyphRunsAt(i);
                if (runs.isEmpty()) {
                    faults << where + QStringLiteral(": no glyphs");
                    continue;
                }
                for (const QGlyphRun& run : runs) {
                    const QRawFont used = run.rawFont();
                    // A box stands in for a font that has none: no character map at all.
                    if (!used.isValid() || used.fontTable("cmap").isEmpty()) {
                        faults << where + QStringLiteral(": drawn as a box");
                        continue;
                    }
                    // Glyph index 0 is the font's missing-glyph (notdef) glyph.
                    if (run.glyphIndexes().contains(0u))
                        faults << where + QStringLiteral(": missing glyph in ") + used.familyName();
                    // Digits, separators, blanks and signs stay in the window's font where it has them.
                    const bool neutral = QChar::script(c) == QChar::Script_Common;
                    // This applies only where the window's font has the character; elsewhere a
                    // fallback font may draw it.
                    if (neutral && window.supportsCharacter(c) && used.familyName() != windowFamily)
                        faults << where + QStringLiteral(": drawn in ") + used.familyName();
                    // Digits must be in the window's font without the support check that applies
                    // to other neutral characters.
                    if (c >= U'0' && c <= U'9' && used.familyName() != windowFamily)
                        faults << where + QStringLiteral(": digit drawn in ") + used.familyName();
                }
            }
        }
    }
    qInstallMessageHandler(previous);
    // The same fault from the positive and the negative amount is reported once. At most the first
    // 30 faults are shown.
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 30).join(QLatin1Char('\n'))));
    QVERIFY2(messages.isEmpty(), qPrintable(messages.mid(0, 10).join(QLatin1Char('\n'))));
}

void TestMoneyFonts::programStartsSilentlyUnderShapedSigns()
{
    const QString program = QStringLiteral(TALLIMER_PROGRAM);
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
    for (const char* locale : kShapedSignLocales) {
        QTemporaryDir runtime;  // a private XDG_RUNTIME_DIR (mode 0700), so Qt does not remark on it
        QVERIFY(runtime.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program start without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, {});
        QVERIFY2(process.waitForStarted(10000), locale);

        // Started once it sits idle in its event loop: asleep, using no more time.
        const QString stat = QStringLiteral("/proc/%1/stat").arg(process.processId());
        QByteArray last;
        int quiet = 0;
        // Polls every 100 ms for at most 300 reads, about 30 seconds. It needs five reads in a row
        // in state S with unchanged state and times, which is at least half a second of idling.
        for (int i = 0; i < 300 && quiet < 5; ++i) {
            QThread::msleep(100);
            QFile file(stat);
            // If the process is gone, its stat file cannot be read and the loop stops with quiet
            // below 5, so the check after it fails.
            if (!file.open(QIODevice::ReadOnly))
                break;
            const QList<QByteArray> fields = file.readAll().split(' ');
            if (fields.size() < 15)
                break;
            // Fields 2, 13 and 14 of the space-split stat line are the state, user time and system
            // time.
            const QByteArray now = fields[2] + ' ' + fields[13] + ' ' + fields[14];  // state, user and system time
            // The first read compares against an empty value, so counting starts only from the
            // second read. Any change resets the count.
            quiet = fields[2] == "S" && now == last ? quiet + 1 : 0;
            last = now;
        }
        QVERIFY2(quiet >= 5, locale);
        QCOMPARE(process.state(), QProcess::Running);
        // After terminate, the checks below require a normal exit with code 0 and nothing at all
        // written to standard error.
        process.terminate();
        QVERIFY2(process.waitForFinished(10000), locale);
        const QByteArray errors = process.readAllStandardError();
        // At most the first 400 bytes of what was written are shown, prefixed with the locale.
        QVERIFY2(errors.isEmpty(), qPrintable(QString::fromLatin1(locale) + QStringLiteral(": ")
                                              + QString::fromLocal8Bit(errors.left(400))));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }
}

TALLIMER_WIDGET_TEST_MAIN(TestMoneyFonts)
#include "tst_moneyfonts.moc"
