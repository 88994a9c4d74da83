// Block reader base: a whole script of the configuration language as a token
// list, with the token operations every block reader is built from. Handlers
// take the index where their entry begins and return the index after it, or -1.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/LineRead.h"
#include "base/RndNum.h"
#include "base/Utils.h"

class CVELTRA2 : public CUtils {
public:
    CVELTRA2();
    ~CVELTRA2() override;

    // Default: writes every token to standard output ("%8d : [%s]\n", line and text).
    virtual int Exec();

    // Clear, default delimiters " \t\n#{}(),=!+-*/<>", block table of 10 buckets.
    // A fresh reader has no delimiters: call this (or SetTokenHeader) before loading.
    int Initialize();
    int Clear();
    int SetTokenHeader(const char* delimiters);
    // Appends the file's tokens to those held. 0 when the file cannot be opened or
    // a line cannot be read or split (the tokens before it stay).
    int Load(const CGStr& path);
    int LoadFile(const char* path);

    int32_t GetTokenCount() const { return m_tokens.GetCount(); }
    int32_t GetToken(int32_t index, CGStr& text) const;
    int32_t GetTokenType(int32_t index) const;
    int32_t GetLine(int32_t index) const;
    int32_t IsToken(int32_t index, const char* text) const;
    int32_t IsToken(int32_t index, const CGStr& text) const { return IsToken(index, text.GetText()); }
    int32_t JudgeToken(int32_t index, const char* expected) const;
    int32_t JudgeToken(int32_t index, const CGStr& expected) const { return JudgeToken(index, expected.GetText()); }

    int32_t GetLong(int32_t index, int32_t& value) const;
    int32_t GetFloat(int32_t index, float& value) const;
    int32_t GetDWORD(int32_t index, uint32_t& value) const;
    int32_t GetBool(int32_t index, int32_t& value) const;
    int32_t GetRndLong(int32_t index, CGRndNum<int32_t>& value) const;
    int32_t GetRndFloat(int32_t index, CGRndNum<float>& value) const;
    int32_t GetRndBool(int32_t index, CGRndNum<int>& value) const;

    int32_t GetCloseBraceIndex(int32_t index) const;
    // Records, for each wanted top-level block name, the index of its "{" in the
    // block table (a later block of the same name wins).
    int TakeInBlockTop(const CDObjArray<CGStr>& names, int requireAll);
    int HasBlock(const char* name) const { return m_blockTable.Contains(name); }
    int HasBlock(const CGStr& name) const { return m_blockTable.Contains(name); }

    const CGStr& GetFileName() const { return m_fileName; }

protected:
    // A number's token after an optional "-" token; the index after it, or -1.
    int32_t GetNumberToken(int32_t index, CGStr& token, bool& negative) const;
    // The token at index, or null (silently) when out of range.
    const CHToken* TokenAt(int32_t index) const
    {
        return (index >= 0 && index < m_tokens.GetCount()) ? m_tokens.GetAt(index) : nullptr;
    }

    CGStr m_fileName;
    CGStr m_tokenHeader;
    CDObjArray<CHToken> m_tokens;
    // Top-level block name -> index of its "{".
    CGHash<int32_t> m_blockTable;
};
