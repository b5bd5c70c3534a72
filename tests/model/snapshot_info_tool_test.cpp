// `orvo-project snapshot-info`, run as a user runs it, reads back what the JPEG writer put in.
#include "image/jpeg_codec.h"
#include "image/jpeg_metadata.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace orvo {
namespace {

// The exit code starts at -1, so an object nobody filled in can't pass for a run that ended with
// 0. Standard output and standard error are kept apart because the first is parsed as JSON and the
// second holds the error text.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The arguments go as a list and not through a shell, so a file name with spaces needs no quoting.
// The call blocks for up to 60 seconds. EXPECT is used because a fatal ASSERT can't stand in a
// function that returns a value.
ToolRun snapshotInfo(const QString& file)
{
    QProcess process;
    process.start(ORVO_BINARY_DIR "/bin/orvo-project", {"snapshot-info", file});
    EXPECT_TRUE(process.waitForFinished(60000)) << "orvo-project did not finish";
    return ToolRun{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

Bitmap grey(int w, int h)
{
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, Rgba{128, 128, 128, 255});
    return b;
}

TEST(SnapshotInfoTool, PrintsWhatTheSnapshotSays)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Zoë _ScreenShot_0.jpg");
    // The month, day, hour, minute and second have one digit here, so the checks below also prove
    // the padding: 3, 5, 9 must come back as "03", "05" and "09".
    const SnapshotDescription written{"Orvo Divuvev", "2.4.0", "Zoë Ångström", "12 o'clock", {2017, 3, 5, 9, 8, 7}};
    saveJpegFile(grey(32, 16), QFile::encodeName(file).toStdString(), describeSnapshot(written));

    const ToolRun run = snapshotInfo(file);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    const QJsonObject snapshot = json["snapshot"].toObject();
    EXPECT_EQ(snapshot["notice"].toString(), QString::fromUtf8("Treatment simulation — not a clinical photograph"));
    EXPECT_EQ(snapshot["program"].toString(), "Orvo Divuvev");
    EXPECT_EQ(snapshot["version"].toString(), "2.4.0");
    EXPECT_EQ(snapshot["patient"].toString(), QString::fromUtf8("Zoë Ångström"));
    EXPECT_EQ(snapshot["view"].toString(), "12 o'clock");
    EXPECT_EQ(snapshot["taken"].toString(), "2017-03-05 09:08:07");
    EXPECT_EQ(json["software"].toString(), "Orvo Divuvev 2.4.0");
    EXPECT_EQ(json["dateTimeOriginal"].toString(), "2017:03:05 09:08:07");
    EXPECT_TRUE(json["imageDescription"].toString().contains(QString::fromUtf8("Patient: Zoë Ångström")));
}

TEST(SnapshotInfoTool, OtherJpegsHaveNoSnapshotAndOtherFilesAreAnError)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.jpg");
    saveJpegFile(grey(8, 8), QFile::encodeName(plain).toStdString());
    const ToolRun run = snapshotInfo(plain);
    ASSERT_EQ(run.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    // isNull() is false for a key that is absent, so the tool has to print "snapshot" with an
    // explicit null.
    EXPECT_TRUE(json["snapshot"].isNull());
    EXPECT_EQ(json["comment"].toString(), "");

    const QString text = dir.filePath("notes.txt");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // Closing flushes the text to disk before the other process opens the file.
    f.close();
    const ToolRun bad = snapshotInfo(text);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains("not a JPEG")) << bad.err.toStdString();
    EXPECT_EQ(snapshotInfo(dir.filePath("missing.jpg")).exitCode, 1);
}

} // namespace
} // namespace orvo
