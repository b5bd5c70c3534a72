// Where snapshots go and what they are called, the list that names them, and the writer that
// saves them off the user-interface thread.
#include "workplace/snapshot_files.h"
#include "workplace/snapshot_list.h"
#include "workplace/snapshot_writer.h"

#include "image/jpeg_codec.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdlib>

namespace orvo {
namespace {

// Integer division keeps the values in a byte: with a width of 64 the last column gets 63 * 255 /
// 64 = 251. The slow change between neighbours suits JPEG, so little is lost in the writer's test.
Bitmap gradient(int w, int h, std::uint8_t blue = 90)
{
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, Rgba{std::uint8_t(x * 255 / w), std::uint8_t(y * 255 / h), blue, 255});
    return b;
}

// Compares byte by byte over the first picture's length, so both must have the same size and
// format. The result is the worst single channel, not an average.
int largestDifference(const Bitmap& a, const Bitmap& b)
{
    int worst = 0;
    for (std::size_t i = 0; i < a.byteCount(); ++i)
        worst = std::max(worst, std::abs(int(a.constBits()[i]) - int(b.constBits()[i])));
    return worst;
}

// Makes the parent folders as well, and leaves an empty file that is closed when the function
// returns.
void touch(const QString& fileName)
{
    QDir().mkpath(QFileInfo(fileName).path());
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << fileName.toStdString();
}

const QDate kMarch5{2017, 3, 5};

TEST(SnapshotFiles, FolderIsDataPatientDay)
{
    struct Case {
        QString patient;
        QString folder;
    } cases[] = {
        {"Smith", "/data/Smith/2017-03-05"},
        {"", "/data/2017-03-05"},                     // no name: the day's folder in the data folder
        {"Smith/../../etc", "/data/Smith_.._.._etc/2017-03-05"}, // one folder level, never out of it
        {"a\\b:c", "/data/a_b_c/2017-03-05"},
        {"..", "/data/__/2017-03-05"},
        {QString::fromUtf8("Zoë"), QString::fromUtf8("/data/Zoë/2017-03-05")},
    };
    // Separators inside a name become underscores and dots are kept, except in a name that is only
    // "..", which would otherwise mean the parent folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patient.toStdString());
        EXPECT_EQ(SnapshotFolder("/data", c.patient, kMarch5), c.folder);
        // Counts the slashes of the expected path, which the line above has matched with the
        // result: two without a patient, three with one, whatever the name contained.
        EXPECT_EQ(QDir::cleanPath(c.folder).count('/'), c.patient.isEmpty() ? 2 : 3);
    }
}

TEST(SnapshotFiles, NumberStartsAtTheIndexAndCountsPastTakenFiles)
{
    EXPECT_EQ(SnapshotFileName("/d/Smith/2017-03-05", 0), "/d/Smith/2017-03-05/_ScreenShot_0.jpg");
    struct Case {
        int index;
        QSet<int> taken;
        int expected;
    } cases[] = {
        {0, {}, 0}, {0, {0, 1}, 2}, {3, {}, 3}, {3, {0, 1, 2}, 3}, {1, {1, 2, 4}, 3}, {2, {0}, 2},
    };
    // The search goes upwards from the index and takes the first free number. From 1 with 1, 2 and
    // 4 taken it stops at 3; from 2 with only 0 taken it stays at 2 and does not go back to the
    // free 1.
    for (const Case& c : cases) {
        // The test for a taken name is passed in, so the numbering is checked here without any
        // files.
        const QString chosen = ChooseSnapshotFile("/f", c.index, [&](const QString& name) {
            for (int n : c.taken)
                if (name == SnapshotFileName("/f", n))
                    return true;
            return false;
        });
        EXPECT_EQ(chosen, SnapshotFileName("/f", c.expected)) << c.index;
    }
}

TEST(SnapshotFiles, MetadataNamesProgramPatientViewAndTime)
{
    const JpegMetadata m = SnapshotMetadata("Smith", "Profile", QDateTime(kMarch5, QTime(14, 30, 7)));
    // The metadata is read back through the parser, so writing and parsing are checked to agree.
    // The result is dereferenced below, hence the ASSERT.
    const auto d = parseSnapshotDescription(m);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->program, "Orvo Divuvev");
    EXPECT_EQ(d->version, ORVO_TEST_VERSION);
    EXPECT_EQ(d->patient, "Smith");
    EXPECT_EQ(d->view, "Profile");
    EXPECT_EQ(d->taken, (DateTime{2017, 3, 5, 14, 30, 7}));
    EXPECT_EQ(SnapshotViewName(nullptr), "none");
}

