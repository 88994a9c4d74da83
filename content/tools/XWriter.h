// Writes X files in each of the format's four forms from one text body (the
// part after the 16-byte header), so the content build and the tests can make
// the same model as text, binary and compressed files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class XForm { Text, Binary, TextZip, BinaryZip };

// The header's format field of a form: "txt ", "bin ", "tzip", "bzip".
const char* XFormName(XForm form);

// Turns a text body into binary tokens: names, strings, GUIDs, braces, and
// runs of numbers as integer or float lists (a number with '.', 'e' or '-' is
// a float). Templates are not supported (D3DX knows the standard ones).
std::vector<uint8_t> XTextBodyToBinary(const std::string& body);

// MSZIP: the decompressed size (with the header) then chunks of at most
// 32 KB, each "CK" and a raw deflate stream that may refer back into the
// previous chunks' output.
std::vector<uint8_t> XMszipCompress(const std::vector<uint8_t>& plain);

// A whole file: header "xof 0302" + form + "0032", then the body.
std::vector<uint8_t> MakeXFile(const std::string& textBody, XForm form);

bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Makes a folder and the folders above it (like mkdir -p); false on failure.
bool MakeDirs(const std::string& path);
