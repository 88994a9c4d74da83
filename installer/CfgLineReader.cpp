/*
 * Reads the configuration file one line per ReadLine call. It gathers raw bytes up to CR or LF,
 * capped at kMaxLineBytes. Only a line that begins with '%' is converted from code page 932 to
 * UTF-8 and split into a keyword and items; GetKeyword and GetItem hand these out until the next
 * call. A recorded failure is sticky, and every later ReadLine returns 0 at once.
 */
#include "installer/CfgLineReader.h"

#include "platform/Cp932.h"

#include <cerrno>
#include <new>

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
} // namespace

CCfgLineReader::CCfgLineReader(FILE* file) : m_file(file) {}

CCfgLineReader::~CCfgLineReader() = default;

int CCfgLineReader::ReadLine()
{
    // Checked before the fields are cleared, so once reading has stopped the last line's keyword
    // and items stay readable.
    if (!m_file || feof(m_file) || ferror(m_file) || m_failure != kNone) return 0;
    m_hasKeyword = false;
    m_keyword.clear();
    m_items.clear();
    ++m_lineNumber;
    try {
        std::string raw;
        // A line ends at CR or LF, also right after a lead byte.
        auto add = [&](int c) {
            if (raw.size() >= kMaxLineBytes) return false;
            raw.push_back(static_cast<char>(c));
            return true;
        };
        bool fits = true;
        for (;;) {
            int c = getc(m_file);
            if (c == EOF || c == '\r' || c == '\n' || !(fits = add(c))) break;
            // A byte of 0x80 or above takes the next byte with it. That byte is then never tested
            // as a lead byte itself: in 0x82 0xA0 'a', the 0xA0 is consumed, and 'a' is the next
            // character.
            if (c >= 0x80) {
                int d = getc(m_file);
                if (d == EOF || d == '\r' || d == '\n' || !(fits = add(d))) break;
            }
        }
        if (!fits) {
            m_failure = kLineTooLong;
            return 0;
        }
        if (ferror(m_file)) {
            m_readError = errno;
            m_failure = kReadError;
            return 0;
        }
        // Empty lines and lines without a leading '%' count as read but carry no keyword.
        if (raw.empty() || raw[0] != '%') return 1;
        // To UTF-8 before splitting: a trail byte may be 0x5C, which later
        // counts as a path separator.
        std::string line = Cp932ToUtf8(raw);
        size_t i = 1;
        while (i < line.size() && isBlank(line[i])) ++i;
        size_t b = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        // A '%' followed only by blanks gives no keyword either.
        if (i == b) return 1;
        m_keyword = line.substr(b, i - b);
        m_hasKeyword = true;
        for (;;) {
            while (i < line.size() && isBlank(line[i])) ++i;
            // '#' starts a comment only at the start of an item; in "a#b" it stays part of the
            // item.
            if (i >= line.size() || line[i] == '#') return 1;
            b = i;
            while (i < line.size() && !isBlank(line[i])) ++i;
            m_items.push_back(line.substr(b, i - b));
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory returns 0 with m_failure still kNone, so the caller cannot tell it
        // from the end of the file.
        m_hasKeyword = false;
        m_keyword.clear();
        m_items.clear();
        return 0;
    }
}

const char* CCfgLineReader::GetKeyword() const { return m_hasKeyword ? m_keyword.c_str() : nullptr; }

const char* CCfgLineReader::GetItem(unsigned index) const
{
    return index < m_items.size() ? m_items[index].c_str() : nullptr;
}
