/*
 * Formats the numbers, names and flags that the script writer and the editor's descriptions put
 * into text. Numbers go through std::to_chars, so the output does not depend on the locale. Names
 * are checked byte by byte, stepping over double-byte characters, and are quoted when they would
 * not read back as one token.
 */
#include "editor/engine/ScriptText.h"

#include <charconv>
#include <cstring>

#include "platform/Cp932.h"

namespace vlxtext {

namespace {
CGStr Fixed(float value, int digits)
{
    char text[96];
    // Fixed notation with the given decimals, for example 2.5f with 3 digits gives "2.500"; the
    // last byte of the buffer is kept for the terminator.
    auto r = std::to_chars(text, text + sizeof text - 1, static_cast<double>(value), std::chars_format::fixed, digits);
    *r.ptr = '\0';
    return CGStr(text);
}
}  // namespace

CGStr Float(float value)
{
    return Fixed(value, 6);
}

CGStr Float3(float value)
{
    return Fixed(value, 3);
}

CGStr Float1(float value)
{
    return Fixed(value, 1);
}

CGStr Point(float x, float y, float z)
{
    CGStr text("(");
    text.Append(Float1(x));
    text.Append(",");
    text.Append(Float1(y));
    text.Append(",");
    text.Append(Float1(z));
    text.Append(")");
    return text;
}

CGStr Int(int32_t value)
{
    char text[16];
    auto r = std::to_chars(text, text + sizeof text - 1, value);
    *r.ptr = '\0';
    return CGStr(text);
}

int IsPlainToken(const char* name)
{
    if (!name || !*name) return 0;
    const unsigned char first = static_cast<unsigned char>(name[0]);
    // A name that starts with a digit, a point or a quote is not plain, so Name writes it quoted.
    if ((first >= '0' && first <= '9') || first == '.' || first == '\'') return 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        // A lead byte followed by another byte is skipped as a pair, so a trail byte that happens
        // to equal a delimiter does not end the token.
        if (IsCp932LeadByte(*p) && p[1]) {
            ++p;
            continue;
        }
        if (*p < 0x20 || std::strchr(" #{}(),=!<>", *p)) return 0;
    }
    return 1;
}

CGStr Name(const CGStr& name)
{
    const char* text = name.GetText() ? name.GetText() : "";
    if (IsPlainToken(text)) return CGStr(text);
    CGStr quoted("'");
    quoted.Append(text);
    quoted.Append("'");
    return quoted;
}

const char* Bool(int32_t value)
{
    return value == 1 ? "TRUE" : "FALSE";
}

const char* Entry(const char* const* table, int32_t count, int32_t i)
{
    // A null entry also gives "?".
    return (i >= 0 && i < count && table[i]) ? table[i] : "?";
}

void AppendLines(CDObjArray<CGStr>& to, const CDObjArray<CGStr>& from)
{
    for (int32_t i = 0; i < from.GetCount(); ++i) {
        // Null elements of from are skipped.
        if (from.GetAt(i)) to.Add(*from.GetAt(i));
    }
}

int32_t AddLine(CDObjArray<CGStr>& to, const char* text)
{
    return to.Add(CGStr(text));
}

}  // namespace vlxtext
