// The engine's container family: growable value array, owning pointer array,
// named value, string-keyed hash table, indexed list with names, string array,
// ring buffer, and the first-free-slot search of resource tables.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "base/LogFile.h"
#include "base/Utils.h"

// Growable array of values, grown by a fixed step. Plain types move as bytes;
// classes (CGInt has a virtual destructor) are constructed, moved and destroyed
// properly, since byte moves of such objects are undefined.
template <typename T>
class CDArray {
public:
    explicit CDArray(int32_t growBy = 10)
        : m_data(nullptr), m_growBy(growBy < 1 ? 1 : growBy), m_count(0), m_capacity(0)
    {
    }
    CDArray(const CDArray& other) : m_data(nullptr), m_growBy(other.m_growBy), m_count(0), m_capacity(0)
    {
        Copy(other);
    }
    CDArray& operator=(const CDArray& other)
    {
        Copy(other);
        return *this;
    }
    virtual ~CDArray() { RemoveAll(); }

    int32_t GetCount() const { return m_count; }
    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetGrowBy() const { return m_growBy; }
    // No bounds check: the caller keeps 0 <= index < count.
    T* GetAt(int32_t index) const { return m_data + index; }

    int32_t AddSlot()
    {
        if (m_count >= m_capacity && !Reallocate(m_count + m_growBy)) return -1;
        if constexpr (!kPlain) new (m_data + m_count) T();
        return m_count++;
    }

    int32_t Add(const T& value)
    {
        T copy(value);  // value may live in this array's buffer, which may move
        int32_t index = AddSlot();
        if (index < 0) return -1;
        m_data[index] = std::move(copy);
        return index;
    }

    int RemoveAt(int32_t index)
    {
        if (index < 0 || index >= m_count) return 0;
        if constexpr (kPlain) {
            std::memmove(static_cast<void*>(m_data + index), m_data + index + 1,
                         sizeof(T) * static_cast<size_t>(m_count - index - 1));
        } else {
            for (int32_t i = index; i + 1 < m_count; ++i) m_data[i] = std::move(m_data[i + 1]);
            m_data[m_count - 1].~T();
        }
        --m_count;
        return 1;
    }

    void RemoveAll()
    {
        DestroyFrom(0);
        std::free(m_data);
        m_data = nullptr;
        m_count = 0;
        m_capacity = 0;
    }

    void SetGrowBy(int32_t n)
    {
        RemoveAll();
        m_growBy = n < 1 ? 1 : n;
    }

    // Drops the elements from n on but keeps the buffer: lists refilled every
    // frame then stop allocating once they have grown.
    void TruncateKeepBuffer(int32_t n)
    {
        if (n < 0 || n >= m_count) return;
        DestroyFrom(n);
        m_count = n;
    }

    void Truncate(int32_t n)
    {
        if (!m_data || n < 0 || n >= m_count) return;
        if (n == 0) {
            RemoveAll();
            return;
        }
        DestroyFrom(n);
        m_count = n;
        int32_t capacity = ((n + m_growBy - 1) / m_growBy) * m_growBy;
        if (capacity != m_capacity) Reallocate(capacity);  // shrinking keeps the old buffer on failure
    }

    // Exchanges the contents (and steps) of two arrays without copying an element.
    void Swap(CDArray& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_growBy, other.m_growBy);
        std::swap(m_count, other.m_count);
        std::swap(m_capacity, other.m_capacity);
    }

    // Room for at least n elements; 0 when it cannot be had (the array is unchanged).
    int Reserve(int32_t n)
    {
        return n <= m_capacity || Reallocate(n);
    }

    int Copy(const CDArray& other)
    {
        if (&other == this) return 1;
        RemoveAll();
        m_growBy = other.m_growBy;
        // The buffer the additions would grow to, had at once.
        if (other.m_count > 0 && !Reserve(((other.m_count + m_growBy - 1) / m_growBy) * m_growBy)) return 0;
        for (int32_t i = 0; i < other.m_count; ++i) {
            if (Add(other.m_data[i]) < 0) return 0;
        }
        return 1;
    }

