/*
 * Defines the editor's name tables; each entry's index is the stored number it names, so kAxes[3]
 * is "Rx" and kCoordTypes[2] is "XYPOLAR_RZ".
 */
#include "editor/engine/EditorNames.h"

namespace vlxnames {
const char* const kAxes[6] = {"X", "Y", "Z", "Rx", "Ry", "Rz"};
const char* const kCoordTypes[3] = {"NORMAL", "XYPOLAR", "XYPOLAR_RZ"};
const char* const kRotationAxes[3] = {"X", "Y", "Z"};
const char* const kEventTitles[3] = {"初期化", "破壊", "ダメージ"};
const char* const kEventKeywords[3] = {"Initialize", "Destruct", "Damage"};
}  // namespace vlxnames
