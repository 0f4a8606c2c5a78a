/*
 * Checks in which order TundoFileUtils::getMultiPathUrl() tries places for a file and what it
 * answers when none has it. For each row init() sets up a temporary directory, a QML engine and
 * the documents path. Rows name places by templates such as {a}, which expand() turns into
 * directories; touch() puts files there and contextObject() supplies the asking object. The
 * documents directory is shared by the whole process, so cleanup() clears its pics folder between
 * rows. One test needs other documents directories and runs a separate probe process for each.
 */
#include "tundofileutils.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Names asked from this document resolve below qrc:/searchpaths/, so pics/beside.txt becomes
// qrc:/searchpaths/pics/beside.txt.
const QString kResourceDocument = QStringLiteral("qrc:/searchpaths/Beside.qml");
// Only the fixed start of the message; absoluteLookup() appends the asked URL in quotes, and the
// whole text must match.
const char kMissingResourceWarning[]
    = "WARNING: System: getMultiPathUrl(): absolute url supplied, but the file wasnt found and "
      "no contextObject given so we cannot search the searchpaths for url: ";

// Creates the file along with its missing parent directories. A failed QVERIFY returns from this
// helper only: the test is marked as failed, but the caller goes on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

// Lookup order of relative names across the documents directory (under the test's own
// HOME), added search directories and the directory of the asking QML document.
class TestSearchPaths : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listStartsEmptyAndGainsDocuments();
    void addAndRemove_data();
    void addAndRemove();
    void documentsComeBackToTheFront();
    void relativeLookup_data();
    void relativeLookup();
    void absoluteLookup_data();
    void absoluteLookup();
    void defaultWritablePathReadOncePerProcess_data();
    void defaultWritablePathReadOncePerProcess();

private:
    // Replaces the place names of a template with the directories of this run.
    QString expand(QString text) const;
    // Returns the object that asks for a file, or null for "none". The fixture owns it, so callers
    // must not delete it.
    QObject *contextObject(const QString &kind);

    // Created in init() and deleted with its contents in cleanup(), so no row sees files of
    // another one here.
    QTemporaryDir *m_root = nullptr;
    QString m_previousDir;
    // Ends with a slash, so names can be appended directly.
    QString m_documents;
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QObject> m_diskDocument;
    std::unique_ptr<QObject> m_resourceDocument;
};

void TestSearchPaths::init()
{
    m_root = new QTemporaryDir;
    QVERIFY(m_root->isValid());
    m_previousDir = QDir::currentPath();
    // Puts the working directory inside the temporary root, so that rows can place files in {cwd}
    // and see whether a lookup reaches them.
    QVERIFY(QDir::setCurrent(m_root->path()));
    m_documents = TundoFileUtils().defaultWritablePath();
    // The tests create and delete files below this directory, so it is checked before any of them
    // runs.
    QVERIFY(m_documents.startsWith(QDir::homePath()));
    QCOMPARE(m_documents, QDir::homePath() + "/Documents/");
    m_engine = new QQmlEngine;
}

void TestSearchPaths::cleanup()
{
    // The QML objects go before the engine that created them. Further down, the working directory
    // is moved out of the temporary root before the root is deleted.
    m_diskDocument.reset();
    m_resourceDocument.reset();
    delete m_engine;
    m_engine = nullptr;
    // The documents directory lies outside the temporary root. A file left here would be found by
    // later rows, where documents come ahead of the added directories.
    QDir(m_documents + "pics").removeRecursively();
    QDir::setCurrent(m_previousDir);
    delete m_root;
    m_root = nullptr;
}

QString TestSearchPaths::expand(QString text) const
{
    const QString root = m_root->path();
    text.replace("{docs}", m_documents);
    text.replace("{a}", root + "/a/");
    text.replace("{b}", root + "/b/");
    text.replace("{ctx}", root + "/ctx/");
    text.replace("{cwd}", root + "/");
    return text;
}

