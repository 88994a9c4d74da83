// Makes the generated graphics of the demo set below the given folder:
//   Resource/Media/Mesh/    Sphere.x (text), Ship.x (compressed binary),
//                           Tile.x (compressed text), L2Ship.x (binary, exported
//                           right-handed), Box.x (text, frames)
//   Resource/Media/Texture/ Sphere.png, ShipSkin.png, Tile.png, BoxSkin.png
//   Resource/Media/Font/    Letters.png (A-Z, space, - . /, 0-9 in 32 x 32
//                           cells, 8 a row), Small.png (0-9 in 16 x 16 cells)
// Usage: mz_gen_graphics2 <output folder>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <png.h>

#include "content/tools/XWriter.h"
#include "platform/d3dx/FontFace.h"

namespace {

bool WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& argb)
{
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(w);
    img.height = static_cast<png_uint_32>(h);
    img.format = PNG_FORMAT_BGRA; // 0xAARRGGBB words in little-endian memory
    return png_image_write_to_file(&img, path.c_str(), 0, argb.data(), 0, nullptr) != 0;
}

std::string F(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.6f", v);
    return b;
}

struct P3 {
    double x, y, z;
};

// Text of a Mesh object; faces are index lists, normals one per face corner
// list when given, texture coordinates one per vertex when given. Written to a
// stream: GCC 12 at -O3 warns falsely (-Wrestrict) about chains of a literal
// plus a temporary string.
std::string MeshText(const char* name, const std::vector<P3>& v, const std::vector<std::vector<int>>& faces,
                     const std::vector<P3>& normals, const std::vector<std::vector<int>>& normalFaces,
                     const std::vector<std::pair<double, double>>& uv, const std::string& materialList)
{
    std::ostringstream s;
    s << "Mesh " << name << " {\n " << v.size() << ";\n";
    for (size_t i = 0; i < v.size(); ++i)
        s << " " << F(v[i].x) << ";" << F(v[i].y) << ";" << F(v[i].z) << ";" << (i + 1 < v.size() ? ",\n" : ";\n");
    auto faceList = [&s](const std::vector<std::vector<int>>& f) {
        s << " " << f.size() << ";\n";
        for (size_t i = 0; i < f.size(); ++i) {
            s << " " << f[i].size() << ";";
            for (size_t k = 0; k < f[i].size(); ++k) s << f[i][k] << (k + 1 < f[i].size() ? "," : "");
            s << (i + 1 < f.size() ? ";,\n" : ";;\n");
        }
    };
    faceList(faces);
    if (!normals.empty()) {
        s << " MeshNormals {\n " << normals.size() << ";\n";
        for (size_t i = 0; i < normals.size(); ++i)
            s << " " << F(normals[i].x) << ";" << F(normals[i].y) << ";" << F(normals[i].z) << ";"
              << (i + 1 < normals.size() ? ",\n" : ";\n");
        faceList(normalFaces);
        s << " }\n";
    }
    if (!uv.empty()) {
        s << " MeshTextureCoords {\n " << uv.size() << ";\n";
        for (size_t i = 0; i < uv.size(); ++i)
            s << " " << F(uv[i].first) << ";" << F(uv[i].second) << ";" << (i + 1 < uv.size() ? ",\n" : ";\n");
        s << " }\n";
    }
    s << materialList << "}\n";
    return s.str();
}

std::string Material(double r, double g, double b, double a, const char* texture)
{
    std::string s = " Material {\n  " + F(r) + ";" + F(g) + ";" + F(b) + ";" + F(a) + ";;\n  10.000000;\n"
                    "  0.200000;0.200000;0.200000;;\n  0.000000;0.000000;0.000000;;\n";
    if (texture) s += std::string("  TextureFilename { \"") + texture + "\"; }\n";
    return s + " }\n";
}

std::string MaterialList(const std::vector<int>& faceMaterials, const std::vector<std::string>& materials)
{
    std::string s = " MeshMaterialList {\n " + std::to_string(materials.size()) + ";\n " +
                    std::to_string(faceMaterials.size()) + ";\n ";
    for (size_t i = 0; i < faceMaterials.size(); ++i)
        s += std::to_string(faceMaterials[i]) + (i + 1 < faceMaterials.size() ? "," : ";;\n");
    for (const std::string& m : materials) s += m;
    return s + " }\n";
}

