/*
 * Checks PNG encoding, decoding and the structure check that works without decoding. Good files
 * come from encodePng() on a noisyPicture(); damaged ones are made from them by inserting,
 * flipping or cutting bytes, or are built chunk by chunk with appendChunk(), which adds a correct
 * CRC so that only the intended fault is present. Refusals are expected as ImageError, and several
 * tests compare the message too, to be sure the input was refused for the right reason. The last
 * test covers the JPEG loader as well.
 */
#include "image/errors.h"
#include "image/png_codec.h"
#include "image/png_structure.h"

#include "image/jpeg_codec.h"
#include "image/largest_allocation.h"
#include "image/png_chunks.h"
#include "image/special_files.h"
#include "image/test_files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

using namespace orvo;

namespace {

// Pixels repeat every 7 with a little noise on top, so the data compresses but is not uniform. The
// largest value is 6 * 30 + 7 = 187, so nothing wraps.
Bitmap noisyPicture(int w, int h, bool alpha, unsigned seed)
{
    Bitmap b(w, h, alpha);
    std::mt19937 rng(seed);
    std::uint8_t* p = b.bits();
    // Raw bytes are written here, so the alpha bytes, every fourth one, have to be set to 255 by
    // hand when the picture has no alpha.
    for (std::size_t i = 0; i < b.byteCount(); ++i)
        p[i] = (i % 4 == 3 && !alpha) ? 255 : std::uint8_t((i / 4 % 7) * 30 + rng() % 8);
    return b;
}

// type must have four characters. The length field counts the data alone, while the CRC covers
// type and data but not the length.
void appendChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data)
{
    auto be32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            png.push_back(std::uint8_t(v >> s));
    };
    be32(std::uint32_t(data.size()));
    // Taken after the length is written, so that the CRC starts at the type.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    be32(std::uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A PNG whose header claims the given size, with a little image data behind it.
std::vector<std::uint8_t> pngClaiming(std::uint32_t w, std::uint32_t h)
{
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8)
            ihdr.push_back(std::uint8_t(v >> s));
    // Bit depth 8, colour type 2 (RGB), then the standard compression and filter methods and no
    // interlacing: a header that is valid apart from its size.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    appendChunk(png, "IHDR", ihdr);
    // 64 bytes are far less than the claimed sizes need. compress() takes the capacity of the
    // buffer in size and returns the used length there, which the resize below relies on.
    std::vector<std::uint8_t> raw(64, 0), packed(128);
    uLongf size = packed.size();
    compress(packed.data(), &size, raw.data(), raw.size());
    packed.resize(size);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace

TEST(PngCodec, RoundTripKeepsPixelsAndAlphaFlag)
{
    // 700 x 900 RGBA spans several independently deflated strips.
    for (auto [w, h, alpha] : {std::tuple{1, 1, false}, {5, 3, true}, {700, 900, true}, {1201, 400, false}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h << (alpha ? " RGBA" : " RGB"));
        const Bitmap original = noisyPicture(w, h, alpha, unsigned(w * h));
        // The whole path is tested at once: the decoder has to undo whatever the encoder did, for
        // single pixels, odd widths and several strips.
        const Bitmap decoded = decodePng(encodePng(original));
        EXPECT_EQ(decoded.hasAlpha(), alpha);
        EXPECT_TRUE(decoded == original);
    }
}

TEST(PngCodec, EncodingIsTheSameEveryTime)
{
    const Bitmap picture = noisyPicture(900, 1300, false, 7);
    // Two separate runs must agree byte for byte; the next test also needs this when it compares
    // the cached bytes with a fresh encoding.
    EXPECT_EQ(encodePng(picture), encodePng(picture));
}

TEST(PngCodec, CachedEncodingIsReusedByCopies)
{
    const Bitmap picture = noisyPicture(20, 20, true, 3);
    const EncodedBytes first = encodePngCached(picture);
    const Bitmap copy = picture;
    // Pointers are compared, not contents: the copy must hand out the very same encoded bytes,
    // without a second encoding.
    EXPECT_EQ(encodePngCached(copy).get(), first.get());
    EXPECT_EQ(*first, encodePng(picture));
}

TEST(PngCodec, EmptyPictureCannotBeEncoded)
{
    EXPECT_THROW(encodePng(Bitmap()), ImageError);
}

