/*
 * Checks what a project looks like as bytes and what the loader makes of good, old, damaged and
 * foreign bytes. Expected files are either spelled out byte by byte or put together with
 * ProjectBytes. loadError reads from memory through ReadProject and gives back the message; tests
 * of the loaded and saved flags and of the update bracket go through real files in a temporary
 * directory, because LoadProjectFile is what handles those.
 */
#include "model_fixture.h"
#include "project_bytes.h"

#include "model/project_file.h"
#include "image/png_codec.h"
#include "image/png_chunks.h"
#include "image/special_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvo {
namespace {

using test::Bytes;
using test::makeProject;
using test::saved;
using test::ProjectBytes;
using test::solidPicture;


// Loads into `views` (reset first, as the tool bar does) and returns the loader's message.
std::string loadError(TOrvoViews& views, const Bytes& bytes, const QString& name = "p.cnt")
{
    // Outside errorOf, so the returned text can come from the load alone. Without the reset,
    // values left by an earlier load could pass for loaded ones.
    views.Reset();
    return test::errorOf([&] {
        MemorySource source(bytes);
        ReadProject(views, source, name);
    });
}

TEST(ProjectFile, AllViewsDisabledIsMagicVersionNameFourViewsAndTheActiveView)
{
    auto views = makeProject();
    // A value starts with a tag byte. 0x02 is followed by a one-byte integer, while 0x08, false,
    // has no data after it, so a disabled view takes three bytes: 02 01 08 for the second.
    const Bytes expected = {
        0x06, 0x08, 'T', 'o', 's', 'k', 'O', 'r', 'v', 'o',             // magic
        0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x81, 0x08, 0x40, // 516.0
        0x12, 0x00, 0x00, 0x00, 0x00,                                     // empty name as a wide string
        0x02, 0x00, 0x08, 0x02, 0x01, 0x08, 0x02, 0x02, 0x08, 0x02, 0x03, 0x08,
        0x02, 0x00, // active view
    };
    EXPECT_EQ(saved(*views), expected);
}

TEST(ProjectFile, NamesBeyondAsciiAreUtf8)
{
    auto views = makeProject();
    views->SetPatientName(QString::fromUtf8("Pärtel"));
    const Bytes bytes = saved(*views);
    // The length after the tag counts bytes, not characters: six letters give 7, since ä takes two
    // bytes.
    const Bytes name = {0x14, 0x07, 0, 0, 0, 'P', 0xC3, 0xA4, 'r', 't', 'e', 'l'};
    ASSERT_GT(bytes.size(), 21 + name.size());
    // The name starts at byte 21: 2 + 8 bytes for the magic and 1 + 10 for the version come before
    // it.
    EXPECT_EQ(Bytes(bytes.begin() + 21, bytes.begin() + 21 + long(name.size())), name);
    auto loaded = makeProject();
    EXPECT_EQ(loadError(*loaded, bytes), "no error");
    EXPECT_EQ(loaded->PatientName(), QString::fromUtf8("Pärtel"));
}

// The longest name a project is saved with reads back in whichever encoding the writer picks; a
// longer one is refused before the file is touched, since the loader would refuse it.
TEST(ProjectFile, ThePatientNameIsSavedUpToItsCapAndRefusedBeyond)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.cnt");
    // QString counts UTF-16 units, so the piece of four UTF-8 bytes has size 2 and is repeated
    // 2048 times to reach 4096. The pieces are 1 or 2 units long and divide the cap evenly, which
    // the length check in the loop relies on.
    const auto longest = [](const char* piece) {
        const QString unit = QString::fromUtf8(piece);
        return unit.repeated(kMaxPatientNameLength / unit.size());
    };
    for (const char* piece : {"a", "\xC3\xA9", "a\xC3\xBC", "\xE6\x97\xA5", "\xF0\x9F\xA6\xB7"}) {
        SCOPED_TRACE(piece);
        auto views = makeProject();
        views->SetPatientName(longest(piece));
        ASSERT_EQ(views->PatientName().size(), kMaxPatientNameLength);
        views->SaveProjectToFile(path);
        auto loaded = makeProject();
        loaded->Reset();
        loaded->LoadProjectFile(path);
        EXPECT_EQ(loaded->PatientName(), views->PatientName());
    }
    // The file still holds the last project saved by the loop; its bytes must be the same after
    // the refused save.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    auto views = makeProject();
    views->SetPatientName(longest("a") + "a");
    EXPECT_EQ(test::errorOf([&] { views->SaveProjectToFile(path); }),
              "The patient name is longer than 4096 characters; shorten it to save the project.");
    EXPECT_FALSE(views->IsSaved());
    file.seek(0);
    EXPECT_EQ(file.readAll(), before);
}

