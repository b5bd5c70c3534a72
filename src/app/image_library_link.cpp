/*
 * Passes the tool bar's calls on to the library window through a weak pointer, so that once the
 * window is deleted each call does nothing or returns false.
 */
#include "app/image_library_link.h"

#include <utility>

namespace orvo {

void ImageLibraryLink::Open(QWidget* owner, const SnapshotEntries& entries)
{
    if (!m_library)
        return;
    // Changing a widget's parent hides it, so an unchanged owner is left alone.
    if (m_library->parentWidget() != owner)
        m_library->setParent(owner);
    m_library->SetImageList(entries);
    m_library->StartToolBar();
}

void ImageLibraryLink::Close()
{
    if (m_library)
        m_library->close();
}

bool ImageLibraryLink::ExportPictures(const QString& patientName, const QDate& day)
{
    return m_library && m_library->ExportPictures(patientName, day);
}

void ImageLibraryLink::SetOnChange(std::function<void()> changed)
{
    // Old connections go first, so a new callback replaces the last; an empty one only
    // disconnects, as the destructor needs.
    QObject::disconnect(m_marks);
    QObject::disconnect(m_closed);
    if (!m_library || !changed)
        return;
    m_marks = QObject::connect(m_library, &TfmImageLibrary::MarksChanged, m_library, [changed](int) { changed(); });
    m_closed = QObject::connect(m_library, &TfmImageLibrary::Closed, m_library, changed);
}

} // namespace orvo