TEST(PngCodec, MalformedFilesAreRefusedWithAnError)
{
    for (const auto& file : test::dataFiles("png/crashers", ".png")) {
        SCOPED_TRACE(file.filename().string());
        const auto bytes = test::readBytes(file);
        // The decode runs inside the measurement, so a length field that makes the decoder reserve
        // a huge block shows up even though the file is refused in the end.
        const auto largest = test::largestAllocationDuring([&] {
            try {
                decodePng(bytes);
                ADD_FAILURE() << "decoded without complaint";
            } catch (const ImageError& e) {
                EXPECT_NE(std::string(e.what()).find("PNG"), std::string::npos) << e.what();
            }
        });
        // The measurement can come back without a value; the bound is then not checked, but the
        // expected error still is.
        if (largest) {
            EXPECT_LT(*largest, std::size_t(1) << 20) << "the files are a few hundred bytes at most";
        }
    }
}

// libpng's crashers of a few bytes whose one chunk claims 1 GB (what they cost is watched above;
// the text, suggested-palette, scale and EXIF chunks took that gigabyte), a chunk just over the
// limit and one at the limit, which is read.
TEST(PngCodec, ChunksLongerThan16MegabytesAreRefused)
{
    struct Case {
        std::string file;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"huge_bKGD_chunk.png", "Invalid PNG picture: bKGD: chunk data is too large"},
        {"huge_cHRM_chunk.png", "Invalid PNG picture: cHRM: chunk data is too large"},
        {"huge_eXIf_chunk.png", "Invalid PNG picture: eXIf: chunk data is too large"},
        {"huge_gAMA_chunk.png", "Invalid PNG picture: gAMA: chunk data is too large"},
        {"huge_hIST_chunk.png", "Invalid PNG picture: hIST: chunk data is too large"},
        {"huge_iCCP_chunk.png", "Invalid PNG picture: iCCP: chunk data is too large"},
        {"huge_iTXt_chunk.png", "Invalid PNG picture: iTXt: chunk data is too large"},
        {"huge_pCAL_chunk.png", "Invalid PNG picture: pCAL: chunk data is too large"},
        {"huge_pHYs_chunk.png", "Invalid PNG picture: pHYs: chunk data is too large"},
        {"huge_sCAL_chunk.png", "Invalid PNG picture: sCAL: chunk data is too large"},
        {"huge_sPLT_chunk.png", "Invalid PNG picture: sPLT: chunk data is too large"},
        {"huge_sRGB_chunk.png", "Invalid PNG picture: sRGB: chunk data is too large"},
        {"huge_sTER_chunk.png", "Invalid PNG picture: sTER: chunk data is too large"},
        {"huge_tEXt_chunk.png", "Invalid PNG picture: tEXt: chunk data is too large"},
        {"huge_tIME_chunk.png", "Invalid PNG picture: tIME: chunk data is too large"},
        {"huge_zTXt_chunk.png", "Invalid PNG picture: zTXt: chunk data is too large"},
        {"huge_juNK_unsafe_to_copy.png", "Invalid PNG picture: juNK: chunk data is too large"},
        {"huge_juNk_safe_to_copy.png", "Invalid PNG picture: juNk: chunk data is too large"},
    };
    // Turns the outcome into text, so that success and refusal can be compared in the same way.
    // Only ImageError is caught; any other exception fails the test.
    const auto errorOf = [](const std::vector<std::uint8_t>& bytes) {
        try {
            decodePng(bytes);
        } catch (const ImageError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes = test::readBytes(test::dataPath("png/crashers/" + c.file));
        EXPECT_EQ(errorOf(bytes), c.message);
    }

    // The data is all 'a', without the zero byte that ends the keyword of a tEXt chunk. The chunk
    // goes before IDAT, so the decoder meets it before any picture data.
    const auto withText = [](std::size_t length) {
        return test::withChunkBefore(encodePng(noisyPicture(4, 4, true, 2)), "IDAT",
                                     test::pngChunk("tEXt", std::vector<std::uint8_t>(length, 'a')));
    };
    // 16 << 20 is 16,777,216 bytes. The limit itself is still allowed; one byte more is refused.
    constexpr std::size_t kLimit = 16u << 20;
    EXPECT_EQ(errorOf(withText(kLimit + 1)), "Invalid PNG picture: tEXt: chunk data is too large");
    EXPECT_EQ(errorOf(withText(kLimit)), "no error") << "a chunk of 16 MB is read";
}

