// The main window's definition work on a model of its controls, no display:
// what a selection shows and that it never relinks, which operations mark
// the data, the view settings a copy gets, and deletes that leave the other
// definitions' links alone.
#include <gtest/gtest.h>

#include <memory>

#include "editor/app/VostrelDlg.h"
#include "editor/dialogs/DrawerDescDlg.h"
#include "editor/dialogs/DuplicateDlg.h"
#include "editor/dialogs/MoverDescDlg.h"
#include "editor/dialogs/PropDlg.h"
#include "editor/dialogs/TimeChartNameDlg.h"
#include "scene/script/DrawerDesc.h"
#include "scene/script/MTCData.h"
#include "scene/script/MoverDesc.h"
#include "scene/script/Prop.h"
#include "scene/core/SceneGraphics.h"
#include "tests/editor/EditorTestKit.h"
#include "tests/editor/ModelHost.h"
#include "tests/support/PropKit.h"

using editortest::ModelHost;
using D = CVostrelDlg;

namespace {

// Comma-joined link names in link order, either movers or drawers; empty when the property has
// none, which the tests compare with "".
std::string Names(CGProp* p, bool movers)
{
    std::string out;
    const int32_t n = movers ? p->GetMoverDescCount() : p->GetDrawerDescCount();
    for (int32_t i = 0; i < n; ++i) out += std::string(i ? "," : "") + (movers ? p->GetMoverDesc(i) : p->GetDrawerDesc(i)).GetText();
    return out;
}

// The window runs on a model of its controls. Each child dialog it opens runs on its own fresh
// model, filled by fill; with no fill the child returns IDCANCEL without running.
class MainWindowModel : public mztest::PropFixture {
protected:
    void SetUp() override
    {
        PropFixture::SetUp();
        // Makes "Ball" a known object name; every drawer made by Drawer uses it as its pattern.
        dg.objects["Ball"] = 0;
        SetSceneDGControl(&dg);
        pm = CGPropManager::GetInstance();
        host.sorted = {D::IDC_PROP, D::IDC_MOVER, D::IDC_DRAWER};
        // Captures this, so a test can change answer later and every box after that gets the new
        // value.
        host.answer = [this](const ModelHost::Box&) { return answer; };
        host.child = [this](CDialog& child) {
            ModelHost model;
            model.sorted = {CMoverDescDlg::IDC_CHART, CDrawerDescDlg::IDC_OBJECT};
            model.answer = [](const ModelHost::Box&) { return int(IDYES); };
            // A child left without fill is cancelled at once, the same as a user pressing Cancel.
            if (!fill) return int(IDCANCEL);
            return child.RunOn(model, [&](CDialog& c) { fill(c, model); });
        };
    }
    // Type defaults to 1. A null mover or drawer leaves the property without that link.
    void Prop(const char* name, const char* mover, const char* drawer, int32_t type = 1)
    {
        CGProp* p = pm->GetPropByIndex(pm->AddProp(name));
        p->SetType(type);
        if (mover) p->AddMoverDesc(mover);
        if (drawer) p->AddDrawerDesc(drawer);
    }
    void Mover(const char* name, const char* chart)
    {
        CGMoverDesc* m = pm->GetMoverDescByIndex(pm->AddMoverDesc(name));
        // The chart is created only if it is not there yet, so several movers can share one chart
        // name. Without a chart the mover is configured as embedded, the case where the first test
        // expects the mover combo to be off.
        if (chart) {
            m->ConfigureTimeChart(chart);
            if (!pm->HasMTCData(chart)) pm->AddMTCData(chart);
        } else {
            m->ConfigureEmbedded(3);
        }
    }
    void Drawer(const char* name)
    {
        const int32_t flags[6] = {};
        const float fv[6] = {};
        pm->GetDrawerDescByIndex(pm->AddDrawerDesc(name))->Configure3DObject("Ball", 1, 1, 1, 1, 1, 1, 13, flags, fv);
    }
    // Runs the window on the model; `user` acts once it is up.
    void Run(const std::function<void(CVostrelDlg&)>& user)
    {
        dlg.RunOn(host, [&](CDialog&) { user(dlg); });
    }
    void Pick(int id, const char* name)
    {
        // The selection is set in the model, then the window is told of it; the window reacts to
        // the notification, not to the model's state alone.
        ASSERT_TRUE(host.Select(id, name)) << name;
        dlg.Notify(id, LBN_SELCHANGE);
    }
    void Click(int id) { dlg.Notify(id, BN_CLICKED); }

