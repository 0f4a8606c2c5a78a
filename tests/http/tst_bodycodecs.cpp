/*
 * Checks how the JSON and form codecs turn script values into request bodies, and JSON text back
 * into script values. Most tests are tables: a row holds script text or bytes and the expected
 * result, and the function of the same name without _data runs once per row. A test evaluates the
 * script in the shared engine and hands the value to a codec built on that same engine. Loops in a
 * body are tested on both codecs with one table, since both must report them in the same words.
 */
#include "formurlencodedcodec.h"
#include "jsoncodec.h"

#include <QQmlEngine>
#include <QTest>

using com::mossgrove::plumeagent::FormUrlEncodedCodec;
using com::mossgrove::plumeagent::JsonCodec;

// The codecs on script values made by a real engine from script text.
class TestBodyCodecs : public QObject
{
    Q_OBJECT

private slots:
    void jsonStringify_data();
    void jsonStringify();
    void jsonParse_data();
    void jsonParse();
    void formStringify_data();
    void formStringify();
    void formParseGivesEmptyObject();
    void selfReference_data();
    void selfReference();
    void protoKeyIsOwnMember();

private:
    // Script values belong to the engine that made them, so the codecs get this one too. It lives
    // through all rows, so a script must not change globals.
    QQmlEngine m_engine;
};

void TestBodyCodecs::jsonStringify_data()
{
    // Object literals stand in parentheses because a script starting with "{" would be read as a
    // block. An empty expectation means that the value gives no body.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("object") << "({a: 1, b: 'x', c: true, d: null})"
                            << QByteArray(R"({"a":1,"b":"x","c":true,"d":null})");
    // Unlike JSON.stringify, which would write the date as a string and the error as {}, the codec
    // leaves both members out.
    QTest::newRow("dropped members")
            << "({f: function() {}, d: new Date(0), e: new Error('x'), u: undefined})"
            << QByteArray("{}");
    // Dropped elements close up and later ones move forward; JSON.stringify would keep the places
    // as [1,null,2,null].
    QTest::newRow("array gaps") << "[1, undefined, 2, function() {}]" << QByteArray("[1,2]");
    // toJSON has to be called with its object as "this", otherwise this.v would not be 3.
    QTest::newRow("nested toJSON") << "({n: {toJSON: function() { return [this.v] }, v: 3}})"
                                   << QByteArray(R"({"n":[3]})");
    // On the outermost value toJSON is not called; it is just a function member and is dropped,
    // which leaves k.
    QTest::newRow("top toJSON ignored") << "({toJSON: function() { return 1 }, k: 2})"
                                        << QByteArray(R"({"k":2})");
    // The result of toJSON is not asked for toJSON again. Its members are written as they are, so
    // this is no endless loop.
    QTest::newRow("toJSON returning itself") << "({n: {toJSON: function() { return this }, v: 1}})"
                                             << QByteArray(R"({"n":{"v":1}})");
    QTest::newRow("date in array") << "[new Date(0)]" << QByteArray("[]");
    QTest::newRow("number") << "5" << QByteArray();
    QTest::newRow("boolean") << "true" << QByteArray();
    QTest::newRow("null") << "null" << QByteArray();
    QTest::newRow("undefined") << "undefined" << QByteArray();
    QTest::newRow("string") << "'text'" << QByteArray();
}

void TestBodyCodecs::jsonStringify()
{
    QFETCH(QString, script);
    QFETCH(QByteArray, json);
    const QJSValue value = m_engine.evaluate(script);
    // A script that throws evaluates to an error object, which would otherwise be encoded as if it
    // were the test value.
    QVERIFY(!value.isError());
    QCOMPARE(JsonCodec(&m_engine).stringify(value), json);
}

void TestBodyCodecs::jsonParse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("object, keys sorted") << QByteArray(R"({"b":1,"a":[true,null,"s"]})")
                                         << QString(R"({"a":[true,null,"s"],"b":1})");
    QTest::newRow("array") << QByteArray("[1,2]") << QString("[1,2]");
    // "null" stands for a script null: empty input, broken JSON and a bare number all give it, as
    // only objects and arrays are accepted.
    QTest::newRow("empty") << QByteArray() << QString("null");
    QTest::newRow("invalid") << QByteArray("{") << QString("null");
    QTest::newRow("bare number") << QByteArray("5") << QString("null");
    // The raw literal keeps the backslashes, so the parser receives escapes and has to produce the
    // characters.
    QTest::newRow("utf-8") << QByteArray(R"({"w":"\u00e4\u20ac"})")
                           << QString::fromUtf8(R"({"w":"ä€"})");
}

void TestBodyCodecs::jsonParse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // The engine's own stringify turns the result into comparable text. It also tells null from
    // undefined, which would come out as "undefined".
    QJSValue stringify = m_engine.evaluate(QStringLiteral("JSON.stringify"));
    const QJSValue parsed = JsonCodec(&m_engine).parse(bytes);
    QCOMPARE(stringify.call({ parsed }).toString(), expected);
}

