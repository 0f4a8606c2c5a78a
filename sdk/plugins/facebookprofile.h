/*
 * Holds one user's profile as plain values that QML can read but not write. The values enter
 * through the map constructor or setFromMap() and go back to their defaults through clear(). The
 * picture address is not stored: pictureUrl() builds it from the user id and the settings on each
 * call.
 */
#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>

// The signed-in user's profile at the social network, built from the user's data.
class FacebookProfile : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString firstName READ firstName CONSTANT)
    Q_PROPERTY(QString lastName READ lastName CONSTANT)
    Q_PROPERTY(QString gender READ gender CONSTANT)
    Q_PROPERTY(int timezone READ timezone CONSTANT)
    Q_PROPERTY(QString locale READ locale CONSTANT)
    Q_PROPERTY(QUrl pictureUrl READ pictureUrl CONSTANT)
    Q_PROPERTY(QString userId READ userId CONSTANT)
    Q_PROPERTY(bool verified READ verified CONSTANT)

public:
    explicit FacebookProfile(QObject *parent = nullptr) : QObject(parent) { }
    explicit FacebookProfile(const QVariantMap &data, QObject *parent = nullptr);

    // Merges: a map holding just "locale" changes the locale and keeps the other fields.
    void setFromMap(const QVariantMap &data);
    void clear();

    QString firstName() const { return m_firstName; }
    QString lastName() const { return m_lastName; }
    QString gender() const { return m_gender; }
    int timezone() const { return m_timezone; }
    QString locale() const { return m_locale; }
    QUrl pictureUrl() const;
    QString userId() const { return m_userId; }
    bool verified() const { return m_verified; }

private:
    QString m_firstName;
    QString m_lastName;
    QString m_gender;
    // The same default is written again in clear(); change both together, or a cleared profile
    // will differ from a new one.
    int m_timezone = -1;
    QString m_locale;
    QString m_userId;
    bool m_verified = false;
};
