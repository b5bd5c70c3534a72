/*
 * Dresses a tree of widgets with repository pictures found by control name, optionally rescaling
 * the tree first. SkinForm scales by the ratio of work area width to design width and then calls
 * UpdateForm. From there UpdateWinControl and UpdateControl call each other down the tree, and
 * UpdateControl picks the routine for the control's type. Scaling multiplies the present geometry
 * and fonts, so a second SkinForm at another width than the design's scales again, whereas
 * UpdateForm does no scaling.
 */
#include "platform/widgets/skinning.h"

#include "image/qt/qimage_convert.h"
#include "platform/widgets/check_led.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/skin_button.h"
#include "skin/geometry.h"
#include "skin/image_provider.h"
#include "skin/picture_qt.h"

#include <QFont>
#include <QImage>
#include <QWidget>

namespace orvo {

namespace {

// Rounds half away from zero, as the proportional rescaling of a window does.
int mulDiv(int value, int numerator, int denominator)
{
    // Widened before multiplying to avoid int overflow. Half the denominator is added away from
    // zero: 3 * 1 / 2 gives (3 + 1) / 2 = 2, and -3 gives -2. The denominator must be positive.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return int(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

QFont scaledFont(QFont font, int numerator, int denominator)
{
    // Qt reports a pixel size of -1 for a font set in points, so the other branch scales those.
    // The floor of 1 keeps a tiny font valid, as Qt rejects a pixel size of 0.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, mulDiv(font.pixelSize(), numerator, denominator)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * numerator / denominator);
    return font;
}

void scaleChildren(QWidget* parent, int numerator, int denominator)
{
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A child that is a window of its own, such as a dialog, is skipped along with everything
        // in it.
        if (child->isWindow())
            continue;
        const QRect g = child->geometry();
        // Child geometry is relative to the parent, so the same factor is right at every depth.
        child->setGeometry(mulDiv(g.x(), numerator, denominator), mulDiv(g.y(), numerator, denominator),
                           mulDiv(g.width(), numerator, denominator), mulDiv(g.height(), numerator, denominator));
        // A child without a font of its own inherits the parent's, which is already scaled;
        // scaling it here would apply the factor twice.
        if (child->testAttribute(Qt::WA_SetFont))
            child->setFont(scaledFont(child->font(), numerator, denominator));
        scaleChildren(child, numerator, denominator);
    }
}

template <typename Control, typename Skin>
void skinEach(std::span<Control* const> controls, Skin skin)
{
    for (Control* control : controls)
        skin(control);
}

QString nameOr(const QString& explicitName, const QWidget* control)
{
    return explicitName.isEmpty() ? SkinNameOf(control) : explicitName;
}

// A control's picture as the screen shows it: in device pixels at a device pixel ratio above 1.
bool loadControlPicture(QImage& picture, const QString& name, bool optional = false)
{
    return orvo::LoadScreenPicture(picture, name.toStdString(), optional);
}

} // namespace

// Drops a three-letter prefix, so "btnNext" looks for "Next". A name of three characters or fewer
// gives an empty string.
QString SkinNameOf(const QWidget* control) { return control->objectName().mid(3); }

// A widget without a "tag" property yields 0, the same as an untagged one.
int ControlTag(const QWidget* control) { return control->property("tag").toInt(); }

bool LoadPicture(QImage& picture, const QString& name, bool optional)
{
    Bitmap bitmap;
    // The Bitmap argument selects the repository's own overload, not this function again. When it
    // returns false, the caller's picture is left as it was.
    if (!LoadPicture(bitmap, name.toStdString(), optional))
        return false;
    // The control keeps a copy of its own; the repository's picture is not shared with it.
    picture = toQImage(bitmap).copy();
    return true;
}

bool LoadScreenPicture(QImage& picture, const QString& name, bool optional)
{
    return loadControlPicture(picture, name, optional);
}

void ScaleFormBy(QWidget* form, int numerator, int denominator)
{
    if (numerator == denominator)
        return;
    form->resize(mulDiv(form->width(), numerator, denominator), mulDiv(form->height(), numerator, denominator));
    form->setFont(scaledFont(form->font(), numerator, denominator));
    scaleChildren(form, numerator, denominator);
}

void SkinForm(QWidget* form)
{
    // Only the scaling is conditional; the pictures are applied at every screen width.
    if (WorkAreaWidth != DesignWidth)
        ScaleFormBy(form, WorkAreaWidth, DesignWidth);
    UpdateForm(form);
}

void UpdateForm(QWidget* form) { UpdateWinControl(form); }

void UpdateWinControl(QWidget* container)
{
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            UpdateControl(child);
    }
}

