/*
 * Tests a QML item that downloads a single file or a zip package, and the extractor behind it,
 * against a local HTTP server. Some slots declare the item as QML text, run a download and compare
 * signals, state and the listing of the packages folder; others call the extractor directly on
 * archives built in a scratch folder. One engine and one application object serve the whole run.
 * The server, the scratch folder and the packages folder start anew for each row, and cleanup
 * destroys the item before init replaces the server it talks to.
 */
#include "downloadableresourceitem.h"
#include "downloadserver.h"
#include "packageextractor.h"
#include "sarvoapplication.h"
#include "stalelock.h"
#include "testzip.h"
#include "tundofileutils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrlQuery>

#include <csignal>
#include <memory>

#include <sys/resource.h>

namespace {

// Filled by recordMessage while requestToken has it installed; init empties it before each row.
QStringList g_messages;
// The handler that was in place before recordMessage. Messages are passed on to it, so that QtTest
// still sees the warnings it expects or forbids.
QtMessageHandler g_previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_messages.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name. QtTest runs that
// slot once per row, with init and cleanup around each run.
class TestDownloadableResource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void registeredTypes();
    void storagePathIsBuiltAtCompletion_data();
    void storagePathIsBuiltAtCompletion();
    void explicitStoragePathIsKept();
    void laterSourceChangeKeepsPath();
    void existingPackageIsAvailableAtCompletion();
    void downloadsAndExtractsPackage();
    void singleFileDownload();
    void requestToken_data();
    void requestToken();
    void headerParameters_data();
    void headerParameters();
    void failures_data();
    void failures();
    void cancelDownload();
    void cancelExtraction();
    void destroyedDuringExtraction();
    void twoItemsOfOneSource_data();
    void twoItemsOfOneSource();
    void singleFileAppearsWhole();
    void leftoversOfAnAttemptCutShort_data();
    void leftoversOfAnAttemptCutShort();
    void workOfAnotherAttemptStays_data();
    void workOfAnotherAttemptStays();
    void lookAlikesOfTheUserStay_data();
    void lookAlikesOfTheUserStay();
    void downloadOnlyWhenUnavailable();
    void emptySourceWarns();
    void settersRefusedWhileBusy_data();
    void settersRefusedWhileBusy();
    void removePackage_data();
    void removePackage();
    void withoutFileUtils_data();
    void withoutFileUtils();
    void downloadProgress();
    void linkedDirectoryInsidePackage_data();
    void linkedDirectoryInsidePackage();
    void linkedDirectoryAppearsDuringDownload_data();
    void linkedDirectoryAppearsDuringDownload();
    void extractionLimits_data();
    void extractionLimits();
    void bestCompressedEntryExtracts();
    void boundedEntryNames_data();
    void boundedEntryNames();
    void shortWriteFailsExtraction_data();
    void shortWriteFailsExtraction();
    void limitsReachTheExtraction();
    void tooLargeDownloadLeavesNothing_data();
    void tooLargeDownloadLeavesNothing();
    void maximumSizeFromScript_data();
    void maximumSizeFromScript();
    void hostileEntries_data();
    void hostileEntries();

private:
    DownloadableResourceItem *create(const QString &body, QQmlEngine *engine = nullptr);
    int runDownload(DownloadableResourceItem *item);
    QByteArray fourEntryZip();
    QString packagesRoot() const;

    SarvoApplication *m_application = nullptr;
    QQmlEngine *m_engine = nullptr;
    // Points to the object behind the engine's fileUtils context property; this class does not own
    // it.
    TundoFileUtils *m_fileUtils = nullptr;
    QScopedPointer<DownloadServer> m_server;
    QScopedPointer<QTemporaryDir> m_scratch;
    // Owns the item that create() made last. Declared last, it is destroyed before the scratch
    // folder and the server, and also before the engine, which goes later as a child object.
    QScopedPointer<QObject> m_item;
};

void TestDownloadableResource::initTestCase()
{
    m_engine = new QQmlEngine(this);
    m_application = new SarvoApplication(this);
    // Start-up resets the message handler; the test's own must keep catching warnings.
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    // The application sets up the shared engine here, before the helper is looked up in its root
    // context and before a component is compiled with the Sarvo import.
    m_application->initialize(m_engine);
    qInstallMessageHandler(testHandler);
    m_fileUtils = qobject_cast<TundoFileUtils *>(
        m_engine->rootContext()->contextProperty(QStringLiteral("fileUtils")).value<QObject *>());
    // If this check fails, QtTest runs none of the test functions, so they can use m_fileUtils
    // without testing it again.
    QVERIFY(m_fileUtils);
}

void TestDownloadableResource::init()
{
    g_messages.clear();
    // A new server has no routes and no recorded requests, so counts of requests start at zero in
    // each row.
    m_server.reset(new DownloadServer);
    QVERIFY(m_server->start());
    m_scratch.reset(new QTemporaryDir);
    // The packages folder lies in the application's data location and outlasts the process.
    // Anything left by an earlier row or run would make an item of the same name available at
    // completion and upset the exact listings.
    QDir(packagesRoot()).removeRecursively();
}

// Runs after a failed row too, so an item that is still downloading is gone before the next init
// replaces its server.
void TestDownloadableResource::cleanup() { m_item.reset(); }

QString TestDownloadableResource::packagesRoot() const
{
    // Where the tests expect a resource when the item is given no storagePath of its own. The name
    // of the resource is added below this folder.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/_packages");
}

// Declares an item with the given body in the shared engine, or in another one if given. Broken
// QML prints its errors, leaves m_item empty and returns null, which is why callers check the
// result.
DownloadableResourceItem *TestDownloadableResource::create(const QString &body, QQmlEngine *engine)
{
    QQmlComponent component(engine ? engine : m_engine);
    // The body stands on lines of its own, so it can hold line breaks and even a function, as
    // maximumSizeFromScript uses it.
    component.setData(("import Sarvo 4.0\nDownloadableResource {\n" + body + "\n}\n").toUtf8(),
                      QUrl());
    QObject *object = component.create();
    if (!object)
        qWarning() << component.errorString();
    // The new item is complete before this destroys the previous one. Pointers from an earlier
    // call are invalid afterwards, so a slot that needs two items at once builds one of them by
    // hand.
    m_item.reset(object);
    return qobject_cast<DownloadableResourceItem *>(object);
}

// Starts a download and returns the error code of its downloadFinished signal. A return of -1
// means that no signal came within ten seconds, -2 that more than one came; neither is meant to
// match an expected error.
int TestDownloadableResource::runDownload(DownloadableResourceItem *item)
{
    QSignalSpy finished(item, &DownloadableResourceItem::downloadFinished);
    item->download();
    // The signal may already have come inside download(). Calling wait() then would sit out the
    // full ten seconds for a second one, so the spy is looked at first.
    if (finished.isEmpty() && !finished.wait(10000))
        return -1;
    return finished.count() == 1 ? finished.first().first().toInt() : -2;
}

QByteArray TestDownloadableResource::fourEntryZip()
{
    // Four entries with 0 + 5 + 5 + 20000 = 20010 bytes; the progress steps and the limit tests
    // count on these numbers. dir/sub has no entry of its own, so the extractor must create it
    // from the file's path. The archive also stays in the scratch folder as four.zip, from where
    // extractionLimits unpacks it.
    return TestZip::build({ { "dir/", {} },
                            { "dir/a.txt", "alpha" },
                            { "b.txt", "bravo" },
                            { "dir/sub/c.txt", QByteArray(20000, 'c') } },
                          m_scratch->filePath(QStringLiteral("four.zip")));
}

void TestDownloadableResource::registeredTypes()
{
    DownloadableResourceItem *item = create(QString());
    QVERIFY(item);
    // The maximum is a script value, so it is compared as a double. 2 to the power of 30 is exact
    // in that type.
    QCOMPARE(item->maximumSize().toNumber(), double(qint64(1) << 30));
    QQmlComponent socket(m_engine);
    socket.setData("import Sarvo 4.0\nWebSocket {}\n", QUrl());
    QScopedPointer<QObject> object(socket.create());
    QVERIFY2(object, qPrintable(socket.errorString()));
    // The class name shows that WebSocket from the Sarvo import is the QML type of Qt's own web
    // socket module.
    QCOMPARE(QByteArray(object->metaObject()->className()), QByteArray("QQmlWebSocket"));
}

void TestDownloadableResource::storagePathIsBuiltAtCompletion_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QString>("name");
    // Just the text of this URL matters. No row starts a download, so nothing has to listen on the
    // port.
    const QString source = QStringLiteral("http://127.0.0.1:1/pack.zip");
    // Without a storage name the resource is called after the source's hash, written in decimal.
    // The fixed seed 0 leaves out Qt's per-process random seed, so a later run can arrive at the
    // same name and find the package again.
    const QString hash = QString::number(quint64(qHash(source, 0)));
    QTest::newRow("named") << QStringLiteral("storageName: \"levels\"; source: \"%1\"").arg(source)
                           << QStringLiteral("levels");
    QTest::newRow("hash of source") << QStringLiteral("source: \"%1\"").arg(source) << hash;
    // Declared before the source: the path still comes from the source, built at completion.
    QTest::newRow("location before source")
        << QStringLiteral("storageLocation: FileUtils.AppDataLocation; source: \"%1\"").arg(source)
        << hash;
}

void TestDownloadableResource::storagePathIsBuiltAtCompletion()
{
    QFETCH(QString, declaration);
    QFETCH(QString, name);
    DownloadableResourceItem *item = create(declaration);
    QVERIFY(item);
    QCOMPARE(item->storagePath(), QUrl::fromLocalFile(packagesRoot() + QLatin1Char('/') + name));
    QCOMPARE(item->status(), DownloadableResourceItem::UnAvailable);
    QCOMPARE(item->statusText(), QStringLiteral("UnAvailable"));
    QCOMPARE(item->available(), false);
    QCOMPARE(item->progress(), 0);
    QCOMPARE(item->storageLocationDisplayName(),
             QStandardPaths::displayName(QStandardPaths::AppDataLocation));

    // Two items of one source share one package.
    QQmlComponent second(m_engine);
    second.setData(("import Sarvo 4.0\nDownloadableResource {" + declaration + "}\n").toUtf8(),
                   QUrl());
    // Built by hand because create() would destroy the first item, whose path is still compared
    // below.
    QScopedPointer<QObject> other(second.create());
    QCOMPARE(other->property("storagePath").toUrl(), item->storagePath());
}

