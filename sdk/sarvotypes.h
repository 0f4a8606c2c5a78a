#pragma once

// Registers the QML types of the subsystems that stand on the core (connectivity, game items,
// HTTP client, data models, plugins and the QML module's own helpers), in the order the engine
// has always seen them. `uri` is the second module name that some of them are registered
// under as well ("Tundo" for the application).
//
// Linking `sarvo` hooks this into SarvoApplication::registerTypes at program start, so the
// application and the tests get every type without calling it themselves.
void sarvoRegisterTypes(const char *uri);
