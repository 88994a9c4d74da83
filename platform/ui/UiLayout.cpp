// Templates in pixels, and windows that fit the display.
//
// The rule. A template's dialog units turn into pixels of the face and size
// the template names (the nearest installed face: a Japanese Gothic for
// "ＭＳ ゴシック"), as on the platform the templates were made for: 4 units
// across are the average width of the Latin letters, 8 units down the height
// of a line (the taller of a Latin and a Japanese one). Every control of the
// window draws its text in that face. Edges are rounded, not sizes, so items
// that touch in the template touch in pixels and never overlap.
//
// The theme draws its controls for a larger font, with room around the text
// that the template's rows do not have: a line and a half for a one-line edit,
// a button or a closed drop-down, a line and a quarter for a check box. Inside
// template windows a compact style gives them small margins instead, and tabs
// and spin buttons keep to the font's size.
//
// Should a text still need more room than its rectangle gives (a face with
// other metrics than the template's): wrapped lines of a static cut off at
// the bottom, a label wider than its button, the whole window grows, in
// steps, until every text of the template fits; the items keep their places
// relative to each other. Where two controls still meet that the template
// keeps apart, the rows move apart. A static less than two lines tall does
// not wrap: a text too long for it (a path) loses its middle to an ellipsis
// instead of showing the tops of a second line.
//
// Controls that the toolkit still draws taller than their template grow about
// their middle. A drop-down combo's template height is its open list's; the
// closed control is as tall as the toolkit draws it, about the middle of a
// one-line field of the template (12 units), where the templates align it
// with the buttons beside.
//
// A window taller than the display (less room for a title bar above it) brings
// its rows closer when that makes it fit with every text whole and no two
// controls meeting. One that still does not fit may be resized: it opens as
// large as the display allows and its content scrolls, with scroll bars that
// show. One that fits keeps its size, as a dialog does. The toolkit's file
// chooser is fitted to the display the same way once it shows.
#include "platform/ui/UiInternal.h"

#include "platform/Cp932.h"
#include "platform/FontMatch.h"

#include <wx/display.h>
#include <wx/scrolwin.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace ui {

