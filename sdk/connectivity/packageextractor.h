#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>

// Bounds on what one archive may unpack to, so that a small download cannot fill the disk.
struct PackageExtractionLimits
{
    qint64 maxTotalBytes = qint64(1) << 30;
    qint64 maxEntries = 100000;
    // Deflate cannot shrink data by more than 1032:1 (a 258-byte match in two bits); an entry
    // claiming more is forged.
    qint64 maxCompressionRatio = 1032;
    // Real packages nest a few levels deep; a name of thousands of components costs time at
    // every check of its path, for every one of up to maxEntries entries.
    qint64 maxNameBytes = 1024;
    qint64 maxNameDepth = 64;
};

// Unpacks a zip archive into a package directory. Runs on a worker thread: it touches only
// its own arguments, reports whole percentages through the callback and stops before the next
// entry once the cancel flag is set. Entries that would land outside the package directory
// (parent components, absolute names, symbolic links) fail the extraction.
class PackageExtractor
{
public:
    using ProgressCallback = std::function<void(int percent)>;

    using Limits = PackageExtractionLimits;

    static bool extract(const QString &archivePath, const QString &packageDirectory,
                        const std::atomic_bool &cancelled, const ProgressCallback &progress,
                        const Limits &limits = Limits());
};
