#include "platform/widgets/MixedScriptText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <memory>

namespace {

// The scripts that Qt lays out only in a font whose OpenType substitution table names
// them, with the writing system that finds fonts for them and the table's tags for them
// (the newer Indic tag first).
struct ShapedScript {
    QChar::Script script;
    QFontDatabase::WritingSystem writingSystem;
    const char* tags[2];
};

constexpr ShapedScript kShapedScripts[] = {
    {QChar::Script_Syriac, QFontDatabase::Syriac, {"syrc", nullptr}},
    {QChar::Script_Thaana, QFontDatabase::Thaana, {"thaa", nullptr}},
    {QChar::Script_Devanagari, QFontDatabase::Devanagari, {"dev2", "deva"}},
    {QChar::Script_Bengali, QFontDatabase::Bengali, {"bng2", "beng"}},
    {QChar::Script_Gurmukhi, QFontDatabase::Gurmukhi, {"gur2", "guru"}},
    {QChar::Script_Gujarati, QFontDatabase::Gujarati, {"gjr2", "gujr"}},
    {QChar::Script_Oriya, QFontDatabase::Oriya, {"ory2", "orya"}},
    {QChar::Script_Tamil, QFontDatabase::Tamil, {"tml2", "taml"}},
    {QChar::Script_Telugu, QFontDatabase::Telugu, {"tel2", "telu"}},
    {QChar::Script_Kannada, QFontDatabase::Kannada, {"knd2", "knda"}},
    {QChar::Script_Malayalam, QFontDatabase::Malayalam, {"mlm2", "mlym"}},
    {QChar::Script_Sinhala, QFontDatabase::Sinhala, {"sinh", nullptr}},
    {QChar::Script_Khmer, QFontDatabase::Khmer, {"khmr", nullptr}},
    {QChar::Script_Nko, QFontDatabase::Nko, {"nko ", nullptr}},
};

const ShapedScript* ShapedScriptOf(QChar::Script script)
{
    for (const ShapedScript& s : kShapedScripts)
        if (s.script == script)
            return &s;
    return nullptr;
}

quint16 Read16(const QByteArray& data, qsizetype at)
{
    return quint16((uchar(data[at]) << 8) | uchar(data[at + 1]));
}

// Whether the font's substitution table has a script record for the script.
bool SubstitutesFor(const QRawFont& font, const ShapedScript& script)
{
    const QByteArray table = font.fontTable("GSUB");
    if (table.size() < 10)
        return false;
    const qsizetype list = Read16(table, 4);
    if (list + 2 > table.size())
        return false;
    const int count = Read16(table, list);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = list + 2 + 6 * qsizetype(i);
        if (record + 6 > table.size())
            return false;
        const QByteArray tag = table.mid(record, 4);
        for (const char* wanted : script.tags)
            if (wanted && tag == wanted)
                return true;
    }
    return false;
}

bool HasAll(const QRawFont& font, const QString& text)
{
    if (!font.isValid() || font.fontTable("cmap").isEmpty())
        return false;
    for (const char32_t c : text.toUcs4())
        if (!font.supportsCharacter(c))
            return false;
    return true;
}

