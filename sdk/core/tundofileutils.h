/*
 * Gives QML and C++ one object for turning names into paths or URLs and for working on the files
 * behind them. The public slots can be called from QML through the meta-object system, and most of
 * them are const lookups or file operations that leave the instance unchanged. The instance itself
 * holds just the search paths, which getMultiPathUrl() reads and may extend. The default writable
 * path and the decision about the working directory are shared by the whole process.
 */
#pragma once

#include <QImage>
#include <QObject>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

// Path and URL resolution between compiled-in resources, the application's resource
// directory on disk and writable storage locations, and the file operations built on it.
class TundoFileUtils : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString applicationDirPath READ applicationDirPath CONSTANT)
    Q_PROPERTY(QStringList searchPaths READ searchPaths)

public:
    // The values have to match QStandardPaths::StandardLocation, because storageLocation() and
    // storageLocationDisplayName() cast from one to the other without a table.
    enum StorageLocation : int {
        DesktopLocation = QStandardPaths::DesktopLocation,
        DocumentsLocation = QStandardPaths::DocumentsLocation,
        FontsLocation = QStandardPaths::FontsLocation,
        ApplicationsLocation = QStandardPaths::ApplicationsLocation,
        MusicLocation = QStandardPaths::MusicLocation,
        MoviesLocation = QStandardPaths::MoviesLocation,
        PicturesLocation = QStandardPaths::PicturesLocation,
        TempLocation = QStandardPaths::TempLocation,
        HomeLocation = QStandardPaths::HomeLocation,
        DataLocation = 9,
        CacheLocation = QStandardPaths::CacheLocation,
        GenericDataLocation = QStandardPaths::GenericDataLocation,
        RuntimeLocation = QStandardPaths::RuntimeLocation,
        ConfigLocation = QStandardPaths::ConfigLocation,
        DownloadLocation = QStandardPaths::DownloadLocation,
        GenericCacheLocation = QStandardPaths::GenericCacheLocation,
        GenericConfigLocation = QStandardPaths::GenericConfigLocation,
        AppDataLocation = QStandardPaths::AppDataLocation,
        AppConfigLocation = QStandardPaths::AppConfigLocation,
        AppLocalDataLocation = QStandardPaths::AppLocalDataLocation,
    };
    Q_ENUM(StorageLocation)

    explicit TundoFileUtils(QObject *parent = nullptr);

    QString applicationDirPath() const;

    // Static because the check of the shipped configuration needs it without an instance.
    static QString engineBasePathStatic();
    // False in a publish build: relative paths are then never looked up in the working
    // directory. Decided once per process from the shipped configuration.
    static bool workingDirectoryLookupAllowed();

public slots:
    // Path and URL resolution.
    QString engineBasePath() const;
    QString engineBaseUrlPath() const;
    QString findFileOrDirectoryIncludingResources(const QString &path) const;
    bool existsFileOrDirectoryIncludingResources(const QString &path) const;
    bool existsFile(const QString &fileUrl) const;
    bool existsFileWithoutAdoptions(const QString &fileUrl) const;
    bool existsFileFromUrl(const QString &fileUrl) const;
    QString stripSchemeFromUrl(const QString &urlString) const;
    QString stripSchemeFromUrl(const QUrl &filepath) const;
    QString getFilenameWithoutSchemeAndResourcePath(const QUrl &filepath) const;
    QUrl getUrlByAddingSchemeToFilename(const QString &file) const;
    QString getAbsolutePathFromUrlString(const QString &filepath) const;
    QString cropPathAndKeepFilename(const QString &path, bool cropFileExtension = false) const;
    QString getBasePath(QObject *sourceObject) const;
    QUrl getPathUrl(const QString &urlString, QObject *sourceObject) const;
    QUrl getPathUrl(const QString &urlString, const QUrl &sourcePath) const;
    QUrl qmlEngineBaseUrlForObject(QObject *object) const;

    // Storage locations and file operations.
    QString storageLocation(TundoFileUtils::StorageLocation type, const QString &path = QString()) const;
    QString storageLocationDisplayName(TundoFileUtils::StorageLocation location) const;
    QString defaultWritablePath() const;
    // Strips the scheme as well, so an absolute file URL also comes back as a plain path.
    QString prependDefaultWritablePathIfFileIsRelative(const QString &file) const;
    QString readFile(const QString &file) const;
    QByteArray readFileBytes(const QString &file) const;
    bool writeFile(const QString &file, const QString &stringData) const;
    bool writeFile(const QString &file, const QByteArray &byteData) const;
    // A quality of -1 asks Qt for its default setting; otherwise the range is 0 to 100.
    bool saveImage(const QString &fileName, const QImage &image, int quality = -1) const;
    bool copyFile(const QString &source, const QString &destination) const;
    QStringList listFiles(const QUrl &path, const QStringList &nameFilter = QStringList()) const;
    // A file that is already absent counts as removed; removeDir() treats directories the same
    // way.
    bool removeFile(const QString &fileName) const;
    bool removeDir(const QString &dirName) const;
    bool openFile(const QString &fileName) const;

    // Search paths and multi-path lookup.
    void addSearchPath(const QString &path, int index = -1);
    void removeSearchPath(const QString &path);
    // Unless it was added by hand, the default writable directory appears here only after
    // getMultiPathUrl() has inserted it.
    QStringList searchPaths() const { return m_searchPaths; }
    QUrl getMultiPathUrl(const QUrl &url, QObject *contextObject = nullptr);

private:
    // Common part of readFile() and readFileBytes(). The ok pointer must be valid because it is
    // written before anything else.
    QByteArray readExisting(const QString &file, bool text, bool *ok) const;

    // Empty means not yet found. Being static, it can be filled by the const method
    // defaultWritablePath().
    static QString s_defaultWritablePath;

    // Entries end in a slash and are unique, and their order is the search priority.
    QStringList m_searchPaths;
};
