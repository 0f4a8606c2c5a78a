/*
 * Checks the PDF page provider and the gallery asset provider, first through direct calls and then
 * through Image elements in a QML engine. The test documents are written once into a temporary
 * directory, before the data functions build ids from their paths. Id parsing and size calculation
 * are tested on their own, without a document; the rendering tests then combine both and recognise
 * a page by its size and the colour of its left half. Expected warnings are announced beforehand,
 * and a test fails if such a warning does not come.
 */
#include "assetimageprovider.h"
#include "assetimageresponse.h"
#include "pdfpageprovider.h"
#include "sarvoapplication.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// Pages of the test document: size in points and the colour filling the left half (the right
// half stays unpainted, to see what transparent areas turn into).
struct TestPage
{
    QSizeF points;
    QColor colour;
};

// The first two pages share a size, so only the colour tells them apart; the third differs in size
// too. Pages are counted from 0.
const TestPage kPages[] = {
    { QSizeF(600, 800), Qt::red },
    { QSizeF(600, 800), Qt::green },
    { QSizeF(400, 200), Qt::blue },
};

void writeTestDocument(const QString &path)
{
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point, so the page sizes can be used as drawing
    // coordinates unchanged.
    writer.setResolution(72);
    // Without margins the painter's origin is the corner of the paper.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(kPages[0].points, QPageSize::Point));
    QPainter painter(&writer);
    bool first = true;
    for (const TestPage &page : kPages) {
        if (!first) {
            // A new size applies from the next page on, so it is set before newPage(). The first
            // page needs neither call, as the painter opens it when it begins.
            writer.setPageSize(QPageSize(page.points, QPageSize::Point));
            writer.newPage();
        }
        first = false;
        painter.fillRect(QRectF(0, 0, page.points.width() / 2, page.points.height()), page.colour);
    }
}

// Colours as the PDF engine draws them, allowing for anti-aliased edges.
bool similar(const QColor &a, const QColor &b)
{
    // Each channel may be off by up to 7; alpha is not compared.
    return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8
        && qAbs(a.blue() - b.blue()) < 8;
}

} // namespace

class TestImageProviders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void parseId_data();
    void parseId();
    void targetSize_data();
    void targetSize();

    void rendersPages_data();
    void rendersPages();
    void badRequests_data();
    void badRequests();
    void pathWithColon();
    void withoutPdfSupport_data();
    void withoutPdfSupport();
    void concurrentRequests();

    void assetRequestFinishesOnOwnPool();
    void assetResponseDroppedWhileLoading();

    void registeredWithTheEngine_data();
    void registeredWithTheEngine();

private:
    QString id(const QString &suffix = QString()) const
    {
        return QStringLiteral("file://") + m_pdf + suffix;
    }

    QTemporaryDir m_dir;
    QString m_pdf;
    QString m_colonPdf;
    SarvoApplication *m_application = nullptr;
    QQmlEngine *m_engine = nullptr;
};

void TestImageProviders::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pdf = m_dir.filePath(QStringLiteral("doc.pdf"));
    writeTestDocument(m_pdf);
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("a:b:c")));
    // A directory with colons in its name, because a colon also separates the page number in an
    // id.
    m_colonPdf = m_dir.filePath(QStringLiteral("a:b:c/doc.pdf"));
    QVERIFY(QFile::copy(m_pdf, m_colonPdf));
    QFile notPdf(m_dir.filePath(QStringLiteral("notes.pdf")));
    QVERIFY(notPdf.open(QIODevice::WriteOnly));
    notPdf.write("not a PDF document\n");

    // The engine goes first at the end, as in the application.
    m_engine = new QQmlEngine(this);
    m_application = new SarvoApplication(this);
    // System puts Qt's default message handler back in the test stage; keep QTest's.
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(testHandler);
    m_application->initialize(m_engine);
    // Needed for the later ignoreMessage() calls, which work only while QTest's own handler is
    // installed.
    qInstallMessageHandler(testHandler);
}

