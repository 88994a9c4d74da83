// The editor's data file: the property script of every definition the
// property manager holds, an empty line, the view-setting header and the
// "VostrelSetting" block. Written in code page 932 with CRLF line ends, into a
// new file renamed over the old one only when complete.
#pragma once
#include <string>

#include "base/Containers.h"
#include "base/Utils.h"
#include "editor/core/VLXSetting.h"

namespace vlxfile {

using Lines = CDObjArray<CGStr>;

Lines GenerateSettingHeader();
// The block; a TimeChart mover without a record gets the new-mover record,
// which is added to the table.
Lines GenerateSettingBlock(CVLXSettingTable& table);
// The whole file (property script, "\n", header, block).
Lines GenerateDataFile(CVLXSettingTable& table);
// The elements joined, every "\n" turned into "\r\n".
std::string JoinCrLf(const Lines& lines);
// Writes the lines to path; the old file stays whole on failure (errno and
// *step as ReplaceFileWhole gives them).
bool WriteDataFile(const std::string& path, const Lines& lines, const char** step = nullptr);

}  // namespace vlxfile
