#pragma once
// A form's positions are designed for a screen of 96 pixels per inch. On a screen whose
// logical density differs, the form's font follows the screen and, when the font's text
// height changes, every control's edges follow the text height. (Qt's own device pixel
// ratio scales everything on high-density screens; this rule covers a logical density
// other than 96, as when Qt's scaling is turned off and the desktop's font DPI is set.)

#include <QFont>
#include <QRect>

class TFormScaling final {
public:
    TFormScaling(const QString& family, int designPixelHeight, qreal pixelsPerInch);

    const QFont& Font() const { return m_font; }
    bool Scales() const { return m_numerator != m_denominator; }
    QRect Rect(int left, int top, int width, int height) const;
    QSize Size(QSize size) const;

private:
    int Edge(int value) const;

    QFont m_font;
    int m_numerator = 1;
    int m_denominator = 1;
};
