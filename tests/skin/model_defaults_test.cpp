// The project model's default pictures come from the repository: every name the model asks for
// is in the built-in archive.
#include "model/orvo_views.h"
#include "skin/image_provider.h"
#include "skin/repository_picture_source.h"

#include <QResource>

#include <gtest/gtest.h>

namespace orvo {
namespace {

TEST(ModelDefaultsTest, EveryDefaultPictureOfEveryViewComesFromTheArchive)
{
    const QResource archive(QStringLiteral(":/ZIP/imagini"));
    ASSERT_TRUE(archive.isValid());
    TOrvoImageProvider repository(archive.data(), std::size_t(archive.size()));
    TOrvoViews views(1920, 1080);
    views.LoadDefaults(RepositoryPictureSource(repository));

    EXPECT_EQ(views.NotAvailable().width(), 165);
    EXPECT_EQ(views.NotAvailable().height(), 124);
    for (TOrvoViewType view : {vtVestibular, vtOcclusar, vtProfile, vt12Hour})
        for (TOrvoContourType contour : {ctImage, ctInitial, ctOrdtodontic, ctProsthetic, ctLines}) {
            SCOPED_TRACE(testing::Message() << "view " << int(view) << ", contour " << int(contour));
            const Bitmap& picture = views.Views(view)->Contours(contour)->DefaultIE();
            // Not the "not available" stand-in: the view's own default.
            EXPECT_EQ(picture.width(), contour == ctImage ? 70 : 112);
            EXPECT_EQ(picture.height(), contour == ctImage ? 70 : 65);
        }
}

TEST(ModelDefaultsTest, AMissingPictureIsNothingNotAnError)
{
    TOrvoImageProvider repository(nullptr, 0);
    EXPECT_FALSE(RepositoryPictureSource(repository).Picture("Frontal_1").has_value());
}

} // namespace
} // namespace orvo
