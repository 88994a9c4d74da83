// Name tables the editor writes and shows (code page 932 literals).
#pragma once
#include <cstdint>

namespace vlxnames {
extern const char* const kAxes[6];        // "X" ... "Rz"
extern const char* const kCoordTypes[3];  // "NORMAL", "XYPOLAR", "XYPOLAR_RZ"
extern const char* const kRotationAxes[3];  // "X", "Y", "Z"
extern const char* const kEventTitles[3];   // "初期化", "破壊", "ダメージ"
extern const char* const kEventKeywords[3];  // "Initialize", "Destruct", "Damage"
}  // namespace vlxnames
