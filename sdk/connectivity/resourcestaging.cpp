#include "resourcestaging.h"

#include "tundofileutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPartialSuffix = QStringLiteral(".partial");
const QString kArchivePartialSuffix = QStringLiteral(".zip.partial");
const QString kLockSuffix = QStringLiteral(".lock");
constexpr int kMaxTagDigits = 8;

bool isTag(QStringView tag)
{
    if (tag.isEmpty() || tag.size() > kMaxTagDigits)
        return false;
    for (const QChar c : tag) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
              || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

bool occupied(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// Clears the place of something left over from an attempt cut short, whatever it became.
void removeLeftover(const QString &path)
{
    const QFileInfo entry(path);
    if (entry.isDir() && !entry.isSymLink())
        TundoFileUtils().removeDir(path);
    else if (occupied(path))
        QFile::remove(path);
}

// The untagged name has no lock to tell whose it is: a folder there may be the user's, or
// another resource's package (one stored under that very name), and is never touched. Only a
// plain file goes, what an attempt before tags left of a single file it fetched.
void removeUntaggedLeftover(const QString &path)
{
    const QFileInfo entry(path);
    if (entry.isFile() && !entry.isSymLink())
        QFile::remove(path);
}

class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Opens a folder, never a link to one: everything below it is reached through this handle, so
// a link that appears on the way is never followed.
int openFolder(int at, const char *name)
{
    return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool listFolder(int folder, std::vector<std::string> *names)
{
    DIR *listing = ::fdopendir(::dup(folder));
    if (!listing)
        return false;
    while (const dirent *entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names->push_back(name);
    }
    ::closedir(listing);
    return true;
}

bool mergeFolder(int from, int into)
{
    // Listed first: the folder changes as its entries move away.
    std::vector<std::string> names;
    if (!listFolder(from, &names))
        return false;
    for (const std::string &name : names) {
        struct stat source;
        if (::fstatat(from, name.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (S_ISDIR(source.st_mode)) {
            if (::mkdirat(into, name.c_str(), 0777) != 0 && errno != EEXIST)
                return false;
            // A link there, to a folder or anything else, fails to open.
            const Descriptor target(openFolder(into, name.c_str()));
            const Descriptor below(openFolder(from, name.c_str()));
            if (!target.isValid() || !below.isValid() || !mergeFolder(below.get(), target.get()))
                return false;
            continue;
        }
        // As the extractor does, nothing goes onto a link, and a folder is not replaced.
        struct stat target;
        if (::fstatat(into, name.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0
            && (S_ISLNK(target.st_mode) || S_ISDIR(target.st_mode)))
            return false;
        if (::renameat(from, name.c_str(), into, name.c_str()) != 0)
            return false;
    }
    return true;
}

} // namespace

ResourceStaging::ResourceStaging(const QString &targetPath)
    : m_targetPath(QDir::cleanPath(targetPath))
{ }

ResourceStaging::~ResourceStaging()
{
    release();
}

QString ResourceStaging::partialPath() const
{
    return m_prefix + kPartialSuffix;
}

QString ResourceStaging::archivePath() const
{
    return m_prefix + kArchivePartialSuffix;
}

bool ResourceStaging::isAttemptName(const QString &targetName, const QString &entry,
                                    QString *tag)
{
    tag->clear();
    if (entry == targetName + kPartialSuffix)
        return true;
    if (!entry.startsWith(targetName + QLatin1Char('.'))) // case-sensitive: names are exact
        return false;
    QStringView rest = QStringView(entry).mid(targetName.size() + 1);
    for (const QString &suffix : { kArchivePartialSuffix, kPartialSuffix, kLockSuffix }) {
        if (rest.endsWith(suffix)) {
            rest.chop(suffix.size());
            if (!isTag(rest))
                return false;
            *tag = rest.toString();
            return true;
        }
    }
    return false;
}

void ResourceStaging::sweep(const QString &folder, const QString &name)
{
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                       | QDir::Hidden | QDir::System);
    QSet<QString> tags;
    for (const QString &entry : entries) {
        QString tag;
        if (!isAttemptName(name, entry, &tag))
            continue;
        if (tag.isEmpty())
            removeUntaggedLeftover(folder + QLatin1Char('/') + entry);
        else
            tags.insert(tag);
    }
    for (const QString &tag : std::as_const(tags)) {
        const QString prefix = folder + QLatin1Char('/') + name + QLatin1Char('.') + tag;
        // Without its lock a name is not known to be an attempt's: a missing lock can always
        // be taken.
        const QFileInfo lockFile(prefix + kLockSuffix);
        if (!lockFile.isFile() || lockFile.isSymLink())
            continue;
        QLockFile lock(lockFile.filePath());
        // Stale only once its process is gone: a slow attempt is never taken over.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        removeLeftover(prefix + kPartialSuffix);
        removeLeftover(prefix + kArchivePartialSuffix);
    }
}

bool ResourceStaging::claim()
{
    release();
    const QFileInfo target(m_targetPath);
    if (!QDir().mkpath(target.absolutePath()))
        return false;
    sweep(target.absolutePath(), target.fileName());
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString prefix = m_targetPath + QLatin1Char('.')
            + QString::number(QRandomGenerator::global()->generate(), 16);
        auto lock = std::make_unique<QLockFile>(prefix + kLockSuffix);
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            continue;
        removeLeftover(prefix + kPartialSuffix);
        removeLeftover(prefix + kArchivePartialSuffix);
        m_lock = std::move(lock);
        m_prefix = prefix;
        return true;
    }
    return false;
}

void ResourceStaging::release()
{
    if (!m_lock)
        return;
    removeLeftover(partialPath());
    removeLeftover(archivePath());
    m_lock.reset();
    m_prefix.clear();
}

bool ResourceStaging::placeFile()
{
    return std::rename(QFile::encodeName(partialPath()).constData(),
                       QFile::encodeName(m_targetPath).constData())
        == 0;
}

ResourceStaging::Placement ResourceStaging::placeFolder()
{
    if (!occupied(m_targetPath) && QDir().rename(partialPath(), m_targetPath))
        return Placement::Whole;
    return merge(partialPath(), m_targetPath) ? Placement::Merged : Placement::Failed;
}

bool ResourceStaging::merge(const QString &from, const QString &into)
{
    const Descriptor source(openFolder(AT_FDCWD, QFile::encodeName(from).constData()));
    const Descriptor target(openFolder(AT_FDCWD, QFile::encodeName(into).constData()));
    return source.isValid() && target.isValid() && mergeFolder(source.get(), target.get());
}
