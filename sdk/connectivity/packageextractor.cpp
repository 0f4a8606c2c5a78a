/*
 * Unpacks the entries of a zip archive below a package directory and stops at the first one that
 * breaks a rule. extract walks them in archive order: readEntryName reads the header of the entry
 * minizip currently points at, the name and size checks run on that header, and only then does
 * extractFile write data. The position lives in the shared minizip handle, so these calls must
 * come before the step to the next entry. Failure or cancellation gives false, and what was
 * already unpacked stays on disk.
 */
#include "packageextractor.h"

#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unzip.h>

namespace {

constexpr int kChunkSize = 8192;
// minizip keeps the host system of an entry in the high byte of its version field; for a Unix host
// the upper 16 bits of the external attributes hold the file mode.
constexpr uLong kUnixHost = 3;
constexpr uLong kFileTypeMask = 0170000;
constexpr uLong kSymbolicLink = 0120000;

// Closes the archive on every return path of extract. Copies are ruled out because two owners
// would close the same handle twice.
class Archive
{
public:
    // A file that can't be opened leaves a null handle, which has to be tested before use.
    explicit Archive(const QString &path)
        : m_handle(unzOpen(path.toLocal8Bit().constData()))
    { }
    ~Archive()
    {
        if (m_handle)
            unzClose(m_handle);
    }
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;
    unzFile handle() const { return m_handle; }

private:
    unzFile m_handle;
};

bool isSymbolicLink(const unz_file_info &info)
{
    // Other hosts give the attribute bits no such meaning, so the host is tested first. A link
    // with mode 0120777 masks to 0120000 and matches; a regular file with mode 0100644 masks to
    // 0100000 and does not.
    return (info.version >> 8) == kUnixHost
        && ((info.external_fa >> 16) & kFileTypeMask) == kSymbolicLink;
}

// Whether the name stays below the package directory once joined to it.
bool isContainedName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    // Both separators split the name, so "a\..\b" is caught like "a/../b". Whole components are
    // compared, so a file called "a..b" passes.
    const QStringList components = name.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    return !components.contains(QStringLiteral(".."));
}

// Directories that already exist may be symbolic links leading elsewhere; writing through one
// would escape the package directory as surely as "../" would. The nearest existing ancestor
// is checked, so that nothing is created outside either.
bool isInside(const QString &directory, const QString &packageDirectory)
{
    // For /p/a/b with only /p on disk this tries /p/a/b, /p/a and then /p. Reaching the top
    // without a match counts as outside.
    QString existing = directory;
    while (!QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return false;
        existing.truncate(slash);
    }
    const QString root = QFileInfo(packageDirectory).canonicalFilePath();
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    // Names are already known to stay below the package directory; while it does not exist
    // yet, nothing below it can be a link that leads elsewhere.
    if (root.isEmpty())
        return true;
    // The added slash keeps siblings out: with the root /data/pkg, /data/pkg-old shares the prefix
    // but is not inside.
    return canonical == root || canonical.startsWith(root + QLatin1Char('/'));
}

