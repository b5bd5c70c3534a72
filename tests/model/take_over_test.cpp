// Loading into a blank project and taking it over: the project keeps its identity and its
// observers, and gets exactly the content that was read.
#include "model_fixture.h"

#include "model/byte_stream.h"
#include "model/project_file.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

using test::ChangeLog;
using test::makeProject;
using test::patternPicture;
using test::saved;

// Builds a project whose content depends on `seed`, so that two projects can be told apart by
// their saved bytes. Seed 1 gives transparency 101, pictures drawn from seeds 1 and 2, and an
// object stream of 1, 2, 3; seed 7 gives 107, 7 and 8, and 7, 2, 3.
std::unique_ptr<TOrvoViews> projectNamed(const QString& name, TOrvoViewType enabledView, int seed)
{
    auto views = makeProject();
    views->Reset();
    views->SetPatientName(name);
    TOrvoCustomView* view = views->Views(enabledView);
    view->SetEnabled(true);
    view->SetTransparency(100 + seed);
    view->Contours(ctImage)->SetIEBitmap(patternPicture(20, 10, false, seed));
    view->Contours(ctInitial)->SetIEBitmap(patternPicture(20, 10, true, seed + 1));
    view->Teeth(3)->SetEnabled(true);
    view->Teeth(3)->SetActive(true);
    view->Teeth(3)->SetInitialRect(Rect{1, 2, 8, 9});
    view->ObjectStream() = {std::uint8_t(seed), 2, 3};
    views->SetActiveViewType(enabledView);
    views->SetIsLoaded(true);
    // Unsaved here, while readIntoBlank() marks its project saved. The IsSaved() check after
    // TakeOver() can therefore tell the new state from the old one.
    views->SetIsSaved(false);
    return views;
}

// What a load does: read the bytes into a blank copy of `project`.
std::unique_ptr<TOrvoViews> readIntoBlank(const TOrvoViews& project, const std::vector<std::uint8_t>& bytes)
{
    std::unique_ptr<TOrvoViews> blank = project.CreateBlank();
    MemorySource source(bytes);
    ReadProject(*blank, source, "other.cnt");
    blank->SetIsLoaded(true);
    blank->SetIsSaved(true);
    return blank;
}

TEST(TakeOver, TheProjectHoldsWhatWasReadAndTheLoadedObjectHoldsTheOldContent)
{
    auto project = projectNamed(QStringLiteral("Old"), vtProfile, 1);
    // Both byte vectors are taken before TakeOver(), because afterwards the old content is
    // reachable only through the loaded object.
    const std::vector<std::uint8_t> oldBytes = saved(*project);
    const std::vector<std::uint8_t> otherBytes = saved(*projectNamed(QStringLiteral("Other"), vt12Hour, 7));
    TOrvoCustomView* const oldProfile = project->Views(vtProfile);

    std::unique_ptr<TOrvoViews> loaded = readIntoBlank(*project, otherBytes);
    project->TakeOver(*loaded);

    // Comparing whole saved files covers whatever the format stores, without a check for each
    // property. The same comparison on `loaded` further down shows that the contents were
    // exchanged and not copied.
    EXPECT_EQ(saved(*project), otherBytes);
    EXPECT_EQ(project->PatientName(), QStringLiteral("Other"));
    EXPECT_EQ(project->ActiveViewType(), vt12Hour);
    EXPECT_TRUE(project->IsLoaded());
    EXPECT_TRUE(project->IsSaved());
    EXPECT_EQ(saved(*loaded), oldBytes);
    EXPECT_EQ(loaded->Views(vtProfile), oldProfile) << "the old views went to the loaded object, not away";
    for (TOrvoViewType type : kAllViewTypes) {
        // The views change owner, so their links back must change too: a view still pointing at
        // its former list would report to the wrong project. The contours are checked as well,
        // since they point to their view.
        EXPECT_EQ(project->Views(type)->ViewList(), project.get());
        EXPECT_EQ(project->Views(type)->Contours(ctImage)->View(), project->Views(type));
        EXPECT_EQ(loaded->Views(type)->ViewList(), loaded.get());
    }
    EXPECT_TRUE(project->Views(vt12Hour)->Active());
    // The loaded object now holds the old content, where vtProfile was the active view, so its
    // vt12Hour view must not be active.
    EXPECT_FALSE(loaded->Views(vt12Hour)->Active());
}

