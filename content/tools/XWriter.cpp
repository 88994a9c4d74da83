/*
 * Builds an X file from a text body: MakeXFile writes the 16-byte header for the chosen form, then
 * either copies the text as it is or turns it into binary token records with XTextBodyToBinary,
 * and compresses the body with XMszipCompress for the zip forms. PutU16 and PutU32 write every
 * multi-byte field little-endian. WriteBinaryFile and MakeDirs put the bytes on disk.
 */
#include "content/tools/XWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <cerrno>
#include <sys/stat.h>
#include <zlib.h>

namespace {

// Keeps only the low 16 bits, low byte first: 0x1234 is written as 0x34, 0x12.
void PutU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Ends a bare token; braces, quote and '<' also start their own token kinds, so "Frame{" yields
// the name "Frame" and then a brace.
bool IsSep(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '{' || c == '}' || c == ',' || c == ';' ||
           c == '<' || c == '"';
}

} // namespace

const char* XFormName(XForm form)
{
    switch (form) {
    case XForm::Text:
        return "txt ";
    case XForm::Binary:
        return "bin ";
    case XForm::TextZip:
        return "tzip";
    case XForm::BinaryZip:
        return "bzip";
    }
    // Reached only for a value outside the enum, which is treated as text.
    return "txt ";
}

std::vector<uint8_t> XTextBodyToBinary(const std::string& body)
{
    std::vector<uint8_t> out;
    std::vector<uint32_t> run; // pending numbers of one kind
    bool runFloat = false;
    // Writes pending numbers as one record: token 6 (integers) or 7 (floats), the count, then each
    // 32-bit value. It runs before every other token and at the end, so no number is lost.
    auto flush = [&] {
        if (run.empty()) return;
        PutU16(out, runFloat ? 7 : 6);
        PutU32(out, static_cast<uint32_t>(run.size()));
        for (uint32_t v : run) PutU32(out, v);
        run.clear();
    };
    size_t i = 0;
    while (i < body.size()) {
        char c = body[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';') {
            ++i;
            continue;
        }
        // The newline that ends the comment is then skipped as whitespace.
        if (c == '#' || (c == '/' && i + 1 < body.size() && body[i + 1] == '/')) {
            while (i < body.size() && body[i] != '\n') ++i;
            continue;
        }
        if (c == '{' || c == '}') {
            flush();
            PutU16(out, c == '{' ? 10 : 11);
            ++i;
            continue;
        }
        if (c == '"') {
            flush();
            // No escapes are handled, so the string ends at the next quote: "ab" gives token 2,
            // length 2, 'a', 'b', then token 20.
            size_t end = body.find('"', i + 1);
            if (end == std::string::npos) throw std::runtime_error("unterminated string");
            PutU16(out, 2);
            PutU32(out, static_cast<uint32_t>(end - i - 1));
            out.insert(out.end(), body.begin() + i + 1, body.begin() + end);
            PutU16(out, 20); // the string's terminator
            i = end + 1;
            continue;
        }
        if (c == '<') {
            flush();
            size_t end = body.find('>', i);
            if (end == std::string::npos) throw std::runtime_error("unterminated GUID");
            PutU16(out, 5);
            // The text between '<' and '>' is not parsed; the GUID is always written as 16 zero
            // bytes.
            for (int k = 0; k < 16; ++k) out.push_back(0);
            i = end + 1;
            continue;
        }
        size_t start = i;
        while (i < body.size() && !IsSep(body[i])) ++i;
        std::string tok = body.substr(start, i - start);
        // digits means every character is 0-9, which makes an integer; numeric allows . - + e E
        // too, so "1.5" and "-3" both become floats.
        bool digits = !tok.empty(), numeric = !tok.empty();
        for (char d : tok) {
            if (d < '0' || d > '9') digits = false;
            if (!((d >= '0' && d <= '9') || d == '.' || d == '-' || d == 'e' || d == 'E' || d == '+')) numeric = false;
        }
        // A token that starts with a letter is a name even if all its characters are numeric, as
        // with "e".
        if (numeric && !(tok[0] >= 'a' && tok[0] <= 'z') && !(tok[0] >= 'A' && tok[0] <= 'Z')) {
            bool isFloat = !digits;
            // A change of kind ends the run: "1 2 0.5" gives the integer list [1,2] and then the
            // float list [0.5].
            if (!run.empty() && isFloat != runFloat) flush();
            runFloat = isFloat;
            uint32_t bits;
            if (isFloat) {
                float f = std::strtof(tok.c_str(), nullptr);
                std::memcpy(&bits, &f, 4);
            } else {
                bits = static_cast<uint32_t>(std::strtoul(tok.c_str(), nullptr, 10));
            }
            run.push_back(bits);
            continue;
        }
        flush();
        PutU16(out, 1);
        PutU32(out, static_cast<uint32_t>(tok.size()));
        out.insert(out.end(), tok.begin(), tok.end());
    }
    flush();
    return out;
}

std::vector<uint8_t> XMszipCompress(const std::vector<uint8_t>& plain)
{
    std::vector<uint8_t> out;
    // Adds 16 because MakeXFile puts the header in front of this body.
    PutU32(out, static_cast<uint32_t>(plain.size() + 16));
    const size_t kChunk = 32768;
    // Each chunk is its own raw deflate stream with no zlib header. The previous 32 KB of plain
    // bytes are set as its dictionary, so the chunk at 65536 can refer back into bytes 32768 to
    // 65535.
    for (size_t pos = 0; pos < plain.size(); pos += kChunk) {
        size_t n = plain.size() - pos < kChunk ? plain.size() - pos : kChunk;
        z_stream zs{};
        if (deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2");
        if (pos > 0) {
            size_t dict = pos < 32768 ? pos : 32768;
            deflateSetDictionary(&zs, plain.data() + pos - dict, static_cast<uInt>(dict));
        }
        // deflateBound is large enough for the whole chunk, so the single Z_FINISH call must end
        // the stream.
        std::vector<uint8_t> packed(deflateBound(&zs, static_cast<uLong>(n)) + 16);
        zs.next_in = const_cast<Bytef*>(plain.data() + pos);
        zs.avail_in = static_cast<uInt>(n);
        zs.next_out = packed.data();
        zs.avail_out = static_cast<uInt>(packed.size());
        if (deflate(&zs, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
        size_t size = packed.size() - zs.avail_out;
        deflateEnd(&zs);
        // The uncompressed size is at most 32768, which fits 16 bits. The second size adds 2 for
        // the "CK" bytes.
        PutU16(out, static_cast<uint32_t>(n));
        PutU16(out, static_cast<uint32_t>(size + 2));
        out.push_back('C');
        out.push_back('K');
        out.insert(out.end(), packed.begin(), packed.begin() + size);
    }
    return out;
}

std::vector<uint8_t> MakeXFile(const std::string& textBody, XForm form)
{
    std::string header = std::string("xof 0302") + XFormName(form) + "0032";
    std::vector<uint8_t> body;
    if (form == XForm::Text || form == XForm::TextZip)
        body.assign(textBody.begin(), textBody.end());
    else
        body = XTextBodyToBinary(textBody);
    if (form == XForm::TextZip || form == XForm::BinaryZip) body = XMszipCompress(body);
    std::vector<uint8_t> out(header.begin(), header.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // An empty vector writes an empty file. fclose runs in every case, and a failure of either the
    // write or the close returns false.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool MakeDirs(const std::string& path)
{
    // Creates each prefix that ends before a '/', then the whole path: "a/b/c" creates "a", "a/b"
    // and "a/b/c". Starting at 1 skips the root of "/x", and folders that already exist pass.
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    return true;
}
