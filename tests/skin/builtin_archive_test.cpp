// The pictures the program carries: the archive "imagini" with its 228 entries (names, sizes,
// channel layouts, every entry deflated, no folders), the same pictures at twice their size in
// "imagini-2x", the splash frames and the form pictures.
#include "image/png_codec.h"
#include "image/stretch.h"
#include "resources/builtin_resources.h"

#include <QFile>
#include <QResource>

#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Checks the picture archives carried as Qt resources against a fixed table of names, sizes and
// channel layouts. Entries come out of libzip as whole PNG files; size and colour type are read
// from the header bytes, while the comparisons of artwork run on decoded bitmaps. The archive
// tests register the resources with initBuiltinResources, then open an archive, and only then read
// entries. The double-size archive is matched to the design-size one by entry index, and a
// selection of its pictures is shrunk and compared pixel by pixel.
struct PngHeader {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = -1; // 2 RGB, 6 RGBA
};

// Works from fixed offsets, because PNG puts the IHDR chunk straight after the signature. Input
// that is too short or starts differently gives the default header, whose depth 0 and colour type
// -1 match no expected picture.
PngHeader readHeader(const std::vector<std::uint8_t>& png)
{
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PngHeader h;
    // 33 bytes are the 8 of the signature and the whole IHDR chunk: 4 length, 4 type, 13 data, 4
    // checksum. The size is tested first, so the reads that follow stay inside the vector.
    if (png.size() < 33 || !std::equal(signature, signature + 8, png.begin()) || std::string(png.begin() + 12, png.begin() + 16) != "IHDR")
        return h;
    // PNG numbers are big-endian: the bytes 00 00 07 80 give 7 * 256 + 128 = 1920.
    auto be32 = [&png](std::size_t at) { return int(png[at]) << 24 | int(png[at + 1]) << 16 | int(png[at + 2]) << 8 | int(png[at + 3]); };
    h.width = be32(16);
    h.height = be32(20);
    h.bitDepth = png[24];
    h.colorType = png[25];
    return h;
}

// What the archive must hold: name → size (0 × 0 where the program fixes no size) and alpha.
struct Expected {
    int width = 0;
    int height = 0;
    // True by default, so {w, h} in the table means a picture with alpha and just the exceptions
    // spell out false.
    bool alpha = true;
};