// Unit sphere: rings of latitude, shared smooth normals (a normal per vertex).
std::string SphereBody()
{
    const int slices = 16, stacks = 12;
    const double pi = 3.14159265358979323846;
    std::vector<P3> v, n;
    std::vector<std::pair<double, double>> uv;
    for (int j = 0; j <= stacks; ++j)
        for (int i = 0; i <= slices; ++i) {
            double theta = pi * j / stacks, phi = 2 * pi * i / slices;
            P3 p{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            v.push_back(p);
            n.push_back(p);
            uv.push_back({static_cast<double>(i) / slices, static_cast<double>(j) / stacks});
        }
    std::vector<std::vector<int>> faces;
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            int a = j * (slices + 1) + i, b = a + 1, c = a + slices + 1, d = c + 1;
            faces.push_back({a, b, d, c}); // clockwise seen from outside
        }
    std::vector<int> mats(faces.size(), 0);
    return MeshText("Sphere", v, faces, n, faces, uv, MaterialList(mats, {Material(1, 1, 1, 1, "Sphere.png")}));
}

// A small wedge ship pointing along +Z, flat faces (each face its own normal,
// so shared corners split), skin textured, canopy plain.
struct Model {
    std::vector<P3> v;
    std::vector<std::vector<int>> faces;
    std::vector<int> material;
};

Model ShipModel()
{
    Model m;
    m.v = {{0, 0, 2}, {-1.5, 0, -1}, {1.5, 0, -1}, {0, 0.6, -0.6}, {0, -0.3, -1}};
    // The back is two triangles: as one quad it would not be flat.
    m.faces = {{0, 2, 3}, {0, 3, 1}, {0, 4, 2}, {0, 1, 4}, {1, 3, 2}, {1, 2, 4}};
    m.material = {1, 1, 0, 0, 0, 0}; // the two upper faces are the canopy
    return m;
}

P3 FaceNormal(const std::vector<P3>& v, const std::vector<int>& f)
{
    P3 a = v[f[0]], b = v[f[1]], c = v[f[2]];
    P3 e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - a.x, c.y - a.y, c.z - a.z};
    // Clockwise front faces in a left-handed frame.
    P3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return {n.x / len, n.y / len, n.z / len};
}

std::string FlatMeshBody(const char* name, const Model& m, const std::vector<std::string>& materials)
{
    std::vector<P3> normals;
    std::vector<std::vector<int>> normalFaces;
    for (const auto& f : m.faces) {
        normals.push_back(FaceNormal(m.v, f));
        normalFaces.push_back(std::vector<int>(f.size(), static_cast<int>(normals.size()) - 1));
    }
    std::vector<std::pair<double, double>> uv;
    for (const P3& p : m.v) uv.push_back({(p.x + 1.5) / 3.0, (2.0 - p.z) / 3.0});
    return MeshText(name, m.v, m.faces, normals, normalFaces, uv, MaterialList(m.material, materials));
}

// The ship as the L-series tools export it, right-handed: a game point
// (a, b, c) is written (b, c, -a), and the faces turn the other way, so that
// the loader's conversion (x, y, z) -> (-z, x, y) gives the ship back.
Model L2ShipModel()
{
    Model m = ShipModel();
    for (P3& p : m.v) p = {p.y, p.z, -p.x};
    for (auto& f : m.faces) std::reverse(f.begin() + 1, f.end()); // same first corner: the same fan
    return m;
}

std::string TileBody()
{
    // In the X-Z plane, facing +Y.
    std::vector<P3> v = {{-0.5, 0, 0.5}, {0.5, 0, 0.5}, {0.5, 0, -0.5}, {-0.5, 0, -0.5}};
    std::vector<std::vector<int>> faces = {{0, 1, 2, 3}};
    std::vector<P3> n = {{0, 1, 0}};
    std::vector<std::vector<int>> nf = {{0, 0, 0, 0}};
    std::vector<std::pair<double, double>> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return MeshText("Tile", v, faces, n, nf, uv, MaterialList({0}, {Material(1, 1, 1, 1, "Tile.png")}));
}

// A cube inside a frame that lifts it by one unit.
std::string BoxBody()
{
    std::vector<P3> v = {{-0.5, -0.5, -0.5}, {0.5, -0.5, -0.5}, {0.5, 0.5, -0.5}, {-0.5, 0.5, -0.5},
                         {-0.5, -0.5, 0.5},  {0.5, -0.5, 0.5},  {0.5, 0.5, 0.5},  {-0.5, 0.5, 0.5}};
    Model m;
    m.v = v;
    m.faces = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    m.material = {0, 0, 0, 0, 0, 0};
    return "Frame Box {\n FrameTransformMatrix {\n  1.000000,0.000000,0.000000,0.000000,\n"
           "  0.000000,1.000000,0.000000,0.000000,\n  0.000000,0.000000,1.000000,0.000000,\n"
           "  0.000000,1.000000,0.000000,1.000000;;\n }\n" +
           FlatMeshBody("BoxMesh", m, {Material(1, 1, 1, 1, "BoxSkin.png")}) + "}\n";
}

