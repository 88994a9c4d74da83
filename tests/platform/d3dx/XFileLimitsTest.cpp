// X files that ask for more than any model needs: frames that reference each
// other over and over are refused quickly and in little memory, and numbers
// beyond a float read as 0 when too small and are refused, naming their line,
// when too large.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "content/tools/XWriter.h"
#include "platform/d3dx/XFile.h"
#include "platform/d3dx/XMesh.h"
#include "tests/platform/AllocationCap.h"

namespace {

bool Load(const std::string& body, XMeshData& mesh, std::string& error)
{
    XFileTree tree;
    return ParseXFile(MakeXFile(body, XForm::Text), tree, error) && BuildXMesh(tree, mesh, error);
}

// Frame F0 holds a triangle; each further frame references the one before it
// twice, so the last of `levels` frames expands to 2^levels triangles.
std::string Doubling(int levels)
{
    std::string s = "Frame F0 { Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;; } }\n";
    for (int i = 1; i <= levels; ++i)
        s += "Frame F" + std::to_string(i) + " { { F" + std::to_string(i - 1) + " } { F" + std::to_string(i - 1) + " } }\n";
    return s;
}

// A one-triangle mesh whose second vertex has `x` for its X, on line 3 of the body.
std::string WithX(const std::string& x)
{
    return "Mesh {\n3;\n0.0;0.0;0.0;, " + x + ";0.0;0.0;, 0.0;1.0;0.0;;\n1;\n3;0,1,2;;\n}\n";
}

} // namespace

TEST(XFileLimits, FramesReferencingEachOtherExponentiallyAreRefusedQuicklyInLittleMemory)
{
    struct Case {
        int levels;
        bool loads;
    } cases[] = {{8, true}, {20, false}, {30, false}, {60, false}};
    for (const Case& c : cases) {
        std::string body = Doubling(c.levels);
        ASSERT_LT(body.size(), 2500u);
        XMeshData mesh;
        std::string error;
        bool ok;
        {
            AllocationCap cap(64u << 20);
            ok = Load(body, mesh, error);
            EXPECT_FALSE(cap.Refused()) << c.levels;
        }
        EXPECT_EQ(ok, c.loads) << c.levels << ": " << error;
        if (c.loads) {
            // Every frame of the file is built where it stands and where it is referenced.
            EXPECT_EQ(mesh.FaceCount(), (1u << (c.levels + 1)) - 1) << c.levels;
        } else {
            EXPECT_NE(error.find("after expanding references"), std::string::npos) << c.levels << ": " << error;
        }
    }
}

TEST(XFileLimits, NumbersBeyondAFloatReadAsZeroWhenTinyAndAreRefusedWithTheirLineWhenHuge)
{
    const std::string zeros(400, '0');
    struct Case {
        std::string x;
        bool loads;
        float value;
    } cases[] = {
        {"1e-50", true, 0.0f},
        {"-1e-50", true, 0.0f},
        {"1e-400", true, 0.0f},
        {"0." + zeros + "1", true, 0.0f},
        {"3.4e38", true, 3.4e38f},
        {"1e-40", true, 1e-40f},
        {"1e39", false, 0},
        {"-1e39", false, 0},
        {"1e400", false, 0},
        {"1" + zeros + ".0", false, 0},
        {"1" + zeros, false, 0},
    };
    for (const Case& c : cases) {
        XMeshData mesh;
        std::string error;
        bool ok = Load(WithX(c.x), mesh, error);
        EXPECT_EQ(ok, c.loads) << c.x << ": " << error;
        if (ok) {
            float x;
            std::memcpy(&x, mesh.vertices.data() + mesh.vertexSize, 4);
            EXPECT_EQ(x, c.value) << c.x;
        } else {
            EXPECT_EQ(error, "number out of range on line 3") << c.x;
        }
    }
}

TEST(XFileLimits, InfinityAndNanAreNamesNotNumbers)
{
    for (const char* x : {"inf", "-inf", "nan", "Infinity"}) {
        XMeshData mesh;
        std::string error;
        EXPECT_FALSE(Load(WithX(x), mesh, error)) << x;
    }
}
