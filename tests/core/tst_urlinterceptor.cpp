/*
 * Checks which URL TundoUrlInterceptor::intercept() gives back when files with and without
 * selector variants lie in a temporary base directory. Each row names the files to create, the URL
 * to ask for and the URL expected. init() builds a fresh directory and selector before every row
 * and cleanup() deletes them, so no row sees the files of another.
 */
#include "tundourlinterceptor.h"

#include <QDir>
#include <QFile>
#include <QFileSelector>
#include <QTemporaryDir>
#include <QTest>

class TestUrlInterceptor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void intercept_data();
    void intercept();
    void withoutSelectorWarnsAndKeepsUrl();

private:
    void touch(const QString &relative);

    QTemporaryDir *m_base = nullptr;
    QFileSelector *m_selector = nullptr;
    TundoUrlInterceptor m_interceptor;
};

void TestUrlInterceptor::init()
{
    m_base = new QTemporaryDir;
    m_selector = new QFileSelector;
    m_selector->setExtraSelectors({ "hd2", "hd", "sd" });
    m_interceptor.setFileSelector(m_selector);
    // The base path is given as a URL with a closing slash; the expected values below show the
    // resource path joined straight to it.
    m_interceptor.setBasePath("file://" + m_base->path() + "/");
}

void TestUrlInterceptor::cleanup()
{
    // m_interceptor outlives both objects. The next init() hands it new ones before it is used
    // again.
    delete m_selector;
    delete m_base;
}

void TestUrlInterceptor::touch(const QString &relative)
{
    const QString path = m_base->filePath(relative);
    // Opening a file for writing does not create its directories, so they are made first. A check
    // that fails in here returns from touch() alone, not from the calling test.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestUrlInterceptor::intercept_data()
{
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");

    using I = QQmlAbstractUrlInterceptor;
    // A +hd2 variant lies on disk, yet the type QmldirFile keeps the URL as it is.
    QTest::newRow("qmldir unchanged")
            << QStringList { "qml/+hd2/qmldir", "qml/qmldir" } << "qrc:/qml/qmldir"
            << int(I::QmldirFile) << "qrc:/qml/qmldir";
    QTest::newRow("missing resource found on disk")
            << QStringList { "images/logo.png" } << "qrc:/images/logo.png" << int(I::UrlString)
            << "file://<base>/images/logo.png";
    QTest::newRow("disk stand-in then selector variant")
            << QStringList { "images/logo.png", "images/+hd2/logo.png" } << "qrc:/images/logo.png"
            << int(I::UrlString) << "file://<base>/images/+hd2/logo.png";
    QTest::newRow("existing resource wins") << QStringList { "images/present.txt" }
                                            << "qrc:/images/present.txt" << int(I::QmlFile)
                                            << "qrc:/images/present.txt";
    QTest::newRow("missing everywhere") << QStringList {} << "qrc:/images/none.png"
                                        << int(I::UrlString) << "qrc:/images/none.png";
    // Of the extra selectors hd2, hd and sd only hd has a file here, so its variant is chosen.
    QTest::newRow("file url goes only through the selector")
            << QStringList { "pics/a.png", "pics/+hd/a.png" } << "file://<base>/pics/a.png"
            << int(I::UrlString) << "file://<base>/pics/+hd/a.png";
}

void TestUrlInterceptor::intercept()
{
    QFETCH(QStringList, onDisk);
    QFETCH(QString, url);
    QFETCH(int, type);
    QFETCH(QString, expected);

    for (const QString &file : onDisk)
        touch(file);
    // Qt Test collects the rows before it calls init(), when the directory does not exist yet. The
    // rows therefore hold a placeholder that is filled in here.
    url.replace("<base>", m_base->path());
    expected.replace("<base>", m_base->path());
    QCOMPARE(m_interceptor.intercept(QUrl(url), QQmlAbstractUrlInterceptor::DataType(type)),
             QUrl(expected));
}

void TestUrlInterceptor::withoutSelectorWarnsAndKeepsUrl()
{
    touch("images/logo.png");
    TundoUrlInterceptor bare;
    bare.setBasePath("file://" + m_base->path() + "/");
    // ignoreMessage() also makes the test fail when no such warning comes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^TDUrlInterceptor: m_fileSelector is null, cannot "
                                            "change url path .*, modified path: .*logo.png"));
    QCOMPARE(bare.intercept(QUrl("qrc:/images/logo.png"), QQmlAbstractUrlInterceptor::UrlString),
             QUrl("qrc:/images/logo.png"));

    TundoUrlInterceptor noBase;
    // With a selector but no base path, the missing resource is not looked for on disk and the URL
    // comes back unchanged.
    noBase.setFileSelector(m_selector);
    QCOMPARE(noBase.intercept(QUrl("qrc:/images/logo.png"), QQmlAbstractUrlInterceptor::UrlString),
             QUrl("qrc:/images/logo.png"));
}

QTEST_GUILESS_MAIN(TestUrlInterceptor)
#include "tst_urlinterceptor.moc"
