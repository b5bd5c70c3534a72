// The repository above the design size: which artwork a picture is made from, its size, and how
// sharp it comes out on a 3840 × 2160 screen.
#include "edge_sharpness.h"
#include "image/errors.h"
#include "image/png_codec.h"
#include "image/stretch.h"
#include "resources/builtin_resources.h"
#include "skin/geometry.h"
#include "skin/image_provider.h"
#include "skin/picture_qt.h"
#include "skin/picture_scale.h"

#include <QResource>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orvo {
namespace {

namespace fs = std::filesystem;

TEST(PictureScale, TheDoubleSizeArtworkServesEveryScaleAboveOne)
{
    const struct {
        double scale;
        ArtworkArchive archive;
    } cases[] = {
        {0.674074074074074, ArtworkArchive::DesignSize}, {0.962962962962963, ArtworkArchive::DesignSize},
        {1.0, ArtworkArchive::DesignSize},               {1.0000001, ArtworkArchive::DoubleSize},
        {4.0 / 3.0, ArtworkArchive::DoubleSize},         {2.0, ArtworkArchive::DoubleSize},
        {2.5, ArtworkArchive::DoubleSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(ArchiveForScale(c.scale), c.archive);
    }
}

TEST(PictureScale, SizesFollowTheDesignSizeTruncated)
{
    const struct {
        int width, height;
        double scale;
        Size size;
    } cases[] = {
        {47, 47, 1.0, {47, 47}},
        {47, 47, 0.75, {35, 35}},
        {1920, 1040, 1040.0 / 1080.0, {1848, 1001}},
        {1920, 1040, 2.0, {3840, 2080}},
        {1920, 1040, 1440.0 / 1080.0, {2559, 1386}}, // 1440/1080 as a double is a little below 4/3
        {29, 28, 2.0, {58, 56}},
        {1, 1, 0.5, {1, 1}}, // never below one pixel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(ScaledPictureSize(c.width, c.height, c.scale), c.size);
    }
    EXPECT_EQ(DesignSizeOf(94, 92, 2), (Size{47, 46}));
    EXPECT_EQ(DesignSizeOf(47, 46, 1), (Size{47, 46}));
}

// Repositories over the program's own archives: with the double-size archive (as the program
// runs) and without it (every picture made from the design size, as before the double-size art).
class RepositoryScaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        initBuiltinResources();
        ASSERT_TRUE(m_design.isValid());
        ASSERT_TRUE(m_double.isValid());
        fs::remove_all("Elemente");
        fs::create_directory("Elemente");
        m_repository = std::make_unique<TOrvoImageProvider>(m_design.data(), std::size_t(m_design.size()),
                                                            m_double.data(), std::size_t(m_double.size()));
        m_designOnly = std::make_unique<TOrvoImageProvider>(m_design.data(), std::size_t(m_design.size()));
    }
    void TearDown() override
    {
        fs::remove_all("Elemente");
        ResetAreaBox();
    }

    Bitmap stored(const QResource& archive, const std::string& name)
    {
        TOrvoImageProvider reader(archive.data(), std::size_t(archive.size()));
        return decodePng(reader.OpenImageStream(name));
    }
    Bitmap designPicture(const std::string& name) { return stored(m_design, name); }
    Bitmap doublePicture(const std::string& name) { return stored(m_double, name); }

    QResource m_design{QStringLiteral(":/ZIP/imagini")};
    QResource m_double{QStringLiteral(":/ZIP/imagini-2x")};
    std::unique_ptr<TOrvoImageProvider> m_repository;
    std::unique_ptr<TOrvoImageProvider> m_designOnly;
};

