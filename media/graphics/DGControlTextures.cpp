// Texture operations of the layer.
#include "media/graphics/DGControlBody.h"
#include "base/Veltra2.h"
#include "media/graphics/DGRenderTarget.h"
#include "media/graphics/DGTexture.h"
#include "platform/d3d/ImageFile.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

// Holds only pointers, so the texts must outlive each use; AddImageTexture keeps them in strings
// that live until it returns.
struct TextureMessages {
    const char* notBuilt;
    const char* notLoaded;
    const char* tableFull;
};

} // namespace

// On entry out is null and overLimit false; on a failed load the texture is deleted and 0
// returned, and when Load reports overLimit the general message is held back so the caller can log
// the limit instead.
static int addImageTexture(_DGDeviceInfo* info, const char* file, D3DCOLOR colorKey, BOOL preLoad,
                           const TextureMessages& m, bool hintInit, uint64_t maxPixels, bool& overLimit,
                           CDGTexture*& out)
{
    out = nullptr;
    overLimit = false;
    auto* t = new (std::nothrow) CDGTexture;
    if (!t) {
        PrintError("%s", m.notBuilt);
        return 0;
    }
    if (!t->Load(info, file, colorKey, preLoad, maxPixels, &overLimit)) {
        if (!overLimit) {
            PrintError("%s", m.notLoaded);
            if (hintInit) {
                if (!info->pD3D) PrintError("CDGControlBody::AddTexture : DGControlが初期化前かもしれません。\n");
                if (!info->pDevice) PrintError("CDGControlBody::AddTexture : DGControlが初期化前かもしれません。\n");
            }
        }
        delete t;
        return 0;
    }
    out = t;
    return 1;
}

int64_t CDGControlBody::PictureBytesHeld()
{
    int64_t pixels = 0;
    for (int32_t i = 0; i < m_textures.GetCount(); ++i)
        if (const CDGTexture* t = *m_textures.GetAt(i)) pixels += static_cast<int64_t>(t->GetCountedPixels());
    for (int32_t i = 0; i < m_renderTargets.GetCount(); ++i)
        if (const CDGRenderTarget* r = *m_renderTargets.GetAt(i)) pixels += r->GetPixelCount();
    // Four bytes are counted per pixel, so one 1024 x 1024 texture counts as 4,194,304 bytes.
    return pixels * 4;
}

void CDGControlBody::PicturesFull(const char* entry, const char* name, bool file, int64_t held)
{
    PrintError("CDGControlBody::%s : [%s]を%sませんでした。画像の合計が上限(%lld バイト)を超えます。(%lld バイト使用中)\n",
               entry, name ? name : "", file ? "読み込み" : "作成し", static_cast<long long>(kMaxTextureBytes),
               static_cast<long long>(held));
}

bool CDGControlBody::BlankFits(int width, int height, const char* entry, const char* name, int64_t replaced)
{
    if (width > static_cast<int>(kMaxImageSide) || height > static_cast<int>(kMaxImageSide)) {
        PrintError("CDGControlBody::%s : [%s]の大きさ %d x %d が、扱える大きさ(%u x %u)を超えています。\n", entry,
                   name ? name : "", width, height, kMaxImageSide, kMaxImageSide);
        return false;
    }
    const int64_t held = PictureBytesHeld() - replaced;
    // replaced is taken off what is held, so a picture that replaces another is not counted twice;
    // sizes of zero or less pass here, and the product is taken in 64 bits so it cannot overflow
    // int.
    if (width <= 0 || height <= 0 || held + int64_t{width} * height * 4 <= kMaxTextureBytes) return true;
    PicturesFull(entry, name, false, held);
    return false;
}

