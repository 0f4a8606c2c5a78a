// Child process of tst_translation: one run of the translation object against the settings
// store of the test's private home.
#include "tundotranslation.h"

#include <QCoreApplication>
#include <QSettings>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The default-constructed QSettings below locates its store by these two names, so they are
    // set before anything can read or write settings.
    QCoreApplication::setOrganizationDomain("net.zolu.test");
    QCoreApplication::setApplicationName("TranslationProbe");
    const QStringList args = app.arguments();
    // value() gives an empty string for a missing argument. With only a folder given, neither
    // branch below runs and ok just tells whether a language is active.
    const QString mode = args.value(2);

    TundoTranslation translation(nullptr, false);
    translation.setTranslationFolder(args.value(1));
    bool ok = !translation.activeLanguage().isEmpty();
    if (mode == "select")
        ok = translation.selectLanguage(args.value(3));
    else if (mode == "system") {
        // Switched on before the explicit selection, so the output shows how selectLanguage
        // behaves while the system language is in use.
        translation.setUseSystemLanguage(true);
        ok = translation.selectLanguage(args.value(3));
    }
    std::printf("active=%s ok=%d stored=%s text=%s\n", qPrintable(translation.activeLanguage()),
                int(ok), qPrintable(QSettings().value("currentLanguage").toString()),
                qPrintable(QCoreApplication::translate("Probe", "Hello")));
    return 0;
}
