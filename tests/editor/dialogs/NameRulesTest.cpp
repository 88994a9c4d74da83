// The name rule of every name dialog: trimming by characters and the names
// that the data file could not carry.
#include <gtest/gtest.h>

#include "editor/dialogs/NameRules.h"
#include "platform/Cp932.h"

TEST(NameRules, AcceptsWritableNamesAndRefusesTheOthers)
{
    const struct {
        const char8_t* typed;
        bool ok;
        const char* stored;  // code page 932
    } cases[] = {
        {u8"a b", true, "a b"},
        {u8"2way", true, "2way"},
        {u8"  Zako  ", true, "Zako"},
        {u8"\u3000敵\u3000", true, "敵"},  // full-width blanks at both ends
        {u8"メ@", true, "\x83\x81@"},     // 83 81 40 ends with no blank
        {u8"it's", false, ""},
        {u8"say \"x\"", false, ""},
        {u8"a\tb", false, ""},
        {u8"\U0001F600", false, ""},  // an emoji has no code page 932 form
        {u8"   ", true, ""},
    };
    for (const auto& c : cases) {
        std::string stored = "untouched", message;
        const std::string typed(reinterpret_cast<const char*>(c.typed));
        EXPECT_EQ(vlxname::Accept(typed, stored, message), c.ok) << typed;
        if (c.ok) {
            EXPECT_EQ(stored, c.stored) << typed;
        } else {
            EXPECT_EQ(stored, "untouched");
            EXPECT_EQ(message, "名前に使えない文字が含まれています。");
        }
    }
}

TEST(NameRules, TrimmingScansCharactersForward)
{
    EXPECT_EQ(vlxname::Trim("\x83\x81\x40"), "\x83\x81\x40") << "a trail byte 0x81 and '@' are no blank";
    EXPECT_EQ(vlxname::Trim("\x81\x40 \x83\x81\x81\x40"), "\x83\x81");
    EXPECT_EQ(vlxname::Trim(""), "");
}
