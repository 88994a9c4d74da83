#include "platform/TextFile.h"

TextLineResult ReadTextLine(FILE* fp, std::string& line)
{
    line.clear();
    if (!fp) return TextLineResult::Error;
    bool any = false;
    for (;;) {
        int c = getc(fp);
        if (c == EOF) {
            if (ferror(fp)) {
                line.clear();
                return TextLineResult::Error;
            }
            if (!any) return TextLineResult::End;
            break;
        }
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return TextLineResult::Line;
}