QObject *TestSearchPaths::contextObject(const QString &kind)
{
    if (kind == "disk") {
        const QString path = m_root->filePath("ctx/Doc.qml");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write("import QtQml\nQtObject {}\n");
        // The component loads the file through its URL, so the text must be on disk first.
        file.close();
        QQmlComponent component(m_engine, QUrl::fromLocalFile(path));
        m_diskDocument.reset(component.create());
        return m_diskDocument.get();
    }
    if (kind == "plain") {
        // An object made in C++ belongs to no QML document, so it gives the lookup no directory to
        // start from.
        m_diskDocument = std::make_unique<QObject>();
        return m_diskDocument.get();
    }
    if (kind == "qrc") {
        QQmlComponent component(m_engine, QUrl(kResourceDocument));
        m_resourceDocument.reset(component.create());
        return m_resourceDocument.get();
    }
    return nullptr;
}

void TestSearchPaths::listStartsEmptyAndGainsDocuments()
{
    TundoFileUtils files;
    QVERIFY(files.searchPaths().isEmpty());
    QVERIFY(files.property("searchPaths").toStringList().isEmpty());
    // Neither an empty URL nor the invalid one below counts as a lookup, so the list stays empty.
    QCOMPARE(files.getMultiPathUrl(QUrl()), QUrl());
    QVERIFY(files.searchPaths().isEmpty());
    QCOMPARE(files.getMultiPathUrl(QUrl(":/qml/Main.qml")), QUrl());
    QVERIFY(files.searchPaths().isEmpty());
    // The first real lookup adds the documents directory, even though the file isn't found.
    QCOMPARE(files.getMultiPathUrl(QUrl("appScreenshots/newScreenshot.png")), QUrl());
    QCOMPARE(files.searchPaths(), QStringList { m_documents });
    QCOMPARE(files.property("searchPaths").toStringList(), QStringList { m_documents });
}

void TestSearchPaths::addAndRemove_data()
{
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QStringList>("expected");

    // "+path", "+path@index" add, "-path" removes.
    QTest::newRow("final slash added") << QStringList { "+/x" } << QStringList { "/x/" };
    QTest::newRow("kept when present") << QStringList { "+/x/" } << QStringList { "/x/" };
    // The slash is added before comparing, so the spellings with and without it count as one
    // entry.
    QTest::newRow("same directory twice")
        << QStringList { "+/x", "+/x/", "+/x" } << QStringList { "/x/" };
    QTest::newRow("case-sensitive") << QStringList { "+/x", "+/X" } << QStringList { "/x/", "/X/" };
    QTest::newRow("appended in order")
        << QStringList { "+/a", "+/b", "+/c" } << QStringList { "/a/", "/b/", "/c/" };
    // After /a/ and /b/, index 0 gives /c/, /a/, /b/; index 2 then puts /d/ between /a/ and /b/.
    QTest::newRow("inserted at index") << QStringList { "+/a", "+/b", "+/c@0", "+/d@2" }
                                       << QStringList { "/c/", "/a/", "/d/", "/b/" };
    QTest::newRow("index at the end")
        << QStringList { "+/a", "+/b@1" } << QStringList { "/a/", "/b/" };
    // An index outside the list is no error: 7 here and -3 in the next row both append.
    QTest::newRow("index past the end appends")
        << QStringList { "+/a", "+/b@7" } << QStringList { "/a/", "/b/" };
    QTest::newRow("negative index appends")
        << QStringList { "+/a", "+/b@-3" } << QStringList { "/a/", "/b/" };
    // Removal completes the slash too, so /a matches the stored /a/.
    QTest::newRow("removed without slash")
        << QStringList { "+/a", "+/b", "-/a" } << QStringList { "/b/" };
    QTest::newRow("removed with slash") << QStringList { "+/a", "-/a/" } << QStringList();
    QTest::newRow("removing the unknown") << QStringList { "+/a", "-/b" } << QStringList { "/a/" };
    QTest::newRow("relative names")
        << QStringList { "+downloads", "+downloads/" } << QStringList { "downloads/" };
}

