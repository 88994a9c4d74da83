// The message box's layout without a screen: a line wider than the box may
// be is wrapped, never between the two bytes of a character; a text taller
// than the box may be is cut after the last line that fits, with a mark.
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
        ASSERT_TRUE(view.Layout(text.c_str(), "Error", MB_OK | MB_ICONERROR, 400, 10000));
        EXPECT_LE(view.Width(), 400);
        EXPECT_FALSE(view.Cut());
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

TEST(MessageBoxView, ATextTallerThanTheBoxMayBeIsCutWithAMarkAndKeepsItsFirstLineAndButtons)
{
    const std::string mark = "\x81\x63";
    const std::string name = "Resource/Art/Title/" + std::string(3000, 'x') + ".png";
    const std::string lines = [] {
        std::string t;
        for (int i = 0; i < 400; ++i) t += "行 " + std::to_string(i) + "\n";
        return t;
    }();
    struct Case {
        std::string text, caption;
        UINT type;
        bool cut;
    } cases[] = {
        {"ゲームの初期化に失敗しました。\n" + name, "Error", MB_OK | MB_ICONERROR, true},
        {std::string(60000, 'y'), "Error", MB_OK, true},
        {"続けますか。\n" + std::string(10000, 'z'), "Question", MB_YESNO | MB_ICONQUESTION, true},
        {lines, "Error", MB_OKCANCEL, true},
        {std::string(1000, '\n'), "Error", MB_OK, true},
        {"短い一行", std::string(3000, 'c'), MB_OK, false},  // only the caption is long
        {"ゲームの初期化に失敗しました。", "Error", MB_OK | MB_ICONERROR, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Cp932ToUtf8(c.text.substr(0, 40)));
        MessageBoxView view;
        ASSERT_TRUE(view.Layout(c.text.c_str(), c.caption.c_str(), c.type, 768, 576));
        EXPECT_EQ(view.Cut(), c.cut);
        EXPECT_LE(view.Width(), 768);
        EXPECT_LE(view.Height(), 576);
        ASSERT_FALSE(view.Lines().empty());
        // The first line is the text's start; the last one shown ends in the
        // mark when the text was cut (and only then), and leaves no half
        // character before it.
        std::string first = view.Lines().front();
        if (c.cut && view.Lines().size() == 1) first.resize(first.size() - mark.size());
        EXPECT_EQ(c.text.substr(0, first.size()), first);
        const std::string& last = view.Lines().back();
        if (c.cut) {
            ASSERT_GE(last.size(), mark.size());
            EXPECT_EQ(last.substr(last.size() - mark.size()), mark);
            std::string back;
            EXPECT_TRUE(Utf8ToCp932(Cp932ToUtf8(last), back) && back == last);
        } else {
            EXPECT_FALSE(last.size() >= mark.size() && last.substr(last.size() - mark.size()) == mark)
                << "the text shown whole ends in the mark: " << Cp932ToUtf8(last);
        }
        for (const MessageBoxView::Button& b : view.Buttons()) {
            EXPECT_GE(b.x, 0);
            EXPECT_LE(b.x + b.w, view.Width());
            EXPECT_LE(b.y + b.h, view.Height());
        }
    }
}

}  // namespace
