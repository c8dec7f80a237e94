// The second yardstick for the program's start-up: a plain Qt window with the form's 67
// controls, drawn in the form's fonts with the form's captions and set up the way the form
// sets them (the window's font on the window, the bold one on each heading, each label
// sized to its caption once, the fields' texts as the form opens), so that it draws the
// program's first picture without any of the program's own work. What the program costs
// above it is its own.
//
//   tallimer_same_fonts_window                 shows the window until it is ended
//   tallimer_same_fonts_window --picture FILE  writes the window's first picture to FILE (PNG)
//                                              and ends, to be compared with the program's
//                                              (tallimer_render_window --compare)

#include <QApplication>
#include <QDeadlineTimer>
#include <QFontMetrics>
#include <QFrame>
#include <QIconEngine>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstring>

namespace {

// The pictures, drawn as the form draws them.
const QColor kNavy(0x1d, 0x3f, 0x72);
const QColor kTeal(0x2a, 0x9d, 0x8f);
const QColor kGold(0xe9, 0xb4, 0x3b);

// Each bar is 1.2 fifths of the box wide and rests on the box's bottom edge; the left one rises
// 55% of the height and the right one 90%. For the banner's 48-pixel-wide box, w is 9.6, so the
// bars are 11.52 wide with a 5.76 gap between them.
void paintBars(QPainter& p, const QRectF& box, const QColor& left, const QColor& right)
{
    const qreal w = box.width() / 5.0;
    p.setPen(Qt::NoPen);
    p.setBrush(left);
    p.drawRoundedRect(QRectF(box.left() + w, box.top() + box.height() * 0.45, w * 1.2, box.height() * 0.55), w * 0.2,
                      w * 0.2);
    p.setBrush(right);
    p.drawRoundedRect(QRectF(box.left() + w * 2.8, box.top() + box.height() * 0.1, w * 1.2, box.height() * 0.9),
                      w * 0.2, w * 0.2);
}

// Every measure scales with the height. For the 468×60 banner, h is 60: the mark's box is (12,
// 10.8, 48, 38.4), the name's pixel size is round(25.2) = 25, and the tagline's is 12. The text
// boxes are 390 wide, the name's box ending at y 37.2 and the tagline's starting at 38.4.
void paintBanner(QPainter& p, const QSize& size)
{
    const QRectF r(QPointF(0, 0), size);
    QLinearGradient sky(r.topLeft(), r.topRight());
    sky.setColorAt(0, kNavy);
    sky.setColorAt(1, kNavy.lighter(150));
    p.fillRect(r, sky);
    const qreal h = r.height();
    paintBars(p, QRectF(h * 0.2, h * 0.18, h * 0.8, h * 0.64), kTeal, kGold);
    p.setPen(Qt::white);
    QFont name(QStringLiteral("Liberation Sans"));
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

// The help button's mark, drawn at whatever size and resolution the button asks for.
class HelpMark final : public QIconEngine {
public:
    // The painter's state is saved and restored, so the caller's pen, brush, font and hints come
    // back unchanged. The pen width follows the icon's width, so the 18-pixel icon set in main
    // gets a 1-pixel outline and a "?" of pixel size round(14.04) = 14.
    void paint(QPainter* p, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the outline's antialiased edge inside the rect.
        const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
        p->setPen(QPen(kNavy.darker(120), rect.width() / 18.0));
        p->setBrush(kGold);
        p->drawEllipse(r);
        QFont mark(QStringLiteral("Liberation Sans"));
        mark.setPixelSize(qRound(rect.height() * 0.78));
        mark.setBold(true);
        p->setFont(mark);
        p->setPen(kNavy);
        p->drawText(r, Qt::AlignCenter, QStringLiteral("?"));
        p->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Plain pixmap requests are drawn at scale 1.
        return scaledPixmap(size, mode, state, 1.0);
    }
    // The pixmap holds size × scale device pixels, and its device pixel ratio lets paint work in
    // logical units. For example, 18×18 at scale 2 gives a 36×36 pixmap painted through an 18×18
    // rect. The transparent fill keeps the corners outside the disc clear.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap(size * scale);
        pixmap.fill(Qt::transparent);
        pixmap.setDevicePixelRatio(scale);
        QPainter p(&pixmap);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    // The engine holds no state, so a fresh instance equals the original.
    QIconEngine* clone() const override { return new HelpMark; }
};

// Draws the banner from its current size on each paint, so the picture follows whatever geometry
// main gives it.
class Banner final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Antialiasing is set before drawing, so the rounded bars, the gradient edge and the text are
    // smoothed.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintBanner(p, size());
    }
};

