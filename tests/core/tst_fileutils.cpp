/*
 * Exercises TundoFileUtils against real files, compiled-in resources and a temporary directory.
 * Each test function, and each row of a data-driven one, starts with init() making a new temporary
 * directory the working directory and removing the engine base directory; cleanup() undoes this.
 * Relative names in the tests therefore resolve inside that directory, while relative writes
 * through m_files land under the home directory, which has to be an isolated one. Methods that
 * warn are paired with ignoreMessage calls placed before them.
 */
#include "tundofileutils.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Creates missing parent directories, then replaces the file. A relative path lands in the current
// working directory. QVERIFY returns only from this helper, so after a failed open the test is
// marked as failed but the calling function goes on.
void writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestFileUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void resolutionOrder_data();
    void resolutionOrder();
    void emptyPathFindsEngineBase();
    void existsVariants();
    void stripScheme_data();
    void stripScheme();
    void urlFromFilename_data();
    void urlFromFilename();
    void absolutePathFromUrl();
    void cropPath_data();
    void cropPath();
    void basePathOfNull();

    void storageLocationCreatesDirectories();
    void writeAndReadRelative();
    void writeEdgeCases();
    void failedWriteKeepsPreviousContent();
    void readMissingAndResources();
    void copyFile();
    void listFiles();
    void removeFileAndDir();
    void removeDirDoesNotFollowLinks();
    void removeDirOfLinkRemovesOnlyTheLink();
    void saveImage();
    void openFileWithoutNativeUtils();

private:
    // One instance serves all tests; only the directories around it are renewed.
    TundoFileUtils m_files;
    QTemporaryDir *m_workDir = nullptr;
    QString m_previousDir;
    QString m_engineBase;
};

void TestFileUtils::init()
{
    m_previousDir = QDir::currentPath();
    m_workDir = new QTemporaryDir;
    QVERIFY(m_workDir->isValid());
    QVERIFY(QDir::setCurrent(m_workDir->path()));
    // The engine base lies outside the temporary directory, so it has to be removed separately. A
    // leftover from an earlier run would win over the compiled-in resources and change the
    // results.
    m_engineBase = m_files.engineBasePath();
    QDir(m_engineBase).removeRecursively();
}

void TestFileUtils::cleanup()
{
    QDir(m_engineBase).removeRecursively();
    // The process leaves the temporary directory before it is deleted, so the working directory
    // stays valid.
    QDir::setCurrent(m_previousDir);
    delete m_workDir;
    m_workDir = nullptr;
}

// Where a relative name is found: the working directory first, then the resources
// directory on disk, then the compiled-in resources.
void TestFileUtils::resolutionOrder_data()
{
    QTest::addColumn<bool>("inWorkingDir");
    QTest::addColumn<bool>("inEngineBase");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // In the expected column, <base> is a placeholder: Qt Test calls the data function before
    // init(), so the path is not stored yet and the test function fills it in.
    QTest::newRow("resource only") << false << false << "res/shadowed.txt" << ":/res/shadowed.txt";
    QTest::newRow("engine base beats resource")
            << false << true << "res/shadowed.txt" << "<base>/res/shadowed.txt";
    QTest::newRow("working dir beats all") << true << true << "res/shadowed.txt" << "res/shadowed.txt";
    QTest::newRow("qrc url of existing resource")
            << true << false << "qrc:/res/only-in-resources.txt" << ":/res/only-in-resources.txt";
    // No such resource exists, so the qrc:/ prefix is dropped and the rest, res/not-compiled.txt,
    // is looked up as a relative name. The result is the relative name itself, not an absolute
    // path.
    QTest::newRow("qrc url of missing resource falls back to working dir")
            << true << false << "qrc:/res/not-compiled.txt" << "res/not-compiled.txt";
    QTest::newRow("resource path of missing resource falls back")
            << true << false << ":/res/not-compiled.txt" << "res/not-compiled.txt";
    QTest::newRow("nothing anywhere") << false << false << "res/none.txt" << "";
    QTest::newRow("config from resources") << false << false << "qml/config.json"
                                           << ":/qml/config.json";
}

