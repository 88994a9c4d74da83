// How the vertex buffer is built, following what D3DXLoadMeshFromX delivers:
//
// Per "Mesh" object:
// - The file's vertices keep their order and numbers. Texture coordinates and
//   vertex colours belong to the vertices (one per vertex).
// - Normals ("MeshNormals") have their own face indices. Corners are visited in
//   file order (face by face, corner by corner). The first corner that uses a
//   vertex gives that vertex its normal. A later corner whose normal differs in
//   value reuses the first copy of the vertex (the original, then its copies in
//   the order they were made) that carries an equal normal; when there is none,
//   a copy of the vertex with that normal is appended after all vertices made
//   so far. Vertices no corner uses get a zero normal. Normals are normalised
//   when read.
// - Polygons become triangle fans: (c0, c1, c2), (c0, c2, c3), ...
// - With a material list, the triangles are sorted by material number, keeping
//   their order within a material; vertices are not moved.
// - A mesh without vertices is left out.
//
// The whole file:
// - Meshes are taken depth first in file order, top-level meshes and meshes in
//   frames alike, and merged: vertices one mesh after the other (the indices
//   moved by the vertices before), triangles likewise, and the materials
//   concatenated, each mesh's material numbers moved by the materials before.
// - A mesh inside frames is transformed by its frame's matrix times the
//   parents' (the innermost applied first, row vectors); positions with the
//   full matrix, normals by its 3 x 3 part without normalising again.
// - The vertex format is the union of the meshes' (position always; normal,
//   colour and texture coordinates when any mesh has them; missing parts zero).
// - A frame or mesh referenced n times is built n times. Frames and meshes
//   built, vertices and triangles have limits far above any real model, so a
//   small file whose frames reference each other over and over is refused
//   instead of expanding without end.
// - Without any material the mesh gets one: diffuse and specular grey 0.5 with
//   alpha 0, everything else 0, no texture.
#include "platform/d3dx/XMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/Path.h"

