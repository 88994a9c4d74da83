/*
 * Turns the keyboard and one joystick into per-frame direction flags and held, pushed and released
 * states for logical buttons. It can also record those frames into memory and write them as a
 * replay file, or load a replay file and play it back. InitJoystick fixes the axis centre and dead
 * zones, and the assignment setters fill the trigger table, after which Recount fixes how many
 * logical buttons each frame handles. Each Poll reads the devices and derives push and release
 * edges. PlaybackStep then overwrites that state, or RecordStep appends it, and EndReplay ends
 * either mode, writing a recording out.
 */
#include "media/input/DIControl.h"

#include "base/LogFile.h"
#include "platform/Path.h"
#include "platform/TextFile.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Window.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <new>
#include <vector>

#include <sys/stat.h>

namespace {

// Least significant byte first whatever the host order: 0x11223344 is stored as 44 33 22 11.
void putLE32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t getLE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Each key is asked once per poll: the query consumes its "pressed since" bit,
// and two logical buttons on one key must both see a short tap.
class KeySnapshot {
public:
    // -1 marks a key not yet asked during this poll; the first Down stores 1 or 0 and later calls
    // reuse it, so a snapshot must live for one Poll only.
    KeySnapshot() { m_state.fill(-1); }
    bool Down(uint8_t vk)
    {
        // Key 0 means no key is assigned, so it is never queried.
        if (vk == 0) return false;
        if (m_state[vk] < 0) m_state[vk] = GetAsyncKeyState(vk) != 0 ? 1 : 0;
        return m_state[vk] == 1;
    }

private:
    std::array<int8_t, 256> m_state;
};

// Keeping j in 0 to 31 keeps DWORD{1} << j a defined shift; the -1 used for no joystick button
// fails here.
bool validJoyButton(int32_t b)
{
    return b >= 0 && b < DI_BUTTON_MAX;
}

} // namespace

// The field order fixes the file layout at offsets 0, 4, 8, 12 and 16, read back in the same order
// by DecodeInputRecord.
void EncodeInputRecord(const _SINPUTFORMAT& record, uint8_t bytes[SINPUTFORMAT_BYTES])
{
    putLE32(bytes + 0, record.dwPos);
    putLE32(bytes + 4, record.dwDirection);
    putLE32(bytes + 8, record.dwHold);
    putLE32(bytes + 12, record.dwPush);
    putLE32(bytes + 16, record.dwRelease);
}

_SINPUTFORMAT DecodeInputRecord(const uint8_t bytes[SINPUTFORMAT_BYTES])
{
    return _SINPUTFORMAT{getLE32(bytes + 0), getLE32(bytes + 4), getLE32(bytes + 8), getLE32(bytes + 12),
                         getLE32(bytes + 16)};
}

