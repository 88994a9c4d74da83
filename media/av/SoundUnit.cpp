/*
 * CGSoundUnit maps names to slots of a CDSound, which owns the audio device and a fixed array of
 * CDSoundBuffer slots filled in order. Each slot holds one sound's PCM and bufferCount voices that
 * are played in turn. SetWindow and Initialize must come before AddWav. Without a device
 * CDSound::Initialize still succeeds, and CGSoundUnit answers each later call with success while
 * doing nothing. Loading is capped by kMaxHeldBytes summed over all slots.
 */
#include "media/av/SoundUnit.h"

#include "base/LogFile.h"
#include "base/Veltra2.h"
#include "platform/Path.h"
#include "media/av/WaveFile.h"

#include <cstdio>
#include <mutex>
#include <new>
#include <string>

int CDSoundBuffer::Load(const char* file, int32_t bufferCount, uint64_t room)
{
    if (!device || bufferCount <= 0) return 0;
    next = 0;
    fileName = file;
    PcmFormat format{};
    std::vector<uint8_t> pcm;
    // The path is resolved only when a name is given.
    const std::string path = file ? ResolvePath(file) : std::string();
    std::string refusal;
    if (!file || !ReadWaveFile(path.c_str(), format, pcm, &refusal)) {
        if (!refusal.empty()) NoteFileRefusal(file, refusal);
        fileName.Clear();
        return 0;
    }
    // Raw bytes plus the converted copy: frames at the mixer's rate times its channels times two
    // bytes each.
    const uint64_t held =
        pcm.size() + ConvertedFrames(format, pcm.size(), SoundDevice::kRate) * SoundDevice::kChannels * sizeof(int16_t);
    // room is what AddWav says remains under the cap; the refusal comes before any buffer is
    // created.
    if (held > room) {
        char reason[96];
        std::snprintf(reason, sizeof reason, "音声データの合計が上限(%llu バイト)を超えます。",
                      static_cast<unsigned long long>(CDSound::kMaxHeldBytes));
        PrintError("CDSoundBuffer::Load : ファイル[%s]の読み込みをやめました。%s\n", path.c_str(), reason);
        NoteFileRefusal(file, reason);
        fileName.Clear();
        return 0;
    }
    std::unique_ptr<SoundBuffer> first = device->CreateBuffer(format, pcm.data(), pcm.size());
    if (!first) {
        Free();
        return 0;
    }
    heldBytes = held;
    data = std::move(pcm);
    buffers.push_back(std::move(first));
    // The remaining voices are all made from the first buffer.
    for (int32_t i = 1; i < bufferCount; ++i) buffers.push_back(buffers[0]->Duplicate());
    return 1;
}

int CDSoundBuffer::Play(int32_t loop)
{
    // This also refuses a slot with no voices, so the modulus below never divides by zero.
    if (!device || next < 0 || next >= static_cast<int32_t>(buffers.size())) return 0;
    SoundBuffer& b = *buffers[next];
    // Stopping and rewinding lets a voice that is still sounding restart from its beginning.
    b.Stop();
    if (!b.SetPosition(0)) return 0;
    b.Play(loop != 0);
    // With three voices, successive plays use voices 0, 1, 2, 0.
    next = (next + 1) % static_cast<int32_t>(buffers.size());
    return 1;
}

int CDSoundBuffer::Stop()
{
    for (auto& b : buffers) b->Stop();
    return 1;
}

void CDSoundBuffer::Free()
{
    buffers.clear();
    data.clear();
    data.shrink_to_fit();
    heldBytes = 0;
    fileName.Clear();
    next = 0;
}

int CDSound::Initialize(int32_t slotCount)
{
    // Releasing first lets Initialize be called again, dropping the old slots and device.
    Release();
    std::string why;
    m_device = SoundDevice::Open(&why);
    if (!m_device) {
        // No device: effects are off, which error.log says once for the process.
        static std::once_flag once;
        std::call_once(once, [&] {
            PrintError("CDSound::Initialize : 使える音声出力がないため、効果音は鳴らしません。(%s)\n", why.c_str());
        });
        // Success with no slots; HasDevice is then 0.
        return 1;
    }
    if (slotCount > 0) {
        // Allocation failure also closes the device and returns 0.
        m_slots.reset(new (std::nothrow) CDSoundBuffer[slotCount]);
        if (!m_slots) {
            m_device.reset();
            return 0;
        }
        m_slotCount = slotCount;
        for (int32_t i = 0; i < slotCount; ++i) m_slots[i].device = m_device.get();
    }
    return 1;
}