TEST(PngCodec, ProblemsInAncillaryChunksCostOnlyThoseChunks)
{
    const Bitmap picture = noisyPicture(40, 30, false, 5);
    const auto odd = test::withOddAncillaryChunks(encodePng(picture));
    // Declared outside the macro because ASSERT_NO_THROW runs its statement in a block of its own.
    Bitmap decoded;
    ASSERT_NO_THROW(decoded = decodePng(odd));
    EXPECT_EQ(decoded.width(), 40);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(decoded.pixel(x, y), picture.pixel(x, y));

    // Damage to the image data stays an error, benign to libpng or not.
    std::vector<std::uint8_t> extraData = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A 2 x 2 picture of 8-bit RGB, small enough to write its image data by hand.
    appendChunk(extraData, "IHDR", {0, 0, 0, 2, 0, 0, 0, 2, 8, 2, 0, 0, 0});
    // Each row is one filter byte and 2 * 3 colour bytes, so two rows make 14 bytes.
    std::vector<std::uint8_t> rows(2 * 7, 0), packed(64);
    uLongf size = packed.size();
    compress(packed.data(), &size, rows.data(), rows.size());
    packed.resize(size);
    // Works on a copy: extraData must still end after its header when the damaged image data is
    // appended to it below. This first decode shows that a later error comes from the surplus
    // bytes alone.
    ASSERT_NO_THROW(decodePng(std::vector<std::uint8_t>(extraData) + [&] {
        std::vector<std::uint8_t> tail;
        appendChunk(tail, "IDAT", packed);
        appendChunk(tail, "IEND", {});
        return tail;
    }())) << "the fixture itself is a valid picture";
    // The surplus is inside the chunk and covered by its CRC, so only the decompression can notice
    // it.
    packed.insert(packed.end(), {1, 2, 3, 4}); // compressed data after the end of the stream
    appendChunk(extraData, "IDAT", packed);
    appendChunk(extraData, "IEND", {});
    EXPECT_THROW(decodePng(extraData), ImageError);
    EXPECT_THROW(decodePng(test::withChunkBefore(odd, "IDAT", test::pngChunk("IHDR", {}))), ImageError) << "a second header";
}

