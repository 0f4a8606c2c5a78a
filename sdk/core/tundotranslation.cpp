/*
 * Keeps one installed QTranslator per instance filled with the .qm file for the wanted language.
 * Stored or explicit choices all run through selectLanguage, which serves the nested instance
 * first, loads with fallbacks, stores the requested name and emits the change signals. Both
 * instances share the same two settings keys, so the outer one, storing last there, decides what
 * remains.
 */
#include "tundotranslation.h"

#include "sarvoapplication.h"
#include "tundofileutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace {
const char kUseSystemLanguageKey[] = "useSystemLanguage";
const char kCurrentLanguageKey[] = "currentLanguage";
} // namespace

TundoTranslation::TundoTranslation(SarvoApplication *application, bool sdkTranslations)
    : QObject(application),
      m_application(application),
      m_translationFolder(sdkTranslations ? QStringLiteral("qml/Sarvo/translations")
                                          : QStringLiteral("i18n")),
      m_sdkTranslations(sdkTranslations)
{
    // The nested instance is built with true and so builds no further one. Creating it first also
    // installs its translator first, and Qt searches the latest installed translator first, so the
    // application's texts win over the SDK's.
    if (!sdkTranslations) {
        // The SDK's translations belong to this one and go with it, application or not.
        m_nested = new TundoTranslation(application, true);
        m_nested->setParent(this);
    }
    m_translator = new QTranslator(this);
    QCoreApplication::installTranslator(m_translator);
    // Read before selecting, because selectLanguage writes this flag back and would otherwise
    // replace the stored value with false.
    m_useSystemLanguage = QSettings().value(kUseSystemLanguageKey, false).toBool();
    selectStoredLanguage();
}

void TundoTranslation::selectStoredLanguage()
{
    m_systemLanguage = QLocale::system().name();
    QString language = QSettings().value(kCurrentLanguageKey).toString();
    if (language.isEmpty())
        language = m_systemLanguage;
    selectLanguage(language);
}

bool TundoTranslation::selectLanguage(const QString &languageFile)
{
    if (!m_translator)
        return false;
    if (m_nested)
        m_nested->selectLanguage(languageFile);

    const QString folder =
            TundoFileUtils().findFileOrDirectoryIncludingResources(m_translationFolder);
    QString name = m_useSystemLanguage ? m_systemLanguage : languageFile;
    const QString prefix = name.section(QLatin1Char('_'), 0, 0);

    QString active;
    if (m_translator->load(name, folder)) {
        active = name;
    } else {
        // Another regional file of the same language will do: de_AT has the prefix de, so de_DE.qm
        // matches and is chopped to de_DE.
        const QStringList candidates =
                QDir(folder).entryList({ prefix + QStringLiteral("_*.qm") });
        if (!candidates.isEmpty()) {
            name = candidates.first().chopped(3);
            if (m_translator->load(name, folder))
                active = name;
        }
        if (active.isEmpty() && m_translator->load(QStringLiteral("en_EN"), folder))
            active = QStringLiteral("en_EN");
    }
    m_activeLanguage = active;
    // The requested name is stored, not the one that loaded, so a fallback does not replace the
    // request; this happens even if nothing loaded.
    storeLanguageName(languageFile);
    emit activeLanguageChanged();
    emit languageChanged();
    return !active.isEmpty();
}

void TundoTranslation::storeLanguageName(const QString &languageName)
{
    QSettings settings;
    settings.setValue(kUseSystemLanguageKey, m_useSystemLanguage);
    settings.setValue(kCurrentLanguageKey, languageName);
}

void TundoTranslation::setUseSystemLanguage(bool useSystemLanguage)
{
    // The outer reload reaches the nested instance while that one still has its old flag, so the
    // nested one needs its own turn to switch and reload.
    for (TundoTranslation *instance = this; instance; instance = instance->m_nested) {
        if (instance->m_useSystemLanguage == useSystemLanguage)
            return;
        instance->m_useSystemLanguage = useSystemLanguage;
        instance->selectStoredLanguage();
        emit instance->useSystemLanguageChanged();
    }
}

void TundoTranslation::setTranslationFolder(const QString &translationFolder)
{
    if (translationFolder == m_translationFolder)
        return;
    m_translationFolder = translationFolder;
    emit translationFolderchanged(translationFolder);
    selectStoredLanguage();
}
