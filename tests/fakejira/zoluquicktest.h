#pragma once

class QQmlEngine;
class SarvoApplication;

// Prepares a test's QML engine the way the application prepares its own.
namespace ZoluQuickTest {

// Creates the SDK's application object on the first call (one per process, as in the
// application), publishes the build settings and the random source, makes the `Zolu` module
// importable and registers `FakeJira` (module `ZoluTest` 1.0). Returns the application object.
SarvoApplication *prepareEngine(QQmlEngine *engine);

// Outside a test keyring (SARVO_TEST_KEYRING unset) the secure store must fail at once
// instead of reaching, or starting, a session's real one: forgets the session bus and the
// display before the application object exists.
void isolateSecureStore();

// The application name under which the secure store keeps this process's secrets: the
// environment's ZOLU_TEST_KEYCHAIN_NAME, or one of its own so that tests running side by
// side never share a secret.
void useOwnKeychainName();

} // namespace ZoluQuickTest