bool isBoundedName(const QString &name, qint64 bytes, const PackageExtractionLimits &limits)
{
    if (bytes > limits.maxNameBytes)
        return false;
    // Counts components: "a/b/c.txt" has two separators and depth 3, while "a/b/" ends with one
    // and has depth 2.
    qint64 depth = 1 + name.count(QLatin1Char('/')) + name.count(QLatin1Char('\\'));
    if (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')))
        --depth;
    return depth <= limits.maxNameDepth;
}

// Asks minizip twice: the first call fills info, including the length of the name, and the second
// copies the name. The extra byte leaves room for a terminator and is cut off again before
// decoding. When ok is false the returned name must not be used.
QString readEntryName(unzFile archive, unz_file_info *info, bool *ok)
{
    *ok = unzGetCurrentFileInfo(archive, info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;
    if (!*ok)
        return QString();
    // Sized from the entry itself, so long names are read whole rather than cut short.
    QByteArray name(int(info->size_filename) + 1, '\0');
    *ok = unzGetCurrentFileInfo(archive, info, name.data(), uLong(name.size()), nullptr, 0, nullptr,
                                0)
        == UNZ_OK;
    name.truncate(int(info->size_filename));
    return QString::fromUtf8(name);
}

// Writes the archive's current entry to destination, replacing the content of a file already
// there. Once the entry is open, each return has to close it. A failure midway leaves the partial
// file in place.
bool extractFile(unzFile archive, const QString &name, const QString &destination,
                 const QString &packageDirectory, qint64 declaredSize)
{
    if (unzOpenCurrentFile(archive) != UNZ_OK) {
        qWarning().noquote() << "DownloadableResource: Can not open file" << name;
        return false;
    }
    const QString directory = destination.left(destination.lastIndexOf(QLatin1Char('/')));
    if (!isInside(directory, packageDirectory)) {
        qWarning().noquote() << "DownloadableResource: Can not open destination file"
                             << destination;
        unzCloseCurrentFile(archive);
        return false;
    }
    if (!QDir().mkpath(directory)) {
        qWarning().noquote() << "DownloadableResource: Can not create directory" << directory;
        unzCloseCurrentFile(archive);
        return false;
    }
    QFile file(destination);
    // Checked again after mkpath: the folder now exists and resolves in full, while the first
    // check may have seen only an ancestor. A link at the destination itself is refused because
    // opening it would truncate the file it points to.
    if (!isInside(directory, packageDirectory) || QFileInfo(destination).isSymLink()
        || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning().noquote() << "DownloadableResource: Can not open destination file"
                             << destination;
        unzCloseCurrentFile(archive);
        return false;
    }
    QByteArray buffer(kChunkSize, Qt::Uninitialized);
    qint64 written = 0;
    for (;;) {
        // Gives the number of bytes inflated, 0 at the end of the entry and a negative code on
        // error.
        const int read = unzReadCurrentFile(archive, buffer.data(), unsigned(buffer.size()));
        if (read < 0) {
            qWarning().noquote() << "DownloadableResource: Can not read zip file" << name
                                 << "error code is" << read;
            file.close();
            unzCloseCurrentFile(archive);
            return false;
        }
        if (read == 0)
            break;
        if (file.write(buffer.constData(), read) != read) {
            qWarning().noquote() << "DownloadableResource: Can not write destination file"
                                 << destination;
            file.close();
            unzCloseCurrentFile(archive);
            return false;
        }
        written += read;
    }
    // Buffered bytes reach the disk only now; a full disk shows here.
    const bool flushed = file.flush();
    file.close();
    if (!flushed || file.error() != QFileDevice::NoError) {
        qWarning().noquote() << "DownloadableResource: Can not write destination file"
                             << destination;
        unzCloseCurrentFile(archive);
        return false;
    }
    // minizip checks the checksum only for an entry read to its declared end, so a stream
    // that stops early would pass as a good, shorter file.
    if (written != declaredSize) {
        qWarning().noquote() << "DownloadableResource: Can not read zip file" << name
                             << "entry ends before its declared size";
        unzCloseCurrentFile(archive);
        return false;
    }
    // A damaged entry may inflate without complaint; only its checksum tells.
    const int closed = unzCloseCurrentFile(archive);
    if (closed != UNZ_OK) {
        qWarning().noquote() << "DownloadableResource: Can not read zip file" << name
                             << "error code is" << closed;
        return false;
    }
    return true;
}

} // namespace

// progress must hold a callable, as it is invoked without a test. Cancellation returns false just
// like an error, so a caller has to look at its own flag to tell them apart. An archive without
// entries succeeds and creates nothing.
bool PackageExtractor::extract(const QString &archivePath, const QString &packageDirectory,
                               const std::atomic_bool &cancelled, const ProgressCallback &progress,
                               const Limits &limits)
{
    Archive archive(archivePath);
    if (!archive.handle()) {
        qWarning().noquote() << "DownloadableResource: Zip file can't be opened:" << archivePath;
        return false;
    }
    unz_global_info globalInfo;
    if (unzGetGlobalInfo(archive.handle(), &globalInfo) != UNZ_OK) {
        qWarning("DownloadableResource: Can't read file info");
        return false;
    }
    int lastPercent = -1;
    progress(0);

    const uLong count = globalInfo.number_entry;
    if (qint64(count) > limits.maxEntries) {
        qWarning().noquote() << "DownloadableResource: Archive has too many entries:" << count;
        return false;
    }
    qint64 totalBytes = 0;
    for (uLong i = 0; i < count; ++i) {
        if (cancelled)
            return false;
        unz_file_info info;
        bool ok = false;
        const QString name = readEntryName(archive.handle(), &info, &ok);
        if (!ok) {
            qWarning("DownloadableResource: Can not read file info");
            return false;
        }
        // Runs before the name is split or looked up on disk, so the costlier path checks only see
        // names of bounded length and depth.
        if (!isBoundedName(name, qint64(info.size_filename), limits)) {
            // The name itself may be 64 KiB of "a/a/a/..."; its start says enough.
            qWarning().noquote() << "DownloadableResource: Entry name is longer or deeper than "
                                    "allowed:"
                                 << name.left(64) + QStringLiteral("...");
            return false;
        }
        const QString destination = packageDirectory + QLatin1Char('/') + name;
        // A link entry is refused even if its own name is fine, since later entries could be
        // written through it.
        if (!isContainedName(name) || isSymbolicLink(info)) {
            qWarning().noquote() << "DownloadableResource: Can not open destination file"
                                 << destination;
            return false;
        }
        if (name.endsWith(QLatin1Char('/'))) {
            // The check before mkpath keeps it from creating folders through a link; the one after
            // resolves the finished path.
            if (!isInside(destination, packageDirectory) || !QDir().mkpath(destination)
                || !isInside(destination, packageDirectory)) {
                qWarning().noquote()
                    << "DownloadableResource: Can not create directory" << destination;
                return false;
            }
        } else {
            // Sizes are taken from the archive's directory; extractFile makes sure that the
            // entry really has that size, so the checks below bound what lands on disk.
            const qint64 size = qint64(info.uncompressed_size);
            // With 10 compressed bytes and a ratio of 1032 an entry may claim at most 10320 bytes.
            // An empty entry passes, while one claiming data from 0 compressed bytes fails.
            if (size > qint64(info.compressed_size) * limits.maxCompressionRatio) {
                qWarning().noquote()
                    << "DownloadableResource: Entry is compressed beyond the allowed ratio:"
                    << name;
                return false;
            }
            totalBytes += size;
            // Tested before the entry is written, so the one that crosses the limit leaves no data
            // behind.
            if (size > limits.maxTotalBytes || totalBytes > limits.maxTotalBytes) {
                qWarning().noquote()
                    << "DownloadableResource: Archive unpacks to more than the allowed size:"
                    << name;
                return false;
            }
            if (!extractFile(archive.handle(), name, destination, packageDirectory, size))
                return false;
        }
        // The last entry has no successor, and minizip would report the end of the list as
        // something other than UNZ_OK.
        if (i + 1 < count && unzGoToNextFile(archive.handle()) != UNZ_OK) {
            qWarning("DownloadableResource: Can not read next file");
            return false;
        }
        // Counts the entries finished before this one, so four entries give 0, 25, 50 and 75. The
        // callback never gets 100; the return value signals the end.
        const int percent = int(double(i) * 100 / double(count));
        if (percent != lastPercent) {
            progress(percent);
            lastPercent = percent;
        }
    }
    return true;
}
