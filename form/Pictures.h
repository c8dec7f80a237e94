#pragma once
// The window's pictures, drawn for this program: the banner, the application's icon
// and the help button's glyph.

#include <QIcon>
#include <QPainter>

void PaintBanner(QPainter& painter, const QSize& size);
void PaintApplicationIcon(QPainter& painter, const QRect& rect, QIcon::Mode mode);
QIcon ApplicationIcon();
QIcon HelpGlyph();
