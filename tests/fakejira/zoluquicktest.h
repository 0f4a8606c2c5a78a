#pragma once

#include <functional>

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

// Runs the Qt Quick Test suites of the test program `name` in an application object set up as
// the application sets up its own: the browser engine of the cloud sign-in page first (without
// its sandbox when the tests run as root, and never towards the real authorisation server),
// then each engine prepared by prepareEngine and handed to `addToEngine`, if given.
int runQuickTests(int argc, char **argv, const char *name,
                  const std::function<void(QQmlEngine *)> &addToEngine = {});

} // namespace ZoluQuickTest
