// The layout checks and pictures of tests/support/UiLayout.h, asked of GTK.
#include "tests/support/UiLayout.h"

#include "platform/Cp932.h"
#include "platform/ui/App.h"
#include "platform/ui/UiInternal.h"

#include <wx/wx.h>
#include <wx/display.h>
#include <wx/scrolwin.h>

#include <gtk/gtk.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace uilayout {

namespace {

GtkWidget* widgetOf(wxWindow* w) { return static_cast<GtkWidget*>(w->GetHandle()); }

std::string utf8(const wxString& s)
{
    const wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}

// A text in double quotes, appended: GCC 12 at -O3 warns falsely (-Wrestrict)
// about a literal plus a temporary string.
std::string quoted(const std::string& text)
{
    return std::string("\"").append(text).append("\"");
}

// An item by its text's first line and its id.
std::string describe(const DlgItem& it)
{
    const std::string text = it.text ? Cp932ToUtf8(it.text) : "";
    const std::string name = text.empty() ? "item" : quoted(text.substr(0, text.find('\n')));
    return name + " (id " + std::to_string(it.id) + ")";
}

std::string show(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// The template rectangle that the control takes: a drop-down's closed field.
wxRect templateRect(const DlgItem& it)
{
    return wxRect(it.x, it.y, it.cx, it.kind == DLG_COMBO ? std::min(it.cy, 12) : it.cy);
}

bool contains(const wxRect& outer, const wxRect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.GetRight() <= outer.GetRight() &&
           inner.GetBottom() <= outer.GetBottom();
}

struct Placed {
    const DlgItem* item;
    wxWindow* control;
    wxWindow* outer;  // the control, or the frame around a sunken static
    wxRect rect;      // the outer window in its window's unscrolled client pixels
};

wxRect unscrolledRect(wxWindow* w)
{
    wxRect r = w->GetRect();
    if (auto* s = dynamic_cast<wxScrolledWindow*>(w->GetParent())) r.SetPosition(s->CalcUnscrolledPosition(r.GetPosition()));
    return r;
}

// The height a wrapping label's lines take at width: a line break at the end
// of its text adds an empty line, which shows nothing.
int visibleHeight(wxWindow* label, const std::string& text, int width)
{
    const int height = ui::labelHeightForWidth(label, width);
    const size_t end = text.find_last_not_of('\n');
    const int empty = static_cast<int>(end == std::string::npos ? text.size() : text.size() - 1 - end);
    const int lines = pango_layout_get_line_count(gtk_label_get_layout(GTK_LABEL(widgetOf(label))));
    if (empty == 0 || lines <= empty) return height;
    return height - empty * height / lines; // the lines of one face are equally tall
}

void checkText(const Placed& p, std::vector<std::string>& faults)
{
    const DlgItem& it = *p.item;
    const wxSize size = p.control->GetSize();
    if (it.kind == DLG_STATIC) {
        const std::string text = utf8(static_cast<wxStaticText*>(p.control)->GetLabel());
        if (text.empty()) return;
        const bool oneLine = gtk_label_get_ellipsize(GTK_LABEL(widgetOf(p.control))) != PANGO_ELLIPSIZE_NONE;
        const int height = oneLine ? ui::naturalHeight(p.control) : visibleHeight(p.control, text, size.x);
        if (height > size.y)
            faults.push_back(describe(it) + " shows \"" + text + "\" " + std::to_string(height) +
                             " pixels tall in a rectangle of " + std::to_string(size.y));
        const bool ownText = it.text && text == Cp932ToUtf8(it.text);
        if (oneLine && ownText && ui::naturalWidth(p.control) > size.x)
            faults.push_back(describe(it) + " is " + std::to_string(ui::naturalWidth(p.control)) +
                             " pixels wide in a rectangle of " + std::to_string(size.x));
        return;
    }
    const bool labelled = it.kind == DLG_BUTTON || it.kind == DLG_DEFBUTTON || it.kind == DLG_CHECKBOX ||
                          it.kind == DLG_RADIO;
    if (labelled && ui::naturalWidth(p.control) > size.x)
        faults.push_back(describe(it) + " needs " + std::to_string(ui::naturalWidth(p.control)) +
                         " pixels for its label and has " + std::to_string(size.x));
    const bool oneLine = labelled || it.kind == DLG_COMBO || (it.kind == DLG_EDIT && !(it.style & DLG_MULTILINE));
    if (oneLine && size.y < ui::minimumHeight(p.control))
        faults.push_back(describe(it) + " is " + std::to_string(size.y) + " pixels tall; the toolkit needs " +
                         std::to_string(ui::minimumHeight(p.control)));
    // Closed, a drop-down is as tall as the toolkit draws it with its entries.
    auto* items = dynamic_cast<wxItemContainer*>(p.control);
    if (it.kind == DLG_COMBO && items && !items->IsEmpty() && size.y != ui::naturalHeight(p.control))
        faults.push_back(describe(it) + " is " + std::to_string(size.y) + " pixels tall closed; the toolkit draws " +
                         std::to_string(ui::naturalHeight(p.control)));
}

}  // namespace

bool WaitFor(const std::function<bool()>& done)
{
    wxStopWatch waited;
    while (!done()) {
        if (waited.Time() > 60000) return false;
        UiPumpMessages();
        gdk_display_sync(gdk_display_get_default());
        wxMilliSleep(10);
    }
    return true;
}

namespace {

// Where every window below top stands and how large it is: a layout that
// still moves (a resize or a scroll the frame clock has not run yet) changes it.
void layoutOf(wxWindow* w, std::vector<int>& out)
{
    const wxRect r = w->GetRect();
    out.insert(out.end(), {r.x, r.y, r.width, r.height});
    for (wxWindow* child : w->GetChildren()) layoutOf(child, out);
}

}  // namespace

bool WaitShown(wxWindow* top)
{
    // The theme's transitions (a check mark fading in, a control coming
    // back from grey) would show half done in a picture.
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
    // The caret shows or not as the focus happens to arrive: the pictures
    // leave it out, so that two runs give the same pixels.
    static bool noCaret = false;
    if (!noCaret) {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(css, "entry, text { caret-color: transparent; }", -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
        g_object_unref(css);
        noCaret = true;
    }
    auto ready = [top] {
        GtkWidget* w = widgetOf(top);
        return gtk_widget_get_mapped(w) && gtk_widget_get_window(w) && gdk_window_is_viewable(gtk_widget_get_window(w));
    };
    if (!WaitFor(ready)) return false;
    // Let the sizes settle and the controls paint: the layout has to stay
    // the same over several rounds of the toolkit, however slow each round is.
    std::vector<int> last;
    int same = 0;
    return WaitFor([&] {
        std::vector<int> now;
        layoutOf(top, now);
        same = now == last ? same + 1 : 0;
        last = std::move(now);
        return same >= 5;
    });
}

std::vector<std::string> ControlFaults(CDialog& dlg)
{
    const DlgTemplate& t = dlg.GetTemplate();
    std::vector<Placed> placed;
    for (size_t i = 0; i < t.items.size(); ++i) {
        wxWindow* control = dlg.GetItemWindow(i);
        if (!control) continue;
        const DlgItem& it = t.items[i];
        wxWindow* outer = (it.kind == DLG_STATIC && (it.style & DLG_SUNKEN)) ? control->GetParent() : control;
        placed.push_back({&it, control, outer, unscrolledRect(outer)});
    }
    std::vector<std::string> faults;
    for (const Placed& p : placed) {
        wxWindow* window = p.outer->GetParent();
        const wxRect inside(wxPoint(0, 0), window->GetVirtualSize());
        if (!contains(inside, p.rect))
            faults.push_back(describe(*p.item) + " at " + show(p.rect) + " lies outside its window of " +
                             show(inside));
        checkText(p, faults);
    }
    for (size_t a = 0; a < placed.size(); ++a) {
        for (size_t b = a + 1; b < placed.size(); ++b) {
            const Placed& p = placed[a];
            const Placed& q = placed[b];
            if (p.outer->GetParent() != q.outer->GetParent()) continue;
            const wxRect tp = templateRect(*p.item), tq = templateRect(*q.item);
            if (!tp.Intersects(tq) && p.rect.Intersects(q.rect))
                faults.push_back(describe(*p.item) + " at " + show(p.rect) + " overlaps " + describe(*q.item) +
                                 " at " + show(q.rect));
            // A group box holds in pixels what it holds in the template.
            for (const auto& [box, inner] : {std::pair(&p, &q), std::pair(&q, &p)}) {
                if (box->item->kind == DLG_GROUPBOX && contains(templateRect(*box->item), templateRect(*inner->item)) &&
                    !contains(box->rect, inner->rect))
                    faults.push_back(describe(*inner->item) + " at " + show(inner->rect) + " sticks out of " +
                                     describe(*box->item) + " at " + show(box->rect));
            }
        }
    }
    return faults;
}

namespace {

// A window's frame on the display, and the display's room for windows; false
// when the window is not on it.
bool placeOf(wxTopLevelWindow* top, wxRect& outer, wxRect& screen)
{
    GdkWindow* window = gtk_widget_get_window(widgetOf(top));
    if (!window) return false;
    GdkRectangle frame{};
    gdk_window_get_frame_extents(window, &frame);
    outer = wxRect(frame.x, frame.y, frame.width, frame.height);
    const int index = wxDisplay::GetFromWindow(top);
    screen = wxDisplay(static_cast<unsigned>(index == wxNOT_FOUND ? 0 : index)).GetClientArea();
    return true;
}

}  // namespace

std::vector<std::string> WindowFaults(wxTopLevelWindow* top, int width, int height)
{
    std::vector<std::string> faults;
    wxRect outer, screen;
    if (!placeOf(top, outer, screen)) return {"the window is not on the display"};
    const std::string name = quoted(utf8(top->GetTitle()));
    if (outer.width > width || outer.height > height)
        faults.push_back(name + " is " + show(outer) + ", larger than " + std::to_string(width) + "x" +
                         std::to_string(height));
    if (!contains(screen, outer)) faults.push_back(name + " at " + show(outer) + " is not inside the display " + show(screen));
    return faults;
}

namespace {

// The programs' limits on the 1024 x 768 screen.
constexpr int kDialogHeight = 720;
constexpr int kMainWindowWidth = 1024, kMainWindowHeight = 740;

}  // namespace

std::vector<std::string> ProgramWindowFaults(wxTopLevelWindow* top)
{
    std::vector<std::string> faults;
    GdkWindow* window = gtk_widget_get_window(widgetOf(top));
    if (!window) return {"the window is not on the display"};
    GdkRectangle frame{};
    gdk_window_get_frame_extents(window, &frame);
    const std::string name = quoted(utf8(top->GetTitle()));
    auto* mainWindow = dynamic_cast<wxFrame*>(top);
    if (mainWindow && (frame.width > kMainWindowWidth || frame.height > kMainWindowHeight))
        faults.push_back(name + " is " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                         " with its menu bar, larger than " + std::to_string(kMainWindowWidth) + "x" +
                         std::to_string(kMainWindowHeight));
    if (!mainWindow && frame.height > kDialogHeight)
        faults.push_back(name + " is " + std::to_string(frame.height) + " pixels tall, more than " +
                         std::to_string(kDialogHeight) + " (no room for a title bar)");
    for (wxWindow* child : top->GetChildren()) {
        auto* area = dynamic_cast<wxScrolledWindow*>(child);
        if (!area) continue;
        const wxSize content = area->GetVirtualSize(), shown = area->GetClientSize();
        if (content.x > shown.x || content.y > shown.y)
            faults.push_back(name + " scrolls: its content is " + std::to_string(content.x) + "x" +
                             std::to_string(content.y) + " in a client area of " + std::to_string(shown.x) + "x" +
                             std::to_string(shown.y));
    }
    return faults;
}

std::vector<std::string> IconFaults(wxTopLevelWindow* top, const std::string& picture)
{
    wxImage painted;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!painted.LoadFile(wxString::FromUTF8(picture.c_str()), wxBITMAP_TYPE_PNG)) return {"no picture " + picture};
    std::vector<std::string> faults;
    const wxIconBundle icons = top->GetIcons();
    for (int size : {16, 32}) {
        const wxIcon icon = icons.GetIcon(wxSize(size, size), wxIconBundle::FALLBACK_NONE);
        if (!icon.IsOk()) {
            faults.push_back("no icon of " + std::to_string(size) + " pixels");
            continue;
        }
        wxBitmap bitmap;
        bitmap.CopyFromIcon(icon);
        const wxImage shown = bitmap.ConvertToImage();
        const wxImage want = painted.Scale(shown.GetWidth(), shown.GetHeight(), wxIMAGE_QUALITY_HIGH);
        int differ = 0;
        for (int y = 0; y < shown.GetHeight(); ++y)
            for (int x = 0; x < shown.GetWidth(); ++x) {
                if (want.HasAlpha() && want.GetAlpha(x, y) < 255) continue; // blended edges round differently
                if (std::abs(shown.GetRed(x, y) - want.GetRed(x, y)) > 2 ||
                    std::abs(shown.GetGreen(x, y) - want.GetGreen(x, y)) > 2 ||
                    std::abs(shown.GetBlue(x, y) - want.GetBlue(x, y)) > 2)
                    ++differ;
            }
        if (differ > 0)
            faults.push_back("the icon of " + std::to_string(size) + " pixels is not " + picture + " (" +
                             std::to_string(differ) + " pixels differ)");
    }
    return faults;
}

namespace {

gboolean countDraw(GtkWidget*, cairo_t*, gpointer draws)
{
    ++*static_cast<int*>(draws);
    return FALSE;
}

}  // namespace

std::string SaveShot(wxWindow* top, const std::string& name)
{
    GtkWidget* widget = widgetOf(top);
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window) return "";
    // The picture is read back from the X server: what a closed dialog left
    // there, or a change the frame clock has not painted yet, would show.
    // The whole window is painted anew first, and a round more lets the
    // paint reach the server.
    int draws = 0;
    const gulong handler = g_signal_connect_after(widget, "draw", G_CALLBACK(countDraw), &draws);
    gtk_widget_queue_draw(widget);
    const bool painted = WaitFor([&draws] { return draws > 0; });
    g_signal_handler_disconnect(widget, handler);
    if (!painted) return "";
    int rounds = 0;
    WaitFor([&rounds] { return ++rounds > 2; });
    const int w = gdk_window_get_width(window), h = gdk_window_get_height(window);
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(window, 0, 0, w, h);
    if (!pixbuf) return "";
    wxImage image(w, h, false);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf), channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const guchar* px = pixels + y * stride + x * channels;
            image.SetRGB(x, y, px[0], px[1], px[2]);
        }
    g_object_unref(pixbuf);
    // Kept in full colour: a palette chosen for the whole picture would let a
    // part left out of the comparison (this machine's folders) shift the
    // colours everywhere else.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    std::filesystem::create_directories(MZ_SHOT_DIR);
    const std::string path = std::string(MZ_SHOT_DIR) + "/" + name + ".png";
    return image.SaveFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG) ? path : "";
}

