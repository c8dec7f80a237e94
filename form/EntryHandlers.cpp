// The numeric fields keep their text in canonical fixed-point form: rewritten when the
// decimal separator is typed (before the field applies it) and every time they are left.

#include <string_view>

#include "platform/runtime/Regional.h"
#include "Setup.h"
#include "entry/Conversion.h"

namespace {

// These are printf-style widths with two decimals: five characters for the rate fields and
// fourteen for the one amount field.
constexpr std::string_view kRate = "%5.2f";
constexpr std::string_view kAmount = "%14.2f";

// The decimal separator is read from the regional settings at each call, so a change in the
// settings takes effect at the next rewrite.
void rewrite(TMaskEdit* field, std::string_view format)
{
    field->SetText(ReformatFieldText(field->Text(), format, CurrentRegionalSettings().DecimalSep));
}

// Only the separator key triggers a rewrite, and every other key passes untouched. The handler's
// Key is passed on by value and is never changed here, so after the rewrite the field still
// receives the separator itself.
void rewriteOnDecimalKey(TMaskEdit* field, char32_t key, std::string_view format)
{
    if (key == CurrentRegionalSettings().DecimalSep)
        rewrite(field, format);
}

}  // namespace

// These handlers differ only in the field and the format. MaskEdit13 alone takes the amount
// format, and MaskEdit9 and MaskEdit10 have no handlers here.
void TSetup::MaskEdit1KeyPress(QObject*, char32_t& Key)
{
    rewriteOnDecimalKey(MaskEdit1, Key, kRate);
}
void TSetup::MaskEdit2KeyPress(QObject*, char32_t& Key)
{
    rewriteOnDecimalKey(MaskEdit2, Key, kRate);
}
void TSetup::MaskEdit3KeyPress(QObject*, char32_t& Key)
{
    rewriteOnDecimalKey(MaskEdit3, Key, kRate);
}
void TSetup::MaskEdit4KeyPress(QObject*, char32_t& Key)
{
    rewriteOnDecimalKey(MaskEdit4, Key, kRate);
}
void TSetup::MaskEdit5KeyPress(QObject*, char32_t& Key)
{
    rewriteOnDecimalKey(MaskEdit5, Key, kRate);
}
void TSetup::MaskEdit6KeyPress(QObject*, char32_t& Key)
{
    rewriteOnDecimalKey(MaskEdit6, Key, kRate);
}
void TSetup::MaskEdit7KeyPress(QObject*, char32_t& Key)
{
    rewriteOnDecimalKey(MaskEdit7, Key, kRate);
}
void TSetup::MaskEdit8KeyPress(QObject*, char32_t& Key)
{
    rewriteOnDecimalKey(MaskEdit8, Key, kRate);
}
void TSetup::MaskEdit11KeyPress(QObject*, char32_t& Key)
{
    rewriteOnDecimalKey(MaskEdit11, Key, kRate);
}
void TSetup::MaskEdit12KeyPress(QObject*, char32_t& Key)
{
    rewriteOnDecimalKey(MaskEdit12, Key, kRate);
}
void TSetup::MaskEdit13KeyPress(QObject*, char32_t& Key)
{
    rewriteOnDecimalKey(MaskEdit13, Key, kAmount);
}

// Leaving a field always rewrites it, even if its text is unchanged.
void TSetup::MaskEdit1Exit(QObject*)
{
    rewrite(MaskEdit1, kRate);
}
void TSetup::MaskEdit2Exit(QObject*)
{
    rewrite(MaskEdit2, kRate);
}
void TSetup::MaskEdit3Exit(QObject*)
{
    rewrite(MaskEdit3, kRate);
}
void TSetup::MaskEdit4Exit(QObject*)
{
    rewrite(MaskEdit4, kRate);
}
void TSetup::MaskEdit5Exit(QObject*)
{
    rewrite(MaskEdit5, kRate);
}
void TSetup::MaskEdit6Exit(QObject*)
{
    rewrite(MaskEdit6, kRate);
}
void TSetup::MaskEdit7Exit(QObject*)
{
    rewrite(MaskEdit7, kRate);
}
void TSetup::MaskEdit8Exit(QObject*)
{
    rewrite(MaskEdit8, kRate);
}
void TSetup::MaskEdit11Exit(QObject*)
{
    rewrite(MaskEdit11, kRate);
}
void TSetup::MaskEdit12Exit(QObject*)
{
    rewrite(MaskEdit12, kRate);
}
void TSetup::MaskEdit13Exit(QObject*)
{
    rewrite(MaskEdit13, kAmount);
}
