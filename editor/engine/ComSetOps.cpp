// Editor build: parameter setters, copies and the one-line description of a
// command set, as the editor's lists show it. Descriptions use stored values
// (never an evaluation) and "?" for a name outside its table.
#include "base/LogFile.h"
#include "editor/engine/EditorNames.h"
#include "editor/engine/ScriptText.h"
#include "scene/core/Categories.h"
#include "scene/script/ComSet.h"

namespace {
// Copies value into slot i of list and returns 1; an index outside the list returns 0, since the
// list never grows here.
template <typename T>
int SetIn(CDArray<T>& list, int32_t i, const T& value)
{
    if (i < 0 || i >= list.GetCount()) return 0;
    *list.GetAt(i) = value;
    return 1;
}

// Stored value of float i, or 0 when there is no such parameter or its slot is empty; nothing is
// evaluated.
float F(const CGComSet& c, int32_t i)
{
    return (i < c.GetFloatCount() && c.GetFloat(i)) ? c.GetFloat(i)->GetValue() : 0.0f;
}

// -1 for a missing long, which vlxtext::Entry then shows as "?".
int32_t L(const CGComSet& c, int32_t i)
{
    return (i < c.GetLongCount() && c.GetLong(i)) ? c.GetLong(i)->GetValue() : -1;
}

// 0 for a missing flag, so descriptions show it as off.
int32_t B(const CGComSet& c, int32_t i)
{
    return (i < c.GetBOOLCount() && c.GetBOOL(i)) ? c.GetBOOL(i)->GetValue() : 0;
}

// An empty text when there is no string i or it holds no text, so every part passed to Join has
// text.
CGStr S(const CGComSet& c, int32_t i)
{
    if (i >= c.GetStringCount()) return CGStr("");
    CGStr s = c.GetString(i);
    return s.GetText() ? s : CGStr("");
}

CGStr Join(std::initializer_list<CGStr> parts)
{
    CGStr out("");
    for (const CGStr& p : parts) out.Append(p);
    return out;
}

// Example: axis long 3 and float 1.5 give the head followed by "→軸:Rx 値:1.500".
CGStr AxisValue(const char* head, const CGComSet& c)
{
    return Join({CGStr(head), CGStr("→軸:"), CGStr(vlxtext::Entry(vlxnames::kAxes, 6, L(c, 0))), CGStr(" 値:"),
                 vlxtext::Float3(F(c, 0))});
}

CGStr Value(const char* head, const CGComSet& c)
{
    return Join({CGStr(head), CGStr("→"), vlxtext::Float3(F(c, 0))});
}

// Float 0 goes after "目標:" and float 1 after the second label, each to three decimals.
CGStr Target(const char* head, const char* second, const CGComSet& c)
{
    return Join({CGStr(head), CGStr("→目標:"), vlxtext::Float3(F(c, 0)), CGStr(", "), CGStr(second), CGStr(":"),
                 vlxtext::Float3(F(c, 1))});
}
}  // namespace

int CGComSet::SetParam(int32_t i, const CGRndFloat& value)
{
    return SetIn(m_floats, i, value);
}

// A plain value: both further arguments of the parameter are 0.
int CGComSet::SetParamValue(int32_t i, float value)
{
    return SetParam(i, CGRndFloat(value, 0.0f, 0.0f));
}

int CGComSet::SetParamBOOL(int32_t i, const CGRndBOOL& value)
{
    return SetIn(m_bools, i, value);
}

int CGComSet::SetParamBOOLValue(int32_t i, BOOL value)
{
    return SetParamBOOL(i, CGRndBOOL(value, 0, 0));
}

int CGComSet::SetParamString(int32_t i, const CGStr& text)
{
    return SetIn(m_strings, i, text);
}

// Copies through CopyMembers and returns this set, so assignments can be chained.
CGComSet& CGComSet::Assign(const CGComSet& source)
{
    CopyMembers(source);
    return *this;
}

