// Runs one step of a test scenario in a process of its own: loads the QML document given
// as the first argument into an engine prepared as the application's, hands it the other
// arguments as `probe.args`, and prints the result it passes to `probe.finish` as one line of
// JSON on standard output. Debug output goes to standard error, where tests read it.
#include "storecommits.h"
#include "zoluquicktest.h"
#include "zolutranslations.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

class Probe : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList args MEMBER m_args CONSTANT)

public:
    explicit Probe(const QStringList &args) : m_args(args) { }

    Q_INVOKABLE void finish(const QVariant &result)
    {
        const QJsonObject object = QJsonObject::fromVariantMap(result.toMap());
        std::fprintf(stdout, "%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }

private:
    QStringList m_args;
};

} // namespace

int main(int argc, char **argv)
{
    ZoluQuickTest::isolateSecureStore();
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return 2;

    // Commits are seen as they reach the stores' files (crash points are placed by them).
    StoreCommits::installFileLayer();
    QQmlEngine engine;
    // The application's translations, as the application loads them.
    ZoluTranslations::use(ZoluQuickTest::prepareEngine(&engine));
    Probe probe(arguments.mid(1));
    engine.rootContext()->setContextProperty(QStringLiteral("probe"), &probe);

    QQmlComponent component(&engine, QUrl::fromLocalFile(arguments.first()));
    std::unique_ptr<QObject> root(component.create());
    if (!root) {
        qWarning().noquote() << component.errorString();
        return 3;
    }
    // A step that never finishes ends the process with a failure.
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(4); });
    return QApplication::exec();
}

#include "zoluprobe.moc"
