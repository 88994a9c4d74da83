/*
 * Implements dialog data exchange. The DDX_ functions move one value between a dialog item and a
 * variable in the direction m_bSaveAndValidate selects, and the DDV_ functions range-check a value
 * being saved. Each DDX_ call first records its item with PrepareCtrl or PrepareEditCtrl. On a
 * parse or range error, Fail can then focus that item before throwing CUserException to end the
 * exchange. Text is parsed strictly, messages are converted from code page 932 for the widgets,
 * and list strings are ordered by DialogStringLess.
 */
#include "platform/ui/DataExchange.h"

#include "platform/Cp932.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cctype>
#include <cstdint>
#include <algorithm>
#include <limits>

namespace {

// The framework's messages; our literals are code page 932, the widgets want UTF-8.
std::string message(const char* cp932) { return Cp932ToUtf8(cp932); }

// Fills %1 and %2 of a message.
std::string fill2(std::string text, const std::string& a, const std::string& b)
{
    // Only the first %1 and the first %2 are replaced.
    size_t p = text.find("%1");
    if (p != std::string::npos) text.replace(p, 2, a);
    p = text.find("%2");
    if (p != std::string::npos) text.replace(p, 2, b);
    return text;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The number part of text without the blanks around it.
std::string trimmed(const std::string& text)
{
    // Only spaces and tabs are trimmed, so "12\n" stays invalid.
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

// The sign is handled here because from_chars for an unsigned type takes none. Examples: " -42 "
// gives -42; "+-1", "1e3", "" and "-0" without allowMinus all fail.
bool parseInteger(const std::string& text, bool allowMinus, long long lo, long long hi, long long& out)
{
    std::string s = trimmed(text);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        if (negative && !allowMinus) return false;
        ++i;
    }
    if (i >= s.size()) return false;
    unsigned long long magnitude = 0;
    auto r = std::from_chars(s.data() + i, s.data() + s.size(), magnitude, 10);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    // Capping the magnitude at LLONG_MAX keeps the negation in range; the callers' int and UINT
    // bounds are far inside it.
    if (magnitude > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return false;
    long long v = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

std::string formatInt(long long v) { return std::to_string(v); }

} // namespace

bool ParseDialogInt(const std::string& text, int& value)
{
    long long v;
    if (!parseInteger(text, true, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
        return false;
    // The range was already checked, so the cast keeps the value.
    value = static_cast<int>(v);
    return true;
}

bool ParseDialogUInt(const std::string& text, UINT& value)
{
    long long v;
    // The UINT maximum fits in long long, so the bound is exact.
    if (!parseInteger(text, false, 0, std::numeric_limits<UINT>::max(), v)) return false;
    value = static_cast<UINT>(v);
    return true;
}

// Examples: "+.5" gives 0.5 and "-.5" gives -0.5, while "+-1", "." and "1e40" fail; 1e40 fails
// because it exceeds FLT_MAX. On failure value is left as it was.
bool ParseDialogFloat(const std::string& text, float& value)
{
    std::string s = trimmed(text);
    size_t i = 0;
    bool plus = false;
    if (i < s.size() && s[i] == '+') { // from_chars takes '-' but not '+'
        plus = true;
        ++i;
    }
    size_t j = i;
    if (j < s.size() && s[j] == '-') {
        if (plus) return false;
        ++j;
    }
    // Digits or a point must start the number: this keeps out "inf", "nan" and hex.
    if (j >= s.size() || !(isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) return false;
    double d = 0;
    auto r = std::from_chars(s.data() + i, s.data() + s.size(), d, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    value = static_cast<float>(d);
    return true;
}

std::string FormatDialogFloat(float value)
{
    char buf[64];
    // Rounds to FLT_DIG significant digits in the shortest style: 0.1f shows as "0.1" and
    // 1234567.0f as "1.23457e+06".
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, FLT_DIG);
    return std::string(buf, r.ptr);
}

int CDataExchange::PrepareCtrl(int id)
{
    m_idLastControl = id;
    m_bEditLastControl = FALSE;
    return id;
}

int CDataExchange::PrepareEditCtrl(int id)
{
    m_idLastControl = id;
    m_bEditLastControl = TRUE;
    return id;
}

void CDataExchange::Fail()
{
    // Focus moves only while saving, and only when an item was recorded; an id of 0 means none
    // was.
    if (m_bSaveAndValidate && m_idLastControl != 0) m_pDlgWnd->FocusItem(m_idLastControl);
    throw CUserException();
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    pDX->PrepareCtrl(id);
    // An item that cannot be attached ends the exchange like a bad value.
    if (!pDX->m_pDlgWnd->AttachItem(id, control)) pDX->Fail();
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value)
{
    pDX->PrepareEditCtrl(id);
    // Strings are taken as they are, with no check.
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->GetItemText(id);
    else
        pDX->m_pDlgWnd->SetItemText(id, value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        // Parsing writes value only on success, so a rejected entry leaves the variable as it was.
        if (!ParseDialogInt(pDX->m_pDlgWnd->GetItemText(id), value)) {
            pDX->m_pDlgWnd->ShowExchangeMessage(message("整数を入力してください。"));
            pDX->Fail();
        }
    } else {
        pDX->m_pDlgWnd->SetItemText(id, formatInt(value));
    }
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value)
{
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        if (!ParseDialogUInt(pDX->m_pDlgWnd->GetItemText(id), value)) {
            pDX->m_pDlgWnd->ShowExchangeMessage(message("正の整数を入力してください。"));
            pDX->Fail();
        }
    } else {
        pDX->m_pDlgWnd->SetItemText(id, formatInt(value));
    }
}

void DDX_Text(CDataExchange* pDX, int id, float& value)
{
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        if (!ParseDialogFloat(pDX->m_pDlgWnd->GetItemText(id), value)) {
            pDX->m_pDlgWnd->ShowExchangeMessage(message("数値を入力してください。"));
            pDX->Fail();
        }
    } else {
        pDX->m_pDlgWnd->SetItemText(id, FormatDialogFloat(value));
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->GetItemCheck(id);
    else
        pDX->m_pDlgWnd->SetItemCheck(id, value == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // Checks run only while saving. With 1 to 10 and value 0, the message is filled with "1" and
    // "10".
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    pDX->m_pDlgWnd->ShowExchangeMessage(
        fill2(message("%1 から %2 までの整数を入力してください。"), formatInt(minVal), formatInt(maxVal)));
    pDX->Fail();
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    pDX->m_pDlgWnd->ShowExchangeMessage(
        fill2(message("%1 から %2 までの整数を入力してください。"), formatInt(minVal), formatInt(maxVal)));
    pDX->Fail();
}

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    pDX->m_pDlgWnd->ShowExchangeMessage(fill2(message("%1 から %2 までの数値を入力してください。"),
                                              FormatDialogFloat(minVal), FormatDialogFloat(maxVal)));
    pDX->Fail();
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index)
{
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate)
        index = pDX->m_pDlgWnd->GetItemSel(id);
    else
        pDX->m_pDlgWnd->SetItemSel(id, index);
}

void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    // A radio group is exchanged as the selection index of its item.
    DDX_CBIndex(pDX, id, value);
}

int FindDialogString(CDataExchangeHost& host, int id, const std::string& text)
{
    // Linear search for an exact match; -1 when none matches.
    const int n = host.GetItemCount(id);
    for (int i = 0; i < n; ++i) {
        if (host.GetItemString(id, i) == text) return i;
    }
    return -1;
}

void DDX_CBString(CDataExchange* pDX, int id, std::string& value)
{
    pDX->PrepareCtrl(id);
    CDataExchangeHost& host = *pDX->m_pDlgWnd;
    if (pDX->m_bSaveAndValidate) {
        int sel = host.GetItemSel(id);
        value = sel >= 0 ? host.GetItemString(id, sel) : std::string();
    } else {
        // A value not in the list passes -1 as the selection.
        host.SetItemSel(id, FindDialogString(host, id, value));
    }
}

namespace {
// Compared as code page 932 bytes, ASCII letters folded to lower case.
std::string sortKey(const std::string& utf8)
{
    std::string bytes;
    // When the text has no code page 932 form, the raw UTF-8 bytes are compared instead. Only
    // ASCII letters are folded.
    if (!Utf8ToCp932(utf8, bytes)) bytes = utf8;
    for (char& c : bytes) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return bytes;
}
}  // namespace

bool DialogStringLess(const std::string& a, const std::string& b)
{
    std::string ka = sortKey(a), kb = sortKey(b);
    // Bytes are compared unsigned, so lead bytes of 0x80 and above sort after ASCII. "apple" comes
    // before "Banana" because the keys compare "apple" with "banana".
    return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

void SortDialogStrings(std::vector<std::string>& items)
{
    // A stable sort keeps items with equal keys, such as "A" and "a", in their given order.
    std::stable_sort(items.begin(), items.end(), DialogStringLess);
}

int SortedInsertIndex(CDataExchangeHost& host, int id, const std::string& text)
{
    const int n = host.GetItemCount(id);
    int i = 0;
    while (i < n && !DialogStringLess(text, host.GetItemString(id, i))) ++i;
    return i;
}