TEST_F(RepositoryScaleTest, AboveOneBuiltInPicturesAreMadeSmallerFromTheDoubleSizeArtwork)
{
    const struct {
        WorkArea area;
        bool fromDouble;
    } screens[] = {
        {{0, 0, 3840, 2160}, true}, // 2: the double-size pictures as they are
        {{0, 0, 2560, 1440}, true}, // 4/3: made smaller from them
        {{0, 0, 1920, 1080}, false},
        {{0, 0, 1920, 1040}, false},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.area.width);
        SetupAreaBox(screen.area);
        m_repository->RescallImageList();
        for (const char* name : {"next", "tooth13-down", "main-background"}) {
            SCOPED_TRACE(name);
            const Bitmap design = designPicture(name);
            const Size size = ScaledPictureSize(design.width(), design.height(), ScreenScale);
            const Bitmap source = screen.fromDouble ? doublePicture(name) : design;
            Bitmap expected = source;
            resampleFitted(expected, size.width, size.height);
            const Bitmap& got = m_repository->GetImageRes(name)->IEBitmap();
            EXPECT_EQ(got, expected);
            if (screen.fromDouble) {
                EXPECT_LE(got.width(), source.width()) << "made smaller, never larger";
            }
        }
    }
    SetupAreaBox(WorkArea{0, 0, 3840, 2160});
    m_repository->RescallImageList();
    EXPECT_EQ(m_repository->GetImageRes("next")->IEBitmap(), doublePicture("next"))
        << "at twice the design size the double-size picture is used untouched";
}

TEST_F(RepositoryScaleTest, APictureHasTheSameSizeFromEitherArtwork)
{
    for (const WorkArea area : {WorkArea{0, 0, 2560, 1440}, WorkArea{0, 0, 2048, 1152}, WorkArea{0, 0, 3440, 1400}}) {
        SCOPED_TRACE(area.width);
        SetupAreaBox(area);
        m_repository->RescallImageList();
        m_designOnly->RescallImageList();
        for (const char* name : {"next", "info", "lock", "tooth11", "tooth45-move", "select-off", "view-down", "ora12_3",
                                 "markerpoint", "tool-bar", "uploadbackground"}) {
            SCOPED_TRACE(name);
            const Bitmap& sharp = m_repository->GetImageRes(name)->IEBitmap();
            const Bitmap& enlarged = m_designOnly->GetImageRes(name)->IEBitmap();
            EXPECT_EQ(sharp.width(), enlarged.width());
            EXPECT_EQ(sharp.height(), enlarged.height());
            EXPECT_EQ(sharp.hasAlpha(), enlarged.hasAlpha());
        }
    }
}

TEST_F(RepositoryScaleTest, AnOverrideIsUsedAsGivenAtEveryScale)
{
    Bitmap own(10, 12, true);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 10; ++x)
            own.setPixel(x, y, Rgba{std::uint8_t(20 * x), std::uint8_t(20 * y), 90, 255});
    const std::vector<std::uint8_t> png = encodePng(own);
    std::ofstream("Elemente/next.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    SetupAreaBox(WorkArea{0, 0, 3840, 2160});
    const Bitmap& got = m_repository->GetImageRes("Next")->IEBitmap();
    EXPECT_EQ(got, stretchedBicubic(own, 20, 24)) << "the user's picture, scaled as the design-size one would be";
}

// With a device pixel ratio of 2 (Qt's high-DPI scaling on a 3840 × 2160 screen shown as
// 1920 × 1080) the pictures keep their sizes, and their screen pictures have the device pixels:
// the double-size artwork as it is.
TEST_F(RepositoryScaleTest, AtADevicePixelRatioOfTwoScreenPicturesHaveTheDevicePixels)
{
    SetupAreaBox(WorkArea{0, 0, 1920, 1080, 2.0});
    EXPECT_EQ(ScreenScale, 1.0);
    EXPECT_EQ(DevicePixelRatio, 2.0);
    for (const char* name : {"next", "tooth13-down", "select-on"}) {
        SCOPED_TRACE(name);
        TOrvoImage* image = m_repository->GetImageRes(name);
        EXPECT_EQ(image->IEBitmap(), designPicture(name)) << "the picture layout works with";
        EXPECT_EQ(image->ScreenBitmap(), doublePicture(name)) << "the picture the screen shows";
        EXPECT_EQ(image->ScreenPixelRatio(), 2.0);
    }
    // The same at a device pixel ratio of 2 on a 1920 x 1040 work area: both shrink to 26/27.
    SetupAreaBox(WorkArea{0, 0, 1920, 1040, 2.0});
    m_repository->RescallImageList();
    TOrvoImage* next = m_repository->GetImageRes("next");
    EXPECT_EQ(next->IEBitmap().width(), 45);
    EXPECT_EQ(next->ScreenBitmap().width(), 90);

    // At a ratio of 1 the screen picture is the picture itself.
    SetupAreaBox(WorkArea{0, 0, 1920, 1080});
    m_repository->RescallImageList();
    EXPECT_EQ(m_repository->GetImageRes("next")->ScreenBitmap(), m_repository->GetImageRes("next")->IEBitmap());
    EXPECT_EQ(m_repository->GetImageRes("next")->ScreenPixelRatio(), 1.0);
}

