/*
 * Checks how ResourceStaging recognises, claims, clears and releases the working names beside a
 * target, and how it puts an unpacked folder in the target's place. An attempt goes through
 * claim(), filling partialPath(), placeFolder() and release(), in that order. The clearing test
 * sets up locks and files around a target, runs one claim and release, and compares the directory
 * listing from before with the one after. All files live in a temporary directory that is new for
 * each test and data row.
 */
#include "resourcestaging.h"
#include "stalelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

// The names an attempt to fetch a resource works under, and the rule that an attempt removes
// only what an attempt on its own target wrote.
class TestResourceStaging : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. Replacing the pointer deletes the
    // previous directory, so no row sees files of another.
    void init();

    void attemptNames_data();
    void attemptNames();
    void claimClearsOnlyLeftoversOfItsTarget_data();
    void claimClearsOnlyLeftoversOfItsTarget();
    void claimAndRelease();
    void placeFolderMerges();
    void mergeRefusesLinks_data();
    void mergeRefusesLinks();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    bool write(const QString &name, const QByteArray &contents = "written");
    // Lists the top level only, hidden entries included, so that a forgotten lock or partial name
    // shows up. Files deeper down need a check of their own.
    QStringList entries() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestResourceStaging::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Creates missing parent folders, so a name with a slash also makes a folder, and overwrites a
// file already there. False means that the folder, the opening or the full write failed.
bool TestResourceStaging::write(const QString &name, const QByteArray &contents)
{
    QFile file(path(name));
    return QDir().mkpath(QFileInfo(file).absolutePath()) && file.open(QIODevice::WriteOnly)
        && file.write(contents) == contents.size();
}

QStringList TestResourceStaging::entries() const
{
    return QDir(m_dir->path())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                   QDir::Name);
}

void TestResourceStaging::attemptNames_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("tag");
    // Marks names that must be refused. An empty tag cannot do that, since it is the right result
    // for the untagged "k.bin.partial".
    const QString none = QStringLiteral("-");

    // Taking "k.bin." off the front and ".partial" off the end leaves the tag "1a2b". The rows
    // together describe a tag as one to eight lower-case hexadecimal digits.
    QTest::newRow("folder or file") << "k.bin" << "k.bin.1a2b.partial" << "1a2b";
    QTest::newRow("archive") << "k.bin" << "k.bin.0.zip.partial" << "0";
    QTest::newRow("lock") << "k.bin" << "k.bin.ffffffff.lock" << "ffffffff";
    QTest::newRow("before tags") << "k.bin" << "k.bin.partial" << "";
    QTest::newRow("the target itself") << "k.bin" << "k.bin" << none;
    // "backup" and, in the next row, "old" contain letters that are not hexadecimal digits, so
    // these names remain the user's.
    QTest::newRow("word, not a tag") << "k.bin" << "k.bin.backup.partial" << none;
    QTest::newRow("folder of a word") << "k.bin" << "k.bin.old.partial" << none;
    QTest::newRow("upper-case tag") << "k.bin" << "k.bin.1A2B.partial" << none;
    QTest::newRow("nine digits") << "k.bin" << "k.bin.123456789.partial" << none;
    QTest::newRow("empty tag") << "k.bin" << "k.bin..partial" << none;
    QTest::newRow("two tags") << "k.bin" << "k.bin.1.2.partial" << none;
    QTest::newRow("other suffix") << "k.bin" << "k.bin.1a2b.tmp" << none;
    QTest::newRow("other letter case") << "Report" << "report.1a.partial" << none;
    QTest::newRow("same letter case") << "Report" << "Report.1a.partial" << "1a";
    // The target is compared letter by letter. Read as a wildcard pattern, "pkg[12]" would match
    // "pkg1", and the question mark and star rows guard against the same mix-up.
    QTest::newRow("brackets") << "pkg[12]" << "pkg1.1a.partial" << none;
    QTest::newRow("brackets, exact") << "pkg[12]" << "pkg[12].1a.lock" << "1a";
    QTest::newRow("question mark") << "pkg?" << "pkgA.1a.partial" << none;
    QTest::newRow("question mark, exact") << "pkg?" << "pkg?.1a.zip.partial" << "1a";
    QTest::newRow("star") << "levels*" << "levels-2024.1a.partial" << none;
    QTest::newRow("star, before tags") << "levels*" << "levels-2024.partial" << none;
    QTest::newRow("star, exact") << "levels*" << "levels*.1a.partial" << "1a";
    // After "pkg." the rest is "1.1a", which is no tag: the name belongs to the target "pkg.1".
    // The next row is the reverse, where "pkg.1" is followed by "a" instead of a dot.
    QTest::newRow("longer name") << "pkg" << "pkg.1.1a.partial" << none;
    QTest::newRow("shorter name") << "pkg.1" << "pkg.1a.partial" << none;
}

