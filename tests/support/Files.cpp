#include "tests/support/Files.h"

#include "platform/Cp932.h"

#include <fstream>
#include <iterator>

namespace mztest {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ReadLog(const fs::path& path)
{
    const std::string utf8 = ReadText(path);
    std::string cp932;
    return Utf8ToCp932(utf8, cp932) ? cp932 : utf8;
}

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool WriteText(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    return WriteText(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

size_t Count(std::string_view text, std::string_view what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

int LineCount(std::string_view text)
{
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

}  // namespace mztest
