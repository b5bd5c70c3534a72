#pragma once
// orvo::ProjectCommands — New, Load, Save and Close of the tool bar, with their questions and
// file dialogs (all through UserDialogs), as a small object the tool bar owns.
//
// Every path either does what the user asked or leaves the work as it was:
// - Close goes on after "Yes, save it" only when the project was saved; a cancelled or failed
//   save keeps the program running.
// - Load over unsaved work asks first.
// - Load reads the file into a blank project and takes it over only when the whole read
//   succeeded; a file that fails leaves the project, the screen and the wizard untouched, and
//   the caller gets an EOrvoError that names the file and says whether it is no project or a
//   damaged one, with the loader's message as its detail.
#include <QString>

class QWidget;

namespace orvo {

class TOrvoViews;

// What the commands need of the tool bar and the windows around it, no more.
class ProjectCommandsHost {
public:
    virtual ~ProjectCommandsHost() = default;

    // The one project; null until the main window has handed it to the tool bar.
    virtual TOrvoViews* Project() = 0;
    // The owner of the file dialogs: the main window.
    virtual QWidget* DialogOwner() = 0;

    // CurrentView := nil: the view's layers leave the surface, the view buttons select views.
    virtual void ClearCurrentView() = 0;
    // TransparentForm := false: set-up mode, the tool bar docked.
    virtual void LeaveOverlayMode() = 0;
    // Background "workForm", pages, pickers and the snapshot library closed, no current view.
    virtual void StartWorkLayout() = 0;
    // The rest of New: Back and Next enabled, the patient page started over the main window,
    // the tooth picker refreshed, the tool bar redrawn, the four view buttons reset.
    virtual void ShowPatientPage() = 0;
    // The rest of Load: the patient page's name edit shows the loaded name; Save enabled and the
    // first enabled view in Calibration (StartSelection); the current contour and the tooth
    // picker brought up to date; the tool bar redrawn.
    virtual void ShowLoadedProject() = 0;
    // The shown view's layers and annotation markers copied into the project.
    virtual void SaveLayersToView() = 0;
    // Recomposes the tool bar's picture after a state change.
    virtual void UpdateLayeredWindow() = 0;
    // Stops the system monitor's hooks and frees it.
    virtual void StopSystemMonitor() = 0;
    // The project was just written to its file (the undo history notes the saved state).
    virtual void ProjectSaved() {}
    // The pictures of the layers taken off the surface, freed now rather than after its next
    // paint: before free memory is given back to the system.
    virtual void FreeRemovedPictures() {}
};

class ProjectCommands {
public:
    // `dataFolder`: where projects are proposed (the repository's data folder).
    ProjectCommands(ProjectCommandsHost& host, QString dataFolder);

    // btnNewClick: after the question about unsaved work, an empty project named
    // "New Patient" on the patient page.
    void New();
    // btnLoadClick: after the question about unsaved work, the open dialog, then LoadFromFile.
    void Load();
    // btnSaveClick: the save dialog in the patient's folder (made before the dialog, also when
    // it is then cancelled), then SaveToFile. True when the project was written.
    bool Save();
    // btnCloseClick: after the question about unsaved work (and the save it may ask for), the
    // system monitor stops and the process ends with exit code 0, no window torn down first.
    void Close();

    // The shown view's layers into the project, then the project into the file (atomically).
    void SaveToFile(const QString& fileName);
    // Reads the file into a blank project; only when that succeeded it becomes the project and
    // is shown in Calibration of its first enabled view.
    void LoadFromFile(const QString& fileName);

    const QString& DataFolder() const { return m_dataFolder; }

private:
    // What the old content held goes back to the system, the surface's pictures with it.
    void giveMemoryBack();

    ProjectCommandsHost& m_host;
    QString m_dataFolder;
};

} // namespace orvo
