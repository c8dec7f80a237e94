// The masked field's model under any sequence of keys, clicks, drags, selections, pastes,
// cuts, writes and focus changes on each of the window's masks: its text always
// has the field's length with the point in its place, every position holds what it
// accepts or a blank, the selection stays inside the field, and nothing throws.

#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "fields/Inputs.h"
#include "maskmodel/MaskModel.h"

namespace {

using maskmodel::MaskModel;

// One field of each kind the window has, with the mask and length the form gives it
// (fields/Inputs.h), and the point where the kind's limits have decimals.
struct Field {
    std::u32string mask;
    std::size_t length;
    std::size_t point;  // the point's position, npos for none
};

// Takes the first description of each kind and skips later ones, so a kind that several inputs
// share appears once, and that first input's limits alone decide where its point goes.
std::vector<Field> WindowFields()
{
    std::vector<Field> all;
    std::vector<fields::Kind> seen;
    for (const fields::InputDescription& input : fields::kDescriptions) {
        if (std::find(seen.begin(), seen.end(), input.Kind) != seen.end())
            continue;
        seen.push_back(input.Kind);
        const fields::FieldMask mask = fields::MaskOf(input.Kind);
        std::u32string wide;
        // Each byte of the C-string mask is widened through unsigned char, so a byte above 0x7F
        // becomes U+0080 to U+00FF rather than a sign-extended value.
        for (const char* c = mask.EditMask; *c; ++c)
            wide += static_cast<char32_t>(static_cast<unsigned char>(*c));
        const std::size_t length = static_cast<std::size_t>(mask.Length);
        const int decimals = input.Limits.Decimals;
        // Example: a length of 8 with 2 decimals puts the point at 5, leaving positions 6 and 7
        // for the decimals; without decimals the point is npos, which no position in CheckShape
        // equals.
        all.push_back({wide, length, decimals > 0 ? length - decimals - 1 : std::u32string::npos});
    }
    return all;
}

// Bytes below 0x80 pick from the sixteen-entry alphabet, 0x80 to 0x9F give the model's own point,
// 0xA0 to 0xEF give the ASCII character b & 0x7F, and 0xF0 up go to fuzz::WideChar.
char32_t Char(fuzz::Input& in, char32_t point)
{
    static constexpr char32_t alphabet[] = {U'0', U'1', U'5', U'9',  U' ', U'+', U'-', U'.',
                                            U',', U'_', U'a', U'\t', U'3', U'7', U'-', U' '};
    std::uint8_t b = in.Byte();
    if (b < 0x80)
        return alphabet[b % 16];
    if (b < 0xA0)
        return point;
    return b < 0xF0 ? static_cast<char32_t>(b & 0x7F) : fuzz::WideChar(b);
}

std::u32string Text(fuzz::Input& in, char32_t point)
{
    // At most 19 characters, fewer once the input runs out.
    std::u32string t;
    for (std::size_t n = in.Byte() % 20; n > 0 && !in.Empty(); --n)
        t += Char(in, point);
    return t;
}

void CheckShape(const MaskModel& m, const Field& f, const std::u32string& text, const char* what)
{
    const std::string where = std::string(what) + " on " + fuzz::Utf8(f.mask) + ": '" + fuzz::Utf8(text) + "'";
    fuzz::Check(text.size() == f.length, "length " + std::to_string(text.size()) + " after " + where);
    for (std::size_t i = 0; i < f.length; ++i) {
        // The point's position must hold exactly the model's point character; every other position
        // holds a blank or what Accepts allows there.
        if (i == f.point) {
            fuzz::Check(text[i] == m.PointChar(), "point out of place after " + where);
        } else {
            fuzz::Check(text[i] == U' ' || m.Accepts(i, text[i]),
                        "position " + std::to_string(i) + " holds what it refuses after " + where);
        }
    }
}

void CheckModel(const MaskModel& m, const Field& f, const char* what)
{
    CheckShape(m, f, m.Text(), what);
    // The restore text must keep the same shape, since Escape puts it back as the field's text.
    CheckShape(m, f, m.RestoreText(), what);
    fuzz::Check(m.ShownText().size() == f.length, std::string("shown text's length after ") + what);
    const auto s = m.GetSelection();
    // Written as length <= f.length - start, after start <= f.length is known, so the unsigned sum
    // start + length cannot wrap and hide a selection that runs outside.
    fuzz::Check(s.start <= f.length && s.length <= f.length - s.start, std::string("selection outside after ") + what);
    fuzz::Check(m.ActiveEnd() <= f.length && m.AnchorEnd() <= f.length,
                std::string("selection ends outside after ") + what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built once per process, since the descriptions never change between runs.
    static const std::vector<Field> kFields = WindowFields();
    fuzz::Input in(data, size);
    const std::uint8_t head = in.Byte();
    // One byte chooses both the field, by its remainder, and through bit 0x10 whether a comma or a
    // point is the decimal character.
    const Field& f = kFields[head % kFields.size()];
    const char32_t point = head & 0x10 ? U',' : U'.';
    try {
        MaskModel m(f.mask, point);
        CheckModel(m, f, "construction");
        while (!in.Empty()) {
            const std::uint8_t op = in.Byte();
            // The high bit asks the moves and FocusEnter to extend the selection; op % 20 makes
            // cases 0 to 3 give typing four times the weight of each other action, and only 19
            // reaches the default.
            const bool extend = op & 0x80;
            const char* what = "?";
            switch (op % 20) {
            case 0:
            case 1:
            case 2:
            case 3:
                what = "a typed character";
                m.KeyChar(Char(in, m.PointChar()));
                break;
            case 4:
                what = "Delete";
                m.Delete();
                break;
            case 5:
                what = "Backspace";
                m.Backspace();
                break;
            case 6:
                what = "Left";
                m.Left(extend);
                break;
            case 7:
                what = "Right";
                m.Right(extend);
                break;
            case 8:
                what = "Home";
                m.Home(extend);
                break;
            case 9:
                what = "End";
                m.End(extend);
                break;
            case 10: {
                what = "Escape";
                // Read before Escape, which clears the modified state and replaces the text;
                // Escape must report whether there was anything to undo.
                const bool modified = m.Modified();
                const std::u32string restore = m.RestoreText();
                fuzz::Check(m.Escape() == modified, "Escape's result");
                if (modified)
                    fuzz::Check(m.Text() == restore && !m.Modified(), "Escape did not restore");
                break;
            }
            case 11: {
                what = "the check on leaving";
                // No position means the field may be left; a named position must lie inside the
                // field, be required and still be blank.
                const auto blank = m.Validate();
                if (blank)
                    fuzz::Check(*blank < f.length && m.IsRequired(*blank) && m.Text()[*blank] == U' ',
                                "the check names a position that is not a blank required one");
                break;
            }
            case 12: {
                what = "a selection";
                // Positions up to 23 may lie past the end of a field, so SetSelection also gets
                // ends it must keep inside.
                std::size_t a = in.Byte() % 24, b = in.Byte() % 24;
                m.SetSelection(a, b);
                break;
            }
            case 13:
                what = "select all";
                m.SelectAll();
                break;
            case 14:
                what = "a click";
                m.ClickAt(in.Byte() % 24);
                break;
            case 15: {
                what = "a drag";
                std::size_t a = in.Byte() % 24, b = in.Byte() % 24;
                m.DragTo(a, b);
                break;
            }
            case 16: {
                what = "a written text";
                const std::u32string t = Text(in, m.PointChar());
                const std::u32string normalized = m.Normalized(t);
                // Normalized must give the field's length for any text, however long or odd,
                // before SetText takes the same text.
                fuzz::Check(normalized.size() == f.length, "Normalized's length");
                m.SetText(t);
                break;
            }
            case 17:
                what = "a paste";
                m.Paste(Text(in, m.PointChar()));
                break;
            case 18: {
                what = "a cut";
                const std::u32string cut = m.Cut();
                fuzz::Check(cut.size() <= f.length, "cut longer than the field");
                break;
            }
            default:
                what = "entering the field";
                m.FocusEnter(extend);
                break;
            }
            // Every operation is followed by the full check, with what naming the operation in the
            // message of any failure.
            CheckModel(m, f, what);
        }
    } catch (const std::exception& error) {
        fuzz::Fail(std::string("the model threw: ") + error.what());
    }
    return 0;
}