QFont WithFamily(const QFont& font, const QString& family)
{
    QFont f = font;
    f.setFamilies({family});
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

struct Choice {
    QString family;  // empty: none has the letters
    bool shaped = false;
};

// A font of the same size and style for the letters: the first family that has them and
// that Qt can shape them with, else the first that has them at all.
Choice ChooseFont(const QFont& font, const ShapedScript& script, const QString& letters)
{
    static QHash<QString, Choice> chosen;
    const QString key =
        font.key() + QLatin1Char('|') + QString::number(int(script.script)) + QLatin1Char('|') + letters;
    if (const auto it = chosen.constFind(key); it != chosen.cend())
        return *it;
    Choice choice;
    // The fonts that claim the writing system first; a font may have the letters without
    // claiming it (FreeSerif has Thaana).
    QStringList families = QFontDatabase::families(script.writingSystem);
    for (const QString& family : QFontDatabase::families())
        if (!families.contains(family))
            families.append(family);
    for (const QString& family : std::as_const(families)) {
        const QRawFont raw = QRawFont::fromFont(WithFamily(font, family));
        if (raw.familyName() != family || !HasAll(raw, letters))
            continue;
        if (SubstitutesFor(raw, script)) {
            choice = {family, true};
            break;
        }
        if (choice.family.isEmpty())
            choice = {family, false};
    }
    chosen.insert(key, choice);
    return choice;
}

// A letter the font has, of the same direction, to stand in for a run while Qt lays out the
// rest of the line: digits beside it then take its script, which the font can draw.
QChar ProxyFor(QChar::Direction direction)
{
    switch (direction) {
    case QChar::DirR:
        return QChar(0x05D0);  // HEBREW LETTER ALEF
    case QChar::DirAL:
        return QChar(0x0627);  // ARABIC LETTER ALEF
    default:
        return QLatin1Char('x');
    }
}

QList<QGlyphRun> Moved(QList<QGlyphRun> runs, QPointF by)
{
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p += by;
        run.setPositions(positions);
    }
    return runs;
}

std::unique_ptr<QTextLayout> LaidOut(const QString& text, const QFont& font)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    layout->endLayout();
    return layout;
}

}  // namespace

bool MixedScriptText::MayNeedOwnDrawing(const QString& text)
{
    // Read as the constructor reads it, so that no run it would find is missed.
    for (qsizetype i = 0; i < text.size();) {
        // Below the first of those scripts (Syriac, U+0700) lies none of them.
        if (text[i].unicode() < 0x0700) {
            ++i;
            continue;
        }
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text[i], text[i + 1])
                               : text[i].unicode();
        if (ShapedScriptOf(QChar::script(c)))
            return true;
        i += c > 0xFFFF ? 2 : 1;
    }
    return false;
}

MixedScriptText::MixedScriptText(const QString& text, const QFont& font) : m_text(text), m_font(font), m_proxy(text)
{
    const QFontMetricsF metrics(font);
    m_height = metrics.height();
    m_ascent = metrics.ascent();
    QRawFont own;  // the font's own face, looked up only for letters of those scripts

    // The runs of letters that the font cannot shape; marks go with the letter before them.
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text[i], text[i + 1])
                               : text[i].unicode();
        const qsizetype size = c > 0xFFFF ? 2 : 1;
        const ShapedScript* script = ShapedScriptOf(QChar::script(c));
        if (!script) {
            i += size;
            continue;
        }
        qsizetype end = i + size;
        while (end < text.size()
               && (QChar::script(text[end].unicode()) == script->script
                   || QChar::script(text[end].unicode()) == QChar::Script_Inherited))
            ++end;
        const QString letters = text.mid(i, end - i);
        if (!own.isValid())
            own = QRawFont::fromFont(font);
        if (!(HasAll(own, letters) && SubstitutesFor(own, *script))) {
            Run run;
            run.from = int(i);
            run.length = int(end - i);
            run.rightToLeft = QChar::direction(c) == QChar::DirR || QChar::direction(c) == QChar::DirAL;
            const Choice choice = ChooseFont(font, *script, letters);
            run.font = choice.family.isEmpty() ? font : WithFamily(font, choice.family);
            run.shaped = choice.shaped;
            const QChar proxy = ProxyFor(QChar::direction(c));
            for (qsizetype k = i; k < end; ++k)
                m_proxy[k] = proxy;
            m_runs.append(run);
        }
        i = end;
    }

    m_layout = LaidOut(m_proxy, font);
    const QTextLine line = m_layout->lineAt(0);
    m_lineAscent = line.isValid() ? line.ascent() : m_ascent;
    m_width = line.isValid() ? line.naturalTextWidth() : 0;

    for (Run& run : m_runs) {
        // Where the stand-in letters sit.
        qreal left = 1e9, right = -1e9;
        for (const QGlyphRun& glyphs : m_layout->glyphRuns(run.from, run.length)) {
            const QList<QPointF> positions = glyphs.positions();
            const QList<QPointF> advances = glyphs.rawFont().advancesForGlyphIndexes(glyphs.glyphIndexes());
            for (qsizetype k = 0; k < positions.size(); ++k) {
                left = std::min(left, positions[k].x());
                right = std::max(right, positions[k].x() + (k < advances.size() ? advances[k].x() : 0));
            }
        }
        run.proxyLeft = left <= right ? left : 0;
        run.proxyWidth = left <= right ? right - left : 0;
        LayOutRun(run, text.mid(run.from, run.length));
    }
    for (Run& run : m_runs) {
        for (const Run& other : m_runs)
            if (other.proxyLeft < run.proxyLeft)
                run.shift += other.width - other.proxyWidth;
        m_width += run.width - run.proxyWidth;
    }
}

