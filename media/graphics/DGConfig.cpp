/*
 * Reads a resource script and builds what it names through the graphics layer from GetDGControl,
 * recording each name with the index the layer returns in one hash per kind. Exec finds the four
 * blocks and walks each with a keyword table; each handler takes the token index of its entry and
 * returns the index after it, or -1 to stop the block. ReadHead parses every named entry's head
 * and counts it against one limit shared by the whole script, which SpriteMatrix raises by its
 * cell count. Later entries find earlier ones by name: sprites and graphics their texture, maps
 * the 3D objects and attributes, worlds the maps and para objects.
 */
#include "media/graphics/DGConfig.h"

#include <cstdio>
#include <new>

#include "base/LogFile.h"
#include "media/graphics/DGControl.h"
#include "platform/Path.h"

namespace {

// PrintError and NoteScriptFault get an empty string, never a null, when the name has no text.
const char* FileText(const CGStr& s) { return s.GetText() ? s.GetText() : ""; }

} // namespace

CGDGConfig::CGDGConfig() = default;

CGDGConfig::~CGDGConfig()
{
    // The layer's resources stay with the layer; only the name tables are emptied here.
    m_baseDirectory.Clear();
    for (CGHash<int32_t>* h : {&m_renderTargets, &m_objects, &m_textures, &m_sprites, &m_graphics, &m_fonts,
                               &m_lights, &m_maps, &m_worlds})
        h->RemoveAll();
    m_paraObjs.RemoveAll();
    m_attributes.RemoveAll();
}

int CGDGConfig::SetBaseDirectory(const char* path)
{
    m_baseDirectory = path;
    return 1;
}

int CGDGConfig::Exec()
{
    static const char* const kBlocks[4] = {"DGResource", "L2PPartsAttribute", "L2PMap", "ParaWorld"};
    CDObjArray<CGStr> names(10);
    for (const char* b : kBlocks) names.Add(CGStr(b));
    // TakeInBlockTop has to accept the four names before m_blockTable is asked where a block
    // starts; a failure there ends Exec with 0.
    if (!TakeInBlockTop(names, 0)) return 0;
    // Maps need the 3D objects and the attributes, worlds need the maps: this
    // order holds whatever the order in the file.
    int32_t (CGDGConfig::*walks[4])(int32_t) = {&CGDGConfig::ExecDGResource, &CGDGConfig::ExecL2PPartsAttribute,
                                               &CGDGConfig::ExecL2PMap, &CGDGConfig::ExecParaWorld};
    for (int k = 0; k < 4; ++k) {
        // A missing block is skipped; a walk that returns a negative index stops Exec, so no later
        // block is read.
        if (!HasBlock(kBlocks[k])) continue;
        if ((this->*walks[k])(m_blockTable.Find(kBlocks[k])) < 0) {
            PrintError("CGDGConfig::Exec : %s ブロックの処理中にエラーが発生しました。\n", kBlocks[k]);
            return 0;
        }
    }
    return 1;
}

int32_t CGDGConfig::ExecDGResource(int32_t index)
{
    using Read = int32_t (*)(CGDGConfig&, int32_t);
    // Lambdas without captures convert to plain function pointers, which lets one table hold
    // handlers that differ only in a flag, such as RTTexture and RTSurface or the three texture
    // kinds.
    static const CBlockWord<Read> kWords[] = {
        {"RTTexture", [](CGDGConfig& c, int32_t i) { return c.OnDGResourceRenderTarget(i, false); }},
        {"RTSurface", [](CGDGConfig& c, int32_t i) { return c.OnDGResourceRenderTarget(i, true); }},
        {"Texture", [](CGDGConfig& c, int32_t i) { return c.OnDGResourceTexture(i, 0); }},
        {"TextureForGRP", [](CGDGConfig& c, int32_t i) { return c.OnDGResourceTexture(i, 1); }},
        {"TextureForSP", [](CGDGConfig& c, int32_t i) { return c.OnDGResourceTexture(i, 2); }},
        {"MovieTexture", [](CGDGConfig& c, int32_t i) { return c.OnDGResourceMovieTexture(i); }},
        {"Graphic", [](CGDGConfig& c, int32_t i) { return c.OnDGResourceGraphic(i); }},
        {"Sprite", [](CGDGConfig& c, int32_t i) { return c.OnDGResourceSprite(i); }},
        {"SpriteMatrix", [](CGDGConfig& c, int32_t i) { return c.OnDGResourceSpriteMatrix(i); }},
        {"L2Mesh", [](CGDGConfig& c, int32_t i) { return c.OnDGResourceMesh(i, true); }},
        {"Mesh", [](CGDGConfig& c, int32_t i) { return c.OnDGResourceMesh(i, false); }},
        {"Plate", [](CGDGConfig& c, int32_t i) { return c.OnDGResourcePlate(i); }},
        {"DirectionalLight", [](CGDGConfig& c, int32_t i) { return c.OnDGResourceDirectionalLight(i); }},
        {"Ambient", [](CGDGConfig& c, int32_t i) { return c.OnDGResourceAmbient(i); }},
        {"TextFont", [](CGDGConfig& c, int32_t i) { return c.OnDGResourceTextFont(i); }},
    };
    return ReadBlock(index, CBlockTexts{"CGDGConfig::ExecDGResource", BlockOpen::Brace}, kWords, nullptr);
}

