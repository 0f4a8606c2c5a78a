/*
 * Runs FileDownloader against a local DownloadServer and checks three things: the status carried
 * by downloadFinished, what is left at the target path, and which requests reached the server. A
 * typical test registers an answer under a path, points a downloader at that URL with a target in
 * a temporary directory, starts it and lets the event loop run until the status arrives. The
 * directory and the server are the only state the tests share through the class, and both are
 * replaced before a test function runs, so files and recorded requests do not carry over. The
 * answer must be registered before download() is called.
 */
#include "downloadserver.h"
#include "filedownloader.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

// Qt Test calls the private slots by name: a slot ending in _data fills the table for its
// namesake, which then runs once per row. The helpers below sit outside the slots section so that
// they are not run as tests.
class TestFileDownloader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesBodyAndForwardsProgress();
    void existingTargetIsLeftAlone();
    void unusableTarget_data();
    void unusableTarget();
    void httpErrors_data();
    void httpErrors();
    void followsRedirects_data();
    void followsRedirects();
    void refusedRedirects_data();
    void refusedRedirects();
    void redirectsFromTls_data();
    void redirectsFromTls();
    void cancelDuringTransfer();
    void cancelWithoutTransferDoesNothing();
    void unreachableServer();
    void stallTimeoutProperty();
    void stalledTransferFails_data();
    void stalledTransferFails();
    void shortWriteFails();
    void maximumSizeProperty();
    void bodySizeAgainstTheMaximum_data();
    void bodySizeAgainstTheMaximum();
    void brokenAnswers_data();
    void brokenAnswers();
    void redirectLoopEnds();

private:
    static QByteArray bytes(int size);
    int finish(FileDownloader *downloader);

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<DownloadServer> m_server;
};

// Builds a body whose content depends on position, a to z over and over: index 25 is 'z' and index
// 26 is 'a' again. A lost or repeated stretch therefore shows up in a comparison unless its length
// is a multiple of 26.
QByteArray TestFileDownloader::bytes(int size)
{
    // The array starts with undefined content, so the loop has to write all of it; a size of 0
    // gives an empty array.
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char('a' + i % 26);
    return data;
}

// Starts the download and returns its status as an int. Two negative values stand for a broken
// signal contract: -1 when no downloadFinished came within 10 seconds, -2 when more than one was
// seen by then.
int TestFileDownloader::finish(FileDownloader *downloader)
{
    // The spy must exist before download() starts, because some failures are reported from inside
    // that call.
    QSignalSpy finished(downloader, &FileDownloader::downloadFinished);
    downloader->download();
    // wait() only notices signals that arrive after it is called, so a status already recorded has
    // to be looked for first; otherwise an immediate failure would cost the full wait and be
    // returned as -1.
    if (finished.isEmpty() && !finished.wait(10000))
        return -1;
    if (finished.count() != 1)
        return -2;
    return finished.first().first().toInt();
}

// Runs before each test function and again before each data row, but after the _data function has
// filled its table. Rows therefore cannot hold paths or URLs of the current run; they use
// placeholders that the test body fills in.
void TestFileDownloader::init()
{
    m_dir.reset(new QTemporaryDir);
    m_server.reset(new DownloadServer);
    // If the server does not start, this fails the run and Qt Test skips the test body, so no test
    // works with a dead server.
    QVERIFY(m_server->start());
}

void TestFileDownloader::writesBodyAndForwardsProgress()
{
    const QByteArray body = bytes(300000);
    m_server->serve(QStringLiteral("/big.bin"), body);
    // Neither nested nor deeper exists yet, so success also requires the downloader to create the
    // missing parent directories.
    const QString target = m_dir->filePath(QStringLiteral("nested/deeper/big.bin"));
    FileDownloader downloader(m_server->url(QStringLiteral("/big.bin")), target);
    QSignalSpy progress(&downloader, &FileDownloader::downloadProgress);
    QCOMPARE(finish(&downloader), int(FileDownloader::DownloadSucceeded));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), body);
    QVERIFY(!progress.isEmpty());
    // The last report has to show the transfer complete, with both the received count and the
    // total at 300000. Earlier reports are not checked, since their number and size depend on
    // timing.
    QCOMPARE(progress.last().at(0).toLongLong(), qint64(body.size()));
    QCOMPARE(progress.last().at(1).toLongLong(), qint64(body.size()));
}

