/*
 * Exercises the bridges between QML script and a wrapped QObject, together with the view items and
 * bindings that use them. Most tests hand a piece of script to evaluate(), which embeds it in a
 * small QML object and reports the script's value and its handler calls as text to compare. The
 * engine and the application object are made once and shared, while the wrapped object and its two
 * bridges are rebuilt around every test and published under the context names "bridge" and
 * "classBridge". Both bridges wrap the same object, so calls through either one add to the same
 * record.
 */
#include "dynamicnativeviewitem.h"
#include "nativeclassbridge.h"
#include "nativeobjectbridge.h"
#include "nativeobjectutils.h"
#include "nativeviewbinding.h"
#include "sarvoapplication.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Stands in for a platform object: what scripts call through a bridge.
class Wrapped : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)

public:
    int count() const { return m_count; }
    void setCount(int count)
    {
        m_count = count;
        // Emitted even when the value stays the same, so the number of signals equals the number
        // of writes.
        emit countChanged();
    }

    // Has the shape a bridge can call: a QVariant result and one const QJSValue & parameter. The
    // answer carries the parameters and the running number of calls, so a single comparison shows
    // what arrived and how often the method ran. A first call with [1] gives
    // {"calls":1,"got":[1]}; the keys come out sorted because QVariantMap sorts them.
    Q_INVOKABLE QVariant m(const QJSValue &parameters)
    {
        m_calls.append(parameters.toVariant());
        return QVariantMap { { QStringLiteral("got"), parameters.toVariant() },
                             { QStringLiteral("calls"), m_calls.size() } };
    }
    // Not callable through a bridge: the wrong result type and the wrong parameters.
    Q_INVOKABLE int wrongResult(const QJSValue &) { return 1; }
    Q_INVOKABLE QVariant wrongParameters(int) { return 1; }

    // Parameters of every call to m(), oldest first. Public so that tests can read it without
    // going through a bridge.
    QVariantList m_calls;

signals:
    void countChanged();

private:
    int m_count = 0;
};

class TestNativeObjectBridge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void callMethod_data();
    void callMethod();
    void callsRunOnTheCallersThread();
    void properties();
    void getClassIsUndefined();
    void classBridge();
    void wrappedObjectGone();
    void bridgeOutsideAnyEngine();

    void nativeObjectUtils();
    void uncreatable_data();
    void uncreatable();
    void nativeViewCompletesWithoutBinding();
    void bindingProperties();
    void bindingViewSetByPlatform();

private:
    QVariantList evaluate(const QByteArray &script);
    std::unique_ptr<QObject> create(const QByteArray &qml, QString *error = nullptr);

    // These two are made in initTestCase() and are children of the test object, so cleanup()
    // leaves them alone.
    QQmlEngine *m_engine = nullptr;
    SarvoApplication *m_application = nullptr;
    // Has no parent and is deleted by cleanup(). A test that deletes it earlier must set this to
    // null, or it would be deleted twice.
    Wrapped *m_wrapped = nullptr;
    NativeObjectBridge *m_bridge = nullptr;
    NativeClassBridge *m_class = nullptr;
};

void TestNativeObjectBridge::initTestCase()
{
    m_engine = new QQmlEngine(this);
    m_application = new SarvoApplication(this);
    // Installing a handler is the way to learn the current one: null goes in, QtTest's handler
    // comes back and is put in again at once.
    const QtMessageHandler testHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(testHandler);
    m_application->initialize(m_engine);
    // Whatever handler initialize() leaves behind, QtTest's is restored. Otherwise ignoreMessage()
    // would not see warnings such as the one expected in nativeViewCompletesWithoutBinding().
    qInstallMessageHandler(testHandler);
}

void TestNativeObjectBridge::init()
{
    m_wrapped = new Wrapped;
    m_bridge = new NativeObjectBridge(m_wrapped, this);
    m_class = new NativeClassBridge(QStringLiteral("com.example.Banner"), m_wrapped, this);
    m_engine->rootContext()->setContextProperty(QStringLiteral("bridge"), m_bridge);
    m_engine->rootContext()->setContextProperty(QStringLiteral("classBridge"), m_class);
}

