/*
 * Exercises the desktop dialogs that NativeUtils opens and the signals that report their outcome.
 * A display call blocks in a nested event loop, so a test arms whenModal() first; its timer then
 * inspects and answers the dialog while the call is still on the stack. AnswerRecorder watches the
 * matching signal, and returned(), called straight after the display call, separates answers given
 * during the call from late ones. Data rows pair a user action with the expected answer. Further
 * tests cover nested dialogs, destruction of a dialog or its owner, and calls made from QML.
 */
#include "nativeutils.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

// Ways a row can end a dialog. Escape and Close are kept apart from Reject because they click no
// button: with a lone OK button they count as acceptance in the rows below.
enum class Action { Accept, Reject, Escape, Close, Enter };

// Runs `action` once a visible modal dialog of type T is on top, from a timer that fires
// inside the dialog's own nested event loop, as a user's input would.
template <typename T> void whenModal(std::function<void(T *)> action)
{
    // The timer repeats because the dialog may not be up at the first timeout. It has to be
    // started before the display call, which does not return until the dialog is answered.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action]() {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        // A different modal dialog on top fails the cast, so the timer keeps polling until one of
        // type T is there. This lets an action for an inner dialog wait while the outer one is
        // still active.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the action runs, since the action may open another dialog whose event
        // loop would otherwise fire this timer again and repeat the action.
        timer->stop();
        timer->deleteLater();
        // The action may delete the dialog itself, as dialogDestroyedWhileOpen() does; the guarded
        // pointer then turns null and the check below is skipped.
        const QPointer<T> guard(dialog);
        action(dialog);
        // Every action answers its dialog; one left open (a failed check returns early) would
        // hang the test, so it is closed here.
        if (guard && guard->isVisible()) {
            // A failed check has already been reported, so the extra failure is raised just for an
            // action that passed its checks yet did not answer.
            if (!QTest::currentTestFailed())
                QTest::qFail("the dialog was left open", __FILE__, __LINE__);
            // The call goes through QDialog, where done() is public; QFileDialog overrides it as
            // protected.
            static_cast<QDialog *>(guard.data())->done(QDialog::Rejected);
        }
    });
    timer->start();
}

// Returns null when no button carries the text. Callers pass that on to perform(), which objects
// only if the action needs the missing button.
QPushButton *buttonWithText(QWidget *dialog, const QString &text)
{
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Sorted because the order of child objects says nothing about the order on screen and button
// layouts differ by platform. Expected lists must be sorted too, for example "No" before "Yes".
QStringList buttonTexts(QWidget *dialog)
{
    QStringList texts;
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    for (QPushButton *button : buttons)
        texts.append(button->text());
    texts.sort();
    return texts;
}

// Asks Qt for the label by building a throwaway button box, so expectations follow the platform's
// and the translation's wording instead of a fixed "OK" or "Cancel".
QString standardText(QDialogButtonBox::StandardButton which)
{
    QDialogButtonBox box(which);
    return box.button(which)->text();
}

// A button pointer may be null if the action does not use it. The checks here return from
// perform() alone, leaving the dialog open; whenModal() then closes it, so a failure does not hang
// the run.
void perform(QDialog *dialog, Action action, QAbstractButton *acceptButton,
             QAbstractButton *rejectButton)
{
    switch (action) {
    case Action::Accept:
        QVERIFY(acceptButton);
        acceptButton->click();
        break;
    case Action::Reject:
        QVERIFY(rejectButton);
        rejectButton->click();
        break;
    case Action::Escape:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
    case Action::Close:
        dialog->close();
        break;
    case Action::Enter:
        // Return goes to the focused widget, such as the line edit of a text dialog, as a real key
        // press would. The dialog itself receives it if nothing has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog,
                        Qt::Key_Return);
        break;
    }
}

// Records one answer signal and whether it came before the call that asked returned.
class AnswerRecorder
{
public:
    // Templated on the signal so one class serves signals with different arguments: the spy stores
    // the arguments, while the connected lambda ignores them and notes just the timing.
    template <typename Signal>
    AnswerRecorder(NativeUtils *nativeUtils, Signal signal)
        : m_spy(nativeUtils, signal)
    {
        // The connection lives as long as the NativeUtils object but captures this recorder, so
        // the recorder must stay alive for as long as the signal can still be emitted.
        QObject::connect(nativeUtils, signal, nativeUtils,
                         [this]() { m_beforeReturn.append(!m_returned); });
    }

