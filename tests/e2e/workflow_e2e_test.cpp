// A clinician's whole piece of work in the installed program, driven only from outside: real
// clicks and keys through the X server, the real file dialogs typed into, and what the program
// shows (screenshots, window geometry) and writes (the project file read back by orvo-project,
// the snapshot file) checked after every step.
//
// New → name, teeth 11 and 21, the vestibular view → photo and two drawings → Next → tooth 11
// boxed → Next → Back → tooth 21 boxed → Next → finalised → a tooth moved, resized and turned →
// contour colour and thickness → a marker with a note → a snapshot → locked, a click through to
// the window beneath, unlocked → Save → Ctrl+Q → started again with the file → the same teeth in
// the same places and the same project.
//
// Where the program puts its controls comes from its own design tables, scaled for the screen
// the way the program scales them; every other fact is read from outside.
#include "e2e/program_under_test.h"

#include "app/color_picker_place.h"
#include "dialogs/enter_adnotation_design.h"
#include "dialogs/load_patient_image_design.h"
#include "dialogs/new_patient_design.h"
#include "dialogs/select_color_design.h"
#include "dialogs/tooth_selection_design.h"
#include "platform/desktop/testing/x11_session.h"
#include "platform/widgets/form_builder.h"
#include "skin/geometry.h"
#include "toolbar/tool_bar_design.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orvo {
namespace {

using e2e::ProgramUnderTest;

const QString kMainTitle = QStringLiteral("Orvo Divuvev ver 1.0b");
const QString kToolBarTitle = QStringLiteral("Orvo Divuvev");
const QString kOpenImageTitle = QStringLiteral("Select corresponding Orvo Image");
const QString kSaveTitle = QStringLiteral("Save Orvo Divuvev Project");
const QString kPatient = QStringLiteral("Ana Pop");
const QString kNote = QStringLiteral("Check the shade");

QString testData(const char* relative) { return QStringLiteral(ORVO_TEST_DATA_DIR "/") + QString::fromUtf8(relative); }

// ---- the screen -------------------------------------------------------------------------------

QImage grabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

bool differs(QRgb a, QRgb b, int threshold)
{
    return std::abs(qRed(a) - qRed(b)) > threshold || std::abs(qGreen(a) - qGreen(b)) > threshold ||
           std::abs(qBlue(a) - qBlue(b)) > threshold;
}

// The share of pixels of `area` that differ by more than `threshold` in some channel.
double differingShare(const QImage& a, const QImage& b, QRect area, int threshold = 40)
{
    area &= a.rect() & b.rect();
    if (area.isEmpty())
        return 0;
    qint64 count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += differs(a.pixel(x, y), b.pixel(x, y), threshold);
    return double(count) / (qint64(area.width()) * area.height());
}

// The bounds of the pixels of `area` that differ.
QRect changedBounds(const QImage& a, const QImage& b, QRect area, int threshold = 40)
{
    area &= a.rect() & b.rect();
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (differs(a.pixel(x, y), b.pixel(x, y), threshold))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The screen once it has stopped changing: the program has finished what it was doing. Nothing
// outside the program tells when that is; the screen standing still for longer than the program
// keeps its windows off the screen for a capture (400 ms) is the sign (at most a generous while).
QImage settledScreen()
{
    QImage last = grabScreen();
    QElapsedTimer timer, still;
    timer.start();
    still.start();
    while (timer.elapsed() < testing::kPatientWaitMs) {
        QTest::qWait(100);
        QImage now = grabScreen();
        if (now != last) {
            still.restart();
            last = std::move(now);
        } else if (still.elapsed() >= 600) {
            break;
        }
    }
    return last;
}

// Waits until `area` of the screen looks different from `before`; the settled screen then.
std::optional<QImage> waitForChange(const QImage& before, QRect area, int timeoutMs = testing::kPatientWaitMs)
{
    if (!testing::waitUntil([&] { return differingShare(before, grabScreen(), area) > 0.002; }, timeoutMs))
        return std::nullopt;
    return settledScreen();
}

// Kept in the test's work folder, to see what went wrong.
void keepForDiagnosis(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The pauses in the gestures are a hand's: the program sees the pointer arrive before the press,
// and the two clicks of a double-click come the interval apart that a hand leaves.
void doubleClickAt(QPoint at)
{
    testing::moveMouseTo(at);
    QTest::qWait(100);
    e2e::run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                         QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    QTest::qWait(400);
}

// A drag as a hand makes it: press, a few moves, release.
void dragFromTo(QPoint from, QPoint to, int button = 1)
{
    testing::moveMouseTo(from);
    QTest::qWait(80);
    testing::pressMouseAt(from, button);
    for (int i = 1; i <= 5; ++i) {
        testing::moveMouseTo(from + (to - from) * i / 5);
        QTest::qWait(30);
    }
    testing::releaseMouseAt(to, button);
    QTest::qWait(300);
}

void clickAt(QPoint at)
{
    testing::moveMouseTo(at);
    QTest::qWait(60);
    testing::clickAt(at);
    QTest::qWait(150);
}

// ---- where the program puts things (its own design, scaled as it scales it) ------------------

QRect scaled(const DesignRect& r)
{
    return QRect(ScaleValue(r.x), ScaleValue(r.y), ScaleValue(r.width), ScaleValue(r.height));
}

QRect unscaledRect(std::span<const ControlRow> table, std::string_view name)
{
    for (const ControlRow& row : table)
        if (row.name == name)
            return QRect(row.rect.x, row.rect.y, row.rect.width, row.rect.height);
    ADD_FAILURE() << "no control " << name << " in the design";
    return {};
}

QRect designRect(std::span<const ControlRow> table, std::string_view name)
{
    const QRect r = unscaledRect(table, name);
    return scaled(DesignRect{r.x(), r.y(), r.width(), r.height()});
}

QJsonObject viewOf(const QJsonObject& project, const char* type)
{
    for (const QJsonValue view : project.value("views").toArray())
        if (view.toObject().value("type").toString() == QLatin1String(type))
            return view.toObject();
    return {};
}

QJsonObject toothOf(const QJsonObject& view, int number)
{
    for (const QJsonValue tooth : view.value("teeth").toArray())
        if (tooth.toObject().value("number").toInt() == number)
            return tooth.toObject();
    return {};
}

QJsonObject contourOf(const QJsonObject& view, const char* type)
{
    for (const QJsonValue contour : view.value("contours").toArray())
        if (contour.toObject().value("type").toString() == QLatin1String(type))
            return contour.toObject();
    return {};
}

class Workflow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_prefix = std::make_unique<QTemporaryDir>();
        s_installError = e2e::installBuild(s_prefix->path());
    }
    static void TearDownTestSuite() { s_prefix.reset(); }

    void SetUp() override
    {
        ASSERT_FALSE(s_installError) << "cmake --install: " << s_installError->toStdString();
        program = std::make_unique<ProgramUnderTest>(installed(QStringLiteral("bin/orvo-divuvev")));
        for (const char* file : {"photos/Landscape_1.jpg", "drawings/initial-contour.png", "drawings/final-contour.png"})
            ASSERT_TRUE(QFileInfo(testData(file)).isFile()) << "test data missing: " << file;

        screen = QGuiApplication::primaryScreen()->availableGeometry();
        SetupAreaBox({screen.left(), screen.top(), screen.width(), screen.height()});
        centre = screen.center();
        // Two boxes left and right of the middle, inside the calibration picture on every screen.
        box11 = QRect(centre + QPoint(-ScaleValue(125), -ScaleValue(135)), QSize(ScaleValue(110), ScaleValue(205)));
        box21 = QRect(centre + QPoint(ScaleValue(15), -ScaleValue(135)), QSize(ScaleValue(113), ScaleValue(205)));

        // A window of another program, beneath ours for the whole run, that reports the clicks it gets.
        beneathArea = QRect(screen.right() - ScaleValue(420), screen.bottom() - ScaleValue(330), 300, 200);
        beneath.setProcessChannelMode(QProcess::MergedChannels);
        beneath.start(QStringLiteral("xev"), {QStringLiteral("-geometry"),
                                              QStringLiteral("%1x%2+%3+%4").arg(beneathArea.width()).arg(beneathArea.height())
                                                  .arg(beneathArea.left()).arg(beneathArea.top()),
                                              QStringLiteral("-event"), QStringLiteral("button")});
        ASSERT_TRUE(beneath.waitForStarted(5000)) << "xev (x11-utils) is needed";
        ASSERT_TRUE(testing::waitUntil([&] { return !e2e::run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Event Tester$")}).output.trimmed().isEmpty(); }))
            << "the window beneath (xev) does not show";
    }

    void TearDown() override
    {
        if (HasFailure())
            grabScreen().save(QStringLiteral("failed-%1.png").arg(QString::fromStdString(currentStep)));
        program.reset();
        beneath.kill();
        beneath.waitForFinished(2000);
    }

    static QString installed(const QString& relative) { return s_prefix->filePath(relative); }

    // Runs one step of the work; its name goes with every failure inside it. False once a step
    // failed fatally: the later steps build on it.
    bool step(const char* name, const std::function<void()>& body)
    {
        currentStep = name;
        SCOPED_TRACE(std::string("step: ") + name);
        body();
        return !HasFatalFailure();
    }

    // ---- the program's windows seen from outside --------------------------------------------

    QPoint toolBarOrigin()
    {
        const std::optional<QRect> bar = program->waitForWindow(kToolBarTitle, testing::kPatientWaitMs);
        EXPECT_TRUE(bar) << "no tool bar";
        return bar ? bar->topLeft() : QPoint();
    }
    QPoint onToolBar(std::string_view control)
    {
        return toolBarOrigin() + designRect(tool_bar_design::Controls(), control).center();
    }
    // Overlay mode is entered once the desktop capture shows above the photo and the windows,
    // off the screen while it is taken, are back: a click made before would reach the desktop.
    std::optional<QImage> waitForOverlay(const QImage& before)
    {
        if (!waitForChange(before, QRect(screen.topLeft() + QPoint(ScaleValue(400), 10), QSize(200, 100))))
            return std::nullopt;
        const QPoint next = onToolBar("btnNext");
        if (!testing::waitUntil([&] { return grabScreen().pixel(next) != qRgb(0, 0, 0); }, 10000))
            return std::nullopt;
        return settledScreen();
    }
    QRect toolBarBall()
    {
        using namespace tool_bar_design;
        return QRect(QPoint(ScaleValue(kBilaLeft), ScaleValue(kBilaTop)), QPoint(ScaleValue(kBilaRight), ScaleValue(kBilaBottom)))
            .translated(toolBarOrigin());
    }
    // The pages are centred in the main window.
    QPoint pageOrigin(int designWidth, int designHeight) const
    {
        return screen.topLeft() + QPoint((screen.width() - ScaleValue(designWidth)) / 2, (screen.height() - ScaleValue(designHeight)) / 2);
    }
    QPoint onPatientPage(std::string_view control) const
    {
        return pageOrigin(new_patient_design::kWidth, new_patient_design::kHeight) +
               designRect(new_patient_design::Controls(), control).center();
    }
    QRect photoTile(std::string_view tile) const
    {
        return designRect(load_patient_image_design::Controls(), tile)
            .translated(pageOrigin(load_patient_image_design::kWidth, load_patient_image_design::kHeight));
    }
    // The tooth picker sits centred on the surface, 50 pixels above its bottom.
    QRect toothPicker() const
    {
        const QSize size(ScaleValue(kToothSelectionWidth), ScaleValue(kToothSelectionHeight));
        return QRect(screen.topLeft() + QPoint((screen.width() - size.width()) / 2, screen.height() - size.height() - 50), size);
    }
    QPoint onToothPicker(std::string_view button) const
    {
        return toothPicker().topLeft() + designRect(ToothSelectionDesign(), button).center();
    }
    // The colour picker opens beside the tool bar's colour button.
    QPoint onColourPicker(std::string_view button)
    {
        const std::optional<QRect> bar = program->waitForWindow(kToolBarTitle, testing::kPatientWaitMs);
        EXPECT_TRUE(bar) << "no tool bar";
        const QRect panel = bar.value_or(QRect());
        const QRect colour = designRect(tool_bar_design::Controls(), "btnColor").translated(panel.topLeft());
        const QSize size(ScaleValue(kSelectColorWidth), ScaleValue(kSelectColorHeight));
        return ColorPickerPlace(colour, panel, size, screen) + designRect(SelectColorDesign(), button).center();
    }

    std::optional<QJsonObject> projectInfo(const QString& file) const
    {
        const e2e::Outcome info = e2e::run(installed(QStringLiteral("bin/orvo-project")), {QStringLiteral("info"), file});
        if (info.exitCode != 0) {
            ADD_FAILURE() << "orvo-project info " << file.toStdString() << ": " << info.output.toStdString();
            return std::nullopt;
        }
        return QJsonDocument::fromJson(info.output.toUtf8()).object();
    }

    // Chooses `path` in the file dialog with this title: typed into its file name field, Enter.
    void chooseInFileDialog(const QString& title, const QString& path)
    {
        ASSERT_TRUE(program->waitForWindow(title, testing::kPatientWaitMs)) << "no dialog \"" << title.toStdString() << "\"";
        program->pressKeys(title, QStringLiteral("ctrl+a")); // the file name field has the focus
        ProgramUnderTest::typeText(path);
        program->pressKeys(title, QStringLiteral("Return"));
        ASSERT_TRUE(program->waitForNoWindow(title, testing::kPatientWaitMs)) << "the dialog \"" << title.toStdString() << "\" stays open";
        settledScreen(); // what the program does once the dialog is gone is over
    }

    // Saves through Ctrl+S and the save dialog; the saved project as orvo-project reads it.
    std::optional<QJsonObject> saveAs(const QString& path)
    {
        program->pressKeys(kMainTitle, QStringLiteral("ctrl+s"));
        chooseInFileDialog(kSaveTitle, path);
        if (HasFatalFailure())
            return std::nullopt;
        EXPECT_TRUE(testing::waitUntil([&] { return QFileInfo(path).isFile(); })) << "nothing written at " << path.toStdString();
        return projectInfo(path);
    }

    int pressesBeneath()
    {
        beneath.waitForReadyRead(300);
        beneathOutput += QString::fromLocal8Bit(beneath.readAll());
        return int(beneathOutput.count(QStringLiteral("ButtonPress event")));
    }

    static std::unique_ptr<QTemporaryDir> s_prefix;
    static std::optional<QString> s_installError;

    std::unique_ptr<ProgramUnderTest> program;
    QRect screen;
    QPoint centre;
    QRect box11, box21;
    QRect beneathArea;
    QProcess beneath;
    QString beneathOutput;
    std::string currentStep = "start";
};

std::unique_ptr<QTemporaryDir> Workflow::s_prefix;
std::optional<QString> Workflow::s_installError;

TEST_F(Workflow, FromANewPatientToTheSavedOverlayAndBackAgain)
{
    const QString projectFile = program->home() + QStringLiteral("/Ana Pop.cnt");
    QImage shot;
    std::optional<QJsonObject> saved;
    // Where tooth 11 ends up, on the screen, after it was moved and resized.
    QRect tooth11;

    const bool done = step("start", [&] {
        ASSERT_TRUE(program->start()) << program->executable().toStdString();
        ASSERT_TRUE(program->waitForWindow(QStringLiteral("fmSplah"), 30000)) << "no splash";
        QElapsedTimer splash;
        splash.start();
        const std::optional<QRect> main = program->waitForWindow(kMainTitle, 30000);
        ASSERT_TRUE(main) << "no main window";
        EXPECT_GE(splash.elapsed(), 4000) << "the splash stays five seconds";
        EXPECT_EQ(*main, screen) << "the main window covers the work area";
        const std::optional<QRect> bar = program->waitForWindow(kToolBarTitle, testing::kPatientWaitMs);
        ASSERT_TRUE(bar) << "no tool bar";
        EXPECT_EQ(bar->topLeft(), QPoint(ScaleValue(95) + MarginX, ScaleValue(50) + MarginY) + screen.topLeft())
            << "docked at its home";
        shot = settledScreen();
    }) && step("New: name, teeth 11 and 21, the vestibular view", [&] {
        clickAt(onToolBar("btnNew"));
        const QRect page(pageOrigin(new_patient_design::kWidth, new_patient_design::kHeight),
                         QSize(ScaleValue(new_patient_design::kWidth), ScaleValue(new_patient_design::kHeight)));
        const std::optional<QImage> shown = waitForChange(shot, page);
        ASSERT_TRUE(shown) << "New shows no patient page";
        program->pressKeys(kMainTitle, QStringLiteral("ctrl+a"));
        ProgramUnderTest::typeText(kPatient);
        shot = *shown;
        for (const char* control : {"tooth11", "tooth21", "chkVestibular"}) {
            SCOPED_TRACE(control);
            const QPoint at = onPatientPage(control);
            clickAt(at);
            const std::optional<QImage> ticked = waitForChange(shot, QRect(at - QPoint(8, 8), QSize(17, 17)));
            ASSERT_TRUE(ticked) << "the box does not tick";
            shot = *ticked;
        }
    }) && step("Next: the photo and two drawings", [&] {
        clickAt(onToolBar("btnNext"));
        const std::optional<QImage> page = waitForChange(shot, photoTile("imgFrontal"));
        ASSERT_TRUE(page) << "Next shows no photo page";
        shot = *page;
        const std::pair<const char*, const char*> loads[] = {
            {"imgFrontal", "photos/Landscape_1.jpg"},
            {"imgFrontal1", "drawings/initial-contour.png"},
            {"imgFrontal3", "drawings/final-contour.png"},
        };
        for (const auto& [tile, file] : loads) {
            SCOPED_TRACE(tile);
            clickAt(photoTile(tile).center());
            chooseInFileDialog(kOpenImageTitle, testData(file));
            if (HasFatalFailure())
                return;
            const std::optional<QImage> loaded = waitForChange(shot, photoTile(tile).adjusted(4, 4, -4, -4));
            ASSERT_TRUE(loaded) << "the tile does not show " << file;
            shot = *loaded;
        }
    }) && step("Next: the view's calibration picture and the tooth picker", [&] {
        clickAt(onToolBar("btnNext"));
        const std::optional<QImage> calibration = waitForChange(shot, toothPicker());
        ASSERT_TRUE(calibration) << "no tooth picker";
        EXPECT_GT(differingShare(shot, *calibration, QRect(centre - QPoint(200, 200), QSize(400, 400))), 0.5)
            << "the calibration picture is shown";
        shot = *calibration;
    }) && step("tooth 11: picked, boxed, Next", [&] {
        clickAt(onToothPicker("btnTooth11"));
        dragFromTo(box11.topLeft(), box11.bottomRight() + QPoint(1, 1));
        shot = settledScreen();
        clickAt(onToolBar("btnNext"));
        // Overlay mode: the desktop capture replaces the picture around the tooth.
        const std::optional<QImage> overlay = waitForOverlay(shot);
        ASSERT_TRUE(overlay) << "Next does not enter overlay mode";
        shot = *overlay;
    }) && step("Back, tooth 21: picked, boxed, Next", [&] {
        clickAt(onToolBar("btnBack"));
        const std::optional<QImage> calibration = waitForChange(shot, toothPicker());
        ASSERT_TRUE(calibration) << "Back does not return to the calibration";
        clickAt(onToothPicker("btntooth21"));
        dragFromTo(box21.topLeft(), box21.bottomRight() + QPoint(1, 1));
        shot = settledScreen();
        clickAt(onToolBar("btnNext"));
        const std::optional<QImage> overlay = waitForOverlay(shot);
        ASSERT_TRUE(overlay) << "Next does not enter overlay mode";
        shot = *overlay;
    }) && step("Next: finalised", [&] {
        clickAt(onToolBar("btnNext"));
        const std::optional<QImage> finalised = waitForChange(shot, QRect(centre + QPoint(ScaleValue(200), ScaleValue(150)), QSize(200, 100)));
        ASSERT_TRUE(finalised) << "the photo does not come back under the teeth";
        shot = *finalised;
    }) && step("tooth 11 moved, resized and turned", [&] {
        const QPoint move(-ScaleValue(30), ScaleValue(15));
        dragFromTo(box11.center(), box11.center() + move);
        const std::optional<QImage> moved = waitForChange(shot, box11.adjusted(-40, -40, 40, 40));
        ASSERT_TRUE(moved) << "the drag does not move the tooth";
        tooth11 = box11.translated(move);
        // The right button steps what a drag does: move, move and resize, move and turn.
        const QPoint aside = centre + QPoint(ScaleValue(450), ScaleValue(320));
        testing::clickAt(aside, 3);
        shot = settledScreen();
        const QPoint grip = tooth11.bottomRight() + QPoint(1, 1);
        dragFromTo(grip, grip + QPoint(ScaleValue(20), ScaleValue(10)));
        const std::optional<QImage> resized = waitForChange(shot, tooth11.adjusted(-40, -40, 40, 40));
        ASSERT_TRUE(resized) << "the grip does not resize the tooth";
        tooth11.setBottomRight(tooth11.bottomRight() + QPoint(ScaleValue(20), ScaleValue(10)));
        testing::clickAt(aside, 3);
        shot = settledScreen();
        const QPoint corner(tooth11.right() + 1, tooth11.top());
        dragFromTo(corner, corner + QPoint(-ScaleValue(20), -ScaleValue(20)));
        const std::optional<QImage> turned = waitForChange(shot, tooth11.adjusted(-40, -40, 40, 40));
        ASSERT_TRUE(turned) << "the corner does not turn the tooth";
        testing::clickAt(aside, 3); // back to moving
        shot = settledScreen();
    }) && step("colour and thickness of the initial contour", [&] {
        // With the final contour off, the initial one is the contour the colour and thickness act on.
        clickAt(onToolBar("btn12Hour"));
        const std::optional<QImage> alone = waitForChange(shot, box21);
        ASSERT_TRUE(alone) << "the final contour does not go off";
        shot = *alone;
        clickAt(onToolBar("btnColor"));
        const QPoint green = onColourPicker("btncolorgreen");
        const std::optional<QImage> picker = waitForChange(shot, QRect(green - QPoint(10, 10), QSize(21, 21)));
        ASSERT_TRUE(picker) << "no colour picker";
        clickAt(green);
        const std::optional<QImage> recoloured = waitForChange(*picker, box21);
        ASSERT_TRUE(recoloured) << "the contour keeps its colour";
        shot = *recoloured;
        const QRect slider = designRect(tool_bar_design::Controls(), "slideThickness").translated(toolBarOrigin());
        clickAt(QPoint(slider.left() + slider.width() / 4, slider.center().y()));
        const std::optional<QImage> thinner = waitForChange(shot, box21);
        ASSERT_TRUE(thinner) << "the contour keeps its thickness";
        shot = *thinner;
    }) && step("a marker with a note", [&] {
        clickAt(onToolBar("btnAnnotation"));
        shot = settledScreen();
        const QPoint pin = centre + QPoint(ScaleValue(440), -ScaleValue(240));
        doubleClickAt(pin);
        const std::optional<QImage> marked = waitForChange(shot, QRect(pin - QPoint(30, 60), QSize(60, 70)));
        ASSERT_TRUE(marked) << "a double-click in annotation mode adds no marker";
        shot = *marked;
        doubleClickAt(pin - QPoint(0, ScaleValue(15)));
        const QRect above(pin - QPoint(200, 260), QSize(400, 260));
        const std::optional<QImage> opened = waitForChange(shot, above);
        ASSERT_TRUE(opened) << "a double-click on the marker opens no annotation window";
        const QRect window = changedBounds(shot, *opened, above);
        EXPECT_NEAR(window.width(), kEnterAdnotationWidth, 12) << "the annotation window's size";
        EXPECT_NEAR(window.height(), kEnterAdnotationHeight, 12);
        ProgramUnderTest::typeText(kNote);
        // The annotation window keeps its designed size on every screen, and its controls theirs.
        const QPoint okAt = window.topLeft() + unscaledRect(EnterAdnotationDesign(), "btnOk").center();
        shot = settledScreen();
        clickAt(okAt);
        const std::optional<QImage> closed = waitForChange(shot, window);
        ASSERT_TRUE(closed) << "OK does not close the annotation window";
        shot = *closed;
    }) && step("a snapshot", [&] {
        clickAt(onToolBar("btnPrint"));
        QString jpeg;
        const QString folder = QDir(program->dataFolder()).filePath(kPatient);
        ASSERT_TRUE(testing::waitUntil([&] {
            QDirIterator files(folder, {QStringLiteral("*.jpg")}, QDir::Files, QDirIterator::Subdirectories);
            jpeg = files.hasNext() ? files.next() : QString();
            return !jpeg.isEmpty();
        })) << "no snapshot file under " << folder.toStdString();
        const e2e::Outcome info = e2e::run(installed(QStringLiteral("bin/orvo-project")), {QStringLiteral("snapshot-info"), jpeg});
        EXPECT_EQ(info.exitCode, 0) << info.output.toStdString();
        EXPECT_TRUE(info.output.contains(kPatient)) << info.output.toStdString();
        shot = settledScreen();
    }) && step("locked by a double-click on the ball, a click through, unlocked", [&] {
        const int before = pressesBeneath();
        clickAt(beneathArea.center());
        EXPECT_EQ(pressesBeneath(), before) << "unlocked, the main window takes the click";

        const std::optional<QRect> expanded = program->window(kToolBarTitle);
        ASSERT_TRUE(expanded);
        doubleClickAt(toolBarBall().center());
        const QRect collapsed(screen.topLeft() + QPoint(ScaleValue(120) + MarginX, ScaleValue(65) + MarginY),
                              QSize(ScaleValue(110), ScaleValue(110)));
        ASSERT_TRUE(testing::waitUntil([&] { return program->window(kToolBarTitle) == collapsed; }))
            << "the tool bar does not collapse into its ball";
        settledScreen(); // locking is over
        clickAt(beneathArea.center());
        EXPECT_TRUE(testing::waitUntil([&] { return pressesBeneath() == before + 1; }))
            << "locked, the click reaches the window beneath";

        doubleClickAt(collapsed.topLeft() + QPoint(collapsed.width() / 2, collapsed.height() * 3 / 4));
        ASSERT_TRUE(testing::waitUntil([&] {
            const std::optional<QRect> bar = program->window(kToolBarTitle);
            return bar && bar->size() == expanded->size();
        })) << "the ball does not expand";
        settledScreen(); // unlocking is over
        const int unlocked = pressesBeneath();
        clickAt(beneathArea.center());
        EXPECT_EQ(pressesBeneath(), unlocked) << "unlocked again, the main window takes the click";
        settledScreen();
    }) && step("Save", [&] {
        saved = saveAs(projectFile);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->value("patientName").toString(), kPatient);
        const QJsonObject view = viewOf(*saved, "vtVestibular");
        EXPECT_TRUE(view.value("enabled").toBool());
        for (const char* other : {"vtOcclusar", "vtProfile", "vt12Hour"})
            EXPECT_FALSE(viewOf(*saved, other).value("enabled").toBool()) << other;
        for (const QJsonValue value : view.value("teeth").toArray()) {
            const QJsonObject tooth = value.toObject();
            const int number = tooth.value("number").toInt();
            EXPECT_EQ(tooth.value("enabled").toBool(), number == 11 || number == 21) << number;
            EXPECT_EQ(tooth.value("active").toBool(), number == 11 || number == 21) << number;
        }
        const QJsonObject t11 = toothOf(view, 11), t21 = toothOf(view, 21);
        const QJsonObject r11 = t11.value("initialRect").toObject(), r21 = t21.value("initialRect").toObject();
        EXPECT_LT(r11.value("right").toInt(), r21.value("left").toInt()) << "tooth 11 was boxed left of tooth 21";
        const QJsonObject l11 = t11.value("layer").toObject(), l21 = t21.value("layer").toObject();
        const int width11 = r11.value("right").toInt() - r11.value("left").toInt();
        // A layer shown at its picture's size stores no size of its own (0).
        EXPECT_EQ(l21.value("ResizedWidth").toInt(), 0) << "tooth 21 keeps its size";
        EXPECT_GT(l11.value("ResizedWidth").toInt(), width11) << "tooth 11 was made larger";
        EXPECT_NE(l11.value("Rotate").toDouble(), 0.0) << "tooth 11 was turned";
        EXPECT_EQ(l21.value("Rotate").toDouble(), 0.0);
        // Tooth 21 lies where its box was; tooth 11 was moved left and down from where its box was.
        const QPoint shift21(l21.value("PosX").toInt() - r21.value("left").toInt(), l21.value("PosY").toInt() - r21.value("top").toInt());
        const QPoint shift11(l11.value("PosX").toInt() - r11.value("left").toInt(), l11.value("PosY").toInt() - r11.value("top").toInt());
        EXPECT_LT(shift11.x() - shift21.x(), -ScaleValue(15));
        EXPECT_GT(shift11.y() - shift21.y(), ScaleValue(5));

        const QJsonObject initial = contourOf(view, "ctInitial");
        EXPECT_EQ(initial.value("colorHex").toString(), QStringLiteral("0x0000FF00")) << "green";
        EXPECT_GE(initial.value("lineSize").toInt(), 7) << "a quarter of the thickness slider";
        EXPECT_LE(initial.value("lineSize").toInt(), 13);
        EXPECT_TRUE(initial.value("active").toBool());
        EXPECT_FALSE(contourOf(view, "ctProsthetic").value("active").toBool()) << "the final contour was switched off";
        EXPECT_EQ(contourOf(view, "ctImage").value("pictureWidth").toInt(), view.value("cropRect").toObject().value("right").toInt() -
                                                                                  view.value("cropRect").toObject().value("left").toInt() + 1);
        const QJsonObject annotations = view.value("annotations").toObject();
        EXPECT_EQ(annotations.value("kind").toString(), QStringLiteral("orvo"));
        EXPECT_EQ(annotations.value("markers").toInt(), 1);
        if (HasFailure())
            keepForDiagnosis(QStringLiteral("saved-project.json"), QJsonDocument(*saved).toJson());
        shot = settledScreen();
    }) && step("Ctrl+Q", [&] {
        program->pressKeys(kMainTitle, QStringLiteral("ctrl+q"));
        ASSERT_TRUE(program->waitForExit(15000)) << "Ctrl+Q on a saved project ends the program";
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0);
    }) && step("started again with the file: the same teeth in the same places", [&] {
        ASSERT_TRUE(program->start({projectFile}));
        ASSERT_TRUE(program->waitForWindow(kMainTitle, 30000)) << "no main window";
        // The project opens in the calibration of its first view; every tooth is placed, so Next
        // shows the overlay as it was saved.
        ASSERT_TRUE(waitForChange(shot, toothPicker())) << "the project does not open in its view's calibration";
        const QImage calibration = settledScreen();
        clickAt(onToolBar("btnNext"));
        ASSERT_TRUE(waitForOverlay(calibration))
            << "Next does not show the overlay";
        const QRect teeth = (tooth11 | box21).adjusted(-ScaleValue(40), -ScaleValue(40), ScaleValue(40), ScaleValue(40));
        const QImage reopened = settledScreen();
        EXPECT_LT(differingShare(shot, reopened, teeth), 0.03) << "the teeth look as they were saved";
        if (HasFailure()) {
            shot.save(QStringLiteral("before-quit.png"));
            reopened.save(QStringLiteral("reopened.png"));
        }
    }) && step("the same project", [&] {
        const std::optional<QJsonObject> again = saveAs(program->home() + QStringLiteral("/again.cnt"));
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, *saved) << QJsonDocument(*again).toJson().toStdString();
        program->pressKeys(kMainTitle, QStringLiteral("ctrl+q"));
        EXPECT_TRUE(program->waitForExit(15000));
    });
    EXPECT_TRUE(done) << "stopped at step: " << currentStep;
}

} // namespace
} // namespace orvo