void TestResourceStaging::attemptNames()
{
    QFETCH(QString, target);
    QFETCH(QString, entry);
    QFETCH(QString, tag);
    // A value that no tag can have, so an accepted name without a tag must really set the result
    // to empty rather than leave it alone.
    QString found = QStringLiteral("unset");
    const bool isAttempt = ResourceStaging::isAttemptName(target, entry, &found);
    QCOMPARE(isAttempt, tag != QLatin1String("-"));
    if (isAttempt)
        QCOMPARE(found, tag);
}

void TestResourceStaging::claimClearsOnlyLeftoversOfItsTarget_data()
{
    QTest::addColumn<QString>("target");
    // Each "<prefix>" stands for "<prefix>.partial", "<prefix>.zip.partial" and the lock
    // "<prefix>.lock", in the state its list says.
    QTest::addColumn<QStringList>("staleAttempts");
    QTest::addColumn<QStringList>("heldAttempts");
    QTest::addColumn<QStringList>("staleLocksAlone");
    // Written as files under exactly these paths and without a lock; a path with a slash therefore
    // makes a folder at the top level.
    QTest::addColumn<QStringList>("others");
    // Top-level names that the claim must remove. Everything else listed before it must still be
    // there afterwards.
    QTest::addColumn<QStringList>("cleared");

    const QStringList none;
    QTest::newRow("attempt that ended")
        << "k.bin" << QStringList { "k.bin.1a2b" } << none << none << none
        << QStringList { "k.bin.1a2b.lock", "k.bin.1a2b.partial", "k.bin.1a2b.zip.partial" };
    QTest::newRow("attempt under way") << "k.bin" << none << QStringList { "k.bin.3c" } << none
                                       << none << none;
    // A free lock is cleared even when its attempt left neither folder nor archive.
    QTest::newRow("lock left alone") << "k.bin" << none << none << QStringList { "k.bin.4d" }
                                     << none << QStringList { "k.bin.4d.lock" };
    // Tagged names without a lock stay, because nothing shows that an attempt made them.
    QTest::newRow("no lock") << "k.bin" << none << none << none
                             << QStringList { "k.bin.5e.partial", "k.bin.5e.zip.partial" }
                             << none;
    QTest::newRow("before tags") << "k.bin" << none << none << none
                                 << QStringList { "k.bin.partial" }
                                 << QStringList { "k.bin.partial" };
    // The untagged name, with no lock to tell whose it is, goes only as the file an attempt
    // before tags fetched: a folder under it is not what such an attempt left.
    QTest::newRow("the user's folder under the untagged name")
        << "Report" << none << none << none
        << QStringList { "Report.partial/notes.txt", "Report.partial/old/draft.txt" } << none;
    QTest::newRow("another item's package under the untagged name")
        << "levels" << none << none << none
        << QStringList { "levels.partial/levels.json", "levels.partial/maps/1.map", "levels" }
        << none;
    QTest::newRow("the user's look-alikes")
        << "k.bin" << none << none << none
        << QStringList { "k.bin.backup.partial", "k.bin.old.partial/file.txt", "k.bin" }
        << none;
    // Each pair has a target that would take in the other name if letter case were ignored or the
    // target were read as a wildcard pattern.
    const struct
    {
        const char *tag;
        const char *target;
        const char *other;
    } names[] = { { "letter case", "Report", "report" },
                  { "brackets", "pkg[12]", "pkg1" },
                  { "question mark", "pkg?", "pkgA" },
                  { "star", "levels*", "levels-2024" } };
    for (const auto &name : names) {
        const QString other = QString::fromLatin1(name.other);
        // Nothing is cleared although the locks are free: the leftovers belong to another target,
        // such as "report.6f" beside "Report".
        QTest::newRow(QByteArray("ended, ") + name.tag)
            << name.target << QStringList { other + ".6f" } << none
            << QStringList { other + ".7a" } << QStringList { other + ".partial" } << none;
        QTest::newRow(QByteArray("under way, ") + name.tag)
            << name.target << none << QStringList { other + ".6f" } << none << none << none;
    }
}

