// Reader of the X file format: the text, binary and both compressed forms,
// turned into one tree of data objects. Templates are skipped: every template
// the mesh loader reads is a flat run of numbers and strings, so a data
// object's members are kept as one list of values in file order.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct XValue {
    enum Kind : uint8_t { Integer, Float, String };
    Kind kind = Integer;
    double number = 0.0;
    std::string text;
};

struct XObject;

// A child is a nested data object or a reference ("{ Name }") to a named one.
struct XChild {
    std::unique_ptr<XObject> object;
    std::string reference;
};

struct XObject {
    std::string type; // template name: "Frame", "Mesh", ...
    std::string name; // may be empty
    std::vector<XValue> values;
    std::vector<XChild> children;
};

// A reference names the first object of that name, depth first in file order.
struct XFileTree {
    std::vector<std::unique_ptr<XObject>> objects; // top-level data objects
};

// Parses a whole file held in memory. On failure returns false with a short
// English reason in error (for the log).
bool ParseXFile(const std::vector<uint8_t>& file, XFileTree& out, std::string& error);

// Inflates the MSZIP body of a "tzip"/"bzip" file (everything after the
// 16-byte header) into the plain body that follows the header.
bool InflateXFileBody(const uint8_t* body, size_t size, std::vector<uint8_t>& out, std::string& error);

// Case-insensitive ASCII comparison of template names.
bool XTypeIs(const XObject& o, const char* type);
