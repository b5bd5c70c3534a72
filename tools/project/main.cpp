// orvo-project: looks into project files for support and for tests.
//
//   orvo-project info FILE       the loaded project as JSON
//   orvo-project check FILE      "ok" (exit 0), or the program's message for the file (exit 1)
//   orvo-project resave IN OUT   load IN and save it as OUT, its pictures checked and copied
//                                without decoding them
//   orvo-project snapshot-info FILE   what a snapshot JPEG says about itself, as JSON
#include "project_json.h"
#include "snapshot_info.h"

#include "model/orvo_views.h"
#include "model/project_file.h"
#include "model/project_resave.h"
#include "image/errors.h"
#include "platform/surface/vector_object_format.h"

#include <QJsonDocument>
#include <QString>

#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace {

constexpr const char* kUsage = "usage: orvo-project info FILE | check FILE | resave IN OUT | snapshot-info FILE\n";

// A fresh project, reset, as the tool bar loads into.
std::unique_ptr<orvo::TOrvoViews> blank()
{
    auto views = std::make_unique<orvo::TOrvoViews>(1920, 1080);
    views->Reset();
    return views;
}

// The project as it is in the file; annotation blocks are kept unread, so that `info` can say
// which of them are damaged.
std::unique_ptr<orvo::TOrvoViews> loaded(const QString& fileName)
{
    auto views = blank();
    views->LoadProjectFile(fileName);
    return views;
}

void print(const QByteArray& text, FILE* stream = stdout)
{
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stream);
}

int run(const QString& command, const QStringList& files)
{
    if (command == "info" && files.size() == 1) {
        auto views = loaded(files[0]);
        const QJsonObject json = orvo::ProjectJson(*views, orvo::ReadProjectFileVersion(files[0]));
        print(QJsonDocument(json).toJson(QJsonDocument::Indented));
        return 0;
    }
    if (command == "check" && files.size() == 1) {
        // Read as the program reads it: its annotation blocks of our format too, with the
        // surface's own reader.
        auto views = blank();
        views->SetAnnotationCheck([](std::span<const std::uint8_t> block) { (void)orvo::readAnnotationContent(block); });
        const std::optional<std::string> fault = orvo::ProjectFileFault(*views, files[0]);
        print(fault ? QByteArray::fromStdString(*fault) + "\n" : QByteArray("ok\n"));
        return fault ? 1 : 0;
    }
    if (command == "resave" && files.size() == 2) {
        orvo::ResaveProjectFile(files[0], files[1]);
        return 0;
    }
    if (command == "snapshot-info" && files.size() == 1) {
        print(QJsonDocument(orvo::SnapshotInfoJson(files[0])).toJson(QJsonDocument::Indented));
        return 0;
    }
    print(kUsage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        print(kUsage, stderr);
        return 2;
    }
    QStringList files;
    for (int i = 2; i < argc; ++i)
        files << QString::fromLocal8Bit(argv[i]);
    try {
        return run(QString::fromLocal8Bit(argv[1]), files);
    } catch (const std::exception& e) {
        print(QByteArray("orvo-project: ") + e.what() + "\n", stderr);
        return 1;
    }
}
