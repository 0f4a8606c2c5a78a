/*
 * Resolves names that may be plain paths, resource paths or URLs, and reads, writes, lists and
 * removes the files behind them. findFileOrDirectoryIncludingResources() works on paths and tries
 * the working directory, the installed resource directory and the compiled-in resources, while
 * getMultiPathUrl() works on URLs and tries the context object's directory and the search paths.
 * Reading, writing, listing and removing strip the scheme first and can place relative names under
 * the default writable directory. That directory is looked up on first use and then shared by all
 * instances.
 */
#include "tundofileutils.h"

#include "sarvoapplication.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QQmlContext>
#include <QQmlEngine>

QString TundoFileUtils::s_defaultWritablePath;

namespace {

const QString kResourcePrefix = QStringLiteral(":/");
const QString kQrcResourcePrefix = QStringLiteral("qrc:/");

bool exists(const QString &path)
{
    return !path.isNull() && QFileInfo::exists(path);
}

// The directory is handed back even on failure, so that callers can name it in their warnings. An
// already existing directory counts as success.
bool createDirectoryOf(const QString &path, QString *directory)
{
    *directory = path.left(path.lastIndexOf(QLatin1Char('/')));
    if (directory->isEmpty())
        return true;
    return QDir().mkpath(*directory);
}

} // namespace

TundoFileUtils::TundoFileUtils(QObject *parent) : QObject(parent) { }

QString TundoFileUtils::applicationDirPath() const
{
    return QCoreApplication::applicationDirPath();
}

// The application's resources on disk. Linux keeps architecture-independent files of a
// program installed as <prefix>/bin/<name> in <prefix>/share/<name>.
QString TundoFileUtils::engineBasePathStatic()
{
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QStringLiteral("%1/../share/%2")
            .arg(QDir(QCoreApplication::applicationDirPath()).absolutePath(), executable);
}

QString TundoFileUtils::engineBasePath() const
{
    return engineBasePathStatic();
}

QString TundoFileUtils::engineBaseUrlPath() const
{
    return QStringLiteral("file://%1").arg(engineBasePath());
}

namespace {

// The stage of the configuration that ships with the program (compiled in or installed beside
// it); a configuration in the working directory has no say in it.
bool shippedConfigurationIsPublish()
{
    const QString name = QStringLiteral("qml/config.json");
    const QStringList candidates {
        QStringLiteral("%1/%2").arg(TundoFileUtils::engineBasePathStatic(), name),
        kResourcePrefix + name,
    };
    // The first candidate that exists decides alone: a config.json installed on disk hides the
    // compiled-in one, whatever stage that one names.
    for (const QString &candidate : candidates) {
        QFile file(candidate);
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QJsonObject config = QJsonDocument::fromJson(file.readAll()).object();
        return config.value(QLatin1String("stage")).toString() == QLatin1String("publish");
    }
    return false;
}

} // namespace

bool TundoFileUtils::workingDirectoryLookupAllowed()
{
    // The configuration is read through its own short candidate list because
    // findFileOrDirectoryIncludingResources() calls this method; going through it would re-enter
    // the initialisation of this static.
    static const bool allowed = !shippedConfigurationIsPublish();
    return allowed;
}

// Returns the first existing match, or a null string. In a publish build "qml/Main.qml" is tried
// as "<base>/qml/Main.qml" and then as ":/qml/Main.qml"; a development build tries it in the
// working directory before both.
QString TundoFileUtils::findFileOrDirectoryIncludingResources(const QString &path) const
{
    // A publish build must not pick up QML code or a configuration from wherever the user
    // starts it; only development builds let the working directory override shipped files.
    const bool useWorkingDirectory = workingDirectoryLookupAllowed();
    // Qt counts ":/" paths as absolute, so an existing resource path is accepted here at any
    // stage.
    if ((useWorkingDirectory || QDir::isAbsolutePath(path)) && exists(path))
        return path;
    if (QDir::isRelativePath(path)) {
        const QString underBase = QStringLiteral("%1/%2").arg(engineBasePath(), path);
        if (exists(underBase))
            return underBase;
    }
    const bool isResource = path.startsWith(kResourcePrefix);
    const bool isQrc = path.startsWith(kQrcResourcePrefix);
    if (isQrc) {
        // QFileInfo knows resources as ":/a", not as "qrc:/a", so the URL form is rewritten before
        // the check.
        const QString resource = kResourcePrefix + path.mid(kQrcResourcePrefix.size());
        if (exists(resource))
            return resource;
    }
    if (!isResource && !isQrc) {
        const QString resource = QStringLiteral(":/%1").arg(path);
        if (exists(resource))
            return resource;
    }
    // Last resort for development builds: ":/qml/a.qml" or "qrc:/qml/a.qml" becomes "qml/a.qml"
    // and is looked for in the working directory.
    if (isResource || isQrc) {
        const QString relative = path.mid(isQrc ? kQrcResourcePrefix.size() : kResourcePrefix.size());
        if (useWorkingDirectory && exists(relative))
            return relative;
    }
    return QString();
}