void TestImageProviders::parseId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("page");

    QTest::newRow("page given") << "file:///tmp/doc.pdf:2"
                                << "/tmp/doc.pdf" << 2;
    QTest::newRow("first page implied") << "file:///tmp/doc.pdf"
                                        << "/tmp/doc.pdf" << 0;
    QTest::newRow("not a number") << "file:///tmp/doc.pdf:x"
                                  << "/tmp/doc.pdf" << 0;
    // A negative number is still a number and is passed on; refusing it is left to the rendering,
    // see badRequests().
    QTest::newRow("negative") << "file:///tmp/doc.pdf:-1"
                              << "/tmp/doc.pdf" << -1;
    // 4294967296 is 2^32 and does not fit an int. It must give page 0 because the conversion
    // fails, not because the upper bits are cut off.
    QTest::newRow("beyond 32 bits") << "file:///tmp/doc.pdf:4294967296"
                                    << "/tmp/doc.pdf" << 0;
    QTest::newRow("empty page") << "file:///tmp/doc.pdf:"
                                << "/tmp/doc.pdf" << 0;
    QTest::newRow("colons in path") << "file:///tmp/a:b:c/doc.pdf"
                                    << "/tmp/a:b:c/doc.pdf" << 0;
    // With more than one colon left after the scheme, nothing is split off: the ":1" stays part of
    // the path and the page is 0.
    QTest::newRow("colons in path, page given") << "file:///tmp/a:b/doc.pdf:1"
                                                << "/tmp/a:b/doc.pdf:1" << 0;
    // Both prefixes go, which leaves one colon, and that one separates the page.
    QTest::newRow("every scheme removed") << "file://file:///tmp/doc.pdf:1"
                                          << "/tmp/doc.pdf" << 1;
    // Not a scheme: its colon is taken for the page separator.
    QTest::newRow("scheme is case-sensitive") << "FILE:///tmp/doc.pdf"
                                              << "FILE" << 0;
    QTest::newRow("no scheme") << "/tmp/doc.pdf:1"
                               << "/tmp/doc.pdf" << 1;
    QTest::newRow("empty") << ""
                           << "" << 0;
}

void TestImageProviders::parseId()
{
    QFETCH(QString, id);
    const PdfPageProvider::PageId parsed = PdfPageProvider::parseId(id);
    // QTEST compares with the data column of the given name.
    QTEST(parsed.path, "path");
    QTEST(parsed.page, "page");
}

void TestImageProviders::targetSize_data()
{
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSizeF>("expected");

    const QSizeF page(600, 800);
    // The missing side follows the page's ratio: 300 * 800 / 600 = 400.
    QTest::newRow("width only") << page << QSize(300, 0) << QSizeF(300, 400);
    QTest::newRow("height only") << page << QSize(0, 400) << QSizeF(300, 400);
    QTest::newRow("both, aspect not kept") << page << QSize(100, 100) << QSizeF(100, 100);
    QTest::newRow("none") << page << QSize(0, 0) << page;
    QTest::newRow("invalid") << page << QSize(-1, -1) << page;
    // One negative side makes the whole request count as absent, unlike a side of 0, which means
    // "work it out".
    QTest::newRow("negative height") << page << QSize(300, -1) << page;
    // 100 * 792 / 612 = 129.41176; the result is not rounded here, hence the tolerance in the
    // check.
    QTest::newRow("fractional") << QSizeF(612, 792) << QSize(100, 0) << QSizeF(100, 129.41176);
    // A box without extent has no ratio, and dividing by its zero side must not leak infinity or
    // NaN into the result; the side that was not requested stays 0.
    QTest::newRow("empty box, width only") << QSizeF(0, 0) << QSize(300, 0) << QSizeF(300, 0);
    QTest::newRow("empty box, height only") << QSizeF(0, 0) << QSize(0, 300) << QSizeF(0, 300);
    QTest::newRow("flat box, width only") << QSizeF(600, 0) << QSize(300, 0) << QSizeF(300, 0);
}

void TestImageProviders::targetSize()
{
    QFETCH(QSizeF, box);
    QFETCH(QSize, requested);
    QFETCH(QSizeF, expected);
    const QSizeF target = PdfPageProvider::targetSize(box, requested);
    QVERIFY2(qAbs(target.width() - expected.width()) < 1e-4
                 && qAbs(target.height() - expected.height()) < 1e-4,
             qPrintable(QStringLiteral("%1 x %2").arg(target.width()).arg(target.height())));
}

void TestImageProviders::rendersPages_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("expected");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("first page implied")
        << "" << QSize(300, 0) << QSize(300, 400) << QColor(Qt::red);
    QTest::newRow("page 0") << ":0" << QSize(0, 400) << QSize(300, 400) << QColor(Qt::red);
    QTest::newRow("page 1") << ":1" << QSize(100, 100) << QSize(100, 100) << QColor(Qt::green);
    QTest::newRow("third page") << ":2" << QSize(0, 0) << QSize(400, 200) << QColor(Qt::blue);
    // 200 * 200 / 400 = 100, from the third page's own ratio and not that of the first.
    QTest::newRow("third page, width")
        << ":2" << QSize(200, 0) << QSize(200, 100) << QColor(Qt::blue);
    QTest::newRow("full size") << ":1" << QSize(-1, -1) << QSize(600, 800) << QColor(Qt::green);
    QTest::newRow("page not a number") << ":x" << QSize(60, 0) << QSize(60, 80) << QColor(Qt::red);
}