void TestDownloadableResource::explicitStoragePathIsKept()
{
    const QString path = m_scratch->filePath(QStringLiteral("mine"));
    // The declaration names a storagePath and a storageName together, to show which of the two
    // wins.
    DownloadableResourceItem *item = create(
        QStringLiteral("storagePath: \"%1\"; storageName: \"ignored\"; source: \"http://x/\"")
            .arg(path));
    QVERIFY(item);
    // The plain path is read back as a file URL, with neither the packages folder nor the storage
    // name added to it.
    QCOMPARE(item->storagePath(), QUrl(QStringLiteral("file://") + path));

    // A storage setting changed afterwards builds it anew.
    QSignalSpy pathSpy(item, &DownloadableResourceItem::storagePathChanged);
    QSignalSpy nameSpy(item, &DownloadableResourceItem::storageNameChanged);
    item->setStorageName(QStringLiteral("fresh"));
    QCOMPARE(item->storagePath(), QUrl::fromLocalFile(packagesRoot() + QStringLiteral("/fresh")));
    // One setter call gives one signal for the name and one for the path that was rebuilt from it.
    QCOMPARE(pathSpy.count(), 1);
    QCOMPARE(nameSpy.count(), 1);
}

void TestDownloadableResource::laterSourceChangeKeepsPath()
{
    DownloadableResourceItem *item = create(QStringLiteral("source: \"http://one/\""));
    QVERIFY(item);
    const QUrl path = item->storagePath();
    QSignalSpy sourceSpy(item, &DownloadableResourceItem::sourceChanged);
    item->setSource(QUrl(QStringLiteral("http://two/")));
    QCOMPARE(sourceSpy.count(), 1);
    // With no storage name the path came from the hash of the first source at completion. A new
    // source alone does not derive it again, so the item keeps pointing at the same place on disk.
    QCOMPARE(item->storagePath(), path);
}

void TestDownloadableResource::existingPackageIsAvailableAtCompletion()
{
    // The folder is empty: its existence alone makes the package available, and nothing looks at
    // its contents. This is why a half-unpacked folder must not stay at the storage path.
    QVERIFY(QDir().mkpath(packagesRoot() + QStringLiteral("/ready")));
    DownloadableResourceItem *item = create(QStringLiteral("storageName: \"ready\"; source: \"%1\"")
                                                .arg(m_server->url(QStringLiteral("/p.zip"))));
    QVERIFY(item);
    QCOMPARE(item->status(), DownloadableResourceItem::Available);
    QCOMPARE(item->statusText(), QStringLiteral("Available"));
    QCOMPARE(item->available(), true);
    QCOMPARE(item->progress(), 100);
    // An existing package joins the search paths at completion, with a trailing slash, so relative
    // URLs can resolve into it without a download.
    QVERIFY(m_fileUtils->searchPaths().contains(packagesRoot() + QStringLiteral("/ready/")));

    QSignalSpy started(item, &DownloadableResourceItem::downloadStarted);
    QSignalSpy status(item, &DownloadableResourceItem::statusChanged);
    item->download();
    // No signal is expected, so there is nothing to wait for. The short wait gives a wrongly
    // started download a chance to show itself.
    QTest::qWait(20);
    QCOMPARE(started.count(), 0);
    QCOMPARE(status.count(), 0);
    QVERIFY(m_server->requests().isEmpty());
}

void TestDownloadableResource::downloadsAndExtractsPackage()
{
    m_server->serve(QStringLiteral("/p.zip"), fourEntryZip());
    DownloadableResourceItem *item = create(QStringLiteral("storageName: \"four\"; source: \"%1\"")
                                                .arg(m_server->url(QStringLiteral("/p.zip"))));
    QVERIFY(item);
    // All signals write into one list, because separate spies would show their counts but not
    // their order.
    QStringList events;
    connect(item, &DownloadableResourceItem::downloadStarted, this,
            [&]() { events << QStringLiteral("started"); });
    connect(item, &DownloadableResourceItem::statusChanged, this,
            [&]() { events << QStringLiteral("status ") + item->statusText(); });
    connect(item, &DownloadableResourceItem::extractionProgressChanged, this,
            [&](int percent) { events << QStringLiteral("extract %1").arg(percent); });
    connect(item, &DownloadableResourceItem::extractFinished, this,
            [&](bool ok) { events << QStringLiteral("extracted %1").arg(ok); });
    connect(item, &DownloadableResourceItem::availableChanged, this,
            [&]() { events << QStringLiteral("available %1").arg(item->available()); });
    connect(item, &DownloadableResourceItem::downloadFinished, this,
            [&](int error) { events << QStringLiteral("finished %1").arg(error); });
    QSignalSpy progress(item, &DownloadableResourceItem::progressChanged);

    QCOMPARE(runDownload(item), int(DownloadableResourceItem::NoError));
    // Four entries give steps of 25: 0, 25, 50 and 75, with one more 0 ahead of them. No 100 is
    // among them; the end is told by extractFinished, and progress() then reads 100.
    // downloadFinished comes last, so its handlers already find the item available.
    const QStringList expected {
        QStringLiteral("started"),           QStringLiteral("status Downloading"),
        QStringLiteral("status Extracting"), QStringLiteral("extract 0"),
        QStringLiteral("extract 0"),         QStringLiteral("extract 25"),
        QStringLiteral("extract 50"),        QStringLiteral("extract 75"),
        QStringLiteral("extracted 1"),       QStringLiteral("status Available"),
        QStringLiteral("available 1"),       QStringLiteral("finished 0")
    };
    QCOMPARE(events, expected);
    QCOMPARE(item->progress(), 100);

    const QString package = packagesRoot() + QStringLiteral("/four");
    QVERIFY(QFileInfo(package + QStringLiteral("/dir")).isDir());
    QCOMPARE(m_fileUtils->readFile(package + QStringLiteral("/dir/a.txt")),
             QStringLiteral("alpha"));
    QCOMPARE(m_fileUtils->readFile(package + QStringLiteral("/b.txt")), QStringLiteral("bravo"));
    QCOMPARE(QFileInfo(package + QStringLiteral("/dir/sub/c.txt")).size(), 20000);
    QVERIFY(!QFile::exists(package + QStringLiteral(".zip")));

    // Relative URLs now resolve into the package.
    QCOMPARE(m_fileUtils->getMultiPathUrl(QUrl(QStringLiteral("dir/a.txt"))),
             QUrl(QStringLiteral("file://") + package + QStringLiteral("/dir/a.txt")));
    // The URL is put together from the package path and the given name. The file does not exist,
    // so this shows that existence is not checked.
    QCOMPARE(item->getExtractedFileUrl(QStringLiteral("not/there.png")),
             QUrl(QStringLiteral("file://") + package + QStringLiteral("/not/there.png")));
}

void TestDownloadableResource::singleFileDownload()
{
    m_server->serve(QStringLiteral("/song.ogg"), QByteArray(3000, 's'));
    DownloadableResourceItem *item
        = create(QStringLiteral("storageName: \"song.ogg\"; extractAsPackage: false; "
                                "source: \"%1\"")
                     .arg(m_server->url(QStringLiteral("/song.ogg"))));
    QVERIFY(item);
    QSignalSpy extracted(item, &DownloadableResourceItem::extractFinished);
    QCOMPARE(runDownload(item), int(DownloadableResourceItem::NoError));
    // A single file becomes available without an extraction, so extractFinished stays silent.
    QCOMPARE(extracted.count(), 0);
    QCOMPARE(item->status(), DownloadableResourceItem::Available);
    QCOMPARE(QFileInfo(packagesRoot() + QStringLiteral("/song.ogg")).size(), 3000);

    // ignoreMessage does more than hide a warning: the slot fails if the message does not come.
    // The same holds wherever it is used in these tests.
    QTest::ignoreMessage(QtWarningMsg,
                         "DownloadableResource: getExtractedFilePath() can only be used if "
                         "extractAsPackage is true.");
    // Inside a single file there is no path to point to, so the answer is an empty URL.
    QCOMPARE(item->getExtractedFileUrl(QStringLiteral("x")), QUrl());
}

void TestDownloadableResource::requestToken_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("sourceQuery");
    QTest::newRow("no secret") << QString() << QString();
    QTest::newRow("secret") << QStringLiteral("s3cr3t") << QString();
    // The source brings a parameter of its own, which must survive when timestamp and token are
    // added.
    QTest::newRow("secret, source with query") << QStringLiteral("s3cr3t") << QStringLiteral("v=2");
}

void TestDownloadableResource::requestToken()
{
    QFETCH(QString, secret);
    QFETCH(QString, sourceQuery);
    m_server->serve(QStringLiteral("/t.bin"), "payload");
    QString source = m_server->url(QStringLiteral("/t.bin"));
    if (!sourceQuery.isEmpty())
        source += QLatin1Char('?') + sourceQuery;
    DownloadableResourceItem *item
        = create(QStringLiteral("extractAsPackage: false; storageName: \"t.bin\"; source: \"%1\"")
                     .arg(source));
    QVERIFY(item);
    item->setSecret(secret);
    g_messages.clear();
    // The recorder is in place just around the download, so the list holds what was logged while
    // the token was made and sent. The handler goes back before the first comparison, which may
    // leave the slot early.
    g_previousHandler = qInstallMessageHandler(recordMessage);
    const int error = runDownload(item);
    qInstallMessageHandler(g_previousHandler);
    QCOMPARE(error, int(DownloadableResourceItem::NoError));

    const QList<QVariantMap> requests = m_server->requestsTo(QStringLiteral("/t.bin"));
    QCOMPARE(requests.size(), 1);
    const QUrlQuery query(requests.first().value(QStringLiteral("query")).toString());
    if (secret.isEmpty()) {
        // Without a secret the query reaches the server as the source had it, with no timestamp or
        // token added.
        QCOMPARE(query.toString(), sourceQuery);
        return;
    }
    if (!sourceQuery.isEmpty())
        QCOMPARE(query.queryItemValue(QStringLiteral("v")), QStringLiteral("2"));
    const QString timestamp = query.queryItemValue(QStringLiteral("timestamp"));
    // A missing or unreadable timestamp converts to 0 and fails here. The bound is a number of
    // seconds since 1970 that a correctly set clock has already passed.
    QVERIFY(timestamp.toLongLong() > 1600000000);
    // The test computes the token anew from the timestamp the server received: a fixed prefix, the
    // secret and the timestamp, joined by colons and hashed with SHA-1. The 20 bytes of the hash
    // are written as 40 hexadecimal digits.
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash(("net.example.packages:" + secret + ":" + timestamp).toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex());
    const QString token = query.queryItemValue(QStringLiteral("token"));
    QCOMPARE(token, expected);
    QCOMPARE(token.size(), 40);
    // Neither the secret nor the token made from it may turn up in a log line, for instance
    // through a logged request URL.
    for (const QString &message : std::as_const(g_messages)) {
        QVERIFY2(!message.contains(secret) && !message.contains(token), qPrintable(message));
    }
}

