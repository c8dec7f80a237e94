#include "platform/widgets/Controls.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QtMath>
#include <map>
#include <optional>
#include <span>
#include <utility>

#include "platform/runtime/Guard.h"
#include "platform/widgets/HelpContext.h"
#include "platform/widgets/MixedScriptText.h"

// --- TLabel -----------------------------------------------------------------

namespace {

// x to the power 2.4 for x in (0, 1], as x squared times the square of its fifth root, which
// Newton's method finds from 1 in eight steps: pow's value to a few units in the last place,
// without bringing the C library's pow and its tables into the memory of every start (a
// quarter of a megabyte, for the one colour decision the window makes before it is seen).
qreal powerTwoPointFour(qreal x)
{
    qreal root = 1.0;
    for (int step = 0; step < 8; ++step) {
        const qreal square = root * root;
        root = (4.0 * root + x / (square * square)) / 5.0;
    }
    return x * x * root * root;
}

// The relative luminance of a colour on screen (sRGB), 0 for black to 1 for white.
qreal luminance(const QColor& color)
{
    const auto linear = [](qreal c) { return c <= 0.04045 ? c / 12.92 : powerTwoPointFour((c + 0.055) / 1.055); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

qreal contrast(const QColor& a, const QColor& b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// What text needs against its background to be read by most people with low vision.
constexpr qreal kReadableContrast = 4.5;

// The text colour a label must take instead of `text` on `background`, none when `text` is
// readable there. Decided once per pair of colours: every label of a palette asks the same.
std::optional<QColor> readableTextColor(const QColor& text, const QColor& background)
{
    static std::map<std::pair<quint64, quint64>, std::optional<QColor>> decided;
    const std::pair<quint64, quint64> key(quint64(text.rgba64()), quint64(background.rgba64()));
    if (const auto it = decided.find(key); it != decided.end())
        return it->second;
    std::optional<QColor> choice;
    if (contrast(text, background) < kReadableContrast) {
        const QColor black(Qt::black), white(Qt::white);
        choice = contrast(black, background) >= contrast(white, background) ? black : white;
    }
    decided.emplace(key, choice);
    return choice;
}

}  // namespace

TLabel::TLabel(QWidget* parent, const QString& caption) : QLabel(parent), m_caption(caption)
{
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
    setWordWrap(false);
    setFocusPolicy(Qt::NoFocus);
    SetAlignment(TAlignment::taLeftJustify);
    fitTextColor();
}

void TLabel::SetCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    if (testAttribute(Qt::WA_WState_Polished))
        setText(caption);
    AutoSize();
}

bool TLabel::event(QEvent* event)
{
    // The caption is laid out for drawing once, when the label is about to be seen: a caption
    // replaced before then (a design caption, by the form's OnShow) costs nothing.
    if (event->type() == QEvent::Polish && text() != m_caption)
        setText(m_caption);
    return QLabel::event(event);
}

void TLabel::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment == TAlignment::taRightJustify)
        horizontal = Qt::AlignRight;
    else if (alignment == TAlignment::taCenter)
        horizontal = Qt::AlignHCenter;
    setAlignment(horizontal | Qt::AlignTop);
}

void TLabel::SetColor(const QColor& color)
{
    m_color = color;
    {
        // Its own background, not the one it would take from the form (the button face);
        // the text colour is decided below, once, for both changes.
        const QScopedValueRollback fitting(m_fittingColor, true);
        setBackgroundRole(QPalette::Window);
    }
    fitTextColor();
}

void TLabel::fitTextColor()
{
    if (m_fittingColor)
        return;
    const QScopedValueRollback fitting(m_fittingColor, true);
    // The palette the label would have without colours of its own: its parent's, which
    // follows the desktop's.
    const QPalette inherited = parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
    QPalette own;  // only the roles set here; the others go on following the parent
    bool owned = false;
    // The label draws its own box only where that differs from what its parent paints
    // behind it; on a parent of the same colour the parent's background is the label's.
    const QWidget* parent = parentWidget();
    bool sameAsBehind = parent && (parent->isWindow() || parent->autoFillBackground());
    // The disabled colours only while the label is disabled (itself or through its parent),
    // which a label seldom is; it decides again whenever that changes.
    const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
    for (const QPalette::ColorGroup group : std::span(groups, isEnabled() ? 2 : 3)) {
        // A colour of its own that its parent has already (a white label on a white panel)
        // need not be set: a change of the parent's palette decides again.
        if (m_color && inherited.color(group, QPalette::Window) != *m_color) {
            own.setColor(group, QPalette::Window, *m_color);
            owned = true;
        }
        const QColor background = m_color ? *m_color : inherited.color(group, backgroundRole());
        sameAsBehind = sameAsBehind && background == inherited.color(group, parent->backgroundRole());
        if (const std::optional<QColor> text =
                readableTextColor(inherited.color(group, foregroundRole()), background)) {
            own.setColor(group, foregroundRole(), *text);
            owned = true;
        }
    }
    // A label that keeps following its parent in every role needs no palette set.
    if (owned || testAttribute(Qt::WA_SetPalette))
        setPalette(own);
    setAutoFillBackground(!sameAsBehind);
}

