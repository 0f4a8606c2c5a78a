#pragma once

// Registers the service plugin items and the store's types in the module Sarvo 4.0 and makes
// the plugins' own QML modules available in the resources.
void registerPluginTypes();
