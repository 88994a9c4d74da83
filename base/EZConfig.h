// Key/value settings file: one keyword and one value per line, "#" comments.
#pragma once
#include "base/Containers.h"
#include "base/Utils.h"

// Reads a whole file into keyword -> value text; every keyword read gets the
// condition "Save", and the default save writes exactly those keywords back,
// sorted, one "keyword value" line each (CRLF), replacing the old file only
// once the new one is completely written.
class CGEZConfig : public CUtils {
public:
    CGEZConfig();
    ~CGEZConfig() override;

    virtual int ReadFile(const char* path);
    virtual int ReadFile();
    virtual int SaveFile(const char* path, int all);
    virtual int SaveFile(int all);
    virtual int SaveFile();

    int Initialize();
    int Release();
    int SetFilename(const char* name);
    // The value text; "" (never null) for a null or absent keyword.
    const char* GetValue(const char* keyword);
    int SetKeywordCondition(const char* keyword, const char* condition);

#ifdef MZ_EDITOR_BUILD
    // Editor build: adds the key or replaces its value; the key's condition is
    // left alone. 0 with a logged line for a null key.
    int AddData(const char* key, const char* value);

#endif
protected:
    CGHash<CGStr> m_values;
    CGHash<CGStr> m_conditions;
    CGStr m_fileName;
};

// The game's settings object: its get-instance function creates it and stores it
// here; ReleaseSettings deletes it (through the virtual destructor) at shut-down.
CGEZConfig* GetSettingsInstance();
void SetSettingsInstance(CGEZConfig* settings);
int ReleaseSettings();
