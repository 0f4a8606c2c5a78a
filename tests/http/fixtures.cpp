/*
 * Prepares upload samples and a refused address once in the constructor, then answers questions
 * from QML about files, permissions and encoded text. The files live in the temporary directory
 * member and vanish with the object, so it must outlive every use of their paths.
 */
#include "fixtures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QTcpServer>
#include <QUrlQuery>
#include <QVariantMap>

#include "sslcertificate.h"

Fixtures::Fixtures(QObject *parent) : QObject(parent)
{
    QImage wide(400, 200, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    wide.save(pngPath(), "PNG");

    QImage small(8, 4, QImage::Format_RGB32);
    small.fill(Qt::green);
    // The small picture is encoded in memory only. The byte count is that of the PNG data, not of
    // the longer base64 text.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    m_pngByteCount = int(png.size());
    m_pngDataUri = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());

    QFile text(textPath());
    if (text.open(QIODevice::WriteOnly))
        text.write("hello upload\n");

    // A port that was just free and is closed again: connecting to it is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The port must be read before close(), after which serverPort() returns 0.
    m_refusedUrl = QStringLiteral("http://127.0.0.1:%1/echo").arg(probe.serverPort());
    probe.close();
}

QString Fixtures::certificatePath() const
{
    return QStringLiteral(TEST_CERTIFICATE);
}

// Uses the first certificate in the file, and returns an empty string if none can be read.
QString Fixtures::certificateFingerprint() const
{
    const auto certificates = QSslCertificate::fromPath(certificatePath());
    if (certificates.isEmpty())
        return QString();
    return com::mossgrove::plumeagent::SslCertificate::hexPairs(
            certificates.first().digest(QCryptographicHash::Sha1));
}

// A file that cannot be opened and an empty file both give an empty string; exists() helps to tell
// them apart.
QString Fixtures::readFile(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool Fixtures::exists(const QString &path) const
{
    return QFileInfo::exists(path);
}

// The directory depends on the organization and application names of the running process.
QString Fixtures::cookieFilePath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            + QStringLiteral("/plumeagent_cookies.txt");
}

// Translates Qt's flags to a Unix mode: owner read and write give 0400 | 0200 = 0600, which QML
// sees as 384.
int Fixtures::permissions(const QString &path) const
{
    const QFile::Permissions permissions = QFileInfo(path).permissions();
    int mode = 0;
    if (permissions & QFile::ReadOwner) mode |= 0400;
    if (permissions & QFile::WriteOwner) mode |= 0200;
    if (permissions & QFile::ExeOwner) mode |= 0100;
    if (permissions & QFile::ReadGroup) mode |= 0040;
    if (permissions & QFile::WriteGroup) mode |= 0020;
    if (permissions & QFile::ExeGroup) mode |= 0010;
    if (permissions & QFile::ReadOther) mode |= 0004;
    if (permissions & QFile::WriteOther) mode |= 0002;
    if (permissions & QFile::ExeOther) mode |= 0001;
    return mode;
}

namespace {

QVariantMap pair(const QString &name, const QString &value)
{
    return { { QStringLiteral("name"), name }, { QStringLiteral("value"), value } };
}

} // namespace

// A plus sign stays as it is: "a=1+2" gives the value "1+2" here, but "1 2" in formItems().
QVariantList Fixtures::queryItems(const QString &encoded) const
{
    QVariantList items;
    const auto pairs = QUrlQuery(encoded).queryItems(QUrl::FullyDecoded);
    for (const auto &item : pairs)
        items << pair(item.first, item.second);
    return items;
}

QVariantList Fixtures::formItems(const QString &encoded) const
{
    QVariantList items;
    const QList<QByteArray> sequences = encoded.toUtf8().split('&');
    for (QByteArray sequence : sequences) {
        if (sequence.isEmpty())
            continue;
        // Must come before percent-decoding, or an encoded plus would turn into a space too:
        // "1%2B1+2" becomes "1+1 2".
        sequence.replace('+', ' ');
        // Only the first equals sign separates: "k=a=b" gives the value "a=b".
        const int equals = sequence.indexOf('=');
        const QByteArray name = equals < 0 ? sequence : sequence.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : sequence.mid(equals + 1);
        items << pair(QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return items;
}
