/*
 * Reads DirectX X files into an XFileTree. ParseXFile checks the 16-byte header for version, text
 * or binary form, compression and float width, inflates a compressed body with InflateXFileBody,
 * then hands the bytes to a Lexer that turns either form into the same Token kinds. The Parser
 * reads top-level objects recursively into XObject values and children, turns inner braces into
 * references and skips template declarations. The first error message wins, a lexer fault taking
 * precedence over the parser's reason, and a failed parse leaves the tree empty.
 */
#include "platform/d3dx/XFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <zlib.h>

namespace {

// Binary token codes of the format.
enum : uint16_t {
    kBinName = 1,
    kBinString = 2,
    kBinInteger = 3,
    kBinGuid = 5,
    kBinIntegerList = 6,
    kBinFloatList = 7,
    kBinOBrace = 10,
    kBinCBrace = 11,
    kBinOParen = 12,
    kBinCParen = 13,
    kBinOBracket = 14,
    kBinCBracket = 15,
    kBinOAngle = 16,
    kBinCAngle = 17,
    kBinDot = 18,
    kBinComma = 19,
    kBinSemicolon = 20,
    kBinTemplate = 31,
    kBinFirstKeyword = 40, // WORD, DWORD, FLOAT, ... array
    kBinLastKeyword = 53,
};

// Nesting deeper than this is taken for a broken or hostile file.
constexpr int kMaxDepth = 64;

// Token kinds shared by both forms; Other covers operators and type keywords, which the Parser
// refuses inside objects and at top level.
enum class Tok { End, Error, Name, String, Integer, Float, Guid, OBrace, CBrace, Separator, Template, Other };

struct Token {
    Tok kind = Tok::End;
    std::string text;
    double number = 0.0;
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

bool IsOperator(char c)
{
    return c == '{' || c == '}' || c == '[' || c == ']' || c == '(' || c == ')' || c == '<' || c == '>' ||
           c == ',' || c == ';';
}

bool EqualsNoCase(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Decimal exponent of a number's first significant digit ("0.05" -1, "1e39"
// 39), which tells an underflow from an overflow; a large negative value for zero.
long long DecimalMagnitude(const char* p, const char* e)
{
    // Leading zeros are not significant and only the first significant digit's place counts:
    // "007.5" gives 0, "0.003" has two zeros after the point and gives -3, "12e-5" gives 1 - 5 =
    // -4. The exponent is capped at 2^32 so long exponents cannot overflow.
    if (p < e && (*p == '-' || *p == '+')) ++p;
    long long whole = 0, zeros = 0;
    bool significant = false;
    for (; p < e && *p >= '0' && *p <= '9'; ++p)
        if (significant || *p != '0') significant = true, ++whole;
    if (p < e && *p == '.')
        for (++p; p < e && *p >= '0' && *p <= '9'; ++p)
            if (!significant) {
                if (*p == '0') ++zeros;
                else significant = true;
            }
    if (!significant) return -(1LL << 40);
    long long exponent = 0;
    if (p < e && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = p < e && *p == '-';
        if (p < e && (*p == '-' || *p == '+')) ++p;
        for (; p < e && *p >= '0' && *p <= '9'; ++p) exponent = std::min(exponent * 10 + (*p - '0'), 1LL << 32);
        if (negative) exponent = -exponent;
    }
    return (whole > 0 ? whole - 1 : -(zeros + 1)) + exponent;
}

// Walks the body once, yielding one Token per Next call; binary integer and float lists are
// unrolled into one Integer or Float token per element, so the Parser sees both forms alike. Fail
// keeps only the first reason.
class Lexer {
public:
    Lexer(const uint8_t* data, size_t size, bool text, bool doubles)
        : m_begin(data), m_p(data), m_end(data + size), m_text(text), m_doubles(doubles)
    {
    }

    Token Next() { return m_text ? NextText() : NextBinary(); }
    const std::string& Error() const { return m_error; }

private:
    Token Fail(const char* why)
    {
        if (m_error.empty()) m_error = why;
        Token t;
        t.kind = Tok::Error;
        return t;
    }

    Token NextText()
    {
        Token t;
        for (;;) {
            // End of input yields the default End token.
            if (m_p >= m_end) return t;
            char c = static_cast<char>(*m_p);
            if (IsSpace(c)) {
                ++m_p;
                continue;
            }
            if (c == '#' || (c == '/' && m_p + 1 < m_end && m_p[1] == '/')) {
                while (m_p < m_end && *m_p != '\n') ++m_p;
                continue;
            }
            break;
        }
        char c = static_cast<char>(*m_p);
        if (c == '{' || c == '}') {
            ++m_p;
            t.kind = c == '{' ? Tok::OBrace : Tok::CBrace;
            return t;
        }
        if (c == ',' || c == ';') {
            ++m_p;
            t.kind = Tok::Separator;
            return t;
        }
        if (c == '<') {
            // A GUID's text is skipped, not kept; more than 40 characters without '>' count as
            // unterminated.
            const uint8_t* start = ++m_p;
            while (m_p < m_end && *m_p != '>' && m_p - start < 40) ++m_p;
            if (m_p >= m_end || *m_p != '>') return Fail("unterminated GUID");
            ++m_p;
            t.kind = Tok::Guid;
            return t;
        }
        if (IsOperator(c)) {
            ++m_p;
            t.kind = Tok::Other;
            return t;
        }
        // Strings have no escapes; the token ends at the next quote.
        if (c == '"') {
            const uint8_t* start = ++m_p;
            while (m_p < m_end && *m_p != '"') ++m_p;
            if (m_p >= m_end) return Fail("unterminated string");
            t.kind = Tok::String;
            t.text.assign(reinterpret_cast<const char*>(start), m_p - start);
            ++m_p;
            return t;
        }
        // Anything else runs until whitespace, an operator or a quote; names and numbers are both
        // read this way, e.g. "1.5;" yields "1.5" and then a Separator.
        const uint8_t* start = m_p;
        while (m_p < m_end && !IsSpace(static_cast<char>(*m_p)) && !IsOperator(static_cast<char>(*m_p)) &&
               *m_p != '"')
            ++m_p;
        t.text.assign(reinterpret_cast<const char*>(start), m_p - start);
        if (EqualsNoCase(t.text, "template")) {
            t.kind = Tok::Template;
            return t;
        }
        const char* b = t.text.data();
        const char* e = b + t.text.size();
        // Names never start like a number, so "inf" and "nan" stay names.
        char first = *b;
        if (!((first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.')) {
            t.kind = Tok::Name;
            return t;
        }
        bool digits = true;
        for (const char* q = b; q < e; ++q)
            if (*q < '0' || *q > '9') digits = false;
        // Integers exactly; other numbers rounded once, straight to float, as
        // the members they fill are floats. Too small for a float reads as 0;
        // too large is refused.
        std::from_chars_result r;
        // Only pure digit runs become Integers: "-3" and "2.0" both take the float path and become
        // Floats.
        if (digits) {
            double v = 0.0;
            r = std::from_chars(b, e, v);
            t.kind = Tok::Integer;
            t.number = v;
        } else {
            float v = 0.0f;
            r = std::from_chars(b, e, v);
            t.kind = Tok::Float;
            t.number = v;
        }
        // A number followed by other characters turns the word back into a Name, e.g. "3D" reads
        // as the name "3D".
        if (r.ptr != e) {
            t.kind = Tok::Name;
            return t;
        }
        // Example: "1e-50" has magnitude -50 and reads as 0, while "1e50" has magnitude 50 and
        // fails, naming its line.
        if (r.ec == std::errc::result_out_of_range) {
            if (DecimalMagnitude(b, e) >= 0) return FailAt(start, "number out of range");
            t.number = 0.0;
        } else if (r.ec != std::errc() || !std::isfinite(t.number)) {
            t.kind = Tok::Name;
        }
        return t;
    }

    // Names the line of the text form where a fault begins.
    Token FailAt(const uint8_t* at, const char* why)
    {
        int line = 1;
        for (const uint8_t* q = m_begin; q < at; ++q) line += *q == '\n';
        return Fail((std::string(why) + " on line " + std::to_string(line)).c_str());
    }

    bool Read(void* dst, size_t n)
    {
        if (static_cast<size_t>(m_end - m_p) < n) return false;
        std::memcpy(dst, m_p, n);
        m_p += n;
        return true;
    }

    bool ReadU32(uint32_t& v)
    {
        uint8_t b[4];
        if (!Read(b, 4)) return false;
        v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }

    Token NextBinary()
    {
        Token t;
        // Inside a list each call returns the next element until m_listLeft reaches 0; no brace or
        // separator tokens come between them.
        if (m_listLeft > 0) {
            --m_listLeft;
            if (m_listFloat) {
                if (m_doubles) {
                    uint8_t b[8];
                    if (!Read(b, 8)) return Fail("truncated float list");
                    uint64_t bits = 0;
                    // Doubles are assembled little-endian byte by byte before their bits are
                    // reinterpreted, whatever the host order.
                    for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
                    double d;
                    std::memcpy(&d, &bits, 8);
                    t.number = d;
                } else {
                    uint32_t bits;
                    if (!ReadU32(bits)) return Fail("truncated float list");
                    float f;
                    std::memcpy(&f, &bits, 4);
                    t.number = f;
                }
                t.kind = Tok::Float;
            } else {
                uint32_t v;
                if (!ReadU32(v)) return Fail("truncated integer list");
                t.kind = Tok::Integer;
                t.number = v;
            }
            return t;
        }
        if (m_p >= m_end) return t;
        if (m_end - m_p < 2) return Fail("truncated token");
        uint16_t code = static_cast<uint16_t>(m_p[0] | (m_p[1] << 8));
        m_p += 2;
        switch (code) {
        case kBinName:
        case kBinString: {
            uint32_t n;
            if (!ReadU32(n) || static_cast<size_t>(m_end - m_p) < n) return Fail("truncated name or string");
            t.text.assign(reinterpret_cast<const char*>(m_p), n);
            m_p += n;
            t.kind = code == kBinName ? Tok::Name : Tok::String;
            return t;
        }
        case kBinInteger: {
            uint32_t v;
            if (!ReadU32(v)) return Fail("truncated integer");
            t.kind = Tok::Integer;
            t.number = v;
            return t;
        }
        case kBinGuid:
            if (static_cast<size_t>(m_end - m_p) < 16) return Fail("truncated GUID");
            m_p += 16;
            t.kind = Tok::Guid;
            return t;
        case kBinIntegerList:
        case kBinFloatList: {
            uint32_t n;
            if (!ReadU32(n)) return Fail("truncated list");
            // Integer elements are always 4 bytes; float elements are 8 only in a 0064 file.
            // Dividing the remaining size by the element size bounds n without an overflowing
            // multiplication: 100 bytes left allow at most 12 doubles.
            size_t each = code == kBinIntegerList ? 4 : (m_doubles ? 8 : 4);
            if (n > static_cast<size_t>(m_end - m_p) / each) return Fail("list longer than the file");
            m_listLeft = n;
            m_listFloat = code == kBinFloatList;
            t.kind = Tok::Separator; // an empty list is nothing
            // A non-empty list returns its first element at once; an empty one yields a Separator,
            // which the Parser skips.
            return m_listLeft > 0 ? NextBinary() : t;
        }
        case kBinOBrace:
            t.kind = Tok::OBrace;
            return t;
        case kBinCBrace:
            t.kind = Tok::CBrace;
            return t;
        case kBinComma:
        case kBinSemicolon:
            t.kind = Tok::Separator;
            return t;
        case kBinTemplate:
            t.kind = Tok::Template;
            return t;
        case kBinOParen:
        case kBinCParen:
        case kBinOBracket:
        case kBinCBracket:
        case kBinOAngle:
        case kBinCAngle:
        case kBinDot:
            t.kind = Tok::Other;
            return t;
        default:
            // Type keywords are accepted as Other; the Parser lets them through only while
            // skipping a template.
            if (code >= kBinFirstKeyword && code <= kBinLastKeyword) {
                t.kind = Tok::Other;
                return t;
            }
            return Fail("unknown binary token");
        }
    }

    const uint8_t* m_begin;
    const uint8_t* m_p;
    const uint8_t* m_end;
    bool m_text;
    bool m_doubles;
    uint32_t m_listLeft = 0;
    bool m_listFloat = false;
    std::string m_error;
};

// Builds the tree from the Lexer's tokens by recursive descent; m_why keeps the first reason it
// gave up, and Failed reports the lexer's message instead when there is one.
class Parser {
public:
    explicit Parser(Lexer& lex) : m_lex(lex) {}

    bool Run(XFileTree& out, std::string& error)
    {
        for (;;) {
            Token t = m_lex.Next();
            switch (t.kind) {
            case Tok::End:
                return true;
            case Tok::Template:
                if (!SkipTemplate()) return Failed(error);
                break;
            case Tok::Name: {
                auto obj = std::make_unique<XObject>();
                obj->type = t.text;
                if (!ParseObject(*obj, 0)) return Failed(error);
                out.objects.push_back(std::move(obj));
                break;
            }
            case Tok::Separator:
                break;
            default:
                // A lexer Error token also lands here; Failed then reports the lexer's own message
                // instead of this one.
                m_why = m_why.empty() ? "unexpected token at top level" : m_why;
                return Failed(error);
            }
        }
    }

private:
    bool Failed(std::string& error)
    {
        error = !m_lex.Error().empty() ? m_lex.Error() : m_why;
        return false;
    }

    bool Fail(const char* why)
    {
        if (m_why.empty()) m_why = why;
        return false;
    }

    // Skips a template by brace depth: tokens before the first '{' are ignored, and the first '}'
    // that leaves depth at zero or below ends it, so nested braces are passed over.
    bool SkipTemplate()
    {
        int depth = 0;
        for (;;) {
            Token t = m_lex.Next();
            if (t.kind == Tok::Error) return false;
            if (t.kind == Tok::End) return Fail("truncated template");
            if (t.kind == Tok::OBrace) ++depth;
            if (t.kind == Tok::CBrace && --depth <= 0) return true;
        }
    }

    // Called after the type name: [name] [GUID] '{' members and children '}'.
    bool ParseObject(XObject& obj, int depth)
    {
        // The top object has depth 0, so at most 65 levels nest before this refuses.
        if (depth > kMaxDepth) return Fail("objects nested too deeply");
        Token t = m_lex.Next();
        if (t.kind == Tok::Name) {
            obj.name = t.text;
            t = m_lex.Next();
        }
        // Name and GUID are both optional; a GUID is dropped.
        if (t.kind == Tok::Guid) t = m_lex.Next();
        if (t.kind != Tok::OBrace) return Fail(t.kind == Tok::End ? "truncated object" : "expected '{'");
        for (;;) {
            t = m_lex.Next();
            // Values keep file order and separators are skipped, so "1;2;" and "1,2" give the same
            // values.
            switch (t.kind) {
            case Tok::CBrace:
                return true;
            case Tok::Separator:
                break;
            case Tok::Integer:
            case Tok::Float: {
                XValue v;
                v.kind = t.kind == Tok::Integer ? XValue::Integer : XValue::Float;
                v.number = t.number;
                obj.values.push_back(std::move(v));
                break;
            }
            case Tok::String: {
                XValue v;
                v.kind = XValue::String;
                v.text = std::move(t.text);
                obj.values.push_back(std::move(v));
                break;
            }
            case Tok::Name: {
                XChild c;
                c.object = std::make_unique<XObject>();
                c.object->type = std::move(t.text);
                if (!ParseObject(*c.object, depth + 1)) return false;
                obj.children.push_back(std::move(c));
                break;
            }
            case Tok::OBrace: {
                // A reference to a named object: { Name [GUID] } or { GUID }.
                XChild c;
                // The reference keeps only the name; a GUID-only reference leaves it empty.
                Token r = m_lex.Next();
                if (r.kind == Tok::Name) {
                    c.reference = std::move(r.text);
                    r = m_lex.Next();
                }
                if (r.kind == Tok::Guid) r = m_lex.Next();
                if (r.kind != Tok::CBrace) return Fail("broken reference");
                obj.children.push_back(std::move(c));
                break;
            }
            case Tok::End:
                return Fail("truncated object");
            case Tok::Error:
                return false;
            // A GUID or an operator such as '[' directly in a body fails here.
            default:
                return Fail("unexpected token inside an object");
            }
        }
    }

    Lexer& m_lex;
    std::string m_why;
};

} // namespace

bool XTypeIs(const XObject& o, const char* type)
{
    return EqualsNoCase(o.type, type);
}

// The body is a 4-byte little-endian total size followed by chunks, each a 2-byte output size, a
// 2-byte input size that counts a 'CK' signature, the signature and raw deflate data. Output is
// checked against the announced size chunk by chunk and again at the end.
bool InflateXFileBody(const uint8_t* body, size_t size, std::vector<uint8_t>& out, std::string& error)
{
    out.clear();
    if (size < 4) {
        error = "compressed file without its size";
        return false;
    }
    uint32_t total = body[0] | (body[1] << 8) | (body[2] << 16) | (static_cast<uint32_t>(body[3]) << 24);
    if (total < 16) {
        error = "bad decompressed size";
        return false;
    }
    // Example: a total of 1040 means 1024 bytes of output.
    const size_t expected = total - 16; // the size counts the 16-byte header too
    size_t pos = 4;
    while (pos < size) {
        // Six bytes are needed: both size fields and the signature.
        if (size - pos < 6) {
            error = "truncated compressed chunk header";
            return false;
        }
        size_t plain = body[pos] | (body[pos + 1] << 8);
        size_t packed = body[pos + 2] | (body[pos + 3] << 8);
        pos += 4;
        // packed covers the signature, so less than 2 cannot hold it; 300 means 298 bytes of
        // deflate data.
        if (packed < 2 || packed > size - pos) {
            error = "truncated compressed chunk";
            return false;
        }
        if (body[pos] != 'C' || body[pos + 1] != 'K') {
            error = "compressed chunk without its CK signature";
            return false;
        }
        // Checked before resizing, so no chunk grows the output past the announced size.
        if (out.size() + plain > expected) {
            error = "compressed data longer than announced";
            return false;
        }
        z_stream zs{};
        if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) {
            error = "zlib failed to start";
            return false;
        }
        // Each chunk may refer back into the previous chunks' output.
        if (!out.empty()) {
            // At most the last 32 KiB serve as the dictionary, the widest window raw deflate can
            // refer back into.
            size_t dict = out.size() < 32768 ? out.size() : 32768;
            inflateSetDictionary(&zs, out.data() + out.size() - dict, static_cast<uInt>(dict));
        }
        size_t base = out.size();
        out.resize(base + plain);
        zs.next_in = const_cast<Bytef*>(body + pos + 2);
        zs.avail_in = static_cast<uInt>(packed - 2);
        zs.next_out = out.data() + base;
        zs.avail_out = static_cast<uInt>(plain);
        int r = inflate(&zs, Z_FINISH);
        size_t produced = plain - zs.avail_out;
        inflateEnd(&zs);
        // A chunk must fill exactly its announced output: ending its stream or stopping with the
        // buffer full both pass, and a short chunk fails.
        if (!(r == Z_STREAM_END || ((r == Z_OK || r == Z_BUF_ERROR) && zs.avail_out == 0)) || produced != plain) {
            error = "broken compressed chunk";
            return false;
        }
        pos += packed;
    }
    if (out.size() != expected) {
        error = "compressed data shorter than announced";
        return false;
    }
    return true;
}

// Header layout: "xof ", a two-character major version, a two-character minor version that is not
// checked, a four-character format and a four-character float width, 16 bytes in all, e.g. "xof
// 0303txt 0032".
bool ParseXFile(const std::vector<uint8_t>& file, XFileTree& out, std::string& error)
{
    out.objects.clear();
    if (file.size() < 16 || std::memcmp(file.data(), "xof ", 4) != 0) {
        error = file.empty() ? "empty file" : "not an X file";
        return false;
    }
    const char* h = reinterpret_cast<const char*>(file.data());
    if (std::memcmp(h + 4, "03", 2) != 0) {
        error = "unsupported X file version";
        return false;
    }
    bool text, compressed;
    if (std::memcmp(h + 8, "txt ", 4) == 0) {
        text = true, compressed = false;
    } else if (std::memcmp(h + 8, "bin ", 4) == 0) {
        text = false, compressed = false;
    } else if (std::memcmp(h + 8, "tzip", 4) == 0) {
        text = true, compressed = true;
    } else if (std::memcmp(h + 8, "bzip", 4) == 0) {
        text = false, compressed = true;
    } else {
        error = "unknown X file format";
        return false;
    }
    bool doubles;
    if (std::memcmp(h + 12, "0032", 4) == 0) {
        doubles = false;
    } else if (std::memcmp(h + 12, "0064", 4) == 0) {
        doubles = true;
    } else {
        error = "bad float size";
        return false;
    }
    std::vector<uint8_t> plain;
    const uint8_t* body = file.data() + 16;
    size_t bodySize = file.size() - 16;
    // A compressed body is inflated into plain, which stays alive for as long as the lexer reads
    // from it.
    if (compressed) {
        if (!InflateXFileBody(body, bodySize, plain, error)) return false;
        body = plain.data();
        bodySize = plain.size();
    }
    Lexer lex(body, bodySize, text, doubles);
    Parser parser(lex);
    if (!parser.Run(out, error)) {
        // Objects parsed before the failure are dropped, so callers never see a partial tree.
        out.objects.clear();
        return false;
    }
    return true;
}