namespace {

std::string g_references;

// A channel may differ by this much (text drawn a shade lighter or darker)...
constexpr int kChannelTolerance = 16;
// ...and this share of a picture's pixels may differ beyond it. Under Xvfb the
// same fonts render the same pixels run after run (no animation, no caret):
// two runs of every window give the same picture. The share leaves room for a
// few stray pixels and still catches one character more or less (some forty
// pixels of a glyph) in the smallest window, the About box.
constexpr double kShareTolerance = 0.0005;

bool readPng(const std::string& path, wxImage& image)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxLogNull quiet;
    return std::filesystem::exists(path) && image.LoadFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG);
}

}  // namespace

void SetReferenceFolder(const std::string& folder) { g_references = folder; }

std::vector<std::string> CompareWithReference(const std::string& path, const std::string& name,
                                              const std::vector<wxRect>& leftOut)
{
    const std::string reference = g_references + "/" + name + ".png";
    wxImage want, got;
    if (!readPng(path, got)) return {"no picture of \"" + name + "\" at " + path};
    const std::string leave = "; the new picture is " + path + ", the reviewed one " + reference;
    if (!readPng(reference, want)) return {"\"" + name + "\" has no reviewed picture" + leave};
    if (want.GetSize() != got.GetSize())
        return {"\"" + name + "\" is " + std::to_string(got.GetWidth()) + "x" + std::to_string(got.GetHeight()) +
                ", its reviewed picture " + std::to_string(want.GetWidth()) + "x" + std::to_string(want.GetHeight()) +
                leave};
    const unsigned char* a = got.GetData();
    const unsigned char* b = want.GetData();
    const size_t pixels = static_cast<size_t>(got.GetWidth()) * static_cast<size_t>(got.GetHeight());
    size_t differ = 0;
    const int width = got.GetWidth();
    auto compared = [&leftOut, width](size_t i) {
        const wxPoint at(static_cast<int>(i % width), static_cast<int>(i / width));
        return std::none_of(leftOut.begin(), leftOut.end(), [&at](const wxRect& r) { return r.Contains(at); });
    };
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3 && compared(i); ++c)
            if (std::abs(int(a[i * 3 + c]) - int(b[i * 3 + c])) > kChannelTolerance) {
                ++differ;
                break;
            }
    const double share = static_cast<double>(differ) / static_cast<double>(pixels);
    if (share <= kShareTolerance) return {};
    return {"\"" + name + "\": " + std::to_string(share * 100.0) + "% of the pixels differ from its reviewed picture" +
            leave};
}