void TestFileDownloader::existingTargetIsLeftAlone()
{
    m_server->serve(QStringLiteral("/a"), "new");
    const QString target = m_dir->filePath(QStringLiteral("a"));
    QFile existing(target);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    FileDownloader downloader(m_server->url(QStringLiteral("/a")), target);
    QSignalSpy finished(&downloader, &FileDownloader::downloadFinished);
    downloader.download();
    // Reported from inside download(), before any request.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), int(FileDownloader::DownloadFileError));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("old"));
    QVERIFY(m_server->requests().isEmpty());
}

// The %1 in a row stands for the temporary directory. The row without it has no directory part at
// all, and all three must be rejected before the network is used.
void TestFileDownloader::unusableTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("no slash") << QStringLiteral("plainname.bin");
    QTest::newRow("directory under a file") << QStringLiteral("%1/blocker/x.bin");
    QTest::newRow("target is a directory path") << QStringLiteral("%1/dironly/");
}

void TestFileDownloader::unusableTarget()
{
    QFETCH(QString, target);
    // A regular file named blocker makes %1/blocker/x.bin impossible, because no directory can be
    // created where a file already stands. It is made for all rows, though only one uses it.
    QFile blocker(m_dir->filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The check keeps arg() away from the row without a placeholder, for which Qt would print a
    // warning about a missing argument.
    if (target.contains(QLatin1String("%1")))
        target = target.arg(m_dir->path());
    m_server->serve(QStringLiteral("/a"), "content");
    FileDownloader downloader(m_server->url(QStringLiteral("/a")), target);
    QSignalSpy finished(&downloader, &FileDownloader::downloadFinished);
    downloader.download();
    // Read without running the event loop, so the failure must have been emitted before download()
    // returned.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), int(FileDownloader::DownloadFileError));
    QVERIFY(m_server->requests().isEmpty());
}

// 401 and 403 share a status of their own, so a caller can tell refused access from other
// failures; 404 and 500 count as network errors.
void TestFileDownloader::httpErrors_data()
{
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<int>("expected");
    QTest::newRow("404") << 404 << int(FileDownloader::DownloadNetworkError);
    QTest::newRow("500") << 500 << int(FileDownloader::DownloadNetworkError);
    QTest::newRow("401") << 401 << int(FileDownloader::DownloadAccessDenied);
    QTest::newRow("403") << 403 << int(FileDownloader::DownloadAccessDenied);
}

void TestFileDownloader::httpErrors()
{
    QFETCH(int, httpStatus);
    QFETCH(int, expected);
    m_server->serveStatus(QStringLiteral("/err"), httpStatus, "error page body");
    const QString target = m_dir->filePath(QStringLiteral("err.bin"));
    FileDownloader downloader(m_server->url(QStringLiteral("/err")), target);
    QCOMPARE(finish(&downloader), expected);
    // The server sends a body along with the error status; none of it may remain as if it were the
    // requested file.
    QVERIFY(!QFile::exists(target));
}

void TestFileDownloader::followsRedirects_data()
{
    QTest::addColumn<QByteArray>("firstLocation");
    QTest::newRow("relative") << QByteArray("/hop2");
    QTest::newRow("absolute") << QByteArray("ABSOLUTE/hop2");
}

void TestFileDownloader::followsRedirects()
{
    QFETCH(QByteArray, firstLocation);
    // With an empty path url() gives the server's base address, so ABSOLUTE/hop2 becomes a full
    // URL on the same server. The relative row contains no such word and stays as it is.
    firstLocation.replace("ABSOLUTE", m_server->url(QString()).toLatin1());
    const QByteArray body = bytes(5000);
    m_server->redirect(QStringLiteral("/hop1"), firstLocation);
    m_server->redirect(QStringLiteral("/hop2"), "/final", 307);
    m_server->serve(QStringLiteral("/final"), body);
    const QString target = m_dir->filePath(QStringLiteral("r.bin"));
    FileDownloader downloader(m_server->url(QStringLiteral("/hop1")), target);
    downloader.setAdditionalHeader("X-Package-Key", "first");
    // Setting a header again under the same name must replace the value, which the check on the
    // first request confirms.
    downloader.setAdditionalHeader("X-Package-Key", "replaced");
    QCOMPARE(finish(&downloader), int(FileDownloader::DownloadSucceeded));

    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only the resource: no byte of the redirect answers' own bodies.
    QCOMPARE(file.readAll(), body);

    // value(0) yields an empty map when no request was recorded, so a missing request fails the
    // comparison instead of reading past the end of the list. The header is looked up in lower
    // case, unlike the name it was set with.
    const QVariantMap first = m_server->requestsTo(QStringLiteral("/hop1")).value(0);
    QCOMPARE(first.value(QStringLiteral("headers")).toMap().value(QStringLiteral("x-package-key")),
             QVariant(QStringLiteral("replaced")));
    const QList<QVariantMap> finals = m_server->requestsTo(QStringLiteral("/final"));
    QCOMPARE(finals.size(), 1);
    // The extra header belongs to the first address only. It must be gone at the end of the
    // redirects even though all hops here are on the same server.
    QVERIFY(!finals.first()
                 .value(QStringLiteral("headers"))
                 .toMap()
                 .contains(QStringLiteral("x-package-key")));
}

// The count tells how far the downloader went. For /loop pointing at itself, the first redirect is
// followed and the second, naming the same target, ends it: 2 requests. The other locations are
// not http or https and are refused after the single request that returned them.
void TestFileDownloader::refusedRedirects_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<int>("requestsToLoop");
    QTest::newRow("same target twice") << QByteArray("/loop") << 2;
    QTest::newRow("local file") << QByteArray("file:///etc/hostname") << 1;
    QTest::newRow("resource") << QByteArray("qrc:/qt-project.org/qmime/freedesktop.org.xml") << 1;
    QTest::newRow("unknown scheme") << QByteArray("gopher://127.0.0.1/x") << 1;
}

