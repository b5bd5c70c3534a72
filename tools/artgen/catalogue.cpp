/*
 * Ties names to drawings: tables and loops call the drawing functions of the other sources and
 * collect the results in one list. For the archive, a Catalogue object gathers the entries and
 * hands the list over at the end; the loose pictures go straight into a vector. The order of the
 * calls is the order of the entries, so moving a line here moves an entry in the archive. Pictures
 * are drawn during the call, at the drawing scale then in force.
 */
#include "catalogue.h"

#include "backgrounds.h"
#include "controls.h"
#include "palette.h"
#include "scenes.h"
#include "teeth.h"

#include <QSize>

namespace artgen {
namespace {

// These endings are appended to a base name; the normal state has no ending.
const QString kDisabled = QStringLiteral("-disabled");
const QString kMove = QStringLiteral("-move");
const QString kDown = QStringLiteral("-down");

class Catalogue {
public:
    // Names are not checked for duplicates: a second picture under the same name becomes a second
    // entry.
    void add(const QString& name, const QImage& image) { m_pictures.push_back({name, image}); }

    // A skin-button family: base, -disabled, -move and, for toggles, -down.
    template <typename Draw>
    void family(const QString& base, bool withDown, Draw draw)
    {
        // Entries follow in this order: "annotation", "annotation-disabled", "annotation-down",
        // "annotation-move". Without withDown the third is left out and the family has three
        // pictures.
        add(base, draw(State::Normal));
        add(base + kDisabled, draw(State::Disabled));
        if (withDown)
            add(base + kDown, draw(State::Down));
        add(base + kMove, draw(State::Move));
    }