namespace {

// Units a one-line field takes in the templates; two lines of text take 16.
constexpr int kFieldHeight = 12;
constexpr int kTwoLines = 16;
// The growth steps of a window whose texts do not fit, and where it stops.
constexpr double kGrowStep = 1.0 / 32;
constexpr double kMaxGrowth = 2.0;

GtkWidget* widgetOf(wxWindow* w) { return static_cast<GtkWidget*>(w->GetHandle()); }

// An empty drop-down asks for no room for its text: measured with a line in it.
int closedHeight(wxWindow* combo)
{
    auto* items = dynamic_cast<wxItemContainer*>(combo);
    if (!items || !items->IsEmpty()) return naturalHeight(combo);
    items->Append(W(Cp932ToUtf8("Ag漢字")));
    const int height = naturalHeight(combo);
    items->Clear();
    return height;
}

bool hasText(const DlgItem& it) { return it.text && *it.text; }

bool isLabelled(DlgItemKind kind)
{
    return kind == DLG_BUTTON || kind == DLG_DEFBUTTON || kind == DLG_CHECKBOX || kind == DLG_RADIO;
}

// Kinds the toolkit may draw taller than the template: they grow about the middle.
bool growsAboutMiddle(const DlgItem& it)
{
    return isLabelled(it.kind) || (it.kind == DLG_EDIT && !(it.style & DLG_MULTILINE));
}

// The label's room inside a sunken frame: the frame's border and a margin.
wxRect sunkenInner(wxWindow* frame, const wxRect& outer)
{
    const wxSize border = frame->GetWindowBorderSize();
    return wxRect(2, 1, std::max(1, outer.width - border.x - 4), std::max(1, outer.height - border.y - 2));
}

bool textFits(const BuiltItem& b, DluScale scale)
{
    const DlgItem& it = *b.item;
    if (!hasText(it)) return true;
    const wxRect r = toPixels(it, scale);
    if (it.kind == DLG_STATIC) {
        const wxRect room = b.frame ? sunkenInner(b.frame, r) : r;
        if (!staticWraps(it)) return naturalWidth(b.control) <= room.width;
        return labelHeightForWidth(b.control, room.width) <= room.height;
    }
    if (isLabelled(it.kind)) return naturalWidth(b.control) <= r.width;
    return true;
}

// Where an item lands at scale (the frame's rectangle for a sunken static).
wxRect placedRect(const BuiltItem& b, DluScale scale)
{
    const DlgItem& it = *b.item;
    wxRect r = toPixels(it, scale);
    if (it.kind == DLG_COMBO) {
        const int middle = r.y + static_cast<int>(std::lround(kFieldHeight * scale.y / 2));
        r.height = closedHeight(b.control);
        r.y = middle - r.height / 2;
    } else if (growsAboutMiddle(it)) {
        const int need = naturalHeight(b.control);
        if (need > r.height) {
            r.y -= (need - r.height) / 2;
            r.height = need;
        }
    }
    return r;
}

// The part of the template an item takes: a drop-down's closed field.
wxRect takenUnits(const DlgItem& it)
{
    return wxRect(it.x, it.y, it.cx, it.kind == DLG_COMBO ? std::min(it.cy, kFieldHeight) : it.cy);
}

bool contains(const wxRect& outer, const wxRect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.GetRight() <= outer.GetRight() &&
           inner.GetBottom() <= outer.GetBottom();
}

// Whether the items at scale stay apart where the template keeps them apart,
// and inside the group boxes that hold them there.
bool keepsApart(const std::vector<BuiltItem>& items, DluScale scale)
{
    std::vector<wxRect> rects;
    for (const BuiltItem& b : items) rects.push_back(placedRect(b, scale));
    for (size_t a = 0; a < items.size(); ++a) {
        const wxRect ta = takenUnits(*items[a].item);
        for (size_t b = a + 1; b < items.size(); ++b) {
            const wxRect tb = takenUnits(*items[b].item);
            if (!ta.Intersects(tb) && rects[a].Intersects(rects[b])) return false;
            if (items[a].item->kind == DLG_GROUPBOX && contains(ta, tb) && !contains(rects[a], rects[b])) return false;
            if (items[b].item->kind == DLG_GROUPBOX && contains(tb, ta) && !contains(rects[b], rects[a])) return false;
        }
    }
    return true;
}

bool fits(const std::vector<BuiltItem>& items, DluScale scale)
{
    return keepsApart(items, scale) &&
           std::all_of(items.begin(), items.end(), [&](const BuiltItem& b) { return textFits(b, scale); });
}

void place(const BuiltItem& b, DluScale scale)
{
    const wxRect r = placedRect(b, scale);
    if (b.frame) {
        b.frame->SetSize(r);
        b.control->SetSize(sunkenInner(b.frame, r));
    } else {
        b.control->SetSize(r);
    }
}

// Room above a window for the title bar a window manager adds, which the
// toolkit cannot know before the window shows.
constexpr int kTitleBarRoom = 48;

// Where windows go: the display's work area below a title bar's room.
wxRect displayArea(wxWindow* w)
{
    int index = w ? wxDisplay::GetFromWindow(w) : wxNOT_FOUND;
    if (index == wxNOT_FOUND) index = 0;
    wxRect area = wxDisplay(static_cast<unsigned>(index)).GetClientArea();
    area.y += kTitleBarRoom;
    area.height -= kTitleBarRoom;
    return area;
}

// Where a window of size opens: centred on around (its parent, or the
// display area), then pushed inside the area.
wxPoint placeInside(const wxRect& around, const wxSize& size, const wxRect& area)
{
    const int x = around.x + (around.width - size.x) / 2;
    const int y = around.y + (around.height - size.y) / 2;
    // Below the room for a title bar where the height allows, whole on the display in any case.
    return wxPoint(std::max(area.x, std::min(x, area.GetRight() + 1 - size.x)),
                   std::min(std::max(area.y, y), area.GetBottom() + 1 - size.y));
}

wxRect around(wxWindow* parent, const wxRect& area) { return parent ? parent->GetScreenRect() : area; }

}  // namespace

TemplateFont templateFont(const DlgTemplate& t)
{
    // Resolved once per face: fontconfig is asked for each distinct name only.
    static std::map<std::string, FontMatch> faces;
    const std::string face = t.face ? t.face : "";
    auto it = faces.find(face);
    if (it == faces.end()) {
        ShareFontconfigWithToolkit();
        FontMatch match;
        if (!ResolveTemplateFace(face.c_str(), match)) match = FontMatch();
        it = faces.emplace(face, match).first;
    }
    TemplateFont font;
    font.family = it->second.family;
    font.monospace = it->second.monospace;
    font.points = t.points > 0 ? t.points : 9;
    return font;
}

wxFont toWxFont(const TemplateFont& font)
{
    wxFontInfo info(font.points);
    if (!font.family.empty()) info.FaceName(W(font.family));
    return wxFont(info);
}

DluScale fontScale(wxWindow* w, const DlgTemplate& t)
{
    const wxFont font = toWxFont(templateFont(t));
    int latinWidth = 0, latinHeight = 0, width = 0, japaneseHeight = 0;
    w->GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &latinWidth, &latinHeight, nullptr,
                     nullptr, &font);
    w->GetTextExtent(W(Cp932ToUtf8("漢字かなカナ")), &width, &japaneseHeight, nullptr, nullptr, &font);
    const int average = (latinWidth / 26 + 1) / 2; // the platform's rounding of the average
    return {average / 4.0, std::max(latinHeight, japaneseHeight) / 8.0};
}