TEST(SnapshotList, NamesFollowTheRunAndEveryChangeIsSignalled)
{
    SnapshotList list;
    QSignalSpy changed(&list, &SnapshotList::Changed);
    const Bitmap picture = gradient(8, 8);
    // Add returns the index, counted from 0, while the name counts from 1: index 3 is "Snapshot
    // 4".
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.Add(picture, {}), i);
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(list.At(0).name, "Snapshot 1");
    EXPECT_EQ(list.At(3).name, "Snapshot 4");
    EXPECT_TRUE(list.At(2).picture.sharesBufferWith(picture)) << "the list keeps the picture, no copy";
    // Copying the entries copies no pixels either; the pictures in the copy still share the one
    // buffer.
    SnapshotEntries copy = list.Entries();
    EXPECT_TRUE(copy[1].picture.sharesBufferWith(picture));
}

class SnapshotWriterTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Built from dir, so it must be declared after it. This is only a path: neither the patient's
    // folder nor the day's exists until a test or the writer makes it.
    QString folder = dir.filePath("Smith/2017-03-05");
    Snapshot snapshot{"Snapshot 1", gradient(64, 40), SnapshotMetadata("Smith", "Vestibular", QDateTime(kMarch5, QTime(9, 0)))};
};

TEST_F(SnapshotWriterTest, WritesJpegsWithTheirMetadataUnderNamesChosenInOrder)
{
    touch(SnapshotFileName(folder, 0));
    touch(SnapshotFileName(folder, 1));
    SnapshotWriter writer;
    QSignalSpy written(&writer, &SnapshotWriter::Written);
    // Taken one right after the other, before any is on disk: each gets a name of its own.
    EXPECT_EQ(writer.Save(folder, 0, snapshot), SnapshotFileName(folder, 2));
    // Starting at 1, this finds 1 on disk and 2 promised to the save before it, so it gets 3.
    // Looking only at the disk would give 2 again, and one snapshot would overwrite the other.
    EXPECT_EQ(writer.Save(folder, 1, snapshot), SnapshotFileName(folder, 3));
    EXPECT_EQ(writer.Save(folder, 2, snapshot), SnapshotFileName(folder, 4));
    writer.WaitForAll();
    // Lets anything the writer has posted to this thread arrive before the signals are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(written.count(), 3);
    EXPECT_EQ(written[0][0].toString(), SnapshotFileName(folder, 2));
    const std::string file = QFile::encodeName(SnapshotFileName(folder, 4)).toStdString();
    const Bitmap decoded = loadJpegFile(file);
    EXPECT_LE(largestDifference(decoded, snapshot.picture), 16);
    EXPECT_EQ(readJpegMetadataFile(file), snapshot.metadata);
    // Two files made by touch and three written make five.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 5) << "no temporary file is left";
    // Once written, a later snapshot counts past the files on disk.
    EXPECT_EQ(writer.Save(folder, 0, snapshot), SnapshotFileName(folder, 5));
}

TEST_F(SnapshotWriterTest, MakesTheFolderWithItsParents)
{
    SnapshotWriter writer;
    const QString file = writer.Save(folder, 0, snapshot);
    writer.WaitForAll();
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(QFileInfo(file).permissions() & QFileDevice::ReadOther) << "an ordinary file, not a private one";
}

TEST_F(SnapshotWriterTest, AFailureNamesTheFileAndFreesTheName)
{
    // A folder cannot be made beneath a plain file, so the write fails at the first missing level,
    // for root too.
    touch(dir.filePath("Smith")); // a file where the patient's folder would go
    SnapshotWriter writer;
    QSignalSpy written(&writer, &SnapshotWriter::Written);
    QSignalSpy failed(&writer, &SnapshotWriter::Failed);
    const QString file = writer.Save(folder, 0, snapshot);
    writer.WaitForAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(written.count(), 0);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toString(), file);
    EXPECT_FALSE(failed[0][1].toString().isEmpty());
    // Had the name stayed reserved, this call would move on to number 1.
    EXPECT_EQ(writer.Save(folder, 0, snapshot), file) << "a name whose write failed is free again";
    // That write fails too, on the writer's thread: it must report while the spies still listen.
    writer.WaitForAll();
}

TEST_F(SnapshotWriterTest, EndingFinishesWhatIsQueued)
{
    QString last;
    {
        // The inner scope ends the writer with no call to WaitForAll, so its destructor alone has
        // to finish the five queued saves before the files are checked.
        SnapshotWriter writer;
        for (int i = 0; i < 5; ++i)
            last = writer.Save(folder, i, snapshot);
    }
    EXPECT_TRUE(QFileInfo(last).isFile());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 5);
}

} // namespace
} // namespace orvo
