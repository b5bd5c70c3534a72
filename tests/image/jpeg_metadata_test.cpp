/*
 * Checks the texts a JPEG carries beside its pixels: a comment, an image description, the software
 * and the date taken. A snapshot description is turned into these four texts, encoded with the
 * picture, read back and parsed again, and each stage is compared with what went in. Damaged files
 * must still be readable as far as they go. The last test runs the exiftool program through the
 * shell and leaves its files in a scratch directory under the current one.
 */
#include "image/errors.h"
#include "image/jpeg_codec.h"
#include "image/jpeg_metadata.h"

#include "image/test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace orvo;

namespace {

// The products wrap at 256, so colours jump: x = 36 gives 252 and x = 37 gives 259 - 256 = 3.
Bitmap pattern(int w, int h)
{
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, Rgba{std::uint8_t(x * 7), std::uint8_t(y * 5), std::uint8_t((x + y) * 3), 255});
    return b;
}

// Serves both as input and as the expected result of parsing, so a field lost on the way shows up
// as a difference.
const SnapshotDescription kSmith{"Orvo Divuvev", "2.4.0", "Smith", "Vestibular", DateTime{2017, 3, 5, 14, 30, 7}};

// The output of a command line, or the test fails.
std::string run(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char buffer[4096];
    // Reads until the output ends, before pclose waits for the command; a command still writing to
    // a closed pipe would fail. Only standard output is collected.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command << " failed (is libimage-exiftool-perl installed?)";
    return out;
}

// Creates the directory when needed and accepts one left by an earlier run, so files from that run
// may still be there.
std::filesystem::path scratchFile(const std::string& name)
{
    const auto dir = std::filesystem::current_path() / "jpeg_metadata";
    std::filesystem::create_directories(dir);
    return dir / name;
}

} // namespace

TEST(JpegMetadata, WhatIsWrittenIsReadBack)
{
    const std::string longName(70000, 'x');
    // A 3-byte character straddling the cut must not be split.
    const std::string longUtf8 = std::string(59999, 'a') + "\xE2\x80\x94" + "tail";
    // Written and expected differ in the last two cases alone. In the long description the dash
    // takes bytes 60,000 to 62,000 - 59,998, that is the three bytes after the 59,999 letters, and
    // it is dropped whole.
    struct Case {
        const char* what;
        JpegMetadata written;
        JpegMetadata expected;
    } cases[] = {
        {"all four", {"a comment", "a description", "Orvo Divuvev 2.4.0", "2017:03:05 14:30:07"},
         {"a comment", "a description", "Orvo Divuvev 2.4.0", "2017:03:05 14:30:07"}},
        {"UTF-8", {"Zoë Ångström — ok", "Dr. Łukasz Wróbel", "", ""}, {"Zoë Ångström — ok", "Dr. Łukasz Wróbel", "", ""}},
        {"comment only", {"just this", "", "", ""}, {"just this", "", "", ""}},
        {"date only", {"", "", "", "2020:01:02 03:04:05"}, {"", "", "", "2020:01:02 03:04:05"}},
        {"too long for a segment", {longName, longUtf8, "", ""},
         {std::string(kMaxJpegSegmentPayload, 'x'), std::string(59999, 'a'), "", ""}},
        {"NUL ends EXIF text", {"", std::string("before\0after", 12), "", ""}, {"", "before", "", ""}},
    };
    const Bitmap picture = pattern(40, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = encodeJpeg(picture, c.written);
        EXPECT_EQ(readJpegMetadata(bytes.data(), bytes.size()), c.expected);
    }
}

TEST(JpegMetadata, PixelsAreThoseOfThePlainEncoding)
{
    const Bitmap picture = pattern(120, 80);
    const auto plain = encodeJpeg(picture);
    const auto described = encodeJpeg(picture, describeSnapshot(kSmith));
    EXPECT_GT(described.size(), plain.size());
    EXPECT_EQ(decodeJpeg(described), decodeJpeg(plain));
    // The entropy-coded data, from the start of the scan on, is byte for byte the same.
    auto scan = [](const std::vector<std::uint8_t>& b) {
        for (std::size_t i = 0; i + 1 < b.size(); ++i)
            if (b[i] == 0xFF && b[i + 1] == 0xDA)
                return std::vector<std::uint8_t>(b.begin() + std::ptrdiff_t(i), b.end());
        return std::vector<std::uint8_t>();
    };
    // Without this, two files in which no scan was found would compare equal as empty vectors.
    EXPECT_FALSE(scan(plain).empty());
    EXPECT_EQ(scan(described), scan(plain));
    EXPECT_TRUE(readJpegMetadata(plain.data(), plain.size()).isEmpty());
}

