/*
 * Holds the name rules shared by the editor's dialogs. Trim strips blanks, and Accept converts
 * typed UTF-8 to code page 932, trims it and refuses characters the data file cannot carry.
 * DDX_Name wires Accept into a dialog exchange, reporting through the host and failing the
 * exchange. Say shows an editor message box with code page 932 text.
 */
#include "editor/dialogs/NameRules.h"

#include <vector>

#include "platform/Cp932.h"

namespace vlxname {

std::string Trim(const std::string& cp932)
{
    // Character starts and whether each is a blank, scanned forward.
    size_t first = std::string::npos, end = 0;
    for (size_t i = 0; i < cp932.size();) {
        const unsigned char c = static_cast<unsigned char>(cp932[i]);
        // A lead byte at the very end has no trail byte, so it is scanned as a single-byte
        // character.
        const bool wide = IsCp932LeadByte(c) && i + 1 < cp932.size();
        const size_t length = wide ? 2 : 1;
        const bool blank = wide ? (c == 0x81 && static_cast<unsigned char>(cp932[i + 1]) == 0x40)
                                : (c == ' ' || c == '\t');
        if (!blank) {
            if (first == std::string::npos) first = i;
            // end moves past each non-blank character, so trailing blanks stay outside. For two
            // spaces, then "ab", then one space, first is 2 and end is 4, which gives "ab".
            end = i + length;
        }
        i += length;
    }
    return first == std::string::npos ? std::string() : cp932.substr(first, end - first);
}

bool Accept(const std::string& utf8, std::string& cp932, std::string& message)
{
    std::string bytes;
    if (!Utf8ToCp932(utf8, bytes)) {
        message = "名前に使えない文字が含まれています。";
        return false;
    }
    const std::string name = Trim(bytes);
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // Both bytes of a double-byte character are skipped, so a trail byte that falls in the
        // quote or control range is not refused.
        if (IsCp932LeadByte(c) && i + 1 < name.size()) {
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7F || c == '\'' || c == '"') {
            message = "名前に使えない文字が含まれています。";
            return false;
        }
    }
    cp932 = name;
    return true;
}

}  // namespace vlxname

namespace vlxname {

int Say(CDataExchangeHost& host, const std::string& cp932, const char* caption, UINT type)
{
    return host.ShowMessageBox(Cp932ToUtf8(cp932), Cp932ToUtf8(caption ? caption : "Vostrel"), type);
}

}  // namespace vlxname

void DDX_Name(CDataExchange* pDX, int id, std::string& cp932)
{
    std::string utf8 = Cp932ToUtf8(cp932);
    DDX_Text(pDX, id, utf8);
    // Nothing is checked towards the widget; only the save path trims and validates.
    if (!pDX->m_bSaveAndValidate) return;
    std::string name, message;
    if (!vlxname::Accept(utf8, name, message)) {
        // PrepareEditCtrl marks this edit as the one the failure returns focus to.
        pDX->PrepareEditCtrl(id);
        pDX->m_pDlgWnd->ShowExchangeMessage(Cp932ToUtf8(message));
        pDX->Fail();
    }
    // This line is reached only when Accept succeeded, because Fail ends the exchange by throwing.
    cp932 = name;
}
