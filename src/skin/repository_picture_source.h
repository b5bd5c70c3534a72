#pragma once
// The picture repository as the project model's source of default pictures. (The model sits
// below the repository and only knows its own PictureSource interface.)
#include "model/picture_source.h"

namespace orvo {

class TOrvoImageProvider;

class RepositoryPictureSource : public PictureSource {
public:
    // Over the process-wide repository.
    RepositoryPictureSource();
    explicit RepositoryPictureSource(TOrvoImageProvider& repository);

    // A copy of the repository's picture (sharing its pixels until one side writes); nothing
    // when the repository has no such picture. A picture that exists but cannot be read raises
    // the repository's error.
    std::optional<Bitmap> Picture(const std::string& name) const override;

private:
    TOrvoImageProvider* m_repository; // null: the process-wide one, looked up at each request
};

} // namespace orvo
