// The X meshes of the demo set: the three ships (nose along +X, wings along
// Z, the same from above and below since the game rolls them), the enemies
// and bosses (outlines in the X-Y plane the camera looks at, nose along -X),
// the sky spheres (seen from inside, self-lit), the planet, ground tiles and
// the school. The game draws with a right-handed projection and culls
// counter-clockwise faces, so a face is front when (b - a) x (c - a) of its
// corners a, b, c points away from its outside; its normal is the opposite.
#include "content/tools/ArtModels.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "content/tools/XWriter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct V3 {
    double x, y, z;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(V3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 Unit(V3 a)
{
    double l = std::sqrt(Dot(a, a));
    return l > 0 ? a * (1 / l) : V3{0, 1, 0};
}

struct Mat {
    double r, g, b, a;
    double er, eg, eb; // emissive
    std::string texture;
};

struct Corner {
    V3 p;
    double u, v;
};

class Mesh {
public:
    int AddMaterial(const Mat& m)
    {
        m_mats.push_back(m);
        m_swatch.push_back(-1);
        return int(m_mats.size()) - 1;
    }
    // Every corner of the material's faces takes the centre of swatch k of
    // a palette texture four swatches wide.
    void SetSwatch(int mat, int k) { m_swatch[mat] = k; }
    // A triangle turned so that its front faces `out`; flat normal.
    void Tri(Corner a, Corner b, Corner c, V3 out, int mat)
    {
        if (Dot(Cross(b.p - a.p, c.p - a.p), out) > 0) std::swap(b, c);
        V3 n = Unit(Cross(c.p - a.p, b.p - a.p));
        Put(a, b, c, n, n, n, mat);
    }
    // A triangle with its own corner normals (smooth spheres); front faces n.
    void SmoothTri(Corner a, Corner b, Corner c, V3 na, V3 nb, V3 nc, int mat)
    {
        if (Dot(Cross(b.p - a.p, c.p - a.p), na + nb + nc) > 0) {
            std::swap(b, c);
            std::swap(nb, nc);
        }
        Put(a, b, c, na, nb, nc, mat);
    }
    std::string Text(const char* name) const;
    // Swaps the Y and Z axes of the whole mesh (a mirror, so the corner order
    // of every face turns too and fronts stay fronts).
    void SwapYZ()
    {
        for (Corner& c : m_c) std::swap(c.p.y, c.p.z);
        for (V3& n : m_n) std::swap(n.y, n.z);
        for (int k : m_faces) {
            std::swap(m_c[k + 1], m_c[k + 2]);
            std::swap(m_n[k + 1], m_n[k + 2]);
        }
    }

private:
    void Put(Corner a, Corner b, Corner c, V3 na, V3 nb, V3 nc, int mat)
    {
        int base = int(m_c.size());
        if (m_swatch[mat] >= 0)
            for (Corner* k : {&a, &b, &c}) k->u = (m_swatch[mat] + 0.5) / 4, k->v = 0.5;
        m_c.insert(m_c.end(), {a, b, c});
        m_n.insert(m_n.end(), {na, nb, nc});
        m_faces.push_back(base);
        m_faceMat.push_back(mat);
    }
    std::vector<Corner> m_c;
    std::vector<V3> m_n;
    std::vector<int> m_faces;
    std::vector<int> m_faceMat;
    std::vector<Mat> m_mats;
    std::vector<int> m_swatch;
};

std::string F(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", std::fabs(v) < 5e-5 ? 0.0 : v);
    return b;
}

// Written to a stream: GCC 12 at -O3 warns falsely (-Wrestrict) about chains of
// a literal plus a temporary string.
std::string Mesh::Text(const char* name) const
{
    std::ostringstream s;
    s << "Mesh " << name << " {\n " << m_c.size() << ";\n";
    for (size_t i = 0; i < m_c.size(); ++i)
        s << " " << F(m_c[i].p.x) << ";" << F(m_c[i].p.y) << ";" << F(m_c[i].p.z) << ";"
          << (i + 1 < m_c.size() ? ",\n" : ";\n");
    auto faces = [&] {
        s << " " << m_faces.size() << ";\n";
        for (size_t i = 0; i < m_faces.size(); ++i) {
            int k = m_faces[i];
            s << " 3;" << k << "," << k + 1 << "," << k + 2 << (i + 1 < m_faces.size() ? ";,\n" : ";;\n");
        }
    };
    faces();
    s << " MeshNormals {\n " << m_n.size() << ";\n";
    for (size_t i = 0; i < m_n.size(); ++i)
        s << " " << F(m_n[i].x) << ";" << F(m_n[i].y) << ";" << F(m_n[i].z) << ";" << (i + 1 < m_n.size() ? ",\n" : ";\n");
    faces();
    s << " }\n";
    s << " MeshTextureCoords {\n " << m_c.size() << ";\n";
    for (size_t i = 0; i < m_c.size(); ++i)
        s << " " << F(m_c[i].u) << ";" << F(m_c[i].v) << ";" << (i + 1 < m_c.size() ? ",\n" : ";\n");
    s << " }\n";
    s << " MeshMaterialList {\n " << m_mats.size() << ";\n " << m_faceMat.size() << ";\n ";
    for (size_t i = 0; i < m_faceMat.size(); ++i) s << m_faceMat[i] << (i + 1 < m_faceMat.size() ? "," : ";;\n");
    for (const Mat& m : m_mats) {
        s << " Material {\n  " << F(m.r) << ";" << F(m.g) << ";" << F(m.b) << ";" << F(m.a)
          << ";;\n  12.0000;\n  0.3000;0.3000;0.3000;;\n  " << F(m.er) << ";" << F(m.eg) << ";" << F(m.eb) << ";;\n";
        if (!m.texture.empty()) s << "  TextureFilename { \"" << m.texture << "\"; }\n";
        s << " }\n";
    }
    s << " }\n}\n";
    return s.str();
}

// A double pyramid over an outline: apexes at `top` and `bottom`, every
// outline edge making one face with each. uv from the outline's plane.
void BiPyramid(Mesh& m, const std::vector<V3>& outline, V3 top, V3 bottom, int matTop, int matBottom,
               double (*u)(V3), double (*v)(V3))
{
    V3 c{0, 0, 0};
    for (V3 p : outline) c = c + p;
    c = c * (1.0 / outline.size());
    for (size_t i = 0; i < outline.size(); ++i) {
        V3 a = outline[i], b = outline[(i + 1) % outline.size()];
        V3 mid = (a + b) * 0.5;
        m.Tri({a, u(a), v(a)}, {b, u(b), v(b)}, {top, u(top), v(top)}, (mid - c) + (top - c) * 0.5, matTop);
        m.Tri({a, u(a), v(a)}, {b, u(b), v(b)}, {bottom, u(bottom), v(bottom)}, (mid - c) + (bottom - c) * 0.5, matBottom);
    }
}

double ShipU(V3 p) { return (p.x + 24) / 48; }
double ShipV(V3 p) { return (p.z + 24) / 48; }
double PlaneU(V3 p) { return (p.x + 64) / 128; }
double PlaneV(V3 p) { return (64 - p.y) / 128; }

// Ships: an outline in X-Z with apexes above and below the spine; a glass
// canopy; two self-lit engine glows at the back.
std::string Ship(const char* name, const char* skin, const std::vector<V3>& outline, double height, V3 canopy,
                 bool sideways = false)
{
    Mesh m;
    int hull = m.AddMaterial({1, 1, 1, 1, 0.15, 0.15, 0.15, skin});
    int glass = m.AddMaterial({0.3, 0.9, 1.0, 1, 0.2, 0.5, 0.6, ""});
    int engine = m.AddMaterial({0.4, 0.7, 1.0, 1, 0.5, 0.8, 1.0, ""});
    BiPyramid(m, outline, {-2, height, 0}, {-2, -height, 0}, hull, hull, ShipU, ShipV);
    std::vector<V3> c = {{canopy.x + 9, 0, 0}, {canopy.x, 0, 4}, {canopy.x - 6, 0, 0}, {canopy.x, 0, -4}};
    for (V3& p : c) p.y = height * 0.55;
    BiPyramid(m, c, {canopy.x, height * 1.25, 0}, {canopy.x, height * 0.5, 0}, glass, glass, ShipU, ShipV);
    for (V3& p : c) p.y = -p.y;
    BiPyramid(m, c, {canopy.x, -height * 1.25, 0}, {canopy.x, -height * 0.5, 0}, glass, glass, ShipU, ShipV);
    for (double z : {-5.0, 5.0}) {
        std::vector<V3> e = {{-19, 0, z - 2.5}, {-19, 2.5, z}, {-19, 0, z + 2.5}, {-19, -2.5, z}};
        BiPyramid(m, e, {-24, 0, z}, {-15, 0, z}, engine, engine, ShipU, ShipV);
    }
    // Zounds is drawn nearly side on (turned 0.4 about X): his outline is his profile.
    if (sideways) m.SwapYZ();
    return m.Text(name);
}

// Enemies: dark red hulls, violet fins, an orange self-lit eye. The colours
// come from swatches of EnemySkin.png (hull, fin, eye from left to right), so
// an enemy drawn without lighting keeps them; the material adds the light.
struct EnemyMats {
    int hull, fin, eye;
};
EnemyMats AddEnemyMats(Mesh& m)
{
    EnemyMats k{m.AddMaterial({1, 1, 1, 1, 0.15, 0.15, 0.15, "EnemySkin.png"}),
                m.AddMaterial({1, 1, 1, 1, 0.15, 0.15, 0.15, "EnemySkin.png"}), m.AddMaterial({1, 1, 1, 1, 1, 1, 1, "EnemySkin.png"})};
    m.SetSwatch(k.hull, 0);
    m.SetSwatch(k.fin, 1);
    m.SetSwatch(k.eye, 2);
    return k;
}

void Eye(Mesh& m, int mat, double x, double y, double r, double depth)
{
    std::vector<V3> o;
    for (int i = 0; i < 6; ++i) o.push_back({x + r * std::cos(i * kPi / 3), y + r * std::sin(i * kPi / 3), depth});
    BiPyramid(m, o, {x, y, depth + r * 0.8}, {x, y, depth - r * 0.8}, mat, mat, PlaneU, PlaneV);
}

std::vector<V3> Outline(std::initializer_list<std::pair<double, double>> xy, double scale = 1)
{
    std::vector<V3> o;
    for (auto& p : xy) o.push_back({p.first * scale, p.second * scale, 0});
    return o;
}

std::string Enemy1()
{
    Mesh m;
    EnemyMats k = AddEnemyMats(m);
    BiPyramid(m, Outline({{-16, 0}, {-4, 7}, {10, 10}, {14, 0}, {10, -10}, {-4, -7}}), {2, 0, 8}, {2, 0, -8}, k.hull, k.hull, PlaneU, PlaneV);
    BiPyramid(m, Outline({{2, 6}, {12, 18}, {8, 6}}), {7, 10, 2}, {7, 10, -2}, k.fin, k.fin, PlaneU, PlaneV);
    BiPyramid(m, Outline({{2, -6}, {12, -18}, {8, -6}}), {7, -10, 2}, {7, -10, -2}, k.fin, k.fin, PlaneU, PlaneV);
    Eye(m, k.eye, -6, 0, 3.5, 5);
    return m.Text("Enemy1");
}

std::string Enemy2()
{
    Mesh m;
    EnemyMats k = AddEnemyMats(m);
    std::vector<V3> ring;
    for (int i = 0; i < 12; ++i) {
        double r = i % 2 ? 12 : 16;
        ring.push_back({r * std::cos(i * kPi / 6), r * std::sin(i * kPi / 6), 0});
    }
    BiPyramid(m, ring, {0, 0, 7}, {0, 0, -7}, k.fin, k.hull, PlaneU, PlaneV);
    Eye(m, k.eye, 0, 0, 5, 5);
    return m.Text("Enemy2");
}

std::string Enemy3()
{
    Mesh m;
    EnemyMats k = AddEnemyMats(m);
    BiPyramid(m, Outline({{-20, 6}, {-8, 14}, {16, 14}, {20, 0}, {16, -14}, {-8, -14}, {-20, -6}}), {4, 0, 12}, {4, 0, -12},
              k.hull, k.hull, PlaneU, PlaneV);
    BiPyramid(m, Outline({{-30, 9}, {-18, 11}, {-18, 7}}), {-22, 9, 2}, {-22, 9, -2}, k.fin, k.fin, PlaneU, PlaneV);
    BiPyramid(m, Outline({{-30, -9}, {-18, -7}, {-18, -11}}), {-22, -9, 2}, {-22, -9, -2}, k.fin, k.fin, PlaneU, PlaneV);
    Eye(m, k.eye, -8, 0, 4, 9);
    return m.Text("Enemy3");
}

// Bosses: a core hull with pods; the B frame moves the pods out a little, so
// the two frames in a row pulse.
std::string Boss(const char* name, double size, int pods, double spread)
{
    Mesh m;
    EnemyMats k = AddEnemyMats(m);
    double s = size / 40;
    BiPyramid(m, Outline({{-40, 0}, {-20, 22}, {20, 26}, {36, 12}, {36, -12}, {20, -26}, {-20, -22}}, s), {0, 0, 24 * s},
              {0, 0, -24 * s}, k.hull, k.hull, PlaneU, PlaneV);
    for (int i = 0; i < pods; ++i) {
        double a = (i + 0.5) * 2 * kPi / pods, r = (30 + spread) * s;
        double x = std::cos(a) * r, y = std::sin(a) * r;
        BiPyramid(m, Outline({{x - 12 * s, y}, {x, y + 8 * s}, {x + 12 * s, y}, {x, y - 8 * s}}), {x, y, 8 * s}, {x, y, -8 * s},
                  k.fin, k.fin, PlaneU, PlaneV);
        Eye(m, k.eye, x - 4 * s, y, 2.5 * s, 6 * s);
    }
    Eye(m, k.eye, -14 * s, 0, 7 * s, 20 * s);
    return m.Text(name);
}

// A sphere of radius 1 (the script scales it), equirectangular uv; inside
// faces for skies, outside for planets.
std::string Sphere(const char* name, const char* texture, double radius, bool inside, bool selfLit, double alpha = 1)
{
    Mesh m;
    int mat = m.AddMaterial({1, 1, 1, alpha, selfLit ? 1.0 : 0.1, selfLit ? 1.0 : 0.1, selfLit ? 1.0 : 0.1, texture});
    const int slices = 24, stacks = 12;
    auto at = [&](int i, int j) {
        double th = kPi * j / stacks, ph = 2 * kPi * i / slices;
        V3 n{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
        return std::make_pair(Corner{n * radius, double(i) / slices, double(j) / stacks}, inside ? n * -1.0 : n);
    };
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            auto a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
            if (j > 0) m.SmoothTri(a.first, b.first, d.first, a.second, b.second, d.second, mat);
            if (j < stacks - 1) m.SmoothTri(a.first, d.first, c.first, a.second, d.second, c.second, mat);
        }
    return m.Text(name);
}

// A ground tile of size 1 in the X-Z plane facing +Y (the script scales it to the chip size).
std::string TileMesh(const char* name, const char* texture)
{
    Mesh m;
    int mat = m.AddMaterial({1, 1, 1, 1, 0.2, 0.2, 0.2, texture});
    Corner a{{-0.5, 0, 0.5}, 0, 0}, b{{0.5, 0, 0.5}, 1, 0}, c{{0.5, 0, -0.5}, 1, 1}, d{{-0.5, 0, -0.5}, 0, 1};
    m.Tri(a, b, c, {0, 1, 0}, mat);
    m.Tri(a, c, d, {0, 1, 0}, mat);
    return m.Text(name);
}

// The school: a field tile of 256 with a two-storey building and a red roof.
std::string School()
{
    Mesh m;
    int field = m.AddMaterial({1, 1, 1, 1, 0.2, 0.2, 0.2, "Field.png"});
    int wall = m.AddMaterial({1, 1, 1, 1, 0.2, 0.2, 0.2, "School.png"});
    int roof = m.AddMaterial({0.75, 0.2, 0.15, 1, 0.1, 0.02, 0.02, ""});
    Corner a{{-128, 0, 128}, 0, 0}, b{{128, 0, 128}, 1, 0}, c{{128, 0, -128}, 1, 1}, d{{-128, 0, -128}, 0, 1};
    m.Tri(a, b, c, {0, 1, 0}, field);
    m.Tri(a, c, d, {0, 1, 0}, field);
    const double w = 80, dz = 32, h = 50;
    V3 p[8] = {{-w, 0, -dz}, {w, 0, -dz}, {w, 0, dz}, {-w, 0, dz}, {-w, h, -dz}, {w, h, -dz}, {w, h, dz}, {-w, h, dz}};
    V3 centre{0, h / 2, 0};
    auto quad = [&](int i0, int i1, int i2, int i3, int mat) {
        V3 mid = (p[i0] + p[i2]) * 0.5;
        m.Tri({p[i0], 0, 1}, {p[i1], 1, 1}, {p[i2], 1, 0}, mid - centre, mat);
        m.Tri({p[i0], 0, 1}, {p[i2], 1, 0}, {p[i3], 0, 0}, mid - centre, mat);
    };
    quad(0, 1, 5, 4, wall);
    quad(1, 2, 6, 5, wall);
    quad(2, 3, 7, 6, wall);
    quad(3, 0, 4, 7, wall);
    V3 ridgeA{-w, h + 20, 0}, ridgeB{w, h + 20, 0};
    m.Tri({p[4], 0, 0}, {p[5], 1, 0}, {ridgeB, 1, 1}, {0, 1, -1}, roof);
    m.Tri({p[4], 0, 0}, {ridgeB, 1, 1}, {ridgeA, 0, 1}, {0, 1, -1}, roof);
    m.Tri({p[7], 0, 0}, {p[6], 1, 0}, {ridgeB, 1, 1}, {0, 1, 1}, roof);
    m.Tri({p[7], 0, 0}, {ridgeB, 1, 1}, {ridgeA, 0, 1}, {0, 1, 1}, roof);
    m.Tri({p[4], 0, 0}, {p[7], 1, 0}, {ridgeA, 0.5, 1}, {-1, 0, 0}, roof);
    m.Tri({p[5], 0, 0}, {p[6], 1, 0}, {ridgeB, 0.5, 1}, {1, 0, 0}, roof);
    return m.Text("School");
}

} // namespace

