#pragma once
// Skinning: every window is designed for the 1920 × 1080 screen and dressed with repository
// pictures named after its controls.
//
// The picture name of a control is its object name without its first three characters
// ("btnNext" → "Next"); the repository matches names without regard to case. A skin button or
// picture control whose tag is not 0 keeps its designed pictures. A required picture that is
// missing raises "Internal error : missing %s resource from repository !" and stops the skinning
// there: what was skinned before keeps its new pictures, the rest keeps its designed ones.
#include <QList>
#include <QString>
#include <span>

class QImage;
class QWidget;

namespace orvo {

class CheckLed;
class ImageControl;
class SkinButton;

// The control's picture name: its object name from the fourth character on.
QString SkinNameOf(const QWidget* control);
// The control's tag (the "tag" property; 0 when it has none).
int ControlTag(const QWidget* control);

// Puts the repository's picture `name` into `picture`. A missing picture raises the repository's
// error, unless `optional`, in which case `picture` is left as it was. Returns whether it loaded.
bool LoadPicture(QImage& picture, const QString& name, bool optional = false);
// The same picture as the screen shows it: in device pixels with the device pixel ratio set, so
// that it is drawn at LoadPicture's size and at the screen's resolution. At a ratio of 1 it has
// LoadPicture's pixels.
bool LoadScreenPicture(QImage& picture, const QString& name, bool optional = false);

// Scales `form` by WorkAreaWidth / 1920 when that is not 1 (positions, sizes and fonts of the
// form and all its controls, each rounded), then UpdateForm.
void SkinForm(QWidget* form);
// Only the scaling step of SkinForm, by `numerator` / `denominator`.
void ScaleFormBy(QWidget* form, int numerator, int denominator);

void UpdateForm(QWidget* form);
// UpdateControl with no name for each child control, in the children's order.
void UpdateWinControl(QWidget* container);
// By kind: a skin button, a picture control, a check LED, or anything else (left alone); then its
// own children, each under its own name.
void UpdateControl(QWidget* control, const QString& controlName = {});
void UpdateButton(SkinButton* button, const QString& buttonName = {});
void UpdateImage(ImageControl* image, const QString& imageName = {});
void UpdateLed(CheckLed* led);
// The hook after each control; it changes nothing.
void UpdateControlRect(QWidget* control);

void UpdateControls(std::span<QWidget* const> controls);
void UpdateControls(const QList<QWidget*>& controls);
void UpdateButtons(std::span<SkinButton* const> buttons);
void UpdateButtons(const QList<SkinButton*>& buttons);
void UpdateImages(std::span<ImageControl* const> images);
void UpdateImages(const QList<ImageControl*>& images);
void UpdateLeds(std::span<CheckLed* const> leds);
void UpdateLeds(const QList<CheckLed*>& leds);

// Reloads every cached repository picture from its source at the present screen scale, in cache
// order.
void RescallImageList();

} // namespace orvo