void TestNativeObjectBridge::cleanup()
{
    // The names are cleared before the objects go, because the root context outlives this test and
    // does not own what it publishes.
    m_engine->rootContext()->setContextProperty(QStringLiteral("bridge"), nullptr);
    m_engine->rootContext()->setContextProperty(QStringLiteral("classBridge"), nullptr);
    delete m_bridge;
    delete m_class;
    delete m_wrapped;
}

// Compiles the given QML from memory behind the two imports and creates its object, which the
// caller owns and which outlives the local component. Answers null when the text does not compile.
std::unique_ptr<QObject> TestNativeObjectBridge::create(const QByteArray &qml, QString *error)
{
    QQmlComponent component(m_engine);
    component.setData("import QtQuick\nimport Sarvo 4.0\n" + qml, QUrl());
    std::unique_ptr<QObject> object(component.isReady() ? component.create() : nullptr);
    // Read after create(), so errors from creating the object are included as well as those from
    // compiling.
    if (error)
        *error = component.errorString();
    return object;
}

// Runs `script` with a handler that records what it is called with; answers the script's
// value followed by the handler's calls.
QVariantList TestNativeObjectBridge::evaluate(const QByteArray &script)
{
    QString error;
    // onCompleted runs inside create(), so the result is ready on return without an event loop.
    // concat() copies the handler's calls at that moment, so a handler called any later would not
    // show up. Undefined is spelled out by hand because JSON.stringify() gives no string for it. A
    // method that returns 1 and passes 1 to the handler would give the list "1", "1".
    std::unique_ptr<QObject> object
        = create("QtObject { property var result\n"
                 "Component.onCompleted: {\n"
                 "    var calls = []\n"
                 "    var handler = function(value) { calls.push(value === undefined ? 'undefined'"
                 "        : JSON.stringify(value)) }\n"
                 "    var value = (function() { return "
                     + script
                     + " })()\n"
                       "    result = [value === undefined ? 'undefined' : JSON.stringify(value)]"
                       ".concat(calls)\n"
                       "} }",
                 &error);
    // The reason goes to the log, and the empty list cannot match an expectation, since each of
    // those holds at least the script's value.
    if (!object) {
        qWarning() << error;
        return QVariantList();
    }
    return object->property("result").toList();
}

void TestNativeObjectBridge::callMethod_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QVariantList>("expected");

    const QString one = QStringLiteral(R"({"calls":1,"got":[1]})");
    // The first entry is the returned value, the second what the handler received. Both say
    // "calls":1, so one run of the method serves both.
    QTest::newRow("all four") << QByteArray("bridge.callMethod('m', [1], NativeObject.UiThread, "
                                            "handler)")
                              << QVariantList { one, one };
    // A leading boolean moves the other arguments along by one; the outcome is the same as without
    // it.
    QTest::newRow("static form") << QByteArray("bridge.callMethod(true, 'm', [1], "
                                               "NativeObject.BackgroundThread, handler)")
                                 << QVariantList { one, one };
    // Parameters left out arrive as an empty list, not as undefined. With no handler, the list has
    // one entry.
    QTest::newRow("name only: empty parameters")
        << QByteArray("bridge.callMethod('m')")
        << QVariantList { QStringLiteral(R"({"calls":1,"got":[]})") };
    QTest::newRow("object parameters")
        << QByteArray("bridge.callMethod('m', {a: 'x'})")
        << QVariantList { QStringLiteral(R"({"calls":1,"got":{"a":"x"}})") };
    QTest::newRow("with thread") << QByteArray("bridge.callMethod('m', [1], 0)")
                                 << QVariantList { one };
    // A call that fails still reaches the handler, once and with undefined, so script waiting for
    // an answer gets one.
    QTest::newRow("unknown method")
        << QByteArray("bridge.callMethod('nothing', [1], NativeObject.UiThread, handler)")
        << QVariantList { "undefined", "undefined" };
    // This method and the next would answer 1, so undefined shows that their result never came
    // through.
    QTest::newRow("wrong result type")
        << QByteArray("bridge.callMethod('wrongResult', [], 0, handler)")
        << QVariantList { "undefined", "undefined" };
    QTest::newRow("wrong parameters")
        << QByteArray("bridge.callMethod('wrongParameters', [], 0, handler)")
        << QVariantList { "undefined", "undefined" };
    // A handler that is no function is ignored and the call itself still goes through, which
    // leaves one entry.
    QTest::newRow("handler not callable")
        << QByteArray("bridge.callMethod('m', [1], 0, 42)") << QVariantList { one };
    QTest::newRow("empty name") << QByteArray("bridge.callMethod('', [], 0, handler)")
                                << QVariantList { "undefined", "undefined" };
}

