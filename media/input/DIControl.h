// The game's one input device: four directions and up to 32 logical buttons
// (held, pushed, released) from the keyboard and one joystick, recorded frame by
// frame into memory and written as a replay file, or played back from one.
#pragma once
#include "base/Utils.h"
#include "platform/input/Joystick.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

constexpr int DI_BUTTON_MAX = 32;

// One trigger: a joystick button (0 to 31, -1 for none) and a virtual key (0 for none).
struct _DITrrigerInfo {
    int32_t lButton;
    uint8_t byKey;
};
static_assert(sizeof(_DITrrigerInfo) == 8);

// Logical button i takes entry i; an entry without trigger holds (-1, 0).
struct _DISemantics {
    _DITrrigerInfo Trriger[DI_BUTTON_MAX];
};
static_assert(sizeof(_DISemantics) == 256);

// Every entry without trigger: (-1, 0).
inline _DISemantics EmptyDISemantics()
{
    _DISemantics s;
    for (auto& t : s.Trriger) t = _DITrrigerInfo{-1, 0};
    return s;
}

// One frame of a replay: five 32-bit words, 20 bytes little-endian on disk.
struct _SINPUTFORMAT {
    uint32_t dwPos;       // bits 0-15 Y, bits 16-31 X
    uint32_t dwDirection; // 1 up, 2 down, 4 left, 8 right, 16 Escape
    uint32_t dwHold;      // bit i: logical button i held
    uint32_t dwPush;      // bit i: pushed in this frame
    uint32_t dwRelease;   // bit i: not held
};
static_assert(sizeof(_SINPUTFORMAT) == 20);
constexpr size_t SINPUTFORMAT_BYTES = 20;

void EncodeInputRecord(const _SINPUTFORMAT& record, uint8_t bytes[SINPUTFORMAT_BYTES]);
_SINPUTFORMAT DecodeInputRecord(const uint8_t bytes[SINPUTFORMAT_BYTES]);

// Growable array of plain records whose capacity is always a whole number of
// steps; a new step is zero-filled.
template <typename T>
class SVALARRAY {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit SVALARRAY(int32_t step) : m_data(nullptr), m_step(step < 1 ? 1 : step), m_count(0) {}
    SVALARRAY(const SVALARRAY&) = delete;
    SVALARRAY& operator=(const SVALARRAY&) = delete;
    virtual ~SVALARRAY() { std::free(m_data); }

    // Shrinks to n records, giving back the whole steps no longer needed.
    virtual int SetCount(int32_t n)
    {
        if (!m_data || n < 0 || n >= m_count) return 0;
        m_count = n;
        const size_t steps = (static_cast<size_t>(n) + m_step - 1) / m_step;
        if (steps == 0) {
            std::free(m_data);
            m_data = nullptr;
        } else if (T* smaller = static_cast<T*>(std::realloc(m_data, steps * m_step * sizeof(T)))) {
            m_data = smaller;
        }
        return 1;
    }
    virtual void Clear()
    {
        std::free(m_data);
        m_data = nullptr;
        m_count = 0;
    }
    // The new index, or -1 with nothing changed when the buffer cannot grow.
    virtual int32_t Add(const T& value)
    {
        if (m_count == INT32_MAX) return -1;
        if (m_count % m_step == 0) {
            const size_t capacity = static_cast<size_t>(m_count) + static_cast<size_t>(m_step);
            T* grown = static_cast<T*>(std::realloc(m_data, capacity * sizeof(T)));
            if (!grown) return -1;
            m_data = grown;
            std::memset(static_cast<void*>(m_data + m_count), 0, static_cast<size_t>(m_step) * sizeof(T));
        }
        m_data[m_count] = value;
        return m_count++;
    }
    virtual T& GetAt(int32_t i) { return m_data[i]; }
    virtual int32_t GetCount() const { return m_count; }

private:
    T* m_data;
    int32_t m_step;
    int32_t m_count;
};