bool PressKeys(wxWindow* top, const std::vector<std::string>& keys)
{
    GdkWindow* window = gtk_widget_get_window(widgetOf(top));
    if (!window || !GDK_IS_X11_WINDOW(window)) return false;
    std::string command = "xdotool windowfocus --sync " + std::to_string(GDK_WINDOW_XID(window));
    for (const std::string& key : keys) command += " keydown " + key + " sleep 0.05 keyup " + key;
    return std::system(command.c_str()) == 0;
}

bool AnswerBox(wxTopLevelWindow* box, const std::vector<std::string>& keys)
{
    GtkWidget* widget = widgetOf(box);
    const bool pressed = PressKeys(box, keys);
    if (pressed && WaitFor([widget] { return !gtk_widget_get_visible(widget); })) return true;
    if (auto* dialog = dynamic_cast<wxDialog*>(box); dialog && dialog->IsModal()) dialog->EndModal(wxID_OK);
    return false;
}

CDialog* Innermost() { return ui::running().empty() ? nullptr : ui::running().back(); }

namespace {

// compare: whether the picture is compared, and without which rectangles.
std::vector<std::string> inspectShown(wxTopLevelWindow* top, const std::string& name, bool compare,
                                      const std::vector<wxRect>& leftOut = {})
{
    std::vector<std::string> faults = WindowFaults(top);
    for (std::string& f : ProgramWindowFaults(top)) faults.push_back(std::move(f));
    const std::string path = SaveShot(top, name);
    if (path.empty()) {
        faults.push_back("no picture of \"" + name + "\"");
    } else if (compare && !g_references.empty()) {
        for (std::string& f : CompareWithReference(path, name, leftOut)) faults.push_back(std::move(f));
    }
    return faults;
}

}  // namespace