CGStr CGComSet::GetDescription() const
{
    const CGComSet& c = *this;
    switch (m_code) {
    case ComSet_Empty:
        return CGStr("Empty");
    case ComSet_SetExist:
        // Only a stored 1 reads as present; 0, any other value and a missing flag all give the
        // other text.
        return CGStr(B(c, 0) == 1 ? "存在フラグ設定→存在あり" : "存在フラグ設定→存在なし");
    case ComSet_StopMove:
        return CGStr("移動停止");
    case ComSet_SetPos:
        return AxisValue("座標値設定", c);
    case ComSet_SetAlpha:
        return Value("α値指定", c);
    case ComSet_AddPos:
        return AxisValue("座標値加算", c);
    case ComSet_AddAlpha:
        return Value("α値加算", c);
    case ComSet_SetVel:
        return AxisValue("速度値設定", c);
    case ComSet_AddVel:
        return AxisValue("速度加算", c);
    case ComSet_AddAlphaVel:
        return Value("α値増分加算", c);
    case ComSet_SetAcc:
        return AxisValue("加速度値設定", c);
    case ComSet_SetAlphaAcc:
        return Value("α値加速度設定", c);
    case ComSet_AddAcc:
        return AxisValue("加速度加算", c);
    case ComSet_AddAlphaAcc:
        return Value("α値加速度加算", c);
    case ComSet_SpecifyNextFrame:
        return Join({CGStr("フレームカウント指定→"), vlxtext::Int(L(c, 0))});
    case ComSet_SetCoordType: {
        static const char* const kTypes[3] = {"X,Y,Z", "R,θ,Z", "R,θ(=Rz),Z"};
        // An index outside 0 to 2, including -1 for a missing long, shows as "?".
        return Join({CGStr("座標系設定→"), CGStr(vlxtext::Entry(kTypes, 3, L(c, 0)))});
    }
    case ComSet_ReplicatorEnemy:
        return Join({CGStr("敵出現→"), S(c, 0)});
    case ComSet_ReplicatorEneShot:
        return Join({CGStr("敵弾出現→"), S(c, 0)});
    case ComSet_ReplicatorComponent: {
        // The category is long 4; when the name lookup returns null the description shows "?".
        const char* category = GetMoveCategoryName(L(c, 4));
        return Join({CGStr("出現→["), CGStr(category ? category : "?"), CGStr("]"), S(c, 0)});
    }
    case ComSet_PosTo:
        return Target("目標座標値へ", "速度", c);
    case ComSet_PosToByAcc:
        return Target("目標値へ(Acc)", "増分", c);
    case ComSet_VelTo:
        return Target("目標速度値へ", "加速度", c);
    case ComSet_SetHitArea: {
        CGStr text("あたり判定変更→値:(");
        // The six floats in order, separated by commas without blanks, inside one pair of
        // parentheses.
        for (int k = 0; k < 6; ++k) {
            if (k > 0) text.Append(",");
            text.Append(vlxtext::Float3(F(c, k)));
        }
        text.Append(")");
        return text;
    }
    case ComSet_EnableDamaging:
        return CGStr(B(c, 0) == 1 ? "ダメージ受け入れ→有効" : "ダメージ受け入れ→無効");
    case ComSet_EnableAttacking:
        return CGStr(B(c, 0) == 1 ? "攻撃→有効" : "攻撃→無効");
    case ComSet_SetShield:
        return Join({CGStr("シールド値変更→値:"), vlxtext::Int(L(c, 0))});
    case ComSet_SetPower:
        return Join({CGStr("威力値変更→値:"), vlxtext::Int(L(c, 0))});
    case ComSet_PlayWav:
        return Join({CGStr("WAV再生→値:"), S(c, 0)});
    case ComSet_Damage:
        return Join({CGStr("ダメージ送信→値:"), vlxtext::Int(L(c, 0))});
    // Any code without a case still gets a description.
    default:
        return CGStr("未対応のコマンドコード");
    }
}