void TestBodyCodecs::formStringify_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("form");
    // Spaces become %20, brackets stay readable, and a null member is a bare key without "=".
    QTest::newRow("nested")
            << "({user: {name: 'a b', tags: ['x', 'y']}, n: null})"
            << QByteArray("user[name]=a%20b&user[tags][0]=x&user[tags][1]=y&n");
    QTest::newRow("array under key") << "({tags: ['x', 'y']})"
                                     << QByteArray("tags[0]=x&tags[1]=y");
    QTest::newRow("empty and null") << "({e: '', n: null})" << QByteArray("e=&n");
    QTest::newRow("delimiters") << "({q: 'a&b=c#d'})" << QByteArray("q=a%26b%3Dc%23d");
    // "+" must be escaped because form readers take it for a space, and "%" so that the text "%41"
    // doesn't arrive as "A".
    QTest::newRow("plus and percent") << "({'k+%': '50%41 a+b'})"
                                      << QByteArray("k%2B%25=50%2541%20a%2Bb");
    QTest::newRow("brackets of nested keys") << "({o: {'[x]': '[y]'}})"
                                             << QByteArray("o[[x]]=[y]");
    // Written as text here, while the JSON codec drops such a member.
    QTest::newRow("undefined") << "({u: undefined})" << QByteArray("u=undefined");
    // Only the outermost array adds its length; the arrays under a key above have none.
    QTest::newRow("top-level array keeps length") << "['x']" << QByteArray("0=x&length=1");
    // Months count from 0, so this is 2 January. Date.UTC keeps the result independent of the
    // machine's time zone.
    QTest::newRow("date") << "({d: new Date(Date.UTC(2024, 0, 2))})"
                          << QByteArray("d=2024-01-02T00:00:00.000Z");
    QTest::newRow("not an object") << "5" << QByteArray();
}

void TestBodyCodecs::formStringify()
{
    QFETCH(QString, script);
    QFETCH(QByteArray, form);
    const QJSValue value = m_engine.evaluate(script);
    QVERIFY(!value.isError());
    QCOMPARE(FormUrlEncodedCodec(&m_engine).stringify(value), form);
}

void TestBodyCodecs::formParseGivesEmptyObject()
{
    // Parsing a form is expected to give an object without the fields of the text.
    const QJSValue parsed = FormUrlEncodedCodec(&m_engine).parse("a=1&b=2");
    QVERIFY(parsed.isObject());
    QVERIFY(!parsed.hasOwnProperty(QStringLiteral("a")));
}

void TestBodyCodecs::selfReference_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("refersToItself");
    QTest::newRow("object") << "(function() { var o = {a: 1}; o.o = o; return o })()" << true;
    QTest::newRow("array") << "(function() { var a = [1]; a.push(a); return {a: a} })()" << true;
    QTest::newRow("top-level array") << "(function() { var a = []; a.push({a: a}); return a })()"
                                     << true;
    QTest::newRow("deep") << "(function() { var o = {}; o.x = {y: {z: [o]}}; return o })()"
                          << true;
    QTest::newRow("through toJSON")
            << "(function() { var o = {}; o.n = {toJSON: function() { return {o: o} }};"
               " return o })()"
            << true;
    // Each call returns a fresh object, so comparing the results alone would never find a
    // repetition; n itself has to be recognised when it comes back.
    QTest::newRow("toJSON making new objects")
            << "(function() { var n = {toJSON: function() { return {again: n} }};"
               " return {n: n} })()"
            << true;
    // s occurs three times but never inside itself. Remembering every object seen would refuse it
    // wrongly; only those on the current path count.
    QTest::newRow("shared, not a loop")
            << "(function() { var s = {v: 1}; return {a: s, b: [s, s]} })()" << false;
}

void TestBodyCodecs::selfReference()
{
    QFETCH(QString, script);
    QFETCH(bool, refersToItself);
    const QJSValue value = m_engine.evaluate(script);
    QVERIFY(!value.isError());
    const QString message = refersToItself
            ? QStringLiteral("Cannot encode a body that refers to itself")
            : QString();

    JsonCodec json(&m_engine);
    const QByteArray jsonBody = json.stringify(value);
    // Message and empty body go together: a refused value gives both, and an accepted one gives
    // neither.
    QCOMPARE(json.errorString(), message);
    QCOMPARE(jsonBody.isEmpty(), refersToItself);

    FormUrlEncodedCodec form(&m_engine);
    const QByteArray formBody = form.stringify(value);
    QCOMPARE(form.errorString(), message);
    QCOMPARE(formBody.isEmpty(), refersToItself);
}

void TestBodyCodecs::protoKeyIsOwnMember()
{
    // Storing "__proto__" by plain assignment would replace the prototype of body, and with null
    // remove that of body.a. JSON.parse makes it an ordinary own member, and the codec must do the
    // same.
    const QByteArray text = R"({"__proto__":{"polluted":1},"a":{"__proto__":null}})";
    const QJSValue parsed = JsonCodec(&m_engine).parse(text);
    QJSValue check = m_engine.evaluate(QStringLiteral(
            "(function(body, text) {"
            "  var expected = JSON.parse(text);"
            "  return JSON.stringify(body) === JSON.stringify(expected)"
            "      && Object.getPrototypeOf(body) === Object.prototype"
            "      && Object.getPrototypeOf(body.a) === Object.prototype"
            "      && Object.keys(body).join() === '__proto__,a'"
            "      && body.polluted === undefined"
            "      && body['__proto__'].polluted === 1"
            "      && body.a['__proto__'] === null;"
            "})"));
    QVERIFY(check.call({ parsed, QString::fromUtf8(text) }).toBool());
}

// QCoreApplication is enough here, so the test runs without a display.
QTEST_GUILESS_MAIN(TestBodyCodecs)

#include "tst_bodycodecs.moc"