void TestFileUtils::resolutionOrder()
{
    QFETCH(bool, inWorkingDir);
    QFETCH(bool, inEngineBase);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    // Both files are written whatever path the row asks for. A row for only-in-resources.txt thus
    // has no counterpart on disk even with inWorkingDir set.
    for (const char *name : { "res/shadowed.txt", "res/not-compiled.txt" }) {
        if (inWorkingDir)
            writeText(name, "disk");
        if (inEngineBase)
            writeText(m_engineBase + "/" + name, "base");
    }
    expected.replace("<base>", m_engineBase);
    QCOMPARE(m_files.findFileOrDirectoryIncludingResources(path), expected);
    // The exists variant has to agree with the lookup: true exactly when a path was found.
    QCOMPARE(m_files.existsFileOrDirectoryIncludingResources(path), !expected.isEmpty());
}

void TestFileUtils::emptyPathFindsEngineBase()
{
    // init() has removed the engine base, so the lookup falls through to the resource root. Once
    // the directory is created, the same call returns it with a trailing slash, so the order of
    // these checks matters.
    QCOMPARE(m_files.findFileOrDirectoryIncludingResources(""), QString(":/"));
    QDir().mkpath(m_engineBase);
    QCOMPARE(m_files.findFileOrDirectoryIncludingResources(""), m_engineBase + "/");
    // The path keeps its ".." part unresolved, so comparing it with a normalised path would fail.
    // The last component is the application name.
    QVERIFY(m_files.engineBasePath().endsWith("/../share/tst_fileutils"));
    QCOMPARE(m_files.engineBaseUrlPath(), "file://" + m_engineBase);
}

void TestFileUtils::existsVariants()
{
    // This variant takes the string literally, so a qrc: URL is no file name to it while the ":/"
    // form is. existsFile converts the URL first.
    QVERIFY(!m_files.existsFileWithoutAdoptions("qrc:/res/shadowed.txt"));
    QVERIFY(m_files.existsFileWithoutAdoptions(":/res/shadowed.txt"));
    QVERIFY(m_files.existsFile("qrc:/res/shadowed.txt"));
    writeText("local.txt", "x");
    const QString absolute = QDir::current().absoluteFilePath("local.txt");
    QVERIFY(m_files.existsFileFromUrl(QUrl::fromLocalFile(absolute).toString()));
    // The resource exists, yet this method reports false for its qrc: URL.
    QVERIFY(!m_files.existsFileFromUrl("qrc:/res/shadowed.txt"));
}

void TestFileUtils::stripScheme_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");

    QTest::newRow("file url") << "file:///tmp/a.txt" << "/tmp/a.txt";
    QTest::newRow("qrc url") << "qrc:/a/b.qml" << ":/a/b.qml";
    // Only the "file:" prefix goes, and the rest is already a resource path: "file::/x" becomes
    // ":/x".
    QTest::newRow("file resource") << "file::/x" << ":/x";
    QTest::newRow("file without authority") << "file:/tmp/a" << "/tmp/a";
    QTest::newRow("relative") << "dir/a.txt" << "dir/a.txt";
    QTest::newRow("later file: untouched") << "/a/file:/qrc/b" << "/a/file:/qrc/b";
    QTest::newRow("qrc letters lost") << "qrcode.png" << "ode.png";
}

void TestFileUtils::stripScheme()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QCOMPARE(m_files.stripSchemeFromUrl(input), output);
}

void TestFileUtils::urlFromFilename_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("url");

    QTest::newRow("resource path") << ":/qml/Main.qml" << "qrc:/qml/Main.qml";
    QTest::newRow("file resource") << "file::/qml/Main.qml" << "qrc:/qml/Main.qml";
    QTest::newRow("absolute") << "/tmp/x.txt" << "file:///tmp/x.txt";
    QTest::newRow("assets") << "assets:/x.png" << "assets:/x.png";
    QTest::newRow("qrc passes") << "qrc:/x" << "qrc:/x";
}

void TestFileUtils::urlFromFilename()
{
    QFETCH(QString, input);
    QFETCH(QString, url);
    QCOMPARE(m_files.getUrlByAddingSchemeToFilename(input).toString(), url);
    // Only resource paths are checked the other way round. mid(2) drops the ":/", so
    // qrc:/qml/Main.qml has to give qml/Main.qml.
    if (input.startsWith(":/"))
        QCOMPARE(m_files.getFilenameWithoutSchemeAndResourcePath(QUrl(url)), input.mid(2));
}