void TestDownloadableResource::headerParameters_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QVariantMap>("expected");
    // The number 5 must go out as the text 5. The names are expected in lower case, the form in
    // which the recorded request is searched.
    QTest::newRow("map") << QStringLiteral("headerParameters: ({\"X-Api-Key\": \"k1\", "
                                           "\"X-Count\": 5})")
                         << QVariantMap { { QStringLiteral("x-api-key"), QStringLiteral("k1") },
                                          { QStringLiteral("x-count"), QStringLiteral("5") } };
    // A string in place of a map adds no header, and the download still has to succeed.
    QTest::newRow("not a map") << QStringLiteral("headerParameters: \"X-Api-Key: k1\"")
                               << QVariantMap();
    QTest::newRow("undefined") << QString() << QVariantMap();
}

void TestDownloadableResource::headerParameters()
{
    QFETCH(QString, declaration);
    QFETCH(QVariantMap, expected);
    m_server->serve(QStringLiteral("/h.bin"), "payload");
    DownloadableResourceItem *item
        = create(QStringLiteral("extractAsPackage: false; storageName: \"h.bin\"; "
                                "source: \"%1\"\n%2")
                     .arg(m_server->url(QStringLiteral("/h.bin")), declaration));
    QVERIFY(item);
    QCOMPARE(runDownload(item), int(DownloadableResourceItem::NoError));
    const QVariantMap headers = m_server->requestsTo(QStringLiteral("/h.bin"))
                                    .value(0)
                                    .value(QStringLiteral("headers"))
                                    .toMap();
    // Goes through the expected headers and no others, since the request also carries those that
    // Qt's network classes add by themselves.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(headers.value(it.key()), it.value());
    // Covers the rows that expect nothing: no X-Api-Key header may have been made out of the
    // string.
    QVERIFY(!headers.contains(QStringLiteral("x-api-key")) || !expected.isEmpty());
}

void TestDownloadableResource::failures_data()
{
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("warning");

    // QtTest calls a data function before init, so m_scratch cannot be used here. The archives are
    // returned as bytes, and the temporary folder may vanish at the end of this function.
    QTemporaryDir dir;
    const QString scratch = dir.filePath(QStringLiteral("x.zip"));
    const int extraction = DownloadableResourceItem::FileExtractionError;

    QTest::newRow("404") << 404 << QByteArray() << int(DownloadableResourceItem::NetworkError)
                         << QString();
    QTest::newRow("500") << 500 << QByteArray() << int(DownloadableResourceItem::NetworkError)
                         << QString();
    // 401 and 403 have an error code of their own, so a script can tell a refused request from
    // other network trouble such as 404 or 500.
    QTest::newRow("401") << 401 << QByteArray() << int(DownloadableResourceItem::UnauthorizedError)
                         << QString();
    QTest::newRow("403") << 403 << QByteArray() << int(DownloadableResourceItem::UnauthorizedError)
                         << QString();
    QTest::newRow("not a zip") << 200 << QByteArray("this is no archive") << extraction
                               << QStringLiteral("Zip file can't be opened:");
    const QByteArray good = TestZip::build({ { "a.txt", QByteArray(5000, 'a') } }, scratch);
    // A zip file has its central directory at the end. Cutting off the second half removes it, so
    // opening fails before an entry is looked at.
    QTest::newRow("truncated zip") << 200 << good.left(good.size() / 2) << extraction
                                   << QStringLiteral("Zip file can't be opened:");
    // The entry is stored, so its 64 bytes appear in the archive as they are and can be found.
    // Changing one of them leaves the headers intact and breaks just the checksum.
    QByteArray damaged
        = TestZip::build({ { "plain.txt", QByteArray(64, 'p'), false, true } }, scratch);
    damaged[damaged.indexOf(QByteArray(64, 'p')) + 10] = 'X';
    QTest::newRow("damaged entry")
        << 200 << damaged << extraction
        << QStringLiteral("Can not read zip file plain.txt error code is");
    // minizip checks the checksum only of an entry read to its declared end.
    const QByteArray stored
        = TestZip::build({ { "plain.txt", QByteArray(64, 'p'), false, true } }, scratch);
    // 64 bytes are there and 100 are declared, so the data ends before the declared size is
    // reached.
    QTest::newRow("stored entry shorter than declared")
        << 200 << TestZip::withDeclaredSize(stored, 100) << extraction
        << QStringLiteral("Can not read zip file plain.txt entry ends before its declared size");
    // The deflated twin of the row above: 5000 bytes unpack from an entry that declares 6000.
    QTest::newRow("deflated entry shorter than declared")
        << 200 << TestZip::withDeclaredSize(good, 6000) << extraction
        << QStringLiteral("Can not read zip file a.txt entry ends before its declared size");
    // Declares one byte more than 1032 times the compressed size, the default ratio limit and
    // about the best that deflate can do. With 20 compressed bytes, for example, that would be 20
    // * 1032 + 1 = 20641.
    QTest::newRow("forged compression ratio")
        << 200 << TestZip::withDeclaredSize(good, TestZip::compressedSize(good) * 1032 + 1)
        << extraction << QStringLiteral("Entry is compressed beyond the allowed ratio: a.txt");
    // Four ways to point outside the package: straight up, up through a folder, up with
    // backslashes, and an absolute path.
    const char *escapes[] = { "../evil.txt", "a/../../evil.txt", "..\\evil.txt", "/tmp/evil.txt" };
    for (const char *name : escapes) {
        // A harmless entry comes first, so the extraction already has something on disk when the
        // second name is refused. The failure has to take that away as well.
        QTest::newRow(name) << 200
                            << TestZip::build({ { "fine.txt", "ok" }, { name, "evil" } }, scratch)
                            << extraction << QStringLiteral("Can not open destination file");
    }
    // For a symbolic link entry the data is the path the link points to. The extractor must refuse
    // it and not create the link.
    QTest::newRow("symbolic link")
        << 200 << TestZip::build({ { "link", "/etc/passwd", true } }, scratch) << extraction
        << QStringLiteral("Can not open destination file");
}

void TestDownloadableResource::failures()
{
    QFETCH(int, httpStatus);
    QFETCH(QByteArray, body);
    QFETCH(int, error);
    QFETCH(QString, warning);
    if (httpStatus == 200)
        m_server->serve(QStringLiteral("/f.zip"), body);
    else
        m_server->serveStatus(QStringLiteral("/f.zip"), httpStatus);
    DownloadableResourceItem *item = create(QStringLiteral("storageName: \"f\"; source: \"%1\"")
                                                .arg(m_server->url(QStringLiteral("/f.zip"))));
    QVERIFY(item);
    // Rows without a warning text are network failures, which the item reports by its error code
    // alone; a warning of its own would fail them. The extraction rows must log their text right
    // at the start of the message, behind the common prefix.
    if (warning.isEmpty())
        QTest::failOnWarning(QRegularExpression(QStringLiteral("DownloadableResource")));
    else
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^DownloadableResource: ")
                                                + QRegularExpression::escape(warning)));
    QSignalSpy extracted(item, &DownloadableResourceItem::extractFinished);
    QCOMPARE(runDownload(item), error);
    QCOMPARE(item->status(), DownloadableResourceItem::UnAvailable);
    QCOMPARE(item->available(), false);
    QCOMPARE(item->progress(), 0);
    if (error == DownloadableResourceItem::FileExtractionError) {
        // An extraction that fails is still reported as finished, once and with false, in addition
        // to the error of downloadFinished.
        QCOMPARE(extracted.count(), 1);
        QCOMPARE(extracted.first().first().toBool(), false);
    }
    // Looks for the package folder and the archive under their plain names. A folder left here
    // would count as an available package for the next item of that name.
    QVERIFY(!QFile::exists(packagesRoot() + QStringLiteral("/f")));
    QVERIFY(!QFile::exists(packagesRoot() + QStringLiteral("/f.zip")));
    // Nothing landed beside or above the package directory.
    QVERIFY(!QFile::exists(packagesRoot() + QStringLiteral("/evil.txt")));
    QVERIFY(!QFile::exists(packagesRoot() + QStringLiteral("/../evil.txt")));
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/evil.txt")));
    QVERIFY(!QFileInfo(packagesRoot() + QStringLiteral("/f/link")).isSymLink());
}

