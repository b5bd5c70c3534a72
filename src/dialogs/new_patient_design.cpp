// The patient page as designed: step numbers and captions, the name edit, the dental chart (the
// patient's right on the left of the screen: upper row 15 … 25, lower row 45 … 35, each tooth a
// check LED and a larger picture button), the four view LEDs and the three contour LEDs that
// the page keeps hidden.
#include "dialogs/new_patient_design.h"

namespace orvo::new_patient_design {

namespace {

// Colours are written as alpha, red, green and blue, one byte each: 0xFF800000 is opaque with red
// 128 and no green or blue. Leaving out the leading FF would make the alpha byte zero. This one
// colours the section captions Label4 to Label7, the hidden Label7 included, and nothing else in
// the table.
constexpr DesignColor kMaroon = 0xFF800000;
// Text colour of the tooth numbers and of the view and contour captions, Label8 to Label14. The
// step numbers, Label1 to Label3, name no text colour at all; their grey look comes from being
// disabled rows, so enabling them would change it.
constexpr DesignColor kBlack = 0xFF000000;
// The grey behind the patient's name: 160, 160 and 164, so with a trace of blue. edPatientName is
// the only row that sets a back colour, and it goes with the white text below; changing one of the
// two alters how readable the name is, so adjust them together.
constexpr DesignColor kMedGray = 0xFFA0A0A4;
// Used here as a text colour, not as a background: the white letters of edPatientName on the grey
// above. The page's own background does not come from this table; the TfmNewPatient constructor
// sets it through the palette.
constexpr DesignColor kWindow = 0xFFFFFFFF;
// For the big step numbers only. Their boxes are 72 × 112 and start at y 56, so they end at 56 +
// 112 = 168, four pixels above the section captions at 172. A larger size needs taller boxes, and
// those must either start higher or push the captions, lines and chart down. Each number heads the
// section beneath it: name, teeth, views.
constexpr DesignFont kStepFont{"Arial Black", 80};
// For the four section captions. Each box starts at y 172 or 372 and is 18 high, so it ends at 190
// or 390, ten pixels above its line at 200 or 400. A box may reach further than its line: Label5
// runs from 322 to 722, past the end of Bevel2 at 671, yet stops short of Label6 at 736.
constexpr DesignFont kCaptionFont{"Arial Black", 11};
// Shared by the tooth numbers and the view and contour captions, so a change here touches both.
// The tooth numbers have the least room: each box is 37 wide and neighbours start 37 or 38 pixels
// apart, as in 290, 327, 364, 402, so the boxes all but touch. A number starts 2 pixels left of
// its tooth's LED in both rows, which keeps number, picture and LED in one column.
constexpr DesignFont kViewFont{"Arial", 13, true};

// Names decide behaviour: the page connects CheckLed rows starting with "tooth" and SkinButton
// rows starting with "btntooth", ignoring case, so btnTooth13 works like btntooth23. The number
// must follow "tooth" directly, and a button must be named "btn" plus its LED's name. Chart
// columns lie 37⅓ pixels apart, rounded down: 292, 329, 366, 404 and so on to 628. Upper pictures
// start 5 pixels left of their LED, lower ones 5 to 7. The fields of a row must keep the order in
// which ControlRow declares them, or the table does not compile.
constexpr ControlRow kControls[] = {
    // Step numbers, greyed.
    {.name = "Label1", .kind = ControlKind::Label, .rect = {80, 56, 72, 112}, .enabled = false, .caption = "1",
     .font = kStepFont},
    {.name = "Label2", .kind = ControlKind::Label, .rect = {456, 56, 72, 112}, .enabled = false, .caption = "2",
     .font = kStepFont},
    {.name = "Label3", .kind = ControlKind::Label, .rect = {784, 56, 72, 112}, .enabled = false, .caption = "3",
     .font = kStepFont},
    // Section captions, each over a line.
    {.name = "Label4", .kind = ControlKind::Label, .rect = {40, 172, 220, 18}, .caption = "Patient name and surname *",
     .font = kCaptionFont, .textColor = kMaroon},
    {.name = "Bevel1", .kind = ControlKind::Custom, .rect = {24, 200, 201, 2}},
    {.name = "Label5", .kind = ControlKind::Label, .rect = {322, 172, 400, 18},
     .caption = "Tick the box next to the tooth you want to design *", .font = kCaptionFont, .textColor = kMaroon},
    {.name = "Bevel2", .kind = ControlKind::Custom, .rect = {288, 200, 383, 2}},
    {.name = "Label6", .kind = ControlKind::Label, .rect = {736, 172, 220, 18}, .caption = "Select image for use:",
     .font = kCaptionFont, .textColor = kMaroon},
    {.name = "Bevel3", .kind = ControlKind::Custom, .rect = {720, 200, 201, 2}},
    {.name = "Label7", .kind = ControlKind::Label, .rect = {736, 372, 220, 18}, .visible = false,
     .caption = "Select domain for use:", .font = kCaptionFont, .textColor = kMaroon},
    {.name = "Bevel4", .kind = ControlKind::Custom, .rect = {720, 400, 201, 2}, .visible = false},
    // The patient's name.
    {.name = "edPatientName", .kind = ControlKind::LineEdit, .rect = {24, 215, 201, 21}, .caption = "New Patient",
     .font = {"Tahoma", 16, true}, .align = TextAlign::Center, .textColor = kWindow, .backColor = kMedGray},
    // The dental chart: LEDs, then the picture buttons.
    {.name = "tooth15", .kind = ControlKind::CheckLed, .rect = {292, 295, 25, 25}},
    {.name = "tooth14", .kind = ControlKind::CheckLed, .rect = {329, 295, 25, 25}},
    {.name = "tooth13", .kind = ControlKind::CheckLed, .rect = {366, 295, 25, 25}},
    {.name = "tooth12", .kind = ControlKind::CheckLed, .rect = {404, 295, 25, 25}},
    {.name = "tooth11", .kind = ControlKind::CheckLed, .rect = {441, 295, 25, 25}},
    {.name = "tooth21", .kind = ControlKind::CheckLed, .rect = {478, 295, 25, 25}},
    {.name = "tooth22", .kind = ControlKind::CheckLed, .rect = {516, 295, 25, 25}},
    {.name = "tooth23", .kind = ControlKind::CheckLed, .rect = {553, 295, 25, 25}},
    {.name = "tooth24", .kind = ControlKind::CheckLed, .rect = {590, 295, 25, 25}},
    {.name = "tooth25", .kind = ControlKind::CheckLed, .rect = {628, 295, 25, 25}},
    {.name = "tooth45", .kind = ControlKind::CheckLed, .rect = {292, 330, 25, 25}},
    {.name = "tooth44", .kind = ControlKind::CheckLed, .rect = {329, 330, 25, 25}},
    {.name = "tooth43", .kind = ControlKind::CheckLed, .rect = {366, 330, 25, 25}},
    {.name = "tooth42", .kind = ControlKind::CheckLed, .rect = {404, 330, 25, 25}},
    {.name = "tooth41", .kind = ControlKind::CheckLed, .rect = {441, 330, 25, 25}},
    {.name = "tooth31", .kind = ControlKind::CheckLed, .rect = {478, 330, 25, 25}},
    {.name = "tooth32", .kind = ControlKind::CheckLed, .rect = {516, 330, 25, 25}},
    {.name = "tooth33", .kind = ControlKind::CheckLed, .rect = {553, 330, 25, 25}},
    {.name = "tooth34", .kind = ControlKind::CheckLed, .rect = {590, 330, 25, 25}},
    {.name = "tooth35", .kind = ControlKind::CheckLed, .rect = {628, 330, 25, 25}},
    {.name = "btntooth15", .kind = ControlKind::SkinButton, .rect = {287, 243, 29, 38}},
    {.name = "btntooth14", .kind = ControlKind::SkinButton, .rect = {324, 241, 30, 40}},
    {.name = "btnTooth13", .kind = ControlKind::SkinButton, .rect = {361, 238, 30, 46}},
    {.name = "btnTooth12", .kind = ControlKind::SkinButton, .rect = {399, 240, 28, 42}},
    {.name = "btnTooth11", .kind = ControlKind::SkinButton, .rect = {436, 238, 35, 46}},
    {.name = "btntooth21", .kind = ControlKind::SkinButton, .rect = {473, 238, 35, 46}},
    {.name = "btntooth22", .kind = ControlKind::SkinButton, .rect = {511, 240, 28, 42}},
    {.name = "btntooth23", .kind = ControlKind::SkinButton, .rect = {548, 238, 30, 46}},
    {.name = "btntooth24", .kind = ControlKind::SkinButton, .rect = {585, 241, 30, 40}},
    {.name = "btntooth25", .kind = ControlKind::SkinButton, .rect = {623, 243, 29, 38}},
    {.name = "btntooth45", .kind = ControlKind::SkinButton, .rect = {285, 366, 29, 38}},
    {.name = "btntooth44", .kind = ControlKind::SkinButton, .rect = {322, 364, 30, 40}},
    {.name = "btntooth43", .kind = ControlKind::SkinButton, .rect = {360, 362, 28, 44}},
    {.name = "btntooth42", .kind = ControlKind::SkinButton, .rect = {397, 365, 26, 41}},
    {.name = "btntooth41", .kind = ControlKind::SkinButton, .rect = {435, 365, 24, 40}},
    {.name = "btntooth31", .kind = ControlKind::SkinButton, .rect = {472, 365, 24, 40}},
    {.name = "btntooth32", .kind = ControlKind::SkinButton, .rect = {510, 365, 26, 41}},
    {.name = "btntooth33", .kind = ControlKind::SkinButton, .rect = {547, 362, 28, 44}},
    {.name = "btntooth34", .kind = ControlKind::SkinButton, .rect = {585, 364, 30, 40}},
    {.name = "btntooth35", .kind = ControlKind::SkinButton, .rect = {623, 366, 29, 38}},
    // The FDI number of each tooth, over the upper row's pictures and under the lower row's.
    {.name = "lbTooth15", .kind = ControlKind::Label, .rect = {290, 218, 37, 18}, .caption = "15", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth14", .kind = ControlKind::Label, .rect = {327, 218, 37, 18}, .caption = "14", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth13", .kind = ControlKind::Label, .rect = {364, 218, 37, 18}, .caption = "13", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth12", .kind = ControlKind::Label, .rect = {402, 218, 37, 18}, .caption = "12", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth11", .kind = ControlKind::Label, .rect = {439, 218, 37, 18}, .caption = "11", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth21", .kind = ControlKind::Label, .rect = {476, 218, 37, 18}, .caption = "21", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth22", .kind = ControlKind::Label, .rect = {514, 218, 37, 18}, .caption = "22", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth23", .kind = ControlKind::Label, .rect = {551, 218, 37, 18}, .caption = "23", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth24", .kind = ControlKind::Label, .rect = {588, 218, 37, 18}, .caption = "24", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth25", .kind = ControlKind::Label, .rect = {626, 218, 37, 18}, .caption = "25", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth45", .kind = ControlKind::Label, .rect = {290, 408, 37, 18}, .caption = "45", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth44", .kind = ControlKind::Label, .rect = {327, 408, 37, 18}, .caption = "44", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth43", .kind = ControlKind::Label, .rect = {364, 408, 37, 18}, .caption = "43", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth42", .kind = ControlKind::Label, .rect = {402, 408, 37, 18}, .caption = "42", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth41", .kind = ControlKind::Label, .rect = {439, 408, 37, 18}, .caption = "41", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth31", .kind = ControlKind::Label, .rect = {476, 408, 37, 18}, .caption = "31", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth32", .kind = ControlKind::Label, .rect = {514, 408, 37, 18}, .caption = "32", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth33", .kind = ControlKind::Label, .rect = {551, 408, 37, 18}, .caption = "33", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth34", .kind = ControlKind::Label, .rect = {588, 408, 37, 18}, .caption = "34", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    {.name = "lbTooth35", .kind = ControlKind::Label, .rect = {626, 408, 37, 18}, .caption = "35", .font = kViewFont,
     .align = TextAlign::Center, .textColor = kBlack},
    // The views.
    {.name = "chkVestibular", .kind = ControlKind::CheckLed, .rect = {736, 215, 25, 25}, .hint = "Vestibular View"},
    {.name = "chkOcclusal", .kind = ControlKind::CheckLed, .rect = {736, 248, 25, 25}, .hint = "Occlusal View"},
    {.name = "chkProfile", .kind = ControlKind::CheckLed, .rect = {736, 279, 25, 25}, .hint = "Profile View"},
    {.name = "chk12Hour", .kind = ControlKind::CheckLed, .rect = {736, 310, 25, 25}, .hint = "12 o'clock View"},
    {.name = "Label8", .kind = ControlKind::Label, .rect = {787, 217, 130, 20}, .caption = "Vestibular",
     .font = kViewFont, .textColor = kBlack},
    {.name = "Label9", .kind = ControlKind::Label, .rect = {787, 253, 130, 20}, .caption = "Occlusal",
     .font = kViewFont, .textColor = kBlack},
    {.name = "Label10", .kind = ControlKind::Label, .rect = {787, 284, 130, 20}, .caption = "Profile",
     .font = kViewFont, .textColor = kBlack},
    {.name = "Label11", .kind = ControlKind::Label, .rect = {787, 315, 130, 20}, .caption = "12 o'clock",
     .font = kViewFont, .textColor = kBlack},
    // The contours in all views: kept hidden.
    {.name = "chkInitial", .kind = ControlKind::CheckLed, .rect = {736, 416, 25, 25}, .visible = false},
    {.name = "chkOrtodontic", .kind = ControlKind::CheckLed, .rect = {736, 447, 25, 25}, .visible = false},
    {.name = "chkProstethic", .kind = ControlKind::CheckLed, .rect = {736, 479, 25, 25}, .visible = false},
    {.name = "Label12", .kind = ControlKind::Label, .rect = {787, 418, 130, 20}, .visible = false, .caption = "Initial",
     .font = kViewFont, .textColor = kBlack},
    {.name = "Label13", .kind = ControlKind::Label, .rect = {787, 452, 130, 20}, .visible = false,
     .caption = "orthodontics", .font = kViewFont, .textColor = kBlack},
    {.name = "Label14", .kind = ControlKind::Label, .rect = {787, 484, 130, 20}, .visible = false,
     .caption = "prosthetic", .font = kViewFont, .textColor = kBlack},
};

} // namespace

// The span points at the static table, so it stays valid for the whole run and copies no rows; its
// length follows from the initializer, and a new row needs no count changed elsewhere. The
// TfmNewPatient constructor hands it to BuildForm and then looks up eight controls by name: the
// edit, the four view LEDs and the three contour LEDs. Those rows must stay in the table, the
// hidden contour LEDs too, because they are connected like the visible ones.
std::span<const ControlRow> Controls() { return kControls; }

} // namespace orvo::new_patient_design