    // Has to be called directly after the display call; a signal that arrives later is recorded as
    // false in m_beforeReturn.
    void returned() { m_returned = true; }
    int count() const { return m_spy.count(); }
    // Also true when nothing was recorded, so tests compare count() with 1 before relying on it.
    bool allBeforeReturn() const { return !m_beforeReturn.contains(false); }
    // Arguments of the first emission, or an empty list if there was none.
    QList<QVariant> answer() const { return m_spy.value(0); }

private:
    QSignalSpy m_spy;
    // One entry per emission: true if it came before returned() was called.
    QList<bool> m_beforeReturn;
    bool m_returned = false;
};

} // namespace

// Lets the enum be stored in a QVariant, which addColumn<Action>() and QFETCH need. The macro has
// to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)

class TestNativeDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void messageBox_data();
    void messageBox();
    void alertDialog_data();
    void alertDialog();
    void textInput_data();
    void textInput();
    void datePicker_data();
    void datePicker();
    void imagePicker_data();
    void imagePicker();
    void filePicker_data();
    void filePicker();
    void mobileOnlyDialogsAnswerAtOnce();
    void innerDialogAnswersFirst();
    void dialogDestroyedWhileOpen();
    void ownerDestroyedWhileOpen();
    void callableFromQml();

private:
    // Made anew by init() and deleted by cleanup(). A test that destroys the object itself must
    // set this to null first, or cleanup() would delete it a second time.
    NativeUtils *m_nativeUtils = nullptr;
    // A fresh directory for each test row, so files made by one row cannot satisfy another.
    QTemporaryDir *m_dir = nullptr;
};

namespace {

// The handler that was installed before dropPlatformNotes(), to which other messages are passed
// on.
QtMessageHandler testHandler = nullptr;

// The offscreen platform notes each time that it cannot resize windows to their hints.
void dropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Matched on the exact text, so a differently worded warning still reaches the previous
    // handler and can fail the test.
    if (text == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    testHandler(type, context, text);
}

} // namespace

// Installed in front of the existing handler, so the dropped note is gone before the
// failOnWarning() rule set in init() could see it.
void TestNativeDialogs::initTestCase() { testHandler = qInstallMessageHandler(dropPlatformNotes); }

void TestNativeDialogs::init()
{
    // The pattern matches any text, so an unexpected warning fails the test. A test that expects
    // one must announce it with ignoreMessage() beforehand.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_nativeUtils = new NativeUtils(nullptr);
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void TestNativeDialogs::cleanup()
{
    delete m_nativeUtils;
    m_nativeUtils = nullptr;
    delete m_dir;
    m_dir = nullptr;
    // Checked after the deletions, so both objects are released even if it fails. A modal dialog
    // left behind would be picked up by the next test's whenModal().
    QVERIFY(!QApplication::activeModalWidget());
}

// The buttons value is a bit set in which 2 adds Cancel: 3 has that bit and shows both buttons,
// while 0 and 1 show OK alone. The value -1 is a marker of the test for calling with just a title.
// With a single button, Escape and closing count as accepting it; once Cancel is present they give
// false.
void TestNativeDialogs::messageBox_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("withCancel");

    QTest::newRow("OK only, OK") << 1 << Action::Accept << true << false;
    QTest::newRow("OK only, Escape") << 1 << Action::Escape << true << false;
    QTest::newRow("OK only, close") << 1 << Action::Close << true << false;
    QTest::newRow("OK and Cancel, OK") << 2 << Action::Accept << true << true;
    QTest::newRow("OK and Cancel, Cancel") << 2 << Action::Reject << false << true;
    QTest::newRow("OK and Cancel, Escape") << 2 << Action::Escape << false << true;
    QTest::newRow("OK and Cancel, close") << 2 << Action::Close << false << true;
    QTest::newRow("bit 2 set in 3, Cancel") << 3 << Action::Escape << false << true;
    QTest::newRow("0 gives OK only") << 0 << Action::Escape << true << false;
    QTest::newRow("title only") << -1 << Action::Escape << true << false;
}