// Picks both the label's text alignment and which edge of the given box the label keeps.
enum Align { Left, Right, Centre };

// A label as the form makes one: plain text, no margins, sized to its caption on one line,
// a right-justified one keeping its right edge.
QLabel* label(QWidget* parent, const char* caption, int left, int top, int width, Align align,
              const QFont* bold = nullptr)
{
    // The label gets no margin or indent, so its measured text size is its whole size.
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setMargin(0);
    l->setIndent(0);
    l->setFocusPolicy(Qt::NoFocus);
    l->setAlignment((align == Right    ? Qt::AlignRight
                     : align == Centre ? Qt::AlignHCenter
                                       : Qt::AlignLeft)
                    | Qt::AlignTop);
    // The bold font is set before the measuring below, so a heading is sized in its bold width.
    if (bold)
        l->setFont(*bold);
    const QString text = QString::fromUtf8(caption);
    // The size is measured once, from the label's own font with tabs expanded, and the geometry is
    // never recomputed afterwards.
    const QSize size = l->fontMetrics().size(Qt::TextSingleLine | Qt::TextExpandTabs, text);
    // A right-justified label keeps left + width as its right edge. For "Age" at 109 with width
    // 19, a 17-pixel text would start at 111 and still end at 128. Left and centred labels start
    // at left, where width plays no part.
    l->setGeometry(align == Right ? left + width - size.width() : left, top, size.width(), size.height());
    l->setText(text);
    return l;
}

// A line edit's left, top, width and opening text; every field is 21 pixels high.
struct Field {
    int left, top, width;
    const char* text;
};
// A label's caption and box, its alignment, and whether it takes the bold font.
struct Caption {
    const char* text;
    int left, top, width;
    Align align;
    bool bold;
};
// A result row's caption, right-justified within left..left+width. Its top matches the value
// labels, whose panel-relative top 18 + i×30 plus the panel's top of 114 gives 132 + i×30.
struct Row {
    const char* caption;
    int left, width, top;
};

// clang-format off
constexpr Field fields[] = {
    {138, 114, 37, "36.00"}, {192, 114, 37, "28.00"}, {138, 138, 37, "20.00"}, {192, 138, 37, "20.00"},
    {138, 162, 37, "_4.00"}, {192, 162, 37, "_4.00"}, {138, 186, 37, "_4.00"}, {192, 186, 37, "_4.00"},
    {138, 210, 31, "35"},    {192, 210, 31, "65"},    {156, 246, 91, "_______2000.00"},
    {156, 282, 43, "14.00"}, {156, 312, 43, "_2.00"},
};
// 23 labels: three bold column headings, eight right-justified input captions, two bold centred
// panel headings and ten percent signs.
constexpr Caption captions[] = {
    {"Now", 138, 96, 26, Left, true},          {"At", 192, 84, 13, Left, true},
    {"Retirement", 192, 96, 62, Left, true},   {"Federal:  Income Tax", 33, 120, 100, Right, false},
    {"Cap Gains", 84, 144, 49, Right, false},  {"State:  Income Tax", 43, 168, 90, Right, false},
    {"Cap Gains", 84, 192, 49, Right, false},  {"Age", 109, 216, 19, Right, false},
    {"Contribution/Transfer Amt.", 26, 252, 124, Right, false},
    {"Capital Gains ROI", 60, 288, 84, Right, false}, {"Dividend ROI", 80, 318, 64, Right, false},
    {"Ordinary IRA", 420, 96, 73, Centre, true}, {"Roth IRA", 534, 96, 53, Centre, true},
    {"%", 180, 120, 8, Left, false}, {"%", 234, 120, 8, Left, false}, {"%", 180, 144, 8, Left, false},
    {"%", 234, 144, 8, Left, false}, {"%", 180, 168, 8, Left, false}, {"%", 234, 168, 8, Left, false},
    {"%", 180, 192, 8, Left, false}, {"%", 234, 192, 8, Left, false}, {"%", 204, 288, 8, Left, false},
    {"%", 204, 318, 8, Left, false},
};
constexpr Row rows[] = {
    {"Starting Value", 337, 66, 132},  {"Earnings Till Retirement:", 289, 114, 162},
    {"Total:", 376, 27, 192},          {"Tax Liability:", 345, 58, 222},
    {"Cash Value:", 346, 57, 252},     {"Tax Savings on Contribution:", 267, 136, 282},
    {"Earnings on Tax Savings:", 282, 121, 312}, {"Comparable Value:", 314, 89, 342},
};
// clang-format on

}  // namespace

