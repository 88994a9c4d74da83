// Drivers of the media layer's script readers (graphics, AV, input) and of
// replay records. The graphics and AV scripts create their resources in the
// real layers, set up once on the offscreen and dummy drivers; each input's
// resources are removed after it.
#include "fuzz/drivers/DriverKit.h"

#include "media/av/AVConfig.h"
#include "media/av/DShowControl.h"
#include "media/av/SoundUnit.h"
#include "media/graphics/DGConfig.h"
#include "media/graphics/DGControlBody.h"
#include "media/graphics/ScreenMode.h"
#include "media/input/DIConfig.h"
#include "media/input/DIControl.h"
#include "platform/win/Window.h"

#include <cstdlib>
#include <sys/stat.h>

using namespace fuzzkit;

namespace {

// Creates the 64×48 window on the first call and returns that same handle to the graphics and AV
// drivers. Because setenv is called with overwrite 0, an SDL driver already chosen in the
// environment stays in place.
HWND Window()
{
    static HWND window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        WinWindowDesc desc{"Marzolet", "fuzz", 64, 48, false, true, nullptr};
        return CreateGameWindow(desc);
    }();
    return window;
}

// These dictionary words serve both the dgconfig and avconfig drivers: they are the block, entry
// and flag names the two seed scripts use.
const std::vector<std::string> kResourceWords = {
    "DGResource", "AVResource", "L2PPartsAttribute", "L2PMap", "ParaWorld", "RTTexture", "RTSurface", "Texture",
    "TextureForGRP", "TextureForSP", "MovieTexture", "Graphic", "Sprite", "SpriteMatrix", "Mesh", "L2Mesh", "Plate",
    "DirectionalLight", "Ambient", "TextFont", "Attribute", "ParaObjSUF", "center", "PreLoad", "Other", "Wav", "Audio",
    "Movie", "TRUE", "FALSE"};

// Both drivers receive the same two seeds, one graphics script and one AV script. Entries refer to
// earlier entries by name, for example Graphic and Sprite to TG and TS, and Ground to the L2PMap
// Town. The files they name (tex.png, town.l2p, hill.suf, sound/shot.wav) are written by the Init
// functions.
std::vector<FuzzBytes> ResourceSeeds()
{
    return {Text("DGResource {\n RTTexture ( RT ) = ( 64 , 64 )\n RTSurface ( RS ) = ( 32 , 32 )\n"
                 " Texture ( T ) = ( 'tex.png' ) , PreLoad\n TextureForSP ( TS ) = ( 'tex.png' )\n"
                 " TextureForGRP ( TG ) = ( 'tex.png' ) , Other\n MovieTexture ( MT ) = ( 128 , 128 )\n"
                 " Graphic ( G ) = ( TG , 1 , 2 , 30 , 20 )\n Sprite ( S ) = ( TS , 0 , 0 , 32 , 16 , center , center )\n"
                 " SpriteMatrix ( E ) = ( TS , 0 , 0 , 16 , 16 , center , 3 , 4 , 2 , 1 )\n"
                 " Mesh ( M ) = ( 'box.x' )\n L2Mesh ( L ) = ( 'ship.x' , 2.0 )\n"
                 " Plate ( P ) = ( TS , -1 , 1 , 1 , -1 , 0 , 0 , 32 , 32 )\n"
                 " DirectionalLight ( Sun ) = ( 1 , 1 , 1 , 0 , 0 , 0 , 0.2 , 0.2 , 0.2 , 0 , 0 , 1 , TRUE )\n"
                 " Ambient = ( 0xFF404040 )\n TextFont ( F ) = ( 8 , 16 , FALSE , TRUE , 'IPAGothic' )\n}\n"
                 "L2PPartsAttribute {\n Attribute ( Sign ) = ( BillBoard )\n}\n"
                 "L2PMap {\n L2PMap ( Town ) = ( 'town.l2p' , 1 )\n}\n"
                 "ParaWorld {\n ParaObjSUF ( Hill ) = ( 'hill.suf' , 1 )\n ParaWorld ( Ground ) = ( Town , 4 , 2 )\n}\n"),
            Text("AVResource {\n Wav ( Shot ) = ( 'sound/shot.wav' , 4 )\n Audio ( BGM ) = ( 'music.ogg' , TRUE )\n"
                 " Movie ( OP ) = ( 'movie.ogv' , FALSE )\n MovieTexture ( M1 ) = ( 'movie.ogv' , 'movtex' , TRUE )\n}\n")};
}