void TestNativeDialogs::messageBox()
{
    QFETCH(int, buttons);
    QFETCH(Action, action);
    QFETCH(bool, accepted);
    QFETCH(bool, withCancel);

    const QString title = QStringLiteral("Delete worklog?");
    // The title-only call passes no description, so the informative text is expected to be empty.
    const QString description = buttons < 0 ? QString() : QStringLiteral("It cannot be undone.");
    bool checked = false;
    // Locals can be captured by reference because the action runs inside the display call, while
    // this function is still active.
    whenModal<QMessageBox>([&](QMessageBox *box) {
        QCOMPARE(box->text(), title);
        QCOMPARE(box->informativeText(), description);
        QCOMPARE(box->windowTitle(), QString());
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->standardButtons(),
                 withCancel ? QMessageBox::Ok | QMessageBox::Cancel
                            : QMessageBox::StandardButtons(QMessageBox::Ok));
        // Set after the comparisons, since a failing QCOMPARE leaves the lambda early. The
        // QVERIFY(checked) below thus also catches a dialog that never appeared.
        checked = true;
        perform(box, action, box->button(QMessageBox::Ok), box->button(QMessageBox::Cancel));
    });
    AnswerRecorder answers(m_nativeUtils, &NativeUtils::messageBoxFinished);
    if (buttons < 0)
        m_nativeUtils->displayMessageBox(title);
    else
        m_nativeUtils->displayMessageBox(title, description, buttons);
    answers.returned();

    QVERIFY(checked);
    QCOMPARE(answers.count(), 1);
    QVERIFY(answers.allBeforeReturn());
    QCOMPARE(answers.answer(), QVariantList { accepted });
}

// An empty okTitle means the standard OK button alone, and then cancelTitle is ignored: "" with
// "No" shows one button. A cancel button appears only when both titles are given, so "Yes" with ""
// shows "Yes" alone, and Escape accepts it.
void TestNativeDialogs::alertDialog_data()
{
    QTest::addColumn<QString>("okTitle");
    QTest::addColumn<QString>("cancelTitle");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("shownButtons");

    const QString ok = standardText(QDialogButtonBox::Ok);
    QTest::newRow("standard OK, cancel ignored")
        << ""
        << "No" << Action::Escape << true << QStringList { ok };
    QTest::newRow("standard OK, clicked") << ""
                                          << "" << Action::Accept << true << QStringList { ok };
    QTest::newRow("Yes/No, Yes") << "Yes"
                                 << "No" << Action::Accept << true << QStringList { "No", "Yes" };
    QTest::newRow("Yes/No, No") << "Yes"
                                << "No" << Action::Reject << false << QStringList { "No", "Yes" };
    QTest::newRow("Yes/No, Escape")
        << "Yes"
        << "No" << Action::Escape << false << QStringList { "No", "Yes" };
    QTest::newRow("Yes/No, close") << "Yes"
                                   << "No" << Action::Close << false << QStringList { "No", "Yes" };
    QTest::newRow("Yes alone, Escape") << "Yes"
                                       << "" << Action::Escape << true << QStringList { "Yes" };
}

void TestNativeDialogs::alertDialog()
{
    QFETCH(QString, okTitle);
    QFETCH(QString, cancelTitle);
    QFETCH(Action, action);
    QFETCH(bool, accepted);
    QFETCH(QStringList, shownButtons);

    bool checked = false;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        QCOMPARE(box->text(), QStringLiteral("Sign out?"));
        QCOMPARE(box->informativeText(), QStringLiteral("Timers keep running."));
        QCOMPARE(buttonTexts(box), shownButtons);
        checked = true;
        // The standard OK button is looked up by role because its label varies; a custom one is
        // found by its title.
        QAbstractButton *accept
            = okTitle.isEmpty() ? box->button(QMessageBox::Ok) : buttonWithText(box, okTitle);
        // Finds nothing in the rows without a cancel button. Those rows use Accept or Escape, so
        // the null pointer is not used.
        perform(box, action, accept, buttonWithText(box, cancelTitle));
    });
    AnswerRecorder answers(m_nativeUtils, &NativeUtils::alertDialogFinished);
    m_nativeUtils->displayAlertDialog(QStringLiteral("Sign out?"),
                                      QStringLiteral("Timers keep running."), okTitle, cancelTitle);
    answers.returned();

    QVERIFY(checked);
    QCOMPARE(answers.count(), 1);
    QVERIFY(answers.allBeforeReturn());
    QCOMPARE(answers.answer(), QVariantList { accepted });
}

