#pragma once
// A sentence of the details window: word-wrapped plain text that the mouse and the
// keyboard can select, which Tab reaches (a screen reader reads it whole), with a focus
// frame while it has the focus.
//
// A selectable label lays its whole text out twice for every height asked at a width (at
// that width, then back at its own for drawing), and the window's layout asks many times
// for the same few widths. This one works its answers out as Qt's label does, on a
// document of its own that drawing never touches, and keeps them while the text, the font,
// the style and the contents margins stay the same.

#include <QLabel>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QTextDocument;

namespace details {

class SentenceLabel final : public QLabel {
public:
    SentenceLabel(QWidget* parent, const char* objectName);
    ~SentenceLabel() override;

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
    // The size at a width as Qt's label works it out (-1: the size it wishes), measured on
    // the document of its own; empty where the label is not set up as a sentence.
    std::optional<QSize> SizeForWidth(int width) const;

    mutable std::unique_ptr<QTextDocument> m_document;

    mutable QString m_text;
    mutable std::optional<QSize> m_sizeHint;
    mutable std::optional<QSize> m_minimumSizeHint;
    // Height for width, the latest first; a layout asks for a handful of widths.
    mutable std::vector<std::pair<int, int>> m_heights;
};

}  // namespace details
