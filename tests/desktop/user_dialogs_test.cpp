// The dialogs seam: the scripted dialogs record and answer; the Qt dialogs return the button
// pressed and the file chosen.
#include "platform/desktop/qt_user_dialogs.h"
#include "platform/desktop/testing/scripted_user_dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace orvo {
namespace {

// Checks two implementations of the dialogs interface. ScriptedUserDialogs becomes the object that
// userDialogs() returns, so its tests queue answers first, then ask, and then read back what was
// recorded. QtUserDialogs is called directly and blocks in a modal dialog, so its tests arm a
// single-shot timer before the call; the timer fires in the dialog's own event loop, finds it as
// the active modal widget and operates it as a user would. The last test opens no dialog and
// checks the image filter text.
TEST(ScriptedUserDialogs, RecordsWhatWasAskedAndAnswersFromTheQueue)
{
    ScriptedUserDialogs dialogs;
    QWidget owner;
    // The showMessage below comes first but takes nothing from the queue: this No is still there
    // for confirm.
    dialogs.answer(DialogButton::No);
    dialogs.answerFile(QStringLiteral("/tmp/a.cnt"));
    // A cancel is a queued answer too and keeps its place, so the first chooseFile gets the path
    // and the second gets nothing.
    dialogs.cancelFile();

    showMessage(QStringLiteral("Please select at least one tooth !"), QStringLiteral("Information"), &owner);
    EXPECT_EQ(confirm(QStringLiteral("There is an active unsaved project !\nDo you want to continue ?"),
                      DialogButton::Yes | DialogButton::No),
              DialogButton::No);
    FileRequest open;
    open.title = QStringLiteral("Select Orvo Divuvev Project");
    int shown = 0;
    open.onShow = [&] { ++shown; };
    EXPECT_EQ(userDialogs().chooseFile(open), std::optional<QString>(QStringLiteral("/tmp/a.cnt")));
    EXPECT_EQ(userDialogs().chooseFile(open), std::nullopt);
    EXPECT_EQ(shown, 2) << "the dialog's show hook runs as with a real dialog";

    // One record for each question in the order asked: the message, the confirmation and the two
    // file requests, the cancelled one included.
    ASSERT_EQ(dialogs.asked().size(), 4u);
    const MessageRequest& first = dialogs.asked()[0].message;
    EXPECT_EQ(first.caption, QStringLiteral("Information"));
    EXPECT_EQ(first.buttons, DialogButtons(DialogButton::Ok));
    EXPECT_EQ(first.owner, &owner);
    EXPECT_EQ(dialogs.asked()[1].message.kind, MessageKind::Confirmation);
    EXPECT_EQ(dialogs.asked()[1].message.caption, QStringLiteral("Confirm"));
    EXPECT_EQ(dialogs.asked()[2].kind, ScriptedUserDialogs::Asked::Kind::File);
    EXPECT_EQ(dialogs.messageTexts().size(), 2);
    EXPECT_EQ(dialogs.unusedAnswers(), 0u);
}

TEST(ScriptedUserDialogs, AnUnexpectedQuestionFailsTheTestAndAnswersCancel)
{
    ScriptedUserDialogs dialogs;
    // Starts as Yes so that the check for Cancel below cannot pass on a value that was never
    // assigned.
    DialogButton answer = DialogButton::Yes;
    // The macro catches the failure the scripted dialogs raise, so this test passes only if
    // exactly one non-fatal failure with that text occurs.
    EXPECT_NONFATAL_FAILURE(answer = confirm(QStringLiteral("Save?"), DialogButton::Yes | DialogButton::No |
                                                                          DialogButton::Cancel),
                            "unexpected question");
    EXPECT_EQ(answer, DialogButton::Cancel);
    // The inner EXPECT_EQ must hold as well: a wrong return value would add a second failure, and
    // the macro accepts just one.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(userDialogs().chooseFile({}), std::nullopt), "unexpected file dialog");
}

TEST(ScriptedUserDialogs, InstallsItselfForItsLifetime)
{
    // Addresses are compared, so the very object that was installed before has to come back.
    UserDialogs& before = userDialogs();
    {
        ScriptedUserDialogs dialogs;
        EXPECT_EQ(&userDialogs(), &dialogs);
    }
    EXPECT_EQ(&userDialogs(), &before);
}

// Presses `button` of the message box that is about to appear.
void pressInNextMessageBox(QMessageBox::StandardButton button)
{
    // Call this before the blocking message() call, whose event loop runs the timer. The button is
    // captured by value because this function has returned by the time the timer fires.
    QTimer::singleShot(50, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
}

TEST(QtUserDialogs, ReturnsTheButtonPressedAndEscapeAnswersCancel)
{
    QtUserDialogs dialogs;
    MessageRequest question;
    question.kind = MessageKind::Confirmation;
    question.caption = QStringLiteral("Confirm");
    question.text = QStringLiteral("You have an unsaved Orvo Divuvev Project\nDo you want to save it ?");
    question.buttons = DialogButton::Yes | DialogButton::No | DialogButton::Cancel;

    const struct {
        QMessageBox::StandardButton pressed;
        DialogButton answer;
    } cases[] = {{QMessageBox::Yes, DialogButton::Yes}, {QMessageBox::No, DialogButton::No},
                 {QMessageBox::Cancel, DialogButton::Cancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        pressInNextMessageBox(c.pressed);
        EXPECT_EQ(dialogs.message(question), c.answer);
    }

    QTimer::singleShot(50, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    EXPECT_EQ(dialogs.message(question), DialogButton::Cancel);

    // The buttons stay at the request's default. Escape then answers Ok, where the question above,
    // which offers Cancel, answers Cancel.
    MessageRequest plain;
    plain.caption = QStringLiteral("Information");
    plain.text = QStringLiteral("Please select at least one tooth !");
    QString seenText, seenCaption;
    bool selectable = false;
    // The box can be examined only while message() below is blocking, so its text, title and flags
    // are copied out before Escape closes it.
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenText = box->text();
        seenCaption = box->windowTitle();
        selectable = box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.message(plain), DialogButton::Ok);
    EXPECT_EQ(seenText, plain.text);
    EXPECT_EQ(seenCaption, plain.caption);
    EXPECT_TRUE(selectable) << "a path in a message can be copied";
}

TEST(QtUserDialogs, FileDialogReturnsTheChosenFileOrNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The file has to be on disk before the dialog opens, because the test accepts it as an
    // existing file to open.
    QFile existing(folder.filePath(QStringLiteral("Patient.cnt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    QtUserDialogs dialogs;
    FileRequest open;
    open.mode = FileRequest::Mode::Open;
    open.title = QStringLiteral("Select Orvo Divuvev Project");
    open.initialFolder = folder.path();
    open.filter = QStringLiteral("Orvo Divuvev Project File (*.cnt);;All Files (*)");
    open.fileName = QStringLiteral("Patient.cnt");
    QString title;
    bool hookRan = false;
    open.onShow = [&] { hookRan = true; };
    QTimer::singleShot(100, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        // accept is protected in QFileDialog, so it is invoked by name. Nothing is typed: the
        // result comes from the folder and file name in the request.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(dialogs.chooseFile(open), std::optional<QString>(existing.fileName()));
    EXPECT_EQ(title, open.title);
    EXPECT_TRUE(hookRan);

    // The same request still proposes Patient.cnt, yet closing the dialog must return nothing and
    // not that proposal.
    QTimer::singleShot(100, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(dialogs.chooseFile(open), std::nullopt);
}

TEST(ScriptedUserDialogs, NumbersComeFromTheirOwnQueue)
{
    ScriptedUserDialogs dialogs;
    NumberRequest length;
    length.label = QStringLiteral("Length of the line in millimetres:");
    length.minimum = 0.1;
    length.maximum = 1000;
    dialogs.answerNumber(12.5);
    dialogs.cancelNumber();
    EXPECT_EQ(userDialogs().askNumber(length), std::optional<double>(12.5));
    EXPECT_EQ(userDialogs().askNumber(length), std::nullopt);
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].kind, ScriptedUserDialogs::Asked::Kind::Number);
    EXPECT_EQ(dialogs.asked()[0].number.label, length.label);
    // Both queued answers are used up, so a further request is reported, as with messages and
    // files.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(userDialogs().askNumber(length), std::nullopt), "unexpected number request");
    // 2000 is above the maximum of 1000. The failure is expected from askNumber and not from this
    // line, since the limits are known only once the request arrives.
    dialogs.answerNumber(2000);
    EXPECT_NONFATAL_FAILURE(userDialogs().askNumber(length), "outside what");
}

TEST(QtUserDialogs, NumberInputReturnsTheNumberTypedOrNothing)
{
    QtUserDialogs dialogs;
    NumberRequest request;
    request.caption = QStringLiteral("Scale");
    request.label = QStringLiteral("Width of tooth 11 in millimetres:");
    request.value = 8.5;
    request.minimum = 0.1;
    request.maximum = 1000;
    request.suffix = QStringLiteral(" mm");
    QString title, label, shownValue;
    QTimer::singleShot(100, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        label = dialog->labelText();
        auto* box = dialog->findChild<QDoubleSpinBox*>();
        ASSERT_NE(box, nullptr);
        shownValue = box->text();
        // Selecting first makes the typed 9.25 replace the proposed 8.50. In a Qt spin box the
        // selection leaves out the suffix, so " mm" need not be typed again.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("9.25"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.askNumber(request), std::optional<double>(9.25));
    EXPECT_EQ(title, request.caption);
    EXPECT_EQ(label, request.label);
    EXPECT_EQ(shownValue, QStringLiteral("8.50 mm")) << "the proposed value with its unit";

    QTimer::singleShot(100, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    EXPECT_EQ(dialogs.askNumber(request), std::nullopt);
}

TEST(UserDialogs, TheImageFilterCombinesEveryReadableFormatFirst)
{
    // Qt separates the entries of a file filter with two semicolons. The position of the first two
    // matters; the PNG entry may stand anywhere.
    const QStringList entries = imageFileFilter().split(QStringLiteral(";;"));
    ASSERT_GE(entries.size(), 4);
    EXPECT_TRUE(entries[0].startsWith(QStringLiteral("Common Graphic Files (")));
    // Only containment is checked, so the combined entry may list further formats.
    for (const char* suffix : {"*.png", "*.jpg", "*.jpeg", "*.bmp"})
        EXPECT_TRUE(entries[0].contains(QString::fromLatin1(suffix))) << suffix;
    EXPECT_EQ(entries[1], QStringLiteral("All Files (*)"));
    EXPECT_TRUE(entries.contains(QStringLiteral("PNG (*.png)")));
}

} // namespace
} // namespace orvo