// The initial text is text, or placeholder when text is empty: "abc" with "" starts as "abc",
// "abc" with "def" as "def". A cancelled dialog still reports what the field held: "old " plus the
// typed "new", then Escape, answers false with "old new".
void TestNativeDialogs::textInput_data()
{
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("okTitle");
    QTest::addColumn<QString>("cancelTitle");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("initialText");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("enteredText");

    QTest::newRow("empty comment accepted") << ""
                                            << ""
                                            << ""
                                            << ""
                                            << "" << Action::Accept << "" << true << "";
    QTest::newRow("placeholder is the initial text")
        << "abc"
        << ""
        << ""
        << ""
        << "" << Action::Accept << "abc" << true << "abc";
    QTest::newRow("text wins over placeholder") << "abc"
                                                << "def"
                                                << ""
                                                << ""
                                                << "" << Action::Accept << "def" << true << "def";
    QTest::newRow("typed then cancelled") << ""
                                          << ""
                                          << ""
                                          << ""
                                          << "x" << Action::Reject << "" << false << "x";
    QTest::newRow("typed then Escape") << ""
                                       << "old "
                                       << ""
                                       << ""
                                       << "new" << Action::Escape << "old " << false << "old new";
    QTest::newRow("typed then Enter") << ""
                                      << ""
                                      << ""
                                      << ""
                                      << "fixed bug" << Action::Enter << "" << true << "fixed bug";
    QTest::newRow("closed") << "p"
                            << ""
                            << ""
                            << ""
                            << "" << Action::Close << "p" << false << "p";
    QTest::newRow("own button titles") << ""
                                       << "t"
                                       << "Save"
                                       << "Discard"
                                       << "" << Action::Reject << "t" << false << "t";
}

void TestNativeDialogs::textInput()
{
    QFETCH(QString, placeholder);
    QFETCH(QString, text);
    QFETCH(QString, okTitle);
    QFETCH(QString, cancelTitle);
    QFETCH(QString, typed);
    QFETCH(Action, action);
    QFETCH(QString, initialText);
    QFETCH(bool, accepted);
    QFETCH(QString, enteredText);

    // An empty title stands for the dialog's standard label.
    const QString okLabel = okTitle.isEmpty() ? standardText(QDialogButtonBox::Ok) : okTitle;
    const QString cancelLabel
        = cancelTitle.isEmpty() ? standardText(QDialogButtonBox::Cancel) : cancelTitle;
    bool checked = false;
    whenModal<QInputDialog>([&](QInputDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Comment"));
        QCOMPARE(dialog->labelText(), QStringLiteral("What did you do?"));
        QCOMPARE(dialog->inputMode(), QInputDialog::TextInput);
        QCOMPARE(dialog->textEchoMode(), QLineEdit::Normal);
        QCOMPARE(dialog->textValue(), initialText);
        auto *edit = dialog->findChild<QLineEdit *>();
        QVERIFY(edit);
        // The placeholder argument becomes real, editable text, not the greyed hint of the line
        // edit, so the hint must stay empty.
        QCOMPARE(edit->placeholderText(), QString());
        QStringList labels { okLabel, cancelLabel };
        labels.sort();
        QCOMPARE(buttonTexts(dialog), labels);
        checked = true;
        // Clears the selection and moves the cursor to the end before typing. If the initial text
        // were selected, the first key would replace it, and "old " plus "new" would end as "new".
        if (!typed.isEmpty()) {
            edit->deselect();
            edit->end(false);
            QTest::keyClicks(edit, typed);
        }
        perform(dialog, action, buttonWithText(dialog, okLabel),
                buttonWithText(dialog, cancelLabel));
    });
    AnswerRecorder answers(m_nativeUtils, &NativeUtils::textInputFinished);
    m_nativeUtils->displayTextInput(QStringLiteral("Comment"), QStringLiteral("What did you do?"),
                                    placeholder, text, okTitle, cancelTitle);
    answers.returned();

    QVERIFY(checked);
    QCOMPARE(answers.count(), 1);
    QVERIFY(answers.allBeforeReturn());
    QCOMPARE(answers.answer(), (QVariantList { accepted, enteredText }));
}