// Keys are entry names without ".png". A name entered twice would overwrite itself and leave the
// map short of 228, which the inventory test checks before it looks at the archive.
std::map<std::string, Expected> expectedEntries()
{
    std::map<std::string, Expected> e;
    // Adds one entry per state, the empty suffix being the normal one: "next" gives next,
    // next-disabled and next-move, and withDown adds a fourth.
    auto button = [&e](const std::string& base, int w, int h, bool withDown) {
        for (const char* suffix : {"", "-disabled", "-move"})
            e[base + suffix] = {w, h};
        if (withDown)
            e[base + "-down"] = {w, h};
    };
    // Tool bar and main window buttons, at the size of their controls (pictures are not stretched).
    button("annotation", 33, 32, true);
    button("apply", 56, 56, false);
    button("back", 47, 47, false);
    button("close", 24, 24, false);
    button("color", 34, 33, false);
    button("export", 47, 47, false);
    button("group", 56, 56, false);
    button("load", 39, 38, false);
    button("lock", 47, 46, false);
    button("minimize", 24, 24, false);
    button("new", 38, 38, false);
    button("next", 47, 47, false);
    button("ok", 56, 56, false);
    button("print", 47, 47, false);
    button("save", 38, 37, false);
    button("showprint", 47, 47, false);
    button("ungroup", 56, 56, false);
    button("unlock", 46, 46, false);
    button("help", 29, 29, false);
    button("info", 29, 28, false);
    button("tools", 0, 0, false);
    for (const char* c : {"colorblack", "colorblue", "colorgreen", "colorred", "colorturqoise", "coloryellow"})
        button(c, 34, 33, false);
    // Names run from tooth11 to tooth15, then tooth21 and so on up to tooth45: 20 teeth with 4
    // states each, 80 entries. Size 0 turns off the exact comparison for them.
    for (int q = 1; q <= 4; ++q)
        for (int p = 1; p <= 5; ++p)
            button("tooth" + std::to_string(q * 10 + p), 0, 0, true); // sizes checked below
    for (const char* s : {"select-on", "select-off", "select-disabled"})
        e[s] = {34, 33};
    // An empty initialiser still creates the entry: the name must be present and have alpha, but
    // its size is left open.
    for (const char* s : {"check-on", "check-off", "check-disabled"})
        e[s] = {};
    for (const char* v : {"view", "f-view", "i-view", "o-view"})
        button(v, 70, 70, true);
    button("a-view", 0, 0, true);
    for (const char* f : {"frontal", "occlusal", "profil", "ora12"}) {
        e[f] = {70, 70};
        // Each of the four names stands for five pictures, for example frontal at 70 × 70 and
        // frontal_1 to frontal_4 at 112 × 65.
        for (const char* n : {"_1", "_2", "_3", "_4"})
            e[std::string(f) + n] = {112, 65};
    }
    for (const char* l : {"load-view-a", "load-view-f", "load-view-i", "load-view-o"})
        e[l] = {0, 0, false};
    e["main-background"] = {1920, 1040};
    e["workform"] = {1920, 1040};
    e["tool-bar"] = {178, 975};
    e["tool-bar-small"] = {110, 110};
    e["uploadbackground"] = {1141, 679, false};
    e["markerpoint"] = {32, 41};
    e["notavailable"] = {165, 124};
    e["logo-intro"] = {0, 0, false};
    for (const char* s : {"frontal-mouse-over", "frontal-selected", "oclusal-mouseover", "oclusal-selected", "slidealpha",
                          "slidebtnalpha", "slidethikness", "slidebtnthikness"})
        e[s] = {};
    return e;
}

// Gives an empty vector when the resource cannot be opened.
std::vector<std::uint8_t> resourceBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// One of the archives the program carries, opened in place over its resource memory.
class CarriedArchive {
public:
    // Only names the resource. The work that can fail is in open(), since gtest's ASSERT macros
    // return from the function and so cannot stand in a constructor.
    explicit CarriedArchive(const QString& resourceName) : m_resource(resourceName) {}
    // Closes without writing anything back. This body runs before m_resource is destroyed, so the
    // memory libzip reads from is still there.
    ~CarriedArchive()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    // A copy would discard the same zip handle a second time.
    CarriedArchive(const CarriedArchive&) = delete;
    CarriedArchive& operator=(const CarriedArchive&) = delete;

    // A failed ASSERT leaves only this function, with m_zip still null. Callers have to stop by
    // themselves: the tests with two archives wrap the call in ASSERT_NO_FATAL_FAILURE, and gtest
    // skips a test body after a fatal failure in SetUp.
    void open()
    {
        ASSERT_TRUE(m_resource.isValid()) << "the program carries no archive " << m_resource.fileName().toStdString();
        ASSERT_EQ(m_resource.compressionAlgorithm(), QResource::NoCompression) << "the archive must be readable in place";
        zip_error_t error;
        zip_error_init(&error);
        // The 0 tells libzip not to free the buffer: it belongs to the resource and must outlive
        // the archive.
        zip_source_t* source = zip_source_buffer_create(m_resource.data(), zip_uint64_t(m_resource.size()), 0, &error);
        ASSERT_NE(source, nullptr);
        // ZIP_CHECKCONS makes opening fail when the archive's own records disagree with each
        // other.
        m_zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        // An opened archive owns its source and frees it on closing; after a failure it still
        // belongs to the caller.
        if (!m_zip)
            zip_source_free(source);
        ASSERT_NE(m_zip, nullptr) << zip_error_strerror(&error);
        zip_error_fini(&error);
    }

    zip_t* zip() const { return m_zip; }