std::vector<std::string> InspectNative(wxTopLevelWindow* top, const std::string& name)
{
    if (!WaitShown(top)) return {"\"" + name + "\" never showed"};
    // The toolkit sizes its own windows as they map, and the layer fits them
    // to the display afterwards, one layout later: a fault is what remains.
    WaitFor([top] { return WindowFaults(top).empty() && ProgramWindowFaults(top).empty(); });
    return inspectShown(top, name, false);
}

std::vector<std::string> Inspect(CDialog& dlg, const std::string& name, const std::vector<int>& varying)
{
    auto* top = dynamic_cast<wxTopLevelWindow*>(dlg.GetSafeWnd());
    if (!top) return {"\"" + name + "\" has no window"};
    if (!WaitShown(top)) return {"\"" + name + "\" never showed"};
    std::vector<wxRect> leftOut;
    for (int id : varying)
        if (wxWindow* w = top->FindWindow(id))
            leftOut.push_back(wxRect(w->GetScreenPosition() - top->GetScreenPosition(), w->GetSize()));
    std::vector<std::string> faults = inspectShown(top, name, true, leftOut);
    for (std::string& f : ControlFaults(dlg)) faults.push_back(std::move(f));
    return faults;
}

namespace {

// The mapped labels of a window's text (not those of its buttons) and its
// buttons, in the order the toolkit holds them.
struct BoxWidgets {
    std::vector<GtkWidget*> labels, buttons;
    bool inButton = false;
};

void collectBoxWidgets(GtkWidget* w, gpointer data)
{
    auto& found = *static_cast<BoxWidgets*>(data);
    if (!gtk_widget_get_mapped(w)) return;
    const bool button = GTK_IS_BUTTON(w);
    if (button) found.buttons.push_back(w);
    else if (GTK_IS_LABEL(w) && !found.inButton) found.labels.push_back(w);
    if (!GTK_IS_CONTAINER(w)) return;
    const bool was = found.inButton;
    found.inButton = was || button;
    gtk_container_forall(GTK_CONTAINER(w), collectBoxWidgets, data);
    found.inButton = was;
}

// The text of the first label below w.
void findLabelText(GtkWidget* w, gpointer text)
{
    auto& found = *static_cast<std::string*>(text);
    if (!found.empty()) return;
    if (GTK_IS_LABEL(w)) found = gtk_label_get_text(GTK_LABEL(w));
    else if (GTK_IS_CONTAINER(w)) gtk_container_forall(GTK_CONTAINER(w), findLabelText, text);
}

// A widget's allocation in screen pixels.
wxRect screenRect(GtkWidget* w)
{
    GtkWidget* top = gtk_widget_get_toplevel(w);
    int x = 0, y = 0, ox = 0, oy = 0;
    gtk_widget_translate_coordinates(w, top, 0, 0, &x, &y);
    gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
    return wxRect(ox + x, oy + y, gtk_widget_get_allocated_width(w), gtk_widget_get_allocated_height(w));
}

}  // namespace