int32_t CDSound::AddWav(const char* file, int32_t bufferCount)
{
    if (!m_slots || m_used >= m_slotCount) return -1;
    CDSoundBuffer& slot = m_slots[m_used];
    // Emptied first so that HeldBytes does not count what this slot held before.
    slot.Free();
    const uint64_t held = HeldBytes();
    // Room is 0 once the total reaches the cap, so any nonempty sound is refused.
    if (!slot.Load(file, bufferCount, held < kMaxHeldBytes ? kMaxHeldBytes - held : 0)) return -1;
    // Slots fill in order; the index returned is the one just filled.
    return m_used++;
}

uint64_t CDSound::HeldBytes() const
{
    // Every slot, in use or not: what a freed sound gave back is simply no longer there.
    uint64_t held = 0;
    for (int32_t i = 0; i < m_slotCount; ++i) held += m_slots[i].heldBytes;
    return held;
}

int CDSound::Play(int32_t slot, int32_t loop)
{
    // A failed name lookup gives -1: refused like any slot not in use.
    if (!m_device || slot < 0 || slot >= m_used) return 0;
    return m_slots[slot].Play(loop);
}

int CDSound::Stop(int32_t slot)
{
    if (!m_device || slot < 0 || slot >= m_used) return 0;
    return m_slots[slot].Stop();
}

void CDSound::RemoveFrom(int32_t first)
{
    // A negative start is clamped to 0.
    if (first < 0) first = 0;
    for (int32_t i = first; i < m_used; ++i) {
        m_slots[i].Stop();
        m_slots[i].Free();
    }
    // Slots below first keep their data, which still counts in HeldBytes, but Play and Stop refuse
    // them until AddWav refills them in order.
    m_used = 0;
}

void CDSound::Release()
{
    RemoveFrom(0);
    // Slots are destroyed before the device, so no slot outlives the device its pointer names.
    m_slots.reset();
    m_slotCount = 0;
    m_device.reset();
}

int CGSoundUnit::Initialize(int32_t slotCount)
{
    Release();
    // SetWindow must have been called.
    if (!m_window) return 0;
    m_names.Reset(10);
    m_device.reset(new (std::nothrow) CDSound(m_window));
    if (!m_device) return 0;
    // CDSound::Initialize returns 1 even when no audio device opened.
    return m_device->Initialize(slotCount);
}

int32_t CGSoundUnit::AddWav(const char* file, const char* name, int32_t bufferCount)
{
    if (!m_device) return -1;
    // Without a device 0 is returned, which Play and Stop then accept as a silent success.
    if (!m_device->HasDevice()) return 0;
    int32_t slot = m_device->AddWav(file, bufferCount);
    if (slot < 0) return -1;
    m_names.Add(name, slot);  // a failed registration keeps the loaded sound
    return slot;
}

int32_t CGSoundUnit::GetIndex(const char* name) const
{
    if (!m_device) return -1;
    if (!m_device->HasDevice()) return 0;
    // -1 when the name is not registered.
    return m_names.GetIndex(name);
}

int CGSoundUnit::Play(int32_t slot, int32_t loop)
{
    if (!m_device) return 0;
    if (!m_device->HasDevice()) return 1;
    return m_device->Play(slot, loop);
}

int CGSoundUnit::Stop(int32_t slot)
{
    if (!m_device) return 0;
    if (!m_device->HasDevice()) return 1;
    return m_device->Stop(slot);
}

int CGSoundUnit::StopAll()
{
    for (int32_t i = 0; i < m_names.GetCount(); ++i) {
        // The first failure returns 0, leaving later named slots playing.
        if (!Stop(*m_names.GetAt(i))) return 0;
    }
    return 1;
}

void CGSoundUnit::RemoveAll()
{
    // Without a device the names are kept.
    if (!m_device || !m_device->HasDevice()) return;
    m_names.Reset(10);
    m_device->RemoveFrom(0);
}

int CGSoundUnit::Release()
{
    // Destroying the CDSound releases its slots and device.
    m_device.reset();
    m_names.RemoveAll();
    return 1;
}

CGSoundUnit* GetSoundUnit()
{
    // Built on the first call and shared by every caller.
    static CGSoundUnit unit;
    return &unit;
}