void TestDownloadableResource::cancelDownload()
{
    // The server sends half of the 200000 bytes and then holds the connection, so the cancel is
    // sure to fall into the middle of the download.
    m_server->hang(QStringLiteral("/slow.zip"), QByteArray(200000, 'z'));
    DownloadableResourceItem *item = create(QStringLiteral("storageName: \"slow\"; source: \"%1\"")
                                                .arg(m_server->url(QStringLiteral("/slow.zip"))));
    QVERIFY(item);
    QSignalSpy finished(item, &DownloadableResourceItem::downloadFinished);
    item->download();
    // The status has changed by the time download() returns, with no pass through the event loop.
    QCOMPARE(item->status(), DownloadableResourceItem::Downloading);
    // The archive arrives beside the package, under a name of the download's own.
    const auto archiveSize = [this]() {
        // The star stands for the part of the name that belongs to this one download. Unless
        // exactly one such file exists the size counts as 0, so the wait below goes on.
        const QFileInfoList archives
            = QDir(packagesRoot())
                  .entryInfoList({ QStringLiteral("slow.*.zip.partial") }, QDir::Files);
        return archives.size() == 1 ? archives.first().size() : qint64(0);
    };
    // Waits until bytes have reached the disk, since otherwise the cancel would have nothing to
    // clean up and the empty listing would prove little.
    QTRY_VERIFY(archiveSize() > 0);
    item->cancel();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(),
             int(DownloadableResourceItem::DownloadCancelledError));
    QCOMPARE(item->status(), DownloadableResourceItem::UnAvailable);
    // The whole folder must be empty, which covers the partial archive as well as any other helper
    // file of the download.
    QCOMPARE(QDir(packagesRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void TestDownloadableResource::cancelExtraction()
{
    m_server->serve(QStringLiteral("/p.zip"), fourEntryZip());
    DownloadableResourceItem *item
        = create(QStringLiteral("storageName: \"cancelled\"; source: \"%1\"")
                     .arg(m_server->url(QStringLiteral("/p.zip"))));
    QVERIFY(item);
    // The cancel comes from inside the change to Extracting, the earliest moment at which a script
    // can ask for it.
    connect(item, &DownloadableResourceItem::statusChanged, this, [item]() {
        if (item->status() == DownloadableResourceItem::Extracting)
            item->cancel();
    });
    QSignalSpy extracted(item, &DownloadableResourceItem::extractFinished);
    // A cancel during the extraction ends as FileExtractionError. DownloadCancelledError is what
    // cancelDownload gets for the phase before it.
    QCOMPARE(runDownload(item), int(DownloadableResourceItem::FileExtractionError));
    QCOMPARE(extracted.count(), 1);
    QCOMPARE(extracted.first().first().toBool(), false);
    QVERIFY(!QFile::exists(packagesRoot() + QStringLiteral("/cancelled")));
    QVERIFY(!QFile::exists(packagesRoot() + QStringLiteral("/cancelled.zip")));
}

void TestDownloadableResource::destroyedDuringExtraction()
{
    QList<TestZip::Entry> entries;
    // With 200 files, a package that was stopped early cannot be mistaken for a whole one. The
    // count is checked again after the second download.
    for (int i = 0; i < 200; ++i)
        entries.append({ QByteArray("file") + QByteArray::number(i), QByteArray(4000, 'q') });
    m_server->serve(QStringLiteral("/many.zip"),
                    TestZip::build(entries, m_scratch->filePath(QStringLiteral("many.zip"))));
    DownloadableResourceItem *item = create(QStringLiteral("storageName: \"many\"; source: \"%1\"")
                                                .arg(m_server->url(QStringLiteral("/many.zip"))));
    QVERIFY(item);
    // The extraction is held after its first entry (the second report) until the item, going,
    // has told it to stop.
    QSemaphore underWay;
    // Atomic because the probe counts in the thread of the extraction while the test reads in its
    // own.
    std::atomic_int reports { 0 };
    // The probe refers to the semaphore and the counter on this slot's stack, so the extraction
    // must be over before the slot returns.
    item->setExtractionProbe([&](int, const std::atomic_bool &cancelled) {
        // Lets the first report pass and holds the extraction at the second. Later reports would
        // return at once but still raise the counter.
        if (++reports != 2)
            return;
        // Tells the test thread that the extraction is now held, so the item is not destroyed too
        // early or too late.
        underWay.release();
        while (!cancelled)
            QThread::yieldCurrentThread();
    });
    item->download();
    QTRY_COMPARE(underWay.available(), 1);
    // Destroying the item sets the flag that the probe is waiting for. If it did not, the loop in
    // the probe would never end.
    m_item.reset();
    // The count has stayed at the held report, so no further one came after the item was told to
    // stop.
    QCOMPARE(reports.load(), 2);
    // Reports the task had queued die with the item.
    QCoreApplication::sendPostedEvents();

    // What was unpacked so far is no package: the next item of that name, as at the next
    // start of the application, has none and fetches it whole.
    const QString package = packagesRoot() + QStringLiteral("/many");
    QVERIFY(!QFileInfo::exists(package));
    item = create(QStringLiteral("storageName: \"many\"; source: \"%1\"")
                          .arg(m_server->url(QStringLiteral("/many.zip"))));
    QVERIFY(item);
    QCOMPARE(item->status(), DownloadableResourceItem::UnAvailable);
    QCOMPARE(runDownload(item), int(DownloadableResourceItem::NoError));
    QCOMPARE(QDir(package).entryList(QDir::Files).size(), 200);
    // The package is the one thing left in the folder: neither attempt has left a partial or a
    // lock file behind.
    QCOMPARE(QDir(packagesRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList { QStringLiteral("many") });
}

void TestDownloadableResource::twoItemsOfOneSource_data()
{
    QTest::addColumn<bool>("package");
    QTest::newRow("package") << true;
    QTest::newRow("single file") << false;
}

// Two items of the same source share one storage path. Each writes under names of its own
// and removes only what it wrote: the second one starting while the first is under way
// takes nothing from it, and both end with the whole resource on disk.
void TestDownloadableResource::twoItemsOfOneSource()
{
    QFETCH(bool, package);
    // The single file is 300000 bytes long, so its half of 150000 is easy to tell apart from
    // nothing and from two halves.
    const QByteArray body = package ? fourEntryZip() : QByteArray(300000, 's');
    // Both requests hang on the same path. finishHanging then releases them one at a time, the
    // earliest first, which fixes the order in which the items finish.
    m_server->hang(QStringLiteral("/shared"), body);
    const QString declaration = QStringLiteral("extractAsPackage: %1; source: \"%2\"")
                                    .arg(package ? QStringLiteral("true") : QStringLiteral("false"),
                                         m_server->url(QStringLiteral("/shared")));
    QQmlComponent component(m_engine);
    component.setData(
        ("import Sarvo 4.0\nDownloadableResource {\n" + declaration + "\n}\n").toUtf8(), QUrl());
    // The first item has its own owner here, because the call of create() for the second one
    // replaces whatever m_item holds.
    const std::unique_ptr<QObject> firstObject(component.create());
    auto *first = qobject_cast<DownloadableResourceItem *>(firstObject.get());
    auto *second = create(declaration);
    QVERIFY(first && second);
    QCOMPARE(first->storagePath(), second->storagePath());
    // The storage path is a URL, while the file checks below need a plain path.
    const QString path
        = TundoFileUtils().getFilenameWithoutSchemeAndResourcePath(first->storagePath());

    QSignalSpy firstFinished(first, &DownloadableResourceItem::downloadFinished);
    QSignalSpy secondFinished(second, &DownloadableResourceItem::downloadFinished);
    // Half of each answer has arrived, under whatever name, before the other goes on: the
    // second's start takes nothing of the first's.
    const qint64 half = body.size() / 2;
    const auto onDisk = [this]() {
        // Adds up the plain files in the folder whatever their names are. Other small files may be
        // counted too, so the sums are compared with >= and not for equality.
        qint64 bytes = 0;
        const QFileInfoList files = QDir(packagesRoot()).entryInfoList(QDir::Files);
        for (const QFileInfo &file : files)
            bytes += file.size();
        return bytes;
    };
    first->download();
    QTRY_VERIFY(onDisk() >= half);
    second->download();
    // For the single file 150000 bytes lie there before and 300000 are needed now. Had the second
    // start removed or overwritten the first one's part, the sum would stay at 150000.
    QTRY_VERIFY2(onDisk() >= 2 * half, "what the first item had received is gone");

    // Releases the earliest connection, the first item's. The second is still halfway through when
    // the first puts its resource in place.
    QVERIFY(m_server->finishHanging(QStringLiteral("/shared")));
    QTRY_COMPARE(firstFinished.count(), 1);
    QCOMPARE(firstFinished.first().first().toInt(), int(DownloadableResourceItem::NoError));
    // The second item finishes when the resource already exists at the shared path. It must accept
    // that and end without an error too.
    QVERIFY(m_server->finishHanging(QStringLiteral("/shared")));
    QTRY_COMPARE(secondFinished.count(), 1);
    QCOMPARE(secondFinished.first().first().toInt(), int(DownloadableResourceItem::NoError));

    for (DownloadableResourceItem *item : { first, second }) {
        QCOMPARE(item->status(), DownloadableResourceItem::Available);
        QVERIFY(item->available());
    }
    if (package) {
        QCOMPARE(m_fileUtils->readFile(path + QStringLiteral("/dir/a.txt")),
                 QStringLiteral("alpha"));
        QCOMPARE(QFileInfo(path + QStringLiteral("/dir/sub/c.txt")).size(), qint64(20000));
    } else {
        QCOMPARE(QFileInfo(path).size(), qint64(body.size()));
    }
    // Only the shared resource remains, so both items have removed their own helper files.
    QCOMPARE(QDir(packagesRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList { QFileInfo(path).fileName() });
}

void TestDownloadableResource::singleFileAppearsWhole()
{
    m_server->hang(QStringLiteral("/half.ogg"), QByteArray(200000, 'h'));
    DownloadableResourceItem *item
        = create(QStringLiteral("storageName: \"half.ogg\"; extractAsPackage: false; "
                                "source: \"%1\"")
                     .arg(m_server->url(QStringLiteral("/half.ogg"))));
    QVERIFY(item);
    QSignalSpy finished(item, &DownloadableResourceItem::downloadFinished);
    item->download();
    // The half that the server sends has arrived, under whatever name.
    const auto arrived = [this]() {
        qint64 bytes = 0;
        const QFileInfoList files
            = QDir(packagesRoot()).entryInfoList({ QStringLiteral("*.partial") }, QDir::Files);
        for (const QFileInfo &file : files)
            bytes += file.size();
        return bytes;
    };
    // Half of 200000 bytes. Counting just the names that end in .partial keeps other files out of
    // the sum, so here equality can be asked for.
    QTRY_COMPARE(arrived(), qint64(100000));

    // Half a file at the storage path would be taken for the resource by the next item of
    // that name, as at the next start of the application.
    const QString path = packagesRoot() + QStringLiteral("/half.ogg");
    QVERIFY(!QFileInfo::exists(path));
    QQmlComponent component(m_engine);
    component.setData(QStringLiteral("import Sarvo 4.0\nDownloadableResource { storageName: "
                                     "\"half.ogg\"; extractAsPackage: false }\n")
                              .toUtf8(),
                      QUrl());
    // Built by hand, since create() would destroy the item whose download is under way. It needs
    // no source, because the storage name alone leads to the same path.
    QScopedPointer<QObject> second(component.create());
    QVERIFY(second);
    // The second item looks at the storage path at completion and must not take the other one's
    // partial file for the resource.
    QCOMPARE(second->property("available").toBool(), false);

    item->cancel();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(QDir(packagesRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void TestDownloadableResource::leftoversOfAnAttemptCutShort_data()
{
    QTest::addColumn<bool>("package");
    QTest::addColumn<bool>("leftoverIsDirectory");
    QTest::newRow("package, file left") << true << false;
    QTest::newRow("package, folder left") << true << true;
    QTest::newRow("single file, file left") << false << false;
    QTest::newRow("single file, folder left") << false << true;
}

// Whatever an earlier attempt left beside the storage path (the process ended in the middle)
// does not stand in the way of the next one.
void TestDownloadableResource::leftoversOfAnAttemptCutShort()
{
    QFETCH(bool, package);
    QFETCH(bool, leftoverIsDirectory);
    // This name is the storage name with the ending directly behind it, without the part in the
    // middle that tells one download from another.
    const QString leftover = packagesRoot() + QStringLiteral("/again.partial");
    if (leftoverIsDirectory) {
        // The folder gets a subfolder, so the test can tell at the end whether its contents were
        // left alone too.
        QVERIFY(QDir().mkpath(leftover + QStringLiteral("/old")));
    } else {
        QVERIFY(QDir().mkpath(packagesRoot()));
        QFile file(leftover);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half");
    }
    m_server->serve(QStringLiteral("/again"), package ? fourEntryZip() : QByteArray("whole"));
    DownloadableResourceItem *item
        = create(QStringLiteral("storageName: \"again\"; extractAsPackage: %1; source: \"%2\"")
                     .arg(package ? QStringLiteral("true") : QStringLiteral("false"),
                          m_server->url(QStringLiteral("/again"))));
    QVERIFY(item);
    // A leftover beside the storage path does not count as the resource, so the download is
    // allowed to start.
    QCOMPARE(item->status(), DownloadableResourceItem::UnAvailable);
    QCOMPARE(runDownload(item), int(DownloadableResourceItem::NoError));
    const QString path = packagesRoot() + QStringLiteral("/again");
    if (package)
        QCOMPARE(QFileInfo(path + QStringLiteral("/dir/sub/c.txt")).size(), qint64(20000));
    else
        QCOMPARE(m_fileUtils->readFile(path), QStringLiteral("whole"));
    // A file left there is what an attempt cut short wrote, and goes; a folder of that name
    // bears no sign of being one (it may be the user's), and stays as it was.
    const QStringList expected = leftoverIsDirectory
            ? QStringList { QStringLiteral("again"), QStringLiteral("again.partial") }
            : QStringList { QStringLiteral("again") };
    QCOMPARE(QDir(packagesRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), expected);
    if (leftoverIsDirectory)
        QVERIFY(QFileInfo(leftover + QStringLiteral("/old")).isDir());
}

void TestDownloadableResource::workOfAnotherAttemptStays_data()
{
    QTest::addColumn<bool>("package");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("otherName");
    // In the last three rows the storage name is a wildcard pattern that matches the other name:
    // pkg[12] matches pkg1, pkg? matches pkgA and levels* matches levels-2024. A search for
    // leftovers that took the name as a pattern would hit files of another resource.
    const struct
    {
        const char *tag;
        const char *name;
        const char *other;
    } names[] = { { "same name", "again", "again" },
                  { "letter case", "Report", "report" },
                  { "brackets", "pkg[12]", "pkg1" },
                  { "question mark", "pkg?", "pkgA" },
                  { "star", "levels*", "levels-2024" } };
    for (const bool package : { true, false }) {
        // Each of the five name pairs runs as a package and as a single file, which makes ten
        // rows.
        for (const auto &row : names) {
            QTest::addRow("%s, %s", package ? "package" : "single file", row.tag)
                << package << QString::fromLatin1(row.name) << QString::fromLatin1(row.other);
        }
    }
}

// What another attempt is writing (its lock is held, here by the test as by another
// process), on the same storage path or on another one whose name differs only in letter
// case or matches this one's as a wildcard pattern, is left alone. Once that attempt has gone
// without finishing (its lock is stale), the next attempt clears it away if it was on the
// same storage path, and only then.
void TestDownloadableResource::workOfAnotherAttemptStays()
{
    QFETCH(bool, package);
    QFETCH(QString, name);
    QFETCH(QString, otherName);
    QVERIFY(QDir().mkpath(packagesRoot()));
    // Follows the naming of an attempt: the storage name, then a part of its own, then the ending.
    // The lock file with the same beginning belongs to the work files created below.
    const QString other = packagesRoot() + QLatin1Char('/') + otherName + QStringLiteral(".0e4a");
    const QString lockPath = other + QStringLiteral(".lock");
    // Held through a pointer so that it can be released in the middle of the slot, when the other
    // attempt is meant to end.
    auto lock = std::make_unique<QLockFile>(lockPath);
    QVERIFY(lock->tryLock(0));
    // The two kinds of work an attempt has on disk: the resource being written, and the archive it
    // is unpacked from.
    const QStringList work { otherName + QStringLiteral(".0e4a.partial"),
                             otherName + QStringLiteral(".0e4a.zip.partial") };
    for (const QString &entry : work) {
        QFile file(packagesRoot() + QLatin1Char('/') + entry);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("being written");
    }
    m_server->serve(QStringLiteral("/again"), package ? fourEntryZip() : QByteArray("whole"));
    const QString declaration
        = QStringLiteral("storageName: \"%1\"; extractAsPackage: %2; source: \"%3\"")
              .arg(name, package ? QStringLiteral("true") : QStringLiteral("false"),
                   m_server->url(QStringLiteral("/again")));
    DownloadableResourceItem *item = create(declaration);
    QVERIFY(item);
    QCOMPARE(runDownload(item), int(DownloadableResourceItem::NoError));
    // The download adds the resource and takes nothing away. Sorting makes the list comparable
    // with the listing, which is ordered by name.
    QStringList expected = work + QStringList { name, otherName + QStringLiteral(".0e4a.lock") };
    expected.sort();
    QCOMPARE(QDir(packagesRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             expected);
    // 13 is the length of the text written above, so the files have been neither replaced nor
    // emptied.
    for (const QString &entry : work)
        QCOMPARE(QFileInfo(packagesRoot() + QLatin1Char('/') + entry).size(), qint64(13));

    // The real lock has to be released first: StaleLock takes the lock itself to get valid
    // contents, and gives up when it is held. What it leaves names a process that has ended.
    lock.reset();
    QVERIFY(StaleLock::leave(lockPath));
    item = create(declaration);
    QVERIFY(item);
    QVERIFY(item->available());
    // The first download is still on disk and makes the new item available, in which state
    // download() does nothing. Removing the resource lets a second attempt run.
    item->remove();
    QCOMPARE(runDownload(item), int(DownloadableResourceItem::NoError));
    const QStringList left = QDir(packagesRoot())
                                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    // With the same storage name the abandoned files and their lock are cleared away and just the
    // resource remains. With another name the folder looks as it did before.
    QCOMPARE(left, name != otherName ? expected : QStringList { name });
}

void TestDownloadableResource::lookAlikesOfTheUserStay_data()
{
    QTest::addColumn<bool>("package");
    QTest::newRow("package") << true;
    QTest::newRow("single file") << false;
}

// The storage path is the script's choice, a documents folder for instance: files and folders
// beside it whose names merely look like an attempt's are the user's.
void TestDownloadableResource::lookAlikesOfTheUserStay()
{
    QFETCH(bool, package);
    const QString folder = m_scratch->filePath(QStringLiteral("documents"));
    // Creates the documents folder and, inside it, a folder that ends in .partial. The second file
    // of the list below goes into it.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/k.bin.old.partial")));
    // Each of these names resembles that of a partial download, but none has a lock file beside
    // it.
    const QStringList files { QStringLiteral("k.bin.backup.partial"),
                              QStringLiteral("k.bin.old.partial/notes.txt"),
                              QStringLiteral("k.bin.beef.partial") };
    for (const QString &name : files) {
        QFile file(folder + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's");
    }
    m_server->serve(QStringLiteral("/k.bin"), package ? fourEntryZip() : QByteArray("whole"));
    DownloadableResourceItem *item
        = create(QStringLiteral("storagePath: \"%1\"; extractAsPackage: %2; source: \"%3\"")
                     .arg(folder + QStringLiteral("/k.bin"),
                          package ? QStringLiteral("true") : QStringLiteral("false"),
                          m_server->url(QStringLiteral("/k.bin"))));
    QVERIFY(item);
    QCOMPARE(runDownload(item), int(DownloadableResourceItem::NoError));
    // The folder's note is read through its path too, so this covers a folder that was removed and
    // one that was emptied.
    for (const QString &name : files)
        QCOMPARE(m_fileUtils->readFile(folder + QLatin1Char('/') + name),
                 QStringLiteral("the user's"));
    // The resource is the one new entry. Comparing the full listing also shows that the attempt
    // has cleared its own helper files from the user's folder.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList { QStringLiteral("k.bin"), QStringLiteral("k.bin.backup.partial"),
                            QStringLiteral("k.bin.beef.partial"),
                            QStringLiteral("k.bin.old.partial") }));
}

void TestDownloadableResource::downloadOnlyWhenUnavailable()
{
    m_server->hang(QStringLiteral("/slow.zip"), QByteArray(200000, 'z'));
    DownloadableResourceItem *item = create(QStringLiteral("storageName: \"busy\"; source: \"%1\"")
                                                .arg(m_server->url(QStringLiteral("/slow.zip"))));
    QVERIFY(item);
    QSignalSpy started(item, &DownloadableResourceItem::downloadStarted);
    item->download();
    // The second call finds the item busy and must be ignored: no second signal, and no second
    // request while the server holds the first.
    item->download();
    QCOMPARE(started.count(), 1);
    QTRY_COMPARE(m_server->requests().size(), 1);
    item->cancel();
    // Waits for the cancelled download to come to rest before cleanup destroys the item.
    QTRY_COMPARE(item->status(), DownloadableResourceItem::UnAvailable);
}

void TestDownloadableResource::emptySourceWarns()
{
    DownloadableResourceItem *item = create(QString());
    QVERIFY(item);
    QSignalSpy started(item, &DownloadableResourceItem::downloadStarted);
    QTest::ignoreMessage(QtWarningMsg,
                         "DownloadableResource: Can't download package of empty source");
    // The call returns with a warning before downloadStarted, and the status stays as it was.
    item->download();
    QCOMPARE(started.count(), 0);
    QCOMPARE(item->status(), DownloadableResourceItem::UnAvailable);
}

void TestDownloadableResource::settersRefusedWhileBusy_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    // The three settings of this table decide where the resource is stored. Each row gives a value
    // that differs from the current one, so an accepted change would show.
    QTest::newRow("storageName") << QStringLiteral("storageName") << QVariant(QStringLiteral("x"));
    QTest::newRow("storageLocation")
        << QStringLiteral("storageLocation") << QVariant(int(TundoFileUtils::CacheLocation));
    QTest::newRow("storagePath") << QStringLiteral("storagePath")
                                 << QVariant(QUrl(QStringLiteral("file:///tmp/y")));
}

void TestDownloadableResource::settersRefusedWhileBusy()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    m_server->hang(QStringLiteral("/slow.zip"), QByteArray(200000, 'z'));
    DownloadableResourceItem *item
        = create(QStringLiteral("storageName: \"guarded\"; source: \"%1\"")
                     .arg(m_server->url(QStringLiteral("/slow.zip"))));
    QVERIFY(item);
    // The item is busy from here on, because the server never completes the answer. The cancel at
    // the end is what stops the download.
    item->download();
    const QVariant before = item->property(property.toLatin1());
    const QUrl pathBefore = item->storagePath();
    QTest::ignoreMessage(
        QtWarningMsg,
        qPrintable(QStringLiteral("DownloadableResourceItem: Can't change %1 while "
                                  "a download or extraction is running!")
                       .arg(property)));
    // Sets the property by name, which reaches the same setter as an assignment in QML. The
    // warning must carry the name of the property.
    item->setProperty(property.toLatin1(), value);
    QCOMPARE(item->property(property.toLatin1()), before);
    // The running download writes to a path built from these settings. A refused change must
    // therefore leave the path alone as well as the property.
    QCOMPARE(item->storagePath(), pathBefore);
    item->cancel();
    QTRY_COMPARE(item->status(), DownloadableResourceItem::UnAvailable);
}

void TestDownloadableResource::removePackage_data()
{
    QTest::addColumn<bool>("package");
    QTest::newRow("package") << true;
    QTest::newRow("single file") << false;
}

void TestDownloadableResource::removePackage()
{
    QFETCH(bool, package);
    m_server->serve(QStringLiteral("/r"), package ? fourEntryZip() : QByteArray("single"));
    DownloadableResourceItem *item
        = create(QStringLiteral("storageName: \"removable\"; extractAsPackage: %1; "
                                "source: \"%2\"")
                     .arg(package ? QStringLiteral("true") : QStringLiteral("false"),
                          m_server->url(QStringLiteral("/r"))));
    QVERIFY(item);
    // Not available yet: nothing to remove.
    QSignalSpy status(item, &DownloadableResourceItem::statusChanged);
    // The first call comes before the download, when the item is still unavailable.
    item->remove();
    QCOMPARE(status.count(), 0);

    QCOMPARE(runDownload(item), int(DownloadableResourceItem::NoError));
    const QString path = packagesRoot() + QStringLiteral("/removable");
    QVERIFY(QFile::exists(path));
    QSignalSpy finished(item, &DownloadableResourceItem::downloadFinished);
    item->remove();
    // The resource is gone as soon as remove() returns; the test does not wait for a signal.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(item->status(), DownloadableResourceItem::UnAvailable);
    QCOMPARE(item->available(), false);
    QCOMPARE(item->progress(), 0);
    // Removing is not a download, so listeners of downloadFinished hear nothing of it.
    QCOMPARE(finished.count(), 0);

    // Fetching again works once removed.
    QCOMPARE(runDownload(item), int(DownloadableResourceItem::NoError));
    QVERIFY(QFile::exists(path));
}

void TestDownloadableResource::withoutFileUtils_data()
{
    QTest::addColumn<bool>("package");
    QTest::addColumn<int>("error");
    // The same cause ends in two error codes: a package reports a failed extraction, a single file
    // a bad path.
    QTest::newRow("package") << true << int(DownloadableResourceItem::FileExtractionError);
    QTest::newRow("single file") << false << int(DownloadableResourceItem::FilePathError);
}

void TestDownloadableResource::withoutFileUtils()
{
    QFETCH(bool, package);
    QFETCH(int, error);
    // An engine that the application has not set up, so its root context has no fileUtils
    // property.
    QQmlEngine bare;
    m_server->serve(QStringLiteral("/w"), package ? fourEntryZip() : QByteArray("single"));
    DownloadableResourceItem *item
        = create(QStringLiteral("storageName: \"orphan\"; extractAsPackage: %1; "
                                "source: \"%2\"")
                     .arg(package ? QStringLiteral("true") : QStringLiteral("false"),
                          m_server->url(QStringLiteral("/w"))),
                 &bare);
    QVERIFY(item);
    // Without the helper the item has no text for the location and returns an empty string.
    QCOMPARE(item->storageLocationDisplayName(), QString());
    QTest::ignoreMessage(QtWarningMsg,
                         "DownloadableResource: fileUtils Context Property was not found, can't "
                         "register new path");
    // The server answers with a good resource, so the error comes from the step after the
    // download, where the new path has to be registered.
    QCOMPARE(runDownload(item), error);
    QCOMPARE(item->status(), DownloadableResourceItem::UnAvailable);
    // A resource that could not be registered does not stay on disk, or the next item of that name
    // would find it and count as available.
    QVERIFY(!QFile::exists(packagesRoot() + QStringLiteral("/orphan")));
    QVERIFY(!QFile::exists(packagesRoot() + QStringLiteral("/orphan.zip")));
    // The item was created in the local engine, which ends with this slot. Cleanup would come too
    // late, so the item is destroyed here.
    m_item.reset();
}

void TestDownloadableResource::downloadProgress()
{
    DownloadableResourceItem *item = create(QString());
    QVERIFY(item);
    QSignalSpy percents(item, &DownloadableResourceItem::downloadProgressChanged);
    // Calls the item's slot by name through the meta-object system, so exact byte counts can be
    // fed in without a server.
    const auto report = [item](qint64 received, qint64 total) {
        QMetaObject::invokeMethod(item, "downloaderDownloadProgress", Q_ARG(qint64, received),
                                  Q_ARG(qint64, total));
    };
    // No percentage can be worked out from an unknown total (-1) or a total of 0, and 150 of 100
    // bytes is beyond the end. All three reports are dropped.
    report(50, -1);
    report(50, 0);
    report(150, 100);
    QCOMPARE(percents.count(), 0);
    QCOMPARE(item->progress(), 0);
    // Each step adds one percent, so 100 calls give 100 signals with the values 1 to 100.
    for (int i = 1; i <= 100; ++i)
        report(i, 100);
    QCOMPARE(percents.count(), 100);
    for (int i = 0; i < 100; ++i)
        QCOMPARE(percents.at(i).first().toInt(), i + 1);
    QCOMPARE(item->progress(), 100);
    // The same percentage a second time gives no signal, which keeps bindings quiet while many
    // small reports arrive.
    report(100, 100);
    QCOMPARE(percents.count(), 100);
}

void TestDownloadableResource::linkedDirectoryInsidePackage_data()
{
    QTest::addColumn<QByteArray>("entry");
    // In the first three rows the link is a folder on the way to the target. In the last one the
    // target itself is the link.
    QTest::newRow("file through link") << QByteArray("out/x.txt");
    QTest::newRow("directory through link") << QByteArray("out/newdir/");
    QTest::newRow("file deeper through link") << QByteArray("out/deeper/x.txt");
    QTest::newRow("file onto link") << QByteArray("file-link");
}

void TestDownloadableResource::linkedDirectoryInsidePackage()
{
    // A package directory that already holds links (made by someone else) must not let an
    // archive write through them.
    QFETCH(QByteArray, entry);
    const QString package = m_scratch->filePath(QStringLiteral("package"));
    const QString outside = m_scratch->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(package));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(QFile::link(outside, package + QStringLiteral("/out")));
    // The file this link points to does not exist. Writing through the link would create it, and
    // the listing of the outside folder would show it.
    QVERIFY(QFile::link(outside + QStringLiteral("/target.txt"),
                        package + QStringLiteral("/file-link")));
    const QString archive = m_scratch->filePath(QStringLiteral("linked.zip"));
    // The returned bytes are not needed, because build leaves the archive at the scratch path it
    // was given.
    TestZip::build({ { entry, entry.endsWith('/') ? QByteArray() : QByteArray("escaped") } },
                   archive);
    std::atomic_bool cancelled { false };
    QList<int> percents;
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^DownloadableResource: Can not (open "
                                                           "destination file|create directory)")));
    QVERIFY(!PackageExtractor::extract(archive, package, cancelled,
                                       [&](int percent) { percents.append(percent); }));
    // The one report of 0 comes although the entry fails. No further report follows, so the
    // extraction has stopped there.
    QCOMPARE(percents, QList<int> { 0 });
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestDownloadableResource::linkedDirectoryAppearsDuringDownload_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("linkTarget");
    // The links cover three places of the four-entry archive: its first folder, the subfolder
    // created for dir/sub/c.txt, and the file b.txt. The targets are relative to the scratch
    // folder.
    QTest::newRow("folder linked elsewhere") << "dir" << "outside";
    QTest::newRow("folder linked deeper") << "dir/sub" << "outside";
    QTest::newRow("file onto a link") << "b.txt" << "outside/a.txt";
}

// The package folder appears while the archive is on its way (another item of the same
// source put it there, or the user) and holds a link where the archive puts something: the
// new files go into the package and nowhere else, so the download fails and the user's
// files elsewhere stay as they are.
void TestDownloadableResource::linkedDirectoryAppearsDuringDownload()
{
    QFETCH(QString, link);
    QFETCH(QString, linkTarget);
    const QByteArray archive = fourEntryZip();
    // With half the archive sent and the rest held back, the package folder can be put in place
    // between the start of the download and the extraction.
    m_server->hang(QStringLiteral("/linked.zip"), archive);
    DownloadableResourceItem *item
        = create(QStringLiteral("storageName: \"linked\"; source: \"%1\"")
                     .arg(m_server->url(QStringLiteral("/linked.zip"))));
    QVERIFY(item);
    QSignalSpy finished(item, &DownloadableResourceItem::downloadFinished);
    item->download();
    // Once the request is there, the item has already passed its check for an existing package,
    // and the folder created below takes it by surprise.
    QTRY_COMPARE(m_server->requestsTo(QStringLiteral("/linked.zip")).size(), 1);

    const QString outside = m_scratch->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    // The files lie where the archive would land if a link were followed: with dir linked here,
    // dir/a.txt would hit a.txt and dir/sub/c.txt would hit sub/c.txt.
    for (const QString &name : { QStringLiteral("a.txt"), QStringLiteral("sub/c.txt") }) {
        QVERIFY(QDir().mkpath(QFileInfo(outside + QLatin1Char('/') + name).absolutePath()));
        QFile file(outside + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's");
    }
    const QString package = packagesRoot() + QStringLiteral("/linked");
    const QString linkPath = package + QLatin1Char('/') + link;
    // Creates the folders above the link but not the link itself. For dir/sub that is a real dir
    // inside the package, for the other rows just the package folder.
    QVERIFY(QDir().mkpath(QFileInfo(linkPath).absolutePath()));
    QVERIFY(QFile::link(m_scratch->filePath(linkTarget), linkPath));

    QVERIFY(m_server->finishHanging(QStringLiteral("/linked.zip")));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), int(DownloadableResourceItem::FileExtractionError));
    QCOMPARE(item->status(), DownloadableResourceItem::UnAvailable);
    QCOMPARE(item->available(), false);
    QCOMPARE(m_fileUtils->readFile(outside + QStringLiteral("/a.txt")),
             QStringLiteral("the user's"));
    QCOMPARE(m_fileUtils->readFile(outside + QStringLiteral("/sub/c.txt")),
             QStringLiteral("the user's"));
    // The listing catches files that would be added and not overwritten: with dir/sub linked here,
    // dir/sub/c.txt would appear as a new c.txt.
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList { QStringLiteral("a.txt"), QStringLiteral("sub") }));
    // The package is someone else's: it stays, link and all.
    QVERIFY(QFileInfo(linkPath).isSymLink());
    // The item's own partial files are gone, while the folder it did not create is still there.
    QCOMPARE(QDir(packagesRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList { QStringLiteral("linked") });
}

