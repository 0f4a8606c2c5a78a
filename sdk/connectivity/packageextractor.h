#pragma once

#include <QString>

#include <atomic>
#include <functional>

// Unpacks a zip archive into a package directory. Runs on a worker thread: it touches only
// its own arguments, reports whole percentages through the callback and stops before the next
// entry once the cancel flag is set. Entries that would land outside the package directory
// (parent components, absolute names, symbolic links) fail the extraction.
class PackageExtractor
{
public:
    using ProgressCallback = std::function<void(int percent)>;

    static bool extract(const QString &archivePath, const QString &packageDirectory,
                        const std::atomic_bool &cancelled, const ProgressCallback &progress);
};
