// The photo page on the real main window: tile states, photos trimmed on their border, the
// replacement check, drawings cut before and after the photo, unreadable files refused with
// nothing changed, camera photos upright, and a view that composes afterwards.
#include "pages_fixture.h"

#include "dialogs/load_patient_image_design.h"
#include "dialogs/load_patient_image_rules.h"
#include "image/adjust.h"
#include "image/fill.h"
#include "image/jpeg_codec.h"
#include "image/qt/qimage_convert.h"
#include "platform/desktop/testing/x11_session.h"
#include "skin/geometry.h"
#include "skin/image_provider.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <unistd.h>
#include <zlib.h>

namespace orvo::testing {
namespace {

// A w × h picture of `border` with content in `content` (right/bottom exclusive), whose colours
// are far from every border colour used here.
Bitmap photoOnBorder(int w, int h, Rgba border, const Rect& content)
{
    Bitmap b(w, h, false);
    fill(b, makeColor(border.r, border.g, border.b));
    // Red runs from 128 to 227, green from 60 to 109 and blue is 128, so nothing wraps. Even
    // against the border 30, 200, 90 red is at least 98 off, well past the tolerance of 20, and
    // the trim stops exactly at the content.
    for (int y = content.top; y < content.bottom; ++y)
        for (int x = content.left; x < content.right; ++x)
            b.setPixel(x, y, Rgba{std::uint8_t(128 + x * 3 % 100), std::uint8_t(60 + y % 50), 128, 255});
    return b;
}

// Dark strokes on white, as a scanned drawing.
Bitmap drawing(int w, int h)
{
    Bitmap b(w, h, false);
    fill(b, makeColor(255, 255, 255));
    for (int x = 0; x < w; ++x)
        b.setPixel(x, (x * 7) % h, Rgba{0, 0, 0, 255});
    return b;
}

Bitmap repositoryPicture(const char* name)
{
    Bitmap picture;
    LoadPicture(picture, name);
    return picture;
}

// The mean difference per channel of two pictures brought to one small size.
double coarseDifference(const QImage& a, const QImage& b)
{
    // Both pictures are squeezed to 48 × 32 whatever their proportions, so tiles of different
    // sizes can be compared and fine JPEG noise averages out. The result runs from 0 for equal
    // pictures to 255 for black against white.
    const QImage x = a.scaled(48, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    const QImage y = b.scaled(48, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 48; ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (48 * 32 * 3);
}

// Each test starts with a new project on the visible page, with the vestibular and profile views
// enabled and the other two left as the new project has them. Pictures go in through load(), which
// clicks a tile and answers its open dialog, so the tests cover the way from the click to the
// contour.
class PhotoPage : public PagesTest {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        newProject();
        views().Views(vtVestibular)->SetEnabled(true);
        views().Views(vtProfile)->SetEnabled(true);
        // The views are enabled before this call because the page takes over their state here;
        // tests that enable or disable a view later call it again.
        loadImages->StartToolBar();
        // An ASSERT that fails in SetUp keeps the test body from running, so no test clicks on a
        // page that is not on the screen.
        ASSERT_TRUE(waitUntil([&] { return loadImages->isVisible(); }));
        ASSERT_TRUE(syncWithServer()) << "the X server did not answer";
    }

    // PNG keeps the colours exactly, so the tests can expect crop rectangles to the pixel. The
    // format is given outright and does not depend on the extension in the name.
    QString write(const QString& name, const Bitmap& picture)
    {
        const QString path = files.filePath(name);
        EXPECT_TRUE(toQImage(picture).save(path, "PNG"));
        return path;
    }
    // The file is closed, and its data flushed, when the QFile goes out of scope on return, so the
    // page reads it whole afterwards.
    QString writeBytes(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    PatientImageTile* tile(TOrvoViewType v, TOrvoContourType c) const { return loadImages->Tile(v, c); }
    TOrvoContour& contour(TOrvoViewType v, TOrvoContourType c) { return *views().Views(v)->Contours(c); }

    // Chooses `path` in the open dialog of a click on the tile (a real click when asked).
    void load(TOrvoViewType v, TOrvoContourType c, const QString& path, bool realMouse = false)
    {
        // The answer has to be in place before the click, because the click itself opens the
        // dialog that asks for it. QTest hands its click straight to the widget, while realClick
        // goes to the tile's place on the screen.
        dialogs.answerFile(path);
        if (realMouse)
            realClick(middleOf(tile(v, c)));
        else
            QTest::mouseClick(tile(v, c), Qt::LeftButton);
    }
};

TEST_F(PhotoPage, TilesOfTickedViewsAreShadowedThoseOfUntickedViewsFlatAndNearlyGrey)
{
    EXPECT_EQ(loadImages->size(), toQImage(repositoryPicture("UploadBackGround")).size());
    EXPECT_EQ(tile(vtOcclusar, ctInitial)->geometry(), FormRect({606, 167, 105, 73}));
    EXPECT_EQ(tile(vt12Hour, ctImage)->geometry(), FormRect({736, 365, 233, 113}));
    for (TOrvoViewType v : kAllViewTypes)
        for (TOrvoContourType c : kAllContourTypes) {
            SCOPED_TRACE(std::string(ViewTypeName(v)) + " " + ContourTypeName(c));
            const bool ticked = v == vtVestibular || v == vtProfile;
            // The expected picture is built the way the tile should build it: the placeholder for
            // this view and contour, with its saturation lowered if the view is not ticked.
            Bitmap placeholder = repositoryPicture(PlaceholderName(v, c));
            if (!ticked)
                changeSaturation(placeholder, kGreyedSaturation);
            EXPECT_EQ(tile(v, c)->isEnabled(), ticked);
            EXPECT_EQ(tile(v, c)->backgroundStyle(), ticked ? TileStyle::CropShadow : TileStyle::Solid);
            EXPECT_EQ(tile(v, c)->picture(), placeholder);
            EXPECT_FALSE(tile(v, c)->fittedPicture().isNull());
        }
    EXPECT_EQ(tile(vtVestibular, ctImage)->toolTip(), QStringLiteral("Vestibular"));
    EXPECT_TRUE(tile(vtVestibular, ctInitial)->toolTip().isEmpty()) << "its hint is not shown";

    // Hover with the real mouse: the shadow softens and comes back; flat tiles stay flat.
    moveMouseTo(middleOf(tile(vtProfile, ctLines)));
    // Real mouse events arrive through the X server some time after the move, so the style is
    // waited for and not read at once.
    EXPECT_TRUE(waitUntil([&] { return tile(vtProfile, ctLines)->backgroundStyle() == TileStyle::SoftShadow; }));
    moveMouseTo(middleOf(tile(vt12Hour, ctLines)));
    EXPECT_TRUE(waitUntil([&] { return tile(vtProfile, ctLines)->backgroundStyle() == TileStyle::CropShadow; }));
    // Checked after the wait above: the profile tile has seen the pointer leave by then, so the
    // pointer is already on its way to this flat tile.
    EXPECT_EQ(tile(vt12Hour, ctLines)->backgroundStyle(), TileStyle::Solid);

    // A greyed tile does nothing when clicked.
    realClick(middleOf(tile(vtOcclusar, ctImage)));
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(PhotoPage, AViewUntickedAfterItsPhotoIsGreyedAndTickedAgainShowsThePhotoAgain)
{
    load(vtVestibular, ctImage, write("photo.png", photoOnBorder(120, 80, {240, 240, 240, 255}, {10, 10, 110, 60})));
    const Bitmap photo = contour(vtVestibular, ctImage).IEBitmap();
    views().Views(vtVestibular)->SetEnabled(false);
    // Changing the view alone does not touch the tile; this call makes the page read the project
    // again. The tile then shows the greyed placeholder, not a greyed photo.
    loadImages->StartToolBar();
    Bitmap greyed = repositoryPicture("frontal");
    changeSaturation(greyed, kGreyedSaturation);
    EXPECT_FALSE(tile(vtVestibular, ctImage)->isEnabled());
    EXPECT_EQ(tile(vtVestibular, ctImage)->backgroundStyle(), TileStyle::Solid);
    EXPECT_EQ(tile(vtVestibular, ctImage)->picture(), greyed);

    views().Views(vtVestibular)->SetEnabled(true);
    loadImages->StartToolBar();
    EXPECT_TRUE(tile(vtVestibular, ctImage)->isEnabled());
    // The same buffer as before shows that the stored photo was put back as it was, without being
    // trimmed or recoloured again.
    EXPECT_TRUE(tile(vtVestibular, ctImage)->picture().sharesBufferWith(photo));
}

// The tool bar's part while the open dialog is up.
struct RecordingHost : LoadPatientImageHost {
    int onTop = 0;
    void KeepToolBarOnTop() override { ++onTop; }
};

TEST_F(PhotoPage, AFirstPhotoLosesItsUniformBorderAndFixesTheViewsRectangle)
{
    RecordingHost host;
    loadImages->SetHost(&host);
    views().Views(vtOcclusar)->SetEnabled(true);
    views().Views(vt12Hour)->SetEnabled(true);
    loadImages->StartToolBar();
    struct Case {
        TOrvoViewType view;
        int width, height;
        Rgba border;
        Rect content;
        Rect cropRect;
    };
    // One photo for each view, with a different border each time. The profile photo has a single
    // content pixel in its last corner, so the trimmed picture is 1 × 1; the last one has content
    // across its full width, so only rows are trimmed, leaving 80 × 14.
    const Case cases[] = {
        {vtVestibular, 60, 40, {240, 240, 240, 255}, {7, 5, 50, 31}, {7, 5, 49, 30}},
        {vtOcclusar, 31, 17, {0, 0, 0, 255}, {0, 0, 9, 4}, {0, 0, 8, 3}},
        {vtProfile, 45, 45, {30, 200, 90, 255}, {44, 44, 45, 45}, {44, 44, 44, 44}},
        {vt12Hour, 80, 20, {250, 10, 10, 255}, {0, 3, 80, 17}, {0, 3, 79, 16}},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(ViewTypeName(c.view));
        const QString path = write(QStringLiteral("photo-%1.png").arg(int(c.view)),
                                   photoOnBorder(c.width, c.height, c.border, c.content));
        // The first load goes through the real mouse and the others through QTest, so both ways of
        // clicking end in the same dialog.
        load(c.view, ctImage, path, /*realMouse=*/first);
        first = false;
        EXPECT_EQ(views().Views(c.view)->CropRect(), c.cropRect);
        EXPECT_EQ(tile(c.view, ctImage)->picture().width(), c.cropRect.width() + 1);
        EXPECT_EQ(tile(c.view, ctImage)->picture().height(), c.cropRect.height() + 1);
        EXPECT_TRUE(tile(c.view, ctImage)->picture().sharesBufferWith(contour(c.view, ctImage).IEBitmap()));
        EXPECT_TRUE(contour(c.view, ctImage).Inited());
    }
    // One dialog per load. It is an ASSERT because front() below needs at least one entry.
    ASSERT_EQ(dialogs.asked().size(), std::size(cases));
    const FileRequest& asked = dialogs.asked().front().file;
    EXPECT_EQ(asked.mode, FileRequest::Mode::OpenImage);
    EXPECT_EQ(asked.title, QStringLiteral("Select corresponding Orvo Image"));
    const QStringList filter = asked.filter.split(QStringLiteral(";;"));
    ASSERT_GE(filter.size(), 3);
    EXPECT_TRUE(filter[0].startsWith(QStringLiteral("Common Graphic Files (*.")));
    EXPECT_EQ(filter[1], QStringLiteral("All Files (*)"));
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
    EXPECT_EQ(host.onTop, int(std::size(cases))) << "the tool bar is kept on top while each dialog is up";
    // The host is a local of this test and the page outlives it, so the page must let go of it
    // before the test returns.
    loadImages->SetHost(nullptr);
}

TEST_F(PhotoPage, AReplacementOfTheSameTrimmedSizeIsTakenOnePixelOffIsRefusedWithTheOldPictureBack)
{
    constexpr Rgba kGrey{240, 240, 240, 255};
    load(vtVestibular, ctImage, write("first.png", photoOnBorder(120, 80, kGrey, {10, 10, 110, 60})));
    load(vtVestibular, ctImage, write("same.png", photoOnBorder(150, 90, kGrey, {30, 20, 130, 70})));
    // The second photo keeps 130 - 30 = 100 by 70 - 20 = 50 pixels, the same as the first with 110
    // - 10 and 60 - 10, and the rectangle moves to its content.
    EXPECT_EQ(views().Views(vtVestibular)->CropRect(), (Rect{30, 20, 129, 69}));
    const Bitmap shown = tile(vtVestibular, ctImage)->picture();
    const Bitmap stored = contour(vtVestibular, ctImage).IniBitmap();

    struct Case {
        const char* what;
        Rect content;
    };
    // The kept sizes are 101 × 50, 99 × 50, 100 × 51 and 100 × 49 against the stored 100 × 50, so
    // one pixel either way on either side is tried.
    const Case refused[] = {
        {"one column more", {30, 20, 131, 70}},
        {"one column less", {30, 20, 129, 70}},
        {"one row more", {30, 20, 130, 71}},
        {"one row less", {30, 20, 130, 69}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        // Messages pile up from load to load, so they are emptied first and the comparison below
        // sees those of this case alone.
        dialogs.clear();
        load(vtVestibular, ctImage, write(QString::fromLatin1(c.what) + ".png", photoOnBorder(150, 90, kGrey, c.content)));
        EXPECT_EQ(dialogs.messageTexts(), QStringList{QString::fromLatin1(kChangeWorkImagesMessage)});
        EXPECT_TRUE(tile(vtVestibular, ctImage)->picture().sharesBufferWith(shown)) << "the old picture is back";
        EXPECT_TRUE(contour(vtVestibular, ctImage).IniBitmap().sharesBufferWith(stored));
        EXPECT_EQ(views().Views(vtVestibular)->CropRect(), (Rect{30, 20, 129, 69}));
    }
}

TEST_F(PhotoPage, DrawingsAreCutToThePhotoBeforeAndAfterItTheLinesDrawingNeverAtPhotoTime)
{
    load(vtProfile, ctInitial, write("initial.png", drawing(300, 200)));         // larger both ways
    load(vtProfile, ctOrdtodontic, write("orthodontic.png", drawing(300, 100))); // larger one way
    load(vtProfile, ctLines, write("lines.png", drawing(300, 200)));
    EXPECT_EQ(contour(vtProfile, ctInitial).IniBitmap().width(), 300) << "stored uncut while there is no photo";

    load(vtProfile, ctImage, write("photo.png", photoOnBorder(300, 200, {240, 240, 240, 255}, {20, 30, 220, 130})));
    ASSERT_EQ(views().Views(vtProfile)->CropRect(), (Rect{20, 30, 219, 129}));
    struct Expect {
        TOrvoContourType contour;
        int width, height;
    };
    // The kept area is 200 × 100. The initial drawing is larger both ways and is cut to it, the
    // orthodontic one has the same height of 100 and stays, and the lines drawing stays although
    // it is larger both ways.
    for (const Expect& e : {Expect{ctInitial, 200, 100}, Expect{ctOrdtodontic, 300, 100}, Expect{ctLines, 300, 200}}) {
        SCOPED_TRACE(ContourTypeName(e.contour));
        EXPECT_EQ(contour(vtProfile, e.contour).IEBitmap().width(), e.width);
        EXPECT_EQ(contour(vtProfile, e.contour).IEBitmap().height(), e.height);
        EXPECT_EQ(contour(vtProfile, e.contour).IniBitmap().width(), e.width);
        EXPECT_EQ(tile(vtProfile, e.contour)->picture().width(), e.width) << "the tile shows it cut too";
        EXPECT_EQ(tile(vtProfile, e.contour)->picture().height(), e.height);
    }

    // Loaded with the photo already there, so it is cut while being stored and no later step has
    // to come back to it.
    load(vtProfile, ctProsthetic, write("prosthetic.png", drawing(300, 200)));
    EXPECT_EQ(contour(vtProfile, ctProsthetic).IEBitmap().width(), 200);
    EXPECT_EQ(contour(vtProfile, ctProsthetic).IEBitmap().height(), 100);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

TEST_F(PhotoPage, AfterAPhotoAndTwoDrawingsTheViewComposes)
{
    // The loading order takes in both ways of cutting: the initial drawing is cut when the photo
    // arrives, the lines drawing when it is loaded afterwards. Both then measure 200 × 100 like
    // the photo.
    load(vtVestibular, ctInitial, write("initial.png", drawing(300, 200)));
    load(vtVestibular, ctImage, write("photo.png", photoOnBorder(300, 200, {240, 240, 240, 255}, {20, 30, 220, 130})));
    load(vtVestibular, ctLines, write("lines.png", drawing(300, 200)));
    const Bitmap* composed = nullptr;
    // The address of the returned bitmap is kept, so nothing is copied. If the call throws, the
    // pointer stays null and the ASSERT below ends the test before it is used.
    EXPECT_NO_THROW(composed = &views().Views(vtVestibular)->ContoursImages(true, true));
    ASSERT_NE(composed, nullptr);
    EXPECT_FALSE(composed->isEmpty());
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

// A PNG that claims a size and has no pixel data.
QByteArray pngClaiming(std::uint32_t width, std::uint32_t height)
{
    // PNG stores its numbers with the highest byte first: 40000 is 0x9C40 and becomes 00 00 9C 40.
    const auto bigEndian = [](std::uint32_t v) {
        QByteArray bytes;
        for (int shift : {24, 16, 8, 0})
            bytes.append(char((v >> shift) & 0xFF));
        return bytes;
    };
    // A chunk is its length, type, data and checksum. The length counts the data alone, hence the
    // 4 taken off for the type, while the checksum covers type and data together.
    const auto chunk = [&](const QByteArray& typeAndData) {
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()), uInt(typeAndData.size()));
        return bigEndian(std::uint32_t(typeAndData.size() - 4)) + typeAndData + bigEndian(std::uint32_t(crc));
    };
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The length of 5 has to be given because the literal contains zero bytes, and without it
    // QByteArray would stop at the first one. The header data comes to 4 + 4 + 5 = 13 bytes, as
    // PNG requires.
    png += chunk(QByteArray("IHDR") + bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00\x00", 5));
    // With an empty data chunk the whole file is 57 bytes, yet with 40000 × 40000 it claims 1.6
    // billion pixels, so the test needs no huge file.
    png += chunk(QByteArray("IDAT"));
    png += chunk(QByteArray("IEND"));
    return png;
}

TEST_F(PhotoPage, AFileThatIsNoReadablePictureIsRefusedNamingItAndNothingChanges)
{
    // A good photo goes in first, so that each failed load has a picture, a stored bitmap and a
    // rectangle it could damage.
    load(vtVestibular, ctImage, write("photo.png", photoOnBorder(120, 80, {240, 240, 240, 255}, {10, 10, 110, 60})));
    const Bitmap shown = tile(vtVestibular, ctImage)->picture();
    const Bitmap stored = contour(vtVestibular, ctImage).IniBitmap();
    const Rect cropRect = views().Views(vtVestibular)->CropRect();

    QFile camera(QString::fromUtf8(ORVO_TEST_DATA_DIR "/photos/Landscape_6.jpg"));
    ASSERT_TRUE(camera.open(QIODevice::ReadOnly));
    const QByteArray jpeg = camera.readAll();
    // The folder's name ends like a picture's, so the name alone does not give it away.
    ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("a folder.png")));
    struct Case {
        const char* what;
        QString path;
    };
    std::vector<Case> cases = {
        {"not a picture", writeBytes("text.png", "not a picture at all")},
        {"a cut-off JPEG", writeBytes("cut.jpg", jpeg.left(jpeg.size() / 2))},
        {"over the size limits", writeBytes("huge.png", pngClaiming(40000, 40000))},
        {"a folder", files.filePath(QStringLiteral("a folder.png"))},
        {"a file that is not there", files.filePath(QStringLiteral("gone.jpg"))},
    };
    if (geteuid() != 0) { // root reads every file
        const QString locked = write("locked.png", photoOnBorder(10, 10, {1, 2, 3, 255}, {2, 2, 5, 5}));
        // With no permission bits left the file exists but cannot be opened, which differs from
        // the missing file above.
        QFile::setPermissions(locked, QFileDevice::Permissions{});
        cases.push_back({"no permission", locked});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        load(vtVestibular, ctImage, c.path);
        ASSERT_EQ(dialogs.messageTexts().size(), 1);
        EXPECT_TRUE(dialogs.messageTexts().front().contains(c.path)) << dialogs.messageTexts().front().toStdString();
        // The text must be more than five characters longer than the path, so a message made of
        // the bare path fails.
        EXPECT_GT(dialogs.messageTexts().front().size(), c.path.size() + 5) << "and the reason";
        EXPECT_TRUE(tile(vtVestibular, ctImage)->picture().sharesBufferWith(shown));
        EXPECT_TRUE(contour(vtVestibular, ctImage).IniBitmap().sharesBufferWith(stored));
        EXPECT_EQ(views().Views(vtVestibular)->CropRect(), cropRect);
    }
    // A drawing tile as well: its placeholder stays, the contour gets nothing.
    dialogs.clear();
    // This tile has had no picture yet, so what must survive here is the placeholder and the
    // contour's default image.
    const Bitmap placeholder = tile(vtVestibular, ctLines)->picture();
    load(vtVestibular, ctLines, cases.front().path);
    EXPECT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(tile(vtVestibular, ctLines)->picture().sharesBufferWith(placeholder));
    EXPECT_TRUE(contour(vtVestibular, ctLines).IsDefaultImage());
}

TEST_F(PhotoPage, CameraPhotosComeOutUprightInTheirTiles)
{
    for (TOrvoViewType v : kAllViewTypes)
        views().Views(v)->SetEnabled(true);
    loadImages->StartToolBar();
    const auto photo = [](int orientation) {
        return QString::fromUtf8(ORVO_TEST_DATA_DIR "/photos/Landscape_%1.jpg").arg(orientation);
    };
    // Orientation 1 is stored upright; the others need turning or mirroring.
    const int orientations[kViewTypeCount] = {1, 3, 6, 8};
    // The view type is the index into orientations, so each view gets the same scene stored in a
    // different way.
    for (TOrvoViewType v : kAllViewTypes)
        load(v, ctImage, photo(orientations[v]));
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
    const QImage upright = tile(vtVestibular, ctImage)->fittedPicture();
    // Mirroring both ways is a half turn, which is how a photo of orientation 3 would look if its
    // orientation were ignored.
    const QImage upsideDown = upright.mirrored(true, true);
    for (TOrvoViewType v : kAllViewTypes) {
        SCOPED_TRACE(orientations[v]);
        const Bitmap& picture = tile(v, ctImage)->picture();
        // Orientations 6 and 8 are stored on their side, so without the quarter turn they would
        // come out taller than wide.
        EXPECT_GT(picture.width(), picture.height()) << "a landscape photo stays landscape";
        const double difference = coarseDifference(tile(v, ctImage)->fittedPicture(), upright);
        EXPECT_LT(difference, 8.0);
        // A limit on the difference alone could let a scene pass that looks much the same upside
        // down. Each tile must therefore also be more than three times closer to the upright
        // picture than to the turned one.
        EXPECT_LT(difference * 3, coarseDifference(tile(v, ctImage)->fittedPicture(), upsideDown));
    }
}

TEST_F(PhotoPage, AFortyFiveMegapixelCameraPhotoLoads)
{
    // 8192 × 5504 on a flat border, as a large camera writes it.
    Bitmap big(8192, 5504, false);
    for (int y = 0; y < big.height(); ++y) {
        std::uint8_t* row = big.scanLine(y);
        const bool border = y < 100 || y >= 5404;
        for (int x = 0; x < big.width(); ++x, row += 4) {
            // The border is 100 rows at the top and bottom and 64 columns at each side, so the
            // content runs from (64, 100) to (8127, 5403). Its third byte is 40 against 250 in the
            // border, which tells them apart whatever the gradients in the first two hold.
            const bool inside = !border && x >= 64 && x < 8128;
            row[0] = inside ? std::uint8_t(x >> 5) : 250;
            row[1] = inside ? std::uint8_t(y >> 5) : 250;
            row[2] = inside ? 40 : 250;
            row[3] = 255;
        }
    }
    const std::vector<std::uint8_t> jpeg = encodeJpeg(big, 85);
    // Frees about 180 MB, 8192 × 5504 pixels of four bytes, before the page decodes the photo into
    // memory again.
    big.clear();
    const QString path = writeBytes("big.jpg", QByteArray(reinterpret_cast<const char*>(jpeg.data()), qsizetype(jpeg.size())));
    load(vtVestibular, ctImage, path);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join(' ').toStdString();
    // JPEG blurs the border's edge by a pixel or two.
    const Rect crop = views().Views(vtVestibular)->CropRect();
    EXPECT_NEAR(crop.left, 64, 2);
    EXPECT_NEAR(crop.top, 100, 2);
    EXPECT_NEAR(crop.right, 8127, 2);
    EXPECT_NEAR(crop.bottom, 5403, 2);
    // The edges may be off by two pixels, but the stored picture must match the rectangle that was
    // found exactly.
    EXPECT_EQ(contour(vtVestibular, ctImage).IEBitmap().width(), crop.width() + 1);
    EXPECT_EQ(contour(vtVestibular, ctImage).IEBitmap().height(), crop.height() + 1);
    EXPECT_FALSE(tile(vtVestibular, ctImage)->fittedPicture().isNull());
}

TEST_F(PhotoPage, FittedPicturesAreMadeOncePerPictureChangeNotPerPaintOrShowing)
{
    load(vtVestibular, ctImage, QString::fromUtf8(ORVO_TEST_DATA_DIR "/photos/Landscape_1.jpg"));
    PatientImageTile* photoTile = tile(vtVestibular, ctImage);
    // Read after the load, because fitting the new photo counts too; from here on the number has
    // to stand still.
    const int fits = photoTile->fitCount();
    photoTile->repaint();
    moveMouseTo(middleOf(photoTile));
    // The hover has to have taken effect before the next repaint, or the count would say nothing
    // about a tile whose shadow has changed.
    ASSERT_TRUE(waitUntil([&] { return photoTile->backgroundStyle() == TileStyle::SoftShadow; })) << "the hover";
    photoTile->repaint();
    // Hiding the page and starting it again sets the tiles up anew, and the unchanged picture must
    // not be fitted a second time.
    loadImages->hide();
    loadImages->StartToolBar();
    // Waits for the server to catch up, so that the count is not read before the page has been
    // shown again.
    ASSERT_TRUE(syncWithServer()) << "the X server did not answer";
    EXPECT_EQ(photoTile->fitCount(), fits);
}

} // namespace
} // namespace orvo::testing
