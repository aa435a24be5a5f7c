// Windows-1251 text: the one encoding every text inside the module uses.
//
// Source files are UTF-8; the `_w` literal converts a UTF-8 literal to
// Windows-1251 at compile time, so the binary carries the bytes the host
// expects and the source stays readable:
//
//     std::string_view name = "Спр.Кредит"_w;
//
// A character that Windows-1251 cannot represent is a compile error.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kv::cp1251 {

namespace detail {

// Unicode code points of bytes 0x80..0xFF; 0 marks the one unassigned byte (0x98).
inline constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

// The byte that encodes `cp`, or -1 when Windows-1251 has none.
constexpr int encode(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHighHalf.size(); ++i)
        if (kHighHalf[i] != 0 && kHighHalf[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

// Decodes one UTF-8 sequence at `s[i]`, advancing `i`; answers U+FFFF for a malformed one.
constexpr char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFF;
    char32_t cp = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (i >= s.size()) return 0xFFFF;
        const auto next = static_cast<unsigned char>(s[i]);
        if ((next & 0xC0) != 0x80) return 0xFFFF;
        cp = (cp << 6) | (next & 0x3F);
        ++i;
    }
    return cp;
}

template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    consteval Utf8Literal(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            bytes[i] = text[i];
    }
    constexpr std::string_view view() const { return {bytes, N - 1}; }
};

consteval std::size_t encodedLength(std::string_view utf8) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < utf8.size(); ++length) {
        if (encode(decodeUtf8(utf8, i)) < 0) throw "character not representable in Windows-1251";
    }
    return length;
}

template <std::size_t N>
struct EncodedText {
    char bytes[N + 1]{};
    constexpr std::string_view view() const { return {bytes, N}; }
};

template <Utf8Literal S>
consteval auto encodeLiteral() {
    EncodedText<encodedLength(S.view())> out;
    std::size_t o = 0;
    for (std::size_t i = 0; i < S.view().size();)
        out.bytes[o++] = static_cast<char>(encode(decodeUtf8(S.view(), i)));
    return out;
}

template <Utf8Literal S>
inline constexpr auto kEncoded = encodeLiteral<S>();

} // namespace detail

// The Unicode code point of a Windows-1251 byte (U+FFFD for the unassigned 0x98).
constexpr char32_t toUnicode(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) return b;
    const char16_t cp = detail::kHighHalf[b - 0x80];
    return cp ? cp : 0xFFFD;
}

// Windows-1251 to UTF-8, for diagnostics, transcripts and drawing.
std::string toUtf8(std::string_view text);

// UTF-8 to Windows-1251 at run time; characters without a Windows-1251 byte
// (and malformed sequences) become `replacement`.
std::string fromUtf8(std::string_view utf8, char replacement = '?');

// Letter case as Windows-1251 defines it: Latin, Cyrillic (ё/Ё included) and
// the other Cyrillic letters of the code page; every other byte is unchanged.
char toUpper(char c);
char toLower(char c);
std::string upperCase(std::string_view text);
std::string lowerCase(std::string_view text);

// Case-insensitive comparison: <0, 0 or >0, comparing upper-cased bytes as unsigned.
int compareText(std::string_view a, std::string_view b);
inline bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareText(a, b) == 0;
}

} // namespace kv::cp1251

namespace kv::literals {

template <cp1251::detail::Utf8Literal S>
consteval std::string_view operator""_w() {
    return cp1251::detail::kEncoded<S>.view();
}

} // namespace kv::literals
