#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// Where one attempt to fetch a resource works until the resource is whole: beside its place
// (the target path), under names of the attempt's own, so that a transfer or extraction cut
// short (by a failure, or by the process ending) never leaves something at the target path
// that the next start would take for the finished resource.
//
// An attempt's names are the target's file name, exactly and in its letter case, then "." and
// its tag (1 to 8 lower-case hexadecimal digits), then:
//   ".lock"          the lock it holds while it works;
//   ".partial"       the single file being fetched, or the folder being unpacked;
//   ".zip.partial"   the archive being fetched.
// Attempts before tags existed worked under the target's name with ".partial" alone.
//
// States:
//   unclaimed  no names, nothing held (at the start and after release());
//   claimed    the lock is held; the attempt's names are its own and nobody else touches them.
// claim() first clears the leftovers of attempts on the same target that ended without
// finishing: names of the form above whose lock exists and is free (its process is gone),
// that lock included, and the untagged name where it is a plain file (a folder or link under
// it is left alone: without a lock nothing tells that an attempt made it). Nothing else beside
// the target is touched: not
// the work of an attempt whose lock is held, in this process or another one, not that of
// another target, and not a file or folder of the user's that merely looks alike.
class ResourceStaging
{
public:
    explicit ResourceStaging(const QString &targetPath);
    ~ResourceStaging();
    ResourceStaging(const ResourceStaging &) = delete;
    ResourceStaging &operator=(const ResourceStaging &) = delete;

    // Clears leftovers and takes names of its own. False when the target's folder cannot be
    // made or no lock can be taken.
    bool claim();
    // Removes what the attempt left under its names and lets go of the lock.
    void release();
    bool isClaimed() const { return m_lock != nullptr; }

    QString targetPath() const { return m_targetPath; }
    // Valid while claimed.
    QString partialPath() const;
    QString archivePath() const;

    // Moves the fetched single file to the target, replacing a file there at once, so that
    // it is whole at every moment.
    bool placeFile();
    enum class Placement { Failed, Whole, Merged };
    // Moves the unpacked folder to the target. When a package folder is there already (another
    // attempt put it there meanwhile, or the target led to one), the new files go into it:
    // files of the same name are replaced, other files stay. Nothing is written outside the
    // package folder: a link in it where the archive puts something fails the merge.
    Placement placeFolder();

    // Whether `entry`, a name in the target's folder, is one that an attempt on the target
    // named `targetName` writes; *tag receives its tag (empty for the untagged name).
    static bool isAttemptName(const QString &targetName, const QString &entry, QString *tag);
    // Moves the entries of folder `from` into folder `into` as placeFolder() does.
    static bool merge(const QString &from, const QString &into);

private:
    void sweep(const QString &folder, const QString &name);

    QString m_targetPath;
    QString m_prefix;
    std::unique_ptr<QLockFile> m_lock;
};