namespace {
// The three smaller blocks: one keyword each (two for ParaWorld); running out
// of tokens has its own line, and an empty word is an unknown command.
CBlockTexts SmallBlockTexts(const char* where)
{
    CBlockTexts texts{where, BlockOpen::Brace, BlockEnd::TokenFailure};
    texts.emptyIsEof = false;
    return texts;
}
using SmallRead = int32_t (CGDGConfig::*)(int32_t);
}  // namespace

int32_t CGDGConfig::ExecL2PPartsAttribute(int32_t index)
{
    static const CBlockWord<SmallRead> kWords[] = {{"Attribute", &CGDGConfig::OnL2PPartsAttributeAttribute}};
    return ReadBlock(index, SmallBlockTexts("CGDGConfig::ExecL2PPartsAttribute"), kWords, nullptr);
}

int32_t CGDGConfig::ExecL2PMap(int32_t index)
{
    static const CBlockWord<SmallRead> kWords[] = {{"L2PMap", &CGDGConfig::OnL2PMapL2PMap}};
    return ReadBlock(index, SmallBlockTexts("CGDGConfig::ExecL2PMap"), kWords, nullptr);
}

int32_t CGDGConfig::ExecParaWorld(int32_t index)
{
    // Both keywords share one block, so a ParaWorld entry sees only the ParaObjSUF entries above
    // it.
    static const CBlockWord<SmallRead> kWords[] = {
        {"ParaObjSUF", &CGDGConfig::OnParaWorldParaObjSUF},
        {"ParaWorld", &CGDGConfig::OnParaWorldParaWorld},
    };
    return ReadBlock(index, SmallBlockTexts("CGDGConfig::ExecParaWorld"), kWords, nullptr);
}


int32_t CGDGConfig::ReadHead(int32_t i, const char* keyword, CGStr& name)
{
    // Taken before i moves on, so a failing entry cites the line where it starts.
    const int32_t line = GetLine(i);
    // Each token check returns the next index or a negative one, and the first negative ends the
    // chain. For Texture(bg)=(bg.png) the name is bg and i ends on bg.png, the first argument.
    if ((i = JudgeToken(i, keyword)) < 0 || (i = JudgeToken(i, "(")) < 0 || (i = GetToken(i, name)) < 0 ||
        (i = JudgeToken(i, ")")) < 0 || (i = JudgeToken(i, "=")) < 0 || (i = JudgeToken(i, "(")) < 0)
        return -1;
    // The head counts as one resource only once it has parsed fully.
    return Counted(1, line, keyword) ? i : -1;
}

bool CGDGConfig::Counted(int64_t count, int32_t line, const char* keyword)
{
    // m_resources only grows, so once the limit is passed every later entry fails as well.
    m_resources += count;
    if (m_resources <= kMaxScriptResources) return true;
    NoteScriptFault(FileText(m_fileName), line);
    PrintError("CGDGConfig::ReadHead : %s(%d):%s:リソースの数が上限(%lld)を超えています。\n", FileText(m_fileName), line,
               keyword, static_cast<long long>(kMaxScriptResources));
    return false;
}

int32_t CGDGConfig::GetCenter(int32_t i, int32_t size, int32_t& value)
{
    if (IsToken(i, "center") >= 0) {
        // Integer division: a width of 33 gives a centre of 16.
        value = size / 2;
        return i + 1;
    }
    return GetLong(i, value);
}

int32_t CGDGConfig::TextureIndex(const CGStr& name, int32_t line, const char* entry)
{
    // A name defined earlier in this script wins over one the layer already knows.
    if (m_textures.Contains(name)) return m_textures.Find(name);
    // The stage's common and character scripts share the layer: their textures count too.
    int32_t index = GetDGControl()->GetTextureIndex(name.GetText());
    if (index >= 0) return index;
    PrintError("CGDGConfig::%s : %s(%d):テクスチャ[%s]が定義されていません。インデックス 0 を使用します。\n", entry,
               FileText(m_fileName), line, FileText(name));
    // An unknown texture is not fatal: the entry goes on with texture 0.
    return 0;
}

bool CGDGConfig::RectFits(int64_t left, int64_t top, int64_t right, int64_t bottom, int32_t line, const char* entry)
{
    bool fits = true;
    // All four edges must fit an int32_t: x = 2147483600 with a width of 100 gives a right edge of
    // 2147483699, past INT32_MAX, and the rectangle is refused.
    for (int64_t v : {left, top, right, bottom}) fits = fits && v >= INT32_MIN && v <= INT32_MAX;
    if (!fits) {
        NoteScriptFault(FileText(m_fileName), line);
        PrintError("CGDGConfig::%s : %s(%d):矩形(%lld , %lld)-(%lld , %lld)が扱える範囲を超えています。\n", entry,
                   FileText(m_fileName), line, static_cast<long long>(left), static_cast<long long>(top),
                   static_cast<long long>(right), static_cast<long long>(bottom));
    }
    return fits;
}

