#include "details/window/SentenceLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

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

void SentenceLabel::Forget() const
{
    m_sizeHint.reset();
    m_minimumSizeHint.reset();
    m_heights.clear();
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
    const int height = QLabel::heightForWidth(width);
    if (m_heights.size() == kKeptHeights)
        m_heights.pop_back();
    m_heights.insert(m_heights.begin(), {width, height});
    return height;
}

QSize SentenceLabel::sizeHint() const
{
    ForgetIfStale();
    if (!m_sizeHint)
        m_sizeHint = QLabel::sizeHint();
    return *m_sizeHint;
}

QSize SentenceLabel::minimumSizeHint() const
{
    ForgetIfStale();
    if (!m_minimumSizeHint)
        m_minimumSizeHint = QLabel::minimumSizeHint();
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