std::vector<uint32_t> Pattern(int w, int h, uint32_t a, uint32_t b, int cell)
{
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = ((x / cell + y / cell) & 1) ? b : a;
    return px;
}

std::vector<uint32_t> Bands(int w, int h)
{
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t g = static_cast<uint32_t>(80 + 150 * y / h);
            uint32_t r = (x / 8) % 2 ? 60 : 30;
            px[static_cast<size_t>(y) * w + x] = 0xFF000000u | (r << 16) | (g << 8) | 255u;
        }
    return px;
}

// Characters drawn into cells, white with the glyph coverage as alpha, each
// centred in its cell.
bool FontSheet(const std::string& path, const std::string& chars, int cell, int columns, int w, int h)
{
    CFontRaster font;
    if (!font.Create(cell, 0, 700, false, "ＭＳ ゴシック")) return false;
    std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0x00FFFFFFu);
    for (size_t i = 0; i < chars.size(); ++i) {
        size_t pos = i;
        const GlyphInfo g = font.NextGlyph(chars.data(), chars.size(), pos);
        if (g.width == 0) continue;
        int cx = static_cast<int>(i % columns) * cell, cy = static_cast<int>(i / columns) * cell;
        int ox = cx + (cell - g.advance) / 2 + g.left, oy = cy + g.top;
        const CGlyphAtlas::Page& page = font.GetAtlas().GetPage(g.page);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                int tx = ox + x, ty = oy + y;
                if (tx < cx || ty < cy || tx >= cx + cell || ty >= cy + cell) continue;
                uint32_t a = page.alpha[static_cast<size_t>(g.y + y) * CGlyphAtlas::kPageSize + g.x + x];
                px[static_cast<size_t>(ty) * w + tx] = (a << 24) | 0xFFFFFFu;
            }
    }
    return WritePng(path, w, h, px);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string root = std::string(argv[1]) + "/Resource/Media/";
    const std::string mesh = root + "Mesh/", tex = root + "Texture/", font = root + "Font/";
    if (!MakeDirs(mesh) || !MakeDirs(tex) || !MakeDirs(font)) {
        std::fprintf(stderr, "cannot make the folders below %s\n", root.c_str());
        return 1;
    }
    const std::vector<std::string> shipMaterials = {Material(1, 1, 1, 1, "ShipSkin.png"), Material(0.3, 0.6, 1, 1, nullptr)};
    bool ok = WriteBinaryFile(mesh + "Sphere.x", MakeXFile(SphereBody(), XForm::Text)) &&
              WriteBinaryFile(mesh + "Ship.x", MakeXFile(FlatMeshBody("Ship", ShipModel(), shipMaterials), XForm::BinaryZip)) &&
              WriteBinaryFile(mesh + "L2Ship.x", MakeXFile(FlatMeshBody("L2Ship", L2ShipModel(), shipMaterials), XForm::Binary)) &&
              WriteBinaryFile(mesh + "Tile.x", MakeXFile(TileBody(), XForm::TextZip)) &&
              WriteBinaryFile(mesh + "Box.x", MakeXFile(BoxBody(), XForm::Text)) &&
              WritePng(tex + "Sphere.png", 64, 32, Bands(64, 32)) &&
              WritePng(tex + "ShipSkin.png", 64, 64, Pattern(64, 64, 0xFFB0B0C0u, 0xFF606080u, 8)) &&
              WritePng(tex + "Tile.png", 64, 64, Pattern(64, 64, 0xFF408040u, 0xFF305830u, 16)) &&
              WritePng(tex + "BoxSkin.png", 32, 32, Pattern(32, 32, 0xFFC08040u, 0xFF804020u, 8)) &&
              FontSheet(font + "Letters.png", "ABCDEFGHIJKLMNOPQRSTUVWXYZ -./0123456789", 32, 8, 256, 256) &&
              FontSheet(font + "Small.png", "0123456789", 16, 16, 256, 16);
    if (!ok) {
        std::fprintf(stderr, "failed to write the graphics below %s\n", root.c_str());
        return 1;
    }
    return 0;
}
