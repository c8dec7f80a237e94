#include "details/text/Placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace details {

namespace {

std::int64_t Area(const QRect& rect)
{
    return rect.isEmpty() ? 0 : std::int64_t{rect.width()} * rect.height();
}

int Clamp(int value, int low, int high)
{
    return high < low ? low : std::clamp(value, low, high);
}

double Ratio(double pixelRatio)
{
    return pixelRatio > 0 ? pixelRatio : 1.0;
}

// The most device pixels that a margin of this many pixels, rounded from them, stands for.
int DeviceMargin(int margin, double ratio)
{
    return static_cast<int>(std::ceil((std::max(margin, 0) + 0.5) * ratio - 1e-9)) - 1;
}

// The most pixels whose rounding to device pixels stays within this many of them.
int PixelsWithin(int devicePixels, double ratio)
{
    return std::max(0, static_cast<int>(std::ceil((devicePixels + 0.5) / ratio - 1e-9)) - 1);
}

// The fewest device pixels that a length of this many pixels, rounded from them, stands
// for. At a whole ratio the screen's own length is a whole number of pixels.
int FewestDevicePixels(int pixels, double ratio)
{
    if (ratio == std::floor(ratio))
        return static_cast<int>(pixels * ratio);
    return static_cast<int>(std::ceil((pixels - 0.5) * ratio - 1e-9));
}

}  // namespace

QRect UsableArea(const QRect& available, double pixelRatio)
{
    const double ratio = Ratio(pixelRatio);
    const auto usable = [ratio](int pixels) {
        return static_cast<int>(std::floor(FewestDevicePixels(pixels, ratio) / ratio + 1e-9));
    };
    return {available.topLeft(), QSize(usable(available.width()), usable(available.height()))};
}

QSize RoomInside(QSize area, const QMargins& frame, double pixelRatio)
{
    const double ratio = Ratio(pixelRatio);
    const auto device = [ratio](int pixels) { return static_cast<int>(std::floor(pixels * ratio + 1e-9)); };
    const int width = device(area.width()) - DeviceMargin(frame.left(), ratio) - DeviceMargin(frame.right(), ratio);
    const int height = device(area.height()) - DeviceMargin(frame.top(), ratio) - DeviceMargin(frame.bottom(), ratio);
    return {PixelsWithin(width, ratio), PixelsWithin(height, ratio)};
}

QSize FrameSize(QSize inside, const QMargins& frame, double pixelRatio)
{
    const double ratio = Ratio(pixelRatio);
    const auto pixels = [ratio](int insidePixels, int before, int after) {
        const double device =
            std::floor(insidePixels * ratio + 0.5) + DeviceMargin(before, ratio) + DeviceMargin(after, ratio);
        return static_cast<int>(std::ceil(device / ratio - 1e-9));
    };
    return {pixels(inside.width(), frame.left(), frame.right()), pixels(inside.height(), frame.top(), frame.bottom())};
}

QPoint KeptWithin(const QRect& area, const QRect& frame)
{
    return {Clamp(frame.left(), area.left(), area.right() + 1 - frame.width()),
            Clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height())};
}

QRect ScreenOf(const std::vector<QRect>& screens, const QRect& rect)
{
    if (screens.empty())
        return rect;
    QRect best = screens.front();
    std::int64_t bestArea = -1;
    for (const QRect& screen : screens) {
        const std::int64_t area = Area(screen.intersected(rect));
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

QPoint PlaceBeside(const PlacementScene& scene, QSize frame)
{
    const QRect screen = ScreenOf(scene.Screens, scene.Owner);
    const QRect& owner = scene.Owner;
    const int w = frame.width(), h = frame.height();
    // The window's top left corner may range over these, keeping it inside the screen.
    const int minX = screen.left(), maxX = screen.right() + 1 - w;
    const int minY = screen.top(), maxY = screen.bottom() + 1 - h;
    if (maxX < minX || maxY < minY)
        return {minX, minY};

    // Beside the owner, lined up with its top (or its left edge) as far as the screen allows.
    const int besideY = Clamp(owner.top(), minY, maxY);
    const int besideX = Clamp(owner.left(), minX, maxX);
    const QPoint beside[] = {
        {owner.right() + 1, besideY},   // right
        {owner.left() - w, besideY},    // left
        {besideX, owner.bottom() + 1},  // below
        {besideX, owner.top() - h},     // above
    };
    for (const QPoint& p : beside)
        if (p.x() >= minX && p.x() <= maxX && p.y() >= minY && p.y() <= maxY)
            return p;

    // No room beside it: the edges of the screen, of the owner and of each control are the
    // places where an overlap starts or ends, so the best position is among them.
    std::vector<int> xs{minX, maxX, owner.right() + 1, owner.left() - w, besideX};
    std::vector<int> ys{minY, maxY, owner.bottom() + 1, owner.top() - h, besideY};
    for (const QRect& c : scene.Controls) {
        xs.push_back(c.right() + 1);
        xs.push_back(c.left() - w);
        ys.push_back(c.bottom() + 1);
        ys.push_back(c.top() - h);
    }
    using Score = std::tuple<int, std::int64_t, std::int64_t>;
    Score best{-1, 0, 0};
    QPoint bestPoint{minX, minY};
    const QPoint ownerCentre = owner.center();
    for (int x : xs) {
        x = Clamp(x, minX, maxX);
        for (int y : ys) {
            y = Clamp(y, minY, maxY);
            const QRect window(x, y, w, h);
            int covered = 0;
            std::int64_t area = 0;
            for (const QRect& c : scene.Controls) {
                const std::int64_t overlap = Area(window.intersected(c));
                covered += overlap > 0 ? 1 : 0;
                area += overlap;
            }
            const QPoint d = window.center() - ownerCentre;
            const Score score{covered, area, std::int64_t{d.x()} * d.x() + std::int64_t{d.y()} * d.y()};
            if (std::get<0>(best) < 0 || score < best) {
                best = score;
                bestPoint = {x, y};
            }
        }
    }
    return bestPoint;
}

}  // namespace details
