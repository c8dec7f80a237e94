// Whatever the keys, clicks, selections, pastes and writes, a field text keeps its length,
// its literals in place, and on every editable position a blank or a character that the
// position accepts; the selection stays inside the text and the cursor off the literals.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "maskmodel/MaskModel.h"

namespace {

using maskmodel::MaskModel;

// One mask setup for the parameterised test: the mask and point given to MaskModel's constructor,
// and the literal layout its text is checked against.
struct Field {
    const char32_t* mask;
    char32_t point;
    std::u32string literals;  // the text's literal positions, as in an empty field
};

// Checks each rule from the file's heading against the model's current state and tags each failure
// with the step history. An ASSERT_* failure here returns only from this helper, so the caller has
// to test HasFatalFailure itself to stop the run.
void ExpectInvariant(const MaskModel& model, const Field& field, const std::string& history)
{
    const std::u32string text = model.Text();
    const std::u32string shown = model.ShownText();
    // The length is fixed by the literal layout, so for a rate field the text, the shown text and
    // the restore text must each stay five characters long after any step.
    ASSERT_EQ(text.size(), field.literals.size()) << history;
    ASSERT_EQ(shown.size(), text.size()) << history;
    ASSERT_EQ(model.RestoreText().size(), text.size()) << history;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (model.IsLiteral(pos)) {
            ASSERT_EQ(text[pos], field.literals[pos]) << "literal moved at " << pos << ": " << history;
            ASSERT_EQ(model.RestoreText()[pos], field.literals[pos]) << history;
            ASSERT_EQ(shown[pos], text[pos]) << history;
        } else {
            // An editable position holds either a space, meaning unfilled, or a character that
            // Accepts admits at that position.
            ASSERT_TRUE(text[pos] == U' ' || model.Accepts(pos, text[pos])) << pos << ": " << history;
            // The shown text differs from Text only at unfilled positions, where the space becomes
            // BlankChar.
            ASSERT_EQ(shown[pos], text[pos] == U' ' ? model.BlankChar() : text[pos]) << history;
        }
    }
    // An empty selection may only be the cursor after the last position, e.g. {5, 0} in a rate
    // field. A selection one long is the cursor on a position, and that position must be editable.
    const auto sel = model.GetSelection();
    ASSERT_LE(sel.start + sel.length, text.size()) << history;
    if (sel.length == 0) {
        ASSERT_EQ(sel.start, text.size()) << "an empty selection rests only after the end: " << history;
    }
    if (sel.length == 1) {
        ASSERT_FALSE(model.IsLiteral(sel.start)) << "cursor on a literal: " << history;
    }
}

class Invariant : public testing::TestWithParam<Field> {};

TEST_P(Invariant, HoldsAfterAnySequence)
{
    const Field& field = GetParam();
    // Digits, a space, both signs, point, comma, underscore, a letter and one non-ASCII character,
    // with the field's own point appended, so every run meets both accepted and refused input.
    const std::u32string alphabet = std::u32string(U"0123456789 +-._,aZ\u066B") + field.point;
    // A fixed seed makes a failing history repeat on the next run.
    std::mt19937 random(20240611);
    // pick(n) draws uniformly from 0 to n inclusive, so pick(1) is a random 0 or 1 flag and pick(n
    // + 2) can reach two places past the end of the text.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(random); };
    auto someText = [&] {
        std::u32string text;
        // The length runs from zero to three more than the field, so pastes and writes also meet
        // empty and overlong text.
        const std::size_t length = pick(field.literals.size() + 3);
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(alphabet[pick(alphabet.size() - 1)]);
        return text;
    };

    // Each of the 300 runs starts from a fresh model, drives it through 60 random steps and checks
    // the invariant after every step.
    for (int run = 0; run < 300; ++run) {
        MaskModel model(field.mask, field.point);
        std::string history;
        for (int step = 0; step < 60; ++step) {
            const std::size_t n = model.Length();
            // pick(17) yields 0 to 17, one value per case; cases 0 to 3 all type a character, so
            // typing takes four of the eighteen draws.
            switch (pick(17)) {
            case 0:
            case 1:
            case 2:
            case 3: {
                const char32_t c = alphabet[pick(alphabet.size() - 1)];
                model.KeyChar(c);
                // A non-ASCII character is recorded as '?' so the history stays printable.
                history += c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string("?");
                break;
            }
            case 4:
                model.Delete();
                history += "{Del}";
                break;
            case 5:
                model.Backspace();
                history += "{BS}";
                break;
            case 6:
                model.Left(pick(1));
                history += "{Left}";
                break;
            case 7:
                model.Right(pick(1));
                history += "{Right}";
                break;
            case 8:
                model.Home(pick(1));
                history += "{Home}";
                break;
            case 9:
                model.End(pick(1));
                history += "{End}";
                break;
            case 10:
                model.ClickAt(pick(n + 2));
                history += "{Click}";
                break;
            case 11:
                model.SetSelection(pick(n + 2), pick(n + 2));
                history += "{Sel}";
                break;
            case 12:
                model.DragTo(pick(n + 2), pick(n + 2));
                history += "{Drag}";
                break;
            case 13:
                model.Paste(someText());
                history += "{Paste}";
                break;
            case 14:
                model.Cut();
                history += "{Cut}";
                break;
            case 15:
                model.SetText(someText());
                history += "{Set}";
                break;
            case 16:
                model.Escape();
                history += "{Esc}";
                break;
            case 17:
                if (pick(1))
                    model.FocusEnter(pick(1));
                else
                    model.Validate();
                history += "{Focus/Enter}";
                break;
            }
            ExpectInvariant(model, field, history);
            // A fatal failure inside ExpectInvariant only leaves the helper; returning here stops
            // the test at the first broken step instead of piling up failures.
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllMasks, Invariant,
                         testing::Values(Field{U"!##.99;1;_", U'.', U"  .  "}, Field{U"!##.99;1;_", U',', U"  ,  "},
                                         Field{U"!###########.99;1;_", U'.', U"           .  "},
                                         Field{U"!###########.99;1;_", U',', U"           ,  "},
                                         Field{U"!00;1;_", U'.', U"  "}),
                         [](const auto& info) {
                             // Names each instance by its literal layout length, 5 for rate, 14
                             // for amount and anything else for age, plus its point, e.g.
                             // rate_with_comma.
                             const std::string kind = info.param.literals.size() == 5    ? "rate"
                                                      : info.param.literals.size() == 14 ? "amount"
                                                                                         : "age";
                             return kind + (info.param.point == U',' ? "_with_comma" : "_with_point");
                         });

}  // namespace