void TestNativeObjectBridge::callMethod()
{
    QFETCH(QByteArray, script);
    // QTEST fetches the "expected" column itself, which is why it is not fetched above.
    QTEST(evaluate(script), "expected");
}

void TestNativeObjectBridge::callsRunOnTheCallersThread()
{
    // A background thread is asked for, yet the record is read right afterwards without waiting,
    // so the call must have finished before callMethod() returned.
    evaluate("bridge.callMethod('m', [5], NativeObject.BackgroundThread)");
    // One call whose parameters are [5]; the inner list is wrapped in a QVariant by hand because
    // a braced list holding one list of its own type copies that list under some compilers.
    const QVariantList expected { QVariant(QVariantList { 5 }) };
    QCOMPARE(m_wrapped->m_calls, expected);
}

void TestNativeObjectBridge::properties()
{
    m_wrapped->setCount(3);
    QCOMPARE(evaluate("bridge.getProperty('count')"), (QVariantList { "3" }));
    // Created after the first setCount(), so it counts only the write made through the bridge.
    QSignalSpy changed(m_wrapped, &Wrapped::countChanged);
    // Setting answers undefined in any case, so success is read from the object itself: the value
    // is 7 and exactly one write was signalled.
    QCOMPARE(evaluate("bridge.setProperty('count', 7)"), (QVariantList { "undefined" }));
    QCOMPARE(m_wrapped->count(), 7);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(evaluate("bridge.getProperty('missing')"), (QVariantList { "undefined" }));
}

void TestNativeObjectBridge::getClassIsUndefined()
{
    // Undefined from both kinds of bridge, even the one that was built with a class name.
    QCOMPARE(evaluate("bridge.getClass()"), (QVariantList { "undefined" }));
    QCOMPARE(evaluate("classBridge.getClass()"), (QVariantList { "undefined" }));
}

void TestNativeObjectBridge::classBridge()
{
    QCOMPARE(m_class->className(), QStringLiteral("com.example.Banner"));
    const QString three = QStringLiteral(R"({"calls":1,"got":[3]})");
    // The order of these checks matters, because the call count runs on through the whole test: 1
    // here, 2 for the call without parameters, 3 for the plain callMethod() at the end. The static
    // property and newInstance() attempts in between add nothing to it.
    QCOMPARE(evaluate("classBridge.callStaticMethod('m', [3], NativeObject.UiThread, handler)"),
             (QVariantList { three, three }));
    QCOMPARE(evaluate("classBridge.callStaticMethod('m')"),
             (QVariantList { QStringLiteral(R"({"calls":2,"got":[]})") }));
    // The wrapped object does have a count, so undefined shows that static access does not fall
    // through to ordinary properties. The write of 9 is dropped likewise, and count stays 0.
    QCOMPARE(evaluate("classBridge.getStaticProperty('count')"), (QVariantList { "undefined" }));
    QCOMPARE(evaluate("classBridge.setStaticProperty('count', 9)"), (QVariantList { "undefined" }));
    QCOMPARE(m_wrapped->count(), 0);
    // Creating an instance fails the way an unknown method does: undefined is returned and also
    // given to the handler.
    QCOMPARE(evaluate("classBridge.newInstance([], '', NativeObject.CurrentThread, handler)"),
             (QVariantList { "undefined", "undefined" }));
    QCOMPARE(evaluate("classBridge.newInstance()"), (QVariantList { "undefined" }));
    QCOMPARE(evaluate("classBridge.newInstance([1], 'init')"), (QVariantList { "undefined" }));
    // Objects of a class are reached like any other.
    QCOMPARE(evaluate("classBridge.callMethod('m', [4])"),
             (QVariantList { QStringLiteral(R"({"calls":3,"got":[4]})") }));
}