bool TundoFileUtils::existsFileOrDirectoryIncludingResources(const QString &path) const
{
    return !findFileOrDirectoryIncludingResources(path).isEmpty();
}

bool TundoFileUtils::existsFile(const QString &fileUrl) const
{
    return exists(findFileOrDirectoryIncludingResources(fileUrl));
}

bool TundoFileUtils::existsFileWithoutAdoptions(const QString &fileUrl) const
{
    return exists(fileUrl);
}

bool TundoFileUtils::existsFileFromUrl(const QString &fileUrl) const
{
    const QUrl url(fileUrl);
    // Only the "file" scheme passes; "qrc:/a" and a bare "/a" are both answered with false.
    if (!url.isLocalFile())
        return false;
    return exists(url.toLocalFile());
}

QString TundoFileUtils::stripSchemeFromUrl(const QString &urlString) const
{
    QString s = urlString;
    if (s.startsWith(QLatin1String("qrc")))
        s.remove(0, 3);
    if (s.startsWith(QLatin1String("file://")))
        s.remove(0, 7);
    if (s.startsWith(QLatin1String("file:")))
        s.remove(0, 5);
    return s;
}

QString TundoFileUtils::stripSchemeFromUrl(const QUrl &filepath) const
{
    return stripSchemeFromUrl(filepath.toString());
}

QString TundoFileUtils::getFilenameWithoutSchemeAndResourcePath(const QUrl &filepath) const
{
    QString s = stripSchemeFromUrl(filepath.toString());
    if (s.startsWith(kResourcePrefix))
        s.remove(0, kResourcePrefix.size());
    return s;
}

QUrl TundoFileUtils::getUrlByAddingSchemeToFilename(const QString &file) const
{
    QString text;
    if (file.startsWith(QLatin1String("file::/")))
        text = QStringLiteral("qrc") + file.mid(5);
    else if (file.startsWith(kResourcePrefix))
        text = QStringLiteral("qrc") + file;
    else if (file.startsWith(QLatin1String("file:")) || file.startsWith(QLatin1String("qrc:"))
             || file.startsWith(QLatin1String("assets:")))
        text = file;
    else
        text = QStringLiteral("file://") + file;
    return QUrl(text, QUrl::TolerantMode);
}

QString TundoFileUtils::getAbsolutePathFromUrlString(const QString &filepath) const
{
    const QString s = stripSchemeFromUrl(filepath);
    const QFileInfo info(s);
    if (!info.fileName().contains(QLatin1Char('.')))
        return info.absoluteFilePath();
    return info.absolutePath() + QLatin1Char('/');
}

QString TundoFileUtils::cropPathAndKeepFilename(const QString &path, bool cropFileExtension) const
{
    QString result = path;
    const int slash = result.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && !result.endsWith(QLatin1Char('/')))
        result = result.mid(slash + 1);
    if (cropFileExtension) {
        const int dot = result.lastIndexOf(QLatin1Char('.'));
        // Only the last extension goes, "a.tar.gz" becoming "a.tar"; a dot in first place, as in
        // ".config", starts a name rather than an extension.
        if (dot > 0)
            result.truncate(dot);
    }
    return result;
}

