// The message box's layout without a screen: a line wider than the box may
// be is wrapped, never cut, and never between the two bytes of a character.
#include "platform/Cp932.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string WithoutSpaces(std::string s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\r' && c != '\n') out += c;
    return out;
}

TEST(MessageBoxView, ALongLineWrapsWithinTheBoxAndKeepsEveryCharacter)
{
    const std::string path = "Resource/Stage1/Stage1Prop.cfg(1234) : a name that goes on and on past the edge";
    const std::string japanese = "ゲームの初期化に失敗しました。スクリプトの読み込みに失敗しました。もう一度お試しください。";
    const std::string cases[] = {path, japanese, japanese + " " + path, "短い一行\r\n" + path + "\r\n"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(Cp932ToUtf8(text));
        MessageBoxView view;
        ASSERT_TRUE(view.Layout(text.c_str(), "Error", MB_OK | MB_ICONERROR, 400));
        EXPECT_LE(view.Width(), 400);
        EXPECT_GT(view.Lines().size(), 1u);
        std::string joined;
        for (const std::string& line : view.Lines()) {
            std::string back;
            EXPECT_TRUE(Utf8ToCp932(Cp932ToUtf8(line), back) && back == line) << "a character split: " << Cp932ToUtf8(line);
            joined += line;
        }
        EXPECT_EQ(WithoutSpaces(joined), WithoutSpaces(text));
    }
}

}  // namespace