wxRect toPixels(const DlgItem& it, DluScale scale)
{
    auto px = [](int units, double perUnit) { return static_cast<int>(std::lround(units * perUnit)); };
    const int left = px(it.x, scale.x), top = px(it.y, scale.y);
    return wxRect(left, top, std::max(1, px(it.x + it.cx, scale.x) - left),
                  std::max(1, px(it.y + it.cy, scale.y) - top));
}

wxSize templateSize(const DlgTemplate& t, DluScale scale)
{
    return wxSize(static_cast<int>(std::lround(t.cx * scale.x)), static_cast<int>(std::lround(t.cy * scale.y)));
}

bool staticWraps(const DlgItem& it) { return it.kind == DLG_STATIC && it.cy >= kTwoLines; }

int naturalWidth(wxWindow* w)
{
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(widgetOf(w), &minimum, &natural);
    return natural;
}

int naturalHeight(wxWindow* w)
{
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_height(widgetOf(w), &minimum, &natural);
    return natural;
}

int minimumHeight(wxWindow* w)
{
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_height(widgetOf(w), &minimum, &natural);
    return minimum;
}

int labelHeightForWidth(wxWindow* label, int width)
{
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_height_for_width(widgetOf(label), width, &minimum, &natural);
    return natural;
}

DluScale placeItems(const std::vector<BuiltItem>& items, DluScale base, int units, int room)
{
    auto textsFit = [&items](DluScale s) {
        return std::all_of(items.begin(), items.end(), [&](const BuiltItem& b) { return textFits(b, s); });
    };
    double growth = 1;
    auto scaled = [&base](double g) { return DluScale{base.x * g, base.y * g}; };
    while (growth < kMaxGrowth && !textsFit(scaled(growth))) growth += kGrowStep;
    DluScale scale = scaled(growth);
    // Controls that meet do so in rows: the rows move apart, the width stays.
    const double rows = scale.y;
    while (scale.y < rows * kMaxGrowth && !fits(items, scale)) scale.y += rows * kGrowStep;
    // Too tall for the room: the rows move closer when that makes it fit with
    // everything still in place; otherwise the window scrolls at its own size.
    if (room > 0 && units * scale.y > room && fits(items, {scale.x, static_cast<double>(room) / units}))
        scale.y = static_cast<double>(room) / units;
    for (const BuiltItem& b : items) place(b, scale);
    return scale;
}

int clientRoom(wxTopLevelWindow* top)
{
    const int frame = top->GetSize().y - top->GetClientSize().y; // menu bar and, where known, the border
    return std::max(1, displayArea(top->GetParent() ? top->GetParent() : top).height - frame);
}

void fitToDisplay(wxTopLevelWindow* top, wxWindow* parent, wxScrolledWindow* area, const wxSize& content)
{
    area->SetVirtualSize(content);
    area->SetScrollRate(8, 8);
    top->SetClientSize(content);
    const wxSize natural = top->GetSize(); // with the menu bar and, where known, the frame
    const wxRect screen = displayArea(parent ? parent : top);
    if (natural.x <= screen.width && natural.y <= screen.height) {
        // Nothing scrolls: a scroll bar shown while the window was still
        // smaller would stay and hide a strip of it.
        area->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
        top->SetSizeHints(natural, natural);
        top->Move(placeInside(around(parent, screen), natural, screen));
        // The frame around the content (a menu bar) has its true height only
        // once it shows: the window then takes the difference.
        const wxRect from = around(parent, screen);
        area->Bind(wxEVT_SIZE, [top, area, content, from, screen](wxSizeEvent& e) {
            e.Skip();
            const wxSize shown = area->GetSize();
            if (shown == content) return;
            const wxSize size = top->GetSize() + (content - shown);
            top->SetSizeHints(size, size);
            top->SetSize(size);
            top->Move(placeInside(from, size, screen));
        });
        return;
    }
    area->ShowScrollbars(wxSHOW_SB_DEFAULT, wxSHOW_SB_DEFAULT);
    // A scroll bar takes room from the other direction.
    wxSize size = natural;
    if (natural.y > screen.height) size.x += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, top);
    if (natural.x > screen.width) size.y += wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, top);
    top->SetSizeHints(wxDefaultSize, size);
    size.x = std::min(size.x, screen.width);
    size.y = std::min(size.y, screen.height);
    top->SetSize(size);
    top->Move(placeInside(around(parent, screen), size, screen));
}