TEST(TakeOver, ObserversStayWithTheProjectAndHearOfTheNewViews)
{
    auto project = projectNamed(QStringLiteral("Old"), vtVestibular, 1);
    // The log is attached after the project is filled, so the changes made while building it are
    // not in it. Each take() also empties the log, which is why the later expectations list only
    // what happened since the previous one.
    ChangeLog log(*project);
    bool messaged = false;
    project->SetMessageHandler([&](const QString&) { messaged = true; });

    std::unique_ptr<TOrvoViews> loaded = readIntoBlank(*project, saved(*projectNamed(QStringLiteral("New"), vtOcclusar, 3)));
    EXPECT_TRUE(log.take().empty()) << "reading into the blank project announces nothing here";
    project->TakeOver(*loaded);
    // The whole exchange is announced once, at project level, and not view by view.
    EXPECT_EQ(log.take(), std::vector<std::string>{"project"});

    // This view came from the loaded object. Its change must now climb through the project's own
    // chain, from contour to view to project, in that order.
    project->Views(vtOcclusar)->Contours(ctInitial)->SetEnabled(true);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"contour ctInitial", "view vtOcclusar", "project"}));

    // The opposite direction: this view belonged to `project` until TakeOver(), so a link left in
    // place would show up in the log.
    loaded->Views(vtVestibular)->Contours(ctImage)->SetEnabled(false);
    loaded->Views(vtVestibular)->DoChange();
    EXPECT_TRUE(log.take().empty()) << "the discarded content reaches no observer of ours";

    project->ShowMessage(QStringLiteral("x"));
    EXPECT_TRUE(messaged);
}

TEST(TakeOver, ABlankProjectIsResetWithTheSameDefaultsAndSizes)
{
    auto project = projectNamed(QStringLiteral("Old"), vtVestibular, 1);
    // Set explicitly so that the check for 33 below shows the size is carried over. The patient
    // name and the enabled view of `project` must not be, as the checks on the blank show.
    project->SetThumbSize(33);
    bool messaged = false;
    project->SetMessageHandler([&](const QString&) { messaged = true; });
    std::unique_ptr<TOrvoViews> blank = project->CreateBlank();

    EXPECT_EQ(blank->MaxWidth(), project->MaxWidth());
    EXPECT_EQ(blank->MaxHeight(), project->MaxHeight());
    EXPECT_EQ(blank->ThumbSize(), 33);
    EXPECT_EQ(blank->NotAvailable(), project->NotAvailable());
    EXPECT_TRUE(blank->PatientName().isEmpty());
    EXPECT_FALSE(blank->IsLoaded());
    for (TOrvoViewType type : kAllViewTypes) {
        const TOrvoCustomView* view = blank->Views(type);
        EXPECT_FALSE(view->Enabled());
        EXPECT_EQ(view->ImageLayerIndex(), -1);
        EXPECT_EQ(view->AxesLayerIndex(), -1);
        for (TOrvoContourType contourType : kAllContourTypes) {
            EXPECT_EQ(view->Contours(contourType)->DefaultIE(), project->Views(type)->Contours(contourType)->DefaultIE());
            EXPECT_TRUE(view->Contours(contourType)->IsDefaultImage());
        }
    }
    blank->ShowMessage(QStringLiteral("x"));
    EXPECT_TRUE(messaged) << "a message during the read reaches the user";
}

} // namespace
} // namespace orvo