int32_t CGDGConfig::OnDGResourceRenderTarget(int32_t i, bool surface)
{
    const int32_t line = GetLine(i);
    CGStr name;
    int32_t w = 0, h = 0;
    // Syntax: RTTexture(name)=(width, height), and the same for RTSurface.
    if ((i = ReadHead(i, surface ? "RTSurface" : "RTTexture", name)) < 0 || (i = GetLong(i, w)) < 0 ||
        (i = JudgeToken(i, ",")) < 0 || (i = GetLong(i, h)) < 0 || (i = JudgeToken(i, ")")) < 0)
        return -1;
    CDGControl* dg = GetDGControl();
    int32_t index = surface ? dg->AddRenderTargetSurface(name.GetText(), w, h)
                            : dg->AddRenderTargetTexture(name.GetText(), w, h);
    if (index < 0) {
        NoteScriptFault(FileText(m_fileName), line);
        if (surface)
            PrintError("CGDGConfig::OnDGResourceRTSurface : %s(%d):RenderTargetSurface(%s)の作成に失敗しました。\n",
                       FileText(m_fileName), line, name.GetText());
        else
            PrintError("CGDGConfig::OnDGResourceRTTexture : %s(%d):RenderTargetTexture(%s)の作成に失敗しました。\n",
                       FileText(m_fileName), line, name.GetText());
        return -1;
    }
    // Recorded only after the layer created it, so a failed entry leaves no name behind.
    m_renderTargets.SetAt(name, index);
    return i;
}

int32_t CGDGConfig::OnDGResourceTexture(int32_t i, int kind)
{
    static const char* const kKeyword[3] = {"Texture", "TextureForGRP", "TextureForSP"};
    static const char* const kFailed[3] = {
        "CGDGConfig::OnTexture : %s(%d):[%s]の読み込みに失敗しました。\n",
        "CGDGConfig::OnDGResourceTextureForGRP : %s(%d):[%s]の読み込みに失敗しました。\n",
        "CGDGConfig::OnDGResourceTextureForSP : %s(%d):[%s]の読み込みに失敗しました。\n"};
    const int32_t line = GetLine(i);
    CGStr name, file;
    // After the file comes an optional comma and word; only PreLoad sets preLoad, but any word
    // after the comma is consumed.
    if ((i = ReadHead(i, kKeyword[kind], name)) < 0 || (i = GetToken(i, file)) < 0 || (i = JudgeToken(i, ")")) < 0)
        return -1;
    BOOL preLoad = FALSE;
    if (IsToken(i, ",") >= 0) {
        CGStr marker;
        if (GetToken(i + 1, marker) < 0) return -1;
        preLoad = marker == "PreLoad" ? TRUE : FALSE;
        i += 2;
    }
    CDGControl* dg = GetDGControl();
    int32_t index = kind == 0 ? dg->AddTexture(name.GetText(), file.GetText(), 0, preLoad)
                    : kind == 1 ? dg->AddTextureForGraphic(name.GetText(), file.GetText(), 0, preLoad)
                                : dg->AddTextureForSprite(name.GetText(), file.GetText(), 0, preLoad);
    if (index < 0) {
        // The picture that cannot be read and the line that names it.
        NoteScriptFault(FileText(m_fileName), line, FileText(file));
        PrintError(kFailed[kind], FileText(m_fileName), line, file.GetText());
        return -1;
    }
    // Textures of all three kinds share m_textures, where Graphic, Sprite, SpriteMatrix and Plate
    // entries find them by name.
    m_textures.SetAt(name, index);
    return i;
}

int32_t CGDGConfig::OnDGResourceMovieTexture(int32_t i)
{
    const int32_t line = GetLine(i);
    CGStr name;
    int32_t w = 0, h = 0;
    if ((i = ReadHead(i, "MovieTexture", name)) < 0 || (i = GetLong(i, w)) < 0 || (i = JudgeToken(i, ",")) < 0 ||
        (i = GetLong(i, h)) < 0 || (i = JudgeToken(i, ")")) < 0)
        return -1;
    int32_t index = GetDGControl()->AddTextureForMovie(name.GetText(), w, h);
    if (index < 0) {
        NoteScriptFault(FileText(m_fileName), line);
        PrintError("CGDGConfig::OnDGResourceMovieTexture : %s(%d):MovieTexture(%s)の作成に失敗しました。\n",
                   FileText(m_fileName), line, name.GetText());
        return -1;
    }
    // Movie textures go into m_textures too, so entries can name them like any other texture.
    m_textures.SetAt(name, index);
    return i;
}

