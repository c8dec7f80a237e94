// The fingerprints of the shapes that cross into the details module: the compiler's
// spelling of a type, the check that a struct's table names every member, and types that
// share a size but not a meaning told apart.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "details/api/Fingerprint.h"

namespace {

// Mark sits in the room Count leaves before Value's alignment: a table without it still
// covers the struct's bytes as far as places and sizes go.
struct Sample {
    std::int32_t Count = 0;
    char Mark = 0;
    double Value = 0;
};

using details::abi::NamesEveryMember;
using details::abi::Spelling;
using details::abi::TypeFingerprint;

constexpr auto kCount = TALLIMER_ABI_MEMBER(Sample, Count);
constexpr auto kMark = TALLIMER_ABI_MEMBER(Sample, Mark);
constexpr auto kValue = TALLIMER_ABI_MEMBER(Sample, Value);

}  // namespace

TEST(Fingerprint, SpellsTypesAsTheCompilerNamesThem)
{
    EXPECT_EQ(Spelling<double>(), "double");
    EXPECT_EQ(Spelling<const Sample&>(), "const {anonymous}::Sample&");
    EXPECT_EQ(Spelling<bool (*)(char, double)>(), "bool (*)(char, double)");
    EXPECT_NE(Spelling<std::int32_t>(), Spelling<std::int64_t>());
}

TEST(Fingerprint, TableMustNameEveryMemberOnce)
{
    static_assert(details::abi::MemberCount<Sample>() == 3);
    static_assert(NamesEveryMember<Sample>(std::array{kCount, kMark, kValue}));
    // In another order: the struct's members moved still build.
    static_assert(NamesEveryMember<Sample>(std::array{kValue, kCount, kMark}));
    // One left out, even the one in the padding; one twice in place of another.
    static_assert(!NamesEveryMember<Sample>(std::array{kCount, kValue}));
    static_assert(!NamesEveryMember<Sample>(std::array{kCount, kMark}));
    static_assert(!NamesEveryMember<Sample>(std::array{kCount, kMark, kMark}));
    // An entry whose place overlaps another's.
    constexpr details::abi::Member kWide{"Wide", 0, 8, 0};
    static_assert(!NamesEveryMember<Sample>(std::array{kWide, kMark, kValue}));
    EXPECT_EQ(kMark.Offset, offsetof(Sample, Mark));
    EXPECT_EQ(kMark.Name, "Mark");
}

TEST(Fingerprint, TellsApartTypesOfTheSameSize)
{
    static_assert(sizeof(double) == sizeof(std::int64_t) && sizeof(char32_t) == sizeof(unsigned int));
    EXPECT_NE(TypeFingerprint<double>(), TypeFingerprint<std::int64_t>());
    EXPECT_NE(TypeFingerprint<char32_t>(), TypeFingerprint<unsigned int>());
    // Function pointers all have one size: their signatures tell them apart.
    EXPECT_NE(TypeFingerprint<bool (*)(std::int32_t)>(), TypeFingerprint<bool (*)(std::int64_t)>());
    EXPECT_NE(TypeFingerprint<void (*)(int)>(), TypeFingerprint<void (*)(int, int)>());
    EXPECT_NE(TypeFingerprint<void (*)(const std::string&)>(), TypeFingerprint<void (*)(std::string)>());
    EXPECT_EQ(TypeFingerprint<double>(), TypeFingerprint<double>());
}

TEST(Fingerprint, HashesTextsAsTheyAreCut)
{
    using details::abi::HashText;
    EXPECT_NE(HashText("c", HashText("ab")), HashText("bc", HashText("a")));
    EXPECT_EQ(HashText("bc", HashText("a")), HashText("bc", HashText("a")));
}