// The name given applies to this control alone, since its children are looked up by their own
// object names. Plain containers get no picture, but their children are still visited.
void UpdateControl(QWidget* control, const QString& controlName)
{
    if (auto* button = qobject_cast<SkinButton*>(control))
        UpdateButton(button, controlName);
    else if (auto* image = qobject_cast<ImageControl*>(control))
        UpdateImage(image, controlName);
    else if (auto* led = qobject_cast<CheckLed*>(control))
        UpdateLed(led);
    else
        UpdateControlRect(control);
    UpdateWinControl(control);
}

void UpdateButton(SkinButton* button, const QString& buttonName)
{
    // Stretching goes off even for a tagged button, which keeps its pictures; a tagged image is
    // left entirely alone by UpdateImage.
    button->setStretch(false);
    if (button->tag() == 0) {
        const QString n = nameOr(buttonName, button);
        // For "btnNext" the names are "Next", "Next-disabled", "Next-move", "Next-down" and
        // "Next-click-down". The pressed state reuses the normal picture, and PicDownMouseOver has
        // no row, so it keeps what it had.
        const struct {
            SkinButton::Pic slot;
            const char* suffix;
            bool optional;
        } pictures[] = {
            {SkinButton::PicNormal, "", false},          {SkinButton::PicDisabled, "-disabled", false},
            {SkinButton::PicMouseOver, "-move", false},  {SkinButton::PicMouseDown, "", false},
            {SkinButton::PicDown, "-down", true},        {SkinButton::PicDownMouseDown, "-click-down", true},
        };
        for (const auto& p : pictures) {
            QImage picture;
            // An optional picture that isn't found leaves its slot untouched, and an empty slot is
            // covered by shownPicture's fall-back.
            if (loadControlPicture(picture, n + QLatin1String(p.suffix), p.optional))
                button->setPicture(p.slot, picture);
        }
    }
    UpdateControlRect(button);
}

void UpdateImage(ImageControl* image, const QString& imageName)
{
    if (image->tag() != 0)
        return;
    image->setStretch(false);
    QImage picture;
    loadControlPicture(picture, nameOr(imageName, image));
    image->setPicture(picture);
    UpdateControlRect(image);
}

void UpdateLed(CheckLed* led)
{
    // Every LED uses the same three pictures, whatever its name, and its tag is not consulted.
    QImage on, off, disabled;
    loadControlPicture(on, QStringLiteral("select-on"));
    led->setPictureOn(on);
    loadControlPicture(off, QStringLiteral("select-off"));
    led->setPictureOff(off);
    loadControlPicture(disabled, QStringLiteral("select-disabled"));
    led->setPictureDisabled(disabled);
    UpdateControlRect(led);
}

void UpdateControlRect(QWidget*) {}

// The lambda is needed because a default argument is lost when a function is passed as a value;
// UpdateLed takes a single argument and is passed as it is. Unlike the other batch calls, this one
// also goes down into each control's children.
void UpdateControls(std::span<QWidget* const> controls) { skinEach(controls, [](QWidget* c) { UpdateControl(c); }); }
// The span views the list's own storage, so the list must not change during the call.
void UpdateControls(const QList<QWidget*>& controls) { UpdateControls(std::span(controls.data(), controls.size())); }
void UpdateButtons(std::span<SkinButton* const> buttons) { skinEach(buttons, [](SkinButton* b) { UpdateButton(b); }); }
void UpdateButtons(const QList<SkinButton*>& buttons) { UpdateButtons(std::span(buttons.data(), buttons.size())); }
void UpdateImages(std::span<ImageControl* const> images) { skinEach(images, [](ImageControl* i) { UpdateImage(i); }); }
void UpdateImages(const QList<ImageControl*>& images) { UpdateImages(std::span(images.data(), images.size())); }
void UpdateLeds(std::span<CheckLed* const> leds) { skinEach(leds, UpdateLed); }
void UpdateLeds(const QList<CheckLed*>& leds) { UpdateLeds(std::span(leds.data(), leds.size())); }

void RescallImageList() { TOrvoImageProvider::Instance().RescallImageList(); }

} // namespace orvo
