// The patient name as one folder or file name: what each kind of hostile name becomes, and
// that every result is a single, usable path component.
#include "platform/desktop/folder_safe_name.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvo {
namespace {

// Checks FolderSafeName against one table of awkward names that is used twice. nameCases() gives
// each row an input, its exact result and a reason printed on failure. The first test compares
// results with the table; the second ignores the expected column, checks properties that must hold
// for each result and creates a real folder and file from it in a temporary directory. A row added
// to the table is therefore covered by both tests.
struct NameCase {
    const char* why;
    QString patientName;
    QString expected;
};

// Lets a long row state its limit as a count: a two-byte letter taken 100 times is 200 bytes.
QString repeated(const QString& piece, int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// The length rows count UTF-8 bytes against a limit of 200, and a cut may end below it. "ab" plus
// 49 four-byte characters is 2 + 196 = 198 bytes; a 50th would make 202.
std::vector<NameCase> nameCases()
{
    const QString e = QString::fromUtf8("\xC3\xA9");       // é, two bytes
    // After "a" and 66 of these, 1 + 198 = 199 bytes are used. The one byte left would hold a bare
    // e, which the accent row rules out.
    const QString eCombining = QString::fromUtf8("e\xCC\x81"); // e + combining acute, three bytes
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80"); // four bytes, a surrogate pair
    // Replacement is one underscore per character, so "../x" becomes "_._x": the leading dot and
    // the slash change, the inner dot stays. A device name gets its underscore before the
    // extension.
    return {
        {"a plain name stays", QStringLiteral("Smith"), QStringLiteral("Smith")},
        {"inner spaces and dots stay", QStringLiteral("Dr. A. Smith Jr"), QStringLiteral("Dr. A. Smith Jr")},
        {"unicode stays", QString::fromUtf8("Zo\xC3\xAB M\xC3\xBCller"), QString::fromUtf8("Zo\xC3\xAB M\xC3\xBCller")},
        {"a slash", QStringLiteral("a/b"), QStringLiteral("a_b")},
        {"a parent step", QStringLiteral("../x"), QStringLiteral("_._x")},
        {"a backslash", QStringLiteral("..\\x"), QStringLiteral("_._x")},
        {"every Windows-forbidden character", QStringLiteral("a:b*c?d\"e<f>g|h"), QStringLiteral("a_b_c_d_e_f_g_h")},
        {"a tab", QStringLiteral("a\tb"), QStringLiteral("a_b")},
        {"a newline and a NUL", QString::fromUtf8("a\nb\0c", 5), QStringLiteral("a_b_c")},
        {"DEL and a C1 control", QString::fromUtf8("a\x7F" "b\xC2\x85" "c"), QStringLiteral("a_b_c")},
        {"a broken surrogate", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), QStringLiteral("a_b")},
        {"a whole surrogate pair stays", QStringLiteral("a") + smiley, QStringLiteral("a") + smiley},
        {"one dot", QStringLiteral("."), QStringLiteral("_")},
        {"two dots", QStringLiteral(".."), QStringLiteral("__")},
        {"three dots", QStringLiteral("..."), QStringLiteral("___")},
        {"a trailing dot", QStringLiteral("Smith."), QStringLiteral("Smith_")},
        {"trailing spaces and dots", QStringLiteral("Smith . "), QStringLiteral("Smith___")},
        {"only spaces", QStringLiteral("  "), QStringLiteral("__")},
        {"a leading dot would hide the folder", QStringLiteral(".Smith"), QStringLiteral("_Smith")},
        {"the empty name", QString(), QStringLiteral("_")},
        {"CON", QStringLiteral("CON"), QStringLiteral("CON_")},
        {"a device name in lower case", QStringLiteral("nul"), QStringLiteral("nul_")},
        {"a device name before an extension", QStringLiteral("Aux.old"), QStringLiteral("Aux_.old")},
        {"a device name with a space before the dot", QStringLiteral("prn .x"), QStringLiteral("prn_ .x")},
        {"a numbered device", QStringLiteral("com7"), QStringLiteral("com7_")},
        {"a numbered device, superscript", QStringLiteral("LPT") + QChar(0x00B2), QStringLiteral("LPT") + QChar(0x00B2) + QStringLiteral("_")},
        {"COM0 is no device", QStringLiteral("COM0"), QStringLiteral("COM0")},
        {"a name only starting like a device", QStringLiteral("Conrad"), QStringLiteral("Conrad")},
        {"300 two-byte letters cut to 200 bytes", repeated(e, 300), repeated(e, 100)},
        {"201 ASCII letters cut to 200", repeated(QStringLiteral("a"), 201), repeated(QStringLiteral("a"), 200)},
        {"200 ASCII letters stay", repeated(QStringLiteral("a"), 200), repeated(QStringLiteral("a"), 200)},
        {"a cut never parts a letter from its accent", QStringLiteral("a") + repeated(eCombining, 70), QStringLiteral("a") + repeated(eCombining, 66)},
        {"a cut never splits a four-byte character", QStringLiteral("ab") + repeated(smiley, 60), QStringLiteral("ab") + repeated(smiley, 49)},
        {"a cut that ends on a space marks it", repeated(QStringLiteral("a"), 199) + QStringLiteral(" b"), repeated(QStringLiteral("a"), 199) + QStringLiteral("_")},
    };
}

TEST(FolderSafeName, TableOfNames)
{
    for (const NameCase& c : nameCases())
        EXPECT_EQ(FolderSafeName(c.patientName), c.expected) << c.why;
}

// Whatever the name, the result names one new entry directly inside the parent folder, and
// both the folder and "<name>.cnt" in it can be created.
TEST(FolderSafeName, EveryResultIsOneCreatableEntryInsideTheParent)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    for (const NameCase& c : nameCases()) {
        const QString safe = FolderSafeName(c.patientName);
        EXPECT_LE(safe.toUtf8().size(), kFolderSafeNameMaxBytes) << c.why;
        EXPECT_FALSE(safe.contains(QLatin1Char('/'))) << c.why;
        EXPECT_NE(safe, QStringLiteral(".")) << c.why;
        EXPECT_NE(safe, QStringLiteral("..")) << c.why;
        // A second pass must add nothing: "CON_" may not grow to "CON__".
        EXPECT_EQ(FolderSafeName(safe), safe) << c.why << ": a safe name is its own safe name";

        const QString folder = QDir(parent.path()).filePath(safe);
        // Several rows share a result, such as "_" for both "." and the empty name. mkpath also
        // succeeds for a folder that exists, so the repeats pass.
        ASSERT_TRUE(QDir().mkpath(folder)) << c.why;
        // cleanPath works on the text alone. A name of two components, like "a/b", would end one
        // step up in "a" and not in the parent.
        EXPECT_EQ(QDir::cleanPath(folder + QStringLiteral("/..")), QDir::cleanPath(parent.path())) << c.why;
        // The longest name grows from 200 to 204 bytes here, still within the 255 that common
        // Linux file systems allow for one entry.
        QFile file(QDir(folder).filePath(safe + QStringLiteral(".cnt")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << c.why;
    }
}

} // namespace
} // namespace orvo
