// Shared by the editor's tests: a graphics layer that resolves every pattern
// name, the check of a box about a file, reading a property script into the
// manager, the generated data file as one text, and a locale with a decimal
// comma.
#pragma once
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/core/DataFile.h"
#include "editor/core/VLXSettingReader.h"
#include "scene/script/PropReader.h"
#include "tests/support/PropKit.h"

namespace editortest {

// Every 3D object and sprite name is known (index 0), so scripts resolve
// without a real graphics layer.
class AnyNameDG : public mztest::FakeDG {
public:
    int Get3DObjectIndex(const char*) override { return 0; }
    int GetSpriteIndex(const char*) override { return 0; }
};

// A graphics layer that lists its 3D objects by name and its sprites by
// index, as the drawer dialog reads them.
class ListingDG : public mztest::NamedDG {
public:
    std::vector<std::string> spriteList;
    CDObjArray<CGStr>* Get3DObjectNames() override
    {
        auto* list = new CDObjArray<CGStr>(4);
        for (const auto& entry : objects) list->Add(CGStr(entry.first.c_str()));
        return list;
    }
    int GetSpriteCount(int) override { return static_cast<int>(spriteList.size()); }
    CGStr GetSpriteName(int i) override
    {
        return i >= 0 && i < static_cast<int>(spriteList.size()) ? CGStr(spriteList[i].c_str()) : CGStr();
    }
    int GetSpriteIndex(const char* name) override
    {
        for (size_t i = 0; i < spriteList.size(); ++i)
            if (spriteList[i] == name) return static_cast<int>(i);
        return -1;
    }
};

// A box about a file that failed: its first line, the file, and why as the
// system words it (in Japanese where that translation is installed, which it
// is not on the machines this runs on).
inline void ExpectFileMessage(const std::string& text, const std::string& first, const std::filesystem::path& file,
                              int error)
{
    const std::string head = first + "\n" + file.string() + "\n";
    ASSERT_EQ(text.substr(0, head.size()), head);
    const std::string reason = text.substr(head.size());
    EXPECT_FALSE(reason.empty());
    if (locale_t japanese = newlocale(LC_ALL_MASK, "ja_JP.UTF-8", static_cast<locale_t>(0)))
        freelocale(japanese);
    else
        EXPECT_EQ(reason, std::strerror(error));
}

// The property manager emptied and filled from the file; the reader's result.
inline int ReadProps(const std::filesystem::path& path)
{
    CGPropManager::GetInstance()->Initialize();
    CGPropReader reader;
    if (!reader.Initialize() || !reader.LoadFile(path.c_str())) return -1;
    return reader.Exec();
}

inline std::string Join(const CDObjArray<CGStr>& lines)
{
    std::string text;
    for (int32_t i = 0; i < lines.GetCount(); ++i) text += lines.GetAt(i)->GetText();
    return text;
}

// Switches LC_ALL to a German locale compiled at build time (decimal comma)
// for the object's lifetime; Active() is false when it is not there.
class CommaLocale {
public:
    CommaLocale()
    {
#ifdef MZ_TEST_LOCPATH
        setenv("LOCPATH", MZ_TEST_LOCPATH, 1);
#endif
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
    bool Active() const { return m_active; }

private:
    bool m_active = false;
};

}  // namespace editortest
