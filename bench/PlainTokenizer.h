// The floor the script readers are measured against: the file read into a
// kept buffer and split by the reader's rules without allocating.
#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace mzbench {

// The reader's rules (blanks, '#' comments, quoted texts, numbers and hex,
// words to a delimiter with double-byte characters whole, a lone delimiter),
// counting tokens and their bytes over the whole buffer.
constexpr const char* kBlockDelimiters = " \t\n#{}(),=!+-*/<>";

inline int64_t Tokenize(const char* text, size_t size, int64_t& bytes, const char* delimiters = kBlockDelimiters)
{
    bool delimiter[256] = {};
    for (const char* d = delimiters; *d; ++d) delimiter[static_cast<unsigned char>(*d)] = true;
    auto lead = [](unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); };
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    int64_t tokens = 0;
    size_t p = 0;
    while (p < size) {
        size_t end = p;
        while (end < size && text[end] != '\n') ++end;
        for (;;) {
            while (p < end && (text[p] == ' ' || text[p] == '\t' || text[p] == '\r' || text[p] == '\0')) ++p;
            if (p >= end || text[p] == '#') break;
            const unsigned char c = static_cast<unsigned char>(text[p]);
            size_t q = p;
            if (c == '\'') {
                q = p + 1;
                while (q < end && text[q] != '\'') ++q;
                if (q >= end) return -1;
                bytes += static_cast<int64_t>(q - p - 1);
                p = q + 1;
                ++tokens;
                continue;
            }
            if ((c >= '0' && c <= '9') || c == '.') {
                if (c == '0' && p + 1 < end && text[p + 1] == 'x') {
                    q = p + 2;
                    while (q < end && hex(text[q])) ++q;
                } else {
                    while (q < end && ((text[q] >= '0' && text[q] <= '9') || text[q] == '.')) ++q;
                }
            } else {
                while (q < end) {
                    const unsigned char b = static_cast<unsigned char>(text[q]);
                    if (lead(b)) {
                        q += q + 1 < end ? 2 : 1;
                        continue;
                    }
                    if (delimiter[b] || b == '\r' || b == '\0') break;
                    ++q;
                }
                if (q == p) q = p + 1;
            }
            bytes += static_cast<int64_t>(q - p);
            p = q;
            ++tokens;
        }
        p = end + 1;
    }
    return tokens;
}

inline double ThreadCpu()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Reads path into buffer (kept from call to call) and tokenizes it; the token
// count, or -1 on an unclosed quote or a failed read.
inline int64_t ReadAndTokenize(const char* path, std::vector<char>& buffer,
                               const char* delimiters = kBlockDelimiters)
{
    FILE* fp = std::fopen(path, "rb");
    if (!fp) return -1;
    const size_t n = std::fread(buffer.data(), 1, buffer.size(), fp);
    std::fclose(fp);
    int64_t bytes = 0;
    return Tokenize(buffer.data(), n, bytes, delimiters);
}

}  // namespace mzbench
