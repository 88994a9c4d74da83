// Drivers of the base library's readers: the line reader, block scripts (the
// token list every script reader starts from) and settings files.
#include "fuzz/drivers/DriverKit.h"

#include "base/EZConfig.h"
#include "base/LineRead.h"
#include "base/Veltra2.h"

using namespace fuzzkit;

namespace {

const std::vector<std::string> kScriptWords = {"{", "}", "(", ")", "=", ",", "'", "\"", "#", "TRUE", "FALSE", "-",
                                               "Stage", "DGResource", "AVResource", "EneMap", "ComponentProperty"};

std::vector<FuzzBytes> ScriptSeeds()
{
    return {Text("Block\n{\n  Entry ( Name ) = ( 'file.png' , 1 , -2.5 , TRUE )\n  Inner { A = 1 }\n}\n"),
            Text("# comment\r\nKey = 'quoted # not a comment' # a comment\r\n\"double\" = 12\r\n"),
            Text("A{B{C{D}}}\nE ( 1 , 2 ) F = \x83\x7B\x83\x5C 'x\x95\x5Cy'\n"),
            Text("ScreenSettings {\n FullScreen = FALSE\n}\nDoGA_LSeries_Settings {\n Path = 'C:\\DoGA'\n}\n")};
}

// The first byte picks the delimiters and whether lines are split.
void RunLineRead(const uint8_t* data, size_t size)
{
    static const char* const kDelimiters[] = {" \t\n#{}(),=!+-*/<>", "=\r\n\t #", "", ",", " \t\r\n{}()=,;"};
    uint8_t mode = size ? data[0] : 0;
    std::string path = FuzzWriteFile("lines.txt", data + (size ? 1 : 0), size ? size - 1 : 0);
    CLineRead reader;
    reader.SetTokenHeader(kDelimiters[mode % std::size(kDelimiters)]);
    if (!reader.Open(path.c_str())) return;
    while (reader.Read(mode & 8 ? 0 : 1)) {
        for (int i = 0; i < reader.GetTokenCount(); ++i) {
            reader.GetToken(i);
            reader.GetTokenType(i);
            reader.GetTokenDouble(i);
        }
    }
    reader.Close();
}

const bool lineDriver = RegisterFuzzDriver({"lineread", "*.cfg;*.txt;*.dat", RunLineRead, QuietLogs, [] {
                                                std::vector<FuzzBytes> s;
                                                for (FuzzBytes b : ScriptSeeds()) {
                                                    b.insert(b.begin(), '\0');
                                                    s.push_back(b);
                                                }
                                                return s;
                                            }, kScriptWords});

// Every token read in every way a reader reads it, and every block's end found.
void RunBlockScript(const uint8_t* data, size_t size)
{
    std::string path = FuzzWriteFile("script.cfg", data, size);
    CVELTRA2 reader;
    reader.Initialize();
    if (!reader.LoadFile(path.c_str())) return;
    CDObjArray<CGStr> names(4);
    names.Add(CGStr("Block"));
    names.Add(CGStr("Stage"));
    reader.TakeInBlockTop(names, 0);
    // The conversions of a few hundred tokens are enough; each failure logs.
    int braces = 0;
    for (int32_t i = 0; i < reader.GetTokenCount() && i < 256; ++i) {
        CGStr text;
        int32_t l;
        float f;
        uint32_t u;
        int32_t b;
        CGRndLong rl;
        CGRndFloat rf;
        CGRndBOOL rb;
        reader.GetToken(i, text);
        reader.GetLine(i);
        reader.GetLong(i, l);
        reader.GetFloat(i, f);
        reader.GetDWORD(i, u);
        reader.GetBool(i, b);
        reader.GetRndLong(i, rl);
        reader.GetRndFloat(i, rf);
        reader.GetRndBool(i, rb);
        // Each search runs to the block's end: a few are enough.
        if (reader.IsToken(i, "{") >= 0 && ++braces <= 16) reader.GetCloseBraceIndex(i);
    }
}

const bool blockDriver = RegisterFuzzDriver({"blockscript", "*.cfg", RunBlockScript, QuietLogs, ScriptSeeds,
                                             kScriptWords});

void RunSettings(const uint8_t* data, size_t size)
{
    std::string path = FuzzWriteFile("settings.dat", data, size);
    CGEZConfig config;
    config.Initialize();
    if (config.ReadFile(path.c_str())) {
        config.GetValue("Volume");
        // The round trip a settings save makes: written back, read again.
        if (config.SaveFile(path.c_str(), 1)) config.ReadFile(path.c_str());
    }
    config.Release();
}

const bool settingsDriver = RegisterFuzzDriver(
    {"settings", "*.dat;*.ini", RunSettings, QuietLogs,
     [] {
         return std::vector<FuzzBytes>{Text("Volume 80\r\nName 'A B'\r\n# comment\r\nKey=Value\r\n"),
                                       Text("FullScreen = 1\nPlayer '\x83\x7B\x83\x5C'\n")};
     },
     {"Volume", "'", "=", "#", "\r\n"}});

} // namespace
