// Annotation markers: added by a double click, edited, their labels toggled and drawn.
#include "main_window_fixture.h"

#include "model/orvo_views.h"
#include "platform/desktop/testing/x11_session.h"
#include "skin/image_provider.h"

#include <QTest>

namespace orvo::testing {
namespace {

// Takes the place of the annotation window and writes down each call as text, in order, with the
// marker's handle for Execute. The fixture connects it to the main window and turns annotation
// mode on; the tests then send mouse events to the work area and check the marker's fields, the
// recorded calls or the painted pixels. Mouse positions are in widget pixels and marker positions
// in surface pixels, so one must be converted to the other, by the margin or by surfaceToWidget.
class RecordingAnnotationWindow : public AnnotationWindowInterface {
public:
    void Execute(int hObj) override { calls << QString("Execute(%1)").arg(hObj); }
    void CloseWindow() override { calls << "CloseWindow"; }
    QStringList calls;
};

class MainWindowMarkers : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The main window gets a pointer to a member of this fixture, so it must not use it after
        // the fixture is gone.
        main->SetAnnotationWindow(&annotation);
        showMain();
        toolBar.setAnnotationMode(true);
    }
    QPoint margin() const { return main->workArea->margin(); }
    // Counts the clearly red pixels in an area. The thresholds leave some room for blended edges.
    // QRect's right and bottom are the last column and row inside, hence the <=, and the area is
    // clipped to the bitmap, so one that lies wholly outside gives 0.
    int countRed(const Bitmap& bitmap, QRect area) const
    {
        int n = 0;
        for (int y = std::max(0, area.top()); y <= std::min(bitmap.height() - 1, area.bottom()); ++y)
            for (int x = std::max(0, area.left()); x <= std::min(bitmap.width() - 1, area.right()); ++x) {
                const Rgba p = bitmap.pixel(x, y);
                n += p.r > 200 && p.g < 60 && p.b < 60;
            }
        return n;
    }
    // A double click as the mouse makes it: QTest leaves out the release that ends it.
    void doubleClick(QPoint widgetPos)
    {
        QTest::mouseDClick(main->workArea, Qt::LeftButton, {}, widgetPos);
        QTest::mouseRelease(main->workArea, Qt::LeftButton, {}, widgetPos);
    }
    // Adds a marker by a double click at a widget position; returns its handle.
    int addMarkerAt(QPoint widgetPos)
    {
        doubleClick(widgetPos);
        const auto handles = main->workArea->objectHandles();
        // Takes the last handle as that of the newest marker. If there is no object at all, -1
        // comes back, which is no handle to look up.
        return handles.empty() ? -1 : handles.back();
    }
    RecordingAnnotationWindow annotation;
};

TEST_F(MainWindowMarkers, DoubleClickAddsAMarkerStandingOnThePoint)
{
    const int handle = addMarkerAt(QPoint(400, 300));
    // Fatal, because object() must not be asked for the -1 of a marker that was not added.
    ASSERT_EQ(main->workArea->objectCount(), 1);
    const VectorObject& marker = main->workArea->object(handle);
    const Bitmap& picture = RepositoryImage("markerpoint")->IEBitmap();
    EXPECT_EQ(marker.bitmap, picture);
    EXPECT_EQ(marker.width, picture.width());
    EXPECT_EQ(marker.height, picture.height());
    // Takes the margin off the click to get from widget to surface pixels, in which the marker's
    // left and top are kept.
    const QPoint surfacePos = QPoint(400, 300) - margin();
    EXPECT_EQ(marker.left, surfacePos.x() - marker.width / 2);
    EXPECT_EQ(marker.top, surfacePos.y() - marker.height);
    EXPECT_EQ(marker.labelPosition, LabelPosition::ielBegin) << "the click that ends the double click toggles nothing";
    EXPECT_TRUE(marker.style & ObjectStyle::HideGrips);
    EXPECT_FALSE(marker.style & ObjectStyle::Sizeable);
    EXPECT_TRUE(toolBar.edits.contains(QStringLiteral("Add a marker"))) << toolBar.edits.join(", ").toStdString();
}

TEST_F(MainWindowMarkers, DoubleClickOnAMarkerOpensTheAnnotationWindow)
{
    const int handle = addMarkerAt(QPoint(400, 300));
    // Forgets whatever adding the marker caused, so that the Execute found below comes from the
    // second double click.
    annotation.calls.clear();
    // 4 pixels right of the marker's box is still the marker.
    const VectorObject& marker = main->workArea->object(handle);
    // The box ends before left + width, so adding 3 gives the fourth column outside it. The row, 5
    // below the top, is well within the marker's height.
    const QPoint nearRight = main->workArea->surfaceToWidget(QPoint(marker.left + marker.width + 3, marker.top + 5));
    doubleClick(nearRight);
    // Still one object: the double click was taken as a hit on the marker and did not add a second
    // one beside it.
    EXPECT_EQ(main->workArea->objectCount(), 1);
    EXPECT_TRUE(annotation.calls.contains(QString("Execute(%1)").arg(handle)));
}