    editortest::ListingDG dg;
    CGPropManager* pm = nullptr;
    ModelHost host;
    CVostrelDlg dlg;
    int answer = IDYES;
    // Fills a child dialog's model and presses its buttons; none cancels it.
    std::function<void(CDialog&, ModelHost&)> fill;
};

}  // namespace

TEST_F(MainWindowModel, SelectingAPropertyShowsItsLinksByExactNameAndNeverRewritesThem)
{
    for (const char* m : {"M1", "ABC", "foobar", "Other"}) Mover(m, "C1");
    Mover("Builtin", nullptr);
    Drawer("D1");
    // Each case checks exact-name matching. "Gone" does not exist, "abc" differs from "ABC" only
    // in case, and "foo" is only a prefix of "foobar"; all three show the empty entry.
    const struct {
        const char *prop, *mover, *drawer;
        const char* shown;  // in the mover combo
        bool moverComboOn;
    } cases[] = {
        {"TC", "M1", "D1", "M1", true},       {"BI", "Builtin", nullptr, "Builtin", false},
        {"Miss", "Gone", "D1", "", true},     {"Case", "abc", nullptr, "", true},
        {"Pre", "foo", nullptr, "", true},    {"Empty", nullptr, nullptr, "", true},
    };
    for (const auto& c : cases) Prop(c.prop, c.mover, c.drawer);
    Run([&](CVostrelDlg& d) {
        for (const auto& c : cases) {
            Pick(D::IDC_PROP, c.prop);
            EXPECT_EQ(host.Selected(D::IDC_MOVER), c.shown) << c.prop;
            EXPECT_EQ(host.IsItemEnabled(D::IDC_MOVER), c.moverComboOn) << c.prop;
            // The links stay as they were created, whatever the combo shows.
            EXPECT_EQ(Names(pm->GetProp(c.prop), true), c.mover ? c.mover : "") << c.prop;
            EXPECT_EQ(Names(pm->GetProp(c.prop), false), c.drawer ? c.drawer : "") << c.prop;
            EXPECT_EQ(d.Document().IsModified(), 0) << c.prop;
        }
        // Choosing in the combos links, and marks.
        Pick(D::IDC_PROP, "Miss");
        Pick(D::IDC_MOVER, "Other");
        EXPECT_EQ(Names(pm->GetProp("Miss"), true), "Other");
        EXPECT_EQ(Names(pm->GetProp("Miss"), false), "D1");
        EXPECT_EQ(d.Document().IsModified(), 1);
        // Cleared so that the next mark can only come from the unlinking pick.
        d.Document().SetModified(0);
        Pick(D::IDC_MOVER, "");
        EXPECT_EQ(Names(pm->GetProp("Miss"), true), "") << "the empty entry chosen unlinks";
        EXPECT_EQ(d.Document().IsModified(), 1);
    });
}

