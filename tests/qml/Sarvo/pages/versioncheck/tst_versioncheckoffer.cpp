// The version-check dialog's offer: a newer release for this platform is offered in the
// desktop's own message box, and its address is handed to the desktop only on consent.
#include "sarvoapplication.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Records the URLs the desktop was asked to open instead of opening them.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

// Answers the first message box that comes up modal, from inside its own event loop as a
// user would, and remembers what it showed.
class BoxAnswerer : public QObject
{
    Q_OBJECT

public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer) : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::poll);
        m_timer.start(5);
    }

    bool shown = false;
    QString text;
    QString informativeText;

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        m_timer.stop();
        shown = true;
        text = box->text();
        informativeText = box->informativeText();
        QAbstractButton *button = box->button(m_answer);
        if (button)
            button->click();
        else
            box->done(QMessageBox::Cancel);
    }

    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

} // namespace

class TestVersionCheckOffer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_application = new SarvoApplication(this);
        m_application->initialize(&m_engine);
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_catcher, "open");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    void init() { m_catcher.urls.clear(); }

    void offer_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("opened");

        const QString newer = QStringLiteral(
                "latestVersionCodeLinux: 2; updateUrlLinux: \"https://updates.example.invalid/"
                "linux\"; latestVersionCodeMac: 9; updateUrlMac: \"https://updates.example."
                "invalid/mac\"");
        QTest::newRow("newer, accepted")
                << newer << QMessageBox::Ok << true << "https://updates.example.invalid/linux";
        QTest::newRow("newer, declined") << newer << QMessageBox::Cancel << true << QString();
        QTest::newRow("same version")
                << QStringLiteral("latestVersionCodeLinux: 1; updateUrlLinux: "
                                  "\"https://updates.example.invalid/linux\"")
                << QMessageBox::Ok << false << QString();
        QTest::newRow("newer only elsewhere")
                << QStringLiteral("latestVersionCodeMac: 9; updateUrlMac: "
                                  "\"https://updates.example.invalid/mac\"")
                << QMessageBox::Ok << false << QString();
        QTest::newRow("newer without an address")
                << QStringLiteral("latestVersionCodeLinux: 2") << QMessageBox::Ok << false
                << QString();
    }

    void offer()
    {
        QFETCH(QString, settings);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, offered);
        QFETCH(QString, opened);

        // The check runs as the dialog completes, and the box's event loop runs inside it: by
        // the time the dialog exists, the offer has been made and answered.
        BoxAnswerer answerer(answer);
        QQmlComponent component(&m_engine);
        component.setData(QStringLiteral("import QtQuick\nimport Sarvo\n"
                                         "VersionCheckDialog { %1 }")
                                  .arg(settings)
                                  .toUtf8(),
                          QUrl("qrc:/versioncheck/offer.qml"));
        std::unique_ptr<QObject> dialog(component.create());
        QVERIFY2(dialog, qPrintable(component.errorString()));

        QCOMPARE(answerer.shown, offered);
        if (offered) {
            QCOMPARE(answerer.text, QStringLiteral("Update Available"));
            QCOMPARE(answerer.informativeText,
                     QStringLiteral("A new version is out! Update now?"));
        }
        QCOMPARE(m_catcher.urls,
                 opened.isEmpty() ? QList<QUrl>() : QList<QUrl> { QUrl(opened) });
        QVERIFY(!QApplication::activeModalWidget());
    }

private:
    QQmlEngine m_engine;
    SarvoApplication *m_application = nullptr;
    UrlCatcher m_catcher;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestVersionCheckOffer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_versioncheckoffer.moc"