    // The size in the entry's record is the uncompressed one, so a single read into a buffer of
    // that size yields the complete PNG file.
    std::vector<std::uint8_t> entryBytes(zip_uint64_t index) const
    {
        zip_stat_t st;
        zip_stat_index(m_zip, index, 0, &st);
        std::vector<std::uint8_t> bytes(st.size);
        zip_file_t* file = zip_fopen_index(m_zip, index, 0);
        // EXPECT with a return by hand, because ASSERT does not compile in a function that returns
        // a value.
        EXPECT_NE(file, nullptr);
        if (!file)
            return {};
        EXPECT_EQ(zip_fread(file, bytes.data(), st.size), zip_int64_t(st.size));
        zip_fclose(file);
        return bytes;
    }
    // The bytes of the named entry; empty when there is none.
    std::vector<std::uint8_t> entryBytes(const std::string& name) const
    {
        // A missing name gives -1, which must be caught before the cast to unsigned turns it into
        // a huge index.
        const zip_int64_t index = zip_name_locate(m_zip, name.c_str(), 0);
        return index < 0 ? std::vector<std::uint8_t>{} : entryBytes(zip_uint64_t(index));
    }

private:
    QResource m_resource;
    zip_t* m_zip = nullptr;
};

class BuiltinArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before open(), which asks the resource whether it is valid.
        orvo::initBuiltinResources();
        m_archive.open();
        m_zip = m_archive.zip();
    }

    std::vector<std::uint8_t> entryBytes(zip_uint64_t index) { return m_archive.entryBytes(index); }

    CarriedArchive m_archive{QStringLiteral(":/ZIP/imagini")};
    zip_t* m_zip = nullptr;
};

// Exactness follows from three counts together: 228 expected names, 228 entries each found among
// them, and 228 distinct names seen.
TEST_F(BuiltinArchiveTest, HoldsExactlyTheProgramsPicturesDeflatedAndWithoutFolders)
{
    const std::map<std::string, Expected> expected = expectedEntries();
    ASSERT_EQ(expected.size(), 228u);
    ASSERT_EQ(zip_get_num_entries(m_zip, 0), 228);
    int rgb = 0;
    std::map<std::string, bool> seen;
    for (zip_uint64_t i = 0; i < 228; ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(m_zip, i, 0, &st), 0);
        const std::string file = st.name;
        SCOPED_TRACE(file);
        // Keeps size() - 4 from wrapping around and leaves at least one character for the name.
        ASSERT_GT(file.size(), 4u);
        EXPECT_EQ(file.substr(file.size() - 4), ".png");
        EXPECT_EQ(file.find('/'), std::string::npos) << "no folders";
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
        const std::string name = file.substr(0, file.size() - 4);
        const auto it = expected.find(name);
        // Fatal, because the iterator is dereferenced below.
        ASSERT_NE(it, expected.end()) << "not a picture of the program";
        seen[name] = true;

        const std::vector<std::uint8_t> png = entryBytes(i);
        const PngHeader header = readHeader(png);
        EXPECT_EQ(header.bitDepth, 8);
        EXPECT_EQ(header.colorType, it->second.alpha ? 6 : 2);
        rgb += header.colorType == 2;
        if (it->second.width) {
            EXPECT_EQ(header.width, it->second.width);
            EXPECT_EQ(header.height, it->second.height);
        }
        if (name.rfind("tooth", 0) == 0) {
            // Tooth buttons are designed about 24–35 px wide and 36–46 px high.
            EXPECT_GE(header.width, 24);
            EXPECT_LE(header.width, 35);
            EXPECT_GE(header.height, 36);
            EXPECT_LE(header.height, 46);
        }
        // Decoding goes through the picture data too, which the header check does not touch.
        const orvo::Bitmap decoded = orvo::decodePng(png);
        EXPECT_EQ(decoded.width(), header.width);
        EXPECT_EQ(decoded.hasAlpha(), it->second.alpha);
    }
    // An entry stored twice would pass the checks in the loop but leave this at 227 or less.
    EXPECT_EQ(seen.size(), 228u);
    // The six without alpha are the four load-view pictures, uploadbackground and logo-intro.
    EXPECT_EQ(rgb, 6);
}

