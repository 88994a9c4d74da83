// Common base class, owned text, single-value holders and small helpers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Root of engine and game objects: only a virtual destructor, so anything can be
// deleted through a base pointer.
class CUtils {
public:
    CUtils() = default;
    virtual ~CUtils();
};

// Owned, zero-terminated byte string (code page 932). A string without a buffer
// ("empty without text") differs from one holding "" in every comparison.
class CGStr {
public:
    CGStr();
    CGStr(const char* text);
    CGStr(const CGStr& other);
    CGStr(CGStr&& other) noexcept : m_buffer(other.m_buffer) { other.m_buffer = nullptr; }
    virtual ~CGStr();

    const char* GetText() const { return m_buffer; }
    int Set(const char* text);
    int Release();
    int Clear();
    int Assign(const CGStr& other);
    CGStr& operator=(const char* text);
    CGStr& operator=(const CGStr& other);
    int GetLength() const;
    int Append(const char* text);
    int Append(const CGStr& other);
    CGStr& operator+=(const char* text);
    CGStr& operator+=(const CGStr& other);
    CGStr operator+(const CGStr& other) const;
    bool operator==(const char* text) const;
    bool operator==(const CGStr& other) const;
    bool operator!=(const char* text) const;
    bool operator!=(const CGStr& other) const;
    int StartsWith(const char* prefix) const;

private:
    // Holds len bytes of text (which may lie in this string's own buffer) and a
    // NUL, in the buffer already held when it has room; null when out of memory.
    char* Store(const char* text, size_t len);

    char* m_buffer;
};

// One value with a clamped step towards a target. The value starts uninitialised.
template <typename T>
class CGValue {
public:
    CGValue() {}
    CGValue(const CGValue&) = default;
    CGValue& operator=(const CGValue&) = default;
    virtual ~CGValue() {}

    T GetValue() const { return m_value; }
    void SetValue(T value) { m_value = value; }
    int IsEqual(T value) const { return m_value == value ? 1 : 0; }

    // Moves by |step| towards target without passing it; 1 once there. A step of
    // 0 reports the target as reached without moving.
    int Approach(T target, T step)
        requires std::is_integral_v<T>
    {
        T s = step < 0 ? static_cast<T>(-step) : step;
        if (m_value > target) s = static_cast<T>(-s);
        if (s == 0 || m_value == target) return 1;
        // Widen so that a step near the type's limit cannot overflow.
        int64_t next = static_cast<int64_t>(m_value) + static_cast<int64_t>(s);
        if (s > 0) {
            if (next > static_cast<int64_t>(target)) next = target;
        } else {
            if (next < static_cast<int64_t>(target)) next = target;
        }
        m_value = static_cast<T>(next);
        return m_value == target ? 1 : 0;
    }

protected:
    T m_value;
};

class CGInt : public CGValue<int32_t> {};
class CGLong : public CGValue<int32_t> {};

// Local date and time as "%04d%02d%02d%02d%02d%02d" (e.g. 20110315093005).
CGStr GetTimeStamp();
double GetPI();
// value + offset + width * r / 32767 with r the next number of the one generator.
float RandomFloat(float value, float offset, float width);