// The most records a replay holds, played back or recorded: an hour at 60
// frames a second for each of a run's six stages, where the whole runs kept for
// the tests and the attract demo hold 26,000 to 90,000 frames. A file holding
// more is refused by its size before anything is read; a recording that
// reaches it ends there, written.
constexpr int32_t DI_REPLAY_MAX_RECORDS = 6 * 60 * 60 * 60;

// The whole records behind a header of headerBytes in an open file, by its
// size; -1 when it has no size to tell.
int64_t CountReplayRecords(FILE* fp, int32_t headerBytes);

class DICONTROL : public CUtils {
public:
    explicit DICONTROL(int32_t recordStep, int32_t maxRecords = DI_REPLAY_MAX_RECORDS);
    ~DICONTROL() override;
    DICONTROL(const DICONTROL&) = delete;
    DICONTROL& operator=(const DICONTROL&) = delete;

    // Looks for the joystick once; one plugged in later is not seen. 1 when present.
    int InitJoystick(UINT id);
    // Direction keys, then the keys of joystick buttons 0 to 31 (null: none).
    void SetKeyAssign(uint8_t up, uint8_t down, uint8_t left, uint8_t right, const uint8_t* buttonKeys);
    // The key of one joystick button: every logical button on that joystick
    // button answers to it. 0 for a button number outside 0 to 31.
    int SetButtonKey(int32_t joyButton, uint8_t key);
    void SetJoyAssign(const _DISemantics& semantics);

    int Poll();
    int IsUp() const { return m_bUp; }
    int IsDown() const { return m_bDown; }
    int IsLeft() const { return m_bLeft; }
    int IsRight() const { return m_bRight; }
    // The Escape key, read with the directions and recorded with them, so a
    // replay types the same name; during playback only the recorded key counts.
    int IsEscape() const { return m_bEscape; }
    int GetButtonHold(int i) const { return i >= 0 && i < DI_BUTTON_MAX ? m_Hold[i] : 0; }
    int GetButtonPush(int i) const { return i >= 0 && i < DI_BUTTON_MAX ? m_Push[i] : 0; }
    int IsPlaying() const { return m_bPlaying; }
    int IsRecording() const { return m_bRecording; }
    // Logical buttons 0 to count - 1 are polled, recorded and played back.
    uint32_t GetButtonCount() const { return m_uButtonCount; }

    void ClearState();
    void ClearReleased();
    int ClearDirection();

    int StartRecord(const char* path);
    int StartPlayback(const char* path, int32_t headerBytes);
    // Writes out a running recording; 0 (and an error line) when it could not be saved.
    int EndReplay();

    int PlaybackStep();
    int RecordStep();

private:
    void Recount();
    int WriteRecords();
    void NoteRecordsUsedUp() const;

    int m_bPlaying;
    int m_bRecording;
    int32_t m_lPlayPos;
    SVALARRAY<_SINPUTFORMAT>* m_pRecords;
    int32_t m_lMaxRecords;
    std::string m_FileName;
    int m_bJoyPresent;
    uint32_t m_uButtonCount;
    JOYCAPSA m_JoyCaps;
    JOYINFOEX m_JoyInfo;
    UINT m_uJoyID;
    uint16_t m_wCenterX;
    uint16_t m_wCenterY;
    uint16_t m_wDeadX;
    uint16_t m_wDeadY;
    uint16_t m_wY;
    uint16_t m_wX;
    int m_bUp;
    int m_bDown;
    int m_bLeft;
    int m_bRight;
    int m_bEscape;
    int m_Hold[DI_BUTTON_MAX];
    int m_Push[DI_BUTTON_MAX];
    int m_Release[DI_BUTTON_MAX];
    uint8_t m_DirKey[4];
    uint8_t m_ButtonKey[DI_BUTTON_MAX];
    _DISemantics m_Semantics;
};

// The program's one controller; the game and the editor each define it with
// their own record growth step.
extern DICONTROL g_DIControl;
