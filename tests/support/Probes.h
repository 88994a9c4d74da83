// Probe components that write what the stage does to them into a shared
// trace, and a stage that builds probes from request sheets so replicators
// can fire.
#pragma once
#include "scene/core/CmpScript.h"
#include "scene/core/Component.h"
#include "scene/core/ReqSheet.h"
#include "scene/core/Stage.h"
#include "tests/support/RecordingLayer.h"

#include <functional>
#include <string>
#include <vector>

namespace mztest {

// The render state a component found when it was drawn.
struct DrawRecord {
    std::string who;
    int32_t layer;
    int lighting;
    int zbuffer;
    int cull;
    int alphaMode;
    int depthClears;  // depth clears so far in the frame
};

// A component that writes what happens to it into a shared trace.
class Probe : public CGComponent {
public:
    Probe(std::string name, std::vector<std::string>* trace) : m_name(std::move(name)), m_trace(trace) {}
    ~Probe() override
    {
        if (m_trace) m_trace->push_back("delete " + m_name);
        if (m_deleted) *m_deleted = true;
    }
    int Move(uint32_t ms, float step) override
    {
        if (m_trace) m_trace->push_back("move " + m_name);
        lastMs = ms;
        ++moves;
        if (failMove) return 0;
        if (onMove) onMove(*this);
        return CGComponent::Move(ms, step);
    }
    int EvaluateMoveResult() override
    {
        if (m_trace) m_trace->push_back("eval " + m_name);
        return CGComponent::EvaluateMoveResult();
    }
    int DrawQueue() override
    {
        if (m_trace) m_trace->push_back("queue " + m_name);
        for (int32_t layer : layers) {
            if (!GetStage() || !GetStage()->RegistDrawQueue(layer, this)) return 0;
        }
        return 1;
    }
    int Draw(uint32_t, float, int32_t layer) override
    {
        if (m_trace) m_trace->push_back("draw " + m_name + " " + std::to_string(layer));
        if (onDraw) onDraw(*this);
        if (records) {
            auto* fake = dynamic_cast<FakeDG*>(GetSceneDGControl());
            if (fake)
                records->push_back(DrawRecord{m_name, layer, fake->lighting, fake->zbuffer, fake->cull, fake->alphaMode,
                                              fake->depthClears});
        }
        return 1;
    }
    const std::string& Name() const { return m_name; }
    void WatchDelete(bool* flag) { m_deleted = flag; }

    std::vector<int32_t> layers;
    std::vector<DrawRecord>* records = nullptr;
    std::function<void(Probe&)> onMove;
    std::function<void(Probe&)> onDraw;
    int failMove = 0;
    int moves = 0;
    uint32_t lastMs = 0xFFFFFFFFu;

private:
    std::string m_name;
    std::vector<std::string>* m_trace;
    bool* m_deleted = nullptr;
};

// A stage that builds probes from request sheets, so replicators can fire.
class ProbeStage : public CGStage {
public:
    std::vector<std::string>* trace = nullptr;
    std::vector<Probe*> built;
    int failBuild = 0;

    CGComponent* BuildComponent(_ReqSheetComponent* sheet, int32_t byName) override
    {
        return Make("component", sheet->coordinate, byName ? sheet->propName.GetText() : "", sheet->propCode);
    }
    CGComponent* BuildEnemy(_ReqSheetComponent* sheet, int32_t byName) override
    {
        return Make("enemy", sheet->coordinate, byName ? sheet->propName.GetText() : "", sheet->propCode);
    }
    CGComponent* BuildEneShot(_ReqSheetEneShot* sheet, int32_t byName) override
    {
        return Make("eneshot", sheet->coordinate, byName ? sheet->propName.GetText() : "", sheet->propCode);
    }

private:
    CGComponent* Make(const char* kind, const CGCoordinate& coord, const char* name, int32_t code)
    {
        if (failBuild) return nullptr;
        std::string label = std::string(kind) + ":" + (name ? name : "") + "#" + std::to_string(code) + "/" +
            std::to_string(built.size());
        Probe* p = new Probe(label, trace);
        p->TakeInCoordinate(&coord);
        built.push_back(p);
        return p;
    }
};

}  // namespace mztest