int CDGControlBody::AddImageTexture(const char* name, const char* file, D3DCOLOR colorKey, BOOL preLoad,
                                    const char* entry, bool hintInit)
{
    // The message texts are built per call around entry, and m points into them until return,
    // which also covers their use by StoreResource.
    const std::string at = std::string("CDGControlBody::") + entry + " : ";
    const std::string notBuilt = at + "テクスチャオブジェクトを作成きませんでした。\n";
    const std::string notLoaded = at + "画像を読み込めませんでした。\n";
    const std::string tableFull = at + "テクスチャを配列に追加できませんでした。\n";
    const TextureMessages m{notBuilt.c_str(), notLoaded.c_str(), tableFull.c_str()};
    // The room left is handed to the reader, which refuses a picture past it
    // from the file's header, before any pixel is decoded.
    const int64_t held = PictureBytesHeld();
    // The room is measured in pixels: bytes left divided by 4, or 0 once held reaches the limit;
    // with 400 bytes left, the reader gets room for 100 pixels.
    const uint64_t room = held < kMaxTextureBytes ? static_cast<uint64_t>(kMaxTextureBytes - held) / 4 : 0;
    CDGTexture* t;
    bool overLimit;
    if (!addImageTexture(&m_info, file, colorKey, preLoad, m, hintInit, room, overLimit, t)) {
        if (overLimit) {
            PicturesFull(entry, file, true, held);
            // snprintf cuts the reason to fit the 96-byte buffer, and the refusal is then recorded
            // against the file.
            char reason[96];
            std::snprintf(reason, sizeof reason, "画像の合計が上限(%lld バイト)を超えます。",
                          static_cast<long long>(kMaxTextureBytes));
            NoteFileRefusal(file, reason);
        }
        return -1;
    }
    // The lock covers only the table change; loading has already run outside it.
    std::lock_guard<std::recursive_mutex> guard(m_movieLock);
    return StoreResource(m_textures, m_textureNames, t, name, m.tableFull);
}

int CDGControlBody::AddTexture(const char* name, const char* file, D3DCOLOR colorKey, BOOL preLoad)
{
    return AddImageTexture(name, file, colorKey, preLoad, "AddTexture", true);
}

int CDGControlBody::AddTextureForSprite(const char* name, const char* file, D3DCOLOR colorKey, BOOL preLoad)
{
    return AddImageTexture(name, file, colorKey, preLoad, "AddTextureForSprite", false);
}

int CDGControlBody::AddTextureForGraphic(const char* name, const char* file, D3DCOLOR colorKey, BOOL preLoad)
{
    // It forwards to AddTextureForSprite, so its messages carry that name as entry.
    return AddTextureForSprite(name, file, colorKey, preLoad);
}

int CDGControlBody::AddTextureForMovie(const char* name, int width, int height)
{
    // The size and limit check runs before anything is allocated, with no replaced amount given.
    if (!BlankFits(width, height, "AddTextureForMovie", name)) return -1;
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
    // Returns 0 silently for a bad index or an empty slot; 0 is also D3DFMT_UNKNOWN in Direct3D.
    if (index < 0 || index >= m_textures.GetCount() || !*m_textures.GetAt(index)) return 0;
    return static_cast<int>((*m_textures.GetAt(index))->GetImageInfo().Format);
}

int CDGControlBody::LockTextureRect(int index, D3DLOCKED_RECT* out, const RECT* rect, DWORD flags)
{
    // Held until UnlockTextureRect, so no reset or removal frees the texture
    // while the movie thread writes into it.
    m_movieLock.lock();
    // A second lock by the same thread is refused here, since the recursive mutex would otherwise
    // let it nest; each failure path unlocks before returning, so the mutex stays held only on
    // success.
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
    // The index and thread are recorded so that UnlockTextureRect accepts only this pair.
    m_lockedTexture = index;
    m_lockOwner = std::this_thread::get_id();
    return 1;
}

int CDGControlBody::UnlockTextureRect(int index)
{
    // The locking thread gets try_lock through recursion, while another thread holding the lock
    // makes it fail at once instead of waiting.
    if (!m_movieLock.try_lock()) {
        PrintError("CDGControlBody::UnlockTextureRect : テクスチャをアンロックできませんでした。\n");
        return 0;
    }
    bool lockedHere = m_lockedTexture == index && m_lockOwner == std::this_thread::get_id();
    // An index or thread other than the recorded pair is treated like a missing texture.
    CDGTexture* t = lockedHere ? GetTexture(index) : nullptr;
    if (!t) {
        m_movieLock.unlock();
        PrintError("CDGControlBody::UnlockTextureRect : テクスチャを取得できませんでした。\n");
        return 0;
    }
    int ok = t->UnlockRect();
    if (!ok) PrintError("CDGControlBody::UnlockTextureRect : テクスチャをアンロックできませんでした。\n");
    // The lock state is cleared and both levels released even when UnlockRect fails, so a failed
    // unlock still ends the lock.
    m_lockedTexture = -1;
    m_lockOwner = std::thread::id();
    m_movieLock.unlock();  // the try_lock above
    m_movieLock.unlock();  // the one LockTextureRect took
    return ok;
}
