// The message boxes of the dialog programs: a dialog of the layer's own.
// GTK's message dialog grows with its text past the screen and does not break
// a word that offers no place to break (a long file name); this one, like the
// game's box, stays within three quarters of the screen each way. Its text is
// broken at each line end ("\r\n" or "\n") and into lines that fit, a word
// too long for a line between two characters; a text that still does not fit
// is cut after the last line that does, which ends in a mark (…), and is
// printed whole on standard error when the box shows.
#include "platform/ui/UiInternal.h"

#include <wx/display.h>
#include <wx/msgdlg.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kTextBorder = 18;    // around the text
constexpr int kButtonBorder = 12;  // below and beside the buttons
constexpr int kButtonGap = 6;
constexpr const char kCutMark[] = "\xE2\x80\xA6";  // the ellipsis in UTF-8
constexpr size_t kPiece = 2048;  // bytes of a paragraph laid out at once

// Widths as the label draws them: its own face, through Pango.
class LineMeasure {
public:
    explicit LineMeasure(GtkWidget* label) : m_layout(gtk_widget_create_pango_layout(label, nullptr)) {}
    ~LineMeasure() { g_object_unref(m_layout); }
    LineMeasure(const LineMeasure&) = delete;
    LineMeasure& operator=(const LineMeasure&) = delete;

    // The first `most` lines of the text, none wider than width: broken where
    // the text allows (a space, a character of a script written without
    // spaces), a word longer than a line between two characters; the space a
    // line breaks at is left out. A paragraph is laid out a piece at a time:
    // Pango's time grows with the square of a word's length (12 s for a path
    // of 65,000 bytes), and only what the box can show is needed.
    std::vector<std::string> Break(const std::string& text, int width, size_t most)
    {
        pango_layout_set_width(m_layout, width * PANGO_SCALE);
        pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
        std::vector<std::string> lines;
        for (size_t start = 0;;) {
            const size_t end = std::min(text.find('\n', start), text.size());
            for (size_t from = start;;) {
                size_t to = std::min(end, from + kPiece);
                while (to < end && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80) ++to;
                pango_layout_set_text(m_layout, text.data() + from, static_cast<int>(to - from));
                size_t next = to;
                GSList* const first = pango_layout_get_lines_readonly(m_layout);
                for (GSList* l = first; l && lines.size() < most; l = l->next) {
                    const auto* line = static_cast<const PangoLayoutLine*>(l->data);
                    const size_t at = from + static_cast<size_t>(line->start_index);
                    // A piece's last line may go on in the next piece.
                    if (to < end && !l->next && l != first) {
                        next = at;
                        break;
                    }
                    std::string shown = text.substr(at, static_cast<size_t>(line->length));
                    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
                    lines.push_back(std::move(shown));
                }
                if (lines.size() >= most) return lines;
                if (to == end) break;
                from = next;
            }
            if (end == text.size()) return lines;
            start = end + 1;
        }
    }

    int Width(const std::string& line)
    {
        pango_layout_set_width(m_layout, -1);
        pango_layout_set_text(m_layout, line.data(), static_cast<int>(line.size()));
        int width = 0;
        pango_layout_get_pixel_size(m_layout, &width, nullptr);
        return width;
    }

    // The line shortened by whole characters until it holds the mark after
    // it within width.
    std::string WithCutMark(std::string line, int width)
    {
        while (!line.empty() && Width(line + kCutMark) > width) {
            do line.pop_back();
            while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80);
        }
        return line + kCutMark;
    }

private:
    PangoLayout* m_layout;
};

// The text with each line end a "\n": "\r\n" (the Windows texts of the
// programs) is one break, as is a "\r" alone. Pango would end a paragraph at
// the "\r" and lay out an empty line before the "\n".
std::string WithLineFeeds(std::string text)
{
    for (size_t at = 0; (at = text.find('\r', at)) != std::string::npos;) {
        if (at + 1 < text.size() && text[at + 1] == '\n') text.erase(at, 1);
        else text[at++] = '\n';
    }
    return text;
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text.append(i ? "\n" : "").append(lines[i]);
    return text;
}

