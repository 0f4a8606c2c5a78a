/*
 * Stores the ad settings that the banner, interstitial and rewarded video items share, so that QML
 * can write them and read them back although nothing here acts on them.
 */
#pragma once

#include "unsupportedpluginitem.h"

#include <QStringList>

// Common settings of the AdMob advertising items; the ad service is absent on this desktop.
class AdMobItem : public UnsupportedPluginItem
{
    Q_OBJECT
    Q_PROPERTY(QString adUnitId READ getAdUnitId WRITE setAdUnitId)
    Q_PROPERTY(QStringList testDeviceIds READ getTestDeviceIds WRITE setTestDeviceIds)
    Q_PROPERTY(bool designedForFamilies READ designedForFamilies WRITE setDesignedForFamilies)
    Q_PROPERTY(bool childDirectedTreatment READ childDirectedTreatment WRITE
                       setChildDirectedTreatment)
    Q_PROPERTY(bool requestAdTrackingAuthorization MEMBER m_requestAdTrackingAuthorization)

public:
    explicit AdMobItem(QQuickItem *parent = nullptr);

    QString getAdUnitId() const { return m_adUnitId; }
    // The property has no NOTIFY signal, so a QML binding that reads adUnitId is not run again
    // after this write.
    void setAdUnitId(const QString &adUnitId) { m_adUnitId = adUnitId; }
    QStringList getTestDeviceIds() const { return m_testDeviceIds; }
    void setTestDeviceIds(const QStringList &ids) { m_testDeviceIds = ids; }
    bool designedForFamilies() const { return m_designedForFamilies; }
    void setDesignedForFamilies(bool value) { m_designedForFamilies = value; }
    bool childDirectedTreatment() const { return m_childDirectedTreatment; }
    void setChildDirectedTreatment(bool value) { m_childDirectedTreatment = value; }
    // Neither a property nor invokable, so QML cannot call this; it is for C++ callers.
    void setAdOpen(bool open) { m_adOpen = open; }

private:
    QString m_adUnitId;
    QStringList m_testDeviceIds;
    bool m_designedForFamilies = false;
    bool m_childDirectedTreatment = false;
    // Exposed through MEMBER, so the property system reads and writes this field without an
    // accessor.
    bool m_requestAdTrackingAuthorization = false;
    bool m_adOpen = false;
};
