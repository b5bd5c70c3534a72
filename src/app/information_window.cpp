#include "app/information_window.h"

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
    if (rect().contains(event->position().toPoint()) && OnMouseUp)
        OnMouseUp();
}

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
    imgInfo->setGeometry(0, 0, picture.width(), picture.height());
    imgInfo->setAttribute(Qt::WA_TransparentForMouseEvents); // its releases are the form's

    brellAddr = new TInfoClickArea(QStringLiteral("brellAddr"), QRect(269, 310, 113, 19),
                                   QStringLiteral("Brell Dentistry products"), this);
    orvoAddr = new TInfoClickArea(QStringLiteral("orvoAddr"), QRect(0, 52, 369, 141),
                                  QStringLiteral("Official Orvo Web Site"), this);
    brellWeb = new TInfoClickArea(QStringLiteral("brellWeb"), QRect(46, 310, 182, 19),
                                  QStringLiteral("Brell Dentistry web site"), this);
    orvoWeb = new TInfoClickArea(QStringLiteral("orvoWeb"), QRect(424, 310, 145, 19),
                                 QStringLiteral("Orvo Divuvev web site"), this);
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
    QScreen* target = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!target)
        return;
    const QRect area = target->geometry();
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
    orvo::minimizeApplication();
    orvo::openWebAddress(FAddresses.general);
}

void TfmInformation::brellAddrMouseUp()
{
    orvo::minimizeApplication();
    orvo::openWebAddress(FAddresses.products);
}