void TestFileUtils::absolutePathFromUrl()
{
    // A file URL is cut back to its directory with a trailing slash. A plain path keeps its last
    // component and gets no slash, and a relative one is made absolute from the working directory.
    QCOMPARE(m_files.getAbsolutePathFromUrlString("file:///tmp/dir/file.txt"), QString("/tmp/dir/"));
    QCOMPARE(m_files.getAbsolutePathFromUrlString("/tmp/dir/sub"), QString("/tmp/dir/sub"));
    QCOMPARE(m_files.getAbsolutePathFromUrlString("sub"), QDir::current().absoluteFilePath("sub"));
    // The name is resolved against the URL as a relative reference, so b.png takes the place of
    // a.qml.
    QCOMPARE(m_files.getPathUrl("b.png", QUrl("file:///tmp/dir/a.qml")).toString(),
             QString("file:///tmp/dir/b.png"));
}

void TestFileUtils::cropPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("crop");
    QTest::addColumn<QString>("result");

    QTest::newRow("keep name") << "a/b/c.txt" << false << "c.txt";
    // Cropping removes the last suffix only, so c.tar.gz becomes c.tar.
    QTest::newRow("two dots") << "a/b/c.tar.gz" << true << "c.tar";
    // Nothing follows the last slash, so there is no file name to keep and the path comes back
    // unchanged.
    QTest::newRow("trailing slash") << "a/b/" << true << "a/b/";
    QTest::newRow("only leading slash") << "/c.txt" << false << "/c.txt";
    // A dot in first position does not start a suffix; cropping there would leave an empty name.
    QTest::newRow("dot file") << ".hidden" << true << ".hidden";
}

void TestFileUtils::cropPath()
{
    QFETCH(QString, path);
    QFETCH(bool, crop);
    QFETCH(QString, result);
    QCOMPARE(m_files.cropPathAndKeepFilename(path, crop), result);
}

void TestFileUtils::basePathOfNull()
{
    QCOMPARE(m_files.getBasePath(nullptr), QString());
    // An object that was not created by a QML engine has no context to take a base URL from, so
    // the answers are empty, as for null.
    QObject plain;
    QCOMPARE(m_files.getBasePath(&plain), QString());
    QCOMPARE(m_files.qmlEngineBaseUrlForObject(&plain), QUrl());
}

void TestFileUtils::storageLocationCreatesDirectories()
{
    const QString home = QDir::homePath();
    // Comes before any storage call because those create directories under the home directory. A
    // failure here returns and leaves a real home untouched.
    QVERIFY2(home.contains("sarvo-test"), "the test must run with an isolated HOME");

    const QString documents = m_files.storageLocation(TundoFileUtils::DocumentsLocation);
    QVERIFY(documents.startsWith(home));
    QVERIFY(documents.endsWith("/"));
    QVERIFY(QFileInfo(documents).isDir());
    QCOMPARE(m_files.defaultWritablePath(), documents);

    // With a file name given, the directories leading to it are created but the file is not.
    const QString file = m_files.storageLocation(TundoFileUtils::AppDataLocation, "packs/a.zip");
    QVERIFY(file.endsWith("/packs/a.zip"));
    QVERIFY(QFileInfo(QFileInfo(file).absolutePath()).isDir());
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(!m_files.storageLocationDisplayName(TundoFileUtils::DocumentsLocation).isEmpty());
}

void TestFileUtils::writeAndReadRelative()
{
    // A relative name is stored below defaultWritablePath(), and the missing notes directory is
    // created on the way. The non-ASCII text shows that the bytes on disk are UTF-8.
    QVERIFY(m_files.writeFile("notes/today.txt", QString("grüße")));
    const QString stored = m_files.defaultWritablePath() + "notes/today.txt";
    QVERIFY(QFileInfo::exists(stored));
    QCOMPARE(m_files.readFile("notes/today.txt"), QString("grüße"));
    QCOMPARE(m_files.readFileBytes("file://" + stored), QString("grüße").toUtf8());

    // A file of the same relative path in the working directory wins for reading.
    writeText("notes/today.txt", "working directory");
    QCOMPARE(m_files.readFile("notes/today.txt"), QString("working directory"));
}