int32_t CGDGConfig::OnDGResourceGraphic(int32_t i)
{
    const int32_t line = GetLine(i);
    CGStr name, texture;
    int32_t v[4] = {0, 0, 0, 0};
    if ((i = ReadHead(i, "Graphic", name)) < 0 || (i = GetToken(i, texture)) < 0) return -1;
    // Four integers follow the texture and become left, top, right and bottom as written.
    for (int32_t& x : v)
        if ((i = JudgeToken(i, ",")) < 0 || (i = GetLong(i, x)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    CDGControl* dg = GetDGControl();
    int32_t index = dg->AddGraphic(name.GetText(), TextureIndex(texture, line, "OnDGResourceGraphic"), nullptr);
    if (index < 0) {
        PrintError("CGDGConfig::OnDGResourceGraphic : グラフィック[%s]の追加に失敗しました。\n", name.GetText());
        return -1;
    }
    m_graphics.SetAt(name, index);
    RECT r{v[0], v[1], v[2], v[3]};
    if (!dg->SetGraphicRect(index, &r)) {
        PrintError("CGDGConfig::OnDGResourceGraphic : グラフィック[%s]のビュー設定に失敗しました。\n", name.GetText());
        return -1;
    }
    return i;
}

int32_t CGDGConfig::OnDGResourceSprite(int32_t i)
{
    const int32_t line = GetLine(i);
    CGStr name, texture;
    int32_t x = 0, y = 0, w = 0, h = 0, cx = 0, cy = 0;
    // Syntax: Sprite(name)=(texture, x, y, width, height, cx, cy), where cx and cy may be the word
    // center.
    if ((i = ReadHead(i, "Sprite", name)) < 0 || (i = GetToken(i, texture)) < 0 || (i = JudgeToken(i, ",")) < 0 ||
        (i = GetLong(i, x)) < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetLong(i, y)) < 0 ||
        (i = JudgeToken(i, ",")) < 0 || (i = GetLong(i, w)) < 0 || (i = JudgeToken(i, ",")) < 0 ||
        (i = GetLong(i, h)) < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetCenter(i, w, cx)) < 0 ||
        (i = JudgeToken(i, ",")) < 0 || (i = GetCenter(i, h, cy)) < 0 || (i = JudgeToken(i, ")")) < 0)
        return -1;
    // Right and bottom are inclusive: x = 10 with width 32 covers 10..41. They are worked out in
    // 64 bits so a sum past INT32_MAX is caught by RectFits instead of wrapping.
    const int64_t right = int64_t{x} + w - 1, bottom = int64_t{y} + h - 1;
    if (!RectFits(x, y, right, bottom, line, "OnDGResourceSprite")) return -1;
    CDGControl* dg = GetDGControl();
    int32_t index = dg->AddSprite(name.GetText(), TextureIndex(texture, line, "OnDGResourceSprite"), nullptr);
    if (index < 0) return -1;
    m_sprites.SetAt(name, index);
    if (!dg->SetSpriteRect(index, x, y, static_cast<int32_t>(right), static_cast<int32_t>(bottom)) ||
        !dg->SetSpriteCenter(index, cx, cy))
        return -1;
    return i;
}

int32_t CGDGConfig::OnDGResourceSpriteMatrix(int32_t i)
{
    const int32_t line = GetLine(i);
    CGStr name, texture;
    int32_t x0 = 0, y0 = 0, w = 0, h = 0, cx = 0, cy = 0, columns = 0, rows = 0, omitted = 0;
    // Syntax: SpriteMatrix(name)=(texture, x0, y0, width, height, cx, cy, columns, rows, omitted).
    if ((i = ReadHead(i, "SpriteMatrix", name)) < 0 || (i = GetToken(i, texture)) < 0 ||
        (i = JudgeToken(i, ",")) < 0 || (i = GetLong(i, x0)) < 0 || (i = JudgeToken(i, ",")) < 0 ||
        (i = GetLong(i, y0)) < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetLong(i, w)) < 0 ||
        (i = JudgeToken(i, ",")) < 0 || (i = GetLong(i, h)) < 0 || (i = JudgeToken(i, ",")) < 0 ||
        (i = GetCenter(i, w, cx)) < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetCenter(i, h, cy)) < 0 ||
        (i = JudgeToken(i, ",")) < 0 || (i = GetLong(i, columns)) < 0 || (i = JudgeToken(i, ",")) < 0 ||
        (i = GetLong(i, rows)) < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetLong(i, omitted)) < 0 ||
        (i = JudgeToken(i, ")")) < 0)
        return -1;
    // Cells run row by row and the omitted ones come off the end: 4 columns, 3 rows and 2 omitted
    // give 10 sprites, name0 to name9, with only name8 and name9 in the last row.
    int64_t total = static_cast<int64_t>(rows) * columns - omitted;
    if (total <= 0) {
        PrintError("CGDGConfig::OnDGResourceSpriteMatrix : [オミット数(%d)]に[Ｘ方向個数(%d)]×[Ｙ方向個数(%d)]以上の値が指定されています。\n",
                   omitted, columns, rows);
        return -1;
    }
    const int64_t cells = static_cast<int64_t>(rows) * columns;
    // The cap applies to the full grid, omitted cells included.
    if (cells > kMaxSpriteCells) {
        NoteScriptFault(FileText(m_fileName), line);
        PrintError("CGDGConfig::OnDGResourceSpriteMatrix : %s(%d):[Ｘ方向個数(%d)]×[Ｙ方向個数(%d)]が上限(%lld)を超えています。\n",
                   FileText(m_fileName), line, columns, rows, static_cast<long long>(kMaxSpriteCells));
        return -1;
    }
    // Edges move linearly with the cell: the first and the last cell bound them all.
    if (rows > 0 && columns > 0) {
        const int64_t lastLeft = x0 + int64_t{columns - 1} * w, lastTop = y0 + int64_t{rows - 1} * h;
        if (!RectFits(x0, y0, int64_t{x0} + w - 1, int64_t{y0} + h - 1, line, "OnDGResourceSpriteMatrix") ||
            !RectFits(lastLeft, lastTop, lastLeft + w - 1, lastTop + h - 1, line, "OnDGResourceSpriteMatrix"))
            return -1;
    }
    // The entry counted one already.
    if (!Counted(total - 1, line, "SpriteMatrix")) return -1;
    CDGControl* dg = GetDGControl();
    int32_t tex = TextureIndex(texture, line, "OnDGResourceSpriteMatrix");
    int64_t n = 0;
    // n numbers the cells across rows; the test on n stops the grid once total sprites exist.
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns && n < total; ++c) {
            char cell[32];
            std::snprintf(cell, sizeof cell, "%lld", static_cast<long long>(n));
            CGStr cellName = name;
            cellName += cell;
            int32_t index = dg->AddSprite(cellName.GetText(), tex, nullptr);
            if (index < 0) return -1;
            m_sprites.SetAt(cellName, index);
            // Each cell starts w or h texels on from the one before: with x0 = 0 and w = 32,
            // column 2 covers 64..95. The casts stay in range because RectFits checked the first
            // and last cells.
            const int64_t left = x0 + int64_t{c} * w, top = y0 + int64_t{r} * h;
            if (!dg->SetSpriteRect(index, static_cast<int32_t>(left), static_cast<int32_t>(top),
                                   static_cast<int32_t>(left + w - 1), static_cast<int32_t>(top + h - 1)) ||
                !dg->SetSpriteCenter(index, cx, cy))
                return -1;
            ++n;
        }
    }
    return i;
}