TEST(ProjectFile, AnEnabledViewIsWrittenFieldByField)
{
    auto views = makeProject();
    views->Reset(); // as a new project starts: teeth off the surface
    views->SetPatientName("Ana");
    views->SetActiveViewType(vtOcclusar);
    TOrvoCustomView* view = views->Views(vtProfile);
    view->SetEnabled(true);
    view->SetTransparency(200);
    view->SetFixedAngle(-90);
    // Held as edges but saved as width and height: 110 - 10 = 100 and 70 - 20 = 50.
    view->SetCropRect(Rect{10, 20, 110, 70});
    view->Contours(ctImage)->SetIEBitmap(solidPicture(2, 2, Rgba{1, 2, 3, 255}));
    view->Contours(ctInitial)->SetIEBitmap(solidPicture(2, 2, Rgba{0, 0, 0, 255}, true));
    view->Contours(ctInitial)->SetActive(false); // inited, but switched off
    view->Contours(ctOrdtodontic)->SetEnabled(false);
    Layer photoLayer;
    photoLayer.PosX = 300;
    photoLayer.Rotate = 12.5;
    view->SetImageLayer(photoLayer);
    view->ObjectStream() = {7, 8, 9};
    TOrvoTooth* tooth = view->TeethByIndex(22);
    tooth->SetEnabled(true);
    tooth->SetActive(true);
    tooth->SetLayerIndex(3);
    tooth->SetInitialRect(Rect{5, 6, 35, 46});
    Layer toothLayer;
    toothLayer.PosY = -40;
    toothLayer.Transparency = 128;
    tooth->SetLayer(toothLayer);

    const EncodedBytes photoPng = encodePngCached(view->Contours(ctImage)->IniBitmap());
    const EncodedBytes drawingPng = encodePngCached(view->Contours(ctInitial)->IniBitmap());
    ProjectBytes expected;
    expected.header("Ana").disabledView(0).disabledView(1);
    // Ordinal, enabled, active, transparency and fixed angle. Active is false because vtOcclusar
    // is the active view.
    expected.i32(2).boolean(true).boolean(false).i32(200).i32(-90);
    expected.boolean(true).layer(photoLayer).boolean(false); // the photo's layer; no lines picture
    expected.rect(10, 20, 100, 50);
    // Ordinal, enabled, inited, active, colour, line size and noise size, then the picture as a
    // flag, its length and the PNG bytes.
    expected.i32(0).boolean(true).boolean(true).boolean(true).i64(0x1FFFFFFF).i32(40).i32(20);
    expected.boolean(true).i64(std::int64_t(photoPng->size())).raw(*photoPng);
    // Active being false does not drop the picture: a contour that is inited is still saved with
    // it.
    expected.i32(1).boolean(true).boolean(true).boolean(false).i32(255).i32(40).i32(20);
    expected.boolean(true).i64(std::int64_t(drawingPng->size())).raw(*drawingPng);
    expected.i32(2).boolean(false).boolean(false); // disabled on its own
    expected.plainContour(3).plainContour(4);
    for (int number : kToothNumbers) {
        if (number == 22)
            expected.i32(22).boolean(true).boolean(true).i32(3).rect(5, 6, 30, 40).layer(toothLayer);
        else
            expected.tooth(number);
    }
    // The view's annotations close its block, length first. After the last view the file ends with
    // the active view, 1 for vtOcclusar.
    expected.i64(3).raw({7, 8, 9});
    expected.disabledView(3).i32(1);
    EXPECT_EQ(saved(*views), expected.bytes());
}