class MessageBox : public wxMessageDialogBase {
public:
    MessageBox(wxWindow* parent, const std::string& text, const std::string& caption, long style)
        : wxMessageDialogBase(parent, ui::W(text), ui::W(caption), style)
    {
        Create(m_parent, wxID_ANY, m_caption);
        wxTopLevelWindow::SetTitle(m_caption);
        m_label = new wxStaticText(this, wxID_ANY, wxString());
        // The lines are broken here; the label keeps them as they are.
        gtk_label_set_line_wrap(GTK_LABEL(m_label->GetHandle()), FALSE);

        // The buttons in the toolkit's order, the one that Return presses last.
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->AddStretchSpacer();
        wxButton* main = nullptr;
        auto add = [&](int id) {
            auto* b = new wxButton(this, id);
            buttons->Add(b, 0, wxLEFT, kButtonGap);
            main = b;
        };
        if (style & wxCANCEL) add(wxID_CANCEL);
        if (style & wxYES_NO) {
            add(wxID_NO);
            add(wxID_YES);
        } else {
            add(wxID_OK);
        }
        main->SetDefault();
        main->SetFocus();

        auto* all = new wxBoxSizer(wxVERTICAL);
        all->Add(m_label, 1, wxALL, kTextBorder);
        all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kButtonBorder);
        SetSizer(all);
        Fill(text);

        Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { EndModal(e.GetId()); });
        // As GTK's dialog: Escape and the window's close cancel, whatever the buttons.
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
            if (e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers()) EndModal(wxID_CANCEL);
            else e.Skip();
        });
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
            if (IsModal()) EndModal(wxID_CANCEL);
            else e.Skip();
        });
        Bind(wxEVT_SHOW, [this, text, caption](wxShowEvent& e) {
            // What the box cannot show of its text is on standard error.
            if (e.IsShown() && m_cut && !m_printed) {
                m_printed = true;
                fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
            }
            e.Skip();
        });
    }

private:
    // Lays the text out in the label and sizes the box around it, within
    // three quarters of the display each way.
    void Fill(const std::string& text)
    {
        const int index = wxDisplay::GetFromWindow(m_parent ? m_parent : this);
        const wxRect screen = wxDisplay(static_cast<unsigned>(index == wxNOT_FOUND ? 0 : index)).GetClientArea();
        const int maxWidth = screen.width * 3 / 4, maxHeight = screen.height * 3 / 4;
        LineMeasure measure(static_cast<GtkWidget*>(m_label->GetHandle()));
        const int textWidth = std::max(maxWidth - 2 * kTextBorder, 1);
        // The lines there is room for beside the buttons, each as tall as a
        // line of the label's face.
        m_label->SetLabelText("X");
        GetSizer()->SetSizeHints(this);
        const int lineHeight = std::max(m_label->GetBestSize().y, 1);
        const size_t room = static_cast<size_t>(std::max((maxHeight - GetSize().y) / lineHeight + 1, 1));
        std::vector<std::string> lines = measure.Break(WithLineFeeds(ui::U(ui::W(text))), textWidth, room + 1);
        if (lines.empty()) lines.emplace_back();
        // A line in another face (a fallback's, for Japanese) may be taller:
        // one line less until the box fits.
        for (size_t shown = std::min(lines.size(), room);; --shown) {
            std::vector<std::string> laid(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(shown));
            m_cut = shown < lines.size();
            if (m_cut) laid.back() = measure.WithCutMark(laid.back(), textWidth);
            m_label->SetLabelText(ui::W(Join(laid)));
            GetSizer()->SetSizeHints(this);
            if (GetSize().y <= maxHeight || shown == 1) break;
        }
        CentreOnParent();
    }

    wxStaticText* m_label;
    bool m_cut = false, m_printed = false;
};

}  // namespace

namespace ui {

int showMessageBox(wxWindow* parent, const std::string& text, const std::string& caption, UINT type)
{
    long style = wxCENTRE;
    switch (type & 0x0F) {
    case MB_OKCANCEL: style |= wxOK | wxCANCEL; break;
    case MB_YESNO: style |= wxYES_NO; break;
    case MB_YESNOCANCEL: style |= wxYES_NO | wxCANCEL; break;
    default: style |= wxOK; break;
    }
    switch (type & 0xF0) {
    case MB_ICONERROR: style |= wxICON_ERROR; break;
    case MB_ICONQUESTION: style |= wxICON_QUESTION; break;
    case MB_ICONEXCLAMATION: style |= wxICON_WARNING; break;
    case MB_ICONINFORMATION: style |= wxICON_INFORMATION; break;
    default: style |= wxICON_NONE; break;
    }
    MessageBox box(parent, text, caption, style);
    switch (box.ShowModal()) {
    case wxID_OK: return IDOK;
    case wxID_YES: return IDYES;
    case wxID_NO: return IDNO;
    default: return IDCANCEL;
    }
}

}  // namespace ui