private:
    static constexpr bool kPlain = std::is_trivially_copyable_v<T>;

    void DestroyFrom(int32_t start)
    {
        if constexpr (!kPlain) {
            for (int32_t i = start; i < m_count; ++i) m_data[i].~T();
        }
    }

    int Reallocate(int32_t capacity)
    {
        if constexpr (kPlain) {
            void* p = std::realloc(m_data, sizeof(T) * static_cast<size_t>(capacity));
            if (!p) return 0;
            m_data = static_cast<T*>(p);
        } else {
            T* p = static_cast<T*>(std::malloc(sizeof(T) * static_cast<size_t>(capacity)));
            if (!p) return 0;
            for (int32_t i = 0; i < m_count; ++i) {
                new (p + i) T(std::move(m_data[i]));
                m_data[i].~T();
            }
            std::free(m_data);
            m_data = p;
        }
        m_capacity = capacity;
        return 1;
    }

    T* m_data;
    int32_t m_growBy;
    int32_t m_count;
    int32_t m_capacity;
};

// Owning array of heap objects; elements are deleted through their virtual
// destructor. Null slots are allowed.
template <typename T>
class CDObjArray {
public:
    explicit CDObjArray(int32_t growBy = 10) : m_array(10) { m_array.SetGrowBy(growBy); }
    CDObjArray(const CDObjArray& other) : m_array(10)
    {
        m_array.SetGrowBy(other.m_array.GetGrowBy());
        Copy(other);
    }
    CDObjArray& operator=(const CDObjArray& other)
    {
        Copy(other);
        return *this;
    }
    virtual ~CDObjArray() { RemoveAll(); }

    int32_t GetCount() const { return m_array.GetCount(); }
    // No bounds check.
    T* GetAt(int32_t index) const { return *m_array.GetAt(index); }

    int32_t AddNull() { return m_array.Add(nullptr); }

    int32_t Add(const T& value) { return Emplace(value); }
    // Same, moving the argument into the new element.
    int32_t Add(T&& value) { return Emplace(std::move(value)); }

    int RemoveAt(int32_t index)
    {
        if (index < 0 || index >= GetCount()) return 0;
        delete *m_array.GetAt(index);
        return m_array.RemoveAt(index);
    }

    void RemoveFrom(int32_t start)
    {
        if (start < 0) start = 0;
        if (GetCount() == 0 || start >= GetCount()) return;
        for (int32_t i = start; i < GetCount(); ++i) {
            delete *m_array.GetAt(i);
            *m_array.GetAt(i) = nullptr;
        }
        m_array.Truncate(start);
    }

    void RemoveAll()
    {
        for (int32_t i = 0; i < GetCount(); ++i) delete *m_array.GetAt(i);
        m_array.RemoveAll();
    }

    void Reset(int32_t growBy)
    {
        RemoveAll();
        m_array.SetGrowBy(growBy);
    }

    int SetGrowBy(int32_t n)
    {
        RemoveAll();
        m_array.SetGrowBy(n);
        return 1;
    }

    void Swap(CDObjArray& other) noexcept { m_array.Swap(other.m_array); }

    int Copy(const CDObjArray& other)
    {
        if (&other == this) return 1;
        RemoveAll();
        for (int32_t i = 0; i < other.GetCount(); ++i) {
            T* element = other.GetAt(i);
            int32_t index = element ? Add(*element) : AddNull();
            if (index < 0) return 0;
        }
        return 1;
    }

private:
    template <typename V>
    int32_t Emplace(V&& value)
    {
        int32_t index = AddNull();
        if (index < 0) return -1;
        T* object = new (std::nothrow) T(std::forward<V>(value));
        if (!object) {
            m_array.RemoveAt(index);
            return -1;
        }
        *m_array.GetAt(index) = object;
        return index;
    }

    CDArray<T*> m_array;
};

// A name with a value.
template <typename T>
class CGNamed {
public:
    CGNamed() : m_value() {}
    CGNamed(const CGNamed& other) : m_value() { Copy(other); }
    CGNamed& operator=(const CGNamed& other)
    {
        Copy(other);
        return *this;
    }
    virtual ~CGNamed() { Clear(); }