void TestImageProviders::rendersPages()
{
    QFETCH(QString, suffix);
    QFETCH(QSize, requested);
    QFETCH(QSize, expected);
    QFETCH(QColor, colour);

    PdfPageProvider provider;
    // No rendering can have this size, so the comparison below proves that the provider wrote to
    // it.
    QSize size(-7, -7);
    const QImage image = provider.requestImage(id(suffix), &size, requested);
    QCOMPARE(image.size(), expected);
    QCOMPARE(size, expected);
    // The format has no alpha channel, so parts the page leaves unpainted must already have been
    // filled with white.
    QCOMPARE(image.format(), QImage::Format_RGB32);
    // Left half painted, right half blank paper.
    const int y = expected.height() / 2;
    // A quarter and three quarters of the width are well away from the colour edge in the middle:
    // for 300 x 400 these are x = 75 and x = 225 at y = 200.
    QVERIFY2(similar(image.pixelColor(expected.width() / 4, y), colour),
             qPrintable(image.pixelColor(expected.width() / 4, y).name()));
    QVERIFY2(similar(image.pixelColor(expected.width() * 3 / 4, y), Qt::white),
             qPrintable(image.pixelColor(expected.width() * 3 / 4, y).name()));

    // Without a size to report to.
    QCOMPARE(provider.requestImage(id(suffix), nullptr, requested).size(), expected);
}

void TestImageProviders::badRequests_data()
{
    QTest::addColumn<QString>("id");

    QTest::newRow("negative page") << id(QStringLiteral(":-1"));
    QTest::newRow("page beyond the end") << id(QStringLiteral(":99"));
    // Three pages are numbered 0 to 2, so 3 is the first invalid number.
    QTest::newRow("one past the last page") << id(QStringLiteral(":3"));
    QTest::newRow("missing file") << QStringLiteral("file://") + m_dir.filePath("none.pdf");
    QTest::newRow("not a PDF") << QStringLiteral("file://") + m_dir.filePath("notes.pdf");
    QTest::newRow("a directory") << QStringLiteral("file://") + m_dir.path();
    // The file exists, but parseId() keeps the ":1" in a path with colons, so a file of that
    // longer name is looked for.
    QTest::newRow("colon in path, page given") << QStringLiteral("file://") + m_colonPdf + ":1";
    QTest::newRow("empty") << QString();
    QTest::newRow("relative garbage") << QStringLiteral("::::");
}

void TestImageProviders::badRequests()
{
    QFETCH(QString, id);
    PdfPageProvider provider;
    // An arbitrary size that must survive: a failed request leaves the caller's value alone.
    QSize size(7, 9);
    // All rows expect the same warning, even those where no document could be opened.
    QTest::ignoreMessage(QtWarningMsg, "Error: PDF page number out of bounds");
    const QImage image = provider.requestImage(id, &size, QSize(100, 100));
    QVERIFY(image.isNull());
    QCOMPARE(size, QSize(7, 9));
}

void TestImageProviders::pathWithColon()
{
    PdfPageProvider provider;
    QSize size;
    const QImage image
        = provider.requestImage(QStringLiteral("file://") + m_colonPdf, &size, QSize(30, 0));
    QCOMPARE(size, QSize(30, 40));
    // At 30 pixels width the red half ends at x = 15, so x = 5 is inside it.
    QVERIFY(similar(image.pixelColor(5, 20), Qt::red));
}

void TestImageProviders::withoutPdfSupport_data()
{
    QTest::addColumn<QString>("id");
    // Good and bad ids get the same answer, because support is missing before the id matters.
    QTest::newRow("good page") << id(QStringLiteral(":1"));
    QTest::newRow("page out of range") << id(QStringLiteral(":99"));
    QTest::newRow("garbage") << QStringLiteral("::::");
}

void TestImageProviders::withoutPdfSupport()
{
    QFETCH(QString, id);
    // false makes the provider act as if built without PDF support.
    PdfPageProvider provider(false);
    QSize size(300, 400);
    QTest::ignoreMessage(QtWarningMsg,
                         "Error: PDFKit framework not linked, cannot show PDF image preview. "
                         "(Add 'LIBS += -framework PDFKit' to your project file)");
    const QImage image = provider.requestImage(id, &size, QSize(300, 400));
    // Unlike a bad request, this one reports a size: a 1 x 1 image takes the place of the page,
    // whatever was asked for.
    QCOMPARE(size, QSize(1, 1));
    QCOMPARE(image.size(), QSize(1, 1));
}