QString TundoFileUtils::getBasePath(QObject *sourceObject) const
{
    if (!sourceObject)
        return QString();
    const QQmlContext *context = QQmlEngine::contextForObject(sourceObject);
    if (!context)
        return QString();
    // The base URL names the QML document, so "qrc:/qml/Main.qml" yields "qrc:/qml/". The scheme
    // stays in the result.
    return QFileInfo(context->baseUrl().toString()).path() + QLatin1Char('/');
}

// Names without a scheme are taken relative to the QML document of sourceObject: "img/a.png" used
// in "qrc:/qml/Main.qml" becomes "qrc:/qml/img/a.png".
QUrl TundoFileUtils::getPathUrl(const QString &urlString, QObject *sourceObject) const
{
    QString path = urlString;
    if (!path.startsWith(QLatin1String("qrc:")) && !path.startsWith(kResourcePrefix)
        && !path.startsWith(QLatin1String("assets:")) && !path.startsWith(QLatin1String("file:")))
        path.prepend(getBasePath(sourceObject));
    return getUrlByAddingSchemeToFilename(path);
}

// The source's scheme is stripped and then restored from the form of the path: "qrc:/qml/Main.qml"
// gives ":/qml/", and with "a.png" added it becomes "qrc:/qml/a.png".
QUrl TundoFileUtils::getPathUrl(const QString &urlString, const QUrl &sourcePath) const
{
    return getUrlByAddingSchemeToFilename(getAbsolutePathFromUrlString(sourcePath.toString())
                                          + urlString);
}

QUrl TundoFileUtils::qmlEngineBaseUrlForObject(QObject *object) const
{
    const QQmlContext *context = object ? QQmlEngine::contextForObject(object) : nullptr;
    if (!context || !context->engine())
        return QUrl();
    return context->engine()->baseUrl();
}