void TestDownloadableResource::extractionLimits_data()
{
    QTest::addColumn<qint64>("maxEntries");
    QTest::addColumn<qint64>("maxTotalBytes");
    QTest::addColumn<QString>("warning");

    const qint64 manyBytes = qint64(1) << 30;
    // The four-entry archive holds 20010 bytes in three files.
    QTest::newRow("entries at the limit") << qint64(4) << manyBytes << QString();
    // The folder entry dir/ counts as well. The three files alone would fit.
    QTest::newRow("one entry too many")
        << qint64(3) << manyBytes
        << QStringLiteral("DownloadableResource: Archive has too many entries: 4");
    QTest::newRow("bytes at the limit") << qint64(100000) << qint64(20010) << QString();
    // The two small files bring the sum to 10, and the third would raise it to 20010. The limit of
    // 20009 is crossed there, so the warning names that entry.
    QTest::newRow("one byte too many")
        << qint64(100000) << qint64(20009)
        << QStringLiteral("DownloadableResource: Archive unpacks to more than the allowed size: "
                          "dir/sub/c.txt");
}

void TestDownloadableResource::extractionLimits()
{
    QFETCH(qint64, maxEntries);
    QFETCH(qint64, maxTotalBytes);
    QFETCH(QString, warning);
    const QString archive = m_scratch->filePath(QStringLiteral("four.zip"));
    // Called for its side effect: it writes the archive to the path above. The bytes it returns
    // are just checked for being there.
    QVERIFY(!fourEntryZip().isEmpty());
    const QString package = m_scratch->filePath(QStringLiteral("package"));
    PackageExtractor::Limits limits;
    limits.maxEntries = maxEntries;
    limits.maxTotalBytes = maxTotalBytes;
    std::atomic_bool cancelled { false };
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    // Matches any warning with text. Messages announced through ignoreMessage are taken out first,
    // so a row fails on a warning beyond the expected one.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QCOMPARE(PackageExtractor::extract(archive, package, cancelled, [](int) {}, limits),
             warning.isEmpty());
    if (warning.isEmpty())
        QCOMPARE(QFileInfo(package + QStringLiteral("/dir/sub/c.txt")).size(), qint64(20000));
}