MixedScriptText::~MixedScriptText() = default;

void MixedScriptText::LayOutRun(Run& run, const QString& letters)
{
    if (run.shaped) {
        const auto layout = LaidOut(letters, run.font);
        const QTextLine line = layout->lineAt(0);
        run.width = line.naturalTextWidth();
        // On the line's baseline.
        run.glyphs = Moved(layout->glyphRuns(), QPointF(0, m_lineAscent - line.ascent()));
        return;
    }
    // No font shapes these letters: their glyphs one after the other, in reading order.
    const QRawFont raw = QRawFont::fromFont(run.font);
    QList<quint32> indexes = raw.glyphIndexesForString(letters);
    if (run.rightToLeft)
        std::reverse(indexes.begin(), indexes.end());
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
    QList<QPointF> positions;
    qreal x = 0;
    for (qsizetype k = 0; k < indexes.size(); ++k) {
        positions.append(QPointF(x, m_lineAscent));
        x += k < advances.size() ? advances[k].x() : 0;
    }
    QGlyphRun glyphs;
    glyphs.setRawFont(raw);
    glyphs.setGlyphIndexes(indexes);
    glyphs.setPositions(positions);
    run.width = x;
    run.glyphs = {glyphs};
}

QList<QGlyphRun> MixedScriptText::Shifted(const QList<QGlyphRun>& runs) const
{
    QList<QGlyphRun> result = runs;
    for (QGlyphRun& glyphs : result) {
        QList<QPointF> positions = glyphs.positions();
        for (QPointF& p : positions)
            for (const Run& run : m_runs)
                if (p.x() >= run.proxyLeft + run.proxyWidth - 0.01)
                    p.rx() += run.width - run.proxyWidth;
        glyphs.setPositions(positions);
    }
    return result;
}

const MixedScriptText::Run* MixedScriptText::RunAt(int position) const
{
    for (const Run& run : m_runs)
        if (position >= run.from && position < run.from + run.length)
            return &run;
    return nullptr;
}

QList<QGlyphRun> MixedScriptText::GlyphRunsAt(int position) const
{
    if (const Run* run = RunAt(position))
        return Moved(run->glyphs, QPointF(run->proxyLeft + run->shift, 0));
    return Shifted(m_layout->glyphRuns(position, 1));
}

void MixedScriptText::Draw(QPainter& painter, QPointF topLeft) const
{
    QList<QGlyphRun> all;
    int from = 0;
    const auto addRest = [&](int to) {
        if (to > from)
            all += Shifted(m_layout->glyphRuns(from, to - from));
    };
    for (const Run& run : m_runs) {
        addRest(run.from);
        all += Moved(run.glyphs, QPointF(run.proxyLeft + run.shift, 0));
        from = run.from + run.length;
    }
    addRest(int(m_text.size()));
    for (const QGlyphRun& glyphs : all)
        painter.drawGlyphRun(topLeft, glyphs);
}