QString TundoFileUtils::storageLocation(StorageLocation type, const QString &path) const
{
    QString base = QStandardPaths::writableLocation(
            static_cast<QStandardPaths::StandardLocation>(type));
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QFileInfo target(base + path);
    // Creates the directory that will hold the target, so "a/b.txt" can be written at once; the
    // file itself is not created.
    if (!QDir().mkpath(QFileInfo(target.absoluteFilePath()).absolutePath()))
        return QString();
    QString result = target.absoluteFilePath();
    // QFileInfo drops a final separator; callers rely on directories ending in one.
    if ((path.isEmpty() || path.endsWith(QLatin1Char('/'))) && !result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

QString TundoFileUtils::storageLocationDisplayName(StorageLocation location) const
{
    return QStandardPaths::displayName(static_cast<QStandardPaths::StandardLocation>(location));
}

QString TundoFileUtils::defaultWritablePath() const
{
    // Only a non-empty result is kept, so a failed lookup is tried again by the next call.
    if (s_defaultWritablePath.isEmpty()) {
        s_defaultWritablePath = storageLocation(DocumentsLocation);
        if (s_defaultWritablePath.isEmpty())
            qWarning("WARNING: defaultWritablePath() is still empty after reading the "
                     "documenstLocation storage!");
    }
    return s_defaultWritablePath;
}

QString TundoFileUtils::prependDefaultWritablePathIfFileIsRelative(const QString &file) const
{
    const QString s = stripSchemeFromUrl(file);
    if (QFileInfo(s).isRelative())
        return defaultWritablePath() + s;
    return s;
}

// The ok flag tells an empty file from a failed read, since both give an empty array. The stripped
// name is tried as it stands and then under the default writable directory.
QByteArray TundoFileUtils::readExisting(const QString &file, bool text, bool *ok) const
{
    *ok = false;
    if (file.isEmpty())
        return QByteArray();
    QString s = stripSchemeFromUrl(file);
    if (!exists(s))
        s = prependDefaultWritablePathIfFileIsRelative(file);
    QFile f(s);
    // Text mode converts line endings, which would alter binary data, so it is added only on
    // request; NotOpen is zero and adds no flag.
    if (!f.exists() || !f.open(QIODevice::ReadOnly | (text ? QIODevice::Text : QIODevice::NotOpen)))
        return QByteArray();
    const QByteArray content = f.readAll();
    *ok = true;
    return content;
}

QString TundoFileUtils::readFile(const QString &file) const
{
    bool ok = false;
    return QString::fromUtf8(readExisting(file, true, &ok));
}

QByteArray TundoFileUtils::readFileBytes(const QString &file) const
{
    bool ok = false;
    return readExisting(file, false, &ok);
}

bool TundoFileUtils::writeFile(const QString &file, const QString &stringData) const
{
    return writeFile(file, stringData.toUtf8());
}

bool TundoFileUtils::writeFile(const QString &file, const QByteArray &byteData) const
{
    if (file.isEmpty()) {
        qWarning("[WARNING] writeFile - No filename specified!");
        return false;
    }
    const QString p = prependDefaultWritablePathIfFileIsRelative(file);
    QString directory;
    // A failure here only warns; opening the file below decides the result.
    if (!createDirectoryOf(p, &directory))
        qWarning() << "[WARNING] Could not create directory for writing file:" << directory;
    // The new content replaces the old one only once it is completely written, so a failed
    // write (a full disk, a size limit) leaves the previous file as it was.
    QSaveFile f(p);
    if (!f.open(QIODevice::WriteOnly)) {
        qWarning().nospace() << "[WARNING] File open for " << p << "did not work.";
        return false;
    }
    if (f.write(byteData) != byteData.size()) {
        f.cancelWriting();
        f.commit();
        return false;
    }
    // Empty data is committed too and leaves an empty file, but the result is then false; true
    // means that content was written.
    return f.commit() && !byteData.isEmpty();
}

bool TundoFileUtils::saveImage(const QString &fileName, const QImage &image, int quality) const
{
    if (fileName.isEmpty()) {
        qWarning("[WARNING] saveImage - No filename specified!");
        return false;
    }
    if (image.isNull()) {
        qWarning("[WARNING] saveImage - No image specified or image is null!");
        return false;
    }
    const QString p = prependDefaultWritablePathIfFileIsRelative(fileName);
    QString directory;
    if (!createDirectoryOf(p, &directory))
        qWarning() << "[WARNING] saveImage - Could not create directory for writing file:"
                   << directory;
    return image.save(p, nullptr, quality);
}

bool TundoFileUtils::copyFile(const QString &source, const QString &destination) const
{
    const QByteArray data = readFileBytes(source);
    // An unreadable source and an empty one look the same here, and neither creates or overwrites
    // the destination.
    if (data.isEmpty())
        return false;
    return writeFile(destination, data);
}

QStringList TundoFileUtils::listFiles(const QUrl &path, const QStringList &nameFilter) const
{
    const QString d = prependDefaultWritablePathIfFileIsRelative(stripSchemeFromUrl(path));
    QDir dir(d);
    if (!dir.exists())
        return QStringList();
    // Gives bare names, not paths; an empty filter lets all names through.
    return dir.entryList(nameFilter, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

bool TundoFileUtils::removeFile(const QString &fileName) const
{
    if (fileName.isEmpty()) {
        qWarning("WARNING: no fileName given for removeFile, no removal possible");
        return false;
    }
    const QString p = prependDefaultWritablePathIfFileIsRelative(fileName);
    const QFileInfo info(p);
    // exists() follows links, so a link whose target is gone has to be recognised by isSymLink()
    // to be removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    return QFile::remove(p);
}

bool TundoFileUtils::removeDir(const QString &dirName) const
{
    if (dirName.isEmpty()) {
        qWarning("WARNING: no dirName given for removeDir, no removal possible");
        return false;
    }
    const QString p = prependDefaultWritablePathIfFileIsRelative(dirName);
    const QFileInfo target(p);
    if (!target.exists() && !target.isSymLink())
        return true;
    // A link is removed like any other entry; walking it would empty the folder it points to.
    if (target.isSymLink())
        return QFile::remove(p);
    QDir dir(p);
    // Hidden and System are needed because rmdir() at the end refuses a directory with anything
    // left in it; System also lists broken links.
    const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                              QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        // Entries are passed on as absolute paths, which the recursive call leaves unchanged
        // instead of placing them under the writable directory.
        const bool removed = (entry.isDir() && !entry.isSymLink())
                ? removeDir(entry.absoluteFilePath())
                : QFile::remove(entry.absoluteFilePath());
        // The first failure stops the pass, so a false result can leave the directory partly
        // emptied.
        if (!removed)
            return false;
    }
    return QDir().rmdir(p);
}

bool TundoFileUtils::openFile(const QString &fileName) const
{
    // The context comes from the parent object, or from the engine's root context when the parent
    // is the application and has no context of its own.
    QQmlContext *context = parent() ? QQmlEngine::contextForObject(parent()) : nullptr;
    if (!context && parent()) {
        const auto *application = qobject_cast<const SarvoApplication *>(parent());
        if (application && application->qmlEngine())
            context = application->qmlEngine()->rootContext();
    }
    QObject *nativeUtils = context
            ? context->contextProperty(QStringLiteral("nativeUtils")).value<QObject *>()
            : nullptr;
    if (!nativeUtils || !nativeUtils->inherits("NativeUtils")) {
        qWarning("FileUtils.openFile(): can't find NativeUtils context property.");
        return false;
    }
    bool opened = false;
    // A direct connection runs the call before invokeMethod() returns, which the return value
    // needs; if the call cannot be made, opened stays false.
    QMetaObject::invokeMethod(nativeUtils, "openUrl", Qt::DirectConnection,
                              Q_RETURN_ARG(bool, opened),
                              Q_ARG(QString, getUrlByAddingSchemeToFilename(fileName).toString()));
    return opened;
}

namespace {

// Search paths are stored in this form so that "/a" and "/a/" count as one entry and a name can be
// appended directly.
QString withFinalSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

} // namespace

void TundoFileUtils::addSearchPath(const QString &path, int index)
{
    const QString entry = withFinalSlash(path);
    if (m_searchPaths.contains(entry))
        return;
    // QML may pass any number; a position the list does not have appends rather than
    // writing outside the list.
    if (index < 0 || index > m_searchPaths.size())
        m_searchPaths.append(entry);
    else
        m_searchPaths.insert(index, entry);
}

void TundoFileUtils::removeSearchPath(const QString &path)
{
    m_searchPaths.removeAll(withFinalSlash(path));
}

// Tries the URL itself or its place beside the context object first, then the search paths in list
// order. A relative URL found nowhere still gives its place beside the context object, or an empty
// URL without one. An absolute URL found nowhere comes back unchanged, except that a resource URL
// without a context object can give an empty one.
QUrl TundoFileUtils::getMultiPathUrl(const QUrl &url, QObject *contextObject)
{
    // An unparsable URL (a ":/" resource path, for one) has no text to look for; searching
    // for the empty text would find the search directories themselves.
    if (url.isEmpty() || !url.isValid())
        return QUrl();

    // The documents directory is put back in front whenever it is missing, so removeSearchPath()
    // drops it only until the next lookup.
    const QString documents = defaultWritablePath();
    if (!documents.isEmpty() && !m_searchPaths.contains(documents))
        m_searchPaths.prepend(documents);

    QString u = url.toString();
    QString based;
    // An object that no QML document created has no directory to look beside; it counts as
    // no context object rather than making relative names "file://" URLs without a path.
    const QString contextDirectory
        = contextObject ? getAbsolutePathFromUrlString(getBasePath(contextObject)) : QString();
    const bool hasContext = !contextDirectory.isEmpty();

    if (!url.isRelative() || u.contains(kResourcePrefix)) {
        const QString s = stripSchemeFromUrl(u);
        if (exists(s))
            return url;
        if (hasContext) {
            u = s;
            u.remove(contextDirectory);
        } else if (s.startsWith(kResourcePrefix)) {
            if (exists(s.mid(kResourcePrefix.size())))
                return url;
            qWarning() << "WARNING: System: getMultiPathUrl(): absolute url supplied, but the file "
                          "wasnt found and no contextObject given so we cannot search the "
                          "searchpaths for url:"
                       << u;
            return QUrl();
        }
    } else if (hasContext) {
        based = contextDirectory + u;
        if (exists(based))
            return getUrlByAddingSchemeToFilename(based);
    }

    for (const QString &searchPath : std::as_const(m_searchPaths)) {
        const QString candidate = searchPath + u;
        if (exists(candidate))
            return getUrlByAddingSchemeToFilename(candidate);
    }

    if (hasContext && !based.isEmpty())
        return getUrlByAddingSchemeToFilename(based);
    if (url.isRelative() && !u.contains(kResourcePrefix))
        return QUrl();
    return url;
}
