#pragma once
// One line of plain text drawn so that its digits, separators and blanks keep the given
// font beside letters of a script that the font cannot shape.
//
// Qt gives characters of no script of their own (digits, blanks, punctuation) the script of
// their neighbours, and lays out a run of a script such as Bengali, Devanagari, Sinhala,
// Thaana or Khmer only in a font that has OpenType layout for that script. A money text
// "৳ 1,234.56" is one Bengali run, so Qt would draw its digits in a Bengali font (or as
// boxes), and report every font it tried and refused. Here such letters are drawn apart in
// a font that has them, and the rest of the line as Qt lays it out in the given font, in the
// order the bidirectional algorithm gives.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>
#include <memory>

class QPainter;
class QTextLayout;

class MixedScriptText {
public:
    MixedScriptText(const QString& text, const QFont& font);
    ~MixedScriptText();
    MixedScriptText(const MixedScriptText&) = delete;
    MixedScriptText& operator=(const MixedScriptText&) = delete;

    // Whether the text has a letter of a script that some font may be unable to shape: only
    // then can NeedsOwnDrawing be true. Cheap, for deciding whether to lay the text out here.
    static bool MayNeedOwnDrawing(const QString& text);

    // Whether the text has letters the font cannot shape; when not, Qt's own drawing of the
    // text is what Draw gives and need not be replaced.
    bool NeedsOwnDrawing() const { return !m_runs.isEmpty(); }

    // The advance of the whole line and the height of a line of the font.
    qreal Width() const { return m_width; }
    qreal Height() const { return m_height; }

    // Draws the line with its left end at x and its top at y, in the painter's pen colour.
    void Draw(QPainter& painter, QPointF topLeft) const;

    // The glyphs that draw the character at `position` (a UTF-16 index), placed relative to
    // the top left of the line. Letters drawn apart give the glyphs of their whole run.
    QList<QGlyphRun> GlyphRunsAt(int position) const;

private:
    struct Run {
        int from = 0, length = 0;
        bool rightToLeft = false;
        bool shaped = false;  // laid out by Qt in `font`; otherwise glyph by glyph
        QFont font;
        qreal proxyLeft = 0, proxyWidth = 0;
        qreal width = 0;
        qreal shift = 0;          // the widening of the runs to its left
        QList<QGlyphRun> glyphs;  // relative to the run's left end and the line's top
    };

    void LayOutRun(Run& run, const QString& text);
    QList<QGlyphRun> Shifted(const QList<QGlyphRun>& runs) const;
    const Run* RunAt(int position) const;

    QString m_text;
    QFont m_font;
    QString m_proxy;  // the text with the letters drawn apart replaced by letters the font has
    QList<Run> m_runs;
    std::unique_ptr<QTextLayout> m_layout;  // of m_proxy in m_font
    qreal m_width = 0, m_height = 0, m_ascent = 0, m_lineAscent = 0;
};
