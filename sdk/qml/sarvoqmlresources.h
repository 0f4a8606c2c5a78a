#pragma once

// Makes the SDK's QML module (documents, scripts, qmldir files and icon fonts under
// :/qml/Sarvo/) available in the resource system. The resources live in a static library,
// so whoever prepares a QML engine calls this first; calling it again is harmless.
void sarvoInitQmlResources();
