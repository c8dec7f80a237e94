#include "details/window/SentenceLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>
#include <cmath>

namespace details {

namespace {

// More widths than any layout of the window asks for between two changes.
constexpr std::size_t kKeptHeights = 8;

}  // namespace

SentenceLabel::SentenceLabel(QWidget* parent, const char* objectName) : QLabel(parent)
{
    setObjectName(QLatin1String(objectName));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setContentsMargins(2, 1, 2, 1);
}

SentenceLabel::~SentenceLabel() = default;

void SentenceLabel::Forget() const
{
    m_sizeHint.reset();
    m_minimumSizeHint.reset();
    m_heights.clear();
    // Set up afresh at the next question, with the text and font of then.
    m_document.reset();
}

std::optional<QSize> SentenceLabel::SizeForWidth(int width) const
{
    // Qt's label measures a selectable word-wrapped plain text on the document of its text
    // control; elsewhere it measures otherwise.
    const bool selectable = textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (!selectable || !wordWrap() || textFormat() != Qt::PlainText || !pixmap().isNull())
        return std::nullopt;
    if (!m_document) {
        // As the label sets up its control's document.
        m_document = std::make_unique<QTextDocument>();
        m_document->setUndoRedoEnabled(false);
        m_document->setDefaultFont(font());
        m_document->setPlainText(text());
        QTextOption option = m_document->defaultTextOption();
        option.setAlignment(alignment());
        option.setWrapMode(QTextOption::WordWrap);
        m_document->setDefaultTextOption(option);
        QTextFrameFormat frame = m_document->rootFrame()->frameFormat();
        frame.setMargin(0);
        m_document->rootFrame()->setFrameFormat(frame);
    }
    const QMargins contents = contentsMargins();
    int hextra = 2 * margin();
    int vextra = hextra;
    int m = indent();
    if (m < 0 && frameWidth())
        m = fontMetrics().horizontalAdvance(u'x') - margin() * 2;
    if (m > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            hextra += m;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            vextra += m;
    }
    if (minimumWidth() > 0)
        width = std::max(width, minimumWidth());
    if (width >= 0)
        m_document->setTextWidth(std::max(width - hextra - contents.left() - contents.right(), 0));
    else
        m_document->adjustSize();
    const QSizeF size = m_document->size();
    const QSize text(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
    return (text + QSize(hextra + contents.left() + contents.right(), vextra + contents.top() + contents.bottom()))
        .expandedTo(minimumSize());
}

void SentenceLabel::ForgetIfStale() const
{
    // setText is not virtual: the text is compared instead (equal texts are mostly one
    // shared string, compared at once).
    if (m_text != text()) {
        Forget();
        m_text = text();
    }
}

int SentenceLabel::heightForWidth(int width) const
{
    ForgetIfStale();
    const auto kept = std::find_if(m_heights.begin(), m_heights.end(),
                                   [width](const std::pair<int, int>& entry) { return entry.first == width; });
    if (kept != m_heights.end())
        return kept->second;
    const std::optional<QSize> size = SizeForWidth(width);
    const int height = size ? size->height() : QLabel::heightForWidth(width);
    if (m_heights.size() == kKeptHeights)
        m_heights.pop_back();
    m_heights.insert(m_heights.begin(), {width, height});
    return height;
}

QSize SentenceLabel::sizeHint() const
{
    ForgetIfStale();
    if (!m_sizeHint)
        (void)minimumSizeHint();
    return *m_sizeHint;
}

QSize SentenceLabel::minimumSizeHint() const
{
    ForgetIfStale();
    if (m_minimumSizeHint)
        return *m_minimumSizeHint;
    ensurePolished();
    // As Qt's label: the size it wishes (a golden-ratio block), and for the least, the
    // width of its longest word and the height of one line.
    if (const std::optional<QSize> wish = SizeForWidth(-1)) {
        m_sizeHint = *wish;
        QSize least(SizeForWidth(0)->width(), SizeForWidth(QWIDGETSIZE_MAX)->height());
        least.setHeight(std::min(least.height(), wish->height()));
        m_minimumSizeHint = least;
    } else {
        m_sizeHint = QLabel::sizeHint();
        m_minimumSizeHint = QLabel::minimumSizeHint();
    }
    return *m_minimumSizeHint;
}

bool SentenceLabel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
        Forget();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

void SentenceLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

}  // namespace details