void TestNativeObjectBridge::wrappedObjectGone()
{
    m_wrapped->setCount(3);
    // Deleted without telling the bridges. object() must turn null by itself, and every later call
    // has to answer undefined instead of reaching the dead object.
    delete m_wrapped;
    m_wrapped = nullptr;
    QCOMPARE(m_bridge->object(), nullptr);
    QCOMPARE(evaluate("bridge.callMethod('m', [1], 0, handler)"),
             (QVariantList { "undefined", "undefined" }));
    QCOMPARE(evaluate("bridge.getProperty('count')"), (QVariantList { "undefined" }));
    QCOMPARE(evaluate("bridge.setProperty('count', 1)"), (QVariantList { "undefined" }));
    QCOMPARE(evaluate("classBridge.callStaticMethod('m')"), (QVariantList { "undefined" }));
}

// A bridge no engine has seen still calls through; it only has no script values to give.
void TestNativeObjectBridge::bridgeOutsideAnyEngine()
{
    Wrapped wrapped;
    NativeObjectBridge bridge(&wrapped, nullptr);
    // m() does return a map, but without an engine it cannot become a script value. The record on
    // the next line shows that the call took place all the same.
    QVERIFY(bridge.callMethod(QStringLiteral("m")).isUndefined());
    QCOMPARE(wrapped.m_calls.size(), 1);
    QVERIFY(bridge.getProperty(QStringLiteral("count")).isUndefined());
    // A QJSValue holding a plain number needs no engine, so writing works where reading gives
    // undefined.
    bridge.setProperty(QStringLiteral("count"), QJSValue(4));
    QCOMPARE(wrapped.count(), 4);
}

void TestNativeObjectBridge::nativeObjectUtils()
{
    QCOMPARE(evaluate("NativeObjectUtils.getClass('X')"), (QVariantList { "undefined" }));
    QCOMPARE(evaluate("NativeObjectUtils.getClass('')"), (QVariantList { "undefined" }));

    // Stores the object in a property so that C++ can get at the pointer script sees.
    std::unique_ptr<QObject> holder = create("QtObject { property var utils: NativeObjectUtils }");
    QVERIFY(holder);
    auto *utils = qobject_cast<NativeObjectUtils *>(holder->property("utils").value<QObject *>());
    QVERIFY(utils);
    // Being a child of the engine ties its lifetime to the engine's. The root context set on it is
    // what lets code holding only this object find its way back to the engine.
    QCOMPARE(utils->parent(), m_engine);
    QCOMPARE(QQmlEngine::contextForObject(utils), m_engine->rootContext());
    std::unique_ptr<QObject> again = create("QtObject { property var utils: NativeObjectUtils }");
    // A separate component gets the very same object, so there is one shared by the whole engine.
    QCOMPARE(again->property("utils").value<QObject *>(), utils);
}

void TestNativeObjectBridge::uncreatable_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("reason");
    QTest::newRow("NativeObject") << QByteArray(
        "NativeObject") << "This type is only created by NativeView methods and properties.";
    QTest::newRow("NativeClass")
        << QByteArray("NativeClass")
        << "This type is only created by NativeObjectUtils and NativeView methods and "
           "properties.";
}