namespace {

// The compact style of template windows (the class mz-template): the theme's
// margins cut down so that its controls keep to the template's rows.
constexpr char kCompact[] = R"(
.mz-template entry { min-height: 0; padding-top: 1px; padding-bottom: 1px; }
.mz-template button { min-height: 0; min-width: 0; padding: 1px 4px; }
.mz-template combobox button { padding: 0 4px; }
.mz-template checkbutton, .mz-template radiobutton { min-height: 0; padding: 0; }
.mz-template check, .mz-template radio { min-width: 12px; min-height: 12px; margin: 0 4px 0 0; }
.mz-template spinbutton button { padding: 0 2px; }
.mz-template notebook > header > tabs > tab { min-height: 0; padding: 2px 8px; }
)";

void addScreenStyle(const std::string& css)
{
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

}  // namespace

void useTemplateFont(wxWindow* w, const DlgTemplate& t)
{
    // One style class per face and size, made the first time a template asks
    // for it; the controls below the window take the face from it.
    static std::map<std::pair<std::string, int>, std::string> classes;
    const TemplateFont font = templateFont(t);
    auto it = classes.find({font.family, font.points});
    if (it == classes.end()) {
        const std::string name = "mz-font-" + std::to_string(classes.size());
        std::string rule = "." + name + " { font-size: " + std::to_string(font.points) + "pt;";
        if (!font.family.empty()) rule += " font-family: \"" + font.family + "\";";
        addScreenStyle(rule + " }");
        it = classes.emplace(std::pair(font.family, font.points), name).first;
    }
    gtk_style_context_add_class(gtk_widget_get_style_context(widgetOf(w)), it->second.c_str());
}

void prepareArea(wxScrolledWindow* area, const DlgTemplate& t)
{
    static bool installed = false;
    if (!installed) {
        addScreenStyle(kCompact);
        installed = true;
    }
    GtkWidget* widget = widgetOf(area);
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), "mz-template");
    useTemplateFont(area, t);
    if (GTK_IS_SCROLLED_WINDOW(widget)) gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
}

namespace {

// Where a chooser must fit, taken as it opens (its parent waits meanwhile).
struct NativeFit {
    wxRect screen, around;
};

NativeFit* fitOf(GtkWidget* widget) { return static_cast<NativeFit*>(g_object_get_data(G_OBJECT(widget), "mz-fit")); }

void fitWindow(GtkWidget* widget)
{
    const NativeFit* fit = fitOf(widget);
    if (!fit || !gtk_widget_get_mapped(widget)) return;
    auto* window = GTK_WINDOW(widget);
    int width = 0, height = 0;
    gtk_window_get_size(window, &width, &height);
    const wxSize size(std::min(width, fit->screen.width), std::min(height, fit->screen.height));
    if (size.x != width || size.y != height) gtk_window_resize(window, size.x, size.y);
    const wxPoint at = placeInside(fit->around, size, fit->screen);
    gtk_window_move(window, at.x, at.y);
}

void onMapped(GtkWidget* widget, gpointer) { fitWindow(widget); }

gboolean fitLater(gpointer widget)
{
    fitWindow(static_cast<GtkWidget*>(widget));
    return G_SOURCE_REMOVE;
}

// The chooser names folders in full (the working folder in its side bar, the
// current one in its path bar), and one long name would make it wider than
// the display: such labels lose their middle to an ellipsis instead.
void shortenLongLabels(GtkWidget* widget, gpointer limit)
{
    if (GTK_IS_LABEL(widget)) {
        int minimum = 0, natural = 0;
        gtk_widget_get_preferred_width(widget, &minimum, &natural);
        if (minimum > GPOINTER_TO_INT(limit)) gtk_label_set_ellipsize(GTK_LABEL(widget), PANGO_ELLIPSIZE_MIDDLE);
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), shortenLongLabels, limit);
    }
}

// Folders shown after the chooser opened can make it grow past the display.
void onAllocated(GtkWidget* widget, GdkRectangle* allocation, gpointer)
{
    const NativeFit* fit = fitOf(widget);
    if (!fit || (allocation->width <= fit->screen.width && allocation->height <= fit->screen.height)) return;
    shortenLongLabels(widget, GINT_TO_POINTER(fit->screen.width / 3));
    // The labels' new sizes count from the next layout on.
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, fitLater, g_object_ref(widget), g_object_unref);
}

}  // namespace

void fitNativeDialog(wxDialog* dialog, wxWindow* parent)
{
    const wxRect screen = displayArea(parent);
    GtkWidget* widget = widgetOf(dialog);
    g_object_set_data_full(G_OBJECT(widget), "mz-fit", new NativeFit{screen, around(parent, screen)},
                           [](gpointer fit) { delete static_cast<NativeFit*>(fit); });
    // The toolkit sizes its choosers as they map (from the font, or from a
    // size an earlier run saved): fit them right after, and whenever they grow.
    g_signal_connect_after(widget, "map", G_CALLBACK(onMapped), nullptr);
    g_signal_connect_after(widget, "size-allocate", G_CALLBACK(onAllocated), nullptr);
}

}  // namespace ui
