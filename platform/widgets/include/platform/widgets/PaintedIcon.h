#pragma once
// An icon drawn by a function at whatever size and pixel density it is asked for, so it
// is sharp on every screen.

#include <QIcon>
#include <functional>

using IconPainter = std::function<void(QPainter&, const QRect&, QIcon::Mode)>;

QIcon PaintedIcon(IconPainter painter);
