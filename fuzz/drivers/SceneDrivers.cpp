// Drivers of the scene's script readers: property scripts, time charts, enemy
// maps and the system configuration.
#include "fuzz/drivers/DriverKit.h"

#include "scene/script/EneMap.h"
#include "scene/script/MTCDataReader.h"
#include "scene/script/PropManager.h"
#include "scene/script/PropReader.h"
#include "scene/script/SystemConfig.h"

using namespace fuzzkit;

namespace {

// A single time chart for mover A. The prop seed appends it, and the time-chart seed uses it
// alone.
const std::string kCharts = "MovTimeChart{\n\tMover( A ){\n\t\tSetPos( Initialize , X , 440 )\n"
                           "\t\tSetVel( Initialize , Y , rnd( 0 , 1 , -0.5 ) )\n\t\tSetAcc( 60 to 90 , Y , 0.05 )\n"
                           "\t\tVelTo( 120 to Infinite , X , -4 , 0.1 )\n\t\tSetExist( 120 , rnd( FALSE , TRUE ) )\n"
                           "\t}\n}\n";

// Dictionary shared by the prop, timechart and enemap drivers.
const std::vector<std::string> kSceneWords = {
    "ComponentProperty", "ScriptComponent", "EmbeddedComponent", "Mover", "Drawer", "HitArea", "HitAreaModel",
    "BoundaryBox", "ZRotateBox", "EnableDamaging", "EnableAttacking", "Shield", "Power", "Score", "MoverDesc",
    "TimeChart", "Embedded", "Initialize", "Infinite", "to", "BOUNDARYBOX", "ZROTATEBOX", "FirstPattern", "Scale", "Layer", "ForceCoord", "ForceCoordValue", "PatternCount", "PatternInterval", "Frames", "SPCount", "SPStep", "DrawerDesc", "Solid", "Sprite", "MovTimeChart", "SetExist", "StopMove", "SetPos",
    "SetAlpha", "AddPos", "AddAlpha", "SetVel", "AddVel", "AddAlphaVel", "SetAcc", "SetAlphaAcc", "AddAcc",
    "AddAlphaAcc", "SpecifyNextFrame", "SetCoordType", "ReplicatorEnemy", "ReplicatorEneShot", "ReplicatorComponent",
    "PosTo", "PosToByAcc", "VelTo", "SetHitArea", "SetShield", "SetPower", "PlayWav", "ClipAreaX", "ClipAreaY",
    "ClipAreaZ", "RotSequence", "rnd", "inc", "X", "Y", "Z", "TRUE", "FALSE", "EneMap", "EneMapSession", "Session",
    "Appear", "Wait", "ClipFrame", "ClipOffset", "Following", "SessionBlock", "for", "none"};

// Every scene script driver runs through this helper. It writes the input as script.cfg,
// initialises the manager singleton and registers the four names the seeds refer to. After the run
// it calls ReleaseInstance, so the next input starts again with Initialize.
void WithProps(void (*run)(const std::string&), const uint8_t* data, size_t size)
{
    std::string path = FuzzWriteFile("script.cfg", data, size);
    CGPropManager* manager = CGPropManager::GetInstance();
    manager->Initialize();
    for (const char* name : {"A", "B", "Zako1", "Item3"}) manager->AddProp(name);
    run(path);
    CGPropManager::ReleaseInstance();
}

void RunProps(const uint8_t* data, size_t size)
{
    WithProps(
        [](const std::string& path) {
            CGPropReader reader;
            // Exec runs only when both Initialize and LoadFile succeed.
            if (reader.Initialize() && reader.LoadFile(path.c_str())) reader.Exec();
        },
        data, size);
}

const bool propDriver = RegisterFuzzDriver(
    {"prop", "*Prop*.cfg", RunProps, QuietLogs,
     [] {
         return std::vector<FuzzBytes>{
             Text("ComponentProperty{\n\tScriptComponent( Zako1 ){\n\t\tMover( A )\n\t\tDrawer( D )\n"
                  "\t\tHitArea( -12 , -12 , -20 , 12 , 12 , 20 )\n"
                  "\t\tHitAreaModel( BOUNDARYBOX , -3 , -3 , -10 , 3 , 3 , 10 )\n\t\tEnableDamaging( TRUE )\n"
                  "\t\tShield( 30 )\n\t\tPower( 10 )\n\t\tScore( 100 )\n\t}\n}\n" +
                  kCharts)};
     },
     kSceneWords});

void RunCharts(const uint8_t* data, size_t size)
{
    WithProps(
        [](const std::string& path) {
            CGMTCDataReader reader;
            if (reader.Initialize() && reader.LoadFile(path.c_str())) reader.Exec();
        },
        data, size);
}

const bool chartDriver = RegisterFuzzDriver(
    {"timechart", "*Prop*.cfg", RunCharts, QuietLogs, [] { return std::vector<FuzzBytes>{Text(kCharts)}; },
     kSceneWords});

void RunEneMap(const uint8_t* data, size_t size)
{
    WithProps(
        [](const std::string& path) {
            CGEneMapReader reader;
            if (!reader.Initialize() || !reader.LoadFile(path.c_str()) || !reader.Exec()) return;
            // A stage walks the units in frame order.
            CDObjArray<CGEneMapSessionBlock>& blocks = reader.GetSessionBlocks();
            // Each session block's session is walked from its first unit. The cap of 100000 bounds
            // a session that reports a huge count.
            for (int32_t b = 0; b < blocks.GetCount(); ++b) {
                CGEneMapSession* s = blocks.GetAt(b)->GetSession();
                // NextUnit runs in the loop's step, so it advances only after GetCurrentUnit has
                // read the unit.
                for (int32_t u = 0; u < s->GetCount() && u < 100000; ++u, s->NextUnit()) s->GetCurrentUnit();
            }
        },
        data, size);
}

const bool eneMapDriver = RegisterFuzzDriver(
    {"enemap", "EneMap*.cfg", RunEneMap, QuietLogs,
     [] {
         // Exercises repetition (for, inc), Following, ClipFrame, ClipOffset, and 'none' for no
         // item. The EneMap block starts Line at 120 and Pincer at Following.
         return std::vector<FuzzBytes>{Text(
             "EneMapSession\n{\n Session( Line )\n {\n"
             "  Appear( 0 inc 20 , Zako1 , Item3 ( 4 ) , TRUE , 420 , 0 inc -40 , 0 , 0 , 0 , 0 ) for 5\n"
             "  Wait( 60 )\n  Appear( Following , Zako1 , Item3 , FALSE , 420 , 120 , 0 , 0 , 0 , 0 )\n }\n"
             " Session( Pincer )\n {\n  Appear( 0 , A , none , FALSE , 420 , 150 , 0 , 0 , 0 , 0 )\n  ClipFrame( 30 )\n"
             "  Appear( ClipFrame , B , Item3 , TRUE , 420 , 0 , 0 , 0 , 0 , 0 )\n"
             "  Appear( ClipOffset( 15 ) inc 15 , Zako1 , none , FALSE , 420 , 60 inc -40 , 0 , 0 , 0 , 0 ) for 4\n }\n}\n"
             "EneMap\n{\n SessionBlock( 120 , Line )\n SessionBlock( Following , Pincer )\n}\n")};
     },
     kSceneWords});

void RunSystem(const uint8_t* data, size_t size)
{
    // Written under the name Tarvo.cfg, the one the driver's file pattern matches.
    std::string path = FuzzWriteFile("Tarvo.cfg", data, size);
    CGSystemConfig::GetInstance()->LoadConfig(path.c_str());
    // GetPath reads the path the script set. The singleton is released after every input.
    CGSystemConfig::GetInstance()->GetPath();
    CGSystemConfig::ReleaseInstance();
}

const bool systemDriver = RegisterFuzzDriver(
    {"sysconfig", "Tarvo.cfg", RunSystem, QuietLogs,
     [] {
         return std::vector<FuzzBytes>{
             Text("ScreenSettings\n{\n\tForce16bit = FALSE\n\tGDIText = TRUE\n\tFullScreen = FALSE\n"
                  "\tStencilDepth16bit = FALSE\n}\nDoGA_LSeries_Settings\n{\n\tPath = 'Resource/DoGA'\n}\n"
                  "TrrigerSettings\n{\n\tTrriger( Shot ) = ( 0 , Z )\n}\n")};
     },
     {"ScreenSettings", "Force16bit", "GDIText", "FullScreen", "StencilDepth16bit", "DoGA_LSeries_Settings", "Path",
      "TRUE", "FALSE"}});

} // namespace