    int SetName(const char* name) { return m_name.Set(name); }
    int SetValue(const T& value)
    {
        m_value = value;
        return 1;
    }
    int Copy(const CGNamed& other)
    {
        if (&other == this) return 1;
        m_name = other.m_name;
        m_value = other.m_value;
        return 1;
    }
    int Clear()
    {
        m_name.Clear();
        m_value = T();
        return 1;
    }
    const CGStr& GetName() const { return m_name; }
    T& GetValue() { return m_value; }
    const T& GetValue() const { return m_value; }

private:
    CGStr m_name;
    T m_value;
};

// Array of heap copies of C strings.
class CDStringArray {
public:
    explicit CDStringArray(int32_t growBy = 10);
    CDStringArray(const CDStringArray&) = delete;
    CDStringArray& operator=(const CDStringArray&) = delete;
    virtual ~CDStringArray();

    int32_t Add(const char* text);
    // No bounds check.
    char* GetAt(int32_t index) const { return *m_array.GetAt(index); }
    int32_t GetCount() const { return m_array.GetCount(); }
    int SetAt(int32_t index, const char* text);
    int RemoveAt(int32_t index);
    void RemoveFrom(int32_t start);
    void RemoveAll();
    // Ascending byte order (strcmp).
    int Sort();

private:
    CDArray<char*> m_array;
};

// String-keyed table: bucket = sum of the name's unsigned bytes modulo the
// bucket count; entries keep insertion order within a bucket.
template <typename T>
class CGHash {
public:
    using Bucket = CDObjArray<CGNamed<T>>;

    CGHash() : m_bucketCount(10), m_buckets(nullptr) { SetBucketCount(10); }
    CGHash(const CGHash& other) : m_bucketCount(10), m_buckets(nullptr) { CopyFrom(other); }
    CGHash& operator=(const CGHash& other)
    {
        if (&other != this) CopyFrom(other);
        return *this;
    }
    virtual ~CGHash() { RemoveAll(); }

    int32_t GetBucketCount() const { return m_bucketCount; }