void TestSearchPaths::addAndRemove()
{
    QFETCH(QStringList, operations);
    QFETCH(QStringList, expected);
    TundoFileUtils files;
    for (const QString &operation : operations) {
        // The first character is the operation and the rest its argument: +/c@0 calls
        // addSearchPath("/c", 0), while a name without @ leaves the index to its default.
        const QString argument = operation.mid(1);
        if (operation.startsWith('-')) {
            files.removeSearchPath(argument);
            continue;
        }
        const int at = argument.indexOf('@');
        if (at < 0)
            files.addSearchPath(argument);
        else
            files.addSearchPath(argument.left(at), argument.mid(at + 1).toInt());
    }
    // No lookup has run, so the documents directory isn't in the list.
    QCOMPARE(files.searchPaths(), expected);
}

void TestSearchPaths::documentsComeBackToTheFront()
{
    TundoFileUtils files;
    files.addSearchPath(expand("{a}"), 0);
    files.getMultiPathUrl(QUrl("x.txt"));
    QCOMPARE(files.searchPaths(), QStringList({ m_documents, expand("{a}") }));

    // A lookup adds documents at the front only when they are missing. Here they are already
    // listed, so {b} stays ahead of them.
    files.addSearchPath(expand("{b}"), 0);
    files.getMultiPathUrl(QUrl("x.txt"));
    QCOMPARE(files.searchPaths(), QStringList({ expand("{b}"), m_documents, expand("{a}") }));

    files.removeSearchPath(m_documents);
    QCOMPARE(files.searchPaths(), QStringList({ expand("{b}"), expand("{a}") }));
    // Removing documents lasts only until the next lookup, which puts them back at the front, now
    // ahead of {b} as well.
    files.getMultiPathUrl(QUrl("x.txt"));
    QCOMPARE(files.searchPaths(), QStringList({ m_documents, expand("{b}"), expand("{a}") }));
}

void TestSearchPaths::relativeLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("expected");

    const QString x = "pics/x.txt";
    // Search directories a and b are added in this order, after the documents directory
    // takes the front at the first lookup.
    QTest::newRow("documents") << x << QStringList { "docs" } << "none"
                               << "file://{docs}pics/x.txt";
    QTest::newRow("first added directory") << x << QStringList { "a" } << "none"
                                           << "file://{a}pics/x.txt";
    QTest::newRow("second added directory") << x << QStringList { "b" } << "none"
                                            << "file://{b}pics/x.txt";
    // The order of the search list decides, not the order in which files are created: b is filled
    // first, yet a answers.
    QTest::newRow("earlier directory wins") << x << QStringList { "b", "a" } << "none"
                                            << "file://{a}pics/x.txt";
    QTest::newRow("documents before added directories")
        << x << QStringList { "a", "b", "docs" } << "none"
        << "file://{docs}pics/x.txt";
    QTest::newRow("working directory is no search path") << x << QStringList { "cwd" } << "none"
                                                         << "";
    QTest::newRow("nowhere") << x << QStringList() << "none"
                             << "";
    QTest::newRow("object of no document, present in the working directory")
        << x << QStringList { "cwd" } << "plain"
        << "";
    QTest::newRow("object of no document, present in documents")
        << x << QStringList { "docs" } << "plain"
        << "file://{docs}pics/x.txt";
    // With a QML document asking, its own directory comes before documents and the added
    // directories.
    QTest::newRow("beside the disk document first")
        << x << QStringList { "docs", "a", "ctx" } << "disk"
        << "file://{ctx}pics/x.txt";
    QTest::newRow("disk document, only in a search directory") << x << QStringList { "b" } << "disk"
                                                               << "file://{b}pics/x.txt";
    // When no place has the file, a document still gets a URL beside itself, whereas a lookup
    // without one gets an empty URL.
    QTest::newRow("disk document, nowhere: beside it anyway") << x << QStringList() << "disk"
                                                              << "file://{ctx}pics/x.txt";
    // Documents hold a file of the same name, so the row also shows that the resource beside the
    // document wins.
    QTest::newRow("beside the resource document")
        << "pics/beside.txt" << QStringList { "docs" } << "qrc"
        << "qrc:/searchpaths/pics/beside.txt";
    QTest::newRow("resource document, only in documents")
        << "pics/absent.txt" << QStringList { "docs", "a" } << "qrc"
        << "file://{docs}pics/absent.txt";
    QTest::newRow("resource document, nowhere: beside it anyway")
        << "pics/absent.txt" << QStringList() << "qrc"
        << "qrc:/searchpaths/pics/absent.txt";
}

