#pragma once
// The editing rules of a masked entry field, with no window in them: a mask, the text
// shown in it, a selection, and one operation per key. The widget feeds keys, focus and
// clicks in and draws what this model says, so every rule can be checked by replaying keys.
//
// A field text holds one character per position of the mask. Editable positions hold a
// character they accept or a blank (stored as a space, shown as the mask's blank
// character); literal positions always hold their literal. The mask's "." is the point:
// it is shown, stored and typed as the point character given to the model (the regional
// decimal separator), so a decimal-comma field holds "_4,00" where a decimal-point one
// holds "_4.00". No operation can change the text's length or move a literal.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace maskmodel {

// What a typed character did. Refused means: nothing was applied, beep.
enum class KeyResult {
    Accepted,  // written on the cursor's position; the cursor moved on
    Moved,     // equalled the next literal: the cursor jumped past it
    Refused,
};

// Positions [start, start + length). The cursor is a selection of one position; a
// selection of length 0 only ever rests after the last position.
struct Selection {
    std::size_t start = 0;
    std::size_t length = 0;
    friend bool operator==(const Selection&, const Selection&) = default;
};

class MaskModel final {
public:
    // mask: "<edit mask>;<1: literals are part of the text>;<blank character>", for
    // instance "!##.99;1;_". Edit mask characters: "!" right alignment, "#" optional digit,
    // space, "+" or "-", "9" optional digit, "0" required digit, "\" makes the next character
    // a literal, "." the point, "<" and ">" ignored (no position accepts a letter); any other
    // character is a literal. Throws std::invalid_argument for the letter classes
    // (L l A a C c) and for ";0", which no field of the program uses.
    explicit MaskModel(std::u32string_view mask = {}, char32_t point = U'.');

    // --- The mask ----------------------------------------------------------------------
    std::size_t Length() const { return m_kinds.size(); }
    bool IsLiteral(std::size_t pos) const;
    bool IsRequired(std::size_t pos) const;
    // Whether the editable position pos takes c when typed (a space on "#" included).
    bool Accepts(std::size_t pos, char32_t c) const;
    char32_t PointChar() const { return m_point; }
    char32_t BlankChar() const { return m_blank; }
    // Replaces the point in the text and in the text Escape restores; nothing else changes.
    void SetPointChar(char32_t point);

    // --- Texts -------------------------------------------------------------------------
    // The field's text: what is shown, each blank as a space.
    std::u32string Text() const { return m_text; }
    // What the field draws: each blank as the blank character.
    std::u32string ShownText() const;
    // The text that Escape restores.
    std::u32string RestoreText() const { return m_restore; }
    // Whether the user changed the field since it was entered or last written.
    bool Modified() const { return m_modified; }

    // Writes the field's text. A text of the field's length puts each character on its
    // position; a shorter or longer one is split at the literals and each part aligned in
    // its positions ("!": padded with blanks on the left). A space or the blank character is
    // a blank, a character its position does not accept becomes a blank, and literal
    // positions keep their literal. If the result differs from what is shown it replaces it,
    // puts the cursor on the first position, becomes the text Escape restores and clears
    // Modified; otherwise nothing changes, the selection included. Returns whether it
    // replaced the text.
    bool SetText(std::u32string_view text);
    // What SetText would show for text, without writing it.
    std::u32string Normalized(std::u32string_view text) const;

    // --- Selection ---------------------------------------------------------------------
    Selection GetSelection() const;
    // The end of the selection that Shift+arrows move (for drawing the caret).
    std::size_t ActiveEnd() const { return m_active; }
    std::size_t AnchorEnd() const { return m_anchor; }
    bool AtEnd() const { return m_anchor == Length() && m_active == Length(); }
    // Any range: a range of no or one position becomes the cursor on its position, or on
    // the next editable one when it is a literal; positions past the end are cut off.
    void SetSelection(std::size_t start, std::size_t length);
    void SelectAll();
    // The cursor on the clicked position (the next editable one if it is a literal; after
    // the last position if pos is past it).
    void ClickAt(std::size_t pos);
    // A mouse drag from the pressed position to the one under the mouse, both included.
    void DragTo(std::size_t pressed, std::size_t current);

