#include "toolbar/project_commands.h"

#include "workplace/project_commands_rules.h"
#include "image/errors.h"
#include "model/orvo_views.h"
#include "model/project_load_failure.h"
#include "platform/desktop/free_memory.h"
#include "platform/desktop/interrupted_save_offer.h"
#include "platform/desktop/process_end.h"
#include "platform/desktop/user_dialogs.h"

#include <QApplication>
#include <QDir>

#include <memory>
#include <utility>

namespace orvo {
namespace {

// A project file of a few hundred megabytes takes a moment to read.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Asks about unsaved work when there is any; what the answer means.
UnsavedWorkChoice askAboutUnsavedWork(ProjectCommand command, const TOrvoViews& project)
{
    // A project started with New holds work from its first change on the pages, long before
    // it counts as loaded.
    const std::optional<UnsavedWorkQuestion> question =
        unsavedWorkQuestion(command, project.IsLoaded() || project.IsNewProject(), project.IsSaved());
    if (!question)
        return UnsavedWorkChoice::GoOn;
    // Centred on the screen, like every confirmation of the program.
    return choiceAfter(command, confirm(question->text, question->buttons));
}

} // namespace

ProjectCommands::ProjectCommands(ProjectCommandsHost& host, QString dataFolder)
    : m_host(host), m_dataFolder(std::move(dataFolder))
{
}

void ProjectCommands::giveMemoryBack()
{
    m_host.FreeRemovedPictures();
    returnFreeMemoryToSystem();
}

void ProjectCommands::New()
{
    TOrvoViews* project = m_host.Project();
    if (!project || askAboutUnsavedWork(ProjectCommand::New, *project) != UnsavedWorkChoice::GoOn)
        return;
    m_host.ClearCurrentView();
    m_host.LeaveOverlayMode();
    project->Reset();
    giveMemoryBack();
    project->SetIsNewProject(true);
    project->SetPatientName(QStringLiteral("New Patient"));
    m_host.StartWorkLayout();
    // The blank project has nothing to lose yet (also not what the screen did on the way here);
    // the first change on the pages makes it unsaved work.
    m_host.ShowPatientPage();
}

void ProjectCommands::Load()
{
    TOrvoViews* project = m_host.Project();
    if (!project || askAboutUnsavedWork(ProjectCommand::Load, *project) != UnsavedWorkChoice::GoOn)
        return;
    const std::optional<QString> fileName = userDialogs().chooseFile(openProjectRequest(m_dataFolder, m_host.DialogOwner()));
    if (fileName)
        LoadFromFile(*fileName);
}

bool ProjectCommands::Save()
{
    TOrvoViews* project = m_host.Project();
    if (!project)
        return false;
    FileRequest request = saveProjectRequest(m_dataFolder, project->PatientName(), m_host.DialogOwner());
    // Made before the dialog, so the dialog opens in it; a folder that cannot be made leaves
    // the dialog in the data folder, where the user can still choose freely.
    if (!QDir().mkpath(request.initialFolder))
        request.initialFolder = m_dataFolder;
    const std::optional<QString> fileName = userDialogs().chooseFile(request);
    if (!fileName)
        return false;
    SaveToFile(*fileName);
    m_host.UpdateLayeredWindow();
    return true;
}

void ProjectCommands::Close()
{
    if (TOrvoViews* project = m_host.Project()) {
        switch (askAboutUnsavedWork(ProjectCommand::Close, *project)) {
        case UnsavedWorkChoice::Stop: return;
        case UnsavedWorkChoice::GoOn: break;
        case UnsavedWorkChoice::SaveFirst:
            // A failed save raises its error past this point, so the program goes on then too.
            if (!Save())
                return;
            break;
        }
    }
    m_host.StopSystemMonitor();
    endProcess(0);
}

void ProjectCommands::SaveToFile(const QString& fileName)
{
    TOrvoViews* project = m_host.Project();
    if (!project)
        return;
    m_host.SaveLayersToView();
    project->SaveProjectToFile(fileName);
    // The encoders' buffers, freed on the workers' threads.
    giveMemoryBack();
    m_host.ProjectSaved();
}

void ProjectCommands::LoadFromFile(const QString& fileName)
{
    TOrvoViews* project = m_host.Project();
    if (!project)
        return;
    offerToRestoreInterruptedSaves(*project, fileName);
    std::unique_ptr<TOrvoViews> loaded = project->CreateBlank();
    try {
        BusyCursor busy;
        loaded->LoadProjectFile(fileName);
    } catch (const EOrvoError& error) {
        throw EOrvoError(ProjectLoadFailureMessage(fileName, error));
    }
    m_host.LeaveOverlayMode();
    m_host.StartWorkLayout();
    project->TakeOver(*loaded);
    // The old content goes now, before the new one is put on the surface.
    loaded.reset();
    m_host.ShowLoadedProject();
    // Once, with the project on the screen: the old content, and what the decoders and the first
    // compositions of the views left behind.
    giveMemoryBack();
}

} // namespace orvo
