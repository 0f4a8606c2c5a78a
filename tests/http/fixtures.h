#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

// Files and facts the QML tests need beside the servers: the test certificate, pictures and a
// text file to upload, and reading back files the client wrote.
class Fixtures : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString certificatePath READ certificatePath CONSTANT)
    Q_PROPERTY(QString certificateFingerprint READ certificateFingerprint CONSTANT)
    Q_PROPERTY(QString pngPath READ pngPath CONSTANT)
    Q_PROPERTY(QString pngDataUri READ pngDataUri CONSTANT)
    Q_PROPERTY(int pngByteCount READ pngByteCount CONSTANT)
    Q_PROPERTY(QString textPath READ textPath CONSTANT)
    Q_PROPERTY(QString refusedUrl READ refusedUrl CONSTANT)

public:
    explicit Fixtures(QObject *parent = nullptr);

    QString certificatePath() const;
    QString certificateFingerprint() const;
    QString pngPath() const { return m_dir.filePath(QStringLiteral("wide.png")); }
    QString pngDataUri() const { return m_pngDataUri; }
    int pngByteCount() const { return m_pngByteCount; }
    QString textPath() const { return m_dir.filePath(QStringLiteral("sample.txt")); }
    QString refusedUrl() const { return m_refusedUrl; }

    Q_INVOKABLE QString readFile(const QString &path) const;
    Q_INVOKABLE bool exists(const QString &path) const;
    Q_INVOKABLE QString cookieFilePath() const;
    Q_INVOKABLE int permissions(const QString &path) const;

    // Pairs {name, value} of an encoded query or form body, as two standard readers give them
    // back: QUrlQuery's fully decoded items, and the urlencoded parser of web forms ("+" is a
    // space, then percent-decoding as UTF-8).
    Q_INVOKABLE QVariantList queryItems(const QString &encoded) const;
    Q_INVOKABLE QVariantList formItems(const QString &encoded) const;

private:
    QTemporaryDir m_dir;
    QString m_pngDataUri;
    int m_pngByteCount = 0;
    QString m_refusedUrl;
};