void TestDownloadableResource::bestCompressedEntryExtracts()
{
    // Zeros at zlib's best level are the best case of deflate, beyond 1000:1; a real entry,
    // not a forged header.
    const QString archive = m_scratch->filePath(QStringLiteral("zeros.zip"));
    // 4 << 20 is 4194304 bytes, all zero.
    const QByteArray zeros(4 << 20, '\0');
    const QByteArray bytes = TestZip::build({ { "zeros.bin", zeros, false, false, 9 } }, archive);
    const quint32 compressed = TestZip::compressedSize(bytes);
    // Makes sure that the sample is as extreme as intended. For a ratio beyond 1000 the 4194304
    // bytes must come from at most 4194 compressed ones. The test for 0 is needed because
    // compressedSize returns that when it finds no central header.
    QVERIFY2(compressed > 0 && quint32(zeros.size()) > compressed * 1000u,
             qPrintable(QString::number(compressed)));
    const QString package = m_scratch->filePath(QStringLiteral("package"));
    std::atomic_bool cancelled { false };
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    // Uses the default limits, whose ratio of 1032 has to let this honest entry through.
    QVERIFY(PackageExtractor::extract(archive, package, cancelled, [](int) {}));
    QFile file(package + QStringLiteral("/zeros.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == zeros);
}

void TestDownloadableResource::boundedEntryNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("extracts");

    // The file counts as a level: levels(3) gives d/d/f.txt, with two folders and the file.
    const auto levels = [](int depth) { return QByteArray("d/").repeated(depth - 1) + "f.txt"; };
    // Five components under the file system's own limit of 255 bytes each.
    const auto length = [](int bytes) {
        // 200 letters and a slash are 201 bytes, four times that is 804. For 1024 bytes the last
        // component has 220 letters, for 1025 it has 221, so the total length decides and not a
        // single component.
        const QByteArray component = QByteArray(200, 'n') + '/';
        const QByteArray start = component.repeated(4);
        return start + QByteArray(bytes - start.size(), 'f');
    };
    QTest::newRow("2,000 levels") << levels(2000) << false;
    // 65 and 64 levels lie on either side of the limit, as do 1025 and 1024 bytes below. The
    // limits themselves are still allowed.
    QTest::newRow("65 levels") << levels(65) << false;
    QTest::newRow("64 levels") << levels(64) << true;
    QTest::newRow("1,025 bytes") << length(1025) << false;
    QTest::newRow("1,024 bytes") << length(1024) << true;
}

// A name of thousands of components is refused from the name alone, before anything of its
// path is created or looked up.
void TestDownloadableResource::boundedEntryNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, extracts);
    const QString archive = m_scratch->filePath(QStringLiteral("names.zip"));
    // The long name comes second, behind an ordinary file, so it is met in the middle of an
    // extraction that has gone well so far.
    QVERIFY(!TestZip::build({ { "first.txt", "first" }, { name, "deep" } }, archive).isEmpty());
    const QString package = m_scratch->filePath(QStringLiteral("package"));
    std::atomic_bool cancelled { false };
    if (!extracts)
        QTest::ignoreMessage(
            QtWarningMsg,
            qPrintable(QStringLiteral("DownloadableResource: Entry name is longer or deeper "
                                      "than allowed: ")
                       + QString::fromUtf8(name.left(64)) + QStringLiteral("...")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QCOMPARE(PackageExtractor::extract(archive, package, cancelled, [](int) {}), extracts);
    // The first component of the long name. If the name is refused, not even this folder may exist
    // in the package.
    const QString first = name.left(name.indexOf('/'));
    QCOMPARE(QFileInfo::exists(package + QLatin1Char('/') + first), extracts);
    if (extracts) {
        QFile file(package + QLatin1Char('/') + QString::fromUtf8(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("deep"));
    }
}

namespace {

// Lets this process write no more than `bytes` into any file while it lives, as a full disk
// would; the write that crosses the line fails instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The signal is ignored before the limit is set, and the destructor lifts the limit before
        // it restores the old handler. In either direction no write can meet the limit while the
        // signal would still end the process.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        // Lowers the soft limit alone. The hard limit stays, so the destructor can go back to the
        // old value without special rights.
        limited.rlim_cur = bytes;
        m_applied = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    bool applied() const { return m_applied; }

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
    // False when the system refused the limit. The test checks it, since without a limit the
    // extraction would simply succeed.
    bool m_applied = false;
};

} // namespace

void TestDownloadableResource::shortWriteFailsExtraction_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    // 256 KiB against a limit of 64 KiB: the file crosses the limit while most of the entry is
    // still to be written.
    QTest::newRow("a write fails") << 256 * 1024 << 64 * 1024;
    // Small enough to stay in the file's write buffer until the entry is done.
    QTest::newRow("only the final flush fails") << 4 * 1024 << 1024;
}

