// Code page 932 helpers. Text inside the system is CP932 bytes; conversion
// happens only at the edges (glyph lookup, widgets, file names on disk).
#pragma once
#include <string>

// Lead byte of a double-byte character: 0x81-0x9F and 0xE0-0xFC.
inline bool IsCp932LeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Conversions through iconv "CP932". Bytes that cannot be converted become '?'
// (to UTF-8) or make the call fail (from UTF-8: returns false).
std::string Cp932ToUtf8(const std::string& cp932);
bool Utf8ToCp932(const std::string& utf8, std::string& out);
// Decodes one character at text[pos] to a Unicode code point and advances pos.
// Returns 0xFFFD for a byte sequence that CP932 does not define.
char32_t Cp932NextCodePoint(const std::string& text, size_t& pos);