TEST_F(RepositoryScaleTest, ScreenPicturesCarryTheirDevicePixelRatio)
{
    RepositoryScope scope; // LoadScreenPicture works on the process-wide repository
    SetupAreaBox(WorkArea{0, 0, 1920, 1080, 2.0});
    QImage picture;
    ASSERT_TRUE(LoadScreenPicture(picture, "Help"));
    EXPECT_EQ(picture.size(), QSize(58, 58));
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
    EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(29, 29)) << "a painter draws it at its layout size";
    QImage plain;
    ASSERT_TRUE(LoadPicture(plain, "Help"));
    EXPECT_EQ(plain.size(), QSize(29, 29)) << "LoadPicture's picture is what layout and composition work with";
    EXPECT_FALSE(LoadScreenPicture(picture, "help-click-down", true));
    EXPECT_THROW(LoadScreenPicture(picture, "help-click-down"), EOrvoError);
}

// Sharpness on a 3840 × 2160 screen: the logo of the set-up background (the ball with its crown
// and the product's name) and the tool bar's buttons. Drawn for the screen, their edges are as
// steep as those of the same regions on a 1920 × 1080 screen (the regions scaled by 2); enlarged
// from the design size, as before the double-size artwork, they are markedly softer.
TEST_F(RepositoryScaleTest, OnAFourKScreenEdgesAreAsSharpAsOnTheDesignScreen)
{
    struct Sample {
        const char* name;
        testing::Region region; // in design pixels of the picture
    };
    const std::vector<Sample> logo = {{"main-background", {770, 200, 900, 280}}};
    std::vector<Sample> buttons;
    for (const char* name : {"new", "load", "save", "print", "back", "next", "apply", "ok", "lock", "help", "info"}) {
        const Bitmap design = designPicture(name);
        buttons.push_back({name, {0, 0, design.width(), design.height()}});
    }
    constexpr double kThreshold = 8.0;
    for (const auto& [what, samples] : {std::pair{"logo", logo}, std::pair{"buttons", buttons}}) {
        SCOPED_TRACE(what);
        testing::EdgeMeasure reference, now, before;
        SetupAreaBox(WorkArea{0, 0, 3840, 2160});
        m_repository->RescallImageList();
        m_designOnly->RescallImageList();
        for (const Sample& s : samples) {
            reference.add(testing::measureEdges(designPicture(s.name), s.region, kThreshold));
            now.add(testing::measureEdges(m_repository->GetImageRes(s.name)->IEBitmap(), s.region.scaled(2), kThreshold));
            before.add(testing::measureEdges(m_designOnly->GetImageRes(s.name)->IEBitmap(), s.region.scaled(2), kThreshold));
        }
        std::printf("%s: mean edge gradient at 1920 x 1080 %.1f, at 3840 x 2160 %.1f (enlarged as before: %.1f)\n", what,
                    reference.mean(), now.mean(), before.mean());
        ASSERT_GT(reference.count, 100);
        EXPECT_NEAR(now.mean(), reference.mean(), 0.10 * reference.mean());
        EXPECT_LT(before.mean(), 0.80 * reference.mean()) << "the measure tells an enlarged picture from a sharp one";
    }
}

} // namespace
} // namespace orvo
