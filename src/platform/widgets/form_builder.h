#pragma once
// The form builder: a form's controls are rows of one `constexpr` design table (design pixels of
// the 1920 × 1080 screen), and one call creates them, names them (objectName = the row's name),
// scales each rectangle and font once through ScaleValue, dresses them with repository pictures
// and hands them back findable by name.
//
// Controls are scaled by ScreenScale, the factor the repository scales every picture by, so a
// button stays the size of its own picture and sits on the spot its background picture has for
// it on every screen. (Scaling by the width ratio alone, as a whole-form rescale does, would let
// controls drift off a background picture that was shrunk by the smaller ratio.) Forms built here
// are therefore never passed to SkinForm's rescale: nothing is scaled twice.
//
//     constexpr orvo::ControlRow kDesign[] = {
//         {.name = "btnNext", .kind = orvo::ControlKind::SkinButton, .rect = {84, 559, 47, 47},
//          .hint = "Next on current wizard", .enabled = false},
//         {.name = "lbCaption", .kind = orvo::ControlKind::Label, .rect = {18, 620, 73, 16},
//          .caption = "Transparency", .font = {"Century Gothic", 11}},
//     };
//     orvo::FormControls controls = orvo::BuildForm(this, kDesign);
//     btnNext = controls.get<orvo::SkinButton>("btnNext");
#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <type_traits>

class QFont;
class QWidget;

namespace orvo {

enum class ControlKind {
    SkinButton, // orvo::SkinButton: state pictures, group index, all-up, tag
    CheckLed,   // orvo::CheckLed: the select-on/-off/-disabled pictures
    Image,      // orvo::ImageControl: a picture (stretched when `stretch`)
    Label,      // QLabel with `caption` in `font`
    LineEdit,   // QLineEdit with `caption` as its text
    GaugeBar,   // orvo::GaugeBar: `rangeMin`..`rangeMax` at `position`
    Panel,      // a plain container other rows may sit in (`parent`)
    Custom,     // made by BuildOptions::custom (picture tiles, click areas, surfaces ...)
};

// Design pixels; scaled once when built.
struct DesignRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct DesignFont {
    std::string_view family = {}; // empty: the form's own font family
    int pixelSize = 0;             // design pixels; 0: the form's own size
    bool bold = false;
};

// An ARGB colour, 0xAARRGGBB; 0 (fully transparent black) means "leave the platform's colour".
using DesignColor = std::uint32_t;

enum class TextAlign { Left, Center, Right };

struct ControlRow {
    std::string_view name;
    ControlKind kind = ControlKind::SkinButton;
    DesignRect rect = {};
    std::string_view hint = {};
    bool enabled = true;
    bool visible = true;
    int groupIndex = 0;      // skin buttons: 0 is a push button, else a toggle group
    bool allowAllUp = false; // skin buttons: a down toggle may be released again
    int tag = 0;             // non-zero keeps the designed pictures when skinned
    std::string_view caption = {}; // labels' caption, line edits' text
    DesignFont font = {};
    TextAlign align = TextAlign::Left;
    DesignColor textColor = 0;
    DesignColor backColor = 0; // set: the control fills its background with it
    bool border = false;       // line edits: the platform's frame
    bool showHint = true;      // false: the hint is kept (property "hint") but not shown
    bool stretch = false;      // picture controls: stretched to the control
    int helpContext = 0;       // a number the form's handlers read (property "helpContext")
    int rangeMin = 0;          // gauge bars
    int rangeMax = 0;
    int position = 0;
    std::string_view parent = {}; // the name of an earlier row to sit in; the form when empty
};

// The built controls: by name (without regard to case, as skinning and the design's look-ups
// compare names) and in table order.
class FormControls {
public:
    // The control of that name; throws EOrvoError when the table has no such control or it is
    // not a T.
    template <typename T = QWidget>
    T* get(std::string_view name) const
    {
        return checkedCast<T>(find(name), name);
    }
    // Null when there is none.
    QWidget* find(std::string_view name) const;
    const QList<QWidget*>& inOrder() const { return m_order; }

    void add(QWidget* control);

private:
    template <typename T>
    static T* checkedCast(QWidget* control, std::string_view name);
    [[noreturn]] static void missing(std::string_view name, const char* what);

    QHash<QString, QWidget*> m_byName;
    QList<QWidget*> m_order;
};

struct BuildOptions {
    // Scale rectangles and fonts through ScaleValue (off for the windows that keep their size on
    // every screen: the splash and the information window).
    bool scale = true;
    // Dress the controls with repository pictures (UpdateControl), as SkinForm would.
    bool skin = true;
    // Makes the control of a Custom row, a child of `parent`; required when the table has one.
    std::function<QWidget*(const ControlRow& row, QWidget* parent)> custom;
};

// Creates every row's control on `form` (or on its `parent` row), in table order, so the form's
// control order is the table's. A missing required picture raises the repository's error, as
// skinning does.
FormControls BuildForm(QWidget* form, std::span<const ControlRow> table, const BuildOptions& options = {});

// A design rectangle or size on this screen: ScaleValue of each value (or as designed when
// `scale` is off).
QRect FormRect(const DesignRect& rect, bool scale = true);
QSize FormSize(int width, int height, bool scale = true);
// A design font on this screen (pixel size through ScaleValue when `scale`), over `base`.
QFont FormFont(const DesignFont& font, const QFont& base, bool scale = true);

template <typename T>
T* FormControls::checkedCast(QWidget* control, std::string_view name)
{
    if (!control)
        missing(name, "missing");
    if constexpr (std::is_same_v<T, QWidget>) {
        return control;
    } else {
        T* typed = qobject_cast<T*>(control);
        if (!typed)
            missing(name, "of another kind");
        return typed;
    }
}

} // namespace orvo
