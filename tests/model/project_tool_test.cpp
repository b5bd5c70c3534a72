// The inspector tool, run as a user runs it.
#include "model_fixture.h"
#include "project_bytes.h"

#include "platform/surface/vector_object_format.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <zlib.h>

namespace orvo {
namespace {

using test::Bytes;

// Holds standard output only; what the tool writes to standard error is not kept.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
};

// Runs the tool to its end, waiting up to 60 seconds. The check is an EXPECT because the function
// returns a value, and a gtest ASSERT can only be used in a function that returns void.
ToolRun tool(const QStringList& arguments)
{
    QProcess process;
    process.start(ORVO_BINARY_DIR "/bin/orvo-project", arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << "orvo-project did not finish";
    return ToolRun{process.exitCode(), process.readAllStandardOutput()};
}

// The file is closed when the function returns, so the tool started next sees all the bytes. A
// failed ASSERT leaves only this function, not the test that called it.
void writeFile(const QString& path, const Bytes& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives each test its own temporary folder with a saved project in which only vtOcclusar is
// enabled. The model stays in views, but the tool sees only the file: a test that changes the
// model must save it to path again before running the tool.
class ProjectTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        views = test::makeProject();
        views->Reset();
        views->SetPatientName("Ana");
        TOrvoCustomView* view = views->Views(vtOcclusar);
        view->SetEnabled(true);
        view->SetTransparency(120);
        view->SetFixedAngle(-90);
        view->SetCropRect(Rect{4, 5, 24, 35});
        view->Contours(ctImage)->SetIEBitmap(test::patternPicture(20, 30));
        view->Contours(ctInitial)->SetIEBitmap(test::patternPicture(20, 30, true));
        view->Contours(ctInitial)->SetLineSize(12);
        view->ObjectStream() = {1, 2, 3, 4, 5};
        // Tooth number 23 sits at position 7 of the teeth, which is where the JSON test looks for
        // it.
        TOrvoTooth* tooth = view->TeethByIndex(23);
        tooth->SetEnabled(true);
        tooth->SetActive(true);
        tooth->SetInitialRect(Rect{1, 2, 11, 22});
        Layer layer;
        layer.PosX = 300;
        layer.fRotateCenterX = 0.25;
        layer.Rotate = 45;
        tooth->SetLayer(layer);
        views->SetActiveViewType(vtOcclusar);
        path = dir.filePath("p.cnt");
        writeFile(path, test::saved(*views));
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TOrvoViews> views;
};

TEST_F(ProjectTool, InfoPrintsTheProjectAsJson)
{
    const ToolRun run = tool({"info", path});
    ASSERT_EQ(run.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json["patientName"].toString(), "Ana");
    EXPECT_EQ(json["fileVersion"].toDouble(), 516.0);
    EXPECT_EQ(json["activeViewType"].toString(), "vtOcclusar");
    const QJsonArray viewsJson = json["views"].toArray();
    // Disabled views are listed too, so a view's place in the array does not depend on which views
    // are enabled.
    ASSERT_EQ(viewsJson.size(), 4);
    EXPECT_FALSE(viewsJson[0].toObject()["enabled"].toBool());
    const QJsonObject view = viewsJson[1].toObject();
    EXPECT_TRUE(view["enabled"].toBool());
    EXPECT_TRUE(view["active"].toBool());
    EXPECT_EQ(view["transparency"].toInt(), 120);
    EXPECT_EQ(view["fixedAngle"].toInt(), -90);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro's arguments at the commas inside them.
    EXPECT_EQ(view["cropRect"].toObject(), (QJsonObject{{"left", 4}, {"top", 5}, {"right", 24}, {"bottom", 35}}));
    EXPECT_EQ(view["annotationBytes"].toInt(), 5);
    const QJsonObject drawing = view["contours"].toArray()[1].toObject();
    EXPECT_EQ(drawing["type"].toString(), "ctInitial");
    EXPECT_TRUE(drawing["inited"].toBool());
    EXPECT_EQ(drawing["lineSize"].toInt(), 12);
    EXPECT_EQ(drawing["color"].toInteger(), 255);
    EXPECT_EQ(drawing["pictureWidth"].toInt(), 20);
    EXPECT_EQ(drawing["pictureHeight"].toInt(), 30);
    const QJsonObject tooth = view["teeth"].toArray()[7].toObject();
    EXPECT_EQ(tooth["number"].toInt(), 23);
    EXPECT_TRUE(tooth["active"].toBool());
    EXPECT_EQ(tooth["initialRect"].toObject()["right"].toInt(), 11);
    const QJsonObject layer = tooth["layer"].toObject();
    EXPECT_EQ(layer.size(), 31) << "every field of the layer record";
    EXPECT_EQ(layer["PosX"].toInt(), 300);
    EXPECT_EQ(layer["Rotate"].toDouble(), 45.0);
    EXPECT_EQ(layer["RotateCenterX"].toDouble(), 0.25) << "as loaded: the next-rotation centre";
    EXPECT_EQ(layer["Magnify.Source"].toInt(), 1);
}

// Puts one kind of block into each of three views and leaves the fourth empty. Comparing whole
// JSON objects also shows which keys are absent: a foreign block has no version or marker count,
// and an undamaged one has no "damaged" entry.
TEST_F(ProjectTool, InfoTellsOurAnnotationBlocksFromAnotherProgramsApart)
{
    VectorObject marker;
    // The first letter lies outside ASCII, so the text takes more bytes than it has characters.
    marker.text = "\u0218tefan";
    auto ours = writeVectorObjects(std::vector<VectorObject>{marker, marker});
    auto damaged = ours;
    // Only the last byte goes. The start is intact, so the block is still recognised as ours and
    // fails only when its content is read.
    damaged.resize(ours.size() - 1);
    for (TOrvoViewType type : kAllViewTypes)
        views->Views(type)->SetEnabled(true); // a view not chosen keeps nothing in the file
    views->Views(vtVestibular)->ObjectStream() = ours;
    views->Views(vtOcclusar)->ObjectStream() = {1, 2, 3, 4, 5}; // not our format
    views->Views(vtProfile)->ObjectStream() = damaged;
    writeFile(path, test::saved(*views));

    const ToolRun run = tool({"info", path});
    ASSERT_EQ(run.exitCode, 0);
    const QJsonArray viewsJson = QJsonDocument::fromJson(run.out).object()["views"].toArray();
    ASSERT_EQ(viewsJson.size(), 4);
    const auto annotations = [&](int i) { return viewsJson[i].toObject()["annotations"].toObject(); };
    EXPECT_EQ(annotations(0), (QJsonObject{{"bytes", qint64(ours.size())}, {"kind", "orvo"}, {"version", 2}, {"markers", 2}}));
    EXPECT_EQ(annotations(1), (QJsonObject{{"bytes", 5}, {"kind", "foreign"}}));
    EXPECT_EQ(annotations(2)["kind"].toString(), "orvo");
    EXPECT_TRUE(annotations(2)["damaged"].toString().startsWith("The annotation data is damaged: ")) << annotations(2)["damaged"].toString().toStdString();
    EXPECT_EQ(annotations(3), (QJsonObject{{"bytes", 0}, {"kind", "none"}}));

    // The program refuses the damaged block of ours, and so does check, with the same message.
    const ToolRun check = tool({"check", path});
    EXPECT_EQ(check.exitCode, 1);
    // The first view's block is whole and the second one's is foreign, so check has to pass both
    // before it reaches the damaged one in the third.
    EXPECT_EQ(check.out, annotations(2)["damaged"].toString().toUtf8() + "\n");
}

TEST_F(ProjectTool, InfoGivesAMeasuredViewsScale)
{
    views->Views(vtVestibular)->SetEnabled(true);
    views->Views(vtOcclusar)->SetEnabled(true);
    // One marker with a scale of 0.05 gives a version 3 block. The same marker written without a
    // scale, as for the other view, gives version 2, and info then leaves the key out instead of
    // printing a zero.
    const auto scaled = writeAnnotationContent({{VectorObject{}}, 0.05});
    views->Views(vtVestibular)->ObjectStream() = scaled;
    views->Views(vtOcclusar)->ObjectStream() = writeVectorObjects(std::vector<VectorObject>{VectorObject{}});
    writeFile(path, test::saved(*views));

    const ToolRun run = tool({"info", path});
    ASSERT_EQ(run.exitCode, 0);
    const QJsonArray viewsJson = QJsonDocument::fromJson(run.out).object()["views"].toArray();
    const auto annotations = [&](int i) { return viewsJson[i].toObject()["annotations"].toObject(); };
    EXPECT_EQ(annotations(0), (QJsonObject{{"bytes", qint64(scaled.size())}, {"kind", "orvo"}, {"version", 3}, {"markers", 1},
                                           {"mmPerPixel", 0.05}}));
    EXPECT_FALSE(annotations(1).contains("mmPerPixel")) << "never measured";
    EXPECT_EQ(annotations(1)["version"].toInt(), 2);
}

TEST_F(ProjectTool, CheckSaysOkOrTheLoadersMessage)
{
    EXPECT_EQ(tool({"check", path}).out, "ok\n");
    EXPECT_EQ(tool({"check", path}).exitCode, 0);

    const Bytes whole = test::saved(*views);
    writeFile(dir.filePath("cut.cnt"), Bytes(whole.begin(), whole.begin() + 100));
    const ToolRun cut = tool({"check", dir.filePath("cut.cnt")});
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_EQ(cut.out, "Stream read error\n");

    // The file is nothing but a header with version 514.0, reported as 2.2.000. The version must
    // be judged before reading on, or the message would be the read error of a cut file.
    writeFile(dir.filePath("old.cnt"), test::ProjectBytes().header("", 514.0).bytes());
    EXPECT_EQ(tool({"check", dir.filePath("old.cnt")}).out,
              "The file was saved into a older format version.\r\nFile format version 2.2.000 - your current version "
              "2.4.000\r\nPlease recreate your Orvo Divuvev Project !\n");
    // A file that cannot be loaded gives exit code 1, while a call without the file argument gives
    // 2.
    EXPECT_EQ(tool({"check", dir.filePath("missing.cnt")}).exitCode, 1);
    EXPECT_EQ(tool({"check"}).exitCode, 2);
}

// Works in two steps. First the tooth gets the values a load would give it, so the resaved file
// must equal the input exactly. Then the index and the centre get values that a load replaces, and
// the files may differ in those two places only.
TEST_F(ProjectTool, ResaveGivesTheSameBytesApartFromTheRoundTripDifferences)
{
    // What a round trip changes: the tooth's surface index and its current rotation centre.
    TOrvoTooth* tooth = views->Views(vtOcclusar)->TeethByIndex(23);
    Layer layer = tooth->Layer();
    layer.RotateCenterX = layer.fRotateCenterX;
    tooth->SetLayer(layer);
    tooth->SetLayerIndex(-1);
    writeFile(path, test::saved(*views));

    ASSERT_EQ(tool({"resave", path, dir.filePath("out.cnt")}).exitCode, 0);
    EXPECT_EQ(readFile(dir.filePath("out.cnt")), readFile(path));

    tooth->SetLayerIndex(4);
    // Loading puts 0.25 from fRotateCenterX in place of this.
    layer.RotateCenterX = 0.9;
    tooth->SetLayer(layer);
    writeFile(path, test::saved(*views));
    ASSERT_EQ(tool({"resave", path, dir.filePath("out2.cnt")}).exitCode, 0);
    const QByteArray in = readFile(path);
    const QByteArray out = readFile(dir.filePath("out2.cnt"));
    // The loop below reads both files up to the length of the first, so the lengths must match
    // before it starts.
    ASSERT_EQ(in.size(), out.size());
    int differing = 0;
    for (qsizetype i = 0; i < in.size(); ++i)
        differing += in[i] != out[i];
    EXPECT_GT(differing, 0);
    // The bound is 1 + 8 bytes, and fewer may differ because single bytes can agree: as IEEE
    // doubles, 0.9 and 0.25 share their top byte, 0x3F.
    EXPECT_LE(differing, 9) << "one index byte and one double";
}

// What the program says of a file: the load's message, or else that of the first annotation block
// of ours that the drawing surface refuses when its view is shown; "ok" when neither refuses.
std::string programSays(const QString& file)
{
    auto project = test::makeProject();
    project->Reset();
    try {
        project->LoadProjectFile(file);
        for (TOrvoViewType type : kAllViewTypes)
            if (ClassifyAnnotationBlock(project->Views(type)->ObjectStream()) == AnnotationBlockKind::Orvo)
                (void)readAnnotationContent(project->Views(type)->ObjectStream());
    } catch (const EOrvoError& e) {
        return e.what();
    }
    return "ok";
}

// The fuzzers' seeds with mutants of them: cut short, bytes changed at spread places. The
// annotation seeds go into a project whole and damaged the same ways, and also into a view that a
// later view's damage follows.
std::vector<std::pair<std::string, Bytes>> corpusWithMutants()
{
    const auto filesOf = [](const char* folder) {
        std::vector<std::pair<std::string, Bytes>> files;
        const QDir dir(QStringLiteral(ORVO_SOURCE_DIR "/fuzz/") + folder + "/corpus");
        // Sorting by name keeps the order of the files the same from run to run.
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            const QByteArray bytes = readFile(dir.filePath(name));
            files.emplace_back(name.toStdString(), Bytes(bytes.begin(), bytes.end()));
        }
        return files;
    };
    const auto mutants = [](const std::string& name, const Bytes& bytes, int count) {
        std::vector<std::pair<std::string, Bytes>> out;
        for (int i = 1; i <= count; ++i) {
            // Spreads the places evenly and leaves out both ends: 700 bytes with a count of 6 give
            // 100, 200 and so on up to 600. Each place yields two mutants, one cut there and one
            // changed there.
            const std::size_t at = bytes.size() * std::size_t(i) / std::size_t(count + 1);
            out.emplace_back(name + " cut at " + std::to_string(at), Bytes(bytes.begin(), bytes.begin() + long(at)));
            Bytes changed = bytes;
            // Changes up to four bytes, fewer near the end of a short file. With counts up to 6
            // the mask runs from 0x5B to 0x60 and is never zero, so each byte touched really
            // changes.
            for (std::size_t k = at; k < std::min(bytes.size(), at + 4); ++k)
                changed[k] = std::uint8_t(changed[k] ^ (0x5A + i));
            out.emplace_back(name + " changed at " + std::to_string(at), changed);
        }
        return out;
    };
    std::vector<std::pair<std::string, Bytes>> files;
    for (const auto& [name, bytes] : filesOf("project_loader")) {
        files.emplace_back(name, bytes);
        // Each file costs a load and a run of the tool, so seeds above 100,000 bytes get 4 mutants
        // instead of 12.
        for (auto& mutant : mutants(name, bytes, bytes.size() > 100'000 ? 2 : 6))
            files.push_back(std::move(mutant));
    }
    for (const auto& [name, block] : filesOf("surface_objects")) {
        std::vector<std::pair<std::string, Bytes>> blocks = {{name, block}};
        for (auto& mutant : mutants(name, block, 6))
            blocks.push_back(std::move(mutant));
        for (const auto& [what, bytes] : blocks) {
            auto views = test::makeProject();
            views->Reset();
            views->Views(vtVestibular)->SetEnabled(true);
            views->Views(vtProfile)->SetEnabled(true);
            views->Views(vtProfile)->ObjectStream() = bytes;
            files.emplace_back("profile view with " + what, test::saved(*views));
            // Now an earlier view holds the undamaged seed, so a check that stopped after the
            // first block of ours would miss damage in the profile view.
            views->Views(vtVestibular)->ObjectStream() = block;
            files.emplace_back("vestibular view whole, profile view with " + what, test::saved(*views));
        }
    }
    return files;
}

// Agreement alone would prove little if all files loaded or all were refused, so the counts at the
// end make sure that the set holds enough of both.
TEST(ProjectToolCorpus, CheckAndTheProgramAgreeOnEveryFileOfTheFuzzCorpusAndItsMutants)
{
    QTemporaryDir dir;
    int refused = 0;
    int annotationsRefused = 0;
    const auto files = corpusWithMutants();
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        const QString file = dir.filePath("mutant.cnt");
        // The same name is used each time. Opening for writing only empties the file first, so a
        // short mutant keeps no tail of a longer one before it.
        writeFile(file, bytes);
        const std::string program = programSays(file);
        const ToolRun check = tool({"check", file});
        EXPECT_EQ(check.out.toStdString(), program + "\n");
        EXPECT_EQ(check.exitCode, program == "ok" ? 0 : 1);
        refused += program != "ok";
        annotationsRefused += program.rfind("The annotation data is damaged: ", 0) == 0;
    }
    EXPECT_GT(refused, int(files.size()) / 3) << "the mutants are damaged";
    EXPECT_GE(annotationsRefused, 6) << "damaged annotation blocks of ours are among them";
    EXPECT_LT(refused, int(files.size())) << "whole files load";
}

// The file with its first picture data chunk overwritten past the deflate header, the chunk's CRC
// made right again or left wrong.
QByteArray withChangedPictureData(QByteArray file, bool fixCrc)
{
    const qsizetype type = file.indexOf("IDAT");
    // The length stands in the four bytes before the type, highest byte first: 0, 0, 1, 44 give
    // 256 + 44 = 300. The casts to quint8 keep bytes above 127 from turning negative.
    const auto length = quint32(quint8(file[type - 4])) << 24 | quint32(quint8(file[type - 3])) << 16
                      | quint32(quint8(file[type - 2])) << 8 | quint32(quint8(file[type - 1]));
    // With all bits set, the first deflate block claims the reserved block type 3, which an
    // inflater must reject.
    for (quint32 i = 2; i < length; ++i) // past the deflate header: the data no longer inflates
        file[type + 4 + qsizetype(i)] = char(0xFF);
    if (fixCrc) {
        // Covers the four type bytes and the data but not the length field, as PNG defines it.
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(file.constData() + type), uInt(length + 4));
        // Stores the CRC highest byte first: the shifts are 24, 16, 8 and 0.
        for (int k = 0; k < 4; ++k)
            file[type + 4 + qsizetype(length) + k] = char((crc >> (24 - 8 * k)) & 0xFF);
    }
    return file;
}

// Resave checks picture blocks and copies them; it decodes none, so a block whose compressed data
// is damaged behind right CRCs goes through unchanged (the program's Load still refuses it),
// while a CRC that does not match stops it before anything is written.
TEST_F(ProjectTool, ResaveCopiesPictureBlocksItChecked)
{
    TOrvoTooth* tooth = views->Views(vtOcclusar)->TeethByIndex(23); // as it loads, so nothing else differs
    Layer layer = tooth->Layer();
    layer.RotateCenterX = layer.fRotateCenterX;
    tooth->SetLayer(layer);
    tooth->SetLayerIndex(-1);
    writeFile(path, test::saved(*views));
    const QString damaged = dir.filePath("damaged.cnt"), out = dir.filePath("out.cnt");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(withChangedPictureData(readFile(path), true));
    // Closing puts the bytes on disk before the tool runs, and lets the same object be opened
    // again below.
    file.close();
    EXPECT_EQ(tool({"check", damaged}).exitCode, 1) << "the load decodes";
    ASSERT_EQ(tool({"resave", damaged, out}).exitCode, 0);
    EXPECT_EQ(readFile(out), readFile(damaged));

    // The first resave left this file behind; without removing it, the last check could not tell
    // whether the refused run wrote anything.
    QFile::remove(out);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(withChangedPictureData(readFile(path), false));
    file.close();
    // Starts the process here instead of through tool(), because the message to look for is on
    // standard error.
    QProcess process;
    process.start(ORVO_BINARY_DIR "/bin/orvo-project", {"resave", damaged, out});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("CRC error in chunk IDAT"));
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
} // namespace orvo