void TestFileUtils::writeEdgeCases()
{
    // The expected message has to be announced before the call, and the test also fails if it
    // never arrives.
    QTest::ignoreMessage(QtWarningMsg, "[WARNING] writeFile - No filename specified!");
    QVERIFY(!m_files.writeFile("", QString("x")));

    QVERIFY(m_files.writeFile("empty.txt", QString("something")));
    // A null string gives false, yet the file is left with size 0. A false result here does not
    // mean that the old content survived.
    QVERIFY(!m_files.writeFile("empty.txt", QString()));
    QVERIFY(QFileInfo::exists(m_files.defaultWritablePath() + "empty.txt"));
    QCOMPARE(QFileInfo(m_files.defaultWritablePath() + "empty.txt").size(), 0);

    // A directory in the way of the file: nothing can be opened, and the caller hears so.
    QDir().mkpath(m_workDir->filePath("blocked"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^\\[WARNING\\] File open for .*blocked.*did not work\\.$"));
    QVERIFY(!m_files.writeFile(m_workDir->filePath("blocked"), QByteArray("x")));

    // A file in the way of the directory.
    writeText(m_workDir->filePath("plainfile"), "x");
    // Two warnings are expected from one call: after failing to create the directory, writeFile
    // still tries to open the file.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^\\[WARNING\\] Could not create directory for writing file:"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[WARNING\\] File open for "));
    QVERIFY(!m_files.writeFile(m_workDir->filePath("plainfile/inner.txt"), QByteArray("x")));
}

void TestFileUtils::failedWriteKeepsPreviousContent()
{
    const QString path = m_workDir->filePath("kept.txt");
    QVERIFY(m_files.writeFile(path, QByteArray("previous content")));

    // A file-size limit makes the write stop part-way, as a full disk would.
    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that writeFile can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    limited.rlim_cur = 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // 65536 bytes against a limit of 1024, so the write cannot complete. The result is kept and
    // checked later, because a failing QVERIFY here would return with the limit and the ignored
    // signal still in force for the tests that follow.
    const bool written = m_files.writeFile(path, QByteArray(64 * 1024, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QCOMPARE(m_files.readFile(path), QString("previous content"));
    // The pattern also matches names that merely begin with kept.txt, hidden files included, so a
    // partial file left beside the target under such a name would show up.
    QCOMPARE(QDir(m_workDir->path()).entryList({ "kept.txt*" }, QDir::Files | QDir::Hidden),
             QStringList { "kept.txt" });
}

void TestFileUtils::readMissingAndResources()
{
    QCOMPARE(m_files.readFile("qrc:/res/only-in-resources.txt"), QString("from resources\n"));
    // A missing file, an empty name and a directory all read as empty, so the result alone does
    // not tell them apart from an empty file.
    QCOMPARE(m_files.readFile("does/not/exist.txt"), QString());
    QCOMPARE(m_files.readFile(""), QString());
    QVERIFY(m_files.readFileBytes(m_workDir->path()).isEmpty()); // a directory
}

void TestFileUtils::copyFile()
{
    const QString destination = m_workDir->filePath("dest.txt");
    writeText(destination, "keep");
    // A missing source and an empty one are both refused, and neither attempt may touch the
    // existing destination.
    QVERIFY(!m_files.copyFile(m_workDir->filePath("missing.txt"), destination));
    writeText(m_workDir->filePath("empty.txt"), "");
    QVERIFY(!m_files.copyFile(m_workDir->filePath("empty.txt"), destination));
    QCOMPARE(m_files.readFile(destination), QString("keep"));

    // An existing destination is replaced, which QFile::copy by itself refuses to do.
    QVERIFY(m_files.copyFile(":/res/shadowed.txt", destination));
    QCOMPARE(m_files.readFile(destination), QString("resource copy\n"));
}

void TestFileUtils::listFiles()
{
    const QString dir = m_workDir->filePath("list");
    QDir().mkpath(dir + "/sub");
    writeText(dir + "/b.txt", "b");
    writeText(dir + "/A.txt", "a");
    writeText(dir + "/.hidden", "h");
    writeText(dir + "/c.png", "c");
    // Plain names come back in sorted order, with hidden files included and the subdirectory left
    // out.
    QCOMPARE(m_files.listFiles(QUrl::fromLocalFile(dir)),
             (QStringList { ".hidden", "A.txt", "b.txt", "c.png" }));
    QCOMPARE(m_files.listFiles(QUrl::fromLocalFile(dir), { "*.png" }), QStringList { "c.png" });
    QCOMPARE(m_files.listFiles(QUrl::fromLocalFile(dir + "/missing")), QStringList());
    QCOMPARE(m_files.listFiles(QUrl("qrc:/res")),
             (QStringList { "only-in-resources.txt", "shadowed.txt" }));
}

void TestFileUtils::removeFileAndDir()
{
    QTest::ignoreMessage(QtWarningMsg,
                         "WARNING: no fileName given for removeFile, no removal possible");
    QVERIFY(!m_files.removeFile(""));
    QTest::ignoreMessage(QtWarningMsg, "WARNING: no dirName given for removeDir, no removal possible");
    QVERIFY(!m_files.removeDir(""));

    // Removing something that does not exist counts as success; only an empty name is an error.
    QVERIFY(m_files.removeFile(m_workDir->filePath("nothing-here")));
    QVERIFY(m_files.removeDir(m_workDir->filePath("no-dir-here")));

    const QString tree = m_workDir->filePath("tree");
    // Gives removeDir two nested levels to clear, so it has to work recursively.
    writeText(tree + "/a/b/c.txt", "c");
    writeText(tree + "/.dot", "d");
    QVERIFY(m_files.removeFile(tree + "/.dot"));
    QVERIFY(!QFileInfo::exists(tree + "/.dot"));
    QVERIFY(m_files.removeDir(tree));
    QVERIFY(!QFileInfo::exists(tree));
}

void TestFileUtils::removeDirDoesNotFollowLinks()
{
    const QString outside = m_workDir->filePath("outside");
    writeText(outside + "/precious.txt", "keep me");
    const QString tree = m_workDir->filePath("tree");
    QDir().mkpath(tree);
    // One link to a directory and one to a file: both must go with the tree, while their targets
    // outside it stay.
    QVERIFY(QFile::link(outside, tree + "/link-to-outside"));
    QVERIFY(QFile::link(outside + "/precious.txt", tree + "/link-to-file"));

    QVERIFY(m_files.removeDir(tree));
    QVERIFY(!QFileInfo::exists(tree));
    QCOMPARE(m_files.readFile(outside + "/precious.txt"), QString("keep me"));
}

void TestFileUtils::removeDirOfLinkRemovesOnlyTheLink()
{
    const QString outside = m_workDir->filePath("outside");
    writeText(outside + "/precious.txt", "keep me");
    const QString link = m_workDir->filePath("link-to-outside");
    QVERIFY(QFile::link(outside, link));

    QVERIFY(m_files.removeDir(link));
    // QFileInfo::exists follows links and is also false for a dangling one, so isSymLink is needed
    // to prove that the link itself is gone.
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(!QFileInfo::exists(link));
    QCOMPARE(m_files.readFile(outside + "/precious.txt"), QString("keep me"));
}

void TestFileUtils::saveImage()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    // Tries both ends of the quality range. The first call also has to create the img directory.
    QVERIFY(m_files.saveImage(m_workDir->filePath("img/low.jpg"), image, 0));
    QVERIFY(m_files.saveImage(m_workDir->filePath("img/high.jpg"), image, 100));
    // Loading the file back proves that it holds a decodable image; a failed load would have size
    // 0 by 0.
    QCOMPARE(QImage(m_workDir->filePath("img/high.jpg")).size(), QSize(8, 8));
    QTest::ignoreMessage(QtWarningMsg, "[WARNING] saveImage - No image specified or image is null!");
    QVERIFY(!m_files.saveImage(m_workDir->filePath("img/null.png"), QImage()));
    QTest::ignoreMessage(QtWarningMsg, "[WARNING] saveImage - No filename specified!");
    QVERIFY(!m_files.saveImage("", image));
}

void TestFileUtils::openFileWithoutNativeUtils()
{
    // m_files was created directly and not inside a QML context, so the lookup of NativeUtils
    // finds nothing and openFile returns false after the warning.
    QTest::ignoreMessage(QtWarningMsg, "FileUtils.openFile(): can't find NativeUtils context property.");
    QVERIFY(!m_files.openFile("/tmp/x.txt"));
}

// Runs with a QCoreApplication, so no display is needed; QImage works without a GUI application.
QTEST_GUILESS_MAIN(TestFileUtils)
#include "tst_fileutils.moc"
