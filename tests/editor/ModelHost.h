// A model of a dialog's controls for the editor's tests without a display:
// texts, checks, entries with their data and selection, enabling, message
// boxes recorded and answered by a script, child dialogs run on their own
// models by a script, and tab pages on models of their own.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "platform/ui/Dialog.h"

namespace editortest {

struct ModelHost : CDataExchangeHost {
    struct Box {
        std::string text, caption;  // code page 932, "\r\n" kept
        UINT type;
    };
    std::map<int, std::string> texts;
    std::map<int, int> checks, sels;
    std::map<int, std::vector<std::string>> items;
    std::map<int, std::vector<intptr_t>> data;
    std::map<int, bool> enabled;
    std::set<int> sorted;  // ids whose entries keep the sorted order
    std::vector<std::string> exchangeMessages;  // code page 932
    std::vector<Box> boxes;
    std::function<int(const Box&)> answer = [](const Box&) { return int(IDOK); };
    // Runs a child dialog: by default it is cancelled.
    std::function<int(CDialog&)> child = [](CDialog&) { return int(IDCANCEL); };
    std::string title;
    int focused = 0;
    std::vector<std::unique_ptr<ModelHost>> pages;

    static std::string Cp(const std::string& utf8)
    {
        std::string out;
        Utf8ToCp932(utf8, out);
        return out;
    }

    std::string GetItemText(int id) override { return texts[id]; }
    void SetItemText(int id, const std::string& t) override { texts[id] = t; }
    int GetItemCheck(int id) override { return checks[id]; }
    void SetItemCheck(int id, int s) override { checks[id] = s; }
    void FocusItem(int id) override { focused = id; }
    bool AttachItem(int, CWnd&) override { return true; }
    void ShowExchangeMessage(const std::string& t) override { exchangeMessages.push_back(Cp(t)); }
    int GetItemSel(int id) override
    {
        auto it = sels.find(id);
        return it == sels.end() ? -1 : it->second;
    }
    void SetItemSel(int id, int i) override
    {
        // Radio groups have no entries: any index stands.
        auto it = items.find(id);
        if (it != items.end() && (i < 0 || i >= static_cast<int>(it->second.size()))) i = -1;
        sels[id] = i;
    }
    void SetItemStrings(int id, const std::vector<std::string>& v) override
    {
        items[id] = v;
        if (sorted.count(id)) SortDialogStrings(items[id]);
        data[id].assign(v.size(), 0);
        sels[id] = -1;
    }
    int GetItemCount(int id) override { return static_cast<int>(items[id].size()); }
    std::string GetItemString(int id, int i) override
    {
        auto& v = items[id];
        return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : std::string();
    }
    int AddItemString(int id, const std::string& t) override
    {
        return InsertItemString(id, sorted.count(id) ? SortedInsertIndex(*this, id, t) : GetItemCount(id), t);
    }
    int InsertItemString(int id, int i, const std::string& t) override
    {
        auto& v = items[id];
        auto& d = data[id];
        d.resize(v.size());
        if (i < 0 || i > static_cast<int>(v.size())) i = static_cast<int>(v.size());
        v.insert(v.begin() + i, t);
        d.insert(d.begin() + i, 0);
        if (auto it = sels.find(id); it != sels.end() && it->second >= i) ++it->second;
        return i;
    }
    void DeleteItemString(int id, int i) override
    {
        auto& v = items[id];
        if (i < 0 || i >= static_cast<int>(v.size())) return;
        v.erase(v.begin() + i);
        auto& d = data[id];
        if (i < static_cast<int>(d.size())) d.erase(d.begin() + i);
        if (auto it = sels.find(id); it != sels.end()) {
            if (it->second == i) it->second = -1;
            else if (it->second > i) --it->second;
        }
    }
    void SetItemData(int id, int i, intptr_t value) override
    {
        auto& d = data[id];
        d.resize(items[id].size());
        if (i >= 0 && i < static_cast<int>(d.size())) d[i] = value;
    }
    intptr_t GetItemData(int id, int i) override
    {
        auto& d = data[id];
        return i >= 0 && i < static_cast<int>(d.size()) ? d[i] : 0;
    }
    void EnableItem(int id, bool on) override { enabled[id] = on; }
    bool IsItemEnabled(int id) override { return !enabled.count(id) || enabled[id]; }
    void SetWindowTitle(const std::string& t) override { title = t; }
    int ShowMessageBox(const std::string& text, const std::string& caption, UINT type) override
    {
        boxes.push_back({Cp(text), Cp(caption), type});
        return answer(boxes.back());
    }
    int RunChildDialog(CDialog& dialog) override { return child(dialog); }
    CDataExchangeHost* CreatePageModel(int, const std::string&) override
    {
        pages.push_back(std::make_unique<ModelHost>());
        return pages.back().get();
    }

    // The selected entry's text in code page 932 ("" for none).
    std::string Selected(int id) { return Cp(GetItemString(id, GetItemSel(id))); }
    // Selects the entry that is exactly the code page 932 text; false when none is.
    bool Select(int id, const std::string& cp932)
    {
        const int i = FindDialogString(*this, id, Cp932ToUtf8(cp932));
        if (i < 0) return false;
        sels[id] = i;
        return true;
    }
    // The last box's text, or "".
    std::string LastBox() const { return boxes.empty() ? std::string() : boxes.back().text; }
};

// Runs a dialog on a model: OnInitDialog, then user; the result.
inline int RunModel(CDialog& dialog, ModelHost& model, const std::function<void(CDialog&)>& user)
{
    return dialog.RunOn(model, user);
}

}  // namespace editortest