// The structure check accepts what decodes, ancillary oddities included, and refuses each kind of
// damage it can see without decoding, saying which.
TEST(PngStructure, AcceptsWhatDecodesAndNamesTheDamageItSees)
{
    for (const auto& file : test::dataFiles("png/pngsuite", ".png")) {
        const auto bytes = test::readBytes(file);
        if (file.filename().string()[0] == 'x') // the suite's corrupted files
            continue;
        SCOPED_TRACE(file.filename().string());
        const Bitmap decoded = decodePng(bytes);
        // Width and height read by the structure check must agree with those of the full decode,
        // as callers may use one without the other.
        const PngHeader header = checkPngStructure(bytes.data(), bytes.size());
        EXPECT_EQ(header.width, decoded.width());
        EXPECT_EQ(header.height, decoded.height());
    }
    const auto good = encodePng(noisyPicture(40, 30, true, 7));
    EXPECT_NO_THROW(checkPngStructure(good.data(), good.size()));
    const auto odd = test::withOddAncillaryChunks(good);
    EXPECT_NO_THROW(checkPngStructure(odd.data(), odd.size()));
    auto crc = good;
    const std::string idat = "IDAT";
    // The search finds the start of the type; 6 further on is the third data byte. Flipping one
    // bit there keeps all lengths right, so only the CRC can give it away.
    crc[std::size_t(std::search(crc.begin(), crc.end(), idat.begin(), idat.end()) - crc.begin()) + 6] ^= 1;
    // 33 bytes are the signature (8) and the whole header chunk (4 length, 4 type, 13 data, 4
    // CRC).
    auto headerOnly = std::vector<std::uint8_t>(good.begin(), good.begin() + 33);
    appendChunk(headerOnly, "IEND", {});
    auto noEnd = good;
    // The IEND chunk has no data, so it is 12 bytes long: length, type and CRC. Without it the
    // file stops right after a complete chunk and must still be refused.
    noEnd.resize(noEnd.size() - 12);
    // Each case has one kind of damage and the part of the message that names it. The 50-byte cut
    // ends 17 bytes into the chunk after the header, so its length is readable but its data is not
    // all there. QQQQ is critical because its first letter is a capital.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    } damaged[] = {
        {"not PNG", {1, 2, 3}, "not PNG data"},
        {"CRC", crc, "CRC error in chunk IDAT"},
        {"no end", noEnd, "ends inside a chunk"},
        {"cut in a chunk", std::vector<std::uint8_t>(good.begin(), good.begin() + 50), "longer than the data"},
        {"unknown critical chunk", test::withChunkBefore(good, "IDAT", test::pngChunk("QQQQ", {1})), "unknown critical chunk QQQQ"},
        {"second header", test::withChunkBefore(good, "IDAT", test::pngChunk("IHDR", {})), "a second header"},
        {"no picture data", headerOnly, "no picture data"},
        {"huge text", test::withChunkBefore(good, "IDAT", test::pngChunk("tEXt", std::vector<std::uint8_t>((16u << 20) + 1, 'a'))),
         "chunk tEXt is longer than 16 MB"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        try {
            checkPngStructure(c.bytes.data(), c.bytes.size());
            ADD_FAILURE() << "accepted";
        } catch (const ImageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(PngCodec, DataEndingEarlyIsAnErrorWhereverItEnds)
{
    const auto bytes = encodePng(noisyPicture(64, 64, true, 11));
    // Starts with no data at all and then moves through the file in steps of 97, so cuts fall in
    // the header as well as at many places in the image data.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 97) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(decodePng(bytes.data(), cut), ImageError);
    }
    // Only the last byte of the closing chunk's CRC is missing; all picture data is there, and
    // that is still an error.
    EXPECT_THROW(decodePng(bytes.data(), bytes.size() - 1), ImageError);
}

TEST(PngCodec, OversizedPicturesAreRefusedBeforeDecoding)
{
    // The files are short as well, so the error must be the size limit's, not the short data's.
    for (auto [w, h] : {std::pair{30'001u, 10u}, {10u, 40'000u}, {20'000u, 20'000u}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        try {
            decodePng(pngClaiming(w, h));
            ADD_FAILURE() << "decoded without complaint";
        } catch (const ImageError& e) {
            const std::string message = e.what();
            EXPECT_TRUE(message.find("too large") != std::string::npos || message.find("limit") != std::string::npos)
                << message;
        }
    }
}

TEST(PngCodec, NotPngIsRefused)
{
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    EXPECT_THROW(decodePng(text), ImageError);
    // A null pointer with size 0 must end in the same error as other data that is not PNG.
    EXPECT_THROW(decodePng(nullptr, 0), ImageError);
    EXPECT_THROW(loadPngFile("/nonexistent/picture.png"), ImageError);
}

TEST(PngCodec, FilesRoundTrip)
{
    const Bitmap picture = noisyPicture(33, 17, true, 5);
    savePngFile(picture, "round-trip.png");
    EXPECT_TRUE(loadPngFile("round-trip.png") == picture);
}

TEST(PictureFiles, WhatIsNotARegularFileIsRefusedAtOnce)
{
    const std::string folder = test::makeTempFolder();
    ASSERT_FALSE(folder.empty());
    // Both loaders go through the same steps, so each is paired with the file name ending it
    // expects.
    for (const auto& [suffix, load] : std::vector<std::pair<std::string, std::function<void(const std::string&)>>>{
             {".png", [](const std::string& p) { loadPngFile(p); }},
             {".jpg", [](const std::string& p) { loadJpegFile(p); }}}) {
        const auto files = test::makeSpecialFiles(folder, suffix);
        ASSERT_EQ(files.size(), 4u);
        for (const test::SpecialFile& file : files) {
            SCOPED_TRACE(std::string(file.kind) + " " + suffix);
            // Stays in place if the load returns without throwing, so the comparison below fails
            // with a clear text.
            std::string message = "no error";
            // Opening or reading something other than a regular file can block without end, so the
            // load runs under a time limit; a hang then becomes a failed check.
            EXPECT_TRUE(test::finishesWithin(std::chrono::seconds(5), files, [&] {
                try {
                    load(file.path);
                } catch (const ImageError& e) {
                    message = e.what();
                }
            })) << "the read waited";
            EXPECT_EQ(message, file.path + " is not a regular file");
        }
    }
    std::filesystem::remove_all(folder);
}
