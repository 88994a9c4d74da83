/*
 * Keeps one sprite index per face key in a file-level table. ReadTalkFaceSprites and
 * SetTalkFaceSprite fill it, and ResetTalkFaceSprites clears it. GetTalkFaceSprite hands out the
 * raw index, while UseTalkFaceSprite goes through Use, which logs a missing face. Every lookup
 * answers -1 for a key outside 0 to TALK_FACE_KEY_COUNT - 1.
 */
#include "game/talk/TalkResources.h"

#include "base/LogFile.h"
#include "game/scenes/StageCommonResources.h"
#include "scene/talk/TalkTable.h"

namespace {

struct Entry {
    int32_t index = -1;
    bool reported = false;
};

Entry g_faces[TALK_FACE_KEY_COUNT];

void Set(Entry& e, int32_t index)
{
    e.index = index;
    e.reported = false;
}

int32_t Use(Entry& e, const char* name)
{
    // Every Set clears reported, so a face still missing after a read or set is logged again,
    // once. For example, three uses log once; after a new read, the next use logs again.
    if (e.index < 0 && !e.reported) {
        e.reported = true;
        PrintError("CGCmpTarvoEvent : 会話の顔画像[%s]が読み込まれていません。表示せずに続行します。\n", name);
    }
    return e.index;
}

int32_t Read(CGHash<int32_t>& table, const char* name)
{
    // A name absent from the sprite table gives -1, the same value that Use treats as missing.
    return table.Contains(name) ? table.Find(name) : -1;
}

}  // namespace

int32_t GetTalkFaceSprite(int32_t key)
{
    return key >= 0 && key < TALK_FACE_KEY_COUNT ? g_faces[key].index : -1;
}

int32_t GetTalkBalloonSprite(int32_t which)
{
    switch (which) {
    case TALK_BALLOON_N_NORMAL:
        return StageCommonResources.sprBaloonNNormal;
    case TALK_BALLOON_N_FLASH:
        return StageCommonResources.sprBaloonNFlash;
    case TALK_BALLOON_B_NORMAL:
        return StageCommonResources.sprBaloonBNormal;
    case TALK_BALLOON_B_FLASH:
        return StageCommonResources.sprBaloonBFlash;
    default:
        return -1;
    }
}

int32_t GetTalkBalloonFont()
{
    return StageCommonResources.fontBaloonFont;
}

int32_t UseTalkFaceSprite(int32_t key)
{
    return key >= 0 && key < TALK_FACE_KEY_COUNT ? Use(g_faces[key], kTalkFaceKeyNames[key]) : -1;
}

int ReadTalkFaceSprites(CGHash<int32_t>& sprites)
{
    for (int32_t k = 0; k < TALK_FACE_KEY_COUNT; ++k) Set(g_faces[k], Read(sprites, kTalkFaceKeyNames[k]));
    return 1;
}

void SetTalkFaceSprite(int32_t key, int32_t sprite)
{
    if (key >= 0 && key < TALK_FACE_KEY_COUNT) Set(g_faces[key], sprite);
}

void ResetTalkFaceSprites()
{
    for (Entry& e : g_faces) Set(e, -1);
}