// The form column picks the overload: 0 passes nothing, 1 the initial date, and 3 the date with
// both limits. A null select leaves the calendar untouched. The answered date is the selected one
// even when accepted is false, so choosing 5 March and pressing Escape gives false with 5 March.
void TestNativeDialogs::datePicker_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QDate>("initialDate");
    QTest::addColumn<QDate>("minDate");
    QTest::addColumn<QDate>("maxDate");
    QTest::addColumn<QDate>("select");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QDate>("answered");

    const QDate today = QDate::currentDate();
    const QDate day(2024, 2, 29);
    QTest::newRow("no arguments, today")
        << 0 << today << QDate() << QDate() << QDate() << Action::Accept << true << today;
    QTest::newRow("initial date, Ok")
        << 1 << day << QDate() << QDate() << QDate() << Action::Accept << true << day;
    QTest::newRow("Escape keeps the selected date")
        << 1 << day << QDate() << QDate() << QDate(2024, 3, 5) << Action::Escape << false
        << QDate(2024, 3, 5);
    QTest::newRow("closed") << 1 << day << QDate() << QDate() << QDate(2024, 2, 1) << Action::Close
                            << false << QDate(2024, 2, 1);
    QTest::newRow("limits") << 3 << day << QDate(2024, 2, 1) << QDate(2024, 3, 31)
                            << QDate(2024, 3, 31) << Action::Accept << true << QDate(2024, 3, 31);
    // QCalendarWidget clamps a selection to its range: 1 January 2025 lies past the maximum, so 31
    // March 2024 is selected and answered.
    QTest::newRow("selection held to the limits")
        << 3 << day << QDate(2024, 2, 1) << QDate(2024, 3, 31) << QDate(2025, 1, 1)
        << Action::Accept << true << QDate(2024, 3, 31);
    QTest::newRow("null limits keep the calendar's own")
        << 3 << day << QDate() << QDate() << QDate(1999, 12, 31) << Action::Accept << true
        << QDate(1999, 12, 31);
}

void TestNativeDialogs::datePicker()
{
    QFETCH(int, form);
    QFETCH(QDate, initialDate);
    QFETCH(QDate, minDate);
    QFETCH(QDate, maxDate);
    QFETCH(QDate, select);
    QFETCH(Action, action);
    QFETCH(bool, accepted);
    QFETCH(QDate, answered);

    // An untouched calendar that supplies Qt's default range, with which the dialog's limits are
    // compared when a row passes null dates.
    const QCalendarWidget plain;
    bool checked = false;
    whenModal<QDialog>([&](QDialog *dialog) {
        // The date dialog is a plain QDialog with no named parts, so the calendar and button are
        // found by position in the layout: calendar first, button second.
        auto *layout = qobject_cast<QVBoxLayout *>(dialog->layout());
        QVERIFY(layout);
        QCOMPARE(layout->count(), 2);
        auto *calendar = qobject_cast<QCalendarWidget *>(layout->itemAt(0)->widget());
        auto *button = qobject_cast<QPushButton *>(layout->itemAt(1)->widget());
        QVERIFY(calendar);
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Ok"));
        QVERIFY(button->isDefault());
        QVERIFY(dialog->isModal());
        QCOMPARE(calendar->selectedDate(), initialDate);
        QCOMPARE(calendar->minimumDate(), minDate.isValid() ? minDate : plain.minimumDate());
        QCOMPARE(calendar->maximumDate(), maxDate.isValid() ? maxDate : plain.maximumDate());
        checked = true;
        if (select.isValid())
            calendar->setSelectedDate(select);
        // The dialog has no cancel button, and no row uses Action::Reject, so null is passed for
        // it.
        perform(dialog, action, button, nullptr);
    });
    AnswerRecorder answers(m_nativeUtils, &NativeUtils::datePickerFinished);
    if (form == 0)
        m_nativeUtils->displayDatePicker();
    else if (form == 1)
        m_nativeUtils->displayDatePicker(initialDate);
    else
        m_nativeUtils->displayDatePicker(initialDate, minDate, maxDate);
    answers.returned();

    QVERIFY(checked);
    QCOMPARE(answers.count(), 1);
    QVERIFY(answers.allBeforeReturn());
    QCOMPARE(answers.answer(), (QVariantList { accepted, answered }));
}

// An empty choose means the dialog is cancelled; otherwise it is a path below the temporary
// directory.
void TestNativeDialogs::imagePicker_data()
{
    QTest::addColumn<QString>("choose");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("chosen, with a space") << "My Pictures/a b.png" << true;
    QTest::newRow("cancelled") << "" << false;
}

