#pragma once

class SarvoApplication;

namespace ZoluTranslations {

// Folder of the application's compiled translations; always the resources, never a folder of
// that name in the working directory.
inline constexpr char kFolder[] = ":/qml/translations";

// Points the application's translation service at the application's own files, so that the
// stored or the system language is loaded before the first document is created.
void use(SarvoApplication *application);

} // namespace ZoluTranslations
