/*
 * Hands out repository pictures by name, turning a null result into an empty optional.
 */
#include "skin/repository_picture_source.h"

#include "skin/image_provider.h"

namespace orvo {

RepositoryPictureSource::RepositoryPictureSource() : m_repository(nullptr) {}

RepositoryPictureSource::RepositoryPictureSource(TOrvoImageProvider& repository) : m_repository(&repository) {}

std::optional<Bitmap> RepositoryPictureSource::Picture(const std::string& name) const
{
    // Looked up per request, so constructing a source does not touch the process-wide repository.
    TOrvoImageProvider& repository = m_repository ? *m_repository : TOrvoImageProvider::Instance();
    if (TOrvoImage* image = repository.GetImageRes(name))
        return image->IEBitmap();
    return std::nullopt;
}

} // namespace orvo