    int32_t HashKey(const char* name) const
    {
        if (!name || m_bucketCount < 1) return 0;
        uint64_t sum = 0;
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) sum += *p;
        return static_cast<int32_t>(sum % static_cast<uint64_t>(m_bucketCount));
    }

    // Empties the table: nothing is rehashed.
    int SetBucketCount(int32_t n)
    {
        if (n < 1) return 0;
        Bucket* buckets = new (std::nothrow) Bucket[static_cast<size_t>(n)];
        if (!buckets) return 0;
        delete[] m_buckets;
        m_buckets = buckets;
        m_bucketCount = n;
        return 1;
    }

    int Contains(const char* name) const { return FindEntry(name) ? 1 : 0; }
    int Contains(const CGStr& name) const { return Contains(name.GetText()); }

    // An absent name yields the shared default of T, value-initialised afresh at
    // every call: test presence with Contains, never by the result.
    T& Find(const char* name)
    {
        CGNamed<T>* entry = FindEntry(name);
        if (entry) return entry->GetValue();
        T& fallback = Default();
        fallback = T();
        return fallback;
    }
    T& Find(const CGStr& name) { return Find(name.GetText()); }

    // The value stored under name, or null: one search where Contains and Find take two.
    T* Lookup(const char* name) const
    {
        CGNamed<T>* entry = FindEntry(name);
        return entry ? &entry->GetValue() : nullptr;
    }
    T* Lookup(const CGStr& name) const { return Lookup(name.GetText()); }

    // Every name and its value in the order GetKeys gives them, until visit
    // returns false; false then, true once all were visited.
    template <typename Visit>
    bool ForEach(Visit&& visit)
    {
        if (!m_buckets) return true;
        for (int32_t b = 0; b < m_bucketCount; ++b) {
            for (int32_t i = 0; i < m_buckets[b].GetCount(); ++i) {
                CGNamed<T>* entry = m_buckets[b].GetAt(i);
                if (entry && !visit(entry->GetName(), entry->GetValue())) return false;
            }
        }
        return true;
    }

    int SetAt(const CGNamed<T>& named)
    {
        const char* name = named.GetName().GetText();
        if (!m_buckets || !name) return 0;
        Bucket& bucket = m_buckets[HashKey(name)];
        for (int32_t i = 0; i < bucket.GetCount(); ++i) {
            CGNamed<T>* entry = bucket.GetAt(i);
            if (entry && entry->GetName() == name) return entry->Copy(named);
        }
        return bucket.Add(named) >= 0 ? 1 : 0;
    }
    int SetAt(const char* name, const T& value)
    {
        CGNamed<T> named;
        if (!named.SetName(name)) return 0;
        named.SetValue(value);
        return SetAt(named);
    }
    int SetAt(const CGStr& name, const T& value) { return SetAt(name.GetText(), value); }

    int RemoveKey(const char* name)
    {
        if (!m_buckets || !name) return 0;
        Bucket& bucket = m_buckets[HashKey(name)];
        for (int32_t i = 0; i < bucket.GetCount(); ++i) {
            CGNamed<T>* entry = bucket.GetAt(i);
            if (entry && entry->GetName() == name) return bucket.RemoveAt(i);
        }
        return 0;
    }
    int RemoveKey(const CGStr& name) { return RemoveKey(name.GetText()); }

    int RemoveIfPresent(const char* name)
    {
        if (!name || !Contains(name)) return 1;
        return RemoveKey(name);
    }
    int RemoveIfPresent(const CGStr& name) { return RemoveIfPresent(name.GetText()); }

    // The bucket count stays, but the table has no buckets until SetBucketCount.
    int RemoveAll()
    {
        delete[] m_buckets;
        m_buckets = nullptr;
        return 1;
    }

    int GetKeys(CDStringArray& keys) const
    {
        keys.RemoveAll();
        if (!m_buckets) return 1;
        for (int32_t b = 0; b < m_bucketCount; ++b) {
            for (int32_t i = 0; i < m_buckets[b].GetCount(); ++i) {
                CGNamed<T>* entry = m_buckets[b].GetAt(i);
                if (entry && keys.Add(entry->GetName().GetText()) < 0) return 0;
            }
        }
        return 1;
    }

private:
    static T& Default()
    {
        static T value{};
        return value;
    }

    CGNamed<T>* FindEntry(const char* name) const
    {
        if (!m_buckets || !name) return nullptr;
        Bucket& bucket = m_buckets[HashKey(name)];
        for (int32_t i = 0; i < bucket.GetCount(); ++i) {
            CGNamed<T>* entry = bucket.GetAt(i);
            // The name's first byte passes over most entries without a call.
            const char* held = entry ? entry->GetName().GetText() : nullptr;
            if (held && held[0] == name[0] && std::strcmp(held, name) == 0) return entry;
        }
        return nullptr;
    }

    void CopyFrom(const CGHash& other)
    {
        RemoveAll();
        m_bucketCount = other.m_bucketCount;
        if (!other.m_buckets || !SetBucketCount(other.m_bucketCount)) return;
        for (int32_t b = 0; b < m_bucketCount; ++b) m_buckets[b].Copy(other.m_buckets[b]);
    }

    int32_t m_bucketCount;
    Bucket* m_buckets;
};

// Values with one name per index; lookup by name gives the newest index.
template <typename T>
class CDArrayHash {
public:
    CDArrayHash() : m_values(10), m_names(10) {}
    CDArrayHash(const CDArrayHash&) = delete;
    CDArrayHash& operator=(const CDArrayHash&) = delete;
    virtual ~CDArrayHash() { RemoveAll(); }

    int32_t Add(const char* name, const T& value)
    {
        const char* key = name ? name : "";
        int32_t index = m_values.Add(value);
        if (index < 0) return -1;
        int32_t nameIndex = m_names.Add(key);
        if (nameIndex < 0) {
            m_values.RemoveAt(index);
            return -1;
        }
        if (!m_table.RemoveIfPresent(key) || !m_table.SetAt(key, index)) {
            m_names.RemoveAt(nameIndex);
            m_values.RemoveAt(index);
            return -1;
        }
        return index;
    }
    int32_t Add(const CGStr& name, const T& value) { return Add(name.GetText(), value); }

