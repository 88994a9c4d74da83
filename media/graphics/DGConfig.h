// The graphics blocks of a resource script: creates every resource they name
// in the graphics layer and keeps this script's name tables for the scene.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Veltra2.h"
#include "media/map/MapData.h"
#include "media/map/ParaWorld.h"

class CGDGConfig : public CVELTRA2 {
public:
    // The resources one script makes (each entry, each cell of a sheet): a
    // hundred times the most a shipped script makes (77). The layer's name
    // tables take each new name in a search through the names before it, so
    // this bounds a scene's start as well as its memory.
    static constexpr int64_t kMaxScriptResources = 8192;
    // The cells one SpriteMatrix cuts (columns x rows): a whole 4096-pixel
    // sheet of 64-pixel cells, a hundred times the largest shipped (40).
    static constexpr int64_t kMaxSpriteCells = 4096;

    CGDGConfig();
    ~CGDGConfig() override;
    int Exec() override;

    int SetBaseDirectory(const char* path);

    CGHash<int32_t>& GetRenderTargetHash() { return m_renderTargets; }
    CGHash<int32_t>& Get3DObjectHash() { return m_objects; }
    CGHash<int32_t>& GetTextureHash() { return m_textures; }
    CGHash<int32_t>& GetSpriteHash() { return m_sprites; }
    CGHash<int32_t>& GetGraphicHash() { return m_graphics; }
    CGHash<int32_t>& GetTextFontHash() { return m_fonts; }
    CGHash<int32_t>& GetLightHash() { return m_lights; }
    CGHash<int32_t>& GetL2PMapHash() { return m_maps; }
    CGHash<int32_t>& GetParaWorldHash() { return m_worlds; }

private:
    int32_t ExecDGResource(int32_t i);
    int32_t ExecL2PPartsAttribute(int32_t i);
    int32_t ExecL2PMap(int32_t i);
    int32_t ExecParaWorld(int32_t i);

    int32_t OnDGResourceRenderTarget(int32_t i, bool surface);
    int32_t OnDGResourceTexture(int32_t i, int kind);
    int32_t OnDGResourceMovieTexture(int32_t i);
    int32_t OnDGResourceGraphic(int32_t i);
    int32_t OnDGResourceSprite(int32_t i);
    int32_t OnDGResourceSpriteMatrix(int32_t i);
    int32_t OnDGResourceMesh(int32_t i, bool l2);
    int32_t OnDGResourcePlate(int32_t i);
    int32_t OnDGResourceDirectionalLight(int32_t i);
    int32_t OnDGResourceAmbient(int32_t i);
    int32_t OnDGResourceTextFont(int32_t i);
    int32_t OnL2PPartsAttributeAttribute(int32_t i);
    int32_t OnL2PMapL2PMap(int32_t i);
    int32_t OnParaWorldParaObjSUF(int32_t i);
    int32_t OnParaWorldParaWorld(int32_t i);

    // keyword ( name ) = ( : the index after the second "(", the entry counted
    // as one resource.
    int32_t ReadHead(int32_t i, const char* keyword, CGStr& name);
    // False, with a message, when `count` more resources pass kMaxScriptResources.
    bool Counted(int64_t count, int32_t line, const char* keyword);
    // An integer, or "center" for half of size.
    int32_t GetCenter(int32_t i, int32_t size, int32_t& value);
    int32_t TextureIndex(const CGStr& name, int32_t line, const char* entry);
    // False, with a message, when a rectangle's edges pass 32 bits.
    bool RectFits(int64_t left, int64_t top, int64_t right, int64_t bottom, int32_t line, const char* entry);

    CGStr m_baseDirectory;
    int64_t m_resources = 0;  // made by this script so far
    CGHash<int32_t> m_renderTargets;
    CGHash<int32_t> m_objects;
    CGHash<int32_t> m_textures;
    CGHash<int32_t> m_sprites;
    CGHash<int32_t> m_graphics;
    CGHash<int32_t> m_fonts;
    CGHash<int32_t> m_lights;
    CGHash<int32_t> m_maps;
    CGHash<int32_t> m_worlds;
    CGHash<CGParaObj> m_paraObjs;
    CGHash<CGMapElementAttribute> m_attributes;
};
