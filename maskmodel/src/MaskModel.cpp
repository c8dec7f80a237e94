/*
 * Implements the masked field. The constructor turns the mask into one Kind and one literal per
 * position and fills the text with blanks and literals; after that, operations change only
 * editable positions of m_text and the anchor/active pair. Every selection change ends in
 * PlaceCursor or Normalise, which turn a range of zero or one position into the one-position
 * cursor on an editable position, or into the empty selection after the end. Typing, Delete and
 * Backspace set m_modified, while SetText, Escape and FocusEnter copy between m_text and m_restore
 * and clear it. Paste replays its characters through Type.
 */
#include "maskmodel/MaskModel.h"

#include <algorithm>
#include <stdexcept>

namespace maskmodel {

namespace {

// A blank is always stored as a space, whatever the mask's blank character. ShownText swaps the
// blank character in only for drawing.
constexpr char32_t kBlank = U' ';  // how a blank position is stored

bool IsDigit(char32_t c)
{
    // Only ASCII digits count, so other Unicode digits are refused.
    return c >= U'0' && c <= U'9';
}

}  // namespace

MaskModel::MaskModel(std::u32string_view mask, char32_t point) : m_point(point)
{
    // Each mask character before the first ";" adds at most one position, and "!", "<" and ">" add
    // none. For example, "!##.99;1;_" gives five positions: two OptionalSigned, a Point and two
    // OptionalDigit, with right alignment and blank "_".
    std::size_t i = 0;
    for (; i < mask.size(); ++i) {
        const char32_t c = mask[i];
        if (c == U';')
            break;
        switch (c) {
        case U'\\':
            // A trailing backslash with nothing after it adds no position.
            if (i + 1 < mask.size()) {
                ++i;
                m_kinds.push_back(Kind::Literal);
                m_literals.push_back(mask[i]);
            }
            break;
        case U'!':
            m_rightAlign = true;
            break;
        case U'<':
        case U'>':
            break;
        case U'#':
            m_kinds.push_back(Kind::OptionalSigned);
            m_literals.push_back(0);
            break;
        case U'9':
            m_kinds.push_back(Kind::OptionalDigit);
            m_literals.push_back(0);
            break;
        case U'0':
            m_kinds.push_back(Kind::RequiredDigit);
            m_literals.push_back(0);
            break;
        case U'.':
            m_kinds.push_back(Kind::Point);
            m_literals.push_back(0);
            break;
        case U'L':
        case U'l':
        case U'A':
        case U'a':
        case U'C':
        case U'c':
            throw std::invalid_argument("mask: letter positions are not supported");
        default:
            m_kinds.push_back(Kind::Literal);
            m_literals.push_back(c);
            break;
        }
    }
    // i is below mask.size() only when the loop stopped at a ";".
    if (i < mask.size()) {
        // ";<save literals>;<blank>"
        const std::u32string_view rest = mask.substr(i + 1);
        // Without a second ";", find gives npos, substr takes the whole rest as the save flag, and
        // no blank character is read.
        const std::size_t semi = rest.find(U';');
        const std::u32string_view save = rest.substr(0, semi);
        // Only exactly "0" is rejected; "1", an empty value or any other text is accepted.
        if (save == U"0")
            throw std::invalid_argument("mask: texts without their literals are not supported");
        // The blank is the one character after the second ";". When nothing follows it, the
        // default "_" stays.
        if (semi != std::u32string_view::npos && semi + 1 < rest.size())
            m_blank = rest[semi + 1];
    }

    // Literals get their character and Point positions get the point given. So "##.99" with a
    // comma point starts as "  ,  ".
    m_text.assign(Length(), kBlank);
    for (std::size_t pos = 0; pos < Length(); ++pos)
        if (IsLiteral(pos))
            m_text[pos] = m_kinds[pos] == Kind::Point ? m_point : m_literals[pos];
    m_restore = m_text;
    PlaceCursor(0);
}

// --- The mask ------------------------------------------------------------------------

bool MaskModel::IsLiteral(std::size_t pos) const
{
    // Point counts as literal here, so typing, blanking and cursor moves skip it. A position past
    // the end is neither literal nor required.
    return pos < Length() && (m_kinds[pos] == Kind::Literal || m_kinds[pos] == Kind::Point);
}

bool MaskModel::IsRequired(std::size_t pos) const
{
    return pos < Length() && m_kinds[pos] == Kind::RequiredDigit;
}

bool MaskModel::Accepts(std::size_t pos, char32_t c) const
{
    if (pos >= Length())
        return false;
    switch (m_kinds[pos]) {
    case Kind::OptionalSigned:
        // A space is accepted on "#" and stored as a blank, so typing it clears that position.
        return IsDigit(c) || c == U' ' || c == U'+' || c == U'-';
    case Kind::OptionalDigit:
    case Kind::RequiredDigit:
        return IsDigit(c);
    case Kind::Literal:
    case Kind::Point:
        return false;
    }
    return false;
}

void MaskModel::SetPointChar(char32_t point)
{
    // Only Point positions change, in both texts; Modified and the selection are left as they are.
    m_point = point;
    for (std::size_t pos = 0; pos < Length(); ++pos)
        if (m_kinds[pos] == Kind::Point)
            m_text[pos] = m_restore[pos] = point;
}

// --- Texts ---------------------------------------------------------------------------

std::u32string MaskModel::ShownText() const
{
    std::u32string shown = m_text;
    for (std::size_t pos = 0; pos < Length(); ++pos)
        if (IsEditable(pos) && shown[pos] == kBlank)
            shown[pos] = m_blank;
    return shown;
}

std::u32string MaskModel::Normalized(std::u32string_view text) const
{
    const std::size_t n = Length();
    // Starts from the current text with every editable position blanked, so literals and the point
    // keep their stored characters.
    std::u32string result = m_text;
    for (std::size_t pos = 0; pos < n; ++pos)
        if (IsEditable(pos))
            result[pos] = kBlank;

    auto put = [&](std::size_t pos, char32_t c) {
        // A space, the blank character or a character the position refuses leaves the position
        // blank.
        if (c != U' ' && c != m_blank && Accepts(pos, c))
            result[pos] = c;
    };

    // A text of the exact length is placed position by position, with no splitting, even where its
    // literals differ.
    if (text.size() == n) {
        for (std::size_t pos = 0; pos < n; ++pos)
            if (IsEditable(pos))
                put(pos, text[pos]);
        return result;
    }

    // Split at the literals and align each part in the positions before its literal.
    std::size_t t = 0;
    std::size_t pos = 0;
    // Each round takes the run of editable positions up to the next literal, cuts text at the next
    // occurrence of that literal, and aligns the piece in the run. Example: mask "!##.99" with
    // text "4.5" puts "4" at position 1 and "5" at 4, giving " 4. 5".
    while (true) {
        std::size_t end = pos;
        while (end < n && IsEditable(end))
            ++end;
        std::u32string_view piece;
        if (end < n) {
            // result[end] is the literal as stored, so with a comma point the text must contain
            // "," to split there. A "." then stays inside the piece, where it is refused character
            // by character.
            const std::size_t found = text.find(result[end], t);
            if (found == std::u32string_view::npos) {
                piece = text.substr(t);
                // When the literal is not found, the rest fills this run and later runs stay
                // blank, because t is now at the end.
                t = text.size();
            } else {
                piece = text.substr(t, found - t);
                t = found + 1;
            }
        } else {
            piece = text.substr(t);
            t = text.size();
        }
        const std::size_t width = end - pos;
        if (piece.size() > width)
            piece = m_rightAlign ? piece.substr(piece.size() - width) : piece.substr(0, width);
        // With right alignment, a short piece ends on the run's last position.
        const std::size_t first = m_rightAlign ? end - piece.size() : pos;
        for (std::size_t k = 0; k < piece.size(); ++k)
            put(first + k, piece[k]);
        if (end >= n)
            break;
        pos = end + 1;
    }
    return result;
}

bool MaskModel::SetText(std::u32string_view text)
{
    std::u32string next = Normalized(text);
    // An equal result leaves the selection, the restore text and Modified untouched.
    if (next == m_text)
        return false;
    m_text = std::move(next);
    m_restore = m_text;
    m_modified = false;
    PlaceCursor(0);
    return true;
}

// --- Selection -----------------------------------------------------------------------

Selection MaskModel::GetSelection() const
{
    // The anchor may lie on either side of the active end.
    const std::size_t lo = std::min(m_anchor, m_active);
    const std::size_t hi = std::max(m_anchor, m_active);
    return {lo, hi - lo};
}

std::size_t MaskModel::NextEditable(std::size_t from) const
{
    while (from < Length() && IsLiteral(from))
        ++from;
    // A from value past the end is clamped to Length().
    return std::min(from, Length());
}

std::optional<std::size_t> MaskModel::PrevEditable(std::size_t before) const
{
    before = std::min(before, Length());
    while (before > 0) {
        --before;
        if (IsEditable(before))
            return before;
    }
    return std::nullopt;
}

void MaskModel::PlaceCursor(std::size_t pos)
{
    // A cursor is stored as anchor p and active p + 1. With no editable position at or after pos,
    // both ends go to Length(), the empty selection after the end.
    const std::size_t p = NextEditable(pos);
    if (p >= Length()) {
        m_anchor = m_active = Length();
    } else {
        m_anchor = p;
        m_active = p + 1;
    }
}

bool MaskModel::IsCursor() const
{
    return GetSelection().length <= 1;
}

void MaskModel::Normalise()
{
    // Clamps both ends. A selection of zero or one position then becomes a cursor, so a
    // one-position selection never rests on a literal.
    m_anchor = std::min(m_anchor, Length());
    m_active = std::min(m_active, Length());
    const Selection sel = GetSelection();
    if (sel.length <= 1)
        PlaceCursor(sel.start);
}

void MaskModel::SetSelection(std::size_t start, std::size_t length)
{
    m_anchor = std::min(start, Length());
    // Written so that start + length cannot overflow: a length beyond the remaining positions
    // stops at Length(). For example, (2, SIZE_MAX) on five positions gives [2,5).
    m_active = length > Length() - m_anchor ? Length() : m_anchor + length;
    Normalise();
}

void MaskModel::SelectAll()
{
    m_anchor = 0;
    m_active = Length();
    Normalise();
}

void MaskModel::ClickAt(std::size_t pos)
{
    PlaceCursor(std::min(pos, Length()));
}

// Both ends are included, so the end on the far side goes one past its position. Dragging from 3
// back to 1 gives anchor 4 and active 1, which selects [1,4).
void MaskModel::DragTo(std::size_t pressed, std::size_t current)
{
    pressed = std::min(pressed, Length());
    current = std::min(current, Length());
    if (pressed <= current) {
        m_anchor = pressed;
        m_active = std::min(current + 1, Length());
    } else {
        m_anchor = std::min(pressed + 1, Length());
        m_active = current;
    }
    Normalise();
}

void MaskModel::Extend(int direction)
{
    const std::size_t n = Length();
    // From a cursor, the anchor is first put on the far side of the cursor's position. At the end,
    // Shift+Right does nothing, while Shift+Left steps back from Length().
    if (IsCursor()) {
        if (AtEnd()) {
            if (direction > 0)
                return;
        } else {
            // The cursor's own position stays selected whichever way the selection grows.
            const std::size_t p = GetSelection().start;
            m_anchor = direction > 0 ? p : p + 1;
            m_active = direction > 0 ? p + 1 : p;
        }
    }
    // Step the active end over one position, and over the literal too if it was one.
    if (direction > 0 && m_active < n) {
        const std::size_t crossed = m_active++;
        if (IsLiteral(crossed) && m_active < n)
            ++m_active;
    } else if (direction < 0 && m_active > 0) {
        const std::size_t crossed = --m_active;
        if (IsLiteral(crossed) && m_active > 0)
            --m_active;
    }
    // If the selection shrank back to one position, it becomes a cursor again.
    Normalise();
}

// --- Keys ----------------------------------------------------------------------------

void MaskModel::BlankRange(std::size_t begin, std::size_t end)
{
    // Literal positions inside the range keep their character.
    for (std::size_t pos = begin; pos < end && pos < Length(); ++pos)
        if (IsEditable(pos))
            m_text[pos] = kBlank;
}

bool MaskModel::BlankSelection()
{
    const Selection sel = GetSelection();
    // A cursor is not blanked here; Delete and Backspace handle that case themselves.
    if (sel.length <= 1)
        return false;
    BlankRange(sel.start, sel.start + sel.length);
    m_modified = true;
    PlaceCursor(sel.start);
    return true;
}

KeyResult MaskModel::KeyChar(char32_t c)
{
    return Type(c, true);
}

KeyResult MaskModel::Type(char32_t c, bool fullStopFindsPoint)
{
    // The selection is blanked even if the character is then refused; Modified is set by that
    // blanking.
    BlankSelection();
    if (AtEnd())
        return KeyResult::Refused;
    const std::size_t p = GetSelection().start;
    // p is editable, because a cursor only ever rests on an editable position.
    if (Accepts(p, c)) {
        m_text[p] = c;  // a space is the blank
        m_modified = true;
        PlaceCursor(p + 1);
        return KeyResult::Accepted;
    }
    // Only the nearest literal at or after the cursor is matched, never a later one.
    std::size_t literal = p;
    while (literal < Length() && !IsLiteral(literal))
        ++literal;
    // The key of the mask's own point still finds a point that is shown as another
    // character (a decimal comma), as the point key does where it is shown as ".".
    const bool point = fullStopFindsPoint && c == U'.' && literal < Length() && m_kinds[literal] == Kind::Point;
    // m_text holds the point as the point character. So with a comma point, "," moves past it, and
    // so does "." when typed through KeyChar.
    if (literal < Length() && (m_text[literal] == c || point)) {
        PlaceCursor(literal + 1);
        return KeyResult::Moved;
    }
    return KeyResult::Refused;
}

void MaskModel::Delete()
{
    // After the end there is no position to blank. The cursor does not move after a blank.
    if (BlankSelection() || AtEnd())
        return;
    m_text[GetSelection().start] = kBlank;
    m_modified = true;
}

void MaskModel::Backspace()
{
    if (BlankSelection())
        return;
    // From after the end, the last editable position is blanked.
    const std::size_t from = AtEnd() ? Length() : GetSelection().start;
    // With nothing editable before, nothing changes and Modified stays as it was.
    if (const auto prev = PrevEditable(from)) {
        m_text[*prev] = kBlank;
        m_modified = true;
        PlaceCursor(*prev);
    }
}

void MaskModel::Left(bool extend)
{
    if (extend)
        return Extend(-1);
    const Selection sel = GetSelection();
    if (sel.length > 1)
        return PlaceCursor(sel.start);
    // On the first editable position there is no earlier one, so the cursor stays.
    if (const auto prev = PrevEditable(AtEnd() ? Length() : sel.start))
        PlaceCursor(*prev);
}

void MaskModel::Right(bool extend)
{
    if (extend)
        return Extend(+1);
    const Selection sel = GetSelection();
    // Collapses to the position after the selection, or to the next editable position past a
    // literal.
    if (sel.length > 1)
        return PlaceCursor(sel.start + sel.length);
    if (!AtEnd())
        PlaceCursor(sel.start + 1);
}

void MaskModel::Home(bool extend)
{
    if (!extend)
        return PlaceCursor(0);
    if (IsCursor())
        m_anchor = AtEnd() ? Length() : GetSelection().start + 1;
    m_active = 0;
    Normalise();
}

void MaskModel::End(bool extend)
{
    if (!extend) {
        // Without Shift, End goes to the empty selection after the last position, not to a cursor
        // on it.
        m_anchor = m_active = Length();
        return;
    }
    if (IsCursor())
        m_anchor = AtEnd() ? Length() : GetSelection().start;
    m_active = Length();
    Normalise();
}

bool MaskModel::Escape()
{
    // When the field is unmodified, nothing changes, the cursor included.
    if (!m_modified)
        return false;
    m_text = m_restore;
    m_modified = false;
    PlaceCursor(0);
    return true;
}

std::optional<std::size_t> MaskModel::FirstUnfilledRequired() const
{
    for (std::size_t pos = 0; pos < Length(); ++pos)
        if (IsRequired(pos) && m_text[pos] == kBlank)
            return pos;
    return std::nullopt;
}

std::optional<std::size_t> MaskModel::Validate()
{
    // An unchanged field passes even with blank required positions, which FirstUnfilledRequired
    // would report.
    if (!m_modified)
        return std::nullopt;
    const auto unfilled = FirstUnfilledRequired();
    if (unfilled)
        PlaceCursor(*unfilled);
    return unfilled;
}

// --- Clipboard -----------------------------------------------------------------------

std::u32string MaskModel::SelectedText() const
{
    const Selection sel = GetSelection();
    // After the end the length is 0, and substr at Length() gives an empty string.
    return m_text.substr(sel.start, sel.length);
}

std::u32string MaskModel::Cut()
{
    std::u32string copied = SelectedText();
    // On a cursor, Delete blanks its one position, so Cut also blanks the copied character.
    Delete();
    return copied;
}

KeyResult MaskModel::Paste(std::u32string_view text)
{
    // A text copied from a line usually brings its line end along.
    while (!text.empty() && (text.back() == U'\n' || text.back() == U'\r'))
        text.remove_suffix(1);
    bool refused = false;
    // The literals that the last written character made the cursor step over.
    std::size_t steppedFrom = Length();
    std::size_t steppedTo = Length();
    // Example: "12.50" into "##.99" from position 0. The "2" on 1 steps over the point, recording
    // [2,3); the "." is found there and skipped; "5" and "0" fill 3 and 4.
    for (const char32_t c : text) {
        BlankSelection();
        const std::size_t p = GetSelection().start;
        // Only literals crossed by the character just before count; any other character resets the
        // range below.
        if (steppedFrom < steppedTo
            && m_text.substr(steppedFrom, steppedTo - steppedFrom).find(c) != std::u32string::npos) {
            steppedFrom = steppedTo = Length();  // "12.50": the point was passed already
            continue;
        }
        steppedFrom = steppedTo = Length();
        // A blank clears any editable position, even a "9" or "0" that would refuse a space when
        // typed.
        if (!AtEnd() && (c == U' ' || c == m_blank)) {
            // A blank of a copied field text: unfilled, whatever the position.
            m_text[p] = kBlank;
            m_modified = true;
            PlaceCursor(p + 1);
        } else if (const KeyResult result = Type(c, false); result == KeyResult::Refused) {
            refused = true;
            continue;
        } else if (result == KeyResult::Moved) {
            // Moved means the literal was typed itself, so no range is recorded.
            continue;
        }
        const std::size_t now = AtEnd() ? Length() : GetSelection().start;
        // The cursor jumped more than one position, so literals lay between p and now.
        if (now > p + 1) {
            steppedFrom = p + 1;
            steppedTo = now;
        }
    }
    // One refused character makes the whole paste Refused, though the other characters stay
    // applied.
    return refused ? KeyResult::Refused : KeyResult::Accepted;
}

// --- Focus ---------------------------------------------------------------------------

void MaskModel::FocusEnter(bool autoSelect)
{
    m_restore = m_text;
    m_modified = false;
    // Without autoSelect the selection is left as it was, for the click to place.
    if (autoSelect)
        SelectAll();
}

}  // namespace maskmodel
