#pragma once
// The snapshot library window as the tool bar sees it (toolbar/snapshot_library.h). Holds the
// window weakly: a library closed and deleted first leaves a link that does nothing.
#include "dialogs/image_library.h"
#include "toolbar/snapshot_library.h"

#include <QMetaObject>
#include <QPointer>

namespace orvo {

class ImageLibraryLink final : public SnapshotLibrary {
public:
    explicit ImageLibraryLink(TfmImageLibrary* library) : m_library(library) {}
    ~ImageLibraryLink() override { SetOnChange({}); }
    ImageLibraryLink(const ImageLibraryLink&) = delete;
    ImageLibraryLink& operator=(const ImageLibraryLink&) = delete;

    bool IsShown() const override { return m_library && m_library->isVisible(); }
    bool IsHidden() const override { return !m_library || m_library->isHidden(); }
    void Open(QWidget* owner, const SnapshotEntries& entries) override;
    void Close() override;
    int MarkedCount() const override { return m_library ? m_library->MarkedCount() : 0; }
    bool ExportPictures(const QString& patientName, const QDate& day) override;
    void SetOnChange(std::function<void()> changed) override;

private:
    QPointer<TfmImageLibrary> m_library;
    QMetaObject::Connection m_marks;
    QMetaObject::Connection m_closed;
};

} // namespace orvo