TEST(ProjectFile, SmallValuesUseTheShortestIntegerTags)
{
    auto views = makeProject();
    TOrvoCustomView* view = views->Views(vtVestibular);
    view->SetEnabled(true);
    view->Contours(ctImage)->SetIEBitmap(solidPicture(1, 1, Rgba{}));
    view->Contours(ctInitial)->SetIEBitmap(solidPicture(1, 1, Rgba{}));
    const Bytes bytes = saved(*views);
    auto contains = [&](const Bytes& needle) {
        return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
    };
    // Photo contour: ordinal as vaInt8, clNone as vaInt32; initial contour: red (255) as vaInt16.
    EXPECT_TRUE(contains({0x02, 0x00, 0x09, 0x09, 0x09, 0x04, 0xFF, 0xFF, 0xFF, 0x1F, 0x02, 40, 0x02, 20}));
    // One-byte integers are signed, so 255 is beyond 127 and takes two bytes, FF 00, while 40 and
    // 20 fit in one.
    EXPECT_TRUE(contains({0x02, 0x01, 0x09, 0x09, 0x09, 0x03, 0xFF, 0x00, 0x02, 40, 0x02, 20}));
}

TEST(ProjectFile, LoaderMessages)
{
    struct Case {
        const char* what;
        Bytes bytes;
        std::string message;
    };
    // A header and that many disabled views, so the next value appended is read as the ordinal of
    // view enabledUpTo, or as the active view after 4.
    auto viewsThen = [](int enabledUpTo) {
        ProjectBytes b;
        b.header();
        for (int v = 0; v < enabledUpTo; ++v)
            b.disabledView(v);
        return b;
    };
    // The first tooth of an enabled view carries a layer record that no surface could have made.
    auto toothWithLayer = [&](auto damage) {
        // One field of an otherwise default record is spoiled. The file ends with this tooth, so a
        // loader that let the record pass would report Stream read error when it looks for the
        // next tooth.
        Layer l;
        damage(l);
        return viewsThen(0).enabledViewStart(0).plainContours().i32(11).boolean(false).boolean(false).i32(-1)
            .rect(0, 0, 0, 0).layer(l).bytes();
    };
    const std::string older = "The file was saved into a older format version.\r\nFile format version 2.2.000 - your "
                              "current version 2.4.000\r\nPlease recreate your Orvo Divuvev Project !";
    // A value of the wrong type or out of range gives Invalid property value; running out of
    // bytes, or a negative length, gives Stream read error. A wrong ordinal or tooth number is
    // reported by what was expected, not by what was found: view 3 in the third place names
    // vtProfile. An annotation length of 2^33 is a well-formed integer but too large, so it counts
    // as invalid. In the oversized picture 0x4E20 is 20000, the width and height named in the
    // message.
    const std::vector<Case> cases = {
        {"other magic", ProjectBytes().str("ToskOrva").flt(516).bytes(), "The file /x/p.cnt has an incorrect format !"},
        {"magic of another case", ProjectBytes().str("toskorvo").bytes(), "The file /x/p.cnt has an incorrect format !"},
        {"no text first", ProjectBytes().i32(5).bytes(), "Invalid property value"},
        {"empty file", Bytes{}, "Stream read error"},
        {"version 514", ProjectBytes().header("", 514.0).bytes(), older},
        {"version as text", ProjectBytes().str("ToskOrvo").str("516").bytes(), "Invalid property value"},
        {"first view ordinal", ProjectBytes().header().i32(1).bytes(), "The file has incorrect format ViewType vtVestibular !"},
        {"third view ordinal", viewsThen(2).i32(3).bytes(), "The file has incorrect format ViewType vtProfile !"},
        {"view flag as integer", viewsThen(0).i32(0).i32(1).bytes(), "Invalid property value"},
        {"contour ordinal", viewsThen(0).enabledViewStart(0).plainContour(0).plainContour(2).bytes(),
         "The file has incorrect format ContourType ctInitial !"},
        {"tooth number", viewsThen(0).enabledViewStart(0).plainContours().tooth(11).tooth(13).bytes(),
         "The file has incorrect format ToothIndex 12 !"},
        {"picture not PNG",
         viewsThen(0).enabledViewStart(0).i32(0).boolean(true).boolean(true).boolean(true).i32(0).i32(40).i32(20)
             .boolean(true).i64(4).raw({1, 2, 3, 4}).bytes(),
         "Invalid PNG picture: not PNG data"},
        {"picture far larger than its bytes",
         viewsThen(0).enabledViewStart(0).i32(0).boolean(true).boolean(true).boolean(true).i32(0).i32(40).i32(20)
             .boolean(true).i64(45)
             .raw({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0x4E, 0x20,
                   0, 0, 0x4E, 0x20, 8, 6, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82})
             .bytes(),
         "Invalid PNG picture: 45 bytes cannot hold a picture of 20000 x 20000 pixels"},
        {"picture longer than the file",
         viewsThen(0).enabledViewStart(0).i32(0).boolean(true).boolean(true).boolean(true).i32(0).i32(40).i32(20)
             .boolean(true).i64(1000).raw({0x89, 'P', 'N', 'G'}).bytes(),
         "Stream read error"},
        {"picture of negative length",
         viewsThen(0).enabledViewStart(0).i32(0).boolean(true).boolean(true).boolean(true).i32(0).i32(40).i32(20)
             .boolean(true).i64(-5).raw({0, 0, 0, 0, 0, 0}).bytes(),
         "Stream read error"},
        {"annotations longer than the file", viewsThen(0).enabledViewStart(0).plainContours().teeth().i64(64).raw({1}).bytes(),
         "Stream read error"},
        {"annotations of negative length", viewsThen(0).enabledViewStart(0).plainContours().teeth().i64(-1).raw({1, 2}).bytes(),
         "Stream read error"},
        {"annotation length of 64 bits", viewsThen(0).enabledViewStart(0).plainContours().teeth().i64(std::int64_t(1) << 33).bytes(),
         "Invalid property value"},
        {"active view out of range", viewsThen(4).i32(4).bytes(), "Invalid property value"},
        {"tooth layer turned by NaN", toothWithLayer([](Layer& l) { l.Rotate = std::nan(""); }), "Invalid property value"},
        {"tooth layer at the integer limit", toothWithLayer([](Layer& l) { l.PosX = 2147483647; }), "Invalid property value"},
        {"tooth layer of negative size", toothWithLayer([](Layer& l) { l.ResizedHeight = -3; }), "Invalid property value"},
        {"tooth layer centre at infinity",
         toothWithLayer([](Layer& l) { l.fRotateCenterY = std::numeric_limits<double>::infinity(); }),
         "Invalid property value"},
        {"tooth layer opacity beyond 255", toothWithLayer([](Layer& l) { l.Transparency = 256; }), "Invalid property value"},
        {"no active view", viewsThen(4).bytes(), "Stream read error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed load leaves what it read so far, so each case gets its own project. The path
        // goes into the messages; nothing is opened there.
        auto views = makeProject();
        EXPECT_EQ(loadError(*views, c.bytes, "/x/p.cnt"), c.message);
    }
}

TEST(ProjectFile, Version515HasNoFixedAngleAndNoStoredLayers)
{
    ProjectBytes b;
    b.header("Old", 515.0);
    // After transparency 77 the crop rectangle follows at once: 515 has neither the fixed angle
    // nor the two layer flags, and the fields they would set must end up at their defaults.
    b.i32(0).boolean(true).boolean(true).i32(77).rect(1, 2, 3, 4).plainContours().teeth().noAnnotations();
    b.disabledView(1).disabledView(2).disabledView(3).i32(0);
    auto views = makeProject();
    ASSERT_EQ(loadError(*views, b.bytes()), "no error");
    const TOrvoCustomView* view = views->Views(vtVestibular);
    EXPECT_EQ(views->PatientName(), "Old");
    EXPECT_TRUE(view->Enabled());
    EXPECT_EQ(view->Transparency(), 77);
    EXPECT_EQ(view->FixedAngle(), 0);
    EXPECT_TRUE(view->ImageLayer().sameRecord(Layer{}));
    EXPECT_EQ(view->CropRect(), (Rect{1, 2, 4, 6}));
}

TEST(ProjectFile, NewerVersionsReadAs516)
{
    // A version above 516 is not refused but read with the 516 layout, fractions included.
    for (double version : {516.0, 516.5, 517.0, 1e9}) {
        SCOPED_TRACE(version);
        ProjectBytes b;
        b.header("New", version);
        // 9 is the transparency and -270 the angle; if the angle were skipped as in 515, the
        // values after it would be read out of step.
        b.i32(0).boolean(true).boolean(false).i32(9).i32(-270).boolean(false).boolean(false).rect(0, 0, 5, 5);
        b.plainContours().teeth().noAnnotations().disabledView(1).disabledView(2).disabledView(3).i32(0);
        auto views = makeProject();
        ASSERT_EQ(loadError(*views, b.bytes()), "no error");
        EXPECT_EQ(views->Views(vtVestibular)->FixedAngle(), -270);
    }
}

TEST(ProjectFile, VersionTexts)
{
    // The whole part is split by 256 and the fraction gives three digits: 516 = 2 × 256 + 4 gives
    // 2.4.000, 514.25 gives 2.2.250, and 3 has no 256 in it and gives 0.3.000.
    EXPECT_EQ(VersionText(516.0), "2.4.000");
    EXPECT_EQ(VersionText(515.0), "2.3.000");
    EXPECT_EQ(VersionText(514.0), "2.2.000");
    EXPECT_EQ(VersionText(514.25), "2.2.250");
    EXPECT_EQ(VersionText(3.0), "0.3.000");
}

TEST(ProjectFile, VersionsBelowAnyWeKnowAreRefusedWithTheirText)
{
    struct Case {
        double version;
        const char* text;
    };
    // 514.999 lies just below 515, the oldest version that loads, and must not be rounded up to
    // it. For -1 the sign stays with the second number, as dividing by 256 gives 0 and leaves -1.
    for (const Case& c : std::vector<Case>{{514.0, "2.2.000"}, {514.999, "2.2.999"}, {0.0, "0.0.000"}, {-1.0, "0.-1.000"}}) {
        SCOPED_TRACE(c.version);
        auto views = makeProject();
        const std::string message = loadError(*views, ProjectBytes().header("", c.version).bytes());
        EXPECT_NE(message.find(std::string("File format version ") + c.text + " - your current version 2.4.000"),
                  std::string::npos)
            << message;
    }
}

TEST(ProjectFile, AFailedLoadClosesTheBracketAndLeavesTheFlags)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.cnt");
    // Half of the bytes ends among the teeth of view 1, which take up most of the file, so the
    // view has already been enabled when the data runs out.
    Bytes bytes = ProjectBytes().simpleProject(1).bytes();
    bytes.resize(bytes.size() / 2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();

    auto views = makeProject();
    int projectChanges = 0;
    views->SetOnChange([&](TOrvoViews*) { ++projectChanges; });
    views->SetIsNewProject(true);
    EXPECT_EQ(test::errorOf([&] { views->LoadProjectFile(path); }), "Stream read error");
    // The load threw, yet the bracket it opened must be closed, or IsUpdating would stay true and
    // listeners would go on waiting.
    EXPECT_FALSE(views->IsUpdating());
    EXPECT_FALSE(views->IsLoaded());
    EXPECT_FALSE(views->IsSaved());
    EXPECT_TRUE(views->IsNewProject());
    EXPECT_TRUE(views->Views(vtOcclusar)->Enabled()) << "what was read so far stays";
    EXPECT_GT(projectChanges, 0);

    const std::string missing = test::errorOf([&] { views->LoadProjectFile(dir.filePath("none.cnt")); });
    // rfind from position 0 tests the beginning alone, so what follows the full stop is not
    // compared.
    EXPECT_EQ(missing.rfind("Cannot open file \"" + dir.filePath("none.cnt").toStdString() + "\".", 0), 0u) << missing;
    EXPECT_FALSE(views->IsUpdating());
}

TEST(ProjectFile, APictureWithOddAncillaryChunksLoads)
{
    const Bitmap photo = test::patternPicture(12, 9);
    // Ancillary chunks are ones a PNG reader may ignore, so they must not stop the load.
    const Bytes png = test::withOddAncillaryChunks(encodePng(photo));
    ProjectBytes b;
    b.header().enabledViewStart(0);
    b.i32(0).boolean(true).boolean(true).boolean(true).i32(0).i32(1).i32(0);
    b.boolean(true).i64(std::int64_t(png.size())).raw(png);
    for (int c = 1; c < 5; ++c)
        b.plainContour(c);
    b.teeth().noAnnotations().disabledView(1).disabledView(2).disabledView(3).i32(0);
    const Bytes bytes = b.bytes();
    auto views = makeProject();
    views->Reset();
    MemorySource source(bytes);
    ASSERT_EQ(test::errorOf([&] { ReadProject(*views, source, "odd.cnt"); }), "no error");
    const Bitmap& loaded = views->Views(vtVestibular)->Contours(ctImage)->IniBitmap();
    ASSERT_EQ(loaded.width(), 12);
    EXPECT_EQ(loaded.pixel(11, 8), photo.pixel(11, 8));
}

TEST(ProjectFile, WhatIsNotARegularFileIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const auto files = test::makeSpecialFiles(dir.path().toStdString(), ".cnt");
    ASSERT_EQ(files.size(), 4u);
    for (const test::SpecialFile& file : files) {
        SCOPED_TRACE(file.kind);
        auto views = test::makeProject();
        views->Reset();
        // These texts stay if the body does not get that far, which tells a wait from a refusal.
        std::string load = "not run", version = "not run";
        // Opening a special file such as a FIFO can block until another process opens the other
        // end, so the calls run under a time limit of 5 seconds.
        EXPECT_TRUE(test::finishesWithin(std::chrono::seconds(5), files, [&] {
            load = test::errorOf([&] { views->LoadProjectFile(QString::fromStdString(file.path)); });
            version = test::errorOf([&] { ReadProjectFileVersion(QString::fromStdString(file.path)); });
        })) << "the load waited";
        EXPECT_EQ(load, file.path + " is not a regular file");
        EXPECT_EQ(version, load);
        EXPECT_FALSE(views->IsUpdating());
    }
}

TEST(ProjectFile, ASuccessfulLoadSetsTheFlagsAndRunsInOneBracket)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ok.cnt");
    const Bytes bytes = ProjectBytes().simpleProject(2).bytes();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();

    auto views = makeProject();
    views->SetIsNewProject(true);
    std::vector<bool> updating;
    // A contour of the view that the file enables; its notifications during the load record
    // whether the bracket was open.
    views->Views(vtProfile)->Contours(ctImage)->SetOnChange([&](TOrvoContour*) { updating.push_back(views->IsUpdating()); });
    int projectChanges = 0;
    bool lastWasOutside = false;
    views->SetOnChange([&](TOrvoViews*) {
        ++projectChanges;
        // Overwritten by each notification, so the final value belongs to the last one, sent when
        // the bracket closes.
        lastWasOutside = !views->IsUpdating();
    });
    views->Reset();
    views->LoadProjectFile(path);
    EXPECT_TRUE(views->IsLoaded());
    EXPECT_TRUE(views->IsSaved());
    EXPECT_FALSE(views->IsNewProject());
    EXPECT_FALSE(views->IsUpdating());
    EXPECT_TRUE(lastWasOutside) << "closing the bracket announces the project";
    EXPECT_EQ(views->ActiveViewType(), vtProfile);
    for (bool u : updating)
        EXPECT_TRUE(u);
}

} // namespace
} // namespace orvo
