#pragma once
// Fingerprints of the shapes that cross between the program and the details module, made
// at compile time: each type by the compiler's own spelling of it, its size and alignment,
// and each struct by a table of its members (name, place, size and type), checked to name
// every member. A member renamed, moved or retyped (even to a type of the same size), or a
// function pointer given another signature, changes the fingerprint.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace details::abi {

inline constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325u;

// FNV-1a over the number's eight bytes, lowest first.
constexpr std::uint64_t HashNumber(std::uint64_t number, std::uint64_t hash = kFnvOffsetBasis)
{
    for (int byte = 0; byte < 8; ++byte) {
        hash ^= (number >> (8 * byte)) & 0xffu;
        hash *= 0x100000001b3u;
    }
    return hash;
}

// FNV-1a over the text's length and then its bytes, so that two texts in a row never hash
// as two others with the same bytes would.
constexpr std::uint64_t HashText(std::string_view text, std::uint64_t hash = kFnvOffsetBasis)
{
    hash = HashNumber(text.size(), hash);
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

template <typename T> struct Spelled {
    // "static constexpr const char* details::abi::Spelled<T>::Function() [with T = double]"
    // from GCC, "... [T = double]" from Clang.
    static constexpr const char* Function() { return __PRETTY_FUNCTION__; }
};

// The compiler's spelling of T, as it names T in a template's signature: "double",
// "bool (*)(int)", "std::array<std::__cxx11::basic_string<char32_t>, 13>".
template <typename T> constexpr std::string_view Spelling()
{
    constexpr std::string_view function = Spelled<T>::Function();
    constexpr std::string_view marker = "T = ";
    constexpr std::size_t start = function.find(marker);
    static_assert(start != std::string_view::npos && function.back() == ']', "the compiler spells types otherwise");
    return function.substr(start + marker.size(), function.size() - 1 - start - marker.size());
}

// One member of a struct, as the table of its struct gives it.
struct Member {
    std::string_view Name;
    std::size_t Offset = 0;
    std::size_t Size = 0;
    std::uint64_t Type = 0;  // TypeFingerprint of its type
};

// The members of a struct that crosses, in the order declared: a specialisation for each,
// with `static constexpr std::array Members{TALLIMER_ABI_MEMBER(S, m), ...}`. Declared
// before any fingerprint that takes S in, so that every one sees it.
template <typename S> struct Shape;

template <typename T>
concept Described = requires
{
    Shape<T>::Members;
};

template <typename T> constexpr std::uint64_t TypeFingerprint();

// Converts to anything: counts how many initialisers an aggregate takes, one per member.
struct AnyMember {
    template <typename T> constexpr operator T() const;  // never called: only in unevaluated checks
};

template <typename S, typename... Taken> constexpr std::size_t MemberCount()
{
    if constexpr (requires { S{Taken{}..., AnyMember{}}; })
        return MemberCount<S, Taken..., AnyMember>();
    else
        return sizeof...(Taken);
}

// Whether the table names every member of S once, each within S: as many entries as S
// has members, no name twice, no two overlapping. A member left out of the table fails the
// count, even one that fits where another's padding was. The order of the entries is free
// (the fingerprint follows it), so that members moved in the struct still build, and are
// told apart by their places.
template <typename S, std::size_t N> constexpr bool NamesEveryMember(const std::array<Member, N>& members)
{
    if (MemberCount<S>() != N)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (members[i].Offset + members[i].Size > sizeof(S))
            return false;
        for (std::size_t j = i + 1; j < N; ++j) {
            if (members[i].Name == members[j].Name)
                return false;
            if (members[i].Offset < members[j].Offset + members[j].Size
                && members[j].Offset < members[i].Offset + members[i].Size)
                return false;
        }
    }
    return true;
}

template <typename S> constexpr std::uint64_t StructFingerprint()
{
    static_assert(NamesEveryMember<S>(Shape<S>::Members), "the table of a struct that crosses misses a member");
    std::uint64_t hash = kFnvOffsetBasis;
    for (const Member& member : Shape<S>::Members) {
        hash = HashText(member.Name, hash);
        hash = HashNumber(member.Offset, hash);
        hash = HashNumber(member.Size, hash);
        hash = HashNumber(member.Type, hash);
    }
    return hash;
}

// T as this build has it: its spelling, size and alignment, and for a struct that crosses
// its members' too.
template <typename T> constexpr std::uint64_t TypeFingerprint()
{
    std::uint64_t hash = HashText(Spelling<T>());
    hash = HashNumber(sizeof(T), hash);
    hash = HashNumber(alignof(T), hash);
    if constexpr (Described<T>)
        hash = HashNumber(StructFingerprint<T>(), hash);
    return hash;
}

// One fingerprint of several types, in the order given.
template <typename... T> constexpr std::uint64_t TypesFingerprint()
{
    std::uint64_t hash = kFnvOffsetBasis;
    ((hash = HashNumber(TypeFingerprint<T>(), hash)), ...);
    return hash;
}

}  // namespace details::abi

// The table entry of one member of Struct: its name, place, size and type.
#define TALLIMER_ABI_MEMBER(Struct, member)                                                                            \
    ::details::abi::Member                                                                                             \
    {                                                                                                                  \
#member, offsetof(Struct, member), sizeof(Struct::member),                                                     \
            ::details::abi::TypeFingerprint < decltype(Struct::member)>()                                              \
    }
