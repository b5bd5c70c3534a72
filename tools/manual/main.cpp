// orvo-manual: typesets the user manual at build time.
//
//   orvo-manual OUTPUT.pdf SCREENSHOT_DIR CHAPTER.html...
//
// Every chapter is an HTML file whose pictures name "screenshots/<file>"; each chapter starts on
// a new page. Qt's own text layout and PDF writer do the work, so the manual needs nothing the
// program does not already use.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

namespace {

bool fail(const QString& message)
{
    std::fprintf(stderr, "orvo-manual: %s\n", qPrintable(message));
    return false;
}

bool readChapter(const QString& path, QString& html, bool first)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QString text = QString::fromUtf8(file.readAll());
    if (!first)
        text.replace(QStringLiteral("<h1>"), QStringLiteral("<h1 style=\"page-break-before: always\">"));
    html += text;
    return true;
}

// The pictures are handed to the document up front, so that a missing one stops the build
// instead of leaving a hole in the manual.
bool addScreenshots(QTextDocument& document, const QString& html, const QString& dir)
{
    static const QLatin1String kPrefix("src=\"screenshots/");
    for (qsizetype at = html.indexOf(kPrefix); at >= 0; at = html.indexOf(kPrefix, at + 1)) {
        const qsizetype start = at + kPrefix.size();
        const QString name = html.mid(start, html.indexOf(QLatin1Char('"'), start) - start);
        const QImage image(QDir(dir).filePath(name));
        if (image.isNull())
            return fail(QStringLiteral("cannot read the screenshot %1").arg(QDir(dir).filePath(name)));
        document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("screenshots/") + name), image);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Typesetting needs no screen: the build may run without one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: orvo-manual OUTPUT.pdf SCREENSHOT_DIR CHAPTER.html...\n");
        return 2;
    }

    QString html = QStringLiteral("<html><body>");
    for (qsizetype i = 3; i < args.size(); ++i)
        if (!readChapter(args[i], html, i == 3))
            return 1;
    html += QStringLiteral("</body></html>");

    QTextDocument document;
    document.setDefaultStyleSheet(QStringLiteral("h1 { color: #1b5e6b; } h2 { color: #1b5e6b; } th { background: #dde8ea; }"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    if (!addScreenshots(document, html, args[2]))
        return 1;
    document.setHtml(html);

    QPdfWriter writer(args[1]);
    writer.setTitle(QStringLiteral("Orvo Divuvev - User Manual"));
    writer.setCreator(QStringLiteral("Orvo Divuvev"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    document.print(&writer);
    if (!QFileInfo(args[1]).isFile() || QFileInfo(args[1]).size() == 0) {
        fail(QStringLiteral("cannot write %1").arg(args[1]));
        return 1;
    }
    return 0;
}