void TestFileDownloader::refusedRedirects()
{
    QFETCH(QByteArray, location);
    QFETCH(int, requestsToLoop);
    m_server->redirect(QStringLiteral("/loop"), location);
    const QString target = m_dir->filePath(QStringLiteral("loop.bin"));
    FileDownloader downloader(m_server->url(QStringLiteral("/loop")), target);
    QCOMPARE(finish(&downloader), int(FileDownloader::DownloadNetworkError));
    QVERIFY(!QFile::exists(target));
    QCOMPARE(m_server->requestsTo(QStringLiteral("/loop")).size(), requestsToLoop);
}

// The rows carry a flag instead of a URL because the addresses of both servers are known only once
// the test body runs.
void TestFileDownloader::redirectsFromTls_data()
{
    QTest::addColumn<bool>("toPlainHttp");
    QTest::addColumn<int>("expected");
    QTest::newRow("to https, followed") << false << int(FileDownloader::DownloadSucceeded);
    QTest::newRow("to http, refused") << true << int(FileDownloader::DownloadNetworkError);
}

// A download that began over TLS never goes on without it.
void TestFileDownloader::redirectsFromTls()
{
    QFETCH(bool, toPlainHttp);
    QFETCH(int, expected);

    QSslConfiguration serverTls = QSslConfiguration::defaultConfiguration();
    QFile keyFile(QStringLiteral(TEST_KEY));
    QVERIFY(keyFile.open(QIODevice::ReadOnly));
    serverTls.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
    const QList<QSslCertificate> certificate =
            QSslCertificate::fromPath(QStringLiteral(TEST_CERTIFICATE));
    // Guards the first() below, which must not be called on an empty list, and catches a wrong
    // certificate path early.
    QCOMPARE(certificate.size(), 1);
    serverTls.setLocalCertificate(certificate.first());
    // The server side does not ask the client for a certificate. This does not loosen the client,
    // which has its own configuration.
    serverTls.setPeerVerifyMode(QSslSocket::VerifyNone);
    // The downloader checks certificates; this one it is to trust.
    QSslConfiguration clientTls = QSslConfiguration::defaultConfiguration();
    clientTls.addCaCertificates(certificate);
    // The default applies to the whole process and to connections made later, so it has to be set
    // before the download starts. It stays in force after this test.
    QSslConfiguration::setDefaultConfiguration(clientTls);

    DownloadServer secure;
    secure.setTls(serverTls);
    QVERIFY(secure.start());
    const QByteArray body = bytes(3000);
    m_server->serve(QStringLiteral("/plain"), body);
    secure.serve(QStringLiteral("/final"), body);
    // Both possible targets serve the same body, so the rows differ only in whether the redirect
    // leaves TLS.
    secure.redirect(QStringLiteral("/moved"),
                    (toPlainHttp ? m_server->url(QStringLiteral("/plain"))
                                 : secure.url(QStringLiteral("/final")))
                            .toLatin1());
    // Makes sure the first address really is https; over plain http the refusal would not be
    // tested at all.
    QVERIFY(secure.url(QString()).startsWith(QStringLiteral("https:")));

    const QString target = m_dir->filePath(QStringLiteral("tls.bin"));
    FileDownloader downloader(secure.url(QStringLiteral("/moved")), target);
    QCOMPARE(finish(&downloader), expected);
    QCOMPARE(secure.requestsTo(QStringLiteral("/moved")).size(), 1);
    // Holds for both rows. In the refused case it shows that the redirect was turned down before
    // any request went out in the clear, not after the answer came back.
    QCOMPARE(m_server->requestsTo(QStringLiteral("/plain")).size(), 0);
    if (toPlainHttp) {
        QVERIFY(!QFile::exists(target));
    } else {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), body);
    }
}