bool WriteModels(const std::string& dir)
{
    struct Out {
        std::string file;
        std::string body;
    };
    std::vector<Out> outs;
    outs.push_back({"Sayuki.x", Ship("Sayuki", "SayukiSkin.png",
                                     {{24, 0, 0}, {6, 0, 5}, {-12, 0, 20}, {-18, 0, 20}, {-14, 0, 4}, {-20, 0, 0},
                                      {-14, 0, -4}, {-18, 0, -20}, {-12, 0, -20}, {6, 0, -5}},
                                     5, {8, 0, 0})});
    outs.push_back({"Misaki.x", Ship("Misaki", "MisakiSkin.png",
                                     {{22, 0, 0}, {-6, 0, 18}, {-18, 0, 18}, {-14, 0, 0}, {-18, 0, -18}, {-6, 0, -18}}, 6,
                                     {6, 0, 0})});
    outs.push_back({"Zounds.x", Ship("Zounds", "ZoundsSkin.png",
                                     {{26, 0, 3}, {26, 0, -5}, {6, 0, -12}, {-8, 0, -14}, {-22, 0, -12}, {-26, 0, 0},
                                      {-24, 0, 18}, {-14, 0, 18}, {-4, 0, 9}, {8, 0, 9}},
                                     11, {10, 0, 0}, true)});
    outs.push_back({"Enemy1.x", Enemy1()});
    outs.push_back({"Enemy2.x", Enemy2()});
    outs.push_back({"Enemy3.x", Enemy3()});
    outs.push_back({"MBoss.x", Boss("MBoss", 40, 2, 0)});
    outs.push_back({"MBossB.x", Boss("MBossB", 40, 2, 4)});
    outs.push_back({"Boss.x", Boss("Boss", 64, 4, 0)});
    outs.push_back({"BossB.x", Boss("BossB", 64, 4, 5)});
    for (const char* sky : {"TitleSky", "Sky1", "Sky2", "Sky3", "Sky4Day", "Sky4Twilight", "Sky4Night", "Sky5", "Sky5Road",
                            "Sky5Castle"})
        outs.push_back({std::string(sky) + ".x", Sphere(sky, (std::string(sky) + ".png").c_str(), 4000, true, true)});
    outs.push_back({"Planet.x", Sphere("Planet", "Planet.png", 1, false, false)});
    outs.push_back({"Air.x", Sphere("Air", "Air.png", 1, false, true, 0.6)});
    for (const char* tile : {"Field", "Sea", "Reef", "Street", "Block", "Hill", "HillTwilight", "HillNight", "Waste", "Road",
                             "Castle", "Grid"})
        outs.push_back({std::string(tile) + ".x", TileMesh(tile, (std::string(tile) + ".png").c_str())});
    outs.push_back({"School.x", School()});
    for (const Out& o : outs)
        if (!WriteBinaryFile(dir + "/" + o.file, MakeXFile(o.body, XForm::Text))) {
            std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), o.file.c_str());
            return false;
        }
    return true;
}
