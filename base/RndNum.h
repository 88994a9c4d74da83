// Script values that are either constant or a random spread: rnd ( value , width , offset ).
#pragma once
#include <cstdint>

#include "base/Utils.h"

// Value, width and offset; evaluation gives the value when the width is 0, else
// a fresh draw from the one process-wide generator.
template <typename T>
class CGRndNum {
public:
    CGRndNum() : m_value(), m_width(), m_offset() {}
    CGRndNum(const CGRndNum& other) : m_value(), m_width(), m_offset() { CGRndNum::Copy(other); }
    CGRndNum(T value, T width, T offset) : m_value(), m_width(), m_offset() { CGRndNum::Set(value, width, offset); }
    virtual ~CGRndNum() {}

    virtual int Initialize() { return 1; }
    virtual int Copy(const CGRndNum& other)
    {
        m_value = other.m_value;
        m_width = other.m_width;
        m_offset = other.m_offset;
        return 1;
    }
    virtual int SetValue(T value)
    {
        m_value = value;
        return 1;
    }
    virtual T GetValue() const { return m_value; }
    virtual int SetWidth(T width)
    {
        m_width = width;
        return 1;
    }
    virtual T GetWidth() const { return m_width; }
    virtual int SetOffset(T offset)
    {
        m_offset = offset;
        return 1;
    }
    virtual T GetOffset() const { return m_offset; }
    virtual int Set(T value, T width, T offset)
    {
        if (!SetValue(value)) return 0;
        if (!SetWidth(width)) return 0;
        if (!SetOffset(offset)) return 0;
        return 1;
    }
    virtual int Release() { return 1; }
    virtual T Evaluate() const = 0;
    virtual CGStr ToString() const = 0;
    virtual CGRndNum& operator=(const CGRndNum& other)
    {
        Copy(other);
        return *this;
    }

protected:
    T m_value;
    T m_width;
    T m_offset;
};

class CGRndLong : public CGRndNum<int32_t> {
public:
    CGRndLong() {}
    CGRndLong(const CGRndLong& other) : CGRndNum<int32_t>(other) {}
    CGRndLong(int32_t value, int32_t width, int32_t offset) : CGRndNum<int32_t>(value, width, offset) {}
    CGRndLong& operator=(const CGRndLong& other)
    {
        Copy(other);
        return *this;
    }
    int Initialize() override { return Set(0, 0, 0); }
    int Release() override { return Set(0, 0, 0); }
    int32_t Evaluate() const override;
    CGStr ToString() const override;
};

class CGRndInt : public CGRndNum<int> {
public:
    CGRndInt() {}
    CGRndInt(const CGRndInt& other) : CGRndNum<int>(other) {}
    CGRndInt(int value, int width, int offset) : CGRndNum<int>(value, width, offset) {}
    CGRndInt& operator=(const CGRndInt& other)
    {
        Copy(other);
        return *this;
    }
    int Initialize() override { return Set(0, 0, 0); }
    int Release() override { return Set(0, 0, 0); }
    int Evaluate() const override;
    CGStr ToString() const override;
};

class CGRndFloat : public CGRndNum<float> {
public:
    CGRndFloat() {}
    CGRndFloat(const CGRndFloat& other) : CGRndNum<float>(other) {}
    CGRndFloat(float value, float width, float offset) : CGRndNum<float>(value, width, offset) {}
    CGRndFloat& operator=(const CGRndFloat& other)
    {
        Copy(other);
        return *this;
    }
    int Initialize() override { return Set(0, 0, 0); }
    int Release() override { return Set(0, 0, 0); }
    float Evaluate() const override;
    CGStr ToString() const override;
};

// A flag: width 0 gives the value, otherwise each evaluation is the low bit of
// the next generator number.
class CGRndBOOL : public CGRndNum<int> {
public:
    CGRndBOOL() {}
    CGRndBOOL(const CGRndBOOL& other) : CGRndNum<int>(other) {}
    CGRndBOOL(int value, int width, int offset) : CGRndNum<int>(value, width, offset) {}
    CGRndBOOL& operator=(const CGRndBOOL& other)
    {
        Copy(other);
        return *this;
    }
    int Initialize() override { return Set(0, 0, 0); }
    int Release() override { return Set(0, 0, 0); }
    int Evaluate() const override;
    // "rnd( V , TRUE )" when random, so the block reader reads it back.
    CGStr ToString() const override;
};
