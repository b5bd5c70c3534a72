// The pickers on the surface: their places and their see-through background.
#include "main_window_fixture.h"

#include "image/qt/qimage_convert.h"
#include "skin/geometry.h"

#include <QPainter>
#include <QTest>

namespace orvo::testing {
namespace {

// A picker that paints the main window's picture beneath it, as the real pickers do.
class SeeThroughPicker : public QWidget {
public:
    explicit SeeThroughPicker(TfmMain* main) : m_main(main) { resize(120, 80); }

protected:
    void paintEvent(QPaintEvent*) override { PaintSeeThrough(m_main, this, m_main->workArea); }

private:
    TfmMain* m_main;
};

class RecordingToothPicker : public ToothPickerInterface {
public:
    RecordingToothPicker() { window.resize(377, 164); }
    QWidget* PickerWindow() override { return &window; }
    void Execute() override
    {
        calls << "Execute";
        window.show();
    }
    void UpdateTooth() override { calls << "UpdateTooth"; }
    QWidget window;
    QStringList calls;
};

using MainWindowPaint = MainWindowTest;

// A picture of the screen's device pixels as one of device-independent pixels (the top-left
// device pixel of each), to compare with the surface's own picture.
QImage deviceIndependent(const QImage& picture)
{
    if (picture.devicePixelRatio() == 1.0)
        return picture;
    QImage reduced = picture.scaled(picture.deviceIndependentSize().toSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    reduced.setDevicePixelRatio(1.0);
    return reduced;
}

TEST_F(MainWindowPaint, SeeThroughCopiesThePictureBeneathTheWindow)
{
    auto* picker = new SeeThroughPicker(main.get());
    main->SetColorPicker(picker);
    showMain();
    main->SetTransparentForm(true); // layer 0 fills the window: surface and window pixels agree
    addSolidLayer(QColor(0, 200, 0), QRect(50, 700, 40, 300));
    addSolidLayer(QColor(200, 0, 200), QRect(0, 760, 30, 30));
    main->SelectColor();
    ASSERT_EQ(picker->parentWidget(), main->workArea);
    const QPoint at(ScaleValue(19), ScaleValue(777));
    EXPECT_EQ(picker->pos(), at);

    const Bitmap whole = main->workArea->toBitmap();
    const QImage expected = toQImage(whole).copy(QRect(at, picker->size())).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(deviceIndependent(SeeThroughPicture(main.get(), picker, main->workArea)).convertToFormat(QImage::Format_RGB32),
              expected);
    EXPECT_EQ(deviceIndependent(picker->grab().toImage()).convertToFormat(QImage::Format_RGB32), expected)
        << "what the picker paints is the same picture";
    // It really is the place: green starts 31 pixels in (50 - 19), purple covers the top left.
    EXPECT_EQ(QColor(expected.pixel(50 - at.x() + 1, 10)), QColor(0, 200, 0));

    QTest::mouseClick(main->workArea, Qt::LeftButton, {}, QPoint(900, 300));
    EXPECT_FALSE(picker->isVisible()) << "a click on the surface closes the colour picker";
}

// In set-up mode the background is centred: surface-picture and window pixels differ by the
// margin, and the picker must show what lies beneath it in the window.
TEST_F(MainWindowPaint, SeeThroughFollowsTheWindowWhenTheBackgroundIsCentred)
{
    auto* picker = new SeeThroughPicker(main.get());
    main->SetColorPicker(picker);
    showMain();
    const QPoint margin = main->workArea->margin();
    ASSERT_NE(margin, QPoint(0, 0)) << "the set-up background does not fill the window";
    const QPoint at(ScaleValue(19), ScaleValue(777));
    const QRect layerInWindow(at + QPoint(30, 20), QSize(40, 30));
    addSolidLayer(QColor(0, 200, 0), layerInWindow.translated(-margin));
    main->SelectColor();

    const QImage piece = deviceIndependent(SeeThroughPicture(main.get(), picker, main->workArea));
    const QPoint inside = layerInWindow.topLeft() - at;
    EXPECT_EQ(QColor(piece.pixel(inside)), QColor(0, 200, 0));
    EXPECT_EQ(QColor(piece.pixel(inside + QPoint(39, 29))), QColor(0, 200, 0));
    EXPECT_NE(QColor(piece.pixel(inside - QPoint(1, 1))), QColor(0, 200, 0));
    EXPECT_NE(QColor(piece.pixel(inside + QPoint(40, 30))), QColor(0, 200, 0));
}

TEST_F(MainWindowPaint, ToothPickerSitsCentredFiftyAboveTheBottom)
{
    RecordingToothPicker tooth;
    main->SetToothPicker(&tooth);
    showMain();
    main->SelectTooth();
    EXPECT_EQ(tooth.calls, QStringList{"Execute"});
    EXPECT_EQ(tooth.window.parentWidget(), main->workArea);
    EXPECT_EQ(tooth.window.pos(), QPoint((main->workArea->width() - 377) / 2, main->workArea->height() - 164 - 50));
    EXPECT_TRUE(tooth.window.isVisible());
    main->UpdateTooth();
    EXPECT_EQ(tooth.calls.last(), QString("UpdateTooth"));
    main->CloseSelectTooth();
    EXPECT_FALSE(tooth.window.isVisible());
    tooth.window.setParent(nullptr);
}

TEST_F(MainWindowPaint, SelectionIsReportedToTheToolBar)
{
    showMain();
    main->workArea->setSelection(QRect(5, 6, 70, 80));
    EXPECT_EQ(toolBar.lastSelection, QRect(5, 6, 70, 80));
    EXPECT_EQ(toolBar.calls.count("SelectionDrawn"), 1);
}

} // namespace
} // namespace orvo::testing
