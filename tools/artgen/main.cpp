// orvo-artgen: draws the program's built-in pictures at build time.
//
//   orvo-artgen OUTPUT_DIR [--contact-sheet SHEET_DIR]
//   orvo-artgen --icons ICON_DIR
//
// Writes OUTPUT_DIR/imagini.zip (the picture archive), imagini-2x.zip (the same pictures drawn at
// twice their size, for screens above the design size), the loose pictures (Load0..Load8.png,
// splash.png, information.png, and each again drawn at twice its size as NAME@2x.png, for screens
// with a device pixel ratio above 1) and builtin.qrc, the resource list that carries them all inside
// the program. With --contact-sheet it also renders contact sheets to look at the artwork. With
// --icons it writes only the program's icon for the desktop (a hicolor theme folder).
#include "app_icon.h"
#include "canvas.h"
#include "catalogue.h"
#include "contact_sheet.h"
#include "zip_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSet>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

QByteArray encodePng(const QImage& image)
{
    const QImage stored = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_ARGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!stored.save(&buffer, "PNG"))
        throw std::runtime_error("cannot encode a picture as PNG");
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

void checkNames(const std::vector<artgen::NamedPicture>& pictures)
{
    QSet<QString> seen;
    for (const auto& picture : pictures) {
        if (picture.name != picture.name.toLower() || seen.contains(picture.name))
            throw std::runtime_error("bad or repeated archive name: " + picture.name.toStdString());
        seen.insert(picture.name);
    }
}

QByteArray resourceList(const std::vector<artgen::NamedPicture>& loose)
{
    QByteArray qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n"
                     "<qresource prefix=\"/ZIP\">\n"
                     "  <file alias=\"imagini\">imagini.zip</file>\n"
                     "  <file alias=\"imagini-2x\">imagini-2x.zip</file>\n"
                     "</qresource>\n"
                     "<qresource prefix=\"/RCDATA\">\n";
    for (const char* suffix : {"", "@2x"})
        for (const auto& picture : loose)
            if (picture.name.startsWith(QLatin1String("Load"))) {
                const QByteArray name = picture.name.toUtf8() + suffix;
                qrc += "  <file alias=\"" + name + "\">" + name + ".png</file>\n";
            }
    qrc += "</qresource>\n<qresource prefix=\"/forms\">\n";
    for (const char* suffix : {"", "@2x"})
        for (const auto& picture : loose)
            if (!picture.name.startsWith(QLatin1String("Load")))
                qrc += "  <file>" + picture.name.toUtf8() + suffix + ".png</file>\n";
    qrc += "</qresource>\n</RCC>\n";
    return qrc;
}

void writeContactSheets(const QString& dir, const std::vector<artgen::NamedPicture>& archive,
                        const std::vector<artgen::NamedPicture>& loose)
{
    QDir().mkpath(dir);
    std::vector<artgen::NamedPicture> all = archive;
    all.insert(all.end(), loose.begin(), loose.end());
    artgen::contactSheet(all, 14).save(dir + QStringLiteral("/artwork-contact-sheet.png"));
    // Pages small enough to look at one by one.
    constexpr std::size_t kPerPage = 40;
    for (std::size_t first = 0, page = 1; first < all.size(); first += kPerPage, ++page) {
        const std::vector<artgen::NamedPicture> part(all.begin() + long(first),
                                                      all.begin() + long(std::min(all.size(), first + kPerPage)));
        artgen::contactSheet(part, 8).save(dir + QStringLiteral("/sheet-page-%1.png").arg(page));
    }
}

// Draws the archive's pictures at the current drawing scale and writes them as a ZIP archive.
std::vector<artgen::NamedPicture> writeArchive(const QString& path)
{
    auto archive = artgen::archivePictures();
    checkNames(archive);
    std::vector<std::pair<QString, QByteArray>> entries;
    entries.reserve(archive.size());
    for (const auto& picture : archive)
        entries.emplace_back(picture.name + QStringLiteral(".png"), encodePng(picture.image));
    artgen::writeZip(path, entries);
    return archive;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing needs no screen: the build may run without one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--icons")) {
        try {
            artgen::writeAppIcons(args[2]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orvo-artgen: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (args.size() != 2 && !(args.size() == 4 && args[2] == QLatin1String("--contact-sheet"))) {
        std::fprintf(stderr, "usage: orvo-artgen OUTPUT_DIR [--contact-sheet SHEET_DIR] | --icons ICON_DIR\n");
        return 2;
    }
    try {
        const QString out = args[1];
        if (!QDir().mkpath(out))
            throw std::runtime_error("cannot create " + out.toStdString());
        const auto archive = writeArchive(out + QStringLiteral("/imagini.zip"));
        {
            const artgen::DrawingScale twice(2);
            writeArchive(out + QStringLiteral("/imagini-2x.zip"));
        }

        const auto loose = artgen::loosePictures();
        for (const auto& picture : loose)
            writeFile(out + QLatin1Char('/') + picture.name + QStringLiteral(".png"), encodePng(picture.image));
        {
            const artgen::DrawingScale twice(2);
            for (const auto& picture : artgen::loosePictures())
                writeFile(out + QLatin1Char('/') + picture.name + QStringLiteral("@2x.png"), encodePng(picture.image));
        }
        writeFile(out + QStringLiteral("/builtin.qrc"), resourceList(loose));

        if (args.size() == 4)
            writeContactSheets(args[3], archive, loose);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvo-artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
