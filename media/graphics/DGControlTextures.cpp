// Texture operations of the layer.
#include "media/graphics/DGControlBody.h"
#include "media/graphics/DGTexture.h"

#include <new>

namespace {

struct TextureMessages {
    const char* notBuilt;
    const char* notLoaded;
    const char* tableFull;
};

} // namespace

static int addImageTexture(_DGDeviceInfo* info, const char* name, const char* file,
                           D3DCOLOR colorKey, BOOL preLoad, const TextureMessages& m, bool hintInit,
                           CDGTexture*& out)
{
    out = nullptr;
    auto* t = new (std::nothrow) CDGTexture;
    if (!t) {
        PrintError("%s", m.notBuilt);
        return 0;
    }
    if (!t->Load(info, file, colorKey, preLoad)) {
        PrintError("%s", m.notLoaded);
        if (hintInit) {
            if (!info->pD3D) PrintError("CDGControlBody::AddTexture : DGControlが初期化前かもしれません。\n");
            if (!info->pDevice) PrintError("CDGControlBody::AddTexture : DGControlが初期化前かもしれません。\n");
        }
        delete t;
        return 0;
    }
    out = t;
    return 1;
}

bool CDGControlBody::TextureFits(const CDGTexture& t, const char* file, const char* entry)
{
    auto bytes = [](const CDGTexture& x) { return int64_t{x.GetWidth()} * x.GetHeight() * 4; };
    int64_t held = 0;
    for (int32_t i = 0; i < m_textures.GetCount(); ++i)
        if (const CDGTexture* x = *m_textures.GetAt(i)) held += bytes(*x);
    if (held + bytes(t) <= kMaxTextureBytes) return true;
    PrintError("CDGControlBody::%s : [%s]を読み込みませんでした。画像の合計が上限(%lld バイト)を超えます。(%lld バイト使用中)\n",
               entry, file ? file : "", static_cast<long long>(kMaxTextureBytes), static_cast<long long>(held));
    return false;
}

int CDGControlBody::AddTexture(const char* name, const char* file, D3DCOLOR colorKey, BOOL preLoad)
{
    static const TextureMessages m{"CDGControlBody::AddTexture : テクスチャオブジェクトを作成きませんでした。\n",
                                   "CDGControlBody::AddTexture : 画像を読み込めませんでした。\n",
                                   "CDGControlBody::AddTexture : テクスチャを配列に追加できませんでした。\n"};
    CDGTexture* t;
    if (!addImageTexture(&m_info, name, file, colorKey, preLoad, m, true, t)) return -1;
    if (!TextureFits(*t, file, "AddTexture")) {
        delete t;
        return -1;
    }
    std::lock_guard<std::recursive_mutex> guard(m_movieLock);
    return StoreResource(m_textures, m_textureNames, t, name, m.tableFull);
}

int CDGControlBody::AddTextureForSprite(const char* name, const char* file, D3DCOLOR colorKey, BOOL preLoad)
{
    static const TextureMessages m{"CDGControlBody::AddTextureForSprite : テクスチャオブジェクトを作成きませんでした。\n",
                                   "CDGControlBody::AddTextureForSprite : 画像を読み込めませんでした。\n",
                                   "CDGControlBody::AddTextureForSprite : テクスチャを配列に追加できませんでした。\n"};
    CDGTexture* t;
    if (!addImageTexture(&m_info, name, file, colorKey, preLoad, m, false, t)) return -1;
    if (!TextureFits(*t, file, "AddTextureForSprite")) {
        delete t;
        return -1;
    }
    std::lock_guard<std::recursive_mutex> guard(m_movieLock);
    return StoreResource(m_textures, m_textureNames, t, name, m.tableFull);
}

int CDGControlBody::AddTextureForGraphic(const char* name, const char* file, D3DCOLOR colorKey, BOOL preLoad)
{
    return AddTextureForSprite(name, file, colorKey, preLoad);
}

int CDGControlBody::AddTextureForMovie(const char* name, int width, int height)
{
    auto* t = new (std::nothrow) CDGTexture;
    if (!t) {
        PrintError("CDGControlBody::AddTextureForMovie : テクスチャオブジェクトを作成きませんでした。\n");
        return -1;
    }
    if (!t->CreateForMovie(&m_info, width, height)) {
        PrintError("CDGControlBody::AddTextureForMovie : 初期化できませんでした。\n");
        delete t;
        return -1;
    }
    std::lock_guard<std::recursive_mutex> guard(m_movieLock);
    return StoreResource(m_textures, m_textureNames, t, name,
                         "CDGControlBody::AddTextureForMovie : テクスチャを配列に追加できませんでした。\n");
}

int CDGControlBody::GetTextureWidth(int index)
{
    CDGTexture* t = GetTexture(index);
    if (!t) {
        PrintError("CDGControlBody::GetTextureWidth : テクスチャオブジェクトを取得できませんでした。\n");
        return 0;
    }
    return static_cast<int>(t->GetWidth());
}

int CDGControlBody::GetTextureHeight(int index)
{
    CDGTexture* t = GetTexture(index);
    if (!t) {
        PrintError("CDGControlBody::GetTextureHeight : テクスチャオブジェクトを取得できませんでした。\n");
        return 0;
    }
    return static_cast<int>(t->GetHeight());
}

int CDGControlBody::GetTextureFormat(int index)
{
    if (index < 0 || index >= m_textures.GetCount() || !*m_textures.GetAt(index)) return 0;
    return static_cast<int>((*m_textures.GetAt(index))->GetImageInfo().Format);
}

int CDGControlBody::LockTextureRect(int index, D3DLOCKED_RECT* out, const RECT* rect, DWORD flags)
{
    // Held until UnlockTextureRect, so no reset or removal frees the texture
    // while the movie thread writes into it.
    m_movieLock.lock();
    if (m_lockedTexture >= 0 && m_lockOwner == std::this_thread::get_id()) {
        m_movieLock.unlock();
        PrintError("CDGControlBody::LockTextureRect : テクスチャのロックに失敗しました。\n");
        return 0;
    }
    CDGTexture* t = GetTexture(index);
    if (!t) {
        m_movieLock.unlock();
        PrintError("CDGControlBody::LockTextureRect : テクスチャを取得できませんでした。\n");
        return 0;
    }
    if (!t->LockRect(out, rect, flags)) {
        m_movieLock.unlock();
        PrintError("CDGControlBody::LockTextureRect : テクスチャのロックに失敗しました。\n");
        return 0;
    }
    m_lockedTexture = index;
    m_lockOwner = std::this_thread::get_id();
    return 1;
}

int CDGControlBody::UnlockTextureRect(int index)
{
    if (!m_movieLock.try_lock()) {
        PrintError("CDGControlBody::UnlockTextureRect : テクスチャをアンロックできませんでした。\n");
        return 0;
    }
    bool lockedHere = m_lockedTexture == index && m_lockOwner == std::this_thread::get_id();
    CDGTexture* t = lockedHere ? GetTexture(index) : nullptr;
    if (!t) {
        m_movieLock.unlock();
        PrintError("CDGControlBody::UnlockTextureRect : テクスチャを取得できませんでした。\n");
        return 0;
    }
    int ok = t->UnlockRect();
    if (!ok) PrintError("CDGControlBody::UnlockTextureRect : テクスチャをアンロックできませんでした。\n");
    m_lockedTexture = -1;
    m_lockOwner = std::thread::id();
    m_movieLock.unlock();  // the try_lock above
    m_movieLock.unlock();  // the one LockTextureRect took
    return ok;
}
