#pragma once
// Replays a script of keys on a MaskModel, as the widget would feed them.
//
// Plain characters are typed. Braces name everything else:
//   {Tab}            the field is entered other than by a click (AutoSelect)
//   {Focus}          the field is entered by a click (no AutoSelect; add {Click n})
//   {Click n}        a click on position n
//   {Drag a b}       a mouse drag from position a to position b
//   {Sel s l}        the selection set to l positions from s
//   {All}            select all
//   {Del} {BS} {Esc} {Enter}
//   {Left} {Right} {Home} {End} and with Shift {S-Left} {S-Right} {S-Home} {S-End}
//   {Cut} {Copy}     the copied text is kept as the clipboard
//   {Paste:text}     text pasted (up to the closing brace)
//   {Set:text}       the program writes the field's Text (as a key handler does)
// A refused key and a failed Enter check each count one beep, as the widget beeps.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "maskmodel/MaskModel.h"

namespace replay {

inline std::u32string U32(std::string_view ascii)
{
    std::u32string out;
    for (const char c : ascii)
        out.push_back(static_cast<unsigned char>(c));
    return out;
}

// Test texts are ASCII; anything else shows as "?" so that a failure still prints.
inline std::string Ascii(std::u32string_view text)
{
    std::string out;
    for (const char32_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

struct Outcome {
    int beeps = 0;
    std::string clipboard;
};

inline Outcome Replay(maskmodel::MaskModel& model, std::string_view script)
{
    using maskmodel::KeyResult;
    Outcome out;
    std::size_t i = 0;
    while (i < script.size()) {
        if (script[i] != '{') {
            if (model.KeyChar(static_cast<unsigned char>(script[i])) == KeyResult::Refused)
                ++out.beeps;
            ++i;
            continue;
        }
        const std::size_t close = script.find('}', i);
        if (close == std::string_view::npos) {
            ADD_FAILURE() << "unclosed brace in script: " << script;
            return out;
        }
        const std::string_view token = script.substr(i + 1, close - i - 1);
        i = close + 1;
        const std::size_t colon = token.find(':');
        const std::string_view head = token.substr(0, std::min(token.find(' '), colon));
        const std::string_view arg = colon == std::string_view::npos ? std::string_view{} : token.substr(colon + 1);
        const std::string numbers(token.substr(std::min(head.size(), token.size())));
        char* next = nullptr;
        const std::size_t a = std::strtoul(numbers.c_str(), &next, 10);
        const std::size_t b = std::strtoul(next, nullptr, 10);

        if (head == "Tab")
            model.FocusEnter(true);
        else if (head == "Focus")
            model.FocusEnter(false);
        else if (head == "Click")
            model.ClickAt(a);
        else if (head == "Drag")
            model.DragTo(a, b);
        else if (head == "Sel")
            model.SetSelection(a, b);
        else if (head == "All")
            model.SelectAll();
        else if (head == "Del")
            model.Delete();
        else if (head == "BS")
            model.Backspace();
        else if (head == "Esc")
            model.Escape();
        else if (head == "Enter") {
            if (model.Validate())
                ++out.beeps;
        } else if (head == "Left")
            model.Left();
        else if (head == "Right")
            model.Right();
        else if (head == "Home")
            model.Home();
        else if (head == "End")
            model.End();
        else if (head == "S-Left")
            model.Left(true);
        else if (head == "S-Right")
            model.Right(true);
        else if (head == "S-Home")
            model.Home(true);
        else if (head == "S-End")
            model.End(true);
        else if (head == "Cut")
            out.clipboard = Ascii(model.Cut());
        else if (head == "Copy")
            out.clipboard = Ascii(model.SelectedText());
        else if (head == "Paste") {
            if (model.Paste(U32(arg)) == KeyResult::Refused)
                ++out.beeps;
        } else if (head == "Set")
            model.SetText(U32(arg));
        else
            ADD_FAILURE() << "unknown key {" << token << "}";
    }
    return out;
}

}  // namespace replay