void TLabel::AutoSize()
{
    // An empty caption is measured as one blank, so the label never collapses.
    const QString measured = m_caption.isEmpty() ? QStringLiteral(" ") : m_caption;
    // Laid out apart only when it may hold letters that the font cannot shape.
    std::optional<MixedScriptText> mixed;
    if (MixedScriptText::MayNeedOwnDrawing(measured))
        mixed.emplace(measured, font());
    const QSize size = mixed && mixed->NeedsOwnDrawing()
                           ? QSize(qCeil(mixed->Width()), qCeil(mixed->Height()))
                           : fontMetrics().size(Qt::TextSingleLine | Qt::TextExpandTabs, measured);
    QRect box = geometry();
    if (m_alignment == TAlignment::taRightJustify)
        box.setLeft(box.right() + 1 - size.width());
    box.setSize(size);
    m_sizing = true;
    setGeometry(box);
    m_sizing = false;
}

void TLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && !m_sizing)
        AutoSize();
    // The desktop's palette changed, or the parent's colour, or the colours in use.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange
        || event->type() == QEvent::EnabledChange)
        fitTextColor();
}

void TLabel::paintEvent(QPaintEvent* event)
{
    // A money text beside a currency sign such as the taka or the rupee of Nepal would
    // otherwise be drawn wholly in the sign's font, or as boxes.
    if (!MixedScriptText::MayNeedOwnDrawing(m_caption)) {
        QLabel::paintEvent(event);
        return;
    }
    const MixedScriptText mixed(m_caption, font());
    if (!mixed.NeedsOwnDrawing()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect box = contentsRect();
    qreal left = box.left();
    if (m_alignment == TAlignment::taRightJustify)
        left = box.left() + box.width() - mixed.Width();
    else if (m_alignment == TAlignment::taCenter)
        left = box.left() + (box.width() - mixed.Width()) / 2;
    mixed.Draw(painter, QPointF(left, box.top()));
}

// --- TButton ----------------------------------------------------------------

namespace {

// The buttons of the window that holds button, in creation order.
QList<TButton*> buttonsOfWindow(QWidget* button)
{
    return button->window()->findChildren<TButton*>();
}

}  // namespace

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] { Press(); });
}

void TButton::Press()
{
    RunGuarded(
        [this] {
            if (OnClick)
                OnClick();
        },
        this);
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    // The keypad's Enter comes with the keypad modifier.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    // While a button has the focus a letter alone acts as its mnemonic, as Alt+letter would.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::ShiftModifier;
    if (mods == Qt::NoModifier && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        const QKeySequence letter(Qt::ALT | Qt::Key(event->key()));
        for (TButton* button : buttonsOfWindow(this)) {
            if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == letter) {
                button->Press();
                return;
            }
        }
    }
    QPushButton::keyPressEvent(event);
}

// --- TBitBtn ----------------------------------------------------------------

TBitBtn::TBitBtn(QWidget* parent) : TButton(parent) {}

void TBitBtn::Press()
{
    const int context = FindHelpContext(this);
    if (context == 0) {
        TButton::Press();
        return;
    }
    RunGuarded(
        [this, context] {
            if (OnHelp)
                OnHelp(context);
        },
        this);
}

bool TBitBtn::event(QEvent* event)
{
    // Qt would move the focus to the button on its mnemonic; the help button must not,
    // so that the field being edited is not left.
    if (event->type() == QEvent::Shortcut) {
        Press();
        return true;
    }
    return TButton::event(event);
}

// --- TPanel -----------------------------------------------------------------

namespace {

// A panel as a screen reader sees it: what Qt makes of a frame, plus the action that opens
// its pop-up menu, which a pointer would open with a right click.
class PanelAccessible final : public QAccessibleWidget {
public:
    explicit PanelAccessible(TPanel* panel) : QAccessibleWidget(panel, QAccessible::Border) {}

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (panel()->isEnabled() && panel()->HasPopupMenu())
            names << showMenuAction();
        return names;
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == showMenuAction() && panel()->isEnabled())
            panel()->ShowPopupMenu(panel()->mapToGlobal(panel()->rect().center()));
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    TPanel* panel() const { return static_cast<TPanel*>(widget()); }
};

QAccessibleInterface* panelAccessible(const QString&, QObject* object)
{
    if (auto* panel = dynamic_cast<TPanel*>(object))
        return new PanelAccessible(panel);
    return nullptr;
}

}  // namespace

TPanel::TPanel(QWidget* parent) : QFrame(parent)
{
    static const bool accessibleInstalled = (QAccessible::installFactory(panelAccessible), true);
    (void)accessibleInstalled;
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

bool TPanel::ShowPopupMenu(const QPoint& globalPos)
{
    QMenu* menu = m_popupMenu ? m_popupMenu() : nullptr;
    if (!menu)
        return false;
    // Shown, not run: the event loop goes on as it does everywhere else in the window.
    menu->popup(globalPos);
    return true;
}

void TPanel::contextMenuEvent(QContextMenuEvent* event)
{
    // The labels inside ignore the event, so it arrives here for them too.
    if (ShowPopupMenu(event->globalPos()))
        event->accept();
    else
        event->ignore();
}

void TPanel::SetColor(const QColor& color)
{
    // Its own background, not the one it would take from the form (the button face).
    setBackgroundRole(QPalette::Window);
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

// --- TImage -----------------------------------------------------------------

TImage::TImage(QWidget* parent, Painter painter) : QWidget(parent), m_painter(std::move(painter))
{
    setFocusPolicy(Qt::NoFocus);
}

void TImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_painter)
        m_painter(p, size());
}
