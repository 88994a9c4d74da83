/*
 * Edits a property's hit box and combat values through the shared exchange: six floats for the
 * from and to of each axis, three unsigned values and three check boxes. The caller sets the
 * public members before the dialog runs and reads them after OK. The same exchange can also run
 * against any host through CExchangeDialog::Exchange.
 */
#include "editor/dialogs/HitAreaDlg.h"

using D = CHitAreaDlg;

namespace {
const DlgTemplate kTemplate = {"あたり判定領域", 200, 170, {
    {-1, DLG_STATIC, 7, 9, 40, 10, "幅", 0},
    {D::IDC_XFROM, DLG_EDIT, 50, 7, 60, 12, "", 0},
    {-1, DLG_STATIC, 115, 9, 10, 10, "～", 0},
    {D::IDC_XTO, DLG_EDIT, 128, 7, 60, 12, "", 0},
    {-1, DLG_STATIC, 7, 25, 40, 10, "高さ", 0},
    {D::IDC_YFROM, DLG_EDIT, 50, 23, 60, 12, "", 0},
    {-1, DLG_STATIC, 115, 25, 10, 10, "～", 0},
    {D::IDC_YTO, DLG_EDIT, 128, 23, 60, 12, "", 0},
    {-1, DLG_STATIC, 7, 41, 40, 10, "奥行き", 0},
    {D::IDC_ZFROM, DLG_EDIT, 50, 39, 60, 12, "", 0},
    {-1, DLG_STATIC, 115, 41, 10, 10, "～", 0},
    {D::IDC_ZTO, DLG_EDIT, 128, 39, 60, 12, "", 0},
    {D::IDC_ZROTATE, DLG_CHECKBOX, 50, 55, 100, 10, "Z軸回転", 0},
    {-1, DLG_STATIC, 7, 72, 60, 10, "シールド量", 0},
    {D::IDC_SHIELD, DLG_EDIT, 80, 70, 108, 12, "", 0},
    {-1, DLG_STATIC, 7, 88, 60, 10, "攻撃力", 0},
    {D::IDC_POWER, DLG_EDIT, 80, 86, 108, 12, "", 0},
    {-1, DLG_STATIC, 7, 104, 60, 10, "スコア基底値", 0},
    {D::IDC_SCORE, DLG_EDIT, 80, 102, 108, 12, "", 0},
    {D::IDC_DAMAGE, DLG_CHECKBOX, 7, 120, 150, 10, "ダメージ受け入れ判定", 0},
    {D::IDC_ATTACK, DLG_CHECKBOX, 7, 133, 150, 10, "攻撃判定", 0},
    {IDOK, DLG_DEFBUTTON, 86, 150, 50, 14, "OK", 0},
    {IDCANCEL, DLG_BUTTON, 143, 150, 50, 14, "キャンセル", 0},
}};
}  // namespace

CHitAreaDlg::CHitAreaDlg(CWnd* parent) : CExchangeDialog(kTemplate, parent) {}

// No order check is made between a from and its to, so a from larger than its to is stored as
// typed.
void CHitAreaDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_XFROM, m_xFrom);
    DDX_Text(pDX, IDC_XTO, m_xTo);
    DDX_Text(pDX, IDC_YFROM, m_yFrom);
    DDX_Text(pDX, IDC_YTO, m_yTo);
    DDX_Text(pDX, IDC_ZFROM, m_zFrom);
    DDX_Text(pDX, IDC_ZTO, m_zTo);
    // The property keeps them in signed 32 bits.
    DDX_Text(pDX, IDC_SHIELD, m_shield);
    // A typed value above 2147483647 fails here and stops the exchange with the field's message;
    // 2147483647 itself passes.
    DDV_MinMaxUInt(pDX, m_shield, 0, 2147483647u);
    DDX_Text(pDX, IDC_POWER, m_power);
    DDV_MinMaxUInt(pDX, m_power, 0, 2147483647u);
    DDX_Text(pDX, IDC_SCORE, m_score);
    DDV_MinMaxUInt(pDX, m_score, 0, 2147483647u);
    // On save, a failing value above ends the exchange before these boxes are read, so their
    // members keep their earlier values.
    DDX_Check(pDX, IDC_DAMAGE, m_damage);
    DDX_Check(pDX, IDC_ATTACK, m_attack);
    DDX_Check(pDX, IDC_ZROTATE, m_zRotate);
}