// Set once in InitGraphics; RunGraphics uses it to empty the layer after every input.
CDGControlBody* g_layer = nullptr;

void InitGraphics()
{
    QuietLogs();
    // The screen mode is set to the window's 64×48 before Initialize, which takes its destination
    // rectangle from the mode.
    CGScreenMode* s = GetScreenMode();
    s->SetWidth(64);
    s->SetHeight(48);
    s->SetSurfaceWidth(64);
    s->SetSurfaceHeight(48);
    s->SetDestRect(0, 0, 64, 48);
    g_layer = static_cast<CDGControlBody*>(GetDGControl());
    // Initialize must return exactly 1. Any other result, or a missing window, ends the process
    // with status 2.
    if (!Window() || g_layer->Initialize(Window(), FALSE, 64, 48, 60, 0, FALSE, FALSE, FALSE, s->GetDestRect()) != 1) {
        fprintf(stderr, "mz_fuzz dgconfig: no graphics layer on the offscreen driver\n");
        exit(2);
    }
    // A texture the seeds name, so the entries built on it are reached.
    std::vector<uint8_t> tga(18, 0);
    // The header bytes are placed where Tga() in the platform drivers places them: type at 2,
    // width 64 at 12, height 32 at 14 and 8 bits per pixel at 16. The resize then appends 64 × 32
    // = 2048 pixel bytes of 0x80.
    tga[2] = 3, tga[12] = 64, tga[14] = 32, tga[16] = 8;
    tga.resize(18 + 64 * 32, 0x80);
    FuzzWriteFile("tex.png", tga.data(), tga.size());
    // The map's frame places object Hill and the .suf text defines Hill, so both the ParaObjSUF
    // and ParaWorld seed entries find their files.
    std::string l2p = "fram {\n { mov ( 0 0 0 ) obj Hill }\n}\n";
    std::string suf = "obj suf Hill {\n atr Grass\n prim poly ( 0 0 0  256 0 0  0 256 64 )\n}\n";
    FuzzWriteFile("town.l2p", reinterpret_cast<const uint8_t*>(l2p.data()), l2p.size());
    FuzzWriteFile("hill.suf", reinterpret_cast<const uint8_t*>(suf.data()), suf.size());
}

void RunGraphics(const uint8_t* data, size_t size)
{
    std::string path = FuzzWriteFile("resource.cfg", data, size);
    {
        CGDGConfig config;
        config.Initialize();
        // Relative names in the script, such as 'tex.png', are looked up in the folder where the
        // Init function wrote them.
        config.SetBaseDirectory(FuzzFolder().c_str());
        if (config.LoadFile(path.c_str())) config.Exec();
    }
    // The reader has been destroyed by this point. Removing every resource and render target then
    // leaves the shared layer empty for the next input.
    g_layer->RemoveAllResources();
    g_layer->RemoveAllRenderTargets();
}

const bool graphicsDriver = RegisterFuzzDriver({"dgconfig", "*.cfg", RunGraphics, InitGraphics, ResourceSeeds,
                                                kResourceWords});

void InitAV()
{
    QuietLogs();
    if (!Window()) {
        fprintf(stderr, "mz_fuzz avconfig: no window on the offscreen driver\n");
        exit(2);
    }
    GetSoundUnit()->SetWindow(Window());
    GetSoundUnit()->Initialize(128);
    GetDShowControl()->SetWindow(Window(), WM_APP + 1);
    // One sound the seeds name, so a Wav entry loads for real.
    std::string wav = "RIFF";
    // The RIFF size is 44: 4 for 'WAVE', 8 + 16 for the fmt chunk, 8 for the data header and 8
    // sample bytes.
    Put(wav, 36 + 8, 4);
    wav += "WAVEfmt ";
    // The fields follow Fmt()'s order: size 16, tag 1, 1 channel, 22050 Hz, byte rate 22050 × 1 ×
    // 16 / 8 = 44100, block 2. The 16 bits follow on the next line.
    Put(wav, 16, 4), Put(wav, 1, 2), Put(wav, 1, 2), Put(wav, 22050, 4), Put(wav, 44100, 4), Put(wav, 2, 2);
    Put(wav, 16, 2);
    wav += "data";
    Put(wav, 8, 4);
    wav += std::string(8, '\x10');
    // The seed names 'sound/shot.wav', so the subfolder is made before the write. mkdir's result
    // is not checked, so a folder left from an earlier run is simply reused.
    mkdir((FuzzFolder() + "/sound").c_str(), 0755);
    FuzzWriteFile("sound/shot.wav", reinterpret_cast<const uint8_t*>(wav.data()), wav.size());
}