void TestNativeObjectBridge::uncreatable()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!create(type + " {}", &error));
    // Only part of the text is compared, because errorString() puts the location in front of the
    // reason.
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void TestNativeObjectBridge::nativeViewCompletesWithoutBinding()
{
    // Registered before the view is created, since the warning comes while the component
    // completes.
    QTest::ignoreMessage(QtWarningMsg, "NativeView: no binding for this platform available.");
    // The handler throws if it is ever run. binding() stays null while androidBinding() is set, so
    // the component is kept but no binding is made from it.
    std::unique_ptr<QObject> object
        = create("NativeView {\n"
                 "    width: 100; height: 50\n"
                 "    androidBinding: Component { NativeViewBinding { viewClassName: 'a.B'\n"
                 "        onCreateView: { throw new Error('never runs') } } }\n"
                 "}");
    auto *view = qobject_cast<DynamicNativeViewItem *>(object.get());
    QVERIFY(view);
    QCOMPARE(view->binding(), nullptr);
    QVERIFY(view->androidBinding());
    QCOMPARE(view->iosBinding(), nullptr);

    QSignalSpy androidChanged(view, &DynamicNativeViewItem::androidBindingChanged);
    QSignalSpy iosChanged(view, &DynamicNativeViewItem::iosBindingChanged);
    QQmlComponent component(m_engine);
    view->setAndroidBinding(&component);
    // The same component again is no change, so the count stays at 1.
    view->setAndroidBinding(&component);
    QCOMPARE(androidChanged.size(), 1);
    QCOMPARE(androidChanged.at(0).at(0).value<QQmlComponent *>(), &component);
    view->setIosBinding(&component);
    view->setIosBinding(&component);
    QCOMPARE(iosChanged.size(), 1);
    // Clearing is a change like any other and is signalled.
    view->setIosBinding(nullptr);
    QCOMPARE(iosChanged.size(), 2);
    QCOMPARE(view->iosBinding(), nullptr);
}

void TestNativeObjectBridge::bindingProperties()
{
    // The handler would set the class name to 'ran'. The name is still the given one afterwards,
    // so the script is held without being run.
    std::unique_ptr<QObject> object
        = create("NativeViewBinding { viewClassName: 'com.example.AdView'\n"
                 "    onCreateView: { viewClassName = 'ran' } }");
    auto *binding = qobject_cast<NativeViewBinding *>(object.get());
    QVERIFY(binding);
    QCOMPARE(binding->viewClassName(), QStringLiteral("com.example.AdView"));
    QVERIFY(!binding->onCreateView().isEmpty());
    QCOMPARE(binding->view(), nullptr);

    QSignalSpy changed(binding, &NativeViewBinding::viewClassNameChanged);
    binding->setViewClassName(QStringLiteral("x.Y"));
    binding->setViewClassName(QStringLiteral("x.Y"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("x.Y"));
}

void TestNativeObjectBridge::bindingViewSetByPlatform()
{
    NativeViewBinding binding;
    QSignalSpy viewChanged(&binding, &NativeViewBinding::viewChanged);
    QSignalSpy viewCreated(&binding, &NativeViewBinding::viewCreated);
    // Two signals with different rules: viewChanged follows every change of view, viewCreated only
    // a step from null to a view. Setting the same bridge twice gives one of each. Moving on to
    // the class bridge makes viewChanged 2 and leaves viewCreated at 1. Going back through null
    // makes the next view count as created again, hence 2.
    binding.setView(m_bridge);
    binding.setView(m_bridge);
    QCOMPARE(viewChanged.size(), 1);
    QCOMPARE(viewChanged.at(0).at(0).value<NativeObjectBridge *>(), m_bridge);
    QCOMPARE(viewCreated.size(), 1);
    binding.setView(m_class);
    QCOMPARE(viewChanged.size(), 2);
    QCOMPARE(viewCreated.size(), 1);
    QCOMPARE(binding.view(), m_class);
    binding.setView(nullptr);
    binding.setView(m_bridge);
    QCOMPARE(viewCreated.size(), 2);
}

QTEST_MAIN(TestNativeObjectBridge)
#include "tst_nativeobjectbridge.moc"