std::vector<std::string> BoxFaults(wxTopLevelWindow* box, const std::string& text)
{
    std::vector<std::string> faults;
    wxRect outer, screen;
    if (!placeOf(box, outer, screen)) return {"the box is not on the display"};
    if (!contains(screen, outer)) faults.push_back("the box at " + show(outer) + " is not inside the display " + show(screen));
    if (outer.width > screen.width * 3 / 4 || outer.height > screen.height * 3 / 4)
        faults.push_back("the box is " + show(outer) + ", larger than three quarters of the display " + show(screen));

    BoxWidgets found;
    gtk_container_forall(GTK_CONTAINER(widgetOf(box)), collectBoxWidgets, &found);
    const std::string mark = "\xE2\x80\xA6";  // the ellipsis in UTF-8
    auto endsInMark = [&mark](const std::string& s) {
        return s.size() >= mark.size() && s.compare(s.size() - mark.size(), mark.size(), mark) == 0;
    };
    std::vector<std::string> textLines;  // the lines of the text's label
    bool first = true;
    for (GtkWidget* label : found.labels) {
        PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(label));
        const char* shown = pango_layout_get_text(layout);
        if (!shown || !*shown) continue;
        int ox = 0, oy = 0, sx = 0, sy = 0;
        gtk_label_get_layout_offsets(GTK_LABEL(label), &ox, &oy);
        gdk_window_get_origin(gtk_widget_get_window(label), &sx, &sy);
        const wxRect allocation = screenRect(label);
        PangoLayoutIter* it = pango_layout_get_iter(layout);
        int n = 0;
        do {
            PangoRectangle logical{};
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            pango_extents_to_pixels(&logical, nullptr);
            const wxRect line(sx + ox + logical.x, sy + oy + logical.y, logical.width, logical.height);
            const PangoLayoutLine* l = pango_layout_iter_get_line_readonly(it);
            std::string words(shown + l->start_index, static_cast<size_t>(l->length));
            if (first) textLines.push_back(words);
            const std::string where = "line " + std::to_string(n + 1) + " \"" + words.substr(0, 60) + "\" at " + show(line);
            if (!contains(outer, line) || !contains(screen, line))
                faults.push_back(where + " is not inside the box " + show(outer) + " on the display");
            else if (!contains(allocation, line))
                faults.push_back(where + " is cut by its label at " + show(allocation));
            if (first && n == 0) {
                // The text's start, a mark after it where the box cuts it.
                if (endsInMark(words)) words.resize(words.size() - mark.size());
                while (!words.empty() && words.back() == ' ') words.pop_back();
                if (words.empty() || text.compare(0, words.size(), words) != 0)
                    faults.push_back("the box's first line \"" + words.substr(0, 60) + "\" is not the start of its text");
                if (line.y - outer.y > 64)
                    faults.push_back("the first line stands " + std::to_string(line.y - outer.y) +
                                     " pixels below the box's top");
            }
            ++n;
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        first = false;
    }
    if (!textLines.empty()) {
        // The lines spell the text in order (spaces and line ends aside, as a
        // line is broken at a space): all of it, or a start of it whose last
        // line ends in the mark. The mark stands where the text was cut, and
        // only there.
        auto bare = [](const std::string& s) {
            std::string out;
            for (char c : s)
                if (c != ' ' && c != '\n' && c != '\r' && c != '\t') out += c;
            return out;
        };
        std::string spelt;
        for (const std::string& l : textLines) spelt += bare(l);
        const std::string whole = bare(text);
        const std::string& last = textLines.back();
        const std::string lastLine = "the last line \"" + last.substr(last.size() > 60 ? last.size() - 60 : 0) + "\"";
        if (spelt != whole) {
            const bool marked = endsInMark(spelt);
            const std::string before = marked ? spelt.substr(0, spelt.size() - mark.size()) : spelt;
            if (before == whole)
                faults.push_back(lastLine + " ends in the mark (" + mark + "), but the text shows whole");
            else if (before.size() > whole.size() || whole.compare(0, before.size(), before) != 0)
                faults.push_back("the box's lines are not its text");
            else if (!marked)
                faults.push_back(lastLine + " ends where the text goes on, without the mark (" + mark + ")");
        }
        // An empty line shows only where the text holds an empty one ("\r\n",
        // "\n" and "\r" each end a line).
        size_t emptyShown = 0, emptyInText = 0;
        for (const std::string& l : textLines) emptyShown += bare(l).empty();
        for (size_t at = 0;;) {
            size_t end = text.find_first_of("\r\n", at);
            emptyInText += bare(text.substr(at, end == std::string::npos ? std::string::npos : end - at)).empty();
            if (end == std::string::npos) break;
            at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
        if (emptyShown > emptyInText)
            faults.push_back("the box shows " + std::to_string(emptyShown) + " empty lines, its text holds " +
                             std::to_string(emptyInText));
    }
    if (first) faults.push_back("the box shows no text");
    bool ok = false;
    for (GtkWidget* button : found.buttons) {
        std::string name;
        findLabelText(button, &name);
        ok = ok || name == "OK" || name == "Yes";
        const wxRect r = screenRect(button);
        if (!contains(outer, r) || !contains(screen, r))
            faults.push_back("the button \"" + name + "\" at " + show(r) + " is not inside the box " + show(outer) +
                             " on the display");
    }
    if (!ok) faults.push_back("the box has no OK or Yes button");
    return faults;
}

std::vector<std::string> BoxLines(wxTopLevelWindow* box)
{
    BoxWidgets found;
    gtk_container_forall(GTK_CONTAINER(widgetOf(box)), collectBoxWidgets, &found);
    std::vector<std::string> lines;
    for (GtkWidget* label : found.labels) {
        PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(label));
        const char* shown = pango_layout_get_text(layout);
        if (!shown || !*shown) continue;
        for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
            const auto* line = static_cast<const PangoLayoutLine*>(l->data);
            lines.emplace_back(shown + line->start_index, static_cast<size_t>(line->length));
        }
        break;
    }
    return lines;
}

}  // namespace uilayout