TEST(JpegMetadata, SnapshotDescriptionRoundTripsAndSaysWhatItIs)
{
    const JpegMetadata m = describeSnapshot(kSmith);
    EXPECT_EQ(m.software, "Orvo Divuvev 2.4.0");
    // The EXIF form has colons in the date, while the readable text checked below has dashes.
    EXPECT_EQ(m.dateTimeOriginal, "2017:03:05 14:30:07");
    // Comment and description both carry the full text, so a program that shows just one of them
    // still tells the viewer that this is a simulation.
    for (const std::string& text : {m.comment, m.imageDescription}) {
        EXPECT_NE(text.find("Treatment simulation \xE2\x80\x94 not a clinical photograph"), std::string::npos) << text;
        EXPECT_NE(text.find("Patient: Smith"), std::string::npos) << text;
        EXPECT_NE(text.find("View: Vestibular"), std::string::npos) << text;
        EXPECT_NE(text.find("2017-03-05 14:30:07"), std::string::npos) << text;
        EXPECT_NE(text.find("Orvo Divuvev 2.4.0"), std::string::npos) << text;
    }
    EXPECT_EQ(parseSnapshotDescription(m), kSmith);

    SnapshotDescription odd = kSmith;
    // Each control character becomes one space, so a patient's name cannot add lines to the text
    // that is parsed later. The empty view must come back empty.
    odd.patient = "Two\nLines\tand\rmore";
    odd.view = "";
    SnapshotDescription expected = odd;
    expected.patient = "Two Lines and more";
    EXPECT_EQ(parseSnapshotDescription(describeSnapshot(odd)), expected);

    // A foreign or missing text yields no description at all, not one with blank fields.
    EXPECT_EQ(parseSnapshotDescription(JpegMetadata{"someone else's comment", "", "", ""}), std::nullopt);
    EXPECT_EQ(parseSnapshotDescription(JpegMetadata{}), std::nullopt);
}

TEST(JpegMetadata, DamagedFilesGiveWhatCanBeReadAndNeverCrash)
{
    const auto bytes = encodeJpeg(pattern(16, 16), describeSnapshot(kSmith));
    // Starts at 2 because the two bytes of the start marker must be there: a shortened JPEG gives
    // what it has, whereas data that is no JPEG throws, as at the end of this test.
    for (std::size_t cut = 2; cut < bytes.size(); cut += 7)
        EXPECT_NO_THROW(readJpegMetadata(bytes.data(), cut)) << cut;
    // Every byte of the EXIF segment flipped in turn: still no crash, no read past the end.
    std::vector<std::uint8_t> damaged = bytes;
    for (std::size_t i = 20; i < 200 && i < damaged.size(); ++i) {
        damaged[i] ^= 0xFF;
        EXPECT_NO_THROW(readJpegMetadata(damaged.data(), damaged.size())) << i;
        // A second flip restores the byte, so just one byte is wrong at a time.
        damaged[i] ^= 0xFF;
    }
    const std::uint8_t png[] = {0x89, 'P', 'N', 'G'};
    EXPECT_THROW(readJpegMetadata(png, sizeof png), ImageError);
    EXPECT_THROW(readJpegMetadata(png, 0), ImageError);
}

// exiftool is the reference: it sees our fields, and we read what it writes into a camera photo
// (big-endian EXIF, fields it places itself).
TEST(JpegMetadata, ExiftoolAgrees)
{
    const auto ours = scratchFile("ours.jpg");
    saveJpegFile(pattern(64, 48), ours.string(), describeSnapshot(kSmith));
    // Three times -s prints bare values without tag names, one to a line, which the comparison
    // below relies on.
    const std::string seen = run("exiftool -s -s -s -ImageDescription -Software -DateTimeOriginal -Comment '" +
                                 ours.string() + "'");
    const JpegMetadata m = describeSnapshot(kSmith);
    // exiftool shows a line break of the comment as "." in short output.
    std::string commentShown = m.comment;
    // Only the comment is converted; the description is compared exactly as written.
    for (char& ch : commentShown)
        if (ch == '\n')
            ch = '.';
    EXPECT_EQ(seen, m.imageDescription + "\n" + m.software + "\n" + m.dateTimeOriginal + "\n" + commentShown + "\n");

    const auto camera = scratchFile("camera.jpg");
    // exiftool changes the file it is given, so it works on a copy and the test photo stays as it
    // is. Overwriting lets the test run again.
    std::filesystem::copy_file(test::dataPath("photos/Landscape_5.jpg"), camera,
                               std::filesystem::copy_options::overwrite_existing);
    run("exiftool -q -overwrite_original -ImageDescription='Łódź clinic' -Software='Camera 1.0' "
        "-DateTimeOriginal='2019:07:08 09:10:11' -Comment='from a camera' '" + camera.string() + "'");
    // The fields stand in the order of JpegMetadata, comment first, not in that of the command
    // line.
    EXPECT_EQ(readJpegMetadataFile(camera.string()),
              (JpegMetadata{"from a camera", "Łódź clinic", "Camera 1.0", "2019:07:08 09:10:11"}));
}