    // Moves the list out instead of copying it, so this has to be the last call on the object.
    std::vector<NamedPicture> take() { return std::move(m_pictures); }

private:
    std::vector<NamedPicture> m_pictures;
};

// One row of the button table. The name serves twice, as the base of the picture names and as the
// glyph that roundButton draws; the size is in design pixels.
struct ButtonSpec {
    const char* name;
    QSize size;
    // Decides whether the family gets a "-down" picture; "annotation" is the one button in the
    // table that does.
    bool toggle;
};

// The tool bar's buttons at the sizes of their controls, the main window's two and the spare one.
const ButtonSpec kButtons[] = {
    {"annotation", {33, 32}, true}, {"apply", {56, 56}, false},   {"back", {47, 47}, false},
    {"close", {24, 24}, false},     {"color", {34, 33}, false},   {"export", {47, 47}, false},
    {"group", {56, 56}, false},     {"load", {39, 38}, false},    {"lock", {47, 46}, false},
    {"minimize", {24, 24}, false},  {"new", {38, 38}, false},     {"next", {47, 47}, false},
    {"ok", {56, 56}, false},        {"print", {47, 47}, false},   {"save", {38, 37}, false},
    {"showprint", {47, 47}, false}, {"ungroup", {56, 56}, false}, {"unlock", {46, 46}, false},
    {"help", {29, 29}, false},      {"info", {29, 28}, false},    {"tools", {47, 47}, false},
};

// One swatch button: the base name of its pictures and the contour colour shown in its middle.
struct ColorSpec {
    const char* name;
    QColor color;
};

const ColorSpec kColors[] = {
    {"colorblack", palette::contourBlack}, {"colorblue", palette::contourBlue},
    {"colorgreen", palette::contourGreen}, {"colorred", palette::contourRed},
    {"colorturqoise", palette::contourAqua}, {"coloryellow", palette::contourYellow},
};

// One view of the teeth; the name starts a run of five entries, the view picture and its four
// contour drawings.
struct ViewSpec {
    const char* name;
    View view;
};

const ViewSpec kViews[] = {
    {"frontal", View::Frontal}, {"occlusal", View::Occlusal}, {"profil", View::Profile}, {"ora12", View::TwelveHour}};

} // namespace

std::vector<NamedPicture> archivePictures()
{
    Catalogue c;
    // The lambda holds the row by reference, which is fine because family calls it before
    // returning and stores just the finished images.
    for (const ButtonSpec& b : kButtons)
        c.family(QString::fromLatin1(b.name), b.toggle,
                 [&b](State s) { return roundButton(QString::fromLatin1(b.name), b.size.width(), b.size.height(), s); });
    for (const ColorSpec& col : kColors)
        c.family(QString::fromLatin1(col.name), false, [&col](State s) { return colorSwatch(col.color, s); });
    // Gives 20 teeth with four pictures each. The name joins both digits: quadrant 3, position 2
    // becomes "tooth32".
    for (int quadrant = 1; quadrant <= 4; ++quadrant)
        for (int position = 1; position <= 5; ++position) {
            const Tooth tooth{quadrant, position};
            c.family(QStringLiteral("tooth%1%2").arg(quadrant).arg(position), true,
                     [&tooth](State s) { return toothPicture(tooth, s); });
        }
    // Boxes do not follow the family pattern: they come as on, off and one unticked disabled
    // picture. The last argument chooses the shape, square for "select" and round for "check".
    c.add(QStringLiteral("select-on"), checkBox(true, State::Normal, false));
    c.add(QStringLiteral("select-off"), checkBox(false, State::Normal, false));
    c.add(QStringLiteral("select-disabled"), checkBox(false, State::Disabled, false));
    c.add(QStringLiteral("check-on"), checkBox(true, State::Normal, true));
    c.add(QStringLiteral("check-off"), checkBox(false, State::Normal, true));
    c.add(QStringLiteral("check-disabled"), checkBox(false, State::Disabled, true));

    // The contour toggles below draw their motif on the same ring as this button. "a-view" passes
    // an empty letter because its axes take the place of tooth and letter.
    c.family(QStringLiteral("view"), true, [](State s) { return viewRing(s); });
    c.family(QStringLiteral("i-view"), true,
             [](State s) { return contourToggle(palette::contourRed, QStringLiteral("I"), false, s); });
    c.family(QStringLiteral("o-view"), true,
             [](State s) { return contourToggle(palette::contourYellow, QStringLiteral("O"), false, s); });
    c.family(QStringLiteral("f-view"), true,
             [](State s) { return contourToggle(palette::contourBlue, QStringLiteral("F"), false, s); });
    c.family(QStringLiteral("a-view"), true,
             [](State s) { return contourToggle(palette::contourGreen, QString(), true, s); });

    // For the frontal view this adds "frontal" and then "frontal_1" to "frontal_4".
    for (const ViewSpec& v : kViews) {
        const QString base = QString::fromLatin1(v.name);
        c.add(base, viewPicture(v.view));
        for (int contour = 1; contour <= 4; ++contour)
            c.add(base + QStringLiteral("_%1").arg(contour), contourDrawing(v.view, contour));
    }
    // Written out one by one, since these names follow no common pattern that a loop over kViews
    // could build.
    c.add(QStringLiteral("frontal-mouse-over"), viewPictureHighlighted(View::Frontal, false));
    c.add(QStringLiteral("frontal-selected"), viewPictureHighlighted(View::Frontal, true));
    c.add(QStringLiteral("oclusal-mouseover"), viewPictureHighlighted(View::Occlusal, false));
    c.add(QStringLiteral("oclusal-selected"), viewPictureHighlighted(View::Occlusal, true));

    for (char kind : {'a', 'f', 'i', 'o'})
        c.add(QStringLiteral("load-view-") + QLatin1Char(kind), loadViewPlaceholder(kind));

    c.add(QStringLiteral("main-background"), mainBackground());
    c.add(QStringLiteral("workform"), workForm());
    c.add(QStringLiteral("tool-bar"), toolBarPanel());
    c.add(QStringLiteral("tool-bar-small"), toolBarBall());
    c.add(QStringLiteral("uploadbackground"), uploadBackground());
    c.add(QStringLiteral("logo-intro"), logoIntro());
    c.add(QStringLiteral("markerpoint"), markerPoint());
    c.add(QStringLiteral("notavailable"), notAvailable());
    // For tracks and knobs alike, false asks for the transparency slider and true for the
    // thickness slider.
    c.add(QStringLiteral("slidealpha"), sliderTrack(false));
    c.add(QStringLiteral("slidebtnalpha"), sliderKnob(false));
    c.add(QStringLiteral("slidethikness"), sliderTrack(true));
    c.add(QStringLiteral("slidebtnthikness"), sliderKnob(true));
    return c.take();
}

std::vector<NamedPicture> loosePictures()
{
    std::vector<NamedPicture> pictures;
    // Nine frames, as many as loadingFrame has dots; a tenth would look the same as the first.
    for (int i = 0; i <= 8; ++i)
        pictures.push_back({QStringLiteral("Load%1").arg(i), loadingFrame(i)});
    pictures.push_back({QStringLiteral("splash"), splashPicture()});
    pictures.push_back({QStringLiteral("information"), informationPicture()});
    return pictures;
}

} // namespace artgen