    int32_t GetIndex(const char* name) const { return m_table.Contains(name) ? FindIndex(name) : -1; }
    int32_t GetIndex(const CGStr& name) const { return GetIndex(name.GetText()); }
    // No bounds check.
    T* GetAt(int32_t index) const { return m_values.GetAt(index); }
    int32_t GetCount() const { return m_values.GetCount(); }

    int RemoveAll()
    {
        m_values.RemoveAll();
        m_names.RemoveAll();
        m_table.RemoveAll();
        return 1;
    }

    int Reset(int32_t growBy)
    {
        RemoveAll();
        m_values.SetGrowBy(growBy);
        return m_table.SetBucketCount(10);
    }

#ifdef MZ_EDITOR_BUILD
    // Editor build: every name in the name table's bucket order (empty when a
    // name cannot be stored).
    CDObjArray<CGStr> GetKeyList() const
    {
        CDObjArray<CGStr> keys(10);
        CDStringArray names(10);
        if (!m_table.GetKeys(names)) return keys;
        for (int32_t i = 0; i < names.GetCount(); ++i) {
            if (keys.Add(CGStr(names.GetAt(i))) < 0) return CDObjArray<CGStr>(10);
        }
        return keys;
    }

#endif
private:
    int32_t FindIndex(const char* name) const { return const_cast<CGHash<int32_t>&>(m_table).Find(name); }

    CDArray<T> m_values;
    CDStringArray m_names;
    CGHash<int32_t> m_table;
};

// Fixed-size ring; Add advances the write position before storing.
template <typename T>
class CGRingBuffer : public CUtils {
public:
    CGRingBuffer() : m_slots(10), m_position(0) {}

    int SetSize(int32_t n)
    {
        m_slots.RemoveAll();
        m_position = 0;
        for (int32_t i = 0; i < n; ++i) {
            int32_t index = m_slots.AddSlot();
            if (index < 0) {
                m_slots.RemoveAll();
                return 0;
            }
            *m_slots.GetAt(index) = T();
        }
        return 1;
    }

    int32_t GetSize() const { return m_slots.GetCount(); }

    int32_t Add(const T& value)
    {
        int32_t size = m_slots.GetCount();
        if (size == 0) {
            PrintError("CGRingBuffer::Add : 初期化前に呼び出されました。\n");
            return -1;
        }
        ++m_position;
        if (m_position >= size) m_position = 0;
        *m_slots.GetAt(m_position) = value;
        return m_position;
    }

    // 0 is the newest value, 1 the oldest when the ring is full.
    T* GetAt(int32_t a) const { return m_slots.GetAt(Wrap(static_cast<int64_t>(m_position) + a)); }
    // 0 is the oldest slot, size - 1 the newest; a may be negative.
    T* GetRelative(int32_t a) const { return m_slots.GetAt(Wrap(static_cast<int64_t>(m_position) + 1 + a)); }

    int Clear()
    {
        m_slots.RemoveAll();
        m_position = 0;
        return 1;
    }

private:
    int32_t Wrap(int64_t i) const
    {
        int64_t size = m_slots.GetCount();
        if (size == 0) return 0;
        int64_t r = i % size;
        return static_cast<int32_t>(r < 0 ? r + size : r);
    }

    CDArray<T> m_slots;
    int32_t m_position;
};

// First free (null) slot of a pointer array, appending one when there is none.
template <typename P>
int32_t DARRAY_SEARCHINDEX(CDArray<P*>& array)
{
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        if (*array.GetAt(i) == nullptr) return i;
    }
    int32_t index = array.Add(nullptr);
    if (index < 0) {
        // The odd name is this line as it has always been logged; kept.
        PrintError("DArray_Macro::DARRAY_SEARCHINDEX : 配列に新規要素を追加できませんでした。\n");
        return -1;
    }
    return index;
}
