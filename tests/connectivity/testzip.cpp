/*
 * Builds archives through minizip in a scratch file and returns the bytes. The other functions
 * find zip records by their signatures and read or overwrite size fields in place.
 */
#include "testzip.h"

#include <QFile>

#include <zip.h>

namespace {

// The cipher's header carries a byte of the entry's checksum, known before the entry is
// written.
uLong checksum(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : data) {
        // Bitwise CRC-32, lowest bit first. 0 - (crc & 1) is all ones or zero, so the polynomial
        // is mixed in just when the bit shifted out is set.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

QByteArray TestZip::build(const QList<Entry> &entries, const QString &scratchPath)
{
    QFile::remove(scratchPath);
    zipFile archive = zipOpen(QFile::encodeName(scratchPath).constData(), APPEND_STATUS_CREATE);
    if (!archive)
        return QByteArray();
    for (const Entry &entry : entries) {
        zip_fileinfo info {};
        const uLong unixHost = 3;
        uLong mode = entry.name.endsWith('/') ? 040755 : 0100644;
        if (entry.symbolicLink)
            mode = 0120777;
        // With host system 3 (Unix) in the version field, the upper 16 bits of the external
        // attributes hold the file mode, including the type bits for folder and symbolic link.
        info.external_fa = mode << 16;
        const int method = entry.stored ? 0 : Z_DEFLATED;
        const int level = entry.stored ? 0 : entry.level;
        // Negative window bits make zlib write raw deflate data without its own header, which is
        // the form zip entries use.
        zipOpenNewFileInZip4(archive, entry.name.constData(), &info, nullptr, 0, nullptr, 0,
                             nullptr, method, level, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                             Z_DEFAULT_STRATEGY,
                             entry.password.isEmpty() ? nullptr : entry.password.constData(),
                             checksum(entry.data),
                             (unixHost << 8) | 20, 0);
        if (!entry.data.isEmpty())
            zipWriteInFileInZip(archive, entry.data.constData(), unsigned(entry.data.size()));
        zipCloseFileInZip(archive);
    }
    zipClose(archive, nullptr);
    QFile file(scratchPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

namespace {

void putLittleEndian32(QByteArray &bytes, qsizetype at, quint32 value)
{
    // Lowest byte first: 100 is written as 64 00 00 00 in hexadecimal.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

quint32 littleEndian32(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

const QByteArray kLocalHeader("PK\x03\x04", 4);
const QByteArray kCentralHeader("PK\x01\x02", 4);

} // namespace

QByteArray TestZip::withDeclaredSize(QByteArray archive, quint32 size)
{
    // The uncompressed size sits 22 bytes into a local header and 24 bytes into a central one.
    // Both copies are changed so that they agree.
    for (qsizetype at = archive.indexOf(kLocalHeader); at >= 0;
         at = archive.indexOf(kLocalHeader, at + 4))
        putLittleEndian32(archive, at + 22, size);
    for (qsizetype at = archive.indexOf(kCentralHeader); at >= 0;
         at = archive.indexOf(kCentralHeader, at + 4))
        putLittleEndian32(archive, at + 24, size);
    return archive;
}

quint32 TestZip::compressedSize(const QByteArray &archive)
{
    const qsizetype at = archive.indexOf(kCentralHeader);
    // Without a central header the result is 0, which callers can tell from a real size.
    return at < 0 ? 0 : littleEndian32(archive, at + 20);
}