// Leftovers are the names of an attempt on the same target whose lock exists and is free;
// whatever else lies beside the target stays.
void TestResourceStaging::claimClearsOnlyLeftoversOfItsTarget()
{
    QFETCH(QString, target);
    QFETCH(QStringList, staleAttempts);
    QFETCH(QStringList, heldAttempts);
    QFETCH(QStringList, staleLocksAlone);
    QFETCH(QStringList, others);
    QFETCH(QStringList, cleared);

    // Keeps the locks held until the function ends, so those attempts still count as under way
    // during the claim.
    std::vector<std::unique_ptr<QLockFile>> held;
    for (const QString &prefix : heldAttempts) {
        held.push_back(std::make_unique<QLockFile>(path(prefix + QStringLiteral(".lock"))));
        // A wait of 0 makes a lock that cannot be had fail at once instead of blocking the test.
        QVERIFY(held.back()->tryLock(0));
    }
    for (const QString &prefix : staleAttempts + staleLocksAlone)
        QVERIFY(StaleLock::leave(path(prefix + QStringLiteral(".lock"))));
    // Prefixes in staleLocksAlone are left out here, so they have a lock but no contents.
    for (const QString &prefix : staleAttempts + heldAttempts) {
        // The folder has a nested file, so clearing a leftover has to remove a whole tree and not
        // just an empty folder.
        QVERIFY(write(prefix + QStringLiteral(".partial/dir/a.txt")));
        QVERIFY(write(prefix + QStringLiteral(".zip.partial")));
    }
    for (const QString &name : others)
        QVERIFY(write(name));
    // Taken before the claim, so it holds none of the claim's own names. The comparison below
    // therefore also proves that release() removes them.
    const QStringList before = entries();

    ResourceStaging staging(path(target));
    QVERIFY(staging.claim());
    const QString own = QFileInfo(staging.partialPath()).fileName();
    QVERIFY(own.startsWith(target + QLatin1Char('.')));
    staging.release();

    QStringList expected = before;
    for (const QString &name : cleared)
        expected.removeOne(name);
    QCOMPARE(entries(), expected);
    // What stays is whole.
    for (const QString &prefix : heldAttempts)
        QVERIFY(QFile::exists(path(prefix + QStringLiteral(".partial/dir/a.txt"))));
    // The listing shows only top-level names, so a file such as "Report.partial/old/draft.txt" is
    // looked up by its full path.
    for (const QString &name : others) {
        if (!cleared.contains(name))
            QVERIFY2(QFile::exists(path(name)), qPrintable(name));
    }
}