int64_t CountReplayRecords(FILE* fp, int32_t headerBytes)
{
    struct stat st {};
    // Pipes and other non-regular files have no usable size and give -1, which is below any limit,
    // so StartPlayback does not refuse them by size.
    if (!fp || ::fstat(::fileno(fp), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    // A negative header counts as 0. Example: a 1,000-byte file with a 40-byte header gives 960 /
    // 20 = 48 records; leftover bytes are dropped by the division, and a file no longer than its
    // header gives 0.
    const int64_t body = static_cast<int64_t>(st.st_size) - std::max<int64_t>(headerBytes, 0);
    return body > 0 ? body / static_cast<int64_t>(SINPUTFORMAT_BYTES) : 0;
}

// Direction keys start as the arrow keys, but all button keys are 0 and the semantics empty, so
// m_uButtonCount is 0 and Poll reads no buttons until an assignment is made.
DICONTROL::DICONTROL(int32_t recordStep, int32_t maxRecords)
    : m_bPlaying(0), m_bRecording(0), m_lPlayPos(0), m_pRecords(nullptr), m_lMaxRecords(maxRecords), m_bJoyPresent(0),
      m_uButtonCount(0), m_JoyCaps{}, m_JoyInfo{}, m_uJoyID(0), m_wCenterX(0), m_wCenterY(0), m_wDeadX(0),
      m_wDeadY(0), m_wY(0), m_wX(0), m_bUp(0), m_bDown(0), m_bLeft(0), m_bRight(0), m_bEscape(0), m_Hold{}, m_Push{},
      m_Release{}, m_DirKey{VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT}, m_ButtonKey{}, m_Semantics(EmptyDISemantics())
{
    // If the allocation fails, m_pRecords stays null and StartRecord, StartPlayback and both step
    // methods return 0 instead of using it.
    m_pRecords = new (std::nothrow) SVALARRAY<_SINPUTFORMAT>(recordStep);
    if (!m_pRecords) PrintError("DICONTROL::DICONTROL : 入力情報オブジェクトの構築に失敗しました。\n");
}

DICONTROL::~DICONTROL()
{
    // Ending the replay before the delete lets a running recording be written while its records
    // still exist.
    EndReplay();
    delete m_pRecords;
}

int DICONTROL::InitJoystick(UINT id)
{
    EndReplay();
    m_bJoyPresent = 0;
    m_JoyInfo = JOYINFOEX{};
    m_JoyInfo.dwSize = sizeof(JOYINFOEX);
    m_JoyInfo.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
    m_JoyCaps = JOYCAPSA{};
    if (joyGetPosEx(id, &m_JoyInfo) == JOYERR_NOERROR &&
        joyGetDevCapsA(id, &m_JoyCaps, sizeof(JOYCAPSA)) == JOYERR_NOERROR) {
        m_bJoyPresent = 1;
        m_uJoyID = id;
        // The centre is the midpoint of the axis range, and the dead zone is half the distance
        // from the centre to the maximum, at least 1. Example: 0 to 65535 gives centre 32767 and
        // dead zone 16384, so right reads only above 49151.
        auto centre = [](UINT lo, UINT hi) { return static_cast<uint16_t>((lo + hi) / 2); };
        auto dead = [](UINT hi, uint16_t c) {
            int64_t d = static_cast<int64_t>(hi) - c;
            if (d < 0) d = -d;
            const uint16_t zone = static_cast<uint16_t>(d / 2);
            return zone ? zone : uint16_t{1};
        };
        m_wCenterX = centre(m_JoyCaps.wXmin, m_JoyCaps.wXmax);
        m_wCenterY = centre(m_JoyCaps.wYmin, m_JoyCaps.wYmax);
        m_wDeadX = dead(m_JoyCaps.wXmax, m_wCenterX);
        m_wDeadY = dead(m_JoyCaps.wYmax, m_wCenterY);
    } else {
        // Without a joystick the direction keys move a notional stick to 0 or 255.
        m_uJoyID = 0;
        m_JoyCaps = JOYCAPSA{};
        // With 0 to 255, a direction key moves the axis to 0 or 255, which lies outside 127 ± 63,
        // so the key always sets its flag.
        m_JoyCaps.wXmax = 255;
        m_JoyCaps.wYmax = 255;
        m_wCenterX = m_wCenterY = 127;
        m_wDeadX = m_wDeadY = 63;
    }
    return m_bJoyPresent;
}

void DICONTROL::SetKeyAssign(uint8_t up, uint8_t down, uint8_t left, uint8_t right, const uint8_t* buttonKeys)
{
    m_DirKey[0] = up;
    m_DirKey[1] = down;
    m_DirKey[2] = left;
    m_DirKey[3] = right;
    // A null table clears every button key; each key goes through SetButtonKey so the triggers on
    // that joystick button pick it up.
    for (int j = 0; j < DI_BUTTON_MAX; ++j) SetButtonKey(j, buttonKeys ? buttonKeys[j] : 0);
}

int DICONTROL::SetButtonKey(int32_t joyButton, uint8_t key)
{
    if (!validJoyButton(joyButton)) return 0;
    m_ButtonKey[joyButton] = key;
    // This overwrites any different keys that SetJoyAssign gave to logical buttons sharing this
    // joystick button.
    for (auto& t : m_Semantics.Trriger) {
        if (t.lButton == joyButton) t.byKey = key;
    }
    Recount();
    return 1;
}

void DICONTROL::SetJoyAssign(const _DISemantics& semantics)
{
    // Each logical button keeps its own key: two triggers may share a joystick
    // button and still answer to different keys.
    m_Semantics = semantics;
    for (const auto& t : m_Semantics.Trriger) {
        // When several triggers name one joystick button, m_ButtonKey keeps the key of the last of
        // them.
        if (validJoyButton(t.lButton)) m_ButtonKey[t.lButton] = t.byKey;
    }
    Recount();
}

// Every logical button up to the last one with a trigger is polled, so a
// shared or keyboard-only trigger never leaves a later button dead.
void DICONTROL::Recount()
{
    m_uButtonCount = 0;
    for (int i = 0; i < DI_BUTTON_MAX; ++i) {
        // Example: keys only on entries 0 and 4 give a count of 5, so entries 1 to 3 are still
        // handled.
        if (m_Semantics.Trriger[i].byKey != 0) m_uButtonCount = static_cast<uint32_t>(i + 1);
    }
}

int DICONTROL::Poll()
{
    // The keyboard state moves only with the event pump.
    PumpWindowEvents();
    // A snapshot is made for each poll, after the pump.
    KeySnapshot keys;
    const int count = static_cast<int>(m_uButtonCount);

    DWORD joyButtons = 0;
    // The stick starts at the centre, so a failed or absent joystick leaves no direction set.
    m_wX = m_wCenterX;
    m_wY = m_wCenterY;
    if (m_bJoyPresent) {
        m_JoyInfo.dwSize = sizeof(JOYINFOEX);
        m_JoyInfo.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
        // A pad pulled out mid-run reads as centred with nothing held.
        if (joyGetPosEx(m_uJoyID, &m_JoyInfo) == JOYERR_NOERROR) {
            m_wX = static_cast<uint16_t>(m_JoyInfo.dwXpos & 0xFFFF);
            m_wY = static_cast<uint16_t>(m_JoyInfo.dwYpos & 0xFFFF);
            joyButtons = m_JoyInfo.dwButtons;
        }
    }
    for (int i = 0; i < count; ++i) {
        const int32_t j = m_Semantics.Trriger[i].lButton;
        m_Hold[i] = validJoyButton(j) && (joyButtons & (DWORD{1} << j)) ? 1 : 0;
    }

    // Down is tested after up, and right after left, so with both keys of a pair held the later
    // one wins.
    if (keys.Down(m_DirKey[0])) m_wY = static_cast<uint16_t>(m_JoyCaps.wYmin);
    if (keys.Down(m_DirKey[1])) m_wY = static_cast<uint16_t>(m_JoyCaps.wYmax);
    if (keys.Down(m_DirKey[2])) m_wX = static_cast<uint16_t>(m_JoyCaps.wXmin);
    if (keys.Down(m_DirKey[3])) m_wX = static_cast<uint16_t>(m_JoyCaps.wXmax);

    for (int i = 0; i < count; ++i) {
        // A key only adds to the joystick reading, so either source holds the button.
        if (keys.Down(m_Semantics.Trriger[i].byKey)) m_Hold[i] = 1;
    }

    const int x = m_wX, y = m_wY;
    // Example with the keyboard range: x = 255 > 127 + 63 sets right, and x = 0 < 64 sets left.
    m_bRight = x > m_wCenterX + m_wDeadX ? 1 : 0;
    m_bLeft = x < m_wCenterX - m_wDeadX ? 1 : 0;
    m_bDown = y > m_wCenterY + m_wDeadY ? 1 : 0;
    m_bUp = y < m_wCenterY - m_wDeadY ? 1 : 0;
    m_bEscape = keys.Down(VK_ESCAPE) ? 1 : 0;

    bool liveButton = false;
    for (int i = 0; i < count; ++i) {
        // m_Release still holds the previous frame, so push is the rising edge: held now, released
        // before. After ClearReleased, a button held across the call gives no push until it is let
        // go.
        m_Push[i] = m_Release[i] ? m_Hold[i] : 0;
        m_Release[i] = m_Hold[i] ? 0 : 1;
        if (m_Hold[i]) liveButton = true;
    }

    // Playback runs after the devices are read, so the recorded frame replaces what was just
    // polled.
    if (m_bPlaying) {
        if (!PlaybackStep()) EndReplay();
        // Any assigned button takes the controls back; this frame still plays the record.
        if (liveButton) EndReplay();
    }
    if (m_bRecording) {
        // Recording runs after the edges are worked out, so each record stores the frame as the
        // game sees it.
        if (!RecordStep()) EndReplay();
    }

    PrintDebug("DIControl : 右:%d 左:%d 上:%d 下:%d Ａ:%d Ｂ:%d Ｃ:%d ａ:%d ｂ:%d ｃ:%d\n", m_bRight, m_bLeft, m_bUp,
               m_bDown, m_Hold[0], m_Hold[1], m_Hold[2], m_Push[0], m_Push[1], m_Push[2]);
    return 1;
}

void DICONTROL::ClearState()
{
    // Position goes to 0, not to the centre, until the next Poll.
    m_wX = m_wY = 0;
    m_bUp = m_bDown = m_bLeft = m_bRight = m_bEscape = 0;
    for (int i = 0; i < DI_BUTTON_MAX; ++i) m_Hold[i] = m_Push[i] = m_Release[i] = 0;
}

void DICONTROL::ClearReleased()
{
    for (int& r : m_Release) r = 0;
}

int DICONTROL::ClearDirection()
{
    m_wX = m_wY = 0;
    m_bUp = m_bDown = m_bLeft = m_bRight = 0;
    return 1;
}

int DICONTROL::StartRecord(const char* path)
{
    EndReplay();
    if (!m_pRecords) return 0;
    // Nothing is opened here; a null path becomes an empty name, and the file is written only by
    // EndReplay.
    m_FileName = path ? path : "";
    m_bRecording = 1;
    return 1;
}

int DICONTROL::StartPlayback(const char* path, int32_t headerBytes)
{
    EndReplay();
    if (!m_pRecords || !path) return 0;
    FILE* fp = OpenResolved(path, "rb");
    if (!fp) return 0;
    const int64_t records = CountReplayRecords(fp, headerBytes);
    if (records > m_lMaxRecords) {
        PrintError("DICONTROL::StartPlayback : リプレイファイル[%s]は %lld フレーム分の大きさがあり、"
                   "リプレイの上限(%d フレーム)を超えています。再生しません。\n",
                   path, static_cast<long long>(records), m_lMaxRecords);
        fclose(fp);
        return 0;
    }
    // The header is skipped byte by byte; a file shorter than its header leaves no records.
    for (int32_t i = 0; i < headerBytes; ++i) {
        if (fgetc(fp) == EOF) break;
    }
    uint8_t bytes[SINPUTFORMAT_BYTES];
    // A trailing part that does not fill a whole record is ignored.
    while (fread(bytes, 1, sizeof(bytes), fp) == sizeof(bytes)) {
        // A failed Add stops loading, and playback runs with the records read so far.
        if (m_pRecords->Add(DecodeInputRecord(bytes)) < 0) break;
    }
    fclose(fp);
    m_FileName = path;
    m_bPlaying = 1;
    return 1;
}

int DICONTROL::EndReplay()
{
    int result = 1;
    // Only writing can fail; the records are dropped afterwards in both modes.
    if (m_bRecording) result = WriteRecords();
    if (m_pRecords) m_pRecords->Clear();
    m_FileName.clear();
    m_bRecording = 0;
    m_bPlaying = 0;
    m_lPlayPos = 0;
    return result;
}

// A replay that cannot be saved is always reported: the ranking copies it.
// It goes into a new file renamed over the old one only once whole, so a full
// disk never leaves a cut replay behind for the ranking to copy.
int DICONTROL::WriteRecords()
{
    const int32_t count = m_pRecords ? m_pRecords->GetCount() : 0;
    std::string bytes(static_cast<size_t>(count) * SINPUTFORMAT_BYTES, '\0');
    for (int32_t i = 0; i < count; ++i)
        EncodeInputRecord(m_pRecords->GetAt(i), reinterpret_cast<uint8_t*>(&bytes[static_cast<size_t>(i) * SINPUTFORMAT_BYTES]));
    const char* step = nullptr;
    if (ReplaceFileWhole(ResolvePath(m_FileName.c_str()), bytes, &step)) return 1;
    // A null step counts as a failure after opening, so the write-failure message is logged.
    if (std::strcmp(step ? step : "", "open") == 0) {
        PrintError("DICONTROL::EndReplay : リプレイファイル[%s]を開けませんでした。%d フレーム分の記録は保存されません。\n",
                   m_FileName.c_str(), count);
    } else {
        PrintError("DICONTROL::EndReplay : リプレイファイル[%s]への書き込みに失敗しました。%d フレーム分の記録は保存されていません。\n",
                   m_FileName.c_str(), count);
    }
    return 0;
}

// A replay ends here when its records run out: a ranking file cut short ends
// its run early, so the end is logged with the file and the frames it had.
void DICONTROL::NoteRecordsUsedUp() const
{
    PrintMessage("DICONTROL::PlaybackStep : リプレイファイル[%s]の入力記録(%d フレーム)が尽きたため、再生を終了します。\n",
                 m_FileName.c_str(), m_pRecords ? m_pRecords->GetCount() : 0);
}

int DICONTROL::PlaybackStep()
{
    if (!m_pRecords || m_lPlayPos >= m_pRecords->GetCount()) {
        NoteRecordsUsedUp();
        return 0;
    }
    const _SINPUTFORMAT r = m_pRecords->GetAt(m_lPlayPos++);
    // The same packing as RecordStep: low 16 bits Y, high 16 bits X.
    m_wY = static_cast<uint16_t>(r.dwPos & 0xFFFF);
    m_wX = static_cast<uint16_t>(r.dwPos >> 16);
    m_bUp = r.dwDirection & 1 ? 1 : 0;
    m_bDown = r.dwDirection & 2 ? 1 : 0;
    m_bLeft = r.dwDirection & 4 ? 1 : 0;
    m_bRight = r.dwDirection & 8 ? 1 : 0;
    m_bEscape = r.dwDirection & 16 ? 1 : 0;
    // Only buttons below the current count are set; the others keep their polled values.
    for (uint32_t i = 0; i < m_uButtonCount; ++i) {
        m_Hold[i] = (r.dwHold >> i) & 1;
        m_Push[i] = (r.dwPush >> i) & 1;
        m_Release[i] = (r.dwRelease >> i) & 1;
    }
    // The replay ends right after its last record, yet this step returns 1, so the frame still
    // uses that record.
    if (m_lPlayPos >= m_pRecords->GetCount()) {
        NoteRecordsUsedUp();
        EndReplay();
    }
    return 1;
}

int DICONTROL::RecordStep()
{
    if (!m_pRecords) return 0;
    // Beyond this no playback would take the file.
    if (m_pRecords->GetCount() >= m_lMaxRecords) {
        PrintError("DICONTROL::RecordStep : 入力の記録が上限(%d フレーム)に達したため、記録を終了します。\n",
                   m_lMaxRecords);
        return 0;
    }
    _SINPUTFORMAT r{};
    // Packed so that PlaybackStep can split it back into X, Y and the direction bits.
    r.dwPos = static_cast<uint32_t>(m_wY) | static_cast<uint32_t>(m_wX) << 16;
    r.dwDirection = static_cast<uint32_t>(m_bUp) | static_cast<uint32_t>(m_bDown) << 1 |
                    static_cast<uint32_t>(m_bLeft) << 2 | static_cast<uint32_t>(m_bRight) << 3 |
                    static_cast<uint32_t>(m_bEscape) << 4;
    for (uint32_t i = 0; i < m_uButtonCount; ++i) {
        // Masking keeps each flag to one bit, so button i sets only bit i.
        r.dwHold |= static_cast<uint32_t>(m_Hold[i] & 1) << i;
        r.dwPush |= static_cast<uint32_t>(m_Push[i] & 1) << i;
        r.dwRelease |= static_cast<uint32_t>(m_Release[i] & 1) << i;
    }
    return m_pRecords->Add(r) >= 0 ? 1 : 0;
}
