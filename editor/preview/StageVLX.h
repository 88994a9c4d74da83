// The editor's preview stage: its own resources ("Resource/StageVLX/StageVLX.cfg"),
// its font, the camera and the overlay, and the still preview that traces the
// selected chart. What a still preview or a play adds to the stage is killed
// afterwards (MarkComponents / KillSinceMark), so spawns of replicators never
// pile up from one keystroke to the next.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>

#include "scene/core/Stage.h"

class CGMTCData;
class CVLXSetting;
class CGCmpPreviewCamera;
class CGProp;

class CGStageVLX : public CGStage {
public:
    static constexpr const char* kResourceScript = "Resource/StageVLX/StageVLX.cfg";

    CGStageVLX();
    ~CGStageVLX() override;

    int Move(uint32_t ms) override;
    int32_t GetDebugFontIndex() override;
    int Initialize() override;
    int Release() override;
    virtual int ResetMembers();

    int LoadResources(const char* path);
    int CreateComponents();

    int SetViewSize(int32_t width, int32_t height);
    int32_t GetViewWidth() const { return m_viewWidth; }
    int32_t GetViewHeight() const { return m_viewHeight; }
    int SetPreviewChart(CGMTCData* chart) { m_chart = chart; return 1; }
    CGMTCData* GetPreviewChart() const { return m_chart; }
    int SetPreviewSetting(CVLXSetting* setting) { m_setting = setting; return 1; }
    CVLXSetting* GetPreviewSetting() const { return m_setting; }
    CGCmpPreviewCamera* GetPreviewCamera();

    // Damage of 1000000 to every component of categories 9 and 10.
    int BlastEnemies();

    // One still frame of the chart: tracer, the property's component (when
    // given) and the dummy ship are built, queued and drawn between the
    // graphics layer's StartToDraw and EndToDraw, then killed with everything
    // they spawned; the camera's matrix is stored into the setting. The caller
    // presents the picture.
    int DrawStillPreview(CGMTCData* chart, CVLXSetting* setting, CGProp* prop);

    // Remembers the components now in the stage; KillSinceMark kills and
    // deletes every other one.
    int MarkComponents();
    int KillSinceMark();

    static int32_t GetTraceModel();
    static int32_t GetJikiModel();

    // The game's built-in components (gauges, items) are no part of the
    // editor: building one fails as in any stage without them, and its
    // property's name is kept (code page 932) so a play can say why it is missing.
    CGComponent* BuildEmbeddedComponent(CGProp* prop) override;
    const std::set<std::string>& GetAbsentEmbedded() const { return m_absentEmbedded; }
    void ForgetAbsentEmbedded() { m_absentEmbedded.clear(); }

private:
    int32_t m_viewWidth;
    int32_t m_viewHeight;
    CGMTCData* m_chart;
    CVLXSetting* m_setting;
    int32_t m_font;
    std::unordered_set<const CGComponent*> m_marked;
    std::set<std::string> m_absentEmbedded;
};
