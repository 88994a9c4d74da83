// For tests of properties and what is built from them: a fixture with an
// error log to read back and an empty property manager, a graphics layer
// holding named patterns, and a text dump of the manager.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "base/LogFile.h"
#include "tests/support/Logs.h"
#include "tests/support/RecordingLayer.h"
#include "scene/core/HitAreaModel.h"
#include "scene/script/ComSet.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"
#include "scene/script/PropManager.h"

namespace mztest {

// A graphics layer that holds the given 3D objects and sprites by name.
class NamedDG : public FakeDG {
public:
    // Name-to-index table for Get3DObjectIndex, filled by the test. A name not in the table gives
    // -1, unlike the base FakeDG, which answers 1 for any name.
    std::map<std::string, int32_t> objects;
    std::map<std::string, int32_t> sprites;
    int Get3DObjectIndex(const char* name) override { return Find(objects, name); }
    int GetSpriteIndex(const char* name) override { return Find(sprites, name); }

private:
    // A null name is looked up as the empty string, so it matches only an entry stored under "".
    // Any name with no entry gives -1.
    static int32_t Find(const std::map<std::string, int32_t>& table, const char* name)
    {
        auto it = table.find(name ? name : "");
        return it == table.end() ? -1 : it->second;
    }
};

// A fresh error log, an empty manager and the fake lookups, per test.
class PropFixture : public ErrorLogFixture {
protected:
    // The base fixture sets up the error log first, then this fixture installs the named layer.
    // The manager must exist and its Initialize must return 1, or the ASSERTs stop the test before
    // its body runs.
    void SetUp() override
    {
        ErrorLogFixture::SetUp();
        SetSceneDGControl(&names);
        ASSERT_NE(CGPropManager::GetInstance(), nullptr);
        ASSERT_EQ(CGPropManager::GetInstance()->Initialize(), 1);
    }
    // The layer pointer is cleared before `names` is destroyed with the fixture, so the scene
    // framework keeps no pointer into a finished test. The manager instance is released so the
    // next SetUp calls GetInstance again.
    void TearDown() override
    {
        ErrorLogFixture::TearDown();
        SetSceneDGControl(nullptr);
        CGPropManager::ReleaseInstance();
    }
    // The lines logged since the last call, without their "[error] " prefix.
    std::string Errors()
    {
        // Closing the log first makes the read see everything logged so far. ResetLog then empties
        // it, so the next call returns only lines written after this one.
        errors.Close();
        std::string text = ReadLog(errorPath);
        ResetLog();
        const std::string prefix = "[error] ";
        std::string out;
        // Each slice keeps its own newline. A last line with no newline runs to the end of the
        // text, so "[error] a\nb" becomes "a\nb".
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end + 1;
            std::string line = text.substr(at, end - at);
            // The prefix is removed only at the start of a line; other lines pass through
            // unchanged.
            if (line.compare(0, prefix.size(), prefix) == 0) line.erase(0, prefix.size());
            out += line;
            at = end;
        }
        return out;
    }
    int CountOf(const std::string& text, const std::string& what)
    {
        int n = 0;
        // The search resumes one past the last hit, so matches may overlap: "aa" in "aaaa" counts
        // 3. An empty `what` matches at every position from 0 to the end, giving text.size() + 1.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    CGPropManager& Manager() { return *CGPropManager::GetInstance(); }

    NamedDG names;
};

inline std::string Text(const CGStr& s)
{
    // A null text prints as "<null>", so a dump tells a missing string from an empty one.
    return s.GetText() ? s.GetText() : "<null>";
}

template <typename R>
std::string Rnd(const R& v)
{
    // Prints the value, and adds "~width@offset" only when either is nonzero. Value 5 with width 2
    // and offset 0 gives "5~2@0"; width 0 and offset 0 give just "5".
    std::ostringstream o;
    o << v.GetValue();
    if (v.GetWidth() != 0 || v.GetOffset() != 0) o << "~" << v.GetWidth() << "@" << v.GetOffset();
    return o.str();
}

inline std::string DumpComSet(const CGComSet* c)
{
    if (!c) return "null";
    std::ostringstream o;
    // Layout is code and attribute, then the long, float, BOOL and string lists, each in brackets.
    o << "code " << c->GetCode() << " attr " << c->GetAttribute() << " L[";
    for (int32_t i = 0; i < c->GetLongCount(); ++i) o << " " << Rnd(*c->GetLong(i));
    o << " ] F[";
    for (int32_t i = 0; i < c->GetFloatCount(); ++i) o << " " << Rnd(*c->GetFloat(i));
    o << " ] B[";
    for (int32_t i = 0; i < c->GetBOOLCount(); ++i) o << " " << Rnd(*c->GetBOOL(i));
    o << " ] S[";
    // Strings are quoted so an empty one still shows as ''.
    for (int32_t i = 0; i < c->GetStringCount(); ++i) o << " '" << Text(c->GetString(i)) << "'";
    o << " ]";
    return o.str();
}

inline std::string DumpChart(const CGMTCData& m)
{
    std::ostringstream o;
    o << "chart " << Text(m.GetName()) << "\n";
    // Event command sets come first, grouped by event number for each of the MTC_EVENT_COUNT
    // events. Frame command sets follow, each with its frame description.
    for (int e = 0; e < MTC_EVENT_COUNT; ++e) {
        for (int32_t i = 0; i < m.GetEventComSetCount(e); ++i) {
            o << "  event " << e << ": " << DumpComSet(*m.GetEventComSets(e)->GetAt(i)) << "\n";
        }
    }
    for (int32_t i = 0; i < m.GetComSetCount(); ++i) {
        const CGFrameDesc* f = m.GetFrameDesc(i);
        // The frame fields are event, end frame spec, start frame and end frame, separated by '/'.
        o << "  frame " << f->GetEvent() << "/" << f->GetEndFrameSpec() << "/" << f->GetStartFrame() << "/"
          << f->GetEndFrame() << ": " << DumpComSet(m.GetComSet(i)) << "\n";
    }
    o << "  clip";
    for (int k = 0; k < 6; ++k) o << " " << m.GetClipArea()[k];
    // The three rotation sequence values are printed with no separator between them, so 0, 1, 2
    // shows as "012".
    o << " rot " << m.GetRotSequence()[0] << m.GetRotSequence()[1] << m.GetRotSequence()[2] << "\n";
    return o.str();
}

// Every definition of the manager, by index, with every field.
inline std::string Dump(CGPropManager& pm)
{
    // Sections come in a fixed order: properties, mover descriptions, drawer descriptions, then
    // charts, each listed by index.
    std::ostringstream o;
    for (int32_t i = 0; i < pm.GetPropCount(); ++i) {
        CGProp* p = pm.GetPropByIndex(i);
        // A null entry still gets its own line, so later indices stay in place in the dump.
        if (!p) {
            o << "prop " << i << " null\n";
            continue;
        }
        // The two flags print side by side: damaging 1 and attacking 0 give "flags 10".
        o << "prop " << i << " " << Text(p->GetName()) << " type " << p->GetType() << " code " << p->GetCode()
          << " flags " << p->GetEnableDamaging() << p->GetEnableAttacking() << " shield " << p->GetShield() << " power "
          << p->GetPower() << " score " << p->GetScore() << "\n";
        for (int32_t k = 0; k < p->GetMoverDescCount(); ++k)
            o << "  mover " << Text(p->GetMoverDesc(k)) << " -> " << p->GetMoverDescIndex(k) << "\n";
        for (int32_t k = 0; k < p->GetDrawerDescCount(); ++k)
            o << "  drawer " << Text(p->GetDrawerDesc(k)) << " -> " << p->GetDrawerDescIndex(k) << "\n";
        for (int32_t k = 0; k < p->GetHitAreaModelCount(); ++k) {
            CGHitAreaModel* model = p->GetHitAreaModel(k);
            o << "  model " << k;
            // A null model keeps its numbered line, so later models keep their positions.
            if (!model) {
                o << " null\n";
                continue;
            }
            o << " type " << model->GetType();
            for (int v = 0; v < 6; ++v) o << " " << model->GetValue(v);
            o << "\n";
        }
    }
    for (int32_t i = 0; i < pm.GetMoverDescCount(); ++i) {
        CGMoverDesc* d = pm.GetMoverDescByIndex(i);
        o << "moverdesc " << i << " " << Text(d->GetName()) << " type " << d->GetType() << " chart "
          << Text(d->GetTimeChartName()) << " -> " << d->GetTimeChartIndex() << " code " << d->GetEmbeddedCode()
          << "\n";
    }
    for (int32_t i = 0; i < pm.GetDrawerDescCount(); ++i) {
        CGDrawerDesc* d = pm.GetDrawerDescByIndex(i);
        o << "drawerdesc " << i << " " << Text(d->GetName()) << " type " << d->GetType() << " pattern "
          << Text(d->GetPatternName()) << " -> " << d->GetPatternIndex() << " scale";
        for (int k = 0; k < 4; ++k) o << " " << d->GetScale(k);
        o << " layers";
        for (int32_t k = 0; k < d->GetLayerCount(); ++k) o << " " << d->GetLayer(k);
        o << " frames " << d->GetFrames() << " count " << d->GetPatternCount() << " interval "
          << d->GetPatternInterval() << " force";
        // The six force coordinates print as coordinate:value pairs.
        for (int k = 0; k < 6; ++k) o << " " << d->GetForceCoords()[k] << ":" << d->GetForceCoordValues()[k];
        o << "\n";
    }
    // Each chart is prefixed by its index; DumpChart supplies its own line breaks.
    for (int32_t i = 0; i < pm.GetMTCDataCount(); ++i) o << i << " " << DumpChart(*pm.GetMTCDataByIndex(i));
    return o.str();
}

}  // namespace mztest
