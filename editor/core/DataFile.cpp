/*
 * Builds the editor's data file as an array of CGStr lines and writes it out. GenerateDataFile
 * concatenates the property manager's own script, a blank line, the fixed comment header and the
 * VostrelSetting block. GenerateSettingBlock writes one Mover block for each named TimeChart
 * mover, and it first adds a new-mover record to the table for any mover that lacks one, so
 * generating the file can also change the table. JoinCrLf flattens the lines and turns each LF
 * into CRLF, and WriteDataFile hands that text to ReplaceFileWhole.
 */
#include "editor/core/DataFile.h"

#include "editor/engine/ScriptText.h"
#include "platform/TextFile.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/PropManager.h"

namespace vlxfile {

Lines GenerateSettingHeader()
{
    static const char* const kLines[] = {
        "#=====================================================================\n",
        "# Vostrel設定\n",
        "#=====================================================================\n",
        "#\n",
        "# Mover( [Mover名] ){\n",
        "#     ViewReferCube( [TRUE/FALSE] )\n",
        "#     ViewClipArea( [TRUE/FALSE] )\n",
        "#     ReferCube( [FromX],[FromY],[FromZ] , [ToX],[ToY],[ToZ] )\n",
        "#     MaxFrame( [最大フレーム] )\n",
        "#     MinFrame( [最小フレーム] )\n",
        "#     StartPosition( [X],[Y],[Z] , [Rx],[Ry],[Rz] )\n",
        "#     TransformMatrix( _11,_12,_13,_14 , _21, ... , _44 )\n",
        "# }\n",
        "#\n",
    };
    Lines lines(14);
    for (const char* line : kLines) lines.Add(CGStr(line));
    return lines;
}

Lines GenerateSettingBlock(CVLXSettingTable& table)
{
    Lines lines(64);
    lines.Add(CGStr("VostrelSetting{\n"));
    CGPropManager* manager = CGPropManager::GetInstance();
    bool first = true;
    for (int32_t i = 0; manager && i < manager->GetMoverDescCount(); ++i) {
        const CGMoverDesc* desc = manager->GetMoverDescByIndex(i);
        // Skipped here are null entries, unnamed movers and movers of any other type, so they get
        // neither a block nor a record.
        if (!desc || desc->GetName().GetLength() == 0 || desc->GetType() != MoverDesc_TimeChart) continue;
        const CGStr& name = desc->GetName();
        if (!table.Contains(name)) table.SetAt(name, CVLXSetting::NewMoverRecord());
        // A blank line separates consecutive Mover blocks; none is written before the first block.
        if (!first) lines.Add(CGStr("\n"));
        first = false;
        CGStr head("\tMover( ");
        head.Append(vlxtext::Name(name));
        head.Append(" ){\n");
        lines.Add(head);
        vlxtext::AppendLines(lines, table.Find(name).GenerateScript());
        lines.Add(CGStr("\t}\n"));
    }
    lines.Add(CGStr("}\n"));
    return lines;
}

Lines GenerateDataFile(CVLXSettingTable& table)
{
    Lines lines(512);
    if (CGPropManager* manager = CGPropManager::GetInstance()) vlxtext::AppendLines(lines, manager->GenerateScript());
    lines.Add(CGStr("\n"));
    vlxtext::AppendLines(lines, GenerateSettingHeader());
    vlxtext::AppendLines(lines, GenerateSettingBlock(table));
    return lines;
}

std::string JoinCrLf(const Lines& lines)
{
    std::string text;
    for (int32_t i = 0; i < lines.GetCount(); ++i) {
        const CGStr* line = lines.GetAt(i);
        // Null elements and elements with null text add nothing to the output.
        if (!line || !line->GetText()) continue;
        for (const char* p = line->GetText(); *p; ++p) {
            // A lone LF becomes CRLF: "a\nb\n" is written as "a\r\nb\r\n".
            if (*p == '\n') text += '\r';
            text += *p;
        }
    }
    return text;
}

bool WriteDataFile(const std::string& path, const Lines& lines, const char** step)
{
    return ReplaceFileWhole(path, JoinCrLf(lines), step);
}

}  // namespace vlxfile