TEST_F(MainWindowModel, EveryOperationThatChangesDataMarksIt)
{
    Mover("M", "C");
    Drawer("D");
    Prop("P", "M", "D");
    const auto typeName = [](const char* name) {
        return [name](CDialog& c, ModelHost& m) {
            // The name field's id depends on the dialog type, so one helper can fill the property,
            // copy, mover and drawer dialogs.
            const int id = dynamic_cast<CMoverDescDlg*>(&c)    ? int(CMoverDescDlg::IDC_NAME)
                           : dynamic_cast<CDrawerDescDlg*>(&c) ? int(CDrawerDescDlg::IDC_NAME)
                                                               : 1002;  // property and copy dialogs
            m.texts[id] = name;
            c.Notify(IDOK, BN_CLICKED);
        };
    };
    // A chart added inside the mover dialog, then Cancel.
    const auto chartThenCancel = [](CDialog& c, ModelHost& m) {
        m.child = [](CDialog& name) {
            ModelHost n;
            return name.RunOn(n, [&](CDialog& x) {
                n.texts[CTimeChartNameDlg::IDC_NAME] = "NewChart";
                x.Notify(IDOK, BN_CLICKED);
            });
        };
        c.Notify(CMoverDescDlg::IDC_CHART_ADD, BN_CLICKED);
        c.Notify(IDCANCEL, BN_CLICKED);
    };
    const struct {
        const char* what;
        int button;
        std::function<void(CDialog&, ModelHost&)> fill;
        int answer;
        int marked;
    } cases[] = {
        {"prop add", D::IDC_PROP_ADD, typeName("N"), IDYES, 1},
        {"prop add cancelled", D::IDC_PROP_ADD, nullptr, IDYES, 0},
        {"prop add of a taken name (the dialog refuses it)", D::IDC_PROP_ADD, typeName("P2"), IDYES, 0},
        {"prop delete", D::IDC_PROP_DELETE, nullptr, IDYES, 1},
        {"prop delete answered No", D::IDC_PROP_DELETE, nullptr, IDNO, 0},
        {"prop change", D::IDC_PROP_CHANGE, typeName("P9"), IDYES, 1},
        {"prop copy", D::IDC_PROP_COPY, typeName("Q"), IDYES, 1},
        {"prop copy onto a taken name", D::IDC_PROP_COPY, typeName("P2"), IDYES, 0},
        {"mover add", D::IDC_MOVER_ADD, typeName("M9"), IDYES, 1},
        {"mover add cancelled after a chart was added", D::IDC_MOVER_ADD, chartThenCancel, IDYES, 1},
        {"mover change cancelled after a chart was added", D::IDC_MOVER_CHANGE, chartThenCancel, IDYES, 1},
        {"mover change cancelled", D::IDC_MOVER_CHANGE, nullptr, IDYES, 0},
        {"mover copy", D::IDC_MOVER_COPY, typeName("M8"), IDYES, 1},
        {"mover delete", D::IDC_MOVER_DELETE, nullptr, IDYES, 1},
        {"drawer add", D::IDC_DRAWER_ADD, typeName("D9"), IDYES, 1},
        {"drawer change", D::IDC_DRAWER_CHANGE, typeName("D"), IDYES, 1},
        {"drawer copy", D::IDC_DRAWER_COPY, typeName("D8"), IDYES, 1},
        {"drawer delete", D::IDC_DRAWER_DELETE, nullptr, IDYES, 1},
    };
    // Added after the table, before the loop; it is the taken name "P2" that the refusing cases
    // try.
    Prop("P2", "M", "D");
    for (const auto& c : cases) {
        auto window = std::make_unique<CVostrelDlg>();
        ModelHost model;
        model.sorted = host.sorted;
        // Each case supplies its own answer, so the "answered No" deletion is refused at the
        // question.
        model.answer = [&](const ModelHost::Box&) { return c.answer; };
        model.child = [&](CDialog& child) {
            ModelHost m;
            m.sorted = {CMoverDescDlg::IDC_CHART, CDrawerDescDlg::IDC_OBJECT};
            if (!c.fill) return int(IDCANCEL);
            return child.RunOn(m, [&](CDialog& x) { c.fill(x, m); });
        };
        int marked = -1;
        window->RunOn(model, [&](CDialog&) {
            ASSERT_TRUE(model.Select(D::IDC_PROP, "P"));
            window->Notify(D::IDC_PROP, LBN_SELCHANGE);
            // ASSERT inside the lambda returns only from the lambda. marked then stays -1 and
            // fails the check below.
            ASSERT_EQ(window->Document().IsModified(), 0) << c.what;
            window->Notify(c.button, BN_CLICKED);
            marked = window->Document().IsModified();
        });
        window.reset();
        // The last box text is printed with the case, so a refusal or an error shows why nothing
        // was marked.
        EXPECT_EQ(marked, c.marked) << c.what << " " << model.LastBox();
        // Each case starts from the same definitions (the window released the manager).
        pm = CGPropManager::GetInstance();
        pm->Initialize();
        Mover("M", "C");
        Drawer("D");
        Prop("P", "M", "D");
        Prop("P2", "M", "D");
    }
}