void TestSearchPaths::relativeLookup()
{
    QFETCH(QString, name);
    QFETCH(QStringList, present);
    QFETCH(QString, context);
    QFETCH(QString, expected);

    for (const QString &place : present)
        touch(expand("{" + place + "}") + name);
    QObject *object = contextObject(context);
    // Null is expected for "none" only. Without this check, a QML document that failed to load
    // would turn its row into a lookup without context.
    QCOMPARE(object != nullptr, context != "none");

    TundoFileUtils files;
    // Both are added before the lookup, yet documents must lead the list afterwards, as the last
    // check confirms.
    files.addSearchPath(m_root->filePath("a"));
    files.addSearchPath(m_root->filePath("b"));
    const QUrl found = files.getMultiPathUrl(QUrl(name), object);
    QCOMPARE(found, expected.isEmpty() ? QUrl() : QUrl(expand(expected)));
    QCOMPARE(files.searchPaths().first(), m_documents);
}

void TestSearchPaths::absoluteLookup_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("warns");

    // An expected "=" stands for the asked URL returned unchanged, and an empty text for an empty
    // URL.
    const QString keep = "=";
    QTest::newRow("existing resource")
        << "qrc:/searchpaths/pics/beside.txt" << QStringList() << "none" << keep << false;
    // ":/" is no valid URL; looking for the empty text would answer the documents directory.
    QTest::newRow("resource path, not a URL")
        << ":/searchpaths/pics/beside.txt" << QStringList { "docs" } << "none"
        << "" << false;
    QTest::newRow("resource path with a resource document")
        << ":/searchpaths/pics/beside.txt" << QStringList { "docs" } << "qrc"
        << "" << false;
    QTest::newRow("missing resource")
        << "qrc:/searchpaths/pics/absent.txt" << QStringList() << "none"
        << "" << true;
    QTest::newRow("missing resource, object of no document")
        << "qrc:/searchpaths/pics/absent.txt" << QStringList() << "plain"
        << "" << true;
    // The entry creates searchpaths/pics/absent.txt in the working directory, which is the
    // resource's path without its leading slash. That is enough for the URL to count as found.
    QTest::newRow("missing resource present relative to the working directory")
        << "qrc:/searchpaths/pics/absent.txt" << QStringList { "cwd:searchpaths/" } << "none"
        << keep << false;
    QTest::newRow("existing file")
        << "file://{a}pics/x.txt" << QStringList { "a" } << "none" << keep << false;
    // Documents hold pics/x.txt, but the search directories aren't used for an absolute URL
    // without a document.
    QTest::newRow("missing file, no context")
        << "file://{a}pics/x.txt" << QStringList { "docs" } << "none" << keep << false;
    // The URL lies below the document's directory, so the remaining pics/x.txt is tried in the
    // search directories and found in documents.
    QTest::newRow("missing file beside the disk document, found in documents")
        << "file://{ctx}pics/x.txt" << QStringList { "docs" } << "disk"
        << "file://{docs}pics/x.txt" << false;
    // With a document asking, a failed search returns the asked URL without a warning.
    QTest::newRow("missing file beside the disk document, nowhere")
        << "file://{ctx}pics/x.txt" << QStringList() << "disk" << keep << false;
    QTest::newRow("missing resource beside the resource document, found in a search directory")
        << "qrc:/searchpaths/pics/absent.txt" << QStringList { "b" } << "qrc"
        << "file://{b}pics/absent.txt" << false;
    QTest::newRow("missing resource beside the resource document, nowhere")
        << "qrc:/searchpaths/pics/absent.txt" << QStringList() << "qrc" << keep << false;
}