    // --- Keys --------------------------------------------------------------------------
    // A typed character. Over a selection of several positions, those positions first
    // become blanks (literals stay) and the cursor goes to the first of them. Then: a
    // character the cursor's position accepts is written and the cursor steps to the next
    // editable position (past the last: after it); a character equal to the next literal
    // at or after the cursor moves the cursor just past that literal; anything else is
    // refused. "." counts as the point's key even where the point is shown as another
    // character: typed in front of a decimal comma it moves past it and writes nothing.
    KeyResult KeyChar(char32_t c);
    // Blanks the selected positions, or the cursor's position; never closes the text up.
    void Delete();
    // Blanks the selected positions, or moves to the editable position before the cursor
    // and blanks it.
    void Backspace();
    void Left(bool extend = false);
    void Right(bool extend = false);
    void Home(bool extend = false);
    void End(bool extend = false);
    // Escape (and Undo): when Modified, restores the text Escape restores, puts the cursor
    // on the first position and clears Modified. Returns whether it did.
    bool Escape();
    // The check on leaving (also run by Enter): when Modified and a required position is
    // blank, puts the cursor on the first such position and returns it.
    std::optional<std::size_t> Validate();
    // The first blank required position, whether or not the field was changed.
    std::optional<std::size_t> FirstUnfilledRequired() const;

    // --- Clipboard ---------------------------------------------------------------------
    // The selected part of Text() (the cursor's one position; nothing after the end).
    std::u32string SelectedText() const;
    // Copy the selection, then blank it as Delete does.
    std::u32string Cut();
    // Each character of text typed in turn by KeyChar's rules; a refused character is
    // skipped and the rest still applied. Refused if any character was refused. Two
    // allowances let a copied field text paste back as itself: a blank (space or blank
    // character) blanks any editable position and steps on, and a literal that the last
    // written character made the cursor step over is absorbed ("12.50" fills 12.50 without
    // a beep). Line ends at the end of text are dropped. A pasted "." is only the point
    // where the point is "." ("1.234,50" must not put 23 in the decimals).
    KeyResult Paste(std::u32string_view text);

    // --- Focus -------------------------------------------------------------------------
    // The field is entered: the shown text becomes the one Escape restores, Modified is
    // cleared, and with autoSelect (entering other than by a click) the whole text is
    // selected.
    void FocusEnter(bool autoSelect);

private:
    enum class Kind : unsigned char { Literal, Point, OptionalSigned, OptionalDigit, RequiredDigit };

    bool IsEditable(std::size_t pos) const { return !IsLiteral(pos); }
    std::size_t NextEditable(std::size_t from) const;                   // first editable >= from, or Length()
    std::optional<std::size_t> PrevEditable(std::size_t before) const;  // last editable < before
    // KeyChar, and Paste with fullStopFindsPoint false.
    KeyResult Type(char32_t c, bool fullStopFindsPoint);
    void PlaceCursor(std::size_t pos);  // cursor on pos (normalised to an editable position)
    bool IsCursor() const;              // a one-position selection (or after the end)
    bool BlankSelection();              // if several positions are selected; cursor to first
    void BlankRange(std::size_t begin, std::size_t end);
    void Normalise();
    void Extend(int direction);

    std::vector<Kind> m_kinds;
    std::u32string m_literals;  // literal character per position (0 for editable ones)
    bool m_rightAlign = false;
    char32_t m_point = U'.';
    char32_t m_blank = U'_';

    std::u32string m_text;
    std::u32string m_restore;
    bool m_modified = false;
    // The selection as two caret positions in [0, Length()]: the anchor stays put while
    // Shift+arrows move the active end.
    std::size_t m_anchor = 0;
    std::size_t m_active = 0;
};

}  // namespace maskmodel
