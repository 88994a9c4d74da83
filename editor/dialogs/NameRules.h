// The one rule every name dialog applies: blanks at both ends are dropped
// (single-byte and the double-byte blank, scanned character by character, so
// a trail byte is never taken for half a blank), and a name that the data file
// could not carry is refused: a quote, a control character, or a character
// without a code page 932 form.
#pragma once
#include <string>

#include "platform/ui/Dialog.h"

namespace vlxname {

// The name without the blanks at its ends (code page 932 in and out).
std::string Trim(const std::string& cp932);
// The text typed into a widget (UTF-8) as the name to store (code page 932,
// trimmed). False, with the message to show, when it cannot be stored.
bool Accept(const std::string& utf8, std::string& cp932, std::string& message);

// A message box of the editor (code page 932 text; the program's name when no
// caption is given). The answer.
int Say(CDataExchangeHost& host, const std::string& cp932, const char* caption = nullptr, UINT type = MB_OK);

}  // namespace vlxname

// A name exchanged with an edit: code page 932 in the member, UTF-8 in the
// widget; towards the member it is trimmed, and a name the data file could
// not carry stops the exchange with its message.
void DDX_Name(CDataExchange* pDX, int id, std::string& cp932);
