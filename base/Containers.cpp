/*
 * Keeps an array of strdup copies of C strings. Each stored pointer belongs to the array and is
 * freed with std::free when it is replaced, removed or emptied, and also at destruction. Sort
 * reorders the pointers in place without copying any text.
 */
#include "base/Containers.h"

#include <algorithm>

CDStringArray::CDStringArray(int32_t growBy) : m_array(growBy) {}

CDStringArray::~CDStringArray()
{
    RemoveAll();
}

int32_t CDStringArray::Add(const char* text)
{
    if (!text) return -1;
    char* copy = strdup(text);
    if (!copy) return -1;
    int32_t index = m_array.Add(copy);
    // When no slot can be added, the copy made above would otherwise be lost, so it is freed here.
    if (index < 0) std::free(copy);
    return index;
}

int CDStringArray::SetAt(int32_t index, const char* text)
{
    if (index < 0 || index >= GetCount() || !text) return 0;
    char* copy = strdup(text);
    if (!copy) return 0;
    // The new copy is made before the old string is freed, so a failed allocation leaves the slot
    // and its text unchanged.
    std::free(*m_array.GetAt(index));
    *m_array.GetAt(index) = copy;
    return 1;
}

int CDStringArray::RemoveAt(int32_t index)
{
    if (index < 0 || index >= GetCount()) return 0;
    std::free(*m_array.GetAt(index));
    return m_array.RemoveAt(index);
}

void CDStringArray::RemoveFrom(int32_t start)
{
    if (start < 0) start = 0;
    if (start >= GetCount()) return;
    for (int32_t i = start; i < GetCount(); ++i) {
        std::free(*m_array.GetAt(i));
        *m_array.GetAt(i) = nullptr;
    }
    m_array.Truncate(start);
}

void CDStringArray::RemoveAll()
{
    for (int32_t i = 0; i < GetCount(); ++i) std::free(*m_array.GetAt(i));
    m_array.RemoveAll();
}

int CDStringArray::Sort()
{
    if (GetCount() < 2) return 1;
    char** first = m_array.GetAt(0);
    std::sort(first, first + GetCount(), [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    return 1;
}
