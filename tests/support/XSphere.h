// A sphere as the body of a text X file, for the mesh tests: smooth normals,
// equirectangular texture coordinates (a seam where they wrap), the upper half
// material 0 with texture "upper.png", the lower half material 1 with
// "lower.png". Fronts face outwards; quads, triangles at the poles.
#pragma once
#include <cmath>
#include <cstdio>
#include <string>

namespace mztest {

// Builds a grid of (stacks+1) x (slices+1) vertices. The first and last columns repeat the same
// positions with u 0 and 1, and each pole row repeats one point, so texture coordinates can differ
// at the seam; 4 slices and 2 stacks give 15 vertices.
inline std::string XSphere(float radius, int slices, int stacks)
{
    const double pi = 3.14159265358979323846;
    std::string positions, normals, uvs, faces, materials;
    char buf[128];
    for (int s = 0; s <= stacks; ++s)
        for (int l = 0; l <= slices; ++l) {
            // th runs from 0 at the top pole (y = +radius) to pi at the bottom, so v = s/stacks
            // grows downwards.
            const double th = pi * s / stacks, ph = 2 * pi * l / slices;
            const double x = std::sin(th) * std::cos(ph), y = std::cos(th), z = std::sin(th) * std::sin(ph);
            // Elements of an X file list are separated by ";," and the last one ends with ";;".
            const char* end = s == stacks && l == slices ? ";;\n" : ";,\n";
            std::snprintf(buf, sizeof buf, " %.6f;%.6f;%.6f%s", radius * x, radius * y, radius * z, end);
            positions += buf;
            std::snprintf(buf, sizeof buf, " %.6f;%.6f;%.6f%s", x, y, z, end);
            normals += buf;
            std::snprintf(buf, sizeof buf, " %.6f;%.6f%s", static_cast<double>(l) / slices,
                          static_cast<double>(s) / stacks, end);
            uvs += buf;
        }
    auto at = [&](int s, int l) { return s * (slices + 1) + l; };
    int count = 0;
    for (int s = 0; s < stacks; ++s)
        for (int l = 0; l < slices; ++l) {
            const int a = at(s, l), b = at(s, l + 1), c = at(s + 1, l + 1), d = at(s + 1, l);
            // On the top row a and b are the same pole point, so the triangle is a,c,d; on the
            // bottom row c and d are, giving a,b,c. With one stack only the top case applies.
            if (s == 0)
                std::snprintf(buf, sizeof buf, " 3;%d,%d,%d;", a, c, d);
            else if (s == stacks - 1)
                std::snprintf(buf, sizeof buf, " 3;%d,%d,%d;", a, b, c);
            else
                std::snprintf(buf, sizeof buf, " 4;%d,%d,%d,%d;", a, b, c, d);
            faces += std::string(count ? ",\n" : "") + buf;
            // Rows with s < stacks/2 get material 0: 4 stacks give rows 0 and 1 upper, while 3
            // stacks give only row 0.
            materials += std::string(count ? "," : "") + (s < stacks / 2 ? "0" : "1");
            ++count;
        }
    faces += ";\n";
    const std::string n = std::to_string((stacks + 1) * (slices + 1)), f = std::to_string(count);
    auto material = [](const char* texture) {
        return std::string(" Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { \"") +
               texture + "\"; } }\n";
    };
    // The same face list serves MeshNormals, since the normals are given per vertex in the order
    // of the positions.
    return "Mesh {\n " + n + ";\n" + positions + " " + f + ";\n" + faces + " MeshNormals {\n " + n + ";\n" + normals +
           " " + f + ";\n" + faces + " }\n MeshTextureCoords {\n " + n + ";\n" + uvs + " }\n MeshMaterialList {\n 2; " +
           f + "; " + materials + ";;\n" + material("upper.png") + material("lower.png") + " }\n}\n";
}

} // namespace mztest
