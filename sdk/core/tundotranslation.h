/*
 * Declares a translation holder that QML drives through slots and properties. The instance built
 * with sdkTranslations false owns a second one for the SDK's folder, reachable through nested(),
 * and passes language choices and the system-language flag on to it. A folder change stays with
 * the instance it was made on.
 */
#pragma once

#include <QObject>
#include <QString>

class QTranslator;
class SarvoApplication;

// Loads the application's (and, through a nested instance, the SDK's) translations by
// language, remembers the choice in the settings store and tells QML what is active.
class TundoTranslation : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(QString activeLanguage READ activeLanguage NOTIFY activeLanguageChanged)
    Q_PROPERTY(QString systemLanguage READ systemLanguage NOTIFY systemLanguageChanged)
    Q_PROPERTY(bool useSystemLanguage READ useSystemLanguage WRITE setUseSystemLanguage NOTIFY
                       useSystemLanguageChanged)
    Q_PROPERTY(QString translationFolder READ translationFolder WRITE setTranslationFolder NOTIFY
                       translationFolderchanged)

public:
    TundoTranslation(SarvoApplication *application, bool sdkTranslations);

    void selectStoredLanguage();
    TundoTranslation *nested() const { return m_nested; }

public slots:
    // Returns whether this instance loaded a file, be it a fallback; the nested instance's result
    // is not reported.
    bool selectLanguage(const QString &languageFile);
    void storeLanguageName(const QString &languageName);
    // Bindings that read this property are evaluated again when languageChanged fires, which
    // selectLanguage also does after a failed load.
    QString language() const { return QString(); }
    QString activeLanguage() const { return m_activeLanguage; }
    QString systemLanguage() const { return m_systemLanguage; }
    QString translationFolder() const { return m_translationFolder; }
    bool useSystemLanguage() const { return m_useSystemLanguage; }
    void setUseSystemLanguage(bool useSystemLanguage);
    void setTranslationFolder(const QString &translationFolder);

signals:
    void languageChanged();
    void activeLanguageChanged();
    void systemLanguageChanged();
    void useSystemLanguageChanged();
    void translationFolderchanged(const QString &translationFolder);

private:
    SarvoApplication *m_application;
    QTranslator *m_translator = nullptr;
    QString m_translationFolder;
    // The name handed to the load that succeeded; empty if every attempt failed.
    QString m_activeLanguage;
    QString m_systemLanguage;
    bool m_useSystemLanguage = false;
    bool m_sdkTranslations;
    TundoTranslation *m_nested = nullptr;
};
