// Runner of the application's Qt Quick Test suites.
#include "zoluquicktest.h"

int main(int argc, char **argv)
{
    ZoluQuickTest::isolateSecureStore();
    return ZoluQuickTest::runQuickTests(argc, argv, ZOLU_QUICK_TEST_NAME);
}
