#pragma once
// Reading a PDF back with poppler's tools: what pdfinfo says of it, its text (pdftotext),
// its pictures (pdfimages), its first page rendered (pdftoppm); and what is on a page.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <optional>

#include "PrintSizeReference.h"

namespace print_test {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

inline Run Command(const QString& program, const QStringList& arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.start(program, arguments);
    Run run;
    if (!process.waitForStarted(10000) || !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        run.err = QStringLiteral("%1 did not run to its end").arg(program);
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// A document made in memory, written to `dir` for the tools to read.
inline QString WritePdf(const QTemporaryDir& dir, const QByteArray& document)
{
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size())
        return {};
    return path;
}

// The text of the document, in the order it is drawn, each run of blanks made one blank,
// and the letters of a ligature ("fi" drawn as one glyph) as letters.
inline QString PdfText(const QString& pdf)
{
    const Run run = Command(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    return run.out.normalized(QString::NormalizationForm_KC).simplified();
}

// The pixel sizes of the pictures in the document (of the masks that go with them too);
// none when pdfimages cannot read it.
inline std::optional<QList<QSize>> PdfPictures(const QString& pdf)
{
    QList<QSize> sizes;
    const Run run = Command(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (run.exitCode != 0 || !run.out.contains(QStringLiteral("page")))
        return std::nullopt;
    // page num type width height ...; two lines of heading first.
    static const QRegularExpression row(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+\\S+\\s+(\\d+)\\s+(\\d+)\\s"),
                                        QRegularExpression::MultilineOption);
    for (auto match = row.globalMatch(run.out); match.hasNext();) {
        const auto m = match.next();
        sizes << QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return sizes;
}

struct PdfInfo {
    int pages = 0;
    QString title;  // as pdfinfo shows it
    double widthPt = 0;
    double heightPt = 0;
    QString text;
};

inline PdfInfo ReadPdfInfo(const QString& path)
{
    PdfInfo info;
    const Run run = Command(QStringLiteral("pdfinfo"), {path});
    info.text = run.out + run.err;
    const auto pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(run.out);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    const auto title =
        QRegularExpression(QStringLiteral("^Title:\\s*(.*)$"), QRegularExpression::MultilineOption).match(run.out);
    if (title.hasMatch())
        info.title = title.captured(1).trimmed();
    const auto size = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption)
                          .match(run.out);
    if (size.hasMatch()) {
        info.widthPt = size.captured(1).toDouble();
        info.heightPt = size.captured(2).toDouble();
    }
    return info;
}

// The first page rendered at `dpi` pixels per inch; only the part `crop` (in pixels at
// that resolution) when it is given, so that a corner can be looked at closely.
inline QImage RenderFirstPage(const QString& pdf, int dpi, const QRect& crop = QRect())
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QStringList arguments{QStringLiteral("-r"),          QString::number(dpi), QStringLiteral("-png"),
                          QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                          QStringLiteral("-l"),          QStringLiteral("1")};
    if (!crop.isNull())
        arguments << QStringLiteral("-x") << QString::number(crop.x()) << QStringLiteral("-y")
                  << QString::number(crop.y()) << QStringLiteral("-W") << QString::number(crop.width())
                  << QStringLiteral("-H") << QString::number(crop.height());
    arguments << pdf << prefix;
    if (Command(QStringLiteral("pdftoppm"), arguments).exitCode != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

inline bool IsWhite(QRgb pixel)
{
    return qRed(pixel) >= 250 && qGreen(pixel) >= 250 && qBlue(pixel) >= 250;
}

// The smallest rectangle that holds every pixel that is not white; null when none is.
inline QRect InkBounds(const QImage& page)
{
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            if (!IsWhite(line[x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The printed size by the rule, written again.
inline QSize ExpectedPrintSize(int w, int h, int pageWidth, int pageHeight)
{
    const print_reference::Size size = print_reference::ExpectedPrintSize(w, h, pageWidth, pageHeight);
    return QSize(static_cast<int>(size.width), static_cast<int>(size.height));
}

// How much of `expected`, scaled onto `area` of `page`, the page shows: the share of
// sample points (the centres of the image's pixels, every `step`) whose colour on the
// page lies within `tolerance` of the image's in every channel.
inline double ShareMatching(const QImage& page, const QRect& area, const QImage& expected, int step, int tolerance)
{
    int samples = 0, matching = 0;
    for (int y = 0; y < expected.height(); y += step) {
        for (int x = 0; x < expected.width(); x += step) {
            const int px = area.left() + static_cast<int>((x + 0.5) * area.width() / expected.width());
            const int py = area.top() + static_cast<int>((y + 0.5) * area.height() / expected.height());
            if (!page.rect().contains(px, py))
                continue;
            const QRgb a = expected.pixel(x, y);
            const QRgb b = page.pixel(px, py);
            ++samples;
            if (std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
                && std::abs(qBlue(a) - qBlue(b)) <= tolerance)
                ++matching;
        }
    }
    return samples ? static_cast<double>(matching) / samples : 0.0;
}

}  // namespace print_test
