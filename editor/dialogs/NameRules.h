// The one rule every name dialog applies: blanks at both ends are dropped
// (single-byte and the double-byte blank, scanned character by character, so
// a trail byte is never taken for half a blank), and a name that the data file
// could not carry is refused: a quote, a control character, or a character
// without a code page 932 form.
#pragma once
#include <string>

namespace vlxname {

// The name without the blanks at its ends (code page 932 in and out).
std::string Trim(const std::string& cp932);
// The text typed into a widget (UTF-8) as the name to store (code page 932,
// trimmed). False, with the message to show, when it cannot be stored.
bool Accept(const std::string& utf8, std::string& cp932, std::string& message);

}  // namespace vlxname
