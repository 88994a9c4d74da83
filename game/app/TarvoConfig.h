// The game-rule settings store: "Resource/system.dat" (whose 80 known keys fill
// GameRules, the others staying readable by name) and the boss table of
// "Resource/BossData.cfg". Read once at start-up; the game never writes either.
#pragma once
#include <cstdint>
#include <string>

#include "base/Containers.h"
#include "base/EZConfig.h"
#include "base/Utils.h"

struct WrittenRules;

// One boss placement: which property a stage builds for a mid-boss or boss and
// where its entrance form appears.
class CGBossData {
public:
    CGStr key;       // "ST<stage>_<entry>_<letter>"
    CGStr property;  // name of the component property to build
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class CGTarvoConfig : public CGEZConfig {
public:
    // The singleton, created on first use (null only when it cannot be allocated).
    static CGTarvoConfig* GetInstance();
    // Deletes it (shut-down); a later GetInstance creates a fresh one.
    static int ReleaseInstance();

    using CGEZConfig::ReadFile;
    // CGEZConfig::ReadFile, then the 80 keys into GameRules.
    int ReadFile(const char* path) override;

    // One entry per line, "KEY = PROPERTY ( X , Y , Z )" or "KEY = RELATIVE ...";
    // blank and comment lines are passed over, a line of any other shape is
    // reported with its file and line and left out, the last line of a key
    // counts. An unclosed quote fails the read.
    int ReadBossData(const char* path);
    // The record of "ST%d_%s_%s" with the character's letter (Z, S, M, H); a
    // record with an empty property at 0, 0, 0 when there is none.
    CGBossData GetBossData(int32_t stage, const char* entry, int32_t character);
    int32_t GetBossDataCount() const { return m_bossCount; }

private:
    static void ReadWrittenValues(const char* path, WrittenRules& written);

    CGHash<CGBossData> m_bossData;
    int32_t m_bossCount = 0;
};