namespace {

constexpr size_t kMaxInstances = 1u << 14; // frames and meshes built
constexpr size_t kMaxVertices = 1u << 21;
constexpr size_t kMaxTriangles = 1u << 21;

struct Mat4 {
    float m[4][4];
    static Mat4 Identity()
    {
        Mat4 r{};
        for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
        return r;
    }
    bool IsIdentity() const
    {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (m[i][j] != (i == j ? 1.0f : 0.0f)) return false;
        return true;
    }
};

// a applied first, then b (row vectors).
Mat4 Multiply(const Mat4& a, const Mat4& b)
{
    Mat4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

struct Vec3 {
    float x, y, z;
};

bool operator==(const Vec3& a, const Vec3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// One mesh of the file, its vertices already split by normal.
struct Part {
    uint32_t fvf = xmesh::kPosition;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<uint32_t> colours;
    std::vector<float> tex; // two per vertex
    std::vector<uint32_t> indices;
    std::vector<uint32_t> attributes;
    std::vector<XMaterial> materials;
    Mat4 transform = Mat4::Identity();
};

// Sequential reader of a data object's values.
class Values {
public:
    explicit Values(const XObject& o) : m_v(o.values) {}
    size_t Left() const { return m_v.size() - m_pos; }
    bool Number(float& out)
    {
        if (m_pos >= m_v.size() || m_v[m_pos].kind == XValue::String) return false;
        out = static_cast<float>(m_v[m_pos++].number);
        return true;
    }
    bool Count(uint32_t& out)
    {
        if (m_pos >= m_v.size() || m_v[m_pos].kind != XValue::Integer) return false;
        double d = m_v[m_pos++].number;
        if (d < 0.0 || d > 4294967295.0) return false;
        out = static_cast<uint32_t>(d);
        return true;
    }
    bool String(std::string& out)
    {
        if (m_pos >= m_v.size() || m_v[m_pos].kind != XValue::String) return false;
        out = m_v[m_pos++].text;
        return true;
    }

private:
    const std::vector<XValue>& m_v;
    size_t m_pos = 0;
};

class Builder {
public:
    explicit Builder(const XFileTree& tree) : m_tree(tree) { IndexNames(tree); }

    bool Run(XMeshData& out, std::string& error);

private:
    bool Fail(const std::string& why)
    {
        if (m_error.empty()) m_error = why;
        return false;
    }
    // The first object of each name, depth first in file order, as FindNamed
    // finds it, looked up once per reference instead of walking the tree.
    void IndexNames(const XFileTree& tree)
    {
        std::vector<const XObject*> stack;
        for (auto it = tree.objects.rbegin(); it != tree.objects.rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            const XObject* o = stack.back();
            stack.pop_back();
            if (!o->name.empty()) m_names.emplace(o->name, o);
            for (auto it = o->children.rbegin(); it != o->children.rend(); ++it)
                if (it->object) stack.push_back(it->object.get());
        }
    }
    const XObject* Resolve(const XChild& c)
    {
        if (c.object) return c.object.get();
        auto it = c.reference.empty() ? m_names.end() : m_names.find(c.reference);
        if (it == m_names.end()) {
            Fail("reference to an unknown object '" + c.reference + "'");
            return nullptr;
        }
        return it->second;
    }
    bool CountInstance()
    {
        if (++m_instances <= kMaxInstances) return true;
        return Fail("more than " + std::to_string(kMaxInstances) + " frames and meshes after expanding references");
    }
    bool Grow(size_t& total, size_t more, size_t limit, const char* what)
    {
        if (more > limit - total) return Fail("more than " + std::to_string(limit) + " " + what + " in the model");
        total += more;
        return true;
    }
    bool Frame(const XObject& frame, const Mat4& parent, int depth);
    bool Mesh(const XObject& mesh, const Mat4& transform);
    bool Normals(const XObject& o, uint32_t faceCount, const std::vector<uint32_t>& faceSizes,
                 std::vector<Vec3>& normals, std::vector<uint32_t>& normalIndices);
    bool Material(const XObject& o, XMaterial& m);
    bool MaterialList(const XObject& o, uint32_t faceCount, std::vector<XMaterial>& materials,
                      std::vector<uint32_t>& faceMaterial);

    const XFileTree& m_tree;
    std::unordered_map<std::string, const XObject*> m_names;
    std::vector<Part> m_parts;
    std::string m_error;
    size_t m_instances = 0;
    size_t m_vertices = 0;
    size_t m_triangles = 0;
};

bool Builder::Frame(const XObject& frame, const Mat4& parent, int depth)
{
    if (depth > 64) return Fail("frames nested too deeply");
    if (!CountInstance()) return false;
    Mat4 local = Mat4::Identity();
    for (const XChild& c : frame.children) {
        if (!c.object || !XTypeIs(*c.object, "FrameTransformMatrix")) continue;
        Values v(*c.object);
        if (v.Left() != 16) return Fail("FrameTransformMatrix without 16 numbers");
        Mat4 m;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (!v.Number(m.m[i][j])) return Fail("FrameTransformMatrix: a value is not a number");
        local = Multiply(local, m);
    }
    Mat4 combined = Multiply(local, parent);
    for (const XChild& c : frame.children) {
        const XObject* o = Resolve(c);
        if (!o) return false;
        if (XTypeIs(*o, "Mesh")) {
            if (!Mesh(*o, combined)) return false;
        } else if (XTypeIs(*o, "Frame")) {
            if (!Frame(*o, combined, depth + 1)) return false;
        }
    }
    return true;
}

bool Builder::Normals(const XObject& o, uint32_t faceCount, const std::vector<uint32_t>& faceSizes,
                      std::vector<Vec3>& normals, std::vector<uint32_t>& normalIndices)
{
    Values v(o);
    uint32_t n;
    if (!v.Count(n) || n > v.Left() / 3) return Fail("MeshNormals: bad normal count");
    normals.resize(n);
    for (Vec3& nv : normals) {
        if (!v.Number(nv.x) || !v.Number(nv.y) || !v.Number(nv.z)) return Fail("MeshNormals: a value is not a number");
        float len = std::sqrt(nv.x * nv.x + nv.y * nv.y + nv.z * nv.z);
        if (len != 0.0f) nv = {nv.x / len, nv.y / len, nv.z / len};
    }
    uint32_t faces;
    if (!v.Count(faces) || faces != faceCount) return Fail("MeshNormals: face count differs from the mesh");
    normalIndices.clear();
    for (uint32_t f = 0; f < faces; ++f) {
        uint32_t c;
        if (!v.Count(c) || c != faceSizes[f]) return Fail("MeshNormals: face size differs from the mesh");
        for (uint32_t k = 0; k < c; ++k) {
            uint32_t i;
            if (!v.Count(i) || i >= n) return Fail("MeshNormals: normal index out of range");
            normalIndices.push_back(i);
        }
    }
    return true;
}

bool Builder::Material(const XObject& o, XMaterial& m)
{
    Values v(o);
    if (v.Left() != 11) return Fail("Material without 11 numbers");
    for (float* x : {&m.diffuse.r, &m.diffuse.g, &m.diffuse.b, &m.diffuse.a, &m.power, &m.specular.r, &m.specular.g,
                     &m.specular.b, &m.emissive.r, &m.emissive.g, &m.emissive.b})
        if (!v.Number(*x)) return Fail("Material: a value is not a number");
    m.specular.a = 1.0f;
    m.emissive.a = 1.0f;
    m.ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    for (const XChild& c : o.children) {
        const XObject* t = Resolve(c);
        if (!t) return false;
        if (!XTypeIs(*t, "TextureFilename")) continue;
        Values tv(*t);
        if (!tv.String(m.textureFilename)) return Fail("TextureFilename without a name");
        m.hasTexture = true;
    }
    return true;
}

bool Builder::MaterialList(const XObject& o, uint32_t faceCount, std::vector<XMaterial>& materials,
                           std::vector<uint32_t>& faceMaterial)
{
    materials.clear();
    faceMaterial.clear();
    Values v(o);
    uint32_t count;
    if (!v.Count(count)) return Fail("MeshMaterialList: no material count");
    if (count == 0) return true;
    uint32_t faces;
    if (!v.Count(faces) || faces != faceCount) return Fail("MeshMaterialList: face count differs from the mesh");
    if (faces > v.Left()) return Fail("MeshMaterialList: truncated");
    faceMaterial.resize(faces);
    for (uint32_t& m : faceMaterial)
        if (!v.Count(m) || m >= count) return Fail("MeshMaterialList: material index out of range");
    for (const XChild& c : o.children) {
        const XObject* mo = Resolve(c);
        if (!mo) return false;
        if (!XTypeIs(*mo, "Material")) continue;
        if (materials.size() >= count) return Fail("MeshMaterialList: more materials than declared");
        XMaterial m;
        if (!Material(*mo, m)) return false;
        materials.push_back(std::move(m));
    }
    if (materials.size() != count) return Fail("MeshMaterialList: fewer materials than declared");
    return true;
}

bool Builder::Mesh(const XObject& mesh, const Mat4& transform)
{
    if (!CountInstance()) return false;
    Values v(mesh);
    uint32_t nv;
    if (!v.Count(nv) || nv > v.Left() / 3) return Fail("Mesh: bad vertex count");
    if (!Grow(m_vertices, nv, kMaxVertices, "vertices")) return false;
    std::vector<Vec3> positions(nv);
    for (Vec3& p : positions)
        if (!v.Number(p.x) || !v.Number(p.y) || !v.Number(p.z)) return Fail("Mesh: a value is not a number");
    uint32_t nf;
    if (!v.Count(nf) || nf > v.Left()) return Fail("Mesh: bad face count");
    std::vector<uint32_t> faceSizes(nf);
    std::vector<uint32_t> corners;
    for (uint32_t f = 0; f < nf; ++f) {
        uint32_t c;
        if (!v.Count(c) || c < 3 || c > v.Left()) return Fail("Mesh: bad face");
        faceSizes[f] = c;
        for (uint32_t k = 0; k < c; ++k) {
            uint32_t i;
            if (!v.Count(i) || i >= nv) return Fail("Mesh: vertex index out of range");
            corners.push_back(i);
        }
    }

    Part part;
    part.transform = transform;
    std::vector<Vec3> normals;
    std::vector<uint32_t> normalIndices;
    std::vector<uint32_t> faceMaterial;
    bool hasMaterialList = false;
    for (const XChild& c : mesh.children) {
        const XObject* o = Resolve(c);
        if (!o) return false;
        if (XTypeIs(*o, "MeshNormals")) {
            if (!Normals(*o, nf, faceSizes, normals, normalIndices)) return false;
            part.fvf |= xmesh::kNormal;
        } else if (XTypeIs(*o, "MeshTextureCoords")) {
            Values t(*o);
            uint32_t n;
            if (!t.Count(n) || n != nv) return Fail("MeshTextureCoords: count differs from the vertices");
            if (t.Left() < 2ull * n) return Fail("MeshTextureCoords: truncated");
            part.tex.resize(2ull * n);
            for (float& x : part.tex)
                if (!t.Number(x)) return Fail("MeshTextureCoords: a value is not a number");
            part.fvf |= xmesh::kTex1;
        } else if (XTypeIs(*o, "MeshVertexColors")) {
            Values t(*o);
            uint32_t n;
            if (!t.Count(n) || n > t.Left() / 5) return Fail("MeshVertexColors: bad count");
            part.colours.assign(nv, 0x00FFFFFFu);
            for (uint32_t k = 0; k < n; ++k) {
                uint32_t i;
                float c4[4];
                if (!t.Count(i) || i >= nv) return Fail("MeshVertexColors: vertex index out of range");
                for (float& x : c4) {
                    if (!t.Number(x)) return Fail("MeshVertexColors: a value is not a number");
                    x = std::min(1.0f, std::max(0.0f, x));
                }
                auto byte = [](float x) { return static_cast<uint32_t>(static_cast<uint8_t>(x * 255.0f + 0.5f)); };
                part.colours[i] = (byte(c4[3]) << 24) | (byte(c4[0]) << 16) | (byte(c4[1]) << 8) | byte(c4[2]);
            }
            part.fvf |= xmesh::kDiffuse;
        } else if (XTypeIs(*o, "MeshMaterialList")) {
            if (!MaterialList(*o, nf, part.materials, faceMaterial)) return false;
            hasMaterialList = !faceMaterial.empty();
        }
    }
    if (nv == 0) return true; // nothing to draw: left out
    if (nf == 0) return Fail("Mesh without faces");
    size_t triangles = corners.size() - 2 * static_cast<size_t>(nf);
    if (!Grow(m_triangles, triangles, kMaxTriangles, "triangles")) return false;

    // Split vertices by normal (see the top of this file).
    part.positions = positions;
    std::vector<uint32_t> cornerVertex = corners;
    if (part.fvf & xmesh::kNormal) {
        constexpr uint32_t kUnset = 0xFFFFFFFFu;
        std::vector<uint32_t> normalOf(nv, kUnset); // normal index per output vertex
        std::vector<uint32_t> source(nv);           // file vertex per output vertex
        std::vector<std::vector<uint32_t>> copies(nv);
        for (uint32_t i = 0; i < nv; ++i) source[i] = i;
        for (size_t k = 0; k < corners.size(); ++k) {
            uint32_t vi = corners[k];
            uint32_t ni = normalIndices[k];
            if (normalOf[vi] == kUnset) {
                normalOf[vi] = ni;
                continue;
            }
            uint32_t found = kUnset;
            if (normals[normalOf[vi]] == normals[ni]) found = vi;
            for (uint32_t c : copies[vi]) {
                if (found != kUnset) break;
                if (normals[normalOf[c]] == normals[ni]) found = c;
            }
            if (found == kUnset) {
                found = static_cast<uint32_t>(normalOf.size());
                normalOf.push_back(ni);
                source.push_back(vi);
                copies[vi].push_back(found);
            }
            cornerVertex[k] = found;
        }
        size_t total = normalOf.size();
        if (!Grow(m_vertices, total - nv, kMaxVertices, "vertices")) return false;
        part.positions.resize(total);
        part.normals.resize(total);
        for (size_t i = 0; i < total; ++i) {
            part.positions[i] = positions[source[i]];
            part.normals[i] = normalOf[i] == kUnset ? Vec3{0, 0, 0} : normals[normalOf[i]];
        }
        if (!part.tex.empty()) {
            std::vector<float> tex(2 * total);
            for (size_t i = 0; i < total; ++i) {
                tex[2 * i] = part.tex[2 * source[i]];
                tex[2 * i + 1] = part.tex[2 * source[i] + 1];
            }
            part.tex.swap(tex);
        }
        if (!part.colours.empty()) {
            std::vector<uint32_t> col(total);
            for (size_t i = 0; i < total; ++i) col[i] = part.colours[source[i]];
            part.colours.swap(col);
        }
    }

    // Triangle fans, then the stable sort by material.
    size_t k = 0;
    for (uint32_t f = 0; f < nf; ++f) {
        uint32_t first = cornerVertex[k];
        for (uint32_t t = 1; t + 1 < faceSizes[f]; ++t) {
            part.indices.push_back(first);
            part.indices.push_back(cornerVertex[k + t]);
            part.indices.push_back(cornerVertex[k + t + 1]);
            part.attributes.push_back(hasMaterialList ? faceMaterial[f] : 0);
        }
        k += faceSizes[f];
    }
    if (hasMaterialList) {
        std::vector<uint32_t> order(part.attributes.size());
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return part.attributes[a] < part.attributes[b]; });
        std::vector<uint32_t> idx(part.indices.size()), attr(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            attr[i] = part.attributes[order[i]];
            for (int c = 0; c < 3; ++c) idx[3 * i + c] = part.indices[3 * order[i] + c];
        }
        part.indices.swap(idx);
        part.attributes.swap(attr);
    }
    m_parts.push_back(std::move(part));
    return true;
}

bool Builder::Run(XMeshData& out, std::string& error)
{
    const Mat4 identity = Mat4::Identity();
    for (const auto& o : m_tree.objects) {
        bool ok = true;
        if (XTypeIs(*o, "Mesh"))
            ok = Mesh(*o, identity);
        else if (XTypeIs(*o, "Frame"))
            ok = Frame(*o, identity, 0);
        if (!ok) {
            error = m_error;
            return false;
        }
    }
    if (m_parts.empty()) {
        error = "no mesh in the file";
        return false;
    }

    out = XMeshData();
    out.fvf = xmesh::kPosition;
    size_t vertexTotal = 0, faceTotal = 0;
    for (const Part& p : m_parts) {
        out.fvf |= p.fvf;
        vertexTotal += p.positions.size();
        faceTotal += p.attributes.size();
    }
    out.vertexSize = 12 + ((out.fvf & xmesh::kNormal) ? 12 : 0) + ((out.fvf & xmesh::kDiffuse) ? 4 : 0) +
                     ((out.fvf & xmesh::kTex1) ? 8 : 0);
    if (vertexTotal > 0xFFFFFFFEu) {
        error = "too many vertices";
        return false;
    }
    out.vertexCount = static_cast<uint32_t>(vertexTotal);
    out.vertices.assign(vertexTotal * out.vertexSize, 0);
    out.indices.reserve(faceTotal * 3);
    out.attributes.reserve(faceTotal);
    const int normalAt = out.NormalOffset(), diffuseAt = out.DiffuseOffset(), texAt = out.TexOffset();

    uint32_t vertexBase = 0, materialBase = 0;
    for (const Part& p : m_parts) {
        const bool moved = !p.transform.IsIdentity();
        const auto& m = p.transform.m;
        for (size_t i = 0; i < p.positions.size(); ++i) {
            uint8_t* dst = out.vertices.data() + (vertexBase + i) * out.vertexSize;
            Vec3 pos = p.positions[i];
            if (moved) {
                Vec3 q{pos.x * m[0][0] + pos.y * m[1][0] + pos.z * m[2][0] + m[3][0],
                       pos.x * m[0][1] + pos.y * m[1][1] + pos.z * m[2][1] + m[3][1],
                       pos.x * m[0][2] + pos.y * m[1][2] + pos.z * m[2][2] + m[3][2]};
                float w = pos.x * m[0][3] + pos.y * m[1][3] + pos.z * m[2][3] + m[3][3];
                if (w != 0.0f && w != 1.0f) q = {q.x / w, q.y / w, q.z / w};
                pos = q;
            }
            std::memcpy(dst, &pos, 12);
            if (!p.normals.empty()) {
                Vec3 n = p.normals[i];
                if (moved)
                    n = {n.x * m[0][0] + n.y * m[1][0] + n.z * m[2][0], n.x * m[0][1] + n.y * m[1][1] + n.z * m[2][1],
                         n.x * m[0][2] + n.y * m[1][2] + n.z * m[2][2]};
                std::memcpy(dst + normalAt, &n, 12);
            }
            if (!p.colours.empty()) std::memcpy(dst + diffuseAt, &p.colours[i], 4);
            if (!p.tex.empty()) std::memcpy(dst + texAt, &p.tex[2 * i], 8);
        }
        for (uint32_t idx : p.indices) out.indices.push_back(idx + vertexBase);
        for (uint32_t a : p.attributes) out.attributes.push_back(a + materialBase);
        for (const XMaterial& mat : p.materials) out.materials.push_back(mat);
        vertexBase += static_cast<uint32_t>(p.positions.size());
        materialBase += static_cast<uint32_t>(p.materials.size());
    }
    if (out.materials.empty()) {
        XMaterial d;
        d.diffuse = {0.5f, 0.5f, 0.5f, 0.0f};
        d.specular = {0.5f, 0.5f, 0.5f, 0.0f};
        out.materials.push_back(d);
    }
    return true;
}

} // namespace

int XMeshData::NormalOffset() const
{
    return (fvf & xmesh::kNormal) ? 12 : -1;
}

int XMeshData::DiffuseOffset() const
{
    return (fvf & xmesh::kDiffuse) ? 12 + ((fvf & xmesh::kNormal) ? 12 : 0) : -1;
}

int XMeshData::TexOffset() const
{
    return (fvf & xmesh::kTex1) ? 12 + ((fvf & xmesh::kNormal) ? 12 : 0) + ((fvf & xmesh::kDiffuse) ? 4 : 0) : -1;
}

bool BuildXMesh(const XFileTree& tree, XMeshData& out, std::string& error)
{
    Builder b(tree);
    return b.Run(out, error);
}

bool LoadXMeshFile(const char* path, XMeshData& out, std::string& error)
{
    if (!path || !*path) {
        error = "no file name";
        return false;
    }
    FILE* f = OpenResolved(path, "rb");
    if (!f) {
        error = "cannot open the file";
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) {
        error = "read error";
        return false;
    }
    XFileTree tree;
    if (!ParseXFile(bytes, tree, error)) return false;
    return BuildXMesh(tree, out, error);
}
