// Drivers of the map readers: L2P scene files, SUF polygon files, chip maps.
#include "fuzz/drivers/DriverKit.h"

#include "media/map/ChipMap.h"
#include "media/map/MapData.h"
#include "media/map/ParaWorld.h"

using namespace fuzzkit;

namespace {

void RunL2P(const uint8_t* data, size_t size)
{
    std::string path = FuzzWriteFile("scene.l2p", data, size);
    // Names the parser can resolve: two map to object indexes and one carries a billboard
    // attribute, while the seed's Unknown object is in neither table.
    CGHash<int32_t> objects;
    objects.SetAt("Block", 0);
    objects.SetAt("Hill", 1);
    CGHash<CGMapElementAttribute> attributes;
    CGMapElementAttribute billboard;
    billboard.SetBillBoard(1);
    attributes.SetAt("Signpost", billboard);
    CGMapData map;
    CGL2PParser parser;
    parser.Initialize();
    parser.SetAttributeTable(&attributes);
    parser.SetMapData(&map);
    parser.SetScale(2.0f);
    parser.Set3DObjectTable(&objects);
    // Exec runs only after a successful load; the parser holds pointers to the tables and map
    // above, which all live until this function returns.
    if (parser.LoadFile(path.c_str())) parser.Exec();
}

const bool l2pDriver = RegisterFuzzDriver(
    {"l2p", "*.l2p", RunL2P, QuietLogs,
     [] {
         return std::vector<FuzzBytes>{
             Text("/* scene */\nfram {\n target\n light pal ( rgb ( 255 255 255 ) 0 0 1 )\n eye deg ( 40 )\n"
                  " { mov ( -256 -256 0 ) rotx ( 30 ) roty ( -45 ) rotz ( 90 ) obj Block }\n"
                  " { mov ( 0 0 0 ) scal ( -1 1 1 ) obj Hill }\n { obj Signpost }\n { obj Unknown }\n}\n")};
     },
     {"fram", "obj", "mov", "rotx", "roty", "rotz", "scal", "light", "eye", "deg", "rgb", "pal", "target", "/*", "*/"}});

void RunSuf(const uint8_t* data, size_t size)
{
    std::string path = FuzzWriteFile("part.suf", data, size);
    CGParaObj obj;
    CGSUFParser parser;
    parser.Initialize();
    parser.SetParaObj(&obj);
    // Polygons reach the world only when both loading and parsing succeed.
    if (!parser.LoadFile(path.c_str()) || !parser.Exec()) return;
    // What a ground world does with the polygons: normals, boxes and a grid.
    CGParaWorld world;
    for (int32_t i = 0; i < obj.GetCount(); ++i) world.AddParaPoly(*obj.GetParaPoly(i));
    // Normals and bounding boxes are built after every polygon is added, then an 8 by 8 grid, then
    // one lookup at (1, 1, 100).
    world.MakeNormals();
    world.MakePolyBoundingBox();
    world.MakeBGMesh(8, 8);
    world.FindPoly(1.0f, 1.0f, 100.0f);
}

const bool sufDriver = RegisterFuzzDriver(
    {"suf", "*.suf", RunSuf, QuietLogs,
     [] {
         return std::vector<FuzzBytes>{
             Text("obj suf Hill {\n atr Grass\n prim uvpoly ( 0 0 0 0 0  256 0 0 1 0  256 256 128 1 1  0 256 128 0 1 )\n"
                  " prim poly ( 0 0 0  10 0 0  0 10 0 )\n}\n/* end */\n")};
     },
     {"obj", "suf", "atr", "prim", "poly", "uvpoly", "/*", "*/"}});

void RunChipMap(const uint8_t* data, size_t size)
{
    std::string path = FuzzWriteFile("chips.cfg", data, size);
    CGChipMap map;
    CGChipMapReader reader;
    reader.Initialize();
    if (!reader.LoadFile(path.c_str())) return;
    reader.SetChipMap(&map);
    // The map is attached after the file loads and before Exec runs.
    if (!reader.Exec()) return;
    // Scrolled as a stage scrolls it, loops left on the way.
    for (int step = 0; step < 64; ++step) {
        map.MoveCursor();
        // Step 20 is the 21st move, so every later step runs with the loop exit already requested.
        if (step == 20) map.ExitLoop(1);
        // Lines and columns are both capped at 64, so a file declaring a huge display still costs
        // at most 64 by 64 reads per step.
        for (int32_t line = 0; line < map.GetDispLineCount() && line < 64; ++line)
            for (int32_t c = 0; c < map.GetColumnCount() && c < 64; ++c) map.GetVisibleData(line, c);
    }
}

const bool chipDriver = RegisterFuzzDriver(
    {"chipmap", "ChipMap*.cfg", RunChipMap, QuietLogs,
     [] {
         // A 3 by 2 display of 256 by 128 chips whose rows list chip names and then a flag, with
         // one row inside the loop section and one empty row.
         return std::vector<FuzzBytes>{Text("ChipMapSetting\n{\n DispSize = ( 3 , 2 )\n ChipSize = ( 256 , 128 )\n"
                                            " MapData =\n {\n  ( A , B ) , FALSE\n  LOOPSTART\n  ( B , A ) , FALSE\n"
                                            "  LOOP\n  ( ) , FALSE\n  ( A , A ) , TRUE\n }\n}\n")};
     },
     {"ChipMapSetting", "DispSize", "ChipSize", "MapData", "LOOPSTART", "LOOP", "TRUE", "FALSE"}});

} // namespace
