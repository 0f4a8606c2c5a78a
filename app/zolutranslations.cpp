/*
 * Points the application's translation service at the resource folder, and does nothing when there
 * is no service.
 */
#include "zolutranslations.h"

#include "sarvoapplication.h"
#include "tundotranslation.h"

#include <QString>

namespace ZoluTranslations {

void use(SarvoApplication *application)
{
    if (TundoTranslation *translation = application->translation())
        translation->setTranslationFolder(QString::fromLatin1(kFolder));
}

} // namespace ZoluTranslations
