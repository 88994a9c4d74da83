// Releases the enemies of a stage's enemy map at their frames.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/Utils.h"
#include "scene/script/EneMap.h"

class CGStage;

class CGEneDispatcher : public CUtils {
public:
    CGEneDispatcher();
    ~CGEneDispatcher() override;

    virtual int Reset();
    virtual int Initialize(CGStage* stage);
    // The two further arguments (the scene's resource-script readers) are not used.
    virtual int ReadData(const char* path, void* graphics, void* av);
    virtual int ReadEneMap(const char* path);
    // Called with the scene's frame count at the start of its Move.
    virtual int RequestEnemy(int32_t frame);
    virtual int SetEnable(int32_t flag);
    virtual int32_t GetBlockFrame();

    int32_t GetCurrentBlock() const { return m_currentBlock; }
    int32_t GetBlockCount() const { return m_blocks.GetCount(); }

private:
    CGStage* m_stage;
    CDObjArray<CGEneMapSessionBlock> m_blocks;
    int32_t m_currentBlock;
    int32_t m_blockFrame;
    int32_t m_enabled;
};
