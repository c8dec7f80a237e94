#pragma once
// Help topic numbers of the window and its controls. Every widget holds one; 0 means that
// it has none of its own and asks its parent.

#include <cstdint>

class QWidget;

void SetHelpContext(QWidget* widget, std::int32_t context);
// The widget's own topic number, 0 when none was set.
std::int32_t HelpContext(const QWidget* widget);
// The first non-zero topic number on the chain widget, its parent, the parent's parent
// and so on up to its window; 0 when there is none (or widget is null).
std::int32_t FindHelpContext(const QWidget* widget);