void TestFileDownloader::cancelDuringTransfer()
{
    // The answer stops short of its end, so the transfer is still open when it is cancelled and
    // cannot finish first by itself.
    m_server->hang(QStringLiteral("/slow"), bytes(100000));
    const QString target = m_dir->filePath(QStringLiteral("slow.bin"));
    FileDownloader downloader(m_server->url(QStringLiteral("/slow")), target);
    QSignalSpy finished(&downloader, &FileDownloader::downloadFinished);
    downloader.download();
    // Bytes on disk show the transfer is under way; the network layer throttles progress.
    QTRY_VERIFY(QFileInfo(target).size() > 0);
    QVERIFY(QFile::exists(target));
    downloader.cancelDownload();
    // Accepts the status either from inside cancelDownload() or from a later turn of the event
    // loop. The partial file must be gone by the time it is reported.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), int(FileDownloader::DownloadCancelled));
    QVERIFY(!QFile::exists(target));
    // After the end there is nothing left to cancel.
    downloader.cancelDownload();
    // Lets the event loop run for a moment, so that a second signal still in the queue would be
    // delivered and counted.
    QTest::qWait(10);
    QCOMPARE(finished.count(), 1);
}

// Here download() is not called at all: cancelling an idle downloader must stay silent rather than
// report a cancelled download.
void TestFileDownloader::cancelWithoutTransferDoesNothing()
{
    FileDownloader downloader(m_server->url(QStringLiteral("/a")),
                              m_dir->filePath(QStringLiteral("a")));
    QSignalSpy finished(&downloader, &FileDownloader::downloadFinished);
    downloader.cancelDownload();
    QTest::qWait(10);
    QCOMPARE(finished.count(), 0);
}

void TestFileDownloader::unreachableServer()
{
    // The address is taken while the server is running and the server is closed afterwards, so the
    // URL is well formed but nothing listens there.
    const QString url = m_server->url(QStringLiteral("/gone"));
    m_server->close();
    const QString target = m_dir->filePath(QStringLiteral("gone.bin"));
    FileDownloader downloader(url, target);
    QCOMPARE(finish(&downloader), int(FileDownloader::DownloadNetworkError));
    QVERIFY(!QFile::exists(target));
}

void TestFileDownloader::stallTimeoutProperty()
{
    FileDownloader downloader(m_server->url(QStringLiteral("/a")),
                              m_dir->filePath(QStringLiteral("a")));
    QCOMPARE(downloader.stallTimeout(), 60000);
    QSignalSpy changed(&downloader, &FileDownloader::stallTimeoutChanged);
    downloader.setStallTimeout(250);
    // The second call sets the value already in place and must not emit the change signal again,
    // hence a count of 1 after two calls.
    downloader.setStallTimeout(250);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(downloader.property("stallTimeout").toInt(), 250);
}

void TestFileDownloader::stalledTransferFails_data()
{
    QTest::addColumn<bool>("partBodySent");
    QTest::newRow("server never answers") << false;
    QTest::newRow("server stops half-way") << true;
}