void TestSearchPaths::absoluteLookup()
{
    QFETCH(QString, url);
    QFETCH(QStringList, present);
    QFETCH(QString, context);
    QFETCH(QString, expected);
    QFETCH(bool, warns);

    const QUrl asked(expand(url));
    // The created file must carry the name the row asks for. A text such as ":/..." gives a URL
    // without a scheme and takes the second name.
    const QString relative = asked.scheme() == "qrc" ? "pics/absent.txt" : "pics/x.txt";
    for (const QString &entry : present) {
        // An entry is a place, optionally followed by a colon and a subdirectory. value(1) gives
        // an empty string when there is no second part, where indexing would be out of range.
        const QStringList parts = entry.split(':');
        touch(expand("{" + parts.first() + "}") + parts.value(1) + relative);
    }
    QObject *object = contextObject(context);

    TundoFileUtils files;
    files.addSearchPath(m_root->filePath("a"));
    files.addSearchPath(m_root->filePath("b"));
    if (warns)
        QTest::ignoreMessage(
            QtWarningMsg,
            qPrintable(kMissingResourceWarning + QStringLiteral("\"%1\"").arg(asked.toString())));
    // Set after the context object is built, so it applies to the lookup. The message registered
    // with ignoreMessage() is exempt; any other warning fails the row.
    QTest::failOnWarning(QRegularExpression(".*"));
    const QUrl found = files.getMultiPathUrl(asked, object);
    const QUrl wanted = expected == "=" ? asked
        : expected.isEmpty()            ? QUrl()
                                        : QUrl(expand(expected));
    QCOMPARE(found, wanted);
}

// The documents directory is read at its first use and kept for the life of the process,
// so each case runs in a fresh process with the XDG documents directory of the row.
void TestSearchPaths::defaultWritablePathReadOncePerProcess_data()
{
    QTest::addColumn<QString>("documentsDir");
    QTest::addColumn<QString>("expected");
    // An empty value leaves the configuration file without an entry, so the default Documents
    // folder applies.
    QTest::newRow("XDG default") << ""
                                 << "{home}/Documents/";
    QTest::newRow("configured documents directory") << "$HOME/Papers"
                                                    << "{home}/Papers/";
}

void TestSearchPaths::defaultWritablePathReadOncePerProcess()
{
    QFETCH(QString, documentsDir);
    QFETCH(QString, expected);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString config = home.filePath(".config");
    QDir().mkpath(config);
    auto writeUserDirs = [&](const QString &documents) {
        QFile file(config + "/user-dirs.dirs");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (!documents.isEmpty())
            file.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    };
    writeUserDirs(documentsDir);
    // replace() changes expected itself, so from here on it holds the real path that the
    // comparisons below rely on.
    touch(expand(expected.replace("{home}", home.path())) + "pics/y.txt");

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    // Set explicitly, because a value inherited from the test's environment could point the probe
    // at another configuration.
    env.insert("XDG_CONFIG_HOME", config);
    probe.setProcessEnvironment(env);
    probe.start(SEARCHPATHPROBE_PATH, { "pics/y.txt" });
    QVERIFY(probe.waitForStarted());
    // The probe has made its first lookup when it prints its first line; the documents
    // directory is then moved, which the running process must not notice.
    QVERIFY(probe.waitForReadyRead(30000));
    const QJsonObject first = QJsonDocument::fromJson(probe.readLine()).object();
    writeUserDirs("$HOME/Elsewhere");
    // The probe is released for its second lookup only now that the configuration names the other
    // directory.
    probe.write("\n");
    probe.closeWriteChannel();
    QVERIFY(probe.waitForFinished(30000));
    const QJsonObject second = QJsonDocument::fromJson(probe.readAll()).object();

    const QString found = QUrl::fromLocalFile(expected + "pics/y.txt").toString();
    QCOMPARE(first.value("searchPaths").toArray().first().toString(), expected);
    QCOMPARE(first.value("url").toString(), found);
    // Reading the configuration again would put Elsewhere first and miss y.txt, which was created
    // only in the original directory.
    QCOMPARE(second.value("searchPaths").toArray().first().toString(), expected);
    QCOMPARE(second.value("url").toString(), found);
    QCOMPARE(probe.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestSearchPaths)
#include "tst_searchpaths.moc"