void TestNativeDialogs::imagePicker()
{
    QFETCH(QString, choose);
    QFETCH(bool, accepted);

    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The folder has to exist: canonicalPath() returns an empty string for a missing directory, so
    // the comparison in the dialog would prove nothing.
    QVERIFY(QDir().mkpath(pictures));
    const QString path = choose.isEmpty() ? QString() : m_dir->filePath(choose);
    // The dialog accepts existing files only, so the picture and its folder are created first. The
    // file is empty, as its content is not examined, and it is closed at the end of this block.
    if (!path.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    bool checked = false;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Choose a picture"));
        // Canonical paths are compared so that symbolic links in either path do not count as a
        // difference.
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(pictures).canonicalPath());
        QCOMPARE(dialog->nameFilters(), QStringList { "Images (*.png *.xpm *.jpg)" });
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        checked = true;
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(path);
            // QFileDialog overrides accept() as protected, so the call goes through the public
            // QDialog one and still reaches the override.
            static_cast<QDialog *>(dialog)->accept();
        }
    });
    AnswerRecorder answers(m_nativeUtils, &NativeUtils::imagePickerFinished);
    m_nativeUtils->displayImagePicker(QStringLiteral("Choose a picture"));
    answers.returned();

    QVERIFY(checked);
    QCOMPARE(answers.count(), 1);
    QVERIFY(answers.allBeforeReturn());
    const QString expected = path.isEmpty() ? QString() : QStringLiteral("file://") + path;
    QVERIFY(!expected.contains(QStringLiteral("%20")));
    QCOMPARE(answers.answer(), (QVariantList { accepted, expected }));
}

// An empty choose list stands for cancelling. Names with spaces appear in both modes, because the
// dialog's name field treats them differently when several files are given.
void TestNativeDialogs::filePicker_data()
{
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QStringList>("choose");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("one file with a space") << false << QStringList { "a b.txt" } << true;
    QTest::newRow("one file, cancelled") << false << QStringList() << false;
    QTest::newRow("several files") << true << QStringList { "one.txt", "two words.txt" } << true;
    QTest::newRow("several, cancelled") << true << QStringList() << false;
}

void TestNativeDialogs::filePicker()
{
    QFETCH(bool, multiple);
    QFETCH(QStringList, choose);
    QFETCH(bool, accepted);

    // The files must exist before the dialog can accept them. skip.csv is never chosen, so it must
    // not turn up in an answer.
    for (const char *name : { "a b.txt", "one.txt", "two words.txt", "skip.csv" }) {
        QFile file(m_dir->filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString filter = QStringLiteral("Text (*.txt);;Tables (*.csv)");
    bool checked = false;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Attach"));
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(m_dir->path()).canonicalPath());
        QCOMPARE(dialog->nameFilters(), (QStringList { "Text (*.txt)", "Tables (*.csv)" }));
        // The second filter is requested as the preselected one, which shows that the argument is
        // honoured and not just the first filter taken by default.
        QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("Tables (*.csv)"));
        QCOMPARE(dialog->fileMode(),
                 multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        checked = true;
        if (choose.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        // The files to choose are .txt, so the dialog is switched from the preselected .csv filter
        // to the one that matches them.
        dialog->selectNameFilter(QStringLiteral("Text (*.txt)"));
        QStringList quoted;
        for (const QString &name : choose)
            quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
        // Several names are entered at once by typing them into the name field, found by the
        // object name it has in Qt's own file dialog.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        // A single name is entered as it is, such as a b.txt. Several are each quoted and joined
        // by a space, "one.txt" "two words.txt", since a space alone could not separate names that
        // contain one.
        edit->setText(choose.size() == 1 ? choose.first() : quoted.join(QLatin1Char(' ')));
        static_cast<QDialog *>(dialog)->accept();
    });
    AnswerRecorder answers(m_nativeUtils, &NativeUtils::filePickerFinished);
    m_nativeUtils->displayFilePicker(QStringLiteral("Attach"), m_dir->path(), filter,
                                     QStringLiteral("Tables (*.csv)"), multiple);
    answers.returned();

    QVERIFY(checked);
    QCOMPARE(answers.count(), 1);
    QVERIFY(answers.allBeforeReturn());
    // The answer is a list in the order of the names entered, even for a single file, and an empty
    // list after cancelling.
    QStringList expected;
    for (const QString &name : choose)
        expected.append(QStringLiteral("file://") + m_dir->filePath(name));
    QCOMPARE(answers.answer(), (QVariantList { accepted, expected }));
}