int32_t CGDGConfig::OnDGResourceMesh(int32_t i, bool l2)
{
    const char* op = l2 ? "OnDGResourceL2Mesh" : "OnDGResourceMesh";
    const int32_t line = GetLine(i);
    CGStr name, file;
    float scale = 1.0f;
    if ((i = ReadHead(i, l2 ? "L2Mesh" : "Mesh", name)) < 0 || (i = GetToken(i, file)) < 0) return -1;
    // An optional comma and scale follow the file; without them the mesh keeps scale 1.
    if (IsToken(i, ",") >= 0 && (i = GetFloat(i + 1, scale)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    CDGControl* dg = GetDGControl();
    // Each mesh entry makes a 3D object of its own under the entry's name.
    int32_t object = dg->Add3DObject(name.GetText());
    if (object < 0) {
        PrintError("CGDGConfig::%s : %s(%d):３Ｄオブジェクトの追加に失敗しました。\n", op, FileText(m_fileName), line);
        return -1;
    }
    m_objects.SetAt(name, object);
    // l2 picks AddL2ExportedMeshRH over AddMesh; a negative result from either is a failure.
    int ok = l2 ? dg->AddL2ExportedMeshRH(object, file.GetText(), scale) : dg->AddMesh(object, file.GetText(), scale);
    if (ok < 0) {
        PrintError("CGDGConfig::%s : %s(%d):メッシュ[%s]の追加に失敗しました。\n", op, FileText(m_fileName), line,
                   file.GetText());
        return -1;
    }
    return i;
}

int32_t CGDGConfig::OnDGResourcePlate(int32_t i)
{
    const int32_t line = GetLine(i);
    CGStr name, texture;
    float l = 0, t = 0, r = 0, b = 0;
    int32_t x = 0, y = 0, w = 0, h = 0;
    // Syntax: Plate(name)=(texture, l, t, r, b, x, y, w, h): four floats handed to
    // AddNLImageVertex as they are, then the texel rectangle.
    if ((i = ReadHead(i, "Plate", name)) < 0 || (i = GetToken(i, texture)) < 0) return -1;
    for (float* f : {&l, &t, &r, &b})
        if ((i = JudgeToken(i, ",")) < 0 || (i = GetFloat(i, *f)) < 0) return -1;
    for (int32_t* n : {&x, &y, &w, &h})
        if ((i = JudgeToken(i, ",")) < 0 || (i = GetLong(i, *n)) < 0) return -1;
    if ((i = JudgeToken(i, ")")) < 0) return -1;
    CDGControl* dg = GetDGControl();
    int32_t tex = TextureIndex(texture, line, "OnDGResourcePlate");
    int32_t tw = dg->GetTextureWidth(tex), th = dg->GetTextureHeight(tex);
    // The size is needed to turn texels into texture coordinates, so a texture the layer reports
    // no size for ends the entry.
    if (tw <= 0 || th <= 0) {
        // The plate lines name "CGDGResourceReader" and "CGDGRexourceReader" as they have always been logged; kept.
        PrintError("CGDGResourceReader::OnDGResourcePlate : [%d]行目 テクスチャ [%s] のサイズを取得できませんでした。SP/Plate用コマンドで読み込まれていない可能性があります。\n",
                   line, texture.GetText());
        return -1;
    }
    // A plate becomes a 3D object of its own with one primitive of capacity 6, carrying the
    // texture.
    int32_t object = dg->Add3DObject(name.GetText());
    if (object < 0) {
        PrintError("CGDGConfig::OnDGResourcePlate : ３Ｄオブジェクトを追加できませんでした。\n");
        return -1;
    }
    m_objects.SetAt(name, object);
    int32_t primitive = dg->AddBPrimitive(object, 6);
    if (primitive < 0) {
        PrintError("CGDGConfig::OnDGResourcePlate : ３Ｄオブジェクトにプリミティブを追加できませんでした。\n");
        return -1;
    }
    const float W = static_cast<float>(tw), H = static_cast<float>(th);
    // Texels become coordinates by dividing by the texture size, with the right and bottom edges
    // exclusive: x = 64, w = 64 on a 256-wide texture gives u from 0.25 to 0.5.
    if (!dg->AddNLImageVertex(object, primitive, l, t, r, b, static_cast<float>(x) / W, static_cast<float>(y) / H,
                              static_cast<float>(int64_t{x} + w) / W, static_cast<float>(int64_t{y} + h) / H)) {
        PrintError("CGDGRexourceReader::OnDGResourcePlate : 頂点を追加できませんでした。\n");
        return -1;
    }
    if (!dg->SetTexture(object, primitive, tex)) {
        PrintError("CGDGRexourceReader::OnDGResourcePlate : テクスチャ[%s]を追加できませんでした。\n", texture.GetText());
        return -1;
    }
    return i;
}

int32_t CGDGConfig::OnDGResourceDirectionalLight(int32_t i)
{
    CGStr name;
    float v[12];
    int32_t on = 0;
    if ((i = ReadHead(i, "DirectionalLight", name)) < 0) return -1;
    // Twelve floats separated by commas; the first has no comma before it.
    for (int k = 0; k < 12; ++k)
        if ((k > 0 && (i = JudgeToken(i, ",")) < 0) || (i = GetFloat(i, v[k])) < 0) return -1;
    if ((i = JudgeToken(i, ",")) < 0 || (i = GetBool(i, on)) < 0 || (i = JudgeToken(i, ")")) < 0) return -1;
    CDGControl* dg = GetDGControl();
    int32_t index = dg->AddLight(name.GetText());
    if (index < 0) {
        PrintError("CGDGConfig::OnDGResourceDirectionalLight : ライト[%s]を追加できませんでした。\n", name.GetText());
        return -1;
    }
    m_lights.SetAt(name, index);
    if (!dg->SetDirectionalLight(index, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11])) {
        PrintError("CGDGConfig::OnDGResourceDirectionalLight : [%s]のDirectionalLight設定に失敗しました。\n",
                   name.GetText());
        return -1;
    }
    // The light is applied only when the flag after the floats is set.
    if (on && !dg->ApplyLight(index)) {
        PrintError("CGDGConfig::OnDGResourceDirectionalLight : [%s]をＯＮにできませんでした。\n", name.GetText());
        return -1;
    }
    return i;
}

int32_t CGDGConfig::OnDGResourceAmbient(int32_t i)
{
    uint32_t colour = 0;
    // Syntax: Ambient=(colour). Having no name, it bypasses ReadHead, so it is not counted against
    // the resource limit and no hash records it.
    if ((i = JudgeToken(i, "Ambient")) < 0 || (i = JudgeToken(i, "=")) < 0 || (i = JudgeToken(i, "(")) < 0 ||
        (i = GetDWORD(i, colour)) < 0 || (i = JudgeToken(i, ")")) < 0)
        return -1;
    if (!GetDGControl()->SetAmbient(colour)) {
        PrintError("CGDGConfig::OnDGResourceAmbient : 環境光の設定に失敗しました。\n");
        return -1;
    }
    return i;
}

int32_t CGDGConfig::OnDGResourceTextFont(int32_t i)
{
    CGStr name, face;
    int32_t w = 0, h = 0, bold = 0, italic = 0;
    // Syntax: TextFont(name)=(width, height, bold, italic, face).
    if ((i = ReadHead(i, "TextFont", name)) < 0 || (i = GetLong(i, w)) < 0 || (i = JudgeToken(i, ",")) < 0 ||
        (i = GetLong(i, h)) < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetBool(i, bold)) < 0 ||
        (i = JudgeToken(i, ",")) < 0 || (i = GetBool(i, italic)) < 0 || (i = JudgeToken(i, ",")) < 0 ||
        (i = GetToken(i, face)) < 0 || (i = JudgeToken(i, ")")) < 0)
        return -1;
    CDGControl* dg = GetDGControl();
    int32_t index = dg->AddTW(name.GetText());
    if (index < 0) {
        PrintError("CGDGConfig::OnDGResourceTextFont : フォント[%s]を追加できませんでした。\n", name.GetText());
        return -1;
    }
    m_fonts.SetAt(name, index);
    // The font's rectangle is width by height from the origin.
    RECT r{0, 0, w, h};
    if (!dg->InitializeTW(index, &r, 256, w, h, bold, italic, face.GetText())) {
        PrintError("CGDGConfig::OnDGResourceTextFont : フォント[%s]を設定できませんでした。\n", name.GetText());
        return -1;
    }
    return i;
}