// Qt asks from its image-loading thread and the GUI thread at once.
void TestImageProviders::concurrentRequests()
{
    PdfPageProvider provider;
    // Rendered before any thread starts, as the reference for the exact comparison at the end.
    const QImage expected = provider.requestImage(id(QStringLiteral(":2")), nullptr, QSize(80, 0));
    QVERIFY(!expected.isNull());

    std::vector<std::unique_ptr<QThread>> threads;
    // Sized up front, so each thread writes to its own element and the vector never reallocates
    // while they run.
    std::vector<QImage> results(6);
    for (size_t i = 0; i < results.size(); ++i) {
        // i is captured by value because the loop changes it while the threads run; the rest is
        // shared by reference and stays alive until they have been waited for.
        threads.emplace_back(QThread::create([&, i] {
            for (int round = 0; round < 5; ++round)
                results[i] = provider.requestImage(id(QStringLiteral(":2")), nullptr, QSize(80, 0));
        }));
        threads.back()->start();
    }
    // The results may be read only after all threads have ended.
    for (const auto &thread : threads)
        QVERIFY(thread->wait());
    for (const QImage &result : results)
        QCOMPARE(result, expected);
}

void TestImageProviders::assetRequestFinishesOnOwnPool()
{
    AssetImageProvider provider;
    // Slow asset loading on the global pool would hold up other users of that pool.
    QVERIFY(provider.threadPool() != QThreadPool::globalInstance());
    std::unique_ptr<QQuickImageResponse> response(
        provider.requestImageResponse(QStringLiteral("ph://ABC-123/L0/001"), QSize(64, 64)));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    // wait() runs the event loop until the response signals; here it finishes with an error, and
    // that has to be signalled as well.
    QVERIFY(finished.wait());
    QCOMPARE(response->errorString(), AssetImageResponse::unavailableMessage());
    // The caller owns the factory. No factory and a factory with a null image both mean that there
    // is nothing to show.
    std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
    QVERIFY(!texture || texture->image().isNull());
}

// Qt may drop a response before it finished; the loading work must not reach it then.
void TestImageProviders::assetResponseDroppedWhileLoading()
{
    auto provider = std::make_unique<AssetImageProvider>();
    // Each response is deleted right after its request, when its work may be queued, running or
    // done; fifty rounds make it likely to meet several of these states.
    for (int i = 0; i < 50; ++i)
        delete provider->requestImageResponse(QString::number(i), QSize());
    // The provider goes while work may still be pending. There is nothing to compare: the test
    // passes if nothing touches a deleted object.
    provider.reset();
}

void TestImageProviders::registeredWithTheEngine_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("asynchronous");
    QTest::addColumn<int>("status");
    QTest::addColumn<QSize>("size");

    const QString page = QStringLiteral("image://pdfpage/file://") + m_pdf;
    // The status numbers are those of QML's Image: 1 is Ready and 3 is Error.
    QTest::newRow("pdf page") << page + ":2" << false << 1 << QSize(200, 100);
    // 200 * 800 / 600 = 266.67, and the fraction is cut off, not rounded up.
    QTest::newRow("pdf page, asynchronous") << page + ":1" << true << 1 << QSize(200, 266);
    QTest::newRow("pdf page out of range") << page + ":5" << true << 3 << QSize();
    QTest::newRow("gallery asset") << "image://imageasset/ph://ABC/L0/001" << true << 3 << QSize();
}

void TestImageProviders::registeredWithTheEngine()
{
    QFETCH(QString, source);
    QFETCH(bool, asynchronous);
    QFETCH(int, status);
    QFETCH(QSize, size);

    if (status == 3 && source.contains(QLatin1String("pdfpage")))
        QTest::ignoreMessage(QtWarningMsg, "Error: PDF page number out of bounds");
    // Image adds its own warning for a failed source. Only its beginning is matched, as the rest
    // depends on the source, so the PDF row expects two warnings in total.
    if (status == 3)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QML Image: ")));

    QQmlComponent component(m_engine);
    // Only the width is set, so the height has to come from the page.
    component.setData("import QtQuick\nImage { sourceSize.width: 200 }", QUrl());
    std::unique_ptr<QObject> image(component.create());
    QVERIFY2(image, qPrintable(component.errorString()));
    // Set before the source, because assigning the source starts the loading.
    image->setProperty("asynchronous", asynchronous);
    image->setProperty("source", QUrl(source));
    // Polls while the event loop runs, since an asynchronous image changes its status later.
    QTRY_COMPARE(image->property("status").toInt(), status);
    if (status == 1) {
        QCOMPARE(image->property("implicitWidth").toDouble(), qreal(size.width()));
        QCOMPARE(image->property("implicitHeight").toDouble(), qreal(size.height()));
    }
}

QTEST_MAIN(TestImageProviders)
#include "tst_imageproviders.moc"