// These calls show no dialog on the desktop, yet still emit their signal before returning, so a
// caller waiting for an answer gets one: -1 for the sheet, and false with an empty string for the
// camera.
void TestNativeDialogs::mobileOnlyDialogsAnswerAtOnce()
{
    AnswerRecorder sheet(m_nativeUtils, &NativeUtils::alertSheetFinished);
    // Has to precede the call. It exempts this one warning from the failOnWarning() rule, and the
    // test fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg,
                         "Error: displayAlertSheet() not implemented on desktop platforms");
    m_nativeUtils->displayAlertSheet(QStringLiteral("Pick"), { "a", "b" }, true);
    sheet.returned();
    QCOMPARE(sheet.count(), 1);
    QVERIFY(sheet.allBeforeReturn());
    QCOMPARE(sheet.answer(), QVariantList { -1 });

    AnswerRecorder camera(m_nativeUtils, &NativeUtils::cameraPickerFinished);
    QTest::ignoreMessage(QtWarningMsg,
                         "Error: displayCameraPicker() not implemented on desktop platforms");
    m_nativeUtils->displayCameraPicker();
    camera.returned();
    QCOMPARE(camera.count(), 1);
    QVERIFY(camera.allBeforeReturn());
    QCOMPARE(camera.answer(), (QVariantList { false, QString() }));
    QVERIFY(!QApplication::activeModalWidget());
}

// The inner display call runs its own loop on top of the outer one, so it has to finish first. The
// text handler records the entered "inner" and the message box handler records "outer", which
// gives the order compared at the end.
void TestNativeDialogs::innerDialogAnswersFirst()
{
    QStringList order;
    connect(m_nativeUtils, &NativeUtils::messageBoxFinished, this,
            [&order]() { order.append(QStringLiteral("outer")); });
    connect(m_nativeUtils, &NativeUtils::textInputFinished, this,
            [&order](bool, const QString &text) { order.append(text); });
    whenModal<QMessageBox>([this](QMessageBox *outer) {
        whenModal<QInputDialog>([](QInputDialog *inner) {
            inner->setTextValue(QStringLiteral("inner"));
            inner->accept();
        });
        // A call made by code that runs inside the outer dialog's loop.
        m_nativeUtils->displayTextInput(QStringLiteral("Inner"), QString());
        // Once the inner call returns, the outer box must be the active modal dialog again and
        // still be waiting for its own answer.
        QCOMPARE(QApplication::activeModalWidget(), outer);
        outer->button(QMessageBox::Ok)->click();
    });
    m_nativeUtils->displayMessageBox(QStringLiteral("Outer"), QString(), 2);
    QCOMPARE(order, (QStringList { "inner", "outer" }));
}

// A dialog deleted inside its own loop must still yield exactly one answer: not accepted, with the
// value the call started from, because the dialog can no longer be asked.
void TestNativeDialogs::dialogDestroyedWhileOpen()
{
    whenModal<QMessageBox>([](QMessageBox *box) { delete box; });
    AnswerRecorder box(m_nativeUtils, &NativeUtils::messageBoxFinished);
    m_nativeUtils->displayMessageBox(QStringLiteral("Gone"), QString(), 2);
    box.returned();
    QCOMPARE(box.count(), 1);
    QCOMPARE(box.answer(), QVariantList { false });

    whenModal<QInputDialog>([](QInputDialog *dialog) {
        // This change is made in the dialog alone and vanishes with it, so the expected text is
        // the initial "p" and not "lost".
        dialog->setTextValue(QStringLiteral("lost"));
        delete dialog;
    });
    AnswerRecorder text(m_nativeUtils, &NativeUtils::textInputFinished);
    m_nativeUtils->displayTextInput(QStringLiteral("Gone"), QString(), QStringLiteral("p"));
    text.returned();
    QCOMPARE(text.count(), 1);
    QCOMPARE(text.answer(), (QVariantList { false, QStringLiteral("p") }));

    whenModal<QDialog>([](QDialog *dialog) { delete dialog; });
    AnswerRecorder date(m_nativeUtils, &NativeUtils::datePickerFinished);
    m_nativeUtils->displayDatePicker(QDate(2020, 1, 2));
    date.returned();
    QCOMPARE(date.count(), 1);
    QCOMPARE(date.answer(), (QVariantList { false, QDate(2020, 1, 2) }));
}

