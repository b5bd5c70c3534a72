#pragma once
// TfmInformation — the information picture in its own shape, with four invisible click areas that
// open the maker's web pages. A release anywhere else on the picture closes it.
#include <QDialog>
#include <QImage>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;

// The two web addresses of the information window.
struct InformationAddresses {
    QUrl general;  // opened by orvoAddr, brellWeb and orvoWeb
    QUrl products; // opened by brellAddr
};
InformationAddresses defaultInformationAddresses();

// A paint box that draws nothing: a hand cursor, a hint and a mouse-up event over a part of the
// picture.
class TInfoClickArea : public QWidget {
public:
    TInfoClickArea(const QString& name, const QRect& bounds, const QString& hint, QWidget* parent);
    std::function<void()> OnMouseUp;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TfmInformation : public QDialog {
public:
    // The picture from the program's resources. Throws EOrvoError when it is missing.
    explicit TfmInformation(QWidget* owner);
    TfmInformation(const QImage& picture, const InformationAddresses& addresses, QWidget* owner);

    TInfoClickArea* brellAddr = nullptr;
    TInfoClickArea* orvoAddr = nullptr;
    TInfoClickArea* brellWeb = nullptr;
    TInfoClickArea* orvoWeb = nullptr;

    void FormMouseUp();
    void orvoAddrMouseUp();
    void brellAddrMouseUp();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void centreOnOwnerScreen(QWidget* owner);

    QLabel* imgInfo = nullptr;
    QImage FBitMap;
    InformationAddresses FAddresses;
};

// The information picture from the program's resources. Throws EOrvoError when it is missing.
QImage loadInformationPicture();