void TestResourceStaging::claimAndRelease()
{
    // The folder "sub" does not exist yet, so claim() has to create it before it can put a lock
    // there.
    ResourceStaging staging(path(QStringLiteral("sub/pkg")));
    QVERIFY(!staging.isClaimed());
    QVERIFY(staging.claim());
    QVERIFY(staging.isClaimed());
    // Cuts off the eight characters of ".partial": "pkg.1a2b.partial" would give "pkg.1a2b", the
    // stem that the archive and lock names share.
    const QString prefix = staging.partialPath().chopped(QStringLiteral(".partial").size());
    QCOMPARE(staging.archivePath(), prefix + QStringLiteral(".zip.partial"));
    QVERIFY(QFileInfo(prefix + QStringLiteral(".lock")).isFile());
    QString tag;
    QVERIFY(ResourceStaging::isAttemptName(QStringLiteral("pkg"),
                                           QFileInfo(prefix).fileName() + QStringLiteral(".lock"),
                                           &tag));
    // A claim works under a tagged name; the untagged form is only recognised, not made.
    QVERIFY(!tag.isEmpty());

    // Another attempt on the target works under names of its own and leaves these alone.
    ResourceStaging other(path(QStringLiteral("sub/pkg")));
    // Gives the first attempt a folder and an archive, so that the second claim has something it
    // must spare while the first lock is held.
    QVERIFY(QDir().mkpath(staging.partialPath() + QStringLiteral("/dir")));
    QVERIFY(write(QStringLiteral("sub/") + QFileInfo(staging.archivePath()).fileName()));
    QVERIFY(other.claim());
    QVERIFY(other.partialPath() != staging.partialPath());
    QVERIFY(QFileInfo(staging.partialPath()).isDir());
    QVERIFY(QFileInfo(staging.archivePath()).isFile());
    other.release();

    staging.release();
    QVERIFY(!staging.isClaimed());
    // release() must take away the folder with its contents, the archive and the lock, although
    // the test itself filled them in.
    QCOMPARE(QDir(path(QStringLiteral("sub"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void TestResourceStaging::placeFolderMerges()
{
    ResourceStaging staging(path(QStringLiteral("pkg")));
    QVERIFY(staging.claim());
    const QString unpacked = QFileInfo(staging.partialPath()).fileName();
    QVERIFY(write(unpacked + QStringLiteral("/dir/a.txt"), "new a"));
    QVERIFY(write(unpacked + QStringLiteral("/b.txt"), "new b"));
    // Whole is the result when the target does not exist yet; the second round below finds it in
    // place and gets Merged.
    QCOMPARE(staging.placeFolder(), ResourceStaging::Placement::Whole);
    QCOMPARE(QFileInfo(path(QStringLiteral("pkg/dir/a.txt"))).size(), qint64(5));
    staging.release();

    // A package already there takes the new files; its other files stay.
    QVERIFY(write(QStringLiteral("pkg/dir/mine.txt"), "mine"));
    // The same object can be claimed again after a release. Its partial name is read anew below,
    // since the tag need not be the same.
    QVERIFY(staging.claim());
    const QString again = QFileInfo(staging.partialPath()).fileName();
    // One file collides with an existing one and is replaced, while the next goes into a subfolder
    // that the package does not have yet.
    QVERIFY(write(again + QStringLiteral("/dir/a.txt"), "newer a"));
    QVERIFY(write(again + QStringLiteral("/dir/sub/c.txt"), "c"));
    QCOMPARE(staging.placeFolder(), ResourceStaging::Placement::Merged);
    staging.release();
    QFile a(path(QStringLiteral("pkg/dir/a.txt")));
    QVERIFY(a.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), QByteArray("newer a"));
    QVERIFY(QFile::exists(path(QStringLiteral("pkg/dir/mine.txt"))));
    QVERIFY(QFile::exists(path(QStringLiteral("pkg/dir/sub/c.txt"))));
    // Comes from the first round and is absent from the second, so merging does not delete files
    // that the new contents lack.
    QVERIFY(QFile::exists(path(QStringLiteral("pkg/b.txt"))));
    QCOMPARE(entries(), QStringList { QStringLiteral("pkg") });
}

void TestResourceStaging::mergeRefusesLinks_data()
{
    // The link's place inside the package, with empty meaning the package folder itself;
    // linkTarget is relative to the temporary directory.
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("linkTarget");
    QTest::addColumn<QString>("unpacked");
    QTest::newRow("folder linked elsewhere") << "dir" << "outside" << "dir/a.txt";
    QTest::newRow("folder linked deeper") << "dir/sub" << "outside" << "dir/sub/a.txt";
    // The link must be noticed before "new" is created, as making that folder through "dir" would
    // already put it into "outside".
    QTest::newRow("folder through a link, made anew") << "dir" << "outside" << "dir/new/a.txt";
    QTest::newRow("file onto a link") << "a.txt" << "outside/a.txt" << "a.txt";
    QTest::newRow("the package itself a link") << "" << "outside" << "a.txt";
}

// Nothing is written outside the package folder: a link in it where the archive puts
// something (made by the user, or by anyone while the archive was unpacked) fails the merge.
void TestResourceStaging::mergeRefusesLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, linkTarget);
    QFETCH(QString, unpacked);
    QVERIFY(write(QStringLiteral("outside/a.txt"), "the user's"));
    const QString package = path(QStringLiteral("pkg"));
    const QString linkPath = link.isEmpty() ? package : package + QLatin1Char('/') + link;
    // Creates only the parent of the link: "pkg/dir" for "dir/sub", but just the temporary
    // directory for an empty link, which leaves the name "pkg" free for the link.
    QVERIFY(QDir().mkpath(QFileInfo(linkPath).absolutePath()));
    QVERIFY(QFile::link(path(linkTarget), linkPath));
    QVERIFY(write(QStringLiteral("unpacked/") + unpacked, "the archive's"));

    // merge() is static and takes both folders as arguments, so no claim is needed here.
    QVERIFY(!ResourceStaging::merge(path(QStringLiteral("unpacked")), package));
    // Catches anything newly created behind the link, and the contents check below catches a file
    // overwritten through it.
    QCOMPARE(QDir(path(QStringLiteral("outside")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList { QStringLiteral("a.txt") });
    QFile outside(path(QStringLiteral("outside/a.txt")));
    QVERIFY(outside.open(QIODevice::ReadOnly));
    QCOMPARE(outside.readAll(), QByteArray("the user's"));
    // The refused merge must also leave the link itself, not swap it for a real file or folder.
    QVERIFY(QFileInfo(linkPath).isSymLink());
}

QTEST_GUILESS_MAIN(TestResourceStaging)
#include "tst_resourcestaging.moc"