TEST_F(MainWindowMarkers, OutsideAnnotationModeClicksDoNothing)
{
    // Whether the annotation button counts as on is the tool bar's own decision (its tests).
    toolBar.setAnnotationMode(false);
    doubleClick(QPoint(400, 300));
    EXPECT_EQ(main->workArea->objectCount(), 0);
    // Not even CloseWindow may be recorded, although in annotation mode a click beside the markers
    // causes it.
    EXPECT_TRUE(annotation.calls.isEmpty());
}

TEST_F(MainWindowMarkers, ClickTogglesTheLabelAndAClickBesideClosesTheWindow)
{
    const int handle = addMarkerAt(QPoint(400, 300));
    // A reference and not a copy, so that the waits below see the label position change.
    const VectorObject& marker = main->workArea->object(handle);
    const QPoint on = main->workArea->surfaceToWidget(QPoint(marker.left + 5, marker.top + 5));
    // A click toggles once the double-click time is over (it may still become a double click).
    QTest::mouseClick(main->workArea, Qt::LeftButton, {}, on);
    // Waiting for the first toggle also keeps the two clicks apart. Sent at once, the second could
    // turn them into a double click, which opens the annotation window.
    EXPECT_TRUE(waitUntil([&] { return marker.labelPosition == LabelPosition::ielEnd; }, 10000));
    QTest::mouseClick(main->workArea, Qt::LeftButton, {}, on);
    EXPECT_TRUE(waitUntil([&] { return marker.labelPosition == LabelPosition::ielBegin; }, 10000));
    annotation.calls.clear();
    QTest::mouseClick(main->workArea, Qt::LeftButton, {}, QPoint(900, 700));
    // The exact list is compared: a single CloseWindow and no Execute.
    EXPECT_EQ(annotation.calls, QStringList{"CloseWindow"});
}

TEST_F(MainWindowMarkers, LabelIsARedBoxAboveTheMarkerOnlyWithTextAndShown)
{
    const int handle = addMarkerAt(QPoint(400, 300));
    VectorObject& marker = main->workArea->object(handle);
    const QRect onScreen(main->workArea->surfaceToWidget(QPoint(marker.left, marker.top)), QSize(marker.width, marker.height));
    // Reaches 80 pixels past the marker on both sides and covers the rows from 80 to 6 above its
    // top. The last of them is also the last row of the label box, so the gap below the box stays
    // out.
    const QRect above(onScreen.left() - 80, onScreen.top() - 80, onScreen.width() + 160, 75);

    // Also shows that the background has no red of its own here, which the later counts rely on.
    EXPECT_EQ(countRed(main->workArea->toBitmap(), above), 0) << "no text, no label";

    marker.text = "Crown\r\n";
    const Bitmap withLabel = main->workArea->toBitmap();
    EXPECT_GT(countRed(withLabel, above), 100);
    // Looks at the four rows directly above the marker, which have to stay free of the box.
    EXPECT_EQ(countRed(withLabel, QRect(above.left(), onScreen.top() - 4, above.width(), 4)), 0)
        << "the box ends 5 pixels above the marker";
    // The box's bottom edge is the row 5 above the marker's top, centred over it.
    int left = -1, right = -1;
    // The box's bottom, 5 above the marker, is the first row outside it, so the last painted row
    // is one higher. With the marker's top at 159 the bottom is 154 and this row is 153.
    const int edge = onScreen.top() - 6;
    for (int x = above.left(); x <= above.right(); ++x) {
        const Rgba p = withLabel.pixel(x, edge);
        if (p.r > 200 && p.g < 60 && p.b < 60) {
            // Keeps the first red column found, while right moves on with each later one. At the
            // end the two are the ends of the edge.
            left = left < 0 ? x : left;
            right = x;
        }
    }
    // Stops if the row had no red at all, as the centre worked out from -1 and -1 would say
    // nothing.
    ASSERT_GE(left, 0);
    const int centre = onScreen.left() + onScreen.width() / 2;
    EXPECT_LE(std::abs((left + right) / 2 - centre), 6) << "left " << left << " right " << right;

    // The text is still set, so it is the label position alone that hides the box.
    marker.labelPosition = LabelPosition::ielEnd;
    EXPECT_EQ(countRed(main->workArea->toBitmap(), above), 0) << "hidden label";
}

} // namespace
} // namespace orvo::testing