TEST_F(BuiltinArchiveTest, StatesOfAFamilyShareTheirSize)
{
    // A button keeps its size whatever its state: the skinned control does not stretch.
    for (const char* base : {"next", "annotation", "tooth13", "tooth41", "view", "colorred"}) {
        SCOPED_TRACE(base);
        const zip_int64_t normal = zip_name_locate(m_zip, (std::string(base) + ".png").c_str(), 0);
        const zip_int64_t moved = zip_name_locate(m_zip, (std::string(base) + "-move.png").c_str(), 0);
        const zip_int64_t disabled = zip_name_locate(m_zip, (std::string(base) + "-disabled.png").c_str(), 0);
        ASSERT_GE(normal, 0);
        const PngHeader n = readHeader(entryBytes(zip_uint64_t(normal)));
        for (zip_int64_t other : {moved, disabled}) {
            ASSERT_GE(other, 0);
            const PngHeader o = readHeader(entryBytes(zip_uint64_t(other)));
            EXPECT_EQ(o.width, n.width);
            EXPECT_EQ(o.height, n.height);
        }
    }
}

// Compares alpha alone, which carries the outline of the crown: column 0 of one picture is held
// against the last column of the other.
TEST_F(BuiltinArchiveTest, MirroredTeethAreMirrorImages)
{
    // The left and right tooth of a pair show the same crown, mirrored.
    for (const auto& [right, left] : std::vector<std::pair<const char*, const char*>>{{"tooth13", "tooth23"}, {"tooth44", "tooth34"}}) {
        SCOPED_TRACE(right);
        const orvo::Bitmap a = orvo::decodePng(entryBytes(zip_uint64_t(zip_name_locate(m_zip, (std::string(right) + ".png").c_str(), 0))));
        const orvo::Bitmap b = orvo::decodePng(entryBytes(zip_uint64_t(zip_name_locate(m_zip, (std::string(left) + ".png").c_str(), 0))));
        // Both pictures are indexed with the coordinates of the first, so unequal sizes must end
        // the test here.
        ASSERT_EQ(a.width(), b.width());
        ASSERT_EQ(a.height(), b.height());
        long long difference = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                difference += std::abs(int(a.pixel(x, y).a) - int(b.pixel(a.width() - 1 - x, y).a));
        // Antialiasing of a mirrored path is not bit-identical; the shapes must match closely.
        EXPECT_LT(difference, 255LL * a.width() * a.height() / 50);
    }
}

// The double-size archive: the same 228 pictures in the same order, each exactly twice its
// design size, of the same channel layout, deflated, and the same artwork.
TEST(DoubleSizeArchiveTest, HoldsEveryPictureAtTwiceItsDesignSize)
{
    orvo::initBuiltinResources();
    CarriedArchive design(QStringLiteral(":/ZIP/imagini"));
    CarriedArchive twice(QStringLiteral(":/ZIP/imagini-2x"));
    ASSERT_NO_FATAL_FAILURE(design.open());
    ASSERT_NO_FATAL_FAILURE(twice.open());
    ASSERT_EQ(zip_get_num_entries(twice.zip(), 0), 228);
    for (zip_uint64_t i = 0; i < 228; ++i) {
        zip_stat_t d;
        zip_stat_t t;
        ASSERT_EQ(zip_stat_index(design.zip(), i, 0, &d), 0);
        ASSERT_EQ(zip_stat_index(twice.zip(), i, 0, &t), 0);
        SCOPED_TRACE(t.name);
        // The same name at the same index is what allows i to address both archives.
        ASSERT_STREQ(t.name, d.name);
        EXPECT_EQ(t.comp_method, ZIP_CM_DEFLATE);
        const PngHeader small = readHeader(design.entryBytes(i));
        const PngHeader large = readHeader(twice.entryBytes(i));
        // For example, next is 47 × 47 in the design archive and must be 94 × 94 here.
        EXPECT_EQ(large.width, 2 * small.width);
        EXPECT_EQ(large.height, 2 * small.height);
        // Also catches an unreadable header, whose zero size would satisfy the doubling.
        EXPECT_EQ(large.bitDepth, 8);
        EXPECT_EQ(large.colorType, small.colorType);
    }
}

