// Draws the installer's picture, a ringed planet in a starry sky, as a 24-bit
// BMP: installer_picture <output.bmp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Picture size in pixels; rows are padded to 4 bytes when written.
const int kWidth = 140;
const int kHeight = 120;

struct Rgb {
    float r, g, b;
};

// BMP fields are little-endian: the low byte goes first.
void put16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(x & 0xFF);
    v.push_back((x >> 8) & 0xFF);
}

void put32(std::vector<uint8_t>& v, uint32_t x)
{
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

// Linear blend: t = 0 gives a, t = 1 gives b, and t = 0.5 gives the midpoint.
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means wrong usage; 1 means the file could not be written.
    if (argc != 2) {
        fprintf(stderr, "usage: installer_picture <output.bmp>\n");
        return 2;
    }
    std::vector<Rgb> px(kWidth * kHeight);
    // Sky: night blue above, violet towards the horizon.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            px[y * kWidth + x] = mix({0.02f, 0.03f, 0.12f}, {0.22f, 0.08f, 0.30f}, float(y) / (kHeight - 1));
    // Stars from a fixed sequence, so every build draws the same picture.
    uint32_t seed = 20100807;
    for (int i = 0; i < 90; ++i) {
        // Each star takes three steps of the same linear congruential sequence and uses the upper
        // 16 bits. A later star may land on an earlier one and blend over it.
        seed = seed * 214013u + 2531011u;
        int x = (seed >> 16) % kWidth;
        seed = seed * 214013u + 2531011u;
        int y = (seed >> 16) % kHeight;
        seed = seed * 214013u + 2531011u;
        // Brightness runs from 0.4 to 0.4 + 255/425 = 1.0.
        float bright = 0.4f + float((seed >> 16) & 0xFF) / 425.0f;
        px[y * kWidth + x] = mix(px[y * kWidth + x], {1, 1, 0.9f}, bright);
    }
    // Planet lit from the upper left, with a tilted ring in front of it.
    const float cx = 82, cy = 66, radius = 34;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Offsets from the planet centre in radii, measured at pixel centres; d2 <= 1 is
            // inside the disc.
            float dx = (x + 0.5f - cx) / radius, dy = (y + 0.5f - cy) / radius;
            float d2 = dx * dx + dy * dy;
            Rgb& p = px[y * kWidth + x];
            if (d2 <= 1) {
                float nz = std::sqrt(1 - d2);
                // nz completes the sphere's unit normal. Light is its dot product with the
                // direction (-0.55, -0.6, 0.58), clamped at 0 on the dark side, and the 0.15 floor
                // keeps that side faintly visible.
                float light = std::max(0.0f, -0.55f * dx - 0.6f * dy + 0.58f * nz);
                // Tilted stripes: the sine of a slanted coordinate, remapped to 0..1.
                float band = 0.5f + 0.5f * std::sin(dy * 9.0f + dx * 1.5f);
                Rgb surface = mix({0.15f, 0.35f, 0.75f}, {0.35f, 0.70f, 0.85f}, band);
                p = mix({0.02f, 0.02f, 0.08f}, surface, 0.15f + 0.85f * light);
            }
            // Ring: an ellipse band, hidden behind the planet on its upper half.
            float rx = (x + 0.5f - cx) / (radius * 1.75f), ry = (y + 0.5f - cy) / (radius * 0.42f);
            // The ring ellipse has semi-axes 1.75 and 0.42 radii; the band is 0.72 < rr < 1.
            float rr = rx * rx + ry * ry;
            // The ring is hidden only where it crosses the disc above the centre.
            bool behind = d2 <= 1 && (y + 0.5f) < cy;
            if (rr > 0.72f && rr < 1.0f && !behind) p = mix(p, {0.95f, 0.85f, 0.60f}, 0.75f);
        }
    }

    // Each row is rounded up to a multiple of 4 bytes; 140 × 3 = 420 needs no padding, so
    // pixelBytes = 420 × 120 = 50400.
    const uint32_t rowBytes = (kWidth * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * kHeight;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The total size is the 14-byte file header, the 40-byte info header and the pixels.
    put32(out, 14 + 40 + pixelBytes);
    put32(out, 0);
    put32(out, 14 + 40);
    put32(out, 40);
    put32(out, kWidth);
    put32(out, kHeight); // bottom-up rows
    put16(out, 1);
    put16(out, 24);
    put32(out, 0); // no compression
    put32(out, pixelBytes);
    // Horizontal and vertical resolution, in pixels per metre.
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // A positive height means bottom-up, so the last row of px is written first.
    for (int y = kHeight - 1; y >= 0; --y) {
        uint32_t start = static_cast<uint32_t>(out.size());
        for (int x = 0; x < kWidth; ++x) {
            const Rgb& p = px[y * kWidth + x];
            // Clamps each value to 0..1 and rounds: 0.5 becomes 128.
            auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            out.push_back(byte(p.b));
            out.push_back(byte(p.g));
            out.push_back(byte(p.r));
        }
        while (out.size() - start < rowBytes) out.push_back(0);
    }
    FILE* f = fopen(argv[1], "wb");
    // fclose is checked too, since buffered data may first fail to reach the file at close.
    if (!f || fwrite(out.data(), 1, out.size(), f) != out.size() || fclose(f) != 0) {
        perror(argv[1]);
        return 1;
    }
    return 0;
}