int main(int argc, char** argv)
{
    // The picture mode is recognised only with exactly two arguments, read before QApplication,
    // which may remove its own options from argc and argv.
    const char* picture = argc == 3 && std::strcmp(argv[1], "--picture") == 0 ? argv[2] : nullptr;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Same-fonts Qt window"));
    // The window's background uses the palette's Button colour rather than its Window colour.
    window.setBackgroundRole(QPalette::Button);
    window.resize(630, 433);
    QFont font(QStringLiteral("Liberation Sans"));
    // The style hint lets a sans-serif font stand in if the named family is absent. The pixel size
    // keeps 11 pixels at any screen resolution.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    window.setFont(font);
    // A copy of the window's font that differs only in weight.
    QFont bold = font;
    bold.setBold(true);
    int children = 0;

    // Remembers the first field, which gets the focus before the window is shown.
    QLineEdit* first = nullptr;
    for (const Field& f : fields) {
        auto* edit = new QLineEdit(&window);
        edit->setGeometry(f.left, f.top, f.width, 21);
        edit->setText(QString::fromLatin1(f.text));
        // Each field shows the start of its text, even when the text is wider than the field, such
        // as the 14 characters of the amount in 91 pixels.
        edit->setCursorPosition(0);
        first = first ? first : edit;
        ++children;
    }
    for (const Caption& c : captions) {
        label(&window, c.text, c.left, c.top, c.width, c.align, c.bold ? &bold : nullptr);
        ++children;
    }
    // The panels are kept so that the value labels can be made their children.
    QFrame* panels[2];
    for (int side = 0; side < 2; ++side) {
        auto* panel = new QFrame(&window);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(1);
        panel->setFocusPolicy(Qt::NoFocus);
        panel->setAutoFillBackground(true);
        panel->setGeometry(414 + side * 102, 114, 91, 253);
        // Only the panel's Window colour is changed, in a copy of its own palette; every other
        // role stays as inherited.
        panel->setBackgroundRole(QPalette::Window);
        QPalette white = panel->palette();
        white.setColor(QPalette::Window, Qt::white);
        panel->setPalette(white);
        panels[side] = panel;
        ++children;
    }
    for (int i = 0; i < 8; ++i) {
        const Row& r = rows[i];
        // Each row adds three controls: its caption and one value label in each panel.
        label(&window, r.caption, r.left, r.top, r.width, Right);
        ++children;
        for (QFrame* panel : panels) {
            // Within the 91-wide panel, the value's right edge stays at 47 + 38 = 85. The leading
            // spaces count in the measured width, so the label reaches further left than the
            // visible amount.
            label(panel, "         $0.00", 47, 18 + i * 30, 38, Right)->setBackgroundRole(QPalette::Window);
            ++children;
        }
    }
    // Each button is known by its left position alone.
    const struct {
        const char* caption;
        int left;
    } buttons[] = {{"Compute", 180}, {"Print", 270}, {"Exit", 360}, {"&Help", 492}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(&window);
        button->setGeometry(b.left, 378, 75, 25);
        button->setText(QString::fromUtf8(b.caption));
        // No button takes on the auto-default behaviour when it gets the focus.
        button->setAutoDefault(false);
        if (b.left == 492) {
            // QIcon takes ownership of the engine.
            button->setIcon(QIcon(new HelpMark));
            button->setIconSize(QSize(18, 18));
        }
        if (b.left == 360)
            QObject::connect(button, &QPushButton::clicked, &app, &QApplication::quit);
        ++children;
    }
    // The banner is the 67th control counted.
    auto* banner = new Banner(&window);
    banner->setGeometry(84, 12, 468, 60);
    ++children;
    // 13 fields + 23 captions + 2 panels + 8 row captions + 16 values + 4 buttons + 1 banner = 67.
    // A different count ends the program through qFatal.
    if (children != 67)
        qFatal("the same-fonts window has %d controls, not the form's 67", children);
    // The focus is set before show, so the first picture already has the first field focused.
    first->setFocus(Qt::OtherFocusReason);
    window.show();
    if (!picture)
        return app.exec();

    // Events are processed in waits of up to 50 ms until the native window is exposed, for at most
    // 20 seconds. When the deadline passes first, the window is grabbed anyway.
    const QDeadlineTimer deadline(20000);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The grab renders the widget tree into a pixmap. A failed save prints the path and exits with
    // 1.
    if (!window.grab().toImage().save(QString::fromLocal8Bit(picture))) {
        std::fprintf(stderr, "cannot write %s\n", picture);
        return 1;
    }
    return 0;
}