int32_t CGDGConfig::OnL2PPartsAttributeAttribute(int32_t i)
{
    const int32_t line = GetLine(i);
    CGStr name;
    if ((i = ReadHead(i, "Attribute", name)) < 0) return -1;
    CDObjArray<CGStr> words(10);
    // Reads words up to the closing parenthesis, skipping commas; i ends just after it.
    for (;;) {
        CGStr t;
        if (GetToken(i, t) < 0) return -1;
        ++i;
        if (t == ")") break;
        if (t == ",") continue;
        if (words.Add(t) < 0) {
            PrintError("CGDGConfig::OnL2PPartsAttributeAttribute : アトリビュートの追加に失敗しました。\n");
            return -1;
        }
    }
    // An empty list, as in Attribute(x)=(), records nothing and is not an error.
    if (words.GetCount() == 0) return i;
    CGMapElementAttribute a;
    for (int32_t k = 0; k < words.GetCount(); ++k) {
        const CGStr& w = *words.GetAt(k);
        PrintMessage("属性：[%s] - %s\n", name.GetText(), w.GetText());
        // Words apply in order to one attribute, so Normal resets the ones before it: BillBoard,
        // Normal ends as Normal alone.
        if (w == "Normal") a.Initialize();
        else if (w == "UnVisible") a.SetVisible(0);
        else if (w == "BillBoard") a.SetBillBoard(1);
        else if (w == "NoLight") a.SetNoLight(1);
        else {
            PrintError("CGDGConfig::OnL2PPartsAttributeAttribute : [%d]行目。不正な属性 [%s] が指定されています。",
                       line, name.GetText());
            return -1;
        }
    }
    // Stored by name; the table is handed to the map parser in OnL2PMapL2PMap.
    if (!m_attributes.SetAt(name, a)) {
        PrintError("CGDGConfig::OnL2PPartsAttributeAttribute : ハッシュに追加できませんでした。\n");
        return -1;
    }
    return i;
}

