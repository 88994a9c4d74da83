#include "game/talk/TalkResources.h"

#include "base/LogFile.h"
#include "scene/talk/TalkTable.h"

namespace {

struct Entry {
    int32_t index = -1;
    bool reported = false;
};

Entry g_faces[TALK_FACE_KEY_COUNT];
Entry g_balloons[TALK_BALLOON_SPRITE_COUNT];
Entry g_font;

void Set(Entry& e, int32_t index)
{
    e.index = index;
    e.reported = false;
}

int32_t Use(Entry& e, const char* name)
{
    if (e.index < 0 && !e.reported) {
        e.reported = true;
        PrintError("CGCmpTarvoEvent : 会話のリソース[%s]が読み込まれていません。表示せずに続行します。\n", name);
    }
    return e.index;
}

int32_t Read(CGHash<int32_t>& table, const char* name)
{
    return table.Contains(name) ? table.Find(name) : -1;
}

}  // namespace

int32_t GetTalkFaceSprite(int32_t key)
{
    return key >= 0 && key < TALK_FACE_KEY_COUNT ? g_faces[key].index : -1;
}

int32_t GetTalkBalloonSprite(int32_t which)
{
    return which >= 0 && which < TALK_BALLOON_SPRITE_COUNT ? g_balloons[which].index : -1;
}

int32_t GetTalkBalloonFont()
{
    return g_font.index;
}

int32_t UseTalkFaceSprite(int32_t key)
{
    return key >= 0 && key < TALK_FACE_KEY_COUNT ? Use(g_faces[key], kTalkFaceKeyNames[key]) : -1;
}

int32_t UseTalkBalloonSprite(int32_t which)
{
    return which >= 0 && which < TALK_BALLOON_SPRITE_COUNT ? Use(g_balloons[which], kTalkBalloonSpriteNames[which])
                                                           : -1;
}

int32_t UseTalkBalloonFont()
{
    return Use(g_font, kTalkFontName);
}

int ReadTalkFaceSprites(CGHash<int32_t>& sprites)
{
    for (int32_t k = 0; k < TALK_FACE_KEY_COUNT; ++k) Set(g_faces[k], Read(sprites, kTalkFaceKeyNames[k]));
    return 1;
}

int ReadTalkBalloonResources(CGHash<int32_t>& sprites, CGHash<int32_t>& fonts)
{
    for (int32_t b = 0; b < TALK_BALLOON_SPRITE_COUNT; ++b)
        Set(g_balloons[b], Read(sprites, kTalkBalloonSpriteNames[b]));
    Set(g_font, Read(fonts, kTalkFontName));
    return 1;
}

void SetTalkFaceSprite(int32_t key, int32_t sprite)
{
    if (key >= 0 && key < TALK_FACE_KEY_COUNT) Set(g_faces[key], sprite);
}

void SetTalkBalloonSprite(int32_t which, int32_t sprite)
{
    if (which >= 0 && which < TALK_BALLOON_SPRITE_COUNT) Set(g_balloons[which], sprite);
}

void SetTalkBalloonFont(int32_t font)
{
    Set(g_font, font);
}

void ResetTalkResources()
{
    for (Entry& e : g_faces) Set(e, -1);
    for (Entry& e : g_balloons) Set(e, -1);
    Set(g_font, -1);
}