void TestDownloadableResource::shortWriteFailsExtraction()
{
    QFETCH(int, size);
    QFETCH(int, limit);
    const QString archive = m_scratch->filePath(QStringLiteral("big.zip"));
    QByteArray data(size, Qt::Uninitialized);
    // A pattern of the values 0 to 250 in place of a single repeated byte. The largest product,
    // 262143 * 7919 = 2075910417, still fits into an int.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7919 % 251);
    // Built before the limit applies, because the stored entry makes the archive itself larger
    // than the limit.
    QVERIFY(!TestZip::build({ { "big.bin", data, false, true } }, archive).isEmpty());
    const QString package = m_scratch->filePath(QStringLiteral("package"));
    QVERIFY(QDir().mkpath(package));
    std::atomic_bool cancelled { false };
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("DownloadableResource: Can not write "
                                                   "destination file ")
                                    + package + QStringLiteral("/big.bin")));
    // Starts as true, so the check at the end passes only if the extractor itself has returned
    // false.
    bool extracted = true;
    {
        // The limit holds for each file this process writes, not just for the extracted one. The
        // block keeps it to this one call, and it is lifted before the result is checked.
        FileSizeLimit limited { rlim_t(limit) };
        QVERIFY(limited.applied());
        extracted = PackageExtractor::extract(archive, package, cancelled, [](int) {});
    }
    QVERIFY(!extracted);
}

void TestDownloadableResource::limitsReachTheExtraction()
{
    // The item hands its limits to the task and removes what was unpacked when they stop it.
    m_server->serve(QStringLiteral("/four.zip"), fourEntryZip());
    DownloadableResourceItem *item = create(QStringLiteral("storageName: \"four\"; source: \"%1\"")
                                                .arg(m_server->url(QStringLiteral("/four.zip"))));
    QVERIFY(item);
    // Other slots build on these defaults: the forged ratio in failures_data uses 1032, and the
    // long names stop at 1024 bytes and 64 levels.
    const PackageExtractor::Limits defaults = item->extractionLimits();
    QCOMPARE(defaults.maxTotalBytes, qint64(1) << 30);
    QCOMPARE(defaults.maxEntries, qint64(100000));
    QCOMPARE(defaults.maxCompressionRatio, qint64(1032));
    QCOMPARE(defaults.maxNameBytes, qint64(1024));
    QCOMPARE(defaults.maxNameDepth, qint64(64));
    // The other limits keep their defaults, so the total of 20009 bytes, one less than the archive
    // holds, is what stops the extraction.
    PackageExtractor::Limits limits;
    limits.maxTotalBytes = 20009;
    // Set before the download starts, so that the extraction at its end already gets the new
    // values.
    item->setExtractionLimits(limits);
    QTest::ignoreMessage(QtWarningMsg,
                         "DownloadableResource: Archive unpacks to more than the allowed size: "
                         "dir/sub/c.txt");
    QCOMPARE(runDownload(item), int(DownloadableResourceItem::FileExtractionError));
    QCOMPARE(item->status(), DownloadableResourceItem::UnAvailable);
    // Two files fit the limit and had been unpacked by then. They must go along with the folder,
    // or it would count as a package.
    QVERIFY(!QFile::exists(packagesRoot() + QStringLiteral("/four")));
    QVERIFY(!QFile::exists(packagesRoot() + QStringLiteral("/four.zip")));
}

void TestDownloadableResource::tooLargeDownloadLeavesNothing_data()
{
    QTest::addColumn<bool>("extractAsPackage");
    QTest::addColumn<bool>("endless");
    // An endless chunked answer has no length to announce, so the item must count what arrives and
    // break off by itself. The other kind is 300001 bytes long, one more than the maximum.
    QTest::newRow("package, endless answer") << true << true;
    QTest::newRow("package, announced too large") << true << false;
    QTest::newRow("single file, endless answer") << false << true;
}