// Covers silence before any answer and silence in the middle of the body with the same
// expectations, so the stall timeout has to watch the whole transfer and not only the wait for the
// first byte.
void TestFileDownloader::stalledTransferFails()
{
    QFETCH(bool, partBodySent);
    if (partBodySent)
        m_server->hang(QStringLiteral("/stall"), bytes(100000));
    else
        m_server->silence(QStringLiteral("/stall"));
    const QString target = m_dir->filePath(QStringLiteral("stall.bin"));
    FileDownloader downloader(m_server->url(QStringLiteral("/stall")), target);
    // Far below the 20000 ms allowed for the status. With the default of 60000 the wait would run
    // out first, so a pass shows that the value set here took effect.
    downloader.setStallTimeout(300);
    QSignalSpy finished(&downloader, &FileDownloader::downloadFinished);
    downloader.download();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(finished.first().first().toInt(), int(FileDownloader::DownloadNetworkError));
    // A stall ends the download; it must not lead to a second attempt.
    QCOMPARE(m_server->requestsTo(QStringLiteral("/stall")).size(), 1);
    QVERIFY(!QFile::exists(target));
}

namespace {

// Lets this process write files of at most the given size, as a full disk would, for as long
// as it lives; the kernel then fails the write itself.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process when a write exceeds the limit. With the signal
        // ignored, write() fails with EFBIG instead and the downloader gets to see the error. The
        // signal stays ignored after this object is gone.
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Copying the saved limits keeps the hard limit unchanged. Only the soft one is lowered,
        // which an unprivileged process may raise again, as the destructor does.
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        // False when the kernel refused the limit; a test has to check active(), since without the
        // limit the write would simply succeed.
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    bool active() const { return m_active; }

private:
    rlimit m_saved {};
    bool m_active = false;
};

} // namespace

void TestFileDownloader::shortWriteFails()
{
    const QByteArray body = bytes(256 * 1024);
    m_server->serve(QStringLiteral("/big.bin"), body);
    const QString target = m_dir->filePath(QStringLiteral("big.bin"));
    FileDownloader downloader(m_server->url(QStringLiteral("/big.bin")), target);
    QSignalSpy finished(&downloader, &FileDownloader::downloadFinished);
    {
        // The body has 262144 bytes and the limit is 16384, so writing must fail after at most a
        // sixteenth of it. The inner scope lifts the limit as soon as the status is in, also when
        // a check returns early, because it covers all files this process writes. Sockets are not
        // affected.
        FileSizeLimit limit(16 * 1024);
        QVERIFY(limit.active());
        downloader.download();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    }
    QCOMPARE(finished.first().first().toInt(), int(FileDownloader::DownloadFileError));
    QVERIFY(!QFile::exists(target));
}

void TestFileDownloader::maximumSizeProperty()
{
    FileDownloader downloader(m_server->url(QStringLiteral("/a")),
                              m_dir->filePath(QStringLiteral("a")));
    // The default is 1073741824 bytes, one GiB.
    QCOMPARE(downloader.maximumSize(), qint64(1) << 30);
    QSignalSpy changed(&downloader, &FileDownloader::maximumSizeChanged);
    downloader.setMaximumSize(4096);
    downloader.setMaximumSize(4096);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(downloader.property("maximumSize").toLongLong(), qint64(4096));
}

// The rows sit on both sides of the boundary: 300001 bytes against 300000 fail, exactly 300000
// pass, and a maximum of 0 switches the check off. The endless answer announces no length, so only
// counting the received bytes can stop it, here at 3145728.
void TestFileDownloader::bodySizeAgainstTheMaximum_data()
{
    QTest::addColumn<int>("bodySize"); // -1: a chunked body that never ends
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<int>("expected");

    const int tooLarge = int(FileDownloader::DownloadTooLarge);
    const int succeeded = int(FileDownloader::DownloadSucceeded);
    QTest::newRow("endless answer") << -1 << qint64(3 << 20) << tooLarge;
    QTest::newRow("announced length one byte above") << 300001 << qint64(300000) << tooLarge;
    QTest::newRow("exactly the maximum") << 300000 << qint64(300000) << succeeded;
    QTest::newRow("no maximum") << 300000 << qint64(0) << succeeded;
}