void RunAV(const uint8_t* data, size_t size)
{
    std::string path = FuzzWriteFile("av.cfg", data, size);
    {
        CGAVConfig config;
        config.Initialize();
        // The lookups by names the AV seed defines run only after a successful Exec, and their
        // results are discarded.
        if (config.LoadFile(path.c_str()) && config.Exec()) {
            config.GetWavIndex("Shot");
            config.GetMovieIndex("OP");
        }
    }
    // Removes the movies and sounds the script created, so the next input starts with empty units.
    GetDShowControl()->RemoveAll();
    GetSoundUnit()->RemoveAll();
}

const bool avDriver = RegisterFuzzDriver({"avconfig", "*.cfg", RunAV, InitAV, ResourceSeeds, kResourceWords});

void RunInput(const uint8_t* data, size_t size)
{
    std::string path = FuzzWriteFile("input.cfg", data, size);
    CGDIConfig reader;
    reader.Initialize();
    // The semantics table is consulted only when both LoadFile and Exec succeed.
    if (!reader.LoadFile(path.c_str()) || !reader.Exec()) return;
    reader.GetSemanticsHash().Contains("Player1");
}

const bool inputDriver = RegisterFuzzDriver(
    {"diconfig", "*.cfg", RunInput, QuietLogs,
     [] {
         return std::vector<FuzzBytes>{Text("TrrigerSettings\n{\n  Trriger ( A ) = ( 0 , z )\n  Trriger ( B ) = ( 1 , x )\n"
                                            "  Trriger ( C ) = ( -1 , RETURN )\n  Trriger ( D ) = ( 31 , F24 )\n}\n"
                                            "InputSemantics\n{\n  Semantics ( Player1 ) = ( A , B , C )\n"
                                            "  Semantics ( Empty ) = ( )\n}\n")};
     },
     {"TrrigerSettings", "Trriger", "InputSemantics", "Semantics", "RETURN", "SPACE", "F24", "LSHIFT", "NUMPAD0"}});

// A replay file behind a header whose length the first byte gives, played to its end.
void RunReplay(const uint8_t* data, size_t size)
{
    // An empty input gives header 0. Otherwise the first byte (0 to 255) is the header length, and
    // the whole input, first byte included, becomes the file.
    int32_t header = size ? data[0] : 0;
    std::string path = FuzzWriteFile("replay.dat", data, size);
    DICONTROL control(64);
    _DISemantics semantics = EmptyDISemantics();
    for (int i = 0; i < 8; ++i) semantics.Trriger[i] = _DITrrigerInfo{i, static_cast<uint8_t>('A' + i)};
    control.SetJoyAssign(semantics);
    if (!control.StartPlayback(path.c_str(), header)) return;
    // At most 4096 frames are run, so a replay that never stops still returns. Each frame polls
    // first and then reads every button.
    for (int frame = 0; frame < 4096 && control.IsPlaying(); ++frame) {
        control.Poll();
        for (int b = 0; b < DI_BUTTON_MAX; ++b) control.GetButtonPush(b);
    }
    control.EndReplay();
}

const bool replayDriver = RegisterFuzzDriver({"replay", "*.rpy;*.dat", RunReplay, QuietLogs,
                                              [] {
                                                  // Brace initialisation gives a one-byte vector
                                                  // holding 72, the header length. The resize then
                                                  // pads it to 73 bytes with zeros.
                                                  FuzzBytes b{72};
                                                  b.resize(73, 0);
                                                  // Eight records of five 4-byte values add 160 bytes,
                                                  // for 233 in all. For f = 2 the values are 0x60002,
                                                  // 4, 2, 0 and ~2.
                                                  for (uint32_t f = 0; f < 8; ++f) {
                                                      Put(b, (f * 3) << 16 | f, 4);
                                                      Put(b, 1u << (f % 4), 4);
                                                      Put(b, f, 4), Put(b, f & 5, 4), Put(b, ~f, 4);
                                                  }
                                                  return std::vector<FuzzBytes>{b};
                                              },
                                              {}, 8192});

} // namespace