// An answer larger than the item's maximum fails with its own error, and no partial archive
// or file stays on the disk.
void TestDownloadableResource::tooLargeDownloadLeavesNothing()
{
    QFETCH(bool, extractAsPackage);
    QFETCH(bool, endless);
    if (endless)
        m_server->endless(QStringLiteral("/big.zip"));
    else
        m_server->serve(QStringLiteral("/big.zip"), QByteArray(300001, 'z'));
    DownloadableResourceItem *item = create(
        QStringLiteral("storageName: \"big\"; maximumSize: 300000; extractAsPackage: %1; "
                       "source: \"%2\"")
            .arg(extractAsPackage ? QStringLiteral("true") : QStringLiteral("false"),
                 m_server->url(QStringLiteral("/big.zip"))));
    QVERIFY(item);
    QCOMPARE(item->maximumSize().toNumber(), 300000.0);
    // Too large a download is told by its error code alone. A warning from the item would fail the
    // row.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("DownloadableResource")));
    QSignalSpy extracted(item, &DownloadableResourceItem::extractFinished);
    QCOMPARE(runDownload(item), int(DownloadableResourceItem::DownloadTooLargeError));
    QCOMPARE(item->status(), DownloadableResourceItem::UnAvailable);
    QCOMPARE(item->available(), false);
    QCOMPARE(item->progress(), 0);
    // The download was stopped before the extraction could start, so extractFinished stays silent.
    QCOMPARE(extracted.count(), 0);
    QVERIFY(!QFile::exists(packagesRoot() + QStringLiteral("/big")));
    QVERIFY(!QFile::exists(packagesRoot() + QStringLiteral("/big.zip")));
}

void TestDownloadableResource::maximumSizeFromScript_data()
{
    QTest::addColumn<QString>("value");
    // What the item reads back; the maximum stays 300000 bytes where it reads so.
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("warns");

    // The answer has 300001 bytes. A row ends in success if its value allows that many or switches
    // the maximum off, and in DownloadTooLargeError if a smaller maximum is in force.
    const int tooLarge = DownloadableResourceItem::DownloadTooLargeError;
    const int whole = DownloadableResourceItem::NoError;
    QTest::newRow("bytes") << "300001" << 300001.0 << whole << false;
    QTest::newRow("zero") << "0" << 0.0 << whole << false;
    // A negative number means no limit, just as 0 does, and reads back as 0.
    QTest::newRow("negative") << "-1" << 0.0 << whole << false;
    // Values beyond the range of qint64 are held at its largest value. As a double that number is
    // rounded to 2 to the power of 63, and the expected value is rounded in the same way.
    QTest::newRow("beyond qint64") << "1e30" << 9223372036854775807.0 << whole << false;
    QTest::newRow("infinite") << "Infinity" << 9223372036854775807.0 << whole << false;
    // Fractions are rounded up. Rounding down would turn 0.5 into 0, which means no limit at all,
    // the opposite of a very small one.
    QTest::newRow("half a byte") << "0.5" << 1.0 << tooLarge << false;
    QTest::newRow("almost a byte") << "0.999" << 1.0 << tooLarge << false;
    // Rounded up to 300001, which is exactly the size of the answer, so the download fits.
    QTest::newRow("a fraction above") << "300000.5" << 300001.0 << whole << false;
    QTest::newRow("NaN") << "NaN" << 300000.0 << tooLarge << true;
    QTest::newRow("text") << "\"abc\"" << 300000.0 << tooLarge << true;
    // Text is refused even if it looks like a number; there is no conversion from string to
    // number.
    QTest::newRow("text of a number") << "\"5\"" << 300000.0 << tooLarge << true;
    QTest::newRow("empty text") << "\"\"" << 300000.0 << tooLarge << true;
    QTest::newRow("object") << "({})" << 300000.0 << tooLarge << true;
    QTest::newRow("array") << "[]" << 300000.0 << tooLarge << true;
    QTest::newRow("null") << "null" << 300000.0 << tooLarge << true;
    QTest::newRow("undefined") << "undefined" << 300000.0 << tooLarge << true;
    QTest::newRow("true") << "true" << 300000.0 << tooLarge << true;
}

// Only a number of 0 or less switches the maximum off, and a fraction of a byte is a whole
// one: a value that is no size keeps the maximum in force and says so. A script assigns it.
void TestDownloadableResource::maximumSizeFromScript()
{
    QFETCH(QString, value);
    QFETCH(double, maximum);
    QFETCH(int, error);
    QFETCH(bool, warns);
    // One byte more than the maximum of 300000 that is set further down.
    m_server->serve(QStringLiteral("/sized.bin"), QByteArray(300001, 's'));
    // The assignment sits in a function of the item, so it runs when the test calls it and not
    // while the item is created. The value is pasted in as script source, which is how NaN,
    // objects and undefined get there.
    DownloadableResourceItem *item = create(
        QStringLiteral("storageName: \"sized\"; extractAsPackage: false; source: \"%1\"\n"
                       "function assign() { maximumSize = %2 }")
            .arg(m_server->url(QStringLiteral("/sized.bin")), value));
    QVERIFY(item);
    // The default cap holds as well as one the script gave.
    const QString warning = QStringLiteral("DownloadableResourceItem: maximumSize expects a number "
                                           "of bytes (0 or less for no limit); the limit stays "
                                           "as it was");
    // Announced twice, here and before the second call, because each refused assignment warns
    // once.
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QVERIFY(QMetaObject::invokeMethod(item, "assign"));
    // The first assignment meets the default maximum of 2 to the power of 30, which must survive a
    // refused value.
    QCOMPARE(item->maximumSize().toNumber(), warns ? double(qint64(1) << 30) : maximum);

    // Puts a known maximum in place that is too small for the answer. The spy is created
    // afterwards, so this change is not counted.
    item->setMaximumSize(QJSValue(300000));
    QSignalSpy changed(item, &DownloadableResourceItem::maximumSizeChanged);
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("maximumSize")));
    QVERIFY(QMetaObject::invokeMethod(item, "assign"));
    QCOMPARE(item->maximumSize().toNumber(), maximum);
    // A refused value leaves the property unchanged and gives no signal.
    QCOMPARE(changed.count(), warns ? 0 : 1);
    // The download shows which maximum is really in force, beyond what the property reads back.
    QCOMPARE(runDownload(item), error);
}

void TestDownloadableResource::hostileEntries_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<bool>("extracts");
    QTest::addColumn<QString>("written");

    QTemporaryDir dir;
    // A folder of its own again, as this runs before init has made m_scratch. All rows reuse one
    // path; build removes the old file each time.
    const QString scratch = dir.filePath(QStringLiteral("x.zip"));
    const auto zip = [&](const QList<TestZip::Entry> &entries) {
        return TestZip::build(entries, scratch);
    };
    // On Unix the colon and the backslash are ordinary characters. The whole name becomes one file
    // inside the package, so the extraction may succeed.
    QTest::newRow("drive letter") << zip({ { "C:\\drive.txt", "d" } }) << true
                                  << QStringLiteral("C:\\drive.txt");
    // A name that begins with backslashes is refused, although on Unix it could not leave the
    // package.
    QTest::newRow("network share") << zip({ { "\\\\server\\share.txt", "s" } }) << false
                                   << QString();
    // In this row and the next two, one name would have to be a file and a folder at once, in
    // different orders. Each must end as a failed extraction.
    QTest::newRow("file, then a folder of its name")
        << zip({ { "a", "file" }, { "a/b.txt", "under" } }) << false << QString();
    QTest::newRow("folder, then a file of its name")
        << zip({ { "a/", {} }, { "a", "file" } }) << false << QString();
    QTest::newRow("file below, then a file of the folder's name")
        << zip({ { "a/b.txt", "under" }, { "a", "file" } }) << false << QString();
    // Two entries of one name are allowed. The test asks for a file of that name and leaves open
    // which content it has.
    QTest::newRow("duplicate names") << zip({ { "d.txt", "first" }, { "d.txt", "second" } })
                                     << true << QStringLiteral("d.txt");
    // The archive is built with an X, which is then replaced by a zero byte. Both names are 11
    // bytes long, so lengths and offsets in the archive stay valid, and replace changes the copies
    // in the local and the central header.
    QByteArray nul = zip({ { "..X/nul.txt", "n" } });
    // The length is given because the text would otherwise end at the zero byte, leaving just the
    // two dots.
    nul.replace("..X/nul.txt", QByteArray("..\0/nul.txt", 11));
    QTest::newRow("null byte after dots") << nul << false << QString();
    QTest::newRow("empty name") << zip({ { "", "e" } }) << false << QString();
    // The extractor gets no password, so an encrypted entry cannot be unpacked, whether it is
    // deflated or stored.
    QTest::newRow("encrypted, deflated")
        << zip({ { "secret.txt", QByteArray(3000, 's'), false, false, -1, "pw" } }) << false
        << QString();
    QTest::newRow("encrypted, stored")
        << zip({ { "secret.txt", QByteArray(3000, 's'), false, true, -1, "pw" } }) << false
        << QString();
    // 5000 bytes unpack from an entry that declares 100, so the data goes on past the declared
    // end.
    const QByteArray good = zip({ { "a.txt", QByteArray(5000, 'a') } });
    QTest::newRow("declared smaller than it is")
        << TestZip::withDeclaredSize(good, 100) << false << QString();
}

// Names and entries no packer makes: whatever they hold, nothing lands beside the package
// directory, and an entry that cannot be unpacked as it claims fails the extraction.
void TestDownloadableResource::hostileEntries()
{
    QFETCH(QByteArray, archive);
    QFETCH(bool, extracts);
    QFETCH(QString, written);
    // The package goes into an otherwise empty folder. Whatever an entry writes one level too high
    // shows up in the listing of that folder.
    const QString base = m_scratch->filePath(QStringLiteral("base"));
    const QString package = base + QStringLiteral("/package");
    QVERIFY(QDir().mkpath(base));
    const QString archivePath = m_scratch->filePath(QStringLiteral("hostile.zip"));
    {
        // The block closes the file, so the archive is complete on disk before the extractor opens
        // it.
        QFile file(archivePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(archive), archive.size());
    }
    std::atomic_bool cancelled { false };
    QCOMPARE(PackageExtractor::extract(archivePath, package, cancelled, [](int) {}), extracts);
    // Hidden and system entries are listed too, which brings in names that begin with a dot and
    // links that point nowhere.
    const QStringList beside = QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                    | QDir::Hidden | QDir::System);
    // A failed extraction may leave the package folder behind, since clearing it is the task of
    // the item and not of the extractor. Both an empty folder and one with just the package are
    // fine.
    QVERIFY2(beside.isEmpty() || beside == QStringList { QStringLiteral("package") },
             qPrintable(beside.join(QLatin1Char(','))));
    // The drive letter row relies on this check: its file must lie inside the package under its
    // full name, backslash included.
    if (!written.isEmpty())
        QVERIFY(QFileInfo(package + QLatin1Char('/') + written).isFile());
}

// Creates the application object that the QML engine and the network classes need, then runs the
// slots. The .moc include behind it is required because the class with Q_OBJECT is defined in a
// .cpp file.
QTEST_MAIN(TestDownloadableResource)
#include "tst_downloadableresource.moc"
