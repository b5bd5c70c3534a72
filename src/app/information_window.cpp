/*
 * Shows the information picture as a frameless modal dialog and sorts mouse releases into links
 * and closing. The constructor puts the picture in a label that ignores the mouse, lays the click
 * areas from the design table over it, and centres the result on the owner's screen. A release
 * inside an area runs its callback, which minimises the program and opens a web address. A release
 * that reaches the dialog itself accepts it and so closes it.
 */
#include "app/information_window.h"

#include "app/form_designs.h"
#include "platform/desktop/desktop_open.h"
#include "platform/desktop/window_effects.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

InformationAddresses defaultInformationAddresses()
{
    return {QUrl(QStringLiteral("https://www.orvo-divuvev.example/")),
            QUrl(QStringLiteral("https://www.orvo-divuvev.example/products"))};
}

TInfoClickArea::TInfoClickArea(const QString& name, const QRect& bounds, const QString& hint, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    setGeometry(bounds);
    setCursor(Qt::PointingHandCursor);
    setToolTip(hint);
}

// The press is taken here so that its release comes here too, and not to the window, which
// would close.
void TInfoClickArea::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TInfoClickArea::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Qt sends the release to the widget that took the press, even when the pointer has left it;
    // the test lets a user drag off an area to cancel.
    if (rect().contains(event->position().toPoint()) && OnMouseUp)
        OnMouseUp();
}

// The picture is loaded before the delegated constructor starts, so a missing resource throws
// before any window exists.
TfmInformation::TfmInformation(QWidget* owner)
    : TfmInformation(loadInformationPicture(), defaultInformationAddresses(), owner)
{
}

TfmInformation::TfmInformation(const QImage& picture, const InformationAddresses& addresses, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FAddresses(addresses)
{
    setObjectName(QStringLiteral("fmInformation"));
    setWindowTitle(QStringLiteral("fmInformation"));
    setModal(true);
    orvo::prepareLayeredWindow(this);

    imgInfo = new QLabel(this);
    imgInfo->setObjectName(QStringLiteral("imgInfo"));
    imgInfo->setPixmap(QPixmap::fromImage(picture));
    // Sized in device-independent pixels: a picture 1200 pixels wide with a ratio of 2 gives a
    // label 600 wide.
    imgInfo->setGeometry(QRect(QPoint(0, 0), picture.deviceIndependentSize().toSize()));
    imgInfo->setAttribute(Qt::WA_TransparentForMouseEvents); // its releases are the form's

    // The information window keeps its size on every screen and is not skinned.
    const orvo::FormControls controls = orvo::BuildForm(
        this, orvo::InformationWindowDesign(),
        {.scale = false, .skin = false, .custom = [](const orvo::ControlRow&, QWidget* parent) -> QWidget* {
             return new TInfoClickArea(QString(), QRect(), QString(), parent);
         }});
    // The names must match the design rows, and those rows must stay Custom so that the factory
    // above makes them: the casts and the pointers are used unchecked.
    brellAddr = static_cast<TInfoClickArea*>(controls.get("brellAddr"));
    orvoAddr = static_cast<TInfoClickArea*>(controls.get("orvoAddr"));
    brellWeb = static_cast<TInfoClickArea*>(controls.get("brellWeb"));
    orvoWeb = static_cast<TInfoClickArea*>(controls.get("orvoWeb"));
    brellAddr->OnMouseUp = [this] { brellAddrMouseUp(); };
    orvoAddr->OnMouseUp = [this] { orvoAddrMouseUp(); };
    brellWeb->OnMouseUp = [this] { orvoAddrMouseUp(); };
    orvoWeb->OnMouseUp = [this] { orvoAddrMouseUp(); };

    // The window takes the shape of its picture; the click areas draw nothing on it.
    orvo::updateLayeredFromPicture(this, picture, FBitMap);
    centreOnOwnerScreen(owner);
}

void TfmInformation::centreOnOwnerScreen(QWidget* owner)
{
    // Without an owner screen the primary one serves; with no screen at all the window is not
    // moved.
    QScreen* target = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!target)
        return;
    const QRect area = target->geometry();
    // On a 1920 × 1080 screen at (0, 0), a 600 × 400 window goes to (660, 340).
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void TfmInformation::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TfmInformation::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    FormMouseUp();
}

void TfmInformation::FormMouseUp() { accept(); }

void TfmInformation::orvoAddrMouseUp()
{
    // The dialog is not accepted here, so following a link does not end its modal loop.
    orvo::minimizeApplication();
    orvo::openWebAddress(FAddresses.general);
}

void TfmInformation::brellAddrMouseUp()
{
    orvo::minimizeApplication();
    orvo::openWebAddress(FAddresses.products);
}