int32_t CGDGConfig::OnL2PMapL2PMap(int32_t i)
{
    CGStr name, file;
    float scale = 1.0f;
    // Unlike Mesh, the scale is not optional here.
    if ((i = ReadHead(i, "L2PMap", name)) < 0 || (i = GetToken(i, file)) < 0 || (i = JudgeToken(i, ",")) < 0 ||
        (i = GetFloat(i, scale)) < 0 || (i = JudgeToken(i, ")")) < 0)
        return -1;
    auto* map = new (std::nothrow) CGMapData;
    if (!map) {
        PrintError("CGDGConfig::OnL2PMapL2PMap : MapData オブジェクトの作成に失敗しました。メモリ不足の可能性があります。\n");
        return -1;
    }
    CGL2PParser parser;
    if (!parser.Initialize()) {
        delete map;
        return -1;
    }
    // The parser gets this script's attribute and 3D object tables, both filled by earlier blocks.
    parser.SetAttributeTable(&m_attributes);
    parser.SetMapData(map);
    parser.SetScale(scale);
    parser.Set3DObjectTable(&m_objects);
    CGStr path = file;
    // With a base directory set, the file is looked for under its data/mecha folder; otherwise it
    // is used as written.
    if (m_baseDirectory.GetLength() > 0) path = m_baseDirectory + "/data/mecha/" + file;
    // On any failure the map is deleted here; this message is printed only when the parser read no
    // tokens at all.
    if (!parser.Load(path) || !parser.Exec()) {
        if (parser.GetTokenCount() == 0)
            PrintError("CGDGConfig::OnL2PMapL2PMap : [%s] を読み込めませんでした。\n", path.GetText());
        delete map;
        return -1;
    }
    // m_maps keeps the index returned here, which ParaWorld entries use to fetch the map back from
    // the layer.
    int32_t index = GetDGControl()->AddMapData(name.GetText(), map);
    if (index == -1) {
        // "CDGConfig" and "L2Map" are this line as it has always been logged; kept.
        PrintError("CDGConfig::OnL2PMapL2Map : MapDataオブジェクトをDGControlに追加できませんでした。\n");
        return -1;
    }
    m_maps.SetAt(name, index);
    return i;
}

