// The picture repository: the three places, the cache, scaling and its errors.
#include "image/errors.h"
#include "image/png_codec.h"
#include "resources/builtin_resources.h"
#include "skin/geometry.h"
#include "skin/image_provider.h"
#include "skin/picture_qt.h"
#include "test_zip.h"

#include <QResource>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace orvo {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed when the statement ends and a test
// can read it straight away.
void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A valid PNG whose only telling feature is its size. The tests choose sizes unlike the stored
// pictures' (47 x 47 for "next"), so the width alone shows which place a picture came from.
std::vector<std::uint8_t> pngOfSize(int width, int height)
{
    return encodePng(Bitmap(width, height, true));
}

// A repository over the program's own archive, with the override folder Elemente in the test's
// scratch directory.
class RepositoryTest : public ::testing::Test {
protected:
    // The data folder has to be set before anything touches the process-wide repository. Elemente
    // is emptied as well, because files left by an interrupted run would take the place of archive
    // pictures.
    void SetUp() override
    {
        // The process-wide repository (used by LoadPicture) makes its data folder here, not in
        // the home of whoever runs the tests.
        setenv("XDG_DATA_HOME", fs::absolute("xdg-data").c_str(), 1);
        initBuiltinResources();
        m_archive = std::make_unique<QResource>(QStringLiteral(":/ZIP/imagini"));
        m_doubleArchive = std::make_unique<QResource>(QStringLiteral(":/ZIP/imagini-2x"));
        ASSERT_TRUE(m_archive->isValid());
        ASSERT_TRUE(m_doubleArchive->isValid());
        fs::remove_all("Elemente");
        fs::create_directory("Elemente");
        m_repository = std::make_unique<TOrvoImageProvider>(m_archive->data(), std::size_t(m_archive->size()),
                                                            m_doubleArchive->data(), std::size_t(m_doubleArchive->size()));
    }
    void TearDown() override
    {
        // The repository goes first, while the resources whose data pointers it was given still
        // exist.
        m_repository.reset();
        fs::remove_all("Elemente");
        ResetAreaBox();
    }

    std::unique_ptr<QResource> m_archive;
    std::unique_ptr<QResource> m_doubleArchive;
    std::unique_ptr<TOrvoImageProvider> m_repository;
};

// The pointer comparisons show that one cached image answers all three spellings; ResourceName()
// stays as first asked for. An index past the end gives null, not an error.
TEST_F(RepositoryTest, NamesMatchWithoutRegardToCaseAndKeepTheFirstSpelling)
{
    TOrvoImage* first = m_repository->GetImageRes("Next");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_repository->GetImageRes("NEXT"), first);
    EXPECT_EQ(m_repository->GetImageRes("next"), first);
    EXPECT_EQ(first->ResourceName(), "Next");
    EXPECT_EQ(m_repository->ImageCount(), 1);
    EXPECT_EQ(m_repository->GetImages(0), first);
    EXPECT_EQ(m_repository->GetImages(1), nullptr);
    EXPECT_EQ(first->IEBitmap().width(), 47);
}

// A failed search leaves no entry in the cache, so ImageCount() stays 0 and a file that turns up
// later is found by the next request.
TEST_F(RepositoryTest, AMissingNameIsSearchedAgainAtEveryRequest)
{
    EXPECT_EQ(m_repository->GetImageRes("late-picture"), nullptr);
    EXPECT_EQ(m_repository->ImageCount(), 0);
    writeBytes("Elemente/late-picture.png", pngOfSize(5, 6));
    TOrvoImage* image = m_repository->GetImageRes("late-picture");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->IEBitmap().width(), 5);
}

// The geometry is at scale 1 here, so the sizes read back are those of the files: 10 x 12 from the
// override, 47 wide from the archive.
TEST_F(RepositoryTest, AnOverrideFileReplacesTheArchiveEntryForTheWholeRun)
{
    writeBytes("Elemente/next.png", pngOfSize(10, 12));
    // Asked for as the control btnNext asks: the file name matches without regard to case.
    TOrvoImage* image = m_repository->GetImageRes("Next");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->IEBitmap().width(), 10);
    EXPECT_EQ(image->IEBitmap().height(), 12);
    // Read at the first request only.
    fs::remove("Elemente/next.png");
    EXPECT_EQ(m_repository->GetImageRes("next")->IEBitmap().width(), 10);
    // Without the override the archive's picture is used.
    TOrvoImage* back = m_repository->GetImageRes("back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->IEBitmap().width(), 47);
}

