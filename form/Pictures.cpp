/*
 * Draws the program's pictures in code with QPainter, sharing one navy, teal and gold palette. The
 * banner fills a horizontal gradient, draws two rising bars on the left and writes two lines of
 * text to their right, with every size taken from the banner's height. The icon and the help glyph
 * are QIcons made by PaintedIcon from functions that take a painter, a rectangle and an icon mode.
 * In Disabled mode those functions paint in greys instead of the palette.
 */
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainterPath>

#include "platform/widgets/PaintedIcon.h"

namespace {

const QColor kNavy(0x1d, 0x3f, 0x72);
const QColor kTeal(0x2a, 0x9d, 0x8f);
const QColor kGold(0xe9, 0xb4, 0x3b);

// Two rising bars, the ordinary account and the Roth account, on a base line.
void paintBars(QPainter& p, const QRectF& box, const QColor& left, const QColor& right)
{
    // The bars are laid out in fifths of the box width. The left bar runs from w to 2.2w and the
    // right bar from 2.8w to 4w, so a box 100 wide gets bars at 20–44 and 56–80. Both bars end at
    // the box's bottom: the left one is 55% of the height tall and the right one 90%.
    const qreal w = box.width() / 5.0;
    p.setPen(Qt::NoPen);
    p.setBrush(left);
    p.drawRoundedRect(QRectF(box.left() + w, box.top() + box.height() * 0.45, w * 1.2, box.height() * 0.55), w * 0.2,
                      w * 0.2);
    p.setBrush(right);
    p.drawRoundedRect(QRectF(box.left() + w * 2.8, box.top() + box.height() * 0.1, w * 1.2, box.height() * 0.9),
                      w * 0.2, w * 0.2);
}

}  // namespace

void PaintBanner(QPainter& p, const QSize& size)
{
    // The gradient runs left to right, from navy to navy lightened to 150%.
    const QRectF r(QPointF(0, 0), size);
    QLinearGradient sky(r.topLeft(), r.topRight());
    sky.setColorAt(0, kNavy);
    sky.setColorAt(1, kNavy.lighter(150));
    p.fillRect(r, sky);

    // Every position is scaled from the height h. The bars' box spans 0.2h to h across, and the
    // name starts at 1.15h; with h = 60 the bars cover 12–60 and the name begins at 69.
    const qreal h = r.height();
    paintBars(p, QRectF(h * 0.2, h * 0.18, h * 0.8, h * 0.64), kTeal, kGold);

    p.setPen(Qt::white);
    QFont name(QStringLiteral("Liberation Sans"));
    // The name, at 0.42h, sits at the bottom of the upper 62% of the banner. The tagline, at 0.2h,
    // hangs from 0.64h just below it.
    name.setPixelSize(qRound(h * 0.42));
    name.setBold(true);
    p.setFont(name);
    p.drawText(QRectF(h * 1.15, 0, r.width() - h * 1.3, h * 0.62), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Tallimer"));

    QFont tagline(QStringLiteral("Liberation Sans"));
    tagline.setPixelSize(qRound(h * 0.2));
    p.setFont(tagline);
    p.setPen(QColor(0xdd, 0xe6, 0xf3));
    p.drawText(QRectF(h * 1.17, h * 0.64, r.width() - h * 1.3, h * 0.3), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Ordinary IRA or Roth IRA: where does one contribution grow further?"));
}

void PaintApplicationIcon(QPainter& p, const QRect& rect, QIcon::Mode mode)
{
    // A 3% inset on each side keeps the rounded square clear of the icon's edges.
    const QRectF r =
        QRectF(rect).adjusted(rect.width() * 0.03, rect.height() * 0.03, -rect.width() * 0.03, -rect.height() * 0.03);
    // Only Disabled turns the colours grey; every other mode draws the palette.
    const bool grey = mode == QIcon::Disabled;
    p.setPen(Qt::NoPen);
    p.setBrush(grey ? QColor(Qt::gray) : kNavy);
    p.drawRoundedRect(r, r.width() * 0.18, r.height() * 0.18);
    // The bars are inset 8% at the sides, 20% at the top and 14% at the bottom of the rounded
    // square.
    paintBars(p, r.adjusted(r.width() * 0.08, r.height() * 0.2, -r.width() * 0.08, -r.height() * 0.14),
              grey ? QColor(Qt::lightGray) : kTeal, grey ? QColor(Qt::white) : kGold);
}

QIcon ApplicationIcon()
{
    return PaintedIcon(PaintApplicationIcon);
}

QIcon HelpGlyph()
{
    return PaintedIcon([](QPainter& p, const QRect& rect, QIcon::Mode mode) {
        const bool grey = mode == QIcon::Disabled;
        const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(grey ? QColor(Qt::gray) : kNavy.darker(120), rect.width() / 18.0));
        p.setBrush(grey ? QColor(Qt::lightGray) : kGold);
        p.drawEllipse(r);
        QFont mark(QStringLiteral("Liberation Sans"));
        // The question mark is 78% of the glyph's height, centred in the circle.
        mark.setPixelSize(qRound(rect.height() * 0.78));
        mark.setBold(true);
        p.setFont(mark);
        p.setPen(grey ? QColor(Qt::gray) : kNavy);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
    });
}