int32_t CGDGConfig::OnParaWorldParaObjSUF(int32_t i)
{
    CGStr name, file;
    float scale = 1.0f;
    if ((i = ReadHead(i, "ParaObjSUF", name)) < 0 || (i = GetToken(i, file)) < 0 || (i = JudgeToken(i, ",")) < 0 ||
        (i = GetFloat(i, scale)) < 0 || (i = JudgeToken(i, ")")) < 0)
        return -1;
    CGStr path = file;
    // With a base directory, common/parts is tried first and the base directory itself second;
    // without one the file is used as written.
    if (m_baseDirectory.GetLength() > 0) {
        path = m_baseDirectory + "/common/parts/" + file;
        // The probe goes through the same resolver as the load, so both agree.
        FILE* probe = OpenResolved(path.GetText(), "r");
        if (probe) std::fclose(probe);
        else path = m_baseDirectory + "/" + file;
    }
    CGParaObj obj;
    CGSUFParser parser;
    if (!parser.Initialize()) return -1;
    parser.SetParaObj(&obj);
    if (!parser.LoadFile(path.GetText())) {
        PrintError("CGDGConfig::OnParaWorldParaObjSUF : [%s] を読み込めませんでした。\n", path.GetText());
        return -1;
    }
    if (!parser.Exec()) return -1;
    // The scale is applied once here, to the stored object; each world placement applies its own
    // transform to a copy.
    if (!obj.Scaling(scale)) {
        PrintError("CGDGConfig::OnParaWorldParaObjSUF : パラレルワールド用ポリゴンのスケーリングに失敗しました。\n");
        return -1;
    }
    m_paraObjs.SetAt(name, obj);
    return i;
}

int32_t CGDGConfig::OnParaWorldParaWorld(int32_t i)
{
    const int32_t line = GetLine(i);
    CGStr name, mapName;
    int32_t columns = 0, rows = 0;
    if ((i = ReadHead(i, "ParaWorld", name)) < 0 || (i = GetToken(i, mapName)) < 0 || (i = JudgeToken(i, ",")) < 0 ||
        (i = GetLong(i, columns)) < 0 || (i = JudgeToken(i, ",")) < 0 || (i = GetLong(i, rows)) < 0 ||
        (i = JudgeToken(i, ")")) < 0)
        return -1;
    // Multiplied in 64 bits so a huge grid cannot wrap past the check.
    if (static_cast<int64_t>(columns) * rows > CGParaWorld::kMaxGridCells) {
        NoteScriptFault(FileText(m_fileName), line);
        PrintError("CGDGConfig::OnParaWorldParaWorld : %s(%d):分割数 (%d , %d) が上限(%d)を超えています。\n",
                   FileText(m_fileName), line, columns, rows, CGParaWorld::kMaxGridCells);
        return -1;
    }
    // Only maps defined by this script count, not maps the layer already holds.
    if (!m_maps.Contains(mapName)) {
        PrintError("CGDGConfig::OnParaWorldParaWorld : マップ[%s]が未定義です。\n", mapName.GetText());
        return -1;
    }
    CDGControl* dg = GetDGControl();
    CGMapData* map = dg->GetMapData(m_maps.Find(mapName));
    auto* world = new (std::nothrow) CGParaWorld;
    if (!world) {
        PrintError("CGDGConfig::OnParaWorldParaWorld : パラレルワールドオブジェクト作成に失敗しました。メモリ不足の可能性があります。\n");
        return -1;
    }
    // Every failure after the world exists goes through fail, which deletes it.
    auto fail = [world](const char* message) {
        PrintError("%s", message);
        delete world;
        return -1;
    };
    // A null map adds nothing, and elements whose name has no ParaObjSUF entry are skipped.
    for (int32_t e = 0; map && e < map->GetCount(); ++e) {
        CGMapElement* element = map->GetMapElement(e);
        if (!m_paraObjs.Contains(element->GetName())) continue;
        CGParaObj copy(m_paraObjs.Find(element->GetName()));
        D3DXMATRIX r, s, t, m;
        // Element values 4, 3 and 5 are negated and passed as yaw, pitch and roll.
        D3DXMatrixRotationYawPitchRoll(&r, -element->GetValue(4), -element->GetValue(3), -element->GetValue(5));
        D3DXMatrixScaling(&s, element->GetScale(0), element->GetScale(1), element->GetScale(2));
        D3DXMatrixTranslation(&t, element->GetValue(0), element->GetValue(1), element->GetValue(2));
        // With row vectors, each polygon is rotated, then scaled, then moved to the element's
        // position in values 0 to 2.
        m = r * s * t;
        if (!copy.Transform(m)) return fail("CGDGConfig::OnParaWorldParaWorld : ParaObj の座標変換に失敗しました。\n");
        for (int32_t k = 0; k < copy.GetCount(); ++k)
            if (!world->AddParaPoly(*copy.GetParaPoly(k)))
                return fail("CGDGConfig::OnParaWorldParaWorld : ParaPoly を ParaWorld に追加できませんでした。\n");
    }
    // Normals, then bounding boxes, then the columns by rows grid are built before the layer
    // receives the world.
    if (!world->MakeNormals()) return fail("CGDGConfig::OnParaWorldParaWorld : 法線ベクトル計算に失敗しました。\n");
    if (!world->MakePolyBoundingBox())
        return fail("CGDGConfig::OnParaWorldParaWorld : バウンディングボックスの設定に失敗しました。\n");
    if (!world->MakeBGMesh(columns, rows)) return fail("CGDGConfig::OnParaWorldParaWorld : ＢＧメッシュ構築に失敗しました。\n");
    int32_t index = dg->AddParaWorld(name.GetText(), world);
    if (index == -1) {
        // Named after the layer, as this line has always been logged; kept.
        PrintError("CDGControl::OnParaWorldParaWorld : ParaWorld を DGControlに追加できませんでした。\n");
        return -1;
    }
    m_worlds.SetAt(name, index);
    return i;
}
