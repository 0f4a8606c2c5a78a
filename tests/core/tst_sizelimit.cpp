/*
 * Evaluates script expressions in a QJSEngine and checks how SizeLimit::fromScriptValue() turns
 * the results into an optional byte count. The test slot runs once for each row of the table that
 * the _data slot fills, with a new engine each time. Rows with isSize false expect an empty
 * optional, so their bytes column is not compared.
 */
#include "sizelimit.h"

#include <QJSEngine>
#include <QTest>

#include <limits>
#include <optional>

// The one reading of a size limit that scripts give: the response size of a request or of
// every request, and the maximum size of a download.
class TestSizeLimit : public QObject
{
    Q_OBJECT

private slots:
    void fromScriptValue_data();
    void fromScriptValue();
};

void TestSizeLimit::fromScriptValue_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("isSize");
    QTest::addColumn<qint64>("bytes");

    const qint64 largest = std::numeric_limits<qint64>::max();
    QTest::newRow("bytes") << "1048576" << true << qint64(1048576);
    QTest::newRow("zero: no limit") << "0" << true << qint64(0);
    QTest::newRow("negative zero") << "-0" << true << qint64(0);
    QTest::newRow("negative: no limit") << "-5" << true << qint64(0);
    QTest::newRow("minus infinity") << "-Infinity" << true << qint64(0);
    // Fractions are expected to round up: 0.5 gives 1 and 1.5 gives 2. Rounding down would turn a
    // limit below one byte into 0, which stands for no limit.
    QTest::newRow("smallest fraction") << "Number.MIN_VALUE" << true << qint64(1);
    QTest::newRow("half a byte") << "0.5" << true << qint64(1);
    QTest::newRow("almost a byte") << "0.999" << true << qint64(1);
    QTest::newRow("a byte and a half") << "1.5" << true << qint64(2);
    QTest::newRow("2^53") << "Math.pow(2, 53)" << true << (qint64(1) << 53);
    QTest::newRow("beyond qint64") << "1e30" << true << largest;
    // 2^63 is the edge of the clamping: a double holds it exactly, but it is one more than the
    // largest qint64.
    QTest::newRow("2^63") << "Math.pow(2, 63)" << true << largest;
    QTest::newRow("infinity") << "Infinity" << true << largest;
    QTest::newRow("NaN") << "NaN" << false << qint64(0);
    QTest::newRow("text") << "'abc'" << false << qint64(0);
    // Only primitive numbers count as sizes; '5', new Number(5) and true are refused although
    // script arithmetic would convert them.
    QTest::newRow("text of a number") << "'5'" << false << qint64(0);
    QTest::newRow("empty text") << "''" << false << qint64(0);
    QTest::newRow("object") << "({})" << false << qint64(0);
    QTest::newRow("number object") << "new Number(5)" << false << qint64(0);
    QTest::newRow("array") << "[]" << false << qint64(0);
    QTest::newRow("null") << "null" << false << qint64(0);
    QTest::newRow("undefined") << "undefined" << false << qint64(0);
    QTest::newRow("true") << "true" << false << qint64(0);
}

void TestSizeLimit::fromScriptValue()
{
    QFETCH(QString, expression);
    QFETCH(bool, isSize);
    QFETCH(qint64, bytes);
    QJSEngine engine;
    const QJSValue value = engine.evaluate(expression);
    // An expression that throws also yields a QJSValue, so a typo in a row is caught here and not
    // taken for a value that is no size.
    QVERIFY(!value.isError());
    const std::optional<qint64> limit = SizeLimit::fromScriptValue(value);
    QCOMPARE(limit.has_value(), isSize);
    if (isSize)
        QCOMPARE(*limit, bytes);
}

QTEST_GUILESS_MAIN(TestSizeLimit)
#include "tst_sizelimit.moc"