// The first request throws, but the name stays in the cache with an empty picture. Later requests
// therefore return a non-null image without an error, and callers have to check isEmpty() rather
// than the pointer.
TEST_F(RepositoryTest, ADamagedOverrideFileGivesTheDecodersErrorThenAnEmptyPicture)
{
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'},
        [] { auto png = pngOfSize(20, 20); png.resize(png.size() / 2); return png; }(), // cut short
        {},                                                                              // empty file
    };
    int round = 0;
    for (const auto& bytes : damaged) {
        SCOPED_TRACE(round);
        // Each round needs a name of its own: a repeated one would be answered from the cache with
        // the previous round's empty picture, and nothing would be thrown.
        const std::string name = "damaged" + std::to_string(round++);
        writeBytes("Elemente/" + name + ".png", bytes);
        EXPECT_THROW(m_repository->GetImageRes(name), ImageError);
        TOrvoImage* image = nullptr;
        EXPECT_NO_THROW(image = m_repository->GetImageRes(name));
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->IEBitmap().isEmpty());
    }
}

// Follows the same pattern as a damaged file: an error once, then an empty picture. The message
// has to name the file so that a user can tell which override to mend.
TEST_F(RepositoryTest, AnUnreadableOverrideFileGivesTheFileErrorThenAnEmptyPicture)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file; run as a normal user to check this";
    writeBytes("Elemente/locked.png", pngOfSize(4, 4));
    fs::permissions("Elemente/locked.png", fs::perms::none);
    try {
        m_repository->GetImageRes("locked");
        FAIL() << "no error";
    } catch (const ImageError& e) {
        EXPECT_NE(std::string(e.what()).find("locked.png"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(m_repository->GetImageRes("locked")->IEBitmap().isEmpty());
    fs::permissions("Elemente/locked.png", fs::perms::owner_all);
}

// Sizes are truncated products: 47 * 0.75 = 35.25 gives 35, and the 1920 x 1040 background becomes
// 1440 x 780.
TEST_F(RepositoryTest, PicturesAreScaledByTheScreenScale)
{
    SetupAreaBox(WorkArea{0, 0, 1440, 860}); // 0.75
    EXPECT_EQ(m_repository->GetImageRes("next")->IEBitmap().width(), 35);
    EXPECT_EQ(m_repository->GetImageRes("next")->IEBitmap().height(), 35);
    const Bitmap& background = m_repository->GetImageRes("main-background")->IEBitmap();
    EXPECT_EQ(background.width(), 1440);
    EXPECT_EQ(background.height(), 780);

    // Reloading at another scale rescales every cached picture from its source.
    SetupAreaBox(WorkArea{0, 0, 1920, 1080});
    // Changing the geometry does not by itself promise new sizes for pictures already cached; this
    // call remakes them. Starting from the 35-pixel copy instead of the source would lose detail
    // for good.
    m_repository->RescallImageList();
    EXPECT_EQ(m_repository->GetImageRes("next")->IEBitmap().width(), 47);
    EXPECT_EQ(m_repository->GetImageRes("main-background")->IEBitmap().width(), 1920);
}

// OpenImageStream() gives the encoded PNG, so the test decodes it separately and compares whole
// pictures. Any resampling at scale 1 that altered a pixel would show here.
TEST_F(RepositoryTest, AtScaleOneAPictureIsTheStoredPicture)
{
    const Bitmap stored = decodePng(m_repository->OpenImageStream("tooth13-down"));
    EXPECT_EQ(m_repository->GetImageRes("tooth13-down")->IEBitmap(), stored);
}

TEST_F(RepositoryTest, NamesWithPathsAreFoundNowhere)
{
    // The file really exists next to Elemente, so "../outside" would reach it if the name were
    // simply joined to the folder. Without it a null result would prove nothing.
    writeBytes("outside.png", pngOfSize(3, 3));
    for (const char* name : {"../outside", "Elemente/../../outside", "/etc/passwd", "..", "", "a\\b"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(m_repository->ImageExists(name));
        EXPECT_EQ(m_repository->GetImageRes(name), nullptr);
    }
    fs::remove("outside.png");
}

// Both module pictures are 9 x 7. One name exists only there and must be found; the other is also
// in the archive, and its width of 47 shows which place wins.
TEST_F(RepositoryTest, ModuleResourcesAreTheLastPlace)
{
    // The test carries :/IMAGINI/OnlyInModule (9 × 7) and :/IMAGINI/next (9 × 7).
    TOrvoImage* module = m_repository->GetImageRes("onlyinmodule");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->IEBitmap().width(), 9);
    EXPECT_EQ(m_repository->GetImageRes("next")->IEBitmap().width(), 47) << "the archive comes before the module";
}

// Above scale 1 the archive pictures come from double-size artwork, but a module picture has no
// such twin and must be enlarged: 9 x 7 at scale 2 gives 18 x 14. Taken for double-size art it
// would stay 9 x 7.
TEST_F(RepositoryTest, ModuleResourcesAreDesignSizePicturesAtEveryScale)
{
    SetupAreaBox(WorkArea{0, 0, 3840, 2160}); // 2
    const Bitmap& module = m_repository->GetImageRes("OnlyInModule")->IEBitmap();
    EXPECT_EQ(module.width(), 18);
    EXPECT_EQ(module.height(), 14);
}

TEST_F(RepositoryTest, LoadPictureRaisesTheRepositoryErrorUnlessOptional)
{
    // LoadPicture works on the process-wide repository.
    Bitmap picture(2, 2);
    // The message carries the name exactly as the caller wrote it. FAIL() returns from the test,
    // so the checks below run only after the expected error was caught.
    try {
        LoadPicture(picture, "btnNowhere-move");
        FAIL() << "no error";
    } catch (const EOrvoError& e) {
        EXPECT_STREQ(e.what(), "Internal error : missing btnNowhere-move resource from repository !");
    }
    // The third argument makes the picture optional: a missing one is then reported by the return
    // value false instead of an exception.
    EXPECT_FALSE(LoadPicture(picture, "next-click-down", true));
    EXPECT_EQ(picture.width(), 2) << "an optional missing picture leaves the picture unchanged";

    ASSERT_TRUE(LoadPicture(picture, "Tool-Bar"));
    EXPECT_EQ(picture.width(), 178);
    EXPECT_EQ(picture.height(), 975);
    EXPECT_TRUE(picture.hasAlpha());

    QImage qtPicture;
    ASSERT_TRUE(LoadPicture(qtPicture, "markerpoint"));
    EXPECT_EQ(qtPicture.size(), QSize(32, 41));
    EXPECT_TRUE(qtPicture.hasAlphaChannel());
}

// Takes one picture with alpha through both routes, PNG bytes and QImage, and expects every pixel
// back unchanged. A premultiplied QImage format on the way would round the colours of partly
// transparent pixels and break the equality.
TEST_F(RepositoryTest, PngHandOverKeepsThePixels)
{
    const Bitmap marker = m_repository->GetImageRes("markerpoint")->IEBitmap();
    std::vector<std::uint8_t> png;
    BitmapToPng(marker, png);
    Bitmap back;
    GraphicToBitmap(png, back);
    EXPECT_EQ(back, marker);

    QImage graphic;
    BitmapToPng(marker, graphic);
    Bitmap fromGraphic;
    GraphicToBitmap(graphic, fromGraphic);
    EXPECT_EQ(fromGraphic, marker);

    EXPECT_THROW(GraphicToBitmap(std::vector<std::uint8_t>{1, 2, 3}, back), ImageError);
}

// A repository over an archive of our own making.
TEST(RepositoryArchiveTest, ADamagedArchiveEntryGivesTheArchiveError)
{
    const std::vector<std::uint8_t> good = pngOfSize(4, 4);
    // The entries are stored uncompressed so that the payload appears byte for byte in the
    // archive. "good.png" and "broken.png" share the same bytes, which makes the second copy the
    // one belonging to "broken.png".
    std::vector<std::uint8_t> zip = testzip::makeZip({{"good.png", good}, {"broken.png", good}, {"text.png", {'h', 'i'}}},
                                                     /*deflate=*/false);
    // Spoil one byte of the second entry's stored data: its checksum no longer matches.
    testzip::corruptSecondCopy(zip, good);
    // Opening succeeds despite the spoilt entry; the damage shows only when that entry is read,
    // and its neighbour still loads.
    TOrvoImageProvider repository(zip.data(), zip.size());
    EXPECT_EQ(repository.GetImageRes("Good")->IEBitmap().width(), 4);
    try {
        repository.GetImageRes("broken");
        FAIL() << "no error";
    } catch (const ImageError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.png"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(repository.GetImageRes("broken")->IEBitmap().isEmpty());
    // This entry is intact as far as the archive goes, but its two bytes are no PNG, so the error
    // comes from decoding.
    EXPECT_THROW(repository.GetImageRes("text"), ImageError);
}

TEST(RepositoryArchiveTest, BytesThatAreNoZipArchiveAreRefused)
{
    const std::vector<std::uint8_t> junk(100, 0x42);
    EXPECT_THROW(TOrvoImageProvider(junk.data(), junk.size()), ImageError);
}

// A null pointer with size 0 means "no archive" and is accepted, unlike the junk bytes above. The
// tool bar picture, which the built-in archive has, is then not found.
TEST(RepositoryArchiveTest, WithoutAnArchiveOnlyFilesAndModuleResourcesAreSearched)
{
    TOrvoImageProvider repository(nullptr, 0);
    EXPECT_EQ(repository.GetImageRes("tool-bar"), nullptr);
    EXPECT_NE(repository.GetImageRes("OnlyInModule"), nullptr);
}

} // namespace
} // namespace orvo
