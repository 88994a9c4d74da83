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

// What the four kinds share: the three constructors of the template, and
// Initialize and Release both setting (0, 0, 0).
template <typename T>
class CGRndKind : public CGRndNum<T> {
public:
    CGRndKind() {}
    CGRndKind(T value, T width, T offset) : CGRndNum<T>(value, width, offset) {}
    int Initialize() override { return this->Set(0, 0, 0); }
    int Release() override { return this->Set(0, 0, 0); }
};

class CGRndLong : public CGRndKind<int32_t> {
public:
    using CGRndKind<int32_t>::CGRndKind;
    int32_t Evaluate() const override;
    CGStr ToString() const override;
};

class CGRndInt : public CGRndKind<int> {
public:
    using CGRndKind<int>::CGRndKind;
    int Evaluate() const override;
    CGStr ToString() const override;
};

class CGRndFloat : public CGRndKind<float> {
public:
    using CGRndKind<float>::CGRndKind;
    float Evaluate() const override;
    CGStr ToString() const override;
};

// A flag: width 0 gives the value, otherwise each evaluation is the low bit of
// the next generator number.
class CGRndBOOL : public CGRndKind<int> {
public:
    using CGRndKind<int>::CGRndKind;
    int Evaluate() const override;
    // "rnd( V , TRUE )" when random, so the block reader reads it back.
    CGStr ToString() const override;
};
