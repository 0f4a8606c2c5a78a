// Runs one keychain operation of NativeUtils in a process of its own:
//   keychainprobe <organization> <domain> <application> set|get|clear <identifier> [hex value]
// Values travel as hex so that any text, NUL and line breaks included, passes unchanged;
// "get" prints the value read as hex on one line.
#include "nativeutils.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6)
        return 2;
    QCoreApplication::setOrganizationName(args.at(1));
    QCoreApplication::setOrganizationDomain(args.at(2));
    QCoreApplication::setApplicationName(args.at(3));
    const QString operation = args.at(4);
    const QString identifier = args.at(5);

    NativeUtils nativeUtils(nullptr);
    if (operation == QLatin1String("set") && args.size() == 7) {
        const QString value = QString::fromUtf8(QByteArray::fromHex(args.at(6).toLatin1()));
        nativeUtils.setKeychainValue(identifier, value);
    } else if (operation == QLatin1String("get")) {
        QTextStream(stdout) << nativeUtils.getKeychainValue(identifier).toUtf8().toHex() << '\n';
    } else if (operation == QLatin1String("clear")) {
        nativeUtils.clearKeychainValue(identifier);
    } else {
        return 2;
    }
    return 0;
}