// The body never grows the file past the maximum: an endless answer ends in a clear status
// and leaves nothing behind.
void TestFileDownloader::bodySizeAgainstTheMaximum()
{
    QFETCH(int, bodySize);
    QFETCH(qint64, maximum);
    QFETCH(int, expected);
    const QByteArray body = bodySize < 0 ? QByteArray() : bytes(bodySize);
    if (bodySize < 0)
        m_server->endless(QStringLiteral("/body"));
    else
        m_server->serve(QStringLiteral("/body"), body);
    const QString target = m_dir->filePath(QStringLiteral("body.bin"));
    FileDownloader downloader(m_server->url(QStringLiteral("/body")), target);
    downloader.setMaximumSize(maximum);
    qint64 largestFile = 0;
    // Samples the file size at each progress report, since the file is removed on failure and
    // could not be measured afterwards. A new QFileInfo is built each time so that no cached size
    // is used.
    connect(&downloader, &FileDownloader::downloadProgress, this,
            [&]() { largestFile = qMax(largestFile, QFileInfo(target).size()); });
    QSignalSpy finished(&downloader, &FileDownloader::downloadFinished);
    downloader.download();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QCOMPARE(finished.first().first().toInt(), expected);
    // Without a maximum there is nothing to compare. Otherwise the largest size seen must stay
    // within it, and a failure prints that size.
    QVERIFY2(maximum <= 0 || largestFile <= maximum, qPrintable(QString::number(largestFile)));
    if (expected == int(FileDownloader::DownloadSucceeded)) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), body);
    } else {
        QVERIFY(!QFile::exists(target));
    }
}

void TestFileDownloader::brokenAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QByteArray>("kept");

    // Ends after a header line without the blank line that closes the headers, so a row can add
    // its own Content-Length and then the separator.
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
    const int succeeded = int(FileDownloader::DownloadSucceeded);
    const int network = int(FileDownloader::DownloadNetworkError);
    const QByteArray body = bytes(50000);
    // Only 50000 of the announced 100000 bytes arrive before the connection closes. A cut-off body
    // must count as a failure, not as a short file.
    QTest::newRow("closed before the announced length")
        << head + "Content-Length: 100000\r\n\r\n" + body << network << QByteArray();
    // The announced length decides: of the 50000 bytes sent, the first 20000 are kept and the
    // surplus is dropped without an error.
    QTest::newRow("more than the announced length")
        << head + "Content-Length: 20000\r\n\r\n" + body << succeeded << body.left(20000);
    QTest::newRow("redirect without a target")
        << QByteArray("HTTP/1.1 302 Found\r\nContent-Length: 5\r\n\r\nmoved") << network
        << QByteArray();
    // This and the next row have 3xx codes but name no address to go to, so they must end as
    // errors rather than as an empty or partial success.
    QTest::newRow("multiple choices")
        << QByteArray("HTTP/1.1 300 Multiple Choices\r\nContent-Length: 5\r\n\r\nchose")
        << network << QByteArray();
    QTest::newRow("not modified")
        << QByteArray("HTTP/1.1 304 Not Modified\r\n\r\n") << network << QByteArray();
    QTest::newRow("no status line") << QByteArray("garbage\r\n\r\n") << network << QByteArray();
}

void TestFileDownloader::brokenAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, expected);
    QFETCH(QByteArray, kept);
    m_server->serveRaw(QStringLiteral("/broken"), answer);
    const QString target = m_dir->filePath(QStringLiteral("broken.bin"));
    FileDownloader downloader(m_server->url(QStringLiteral("/broken")), target);
    QCOMPARE(finish(&downloader), expected);
    // The kept column matters only for rows that succeed; failing rows leave it empty and must
    // leave no file.
    if (expected == int(FileDownloader::DownloadSucceeded)) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kept);
    } else {
        QVERIFY(!QFile::exists(target));
    }
}

// The two addresses alternate, so no redirect points at the address it came from, and the limit on
// the number of redirects has to end the loop.
void TestFileDownloader::redirectLoopEnds()
{
    m_server->redirect(QStringLiteral("/ping"), "/pong");
    m_server->redirect(QStringLiteral("/pong"), "/ping");
    const QString target = m_dir->filePath(QStringLiteral("loop.bin"));
    FileDownloader downloader(m_server->url(QStringLiteral("/ping")), target);
    QCOMPARE(finish(&downloader), int(FileDownloader::DownloadNetworkError));
    // One request starts the download and each followed redirect adds one. With a limit of 3, for
    // example, the requests would be ping, pong, ping, pong, and the redirect in the fourth answer
    // would not be followed.
    QCOMPARE(m_server->requests().size(), FileDownloader::MaxRedirects + 1);
    QVERIFY(!QFile::exists(target));
}

// Provides a main() with a QCoreApplication, which gives the event loop that sockets and timers
// need without requiring a display. The moc file is included below because the Q_OBJECT class is
// declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestFileDownloader)
#include "tst_filedownloader.moc"
