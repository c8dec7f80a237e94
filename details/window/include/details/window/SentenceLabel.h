#pragma once
// A sentence of the details window: word-wrapped plain text that the mouse and the
// keyboard can select, which Tab reaches (a screen reader reads it whole), with a focus
// frame while it has the focus.
//
// A selectable label lays its whole text out again for every height asked at a width,
// and the window's layout asks many times for the same few widths; the answers are kept
// while the text, the font, the style and the contents margins stay the same.

#include <QLabel>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace details {

class SentenceLabel final : public QLabel {
public:
    SentenceLabel(QWidget* parent, const char* objectName);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The answers kept are for this text; another one makes them stale.
    void ForgetIfStale() const;
    void Forget() const;

    mutable QString m_text;
    mutable std::optional<QSize> m_sizeHint;
    mutable std::optional<QSize> m_minimumSizeHint;
    // Height for width, the latest first; a layout asks for a handful of widths.
    mutable std::vector<std::pair<int, int>> m_heights;
};

}  // namespace details