TEST_F(MainWindowModel, CopiesTakeTheSourceMoversViewSettingOrTheNewMoverRecord)
{
    Mover("M", "C");
    Mover("Lone", "C");
    Drawer("D");
    Prop("P", "M", "D");
    // A view record for "M" only. The property copy is expected to carry its 123 and 7 over to
    // "Q".
    CVLXSetting record;
    record.SetMaxFrame(123);
    record.SetMinFrame(7);
    dlg.Document().Settings().SetAt("M", record);
    fill = [](CDialog& c, ModelHost& m) {
        m.texts[CDuplicateDlg::IDC_NAME] = "Q";
        c.Notify(IDOK, BN_CLICKED);
    };
    Run([&](CVostrelDlg& d) {
        Click(D::IDC_PROP_COPY);  // the whole property: the box is on by default
        ASSERT_TRUE(pm->HasProp("Q") && pm->HasMoverDesc("Q") && pm->HasMTCData("Q") && pm->HasDrawerDesc("Q"))
            << host.LastBox();
        EXPECT_EQ(Names(pm->GetProp("Q"), true), "Q");
        EXPECT_EQ(Names(pm->GetProp("Q"), false), "Q");
        EXPECT_STREQ(pm->GetMoverDesc("Q")->GetTimeChartName().GetText(), "Q");
        ASSERT_TRUE(d.Document().Settings().Contains("Q"));
        EXPECT_EQ(d.Document().Settings().Find("Q").GetMaxFrame(), 123);
        EXPECT_EQ(d.Document().Settings().Find("Q").GetMinFrame(), 7);
        // A mover that was never shown has no record: its copy gets the new-mover one.
        ASSERT_FALSE(d.Document().Settings().Contains("Lone"));
        // Clears the property selection, so the mover combo is picked by itself and the copy acts
        // on "Lone" alone.
        host.sels[D::IDC_PROP] = -1;
        d.Notify(D::IDC_PROP, LBN_SELCHANGE);
        ASSERT_TRUE(host.Select(D::IDC_MOVER, "Lone"));
        fill = [](CDialog& c, ModelHost& m) {
            m.texts[CDuplicateDlg::IDC_NAME] = "Lone2";
            c.Notify(IDOK, BN_CLICKED);
        };
        Click(D::IDC_MOVER_COPY);
        ASSERT_TRUE(d.Document().Settings().Contains("Lone2")) << host.LastBox();
        const CVLXSetting& copy = d.Document().Settings().Find("Lone2");
        // A mover with no record of its own gets the new-mover settings: 600 as the last frame and
        // a matrix that is not all zero.
        EXPECT_EQ(copy.GetMaxFrame(), 600);
        EXPECT_NE(copy.GetTransformMatrix()._44, 0.0f) << "no zeroed matrix";
    });
}

TEST_F(MainWindowModel, DeletesAndRenamesLeaveOrCarryTheLinksAsTheyShould)
{
    Mover("A", "C");
    Mover("B", "C");
    Drawer("D");
    Drawer("E");
    Prop("P", "A", "D");
    Prop("R", "B", "E");
    Run([&](CVostrelDlg& d) {
        Pick(D::IDC_PROP, "P");
        // Deletes "A" itself. P's link to "A" is expected to remain, and no other mover takes its
        // place.
        Click(D::IDC_MOVER_DELETE);
        EXPECT_FALSE(pm->HasMoverDesc("A"));
        EXPECT_EQ(host.Selected(D::IDC_MOVER), "");
        EXPECT_EQ(Names(pm->GetProp("P"), true), "A") << "no neighbour taken; the link stays for the play to report";
        // A drawer renamed onto a taken name: the dialog refuses, the old drawer stays.
        fill = [](CDialog& c, ModelHost& m) {
            m.texts[CDrawerDescDlg::IDC_NAME] = "E";
            c.Notify(IDOK, BN_CLICKED);
            c.Notify(IDCANCEL, BN_CLICKED);
        };
        Click(D::IDC_DRAWER_CHANGE);
        EXPECT_TRUE(pm->HasDrawerDesc("D"));
        EXPECT_STREQ(pm->GetDrawerDesc("D")->GetPatternName().GetText(), "Ball");
        // A drawer renamed: the properties that drew with it follow.
        fill = [](CDialog& c, ModelHost& m) {
            m.texts[CDrawerDescDlg::IDC_NAME] = "Body";
            c.Notify(IDOK, BN_CLICKED);
        };
        Click(D::IDC_DRAWER_CHANGE);
        EXPECT_FALSE(pm->HasDrawerDesc("D"));
        EXPECT_EQ(Names(pm->GetProp("P"), false), "Body");
        EXPECT_EQ(host.Selected(D::IDC_DRAWER), "Body");
        // A property renamed: the replicators that spawn it follow.
        CGMTCData* chart = pm->GetMTCData("C");
        const float floats[REPLICATOR_FLOAT_COUNT] = {};
        // A replicator in chart "C" that names property "R". Renaming "R" is expected to rewrite
        // this string to "R2".
        chart->AddComSet(CGFrameDesc(), CGComSet::CreateReplicatorComponent(1, 1, 1, 0, 9, -1, -1, "R", floats, FALSE,
                                                                            FALSE, "se"));
        Pick(D::IDC_PROP, "R");
        fill = [](CDialog& c, ModelHost& m) {
            m.texts[CPropDlg::IDC_NAME] = "R2";
            c.Notify(IDOK, BN_CLICKED);
        };
        Click(D::IDC_PROP_CHANGE);
        EXPECT_TRUE(pm->HasProp("R2"));
        EXPECT_FALSE(pm->HasProp("R"));
        EXPECT_STREQ(chart->GetComSet(0)->GetString(0).GetText(), "R2");
        // The renamed property keeps its mover link "B".
        EXPECT_EQ(Names(pm->GetProp("R2"), true), "B");
        EXPECT_EQ(d.Document().IsModified(), 1);
    });
}