// Each double-size picture is the design-size picture drawn finer, not another picture: made
// down to the design size it matches closely, for every kind of artwork (buttons, teeth, views,
// contour drawings, the backgrounds with their gradients, pictures without alpha).
TEST(DoubleSizeArchiveTest, IsTheSameArtworkDrawnFiner)
{
    orvo::initBuiltinResources();
    CarriedArchive design(QStringLiteral(":/ZIP/imagini"));
    CarriedArchive twice(QStringLiteral(":/ZIP/imagini-2x"));
    ASSERT_NO_FATAL_FAILURE(design.open());
    ASSERT_NO_FATAL_FAILURE(twice.open());
    for (const char* name : {"next", "close-move", "help", "tooth13-down", "tooth41-disabled", "select-on", "i-view",
                             "frontal", "profil_4", "main-background", "workform", "tool-bar", "uploadbackground",
                             "load-view-a", "markerpoint", "notavailable"}) {
        SCOPED_TRACE(name);
        const orvo::Bitmap small = orvo::decodePng(design.entryBytes(std::string(name) + ".png"));
        const orvo::Bitmap large = orvo::decodePng(twice.entryBytes(std::string(name) + ".png"));
        // Without pixels the means below would divide by zero.
        ASSERT_FALSE(small.isEmpty());
        ASSERT_FALSE(large.isEmpty());
        const orvo::Bitmap shrunk = orvo::stretchedBicubic(large, small.width(), small.height());
        // Mean difference over the colour channels weighted by coverage, and over alpha.
        double colour = 0;
        double alpha = 0;
        for (int y = 0; y < small.height(); ++y)
            for (int x = 0; x < small.width(); ++x) {
                const orvo::Rgba a = small.pixel(x, y);
                const orvo::Rgba b = shrunk.pixel(x, y);
                // The lower of the two alphas is the weight, since the colour of a transparent
                // pixel is not visible. With alphas 255 and 51 the weight is 0.2, and a difference
                // of 30 in red alone adds 0.2 * 30 / 3 = 2.
                const double cover = std::min(a.a, b.a) / 255.0;
                colour += cover * (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3.0;
                // Not weighted, so a pixel painted in just one of the two pictures still counts
                // here.
                alpha += std::abs(a.a - b.a);
            }
        const double pixels = double(small.width()) * small.height();
        EXPECT_LT(colour / pixels, 4.0);
        EXPECT_LT(alpha / pixels, 6.0);
    }
}

TEST(BuiltinPicturesTest, SplashFramesAndFormPicturesAreCarried)
{
    // Nine frames, Load0 to Load8.
    for (int i = 0; i <= 8; ++i) {
        SCOPED_TRACE(i);
        const orvo::Bitmap frame = orvo::decodePng(resourceBytes(QStringLiteral(":/RCDATA/Load%1").arg(i)));
        EXPECT_EQ(frame.width(), 72);
        EXPECT_EQ(frame.height(), 72);
        EXPECT_TRUE(frame.hasAlpha());
    }
    const orvo::Bitmap splash = orvo::decodePng(resourceBytes(QStringLiteral(":/forms/splash.png")));
    EXPECT_EQ(splash.width(), 600);
    EXPECT_EQ(splash.height(), 384);
    EXPECT_TRUE(splash.hasAlpha());
    EXPECT_EQ(splash.pixel(0, 0).a, 0) << "the splash has the shape of a card with round corners";
    const orvo::Bitmap information = orvo::decodePng(resourceBytes(QStringLiteral(":/forms/information.png")));
    EXPECT_EQ(information.width(), 600);
    EXPECT_EQ(information.height(), 409);
    EXPECT_TRUE(information.hasAlpha());
}

} // namespace
