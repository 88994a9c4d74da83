// Pictures drawn in dialogs, and the drawing context a dialog paints with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class wxDC;

class CUiImage {
public:
    CUiImage();
    ~CUiImage();
    CUiImage(const CUiImage&) = delete;
    CUiImage& operator=(const CUiImage&) = delete;

    // Reads a BMP file (any header version, bottom-up or top-down). The caller
    // checks the size first: the toolkit allocates whatever the header asks.
    bool LoadBmp(const std::string& path);
    // Reads a PNG picture held in memory (an icon built into the program).
    bool LoadPng(const unsigned char* data, size_t size);
    // Takes pixels decoded by the caller: 0xRRGGBB, rows top first.
    bool SetPixels(int width, int height, const std::vector<uint32_t>& rgb);
    void Free();
    bool IsLoaded() const;
    int GetWidth() const;
    int GetHeight() const;
    // 0xRRGGBB of a pixel, x and y from the top left; 0 outside the picture.
    uint32_t GetPixel(int x, int y) const;

private:
    friend class CDC;
    friend class CDialog;
    struct Data;
    std::unique_ptr<Data> m_data;
};

class CDC {
public:
    explicit CDC(wxDC* dc) : m_dc(dc) {}
    // Draws the picture in its own size with its top left at (x, y).
    void DrawImage(const CUiImage& image, int x, int y);
    wxDC* GetWx() const { return m_dc; }

private:
    wxDC* m_dc;
};
