/*
 * Builds the real main window with both pages for each test and takes them down again, and turns
 * page positions into screen positions for real clicks. The pages work on the project owned by the
 * main window, so that window has to exist first and go last.
 */
#include "pages_fixture.h"

#include "platform/desktop/testing/x11_session.h"
#include "skin/geometry.h"

#include <QTest>

namespace orvo::testing {

void PagesTest::SetUp()
{
    TfmMainOptions options;
    options.arguments = QStringList{};
    main = std::make_unique<TfmMain>(nullptr, options);
    ASSERT_TRUE(showAndWait(main.get()));
    // The program's window is the active one when the user works in it.
    main->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return main->isActiveWindow(); })) << "the main window did not become active";
    newPatient = std::make_unique<TfmNewPatient>(views(), main.get());
    loadImages = std::make_unique<TfmLoadPatientImage>(views(), main.get());
    ASSERT_TRUE(files.isValid());
}

void PagesTest::TearDown()
{
    // The pages are children of the main window: destroying it first would delete them, and their
    // own pointers would then delete them again.
    loadImages.reset();
    newPatient.reset();
    main.reset();
    // An answer left over means that a dialog the test expected never asked.
    EXPECT_EQ(dialogs.unusedAnswers(), 0u);
}

void PagesTest::newProject()
{
    views().Reset();
    views().SetPatientName(QStringLiteral("New Patient"));
}

QPoint PagesTest::designPoint(const QWidget* page, int x, int y)
{
    return page->mapToGlobal(QPoint(ScaleValue(x), ScaleValue(y)));
}

QPoint PagesTest::middleOf(const QWidget* control)
{
    return control->mapToGlobal(control->rect().center());
}

void PagesTest::realClick(QPoint global)
{
    clickAt(global);
}

} // namespace orvo::testing
