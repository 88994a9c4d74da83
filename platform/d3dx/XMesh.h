// The mesh the X-file loader delivers: every mesh of the file merged into one
// vertex and index list with a material (subset) number per triangle, built
// the way D3DXLoadMeshFromX builds its vertex buffer (see XMesh.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx/XFile.h"

// Vertex components, with the values of the flexible vertex format bits.
namespace xmesh {
constexpr uint32_t kPosition = 0x002; // D3DFVF_XYZ
constexpr uint32_t kNormal = 0x010;   // D3DFVF_NORMAL
constexpr uint32_t kDiffuse = 0x040;  // D3DFVF_DIFFUSE
constexpr uint32_t kTex1 = 0x100;     // D3DFVF_TEX1
} // namespace xmesh

struct XColor {
    float r, g, b, a;
};

// One material as D3DX reports it: the X "Material" has no ambient colour, so
// ambient is (0, 0, 0, 1); specular and emissive get alpha 1.
struct XMaterial {
    XColor diffuse{0, 0, 0, 0};
    XColor ambient{0, 0, 0, 0};
    XColor specular{0, 0, 0, 0};
    XColor emissive{0, 0, 0, 0};
    float power = 0.0f;
    bool hasTexture = false;
    std::string textureFilename; // as written in the file (CP932, any separator)
};

struct XMeshData {
    uint32_t fvf = 0;
    uint32_t vertexSize = 0; // bytes: 12 position, 12 normal, 4 colour, 8 texture coordinates
    uint32_t vertexCount = 0;
    std::vector<uint8_t> vertices;    // vertexCount * vertexSize bytes
    std::vector<uint32_t> indices;    // three per triangle
    std::vector<uint32_t> attributes; // material number per triangle
    std::vector<XMaterial> materials; // never empty after a successful load

    uint32_t FaceCount() const { return static_cast<uint32_t>(attributes.size()); }
    // Byte offsets of the components inside one vertex (-1 when absent).
    int NormalOffset() const;
    int DiffuseOffset() const;
    int TexOffset() const;
};

// Builds the merged mesh from a parsed file.
bool BuildXMesh(const XFileTree& tree, XMeshData& out, std::string& error);

// Reads the file (through the path resolver), parses and builds it.
bool LoadXMeshFile(const char* path, XMeshData& out, std::string& error);
