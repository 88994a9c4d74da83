/*
 * Feeds enemies into a stage frame by frame from an enemy placement map. ReadData loads the map
 * through a reader, copies its session blocks and points the cursor at the first one. RequestEnemy
 * is called once per frame: it moves to the next block on that block's start frame, then builds
 * and requests each unit whose offset equals the block-local frame counter. m_currentBlock and
 * m_blockFrame form the shared cursor, and -1 means there is nothing to dispatch. Initialize has
 * to come before ReadData, because its Reset clears both the stage and the blocks.
 */
#include "scene/core/EneDispatcher.h"

#include "base/LogFile.h"
#include "scene/core/Component.h"
#include "scene/core/Stage.h"
#include "scene/script/PropManager.h"

CGEneDispatcher::CGEneDispatcher() : m_stage(nullptr), m_blocks(10), m_currentBlock(-1), m_blockFrame(-1), m_enabled(1)
{
    Reset();
}

CGEneDispatcher::~CGEneDispatcher()
{
    CGEneDispatcher::Reset();
    m_blocks.RemoveAll();
}

int CGEneDispatcher::Reset()
{
    m_stage = nullptr;
    m_currentBlock = -1;
    m_blockFrame = -1;
    m_enabled = 1;
    m_blocks.RemoveAll();
    return 1;
}

int CGEneDispatcher::Initialize(CGStage* stage)
{
    if (!Reset()) return 0;
    m_stage = stage;
    return 1;
}

int CGEneDispatcher::ReadData(const char* path, void*, void*)
{
    if (!ReadEneMap(path)) {
        PrintError("CGEneDispatcher::ReadData : 敵配置マップの読み込みに失敗しました。\n");
        return 0;
    }
    m_currentBlock = -1;
    m_blockFrame = -1;
    // The cursor moves to block 0, frame 0 only when the map gave at least one block; otherwise
    // RequestEnemy does nothing.
    if (m_blocks.GetCount() > 0) {
        m_currentBlock = 0;
        m_blockFrame = 0;
    }
    return 1;
}

int CGEneDispatcher::ReadEneMap(const char* path)
{
    CGPropManager::GetInstance();
    CGEneMapReader reader;
    if (!reader.Initialize()) {
        PrintError("CGEneDispatcher::ReadEneMap : 敵配置データリーダーの初期化に失敗しました。\n");
        return 0;
    }
    if (!reader.LoadFile(path)) {
        PrintError("CGEneDispatcher::ReadEneMap : 敵配置データの読み込みに失敗しました。\n");
        return 0;
    }
    if (!reader.Exec()) {
        PrintError("CGEneDispatcher::ReadEneMap : 敵配置データの処理に失敗しました。\n");
        return 0;
    }
    m_currentBlock = -1;
    m_blockFrame = -1;
    m_blocks.Copy(reader.GetSessionBlocks());
    return 1;
}

int CGEneDispatcher::RequestEnemy(int32_t frame)
{
    // While the stage is paused, m_blockFrame does not advance, so unit timing is delayed rather
    // than skipped.
    if (m_stage && m_stage->GetPause() == 1) return 1;
    if (m_currentBlock < 0 || m_currentBlock >= m_blocks.GetCount()) return 1;
    // Only the next block, and only on its exact start frame.
    if (m_currentBlock + 1 < m_blocks.GetCount() && m_blocks.GetAt(m_currentBlock + 1)->GetStartFrame() == frame) {
        ++m_currentBlock;
        // Offsets of the new block count from 0.
        m_blockFrame = 0;
    }
    CGEneMapSessionBlock* block = m_blocks.GetAt(m_currentBlock);
    const int32_t stageFrame = m_stage ? m_stage->GetFrameCount() : frame;
    // The start is compared with the stage's own frame count when a stage is set, and with the
    // argument otherwise. Until that point m_blockFrame stays put.
    if (block->GetStartFrame() > stageFrame) return 1;
    // Disabled dispatch also leaves m_blockFrame where it is.
    if (!m_enabled) return 1;
    CGEneMapSession* session = block->GetSession();
    // Units are taken in order. For example, with m_blockFrame at 5 and offsets 4, 5, 5, 7: the 4
    // is logged and dropped, both 5s are built, and the 7 ends the loop and waits for a later
    // frame.
    for (_ReqSheetEneMapUnit* unit = session->GetCurrentUnit(); unit; unit = session->GetCurrentUnit()) {
        if (unit->frameOffset < m_blockFrame) {
            PrintMessage("CGEneDispatcher::RequestEnemy : ステージカウント[%d] 第[%d]カウントについての敵情報を無視します。\n",
                         stageFrame, unit->frameOffset);
        } else if (unit->frameOffset > m_blockFrame) {
            break;
        } else {
            CGComponent* enemy = m_stage ? m_stage->BuildEnemy(unit, 0) : nullptr;
            if (!enemy) {
                // A build failure is only logged; the unit is still consumed.
                PrintDebug("CGEneDispatcher::RequestEnemy : 敵オブジェクトを構築できませんでした。無視して次に進みます。\n");
            } else {
                if (!m_stage->Request(9, enemy)) {
                    // A refused enemy is not linked anywhere: it would be lost.
                    delete enemy;
                    // The unit is not consumed and the counter does not move, so the next call
                    // meets the same unit again.
                    return 0;
                }
                PrintDebug("CGEneDispatcher::RequestEnemy : Frame=%d , Code=%d , (%f,%f,%f , %f,%f,%f)\n", stageFrame,
                           unit->propCode, unit->x, unit->y, unit->z, unit->rx, unit->ry, unit->rz);
            }
        }
        session->NextUnit();
    }
    // Advances on every call that gets this far, even when no unit was due.
    ++m_blockFrame;
    return 1;
}

int CGEneDispatcher::SetEnable(int32_t flag)
{
    m_enabled = flag;
    return 1;
}

int32_t CGEneDispatcher::GetBlockFrame() { return m_blockFrame; }
