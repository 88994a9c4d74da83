// Pieces of the editor's script writer: numbers as the "C" locale prints them
// and names as tokens the property reader reads back whole.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Utils.h"

namespace vlxtext {

// "%f": six decimals, never a decimal comma.
CGStr Float(float value);
// "%d".
CGStr Int(int32_t value);
// "%.3f" and "%.1f" for the editor's descriptions and labels.
CGStr Float3(float value);
CGStr Float1(float value);
// "(%.1f,%.1f,%.1f)": a point as the preview labels it.
CGStr Point(float x, float y, float z);

// 1 when the name reads back as one plain token: no leading digit, point or
// quote, and no blank, tab, CR, LF or "#{}(),=!<>" outside double-byte characters.
int IsPlainToken(const char* name);
// The name as written: plain tokens as they are, others between single quotes.
// A name holding a single quote cannot be quoted; the name dialogs refuse it.
CGStr Name(const CGStr& name);

// "TRUE" when the value is exactly 1, else "FALSE".
const char* Bool(int32_t value);
// Table entry i, or "?" outside the table.
const char* Entry(const char* const* table, int32_t count, int32_t i);

// Appends every element of from to to, in order.
void AppendLines(CDObjArray<CGStr>& to, const CDObjArray<CGStr>& from);
int32_t AddLine(CDObjArray<CGStr>& to, const char* text);

}  // namespace vlxtext
