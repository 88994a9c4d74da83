// Token walk shared by the L2P and SUF readers: DoGA files may carry /* */
// comments anywhere between statements.
#pragma once
#include "base/Veltra2.h"

// Index of the first token at or after i outside a comment, its text in text;
// -1 past the end or inside a comment that never closes. Comments do not nest:
// the first "*/" closes. With stopAtEmpty an empty token also gives -1.
inline int32_t NextDoGAToken(const CVELTRA2& reader, int32_t i, CGStr& text, bool stopAtEmpty)
{
    const int32_t count = reader.GetTokenCount();
    while (i >= 0 && i < count) {
        reader.GetToken(i, text);
        if (stopAtEmpty && text.GetLength() == 0) return -1;
        if (text != "/*") return i;
        ++i;
        while (i < count && reader.IsToken(i, "*/") < 0) ++i;
        if (i >= count) return -1;
        ++i;
    }
    return -1;
}
