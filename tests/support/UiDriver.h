// Drives modal dialogs from a test the way a user would: every modal dialog
// passes a hook first; message boxes are recorded and answered (or shown),
// other dialogs get a scripted action once their modal loop runs.
#pragma once
#include "platform/ui/App.h"

#include <wx/wx.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace uidriver {

inline std::string U(const wxString& s)
{
    wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}

// Starts the toolkit once for the test program.
inline bool ensureUi()
{
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    // A failed toolkit assertion fails the case; its own modal box would wait
    // for a click that never comes.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        ADD_FAILURE_AT(file.utf8_str().data(), line)
            << "toolkit assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
            << msg.utf8_str().data();
    });
    return UiInitialize(1, argv);
}

struct Box {
    std::string text, caption;
    long style;
};

class DialogDriver : public wxModalDialogHook {
public:
    std::vector<Box> boxes;
    std::vector<std::string> entered;  // titles of the dialogs that were run
    std::function<int(const Box&)> answer = [](const Box&) { return int(wxID_OK); };
    // The boxes that `show` picks go onto the display, where `shown` looks at
    // them and answers them; `answer` answers the others at once.
    std::function<bool(const Box&)> show;
    std::function<void(wxMessageDialogBase*)> shown;
    std::map<std::string, std::function<void(wxDialog*)>> actions;  // by title
    std::function<void(wxDialog*)> otherwise;  // for a dialog whose title has no action

    DialogDriver() { Register(); }

protected:
    int Enter(wxDialog* d) override
    {
        if (auto* m = dynamic_cast<wxMessageDialogBase*>(d)) {
            boxes.push_back({U(m->GetMessage()), U(m->GetCaption()), m->GetMessageDialogStyle()});
            if (!show || !shown || !show(boxes.back())) return answer(boxes.back());
            wxTheApp->CallAfter([this, m] { shown(m); });
            return wxID_NONE;
        }
        // A file chooser passes the hook twice on its way in: act once.
        if (std::find(open.begin(), open.end(), d) != open.end()) return wxID_NONE;
        open.push_back(d);
        std::string title = U(d->GetTitle());
        entered.push_back(title);
        auto it = actions.find(title);
        auto action = it != actions.end() ? it->second : otherwise;
        if (action) wxTheApp->CallAfter([action, d]() { action(d); });
        return wxID_NONE;
    }
    void Exit(wxDialog* d) override { open.erase(std::remove(open.begin(), open.end(), d), open.end()); }

private:
    std::vector<wxDialog*> open;  // dialogs entered and not yet gone
};

// Clicks a button as a user would: only an enabled, shown button reacts.
inline bool click(wxWindow* top, int wxid)
{
    wxWindow* w = top->FindWindow(wxid);
    if (!w || !w->IsEnabled() || !w->IsShownOnScreen()) return false;
    wxCommandEvent e(wxEVT_BUTTON, wxid);
    e.SetEventObject(w);
    w->ProcessWindowEvent(e);
    return true;
}

inline void type(wxWindow* top, int wxid, const std::string& utf8)
{
    if (auto* t = dynamic_cast<wxTextCtrl*>(top->FindWindow(wxid))) t->SetValue(wxString::FromUTF8(utf8.c_str()));
}

inline void check(wxWindow* top, int wxid, bool on)
{
    if (auto* c = dynamic_cast<wxCheckBox*>(top->FindWindow(wxid))) {
        if (!c->IsEnabled()) return;
        c->SetValue(on);
        wxCommandEvent e(wxEVT_CHECKBOX, wxid);
        e.SetEventObject(c);
        e.SetInt(on);
        c->ProcessWindowEvent(e);
    }
}

inline std::string label(wxWindow* top, int wxid)
{
    wxWindow* w = top->FindWindow(wxid);
    if (auto* c = dynamic_cast<wxControl*>(w)) return U(c->GetLabelText());
    return std::string();
}

}  // namespace uidriver
