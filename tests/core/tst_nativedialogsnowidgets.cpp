/*
 * Calls the native dialogs of NativeUtils in a process that has only a QGuiApplication and checks
 * what each answers. A table pairs a call with the signal to watch and the exact arguments
 * expected, and one test function runs every row. main() is written out because QTEST_MAIN would
 * create a QApplication in a build that links the widgets module.
 */
#include "nativeutils.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <functional>

// A QML-only application has no QApplication, and a widget dialog would abort it: every
// dialog answers at once that nothing was chosen.
class TestNativeDialogsNoWidgets : public QObject
{
    Q_OBJECT

private slots:
    void answersAsCancelled_data();
    void answersAsCancelled();
};

using Call = std::function<void(NativeUtils &)>;
Q_DECLARE_METATYPE(Call)

void TestNativeDialogsNoWidgets::answersAsCancelled_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariantList>("answer");

    QTest::newRow("message box") << Call([](NativeUtils &n) { n.displayMessageBox("t"); })
                                 << QByteArray(SIGNAL(messageBoxFinished(bool)))
                                 << QVariantList { false };
    QTest::newRow("alert") << Call([](NativeUtils &n) { n.displayAlertDialog("t", "d", "Y"); })
                           << QByteArray(SIGNAL(alertDialogFinished(bool)))
                           << QVariantList { false };
    // Cancelling hands back what was passed in: "p" returns beside false, just as the date row
    // gets its own date back.
    QTest::newRow("text input") << Call([](NativeUtils &n) { n.displayTextInput("t", "d", "p"); })
                                << QByteArray(SIGNAL(textInputFinished(bool, QString)))
                                << QVariantList { false, "p" };
    QTest::newRow("date") << Call([](NativeUtils &n) { n.displayDatePicker(QDate(2021, 3, 4)); })
                          << QByteArray(SIGNAL(datePickerFinished(bool, QDate)))
                          << QVariantList { false, QDate(2021, 3, 4) };
    QTest::newRow("image") << Call([](NativeUtils &n) { n.displayImagePicker("t"); })
                           << QByteArray(SIGNAL(imagePickerFinished(bool, QString)))
                           << QVariantList { false, QString() };
    QTest::newRow("files") << Call([](NativeUtils &n) { n.displayFilePicker(); })
                           << QByteArray(SIGNAL(filePickerFinished(bool, QStringList)))
                           << QVariantList { false, QStringList() };
}

void TestNativeDialogsNoWidgets::answersAsCancelled()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, signal);
    QFETCH(QVariantList, answer);

    NativeUtils nativeUtils(nullptr);
    QSignalSpy spy(&nativeUtils, signal.constData());
    // Has to be set before the call. An expected message that never comes fails the test, so this
    // checks the warning as well as silencing it.
    QTest::ignoreMessage(QtWarningMsg,
                         "NativeUtils: native dialogs need a QApplication; answering as cancelled");
    call(nativeUtils);
    // No event loop runs between the call and this line, so the signal has to be emitted inside
    // the call.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0), answer);
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    TestNativeDialogsNoWidgets test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nativedialogsnowidgets.moc"
