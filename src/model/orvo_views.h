#pragma once
// TOrvoViews — the patient project: the patient's name, the four views and the project's flags.
// The main window owns the one instance. The model never touches a window: what it needs from the
// user interface (a message box, the busy cursor) comes in as callbacks, and its default pictures
// come from a PictureSource.
#include "model/orvo_custom_view.h"
#include "model/orvo_types.h"
#include "image/bitmap.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace orvo {

class PictureSource;

class TOrvoViews {
public:
    // maxWidth and maxHeight are the scaled design size and bound the composed pictures; thumbSize
    // is the side of a contour thumbnail (50 design pixels, scaled). The project knows no window.
    TOrvoViews(int maxWidth, int maxHeight, int thumbSize = 50);
    virtual ~TOrvoViews();
    TOrvoViews(const TOrvoViews&) = delete;
    TOrvoViews& operator=(const TOrvoViews&) = delete;

    // The "not available" picture and every contour's default picture. Throws EOrvoError
    // "The [NotAvailable] resource is not available !" when the source lacks that one.
    void LoadDefaults(const PictureSource& repository);
    // Every contour gets its own default picture as its loaded picture.
    void InitTestImages();

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }

    // Every view back to fresh; name, active view, IsLoaded and IsSaved stay.
    void Reset();

    // Writes the whole project to the file, replacing it only once the new content is safely on
    // disk. Throws EOrvoError; then the old file is as it was and IsSaved is unchanged.
    void SaveProjectToFile(const QString& fileName);
    // Reads a project file into the (reset) project. Throws EOrvoError (ImageError for a bad
    // picture); the project then holds what was read so far.
    void LoadProjectFile(const QString& fileName);

    // A reset, empty project with this one's sizes, default pictures, message handler and
    // annotation check. Loading into it and taking it over only when the whole read succeeded means a
    // file that fails to load leaves this project exactly as it was.
    std::unique_ptr<TOrvoViews> CreateBlank() const;
    // Takes over what `loaded` holds: patient name, views, active view and the three flags. The
    // views change places, so `loaded` ends with this project's old content. Whatever observes
    // or serves this project stays with it: its change handler, the change handlers of its views
    // and contours, the message and busy-cursor handlers. Announces the change once.
    void TakeOver(TOrvoViews& loaded);

    TOrvoCustomView* Views(TOrvoViewType type) const { return FViews.at(std::size_t(type)).get(); }
    TOrvoViewType ActiveViewType() const { return FActiveViewType; }
    void SetActiveViewType(TOrvoViewType value); // announces, also when unchanged
    TOrvoCustomView* ActiveView() const { return Views(FActiveViewType); }
    const Bitmap& NotAvailable() const { return FNotAvailable; }

    const TNotifyEvent<TOrvoViews>& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent<TOrvoViews> handler) { FOnChange = std::move(handler); }

    const QString& PatientName() const { return FPatientName; }
    void SetPatientName(const QString& value) { FPatientName = value; }
    bool IsLoaded() const { return FIsLoaded; }
    void SetIsLoaded(bool value) { FIsLoaded = value; }
    bool IsNewProject() const { return FIsNewProject; }
    void SetIsNewProject(bool value) { FIsNewProject = value; }
    bool IsSaved() const { return FIsSaved; }
    void SetIsSaved(bool value) { FIsSaved = value; }
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int value) { FMaxWidth = value; }
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int value) { FMaxHeight = value; }
    int ThumbSize() const { return FThumbSize; }
    void SetThumbSize(int value) { FThumbSize = value; }

    // The user interface's plain message box. Without one, a message the model must show is
    // raised as an EOrvoError instead, so that it is never lost.
    using MessageHandler = std::function<void(const QString& message)>;
    void SetMessageHandler(MessageHandler handler) { FMessageHandler = std::move(handler); }
    void ShowMessage(const QString& message) const;
    // Reads a view's annotation block of our own format as the drawing surface will, throwing
    // its error for a damaged one: a load then refuses the block at its place in the file, before
    // the project is taken over, with the message the view would give when shown. Without a
    // check the blocks are kept unread, since the model knows no surface.
    using AnnotationCheck = std::function<void(std::span<const std::uint8_t> block)>;
    void SetAnnotationCheck(AnnotationCheck check) { FAnnotationCheck = std::move(check); }
    const AnnotationCheck& GetAnnotationCheck() const { return FAnnotationCheck; }
    // Switches the busy cursor on (true) and off (false) around a save.
    using BusyCursorHandler = std::function<void(bool busy)>;
    void SetBusyCursorHandler(BusyCursorHandler handler) { FBusyCursor = std::move(handler); }

    // `bitmap` := a copy of the source's picture `resName`; throws EOrvoError
    // "The [%s] resource is not available !" when there is none.
    void LoadResourceImage(Bitmap& bitmap, const std::string& resName, const PictureSource& repository) const;

    // Calls OnChange.
    virtual void DoChange();

private:
    int FUpdateCount = 0;
    Bitmap FNotAvailable;
    std::array<std::unique_ptr<TOrvoCustomView>, kViewTypeCount> FViews;
    TOrvoViewType FActiveViewType = vtVestibular;
    TNotifyEvent<TOrvoViews> FOnChange;
    QString FPatientName;
    bool FIsLoaded = false;
    bool FIsNewProject = false;
    bool FIsSaved = false;
    int FMaxWidth;
    int FMaxHeight;
    int FThumbSize;
    MessageHandler FMessageHandler;
    BusyCursorHandler FBusyCursor;
    AnnotationCheck FAnnotationCheck;
};

} // namespace orvo