// Deletes the NativeUtils object while its displayMessageBox() is still on the stack. The box has
// to outlive it, as the action goes on to click its button, and the call must return without
// emitting the signal.
void TestNativeDialogs::ownerDestroyedWhileOpen()
{
    QPointer<NativeUtils> owner = m_nativeUtils;
    // Ownership passes to this test; otherwise cleanup() would delete the object again.
    m_nativeUtils = nullptr;
    bool answered = false;
    connect(owner, &NativeUtils::messageBoxFinished, this, [&answered]() { answered = true; });
    whenModal<QMessageBox>([&owner](QMessageBox *box) {
        delete owner.data();
        box->button(QMessageBox::Ok)->click();
    });
    owner->displayMessageBox(QStringLiteral("Owner goes away"));
    QVERIFY(!owner);
    QVERIFY(!answered);
}

// run() makes six blocking calls in a row. The handlers append to answers during each call, so the
// list is complete by the time it is returned.
void TestNativeDialogs::callableFromQml()
{
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("nativeUtils"), m_nativeUtils);
    QQmlComponent component(&engine);
    // The way the controls' NativeDialog uses them: fewer arguments, answers by name.
    component.setData(R"(
        import QtQml
        QtObject {
            property var answers: []
            property Connections c: Connections {
                target: nativeUtils
                function onMessageBoxFinished(accepted) { answers.push(["box", accepted]) }
                function onTextInputFinished(accepted, enteredText) {
                    answers.push(["text", accepted, enteredText])
                }
                function onAlertDialogFinished(accepted) { answers.push(["alert", accepted]) }
                function onDatePickerFinished(accepted, date) {
                    answers.push(["date", accepted, date.getFullYear()])
                }
            }
            function run() {
                nativeUtils.displayMessageBox("Title only")
                nativeUtils.displayMessageBox("Sure?", "", 2)
                nativeUtils.displayTextInput("Comment", "")
                nativeUtils.displayTextInput("Comment", "", "abc")
                nativeUtils.displayAlertDialog("Alert")
                nativeUtils.displayDatePicker(new Date(2030, 5, 1))
                return answers
            }
        }
    )",
                      QUrl());
    // Declared after the engine and the component, so the object is destroyed before them.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));

    // Each next action is armed only after the current dialog has been answered. Armed together,
    // the timers for both message boxes would match the first box, and none would be left for the
    // second.
    whenModal<QMessageBox>([](QMessageBox *box) {
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QTest::keyClick(box, Qt::Key_Escape);
        whenModal<QMessageBox>([](QMessageBox *box) {
            box->button(QMessageBox::Cancel)->click();
            whenModal<QInputDialog>([](QInputDialog *dialog) {
                dialog->accept();
                whenModal<QInputDialog>([](QInputDialog *dialog) {
                    QTest::keyClick(dialog, Qt::Key_Escape);
                    whenModal<QMessageBox>([](QMessageBox *box) {
                        QTest::keyClick(box, Qt::Key_Escape);
                        whenModal<QDialog>([](QDialog *dialog) { dialog->accept(); });
                    });
                });
            });
        });
    });
    QVariant answers;
    // The QML function's result arrives as a QVariant that wraps a JavaScript array, which is why
    // it is unpacked through QJSValue before the comparison.
    QVERIFY(QMetaObject::invokeMethod(object.get(), "run", Q_RETURN_ARG(QVariant, answers)));
    // One entry per call, in order. The title-only box and the alert have a lone OK button, so
    // Escape gives true; the second text dialog gives false with its initial "abc". For the date
    // just the year is compared: month 5 is June in JavaScript, so a time zone shift of a day
    // cannot change 2030.
    const QVariantList expected = {
        QVariantList { "box", true },      QVariantList { "box", false },
        QVariantList { "text", true, "" }, QVariantList { "text", false, "abc" },
        QVariantList { "alert", true },    QVariantList { "date", true, 2030 },
    };
    QCOMPARE(answers.value<QJSValue>().toVariant().toList(), expected);
}

// Supplies main() with the application object that the widgets need and runs the private slots.
// The moc output is included after it because the Q_OBJECT class is defined in a source file, not
// in a header.
QTEST_MAIN(TestNativeDialogs)
#include "tst_nativedialogs.moc"
