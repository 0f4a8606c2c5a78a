// Characteristic items and value decoding: everything that needs no Bluetooth adapter.
#include "bluetoothhelper.h"
#include "bluetoothlecharacteristic.h"
#include "bluetoothleservice.h"
#include "bluetoothplatformservice.h"

#include <QLowEnergyCharacteristicData>
#include <QLowEnergyController>
#include <QLowEnergyServiceData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QtQml>

#include <memory>

using Error = BluetoothLeCharacteristic::CharacteristicReadWriteError;

Q_DECLARE_METATYPE(QMetaType::Type)

class TestBluetoothCharacteristic : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before the first test function. The slots after it run in
    // declaration order, and one whose name ends in _data fills the table for the function of the
    // same name without that ending.
    void initTestCase();

    void decodeValue_data();
    void decodeValue();

    void parseUuid_data();
    void parseUuid();

    void declaredItem();
    void uuidIsSetOnce();
    void unparsableUuid();
    void notifiedValueAndSignalOrder();
    void notificationWithoutFormat();
    void readingWithoutPermission_data();
    void readingWithoutPermission();
    void assigningWithoutPermission();
    void assigningWritesToTheDevice_data();
    void assigningWritesToTheDevice();
    void internalBase64ReannouncesValue();
    void settersChangeOnlyOnDifference();
    void readAndWriteWithoutService();
    void declaredInQml();
};

void TestBluetoothCharacteristic::initTestCase()
{
    // Makes the type known under the module name and version that the QML text in declaredInQml()
    // imports, so it has to happen before that component is compiled.
    qmlRegisterType<BluetoothLeCharacteristic>("Tundo", 4, 0, "BluetoothLeCharacteristic");
}

// The type inside each expected variant matters as much as the number, because decodeValue()
// compares both. The 2-bit and nibble rows expect qulonglong, uint8 to uint16 int, uint24 and
// uint32 uint, uint48 and uint64 qulonglong, and the signed rows qlonglong throughout.
void TestBluetoothCharacteristic::decodeValue_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariant>("expected");

    // The hex text lists bytes in the order they arrive, with the low byte of a number first. So
    // "2a00" is 2a followed by 00, which reads as 0x002a, or 42.
    const auto hex = [](const char *text) { return QByteArray::fromHex(text); };

    QTest::newRow("boolean true") << 1 << hex("01") << QVariant(true);
    // 0xfe is 11111110 in binary. Bit 0 is clear, so the result is false although the byte is not
    // zero; a plain test for non-zero would fail this row.
    QTest::newRow("boolean uses lowest bit") << 1 << hex("fe") << QVariant(false);
    // No bytes with a known format still give a valid variant, here false. An invalid variant is
    // kept for formats that are not decoded.
    QTest::newRow("boolean empty") << 1 << QByteArray() << QVariant(false);
    QTest::newRow("2bit") << 2 << hex("03") << QVariant(qulonglong(3));
    QTest::newRow("nibble") << 3 << hex("0f") << QVariant(qulonglong(15));
    QTest::newRow("uint8") << 4 << hex("ff") << QVariant(255);
    // ff 0f reads as 0x0fff, or 4095, the largest number twelve bits can hold.
    QTest::newRow("uint12") << 5 << hex("ff0f") << QVariant(4095);
    QTest::newRow("uint16") << 6 << hex("2a00") << QVariant(42);
    QTest::newRow("uint16 high") << 6 << hex("feff") << QVariant(65534);
    // One byte for a two-byte format is accepted: the absent high byte counts as zero, giving
    // 0x002a.
    QTest::newRow("uint16 short value") << 6 << hex("2a") << QVariant(42);
    // The three bytes fill the low end of a 32-bit number whose top byte is zero: 01 02 03 becomes
    // 0x00030201, or 197121.
    QTest::newRow("uint24 missing byte is zero") << 7 << hex("010203") << QVariant(uint(0x030201));
    QTest::newRow("uint32") << 8 << hex("ffffffff") << QVariant(uint(0xffffffff));
    // The last byte, 80, lands in bits 40 to 47. The top bit of the 48 is then set, and the
    // unsigned format must still give a positive number.
    QTest::newRow("uint48") << 9 << hex("010000000080") << QVariant(qulonglong(0x800000000001));
    QTest::newRow("uint64") << 10 << hex("ffffffffffffffff")
                            << QVariant(qulonglong(0xffffffffffffffffull));
    QTest::newRow("sint8 negative") << 12 << hex("ff") << QVariant(qlonglong(-1));
    QTest::newRow("sint8 positive") << 12 << hex("7f") << QVariant(qlonglong(127));
    // 0x0fff has bit 11 set, the sign bit of a 12-bit number, so the result is 4095 - 4096 = -1.
    QTest::newRow("sint12 negative") << 13 << hex("ff0f") << QVariant(qlonglong(-1));
    // ff f7 reads as 0xf7ff. Dropping the upper four bits leaves 0x7ff with bit 11 clear, so the
    // result is +2047; taking the sign from bit 15 instead would make it negative.
    QTest::newRow("sint12 ignores reserved bits") << 13 << hex("fff7") << QVariant(qlonglong(2047));
    QTest::newRow("sint16 negative") << 14 << hex("feff") << QVariant(qlonglong(-2));
    QTest::newRow("sint16 positive") << 14 << hex("2a00") << QVariant(qlonglong(42));
    // 00 00 ff reads as 0xff0000, or 16711680. Bit 23 is set, so 16777216 is subtracted, which
    // leaves -65536.
    QTest::newRow("sint24 negative") << 15 << hex("0000ff") << QVariant(qlonglong(-65536));
    QTest::newRow("sint32 maximum") << 16 << hex("ffffff7f") << QVariant(qlonglong(0x7fffffff));
    QTest::newRow("sint32 minimum") << 16 << hex("00000080") << QVariant(qlonglong(-2147483648LL));
    // The bytes read as 2^48 - 2, and subtracting 2^48 for the set sign bit gives -2. Without sign
    // extension from bit 47 the result would be a large positive number.
    QTest::newRow("sint48 negative") << 17 << hex("feffffffffff") << QVariant(qlonglong(-2));
    QTest::newRow("sint64 negative") << 18 << hex("feffffffffffffff") << QVariant(qlonglong(-2));
    // The bytes read as 0x3fc00000, the single-precision pattern of 1.5. The expected variant
    // holds a float, so widening the result to double would fail the type check.
    QTest::newRow("float32") << 20 << hex("0000c03f") << QVariant(1.5f);
    // 0.1 has no exact binary form. Passing it through a float would give about 0.1000000015,
    // which this row would catch.
    QTest::newRow("float64 keeps double precision")
        << 21 << hex("9a9999999999b93f") << QVariant(0.1);
    // The literal is split before the "e" because a hex escape takes in all hex digits that follow
    // it; unsplit, \x9f and the e would be read as one escape.
    QTest::newRow("utf8s") << 25
                           << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                         "e")
                           << QVariant(QStringLiteral("Grüße"));
    // Like the empty boolean, empty text stays a valid variant, one that holds a QString.
    QTest::newRow("utf8s empty") << 25 << QByteArray() << QVariant(QString());
    // Each character takes two bytes, low byte first: 48 00 is H, 69 00 is i and fc 00 is ü.
    QTest::newRow("utf16s little-endian")
        << 26 << hex("48006900fc00") << QVariant(QStringLiteral("Hiü"));
    // These codes lie outside or between the decoded ones, and -1 is what an item without a format
    // reports. Eight bytes are enough for the widest number above, so the invalid result comes
    // from the format and not from short input.
    for (int format : { -1, 0, 11, 19, 22, 23, 24, 27, 255 }) {
        QTest::addRow("format %d is not decoded", format)
            << format << hex("0102030405060708") << QVariant();
    }
}

void TestBluetoothCharacteristic::decodeValue()
{
    QFETCH(int, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QVariant, expected);

    const QVariant value = BluetoothLeCharacteristic::decodeValue(bytes, format);
    // Validity and type are compared first because QVariant equality converts between number
    // types: an int 42 equals a qlonglong 42, so the last comparison alone would let a changed
    // result type through.
    QCOMPARE(value.isValid(), expected.isValid());
    QCOMPARE(value.metaType(), expected.metaType());
    QCOMPARE(value, expected);
}

void TestBluetoothCharacteristic::parseUuid_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    const QString heartRate = QStringLiteral("{0000180d-0000-1000-8000-00805f9b34fb}");
    const QString null = QStringLiteral("{00000000-0000-0000-0000-000000000000}");
    // 6157 is 0x180d. A short UUID fills the first field of the Bluetooth base UUID, and the
    // remaining fields are fixed.
    QTest::newRow("integer short uuid") << QVariant(6157) << heartRate;
    // A number from JavaScript can arrive as a double, so a whole one has to give the same UUID as
    // the integer.
    QTest::newRow("whole double from JavaScript") << QVariant(6157.0) << heartRate;
    QTest::newRow("32-bit integer")
        << QVariant(0x12345678u) << QStringLiteral("{12345678-0000-1000-8000-00805f9b34fb}");
    QTest::newRow("braced text") << QVariant(heartRate) << heartRate;
    QTest::newRow("upper-case braced text")
        << QVariant(QStringLiteral("{0000180D-0000-1000-8000-00805F9B34FB}")) << heartRate;
    // The text is a well-formed UUID apart from the missing braces, and that is enough for it to
    // be refused. Both item test files rely on this rule for their rejected UUIDs.
    QTest::newRow("text without braces")
        << QVariant(QStringLiteral("0000180d-0000-1000-8000-00805f9b34fb")) << null;
    QTest::newRow("braced garbage") << QVariant(QStringLiteral("{not a uuid}")) << null;
    // A fraction is refused, not cut down to 6157, which would silently name the heart rate
    // service.
    QTest::newRow("fractional number") << QVariant(6157.5) << null;
    QTest::newRow("negative number") << QVariant(-1.0) << null;
    QTest::newRow("undefined") << QVariant() << null;
    QTest::newRow("list") << QVariant(QVariantList { 1, 2 }) << null;
}

void TestBluetoothCharacteristic::parseUuid()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    // Input that cannot be parsed is reported as the null UUID and not by a failure, so refused
    // rows compare against its all-zero text. Going back through text also checks that the output
    // is lower case and braced.
    QCOMPARE(BluetoothHelper::uuidText(BluetoothHelper::parseUuidFromVariant(value)), expected);
}

// Shows what an item reports while it is unbound: a format of -1 and the null UUID as text, not an
// empty value. ignoreMessage() has to precede the constructor, which prints the warning, and the
// test fails if the warning does not come. The tests below repeat this pair for the same reason.
void TestBluetoothCharacteristic::declaredItem()
{
    // An item made without a platform characteristic binds an empty one.
    QTest::ignoreMessage(QtWarningMsg, "CharacteristicPresentationFormat not found for ");
    BluetoothLeCharacteristic item;
    QCOMPARE(item.isValid(), false);
    QCOMPARE(item.dataFormat(), -1);
    QCOMPARE(item.name(), QString());
    QCOMPARE(item.uuid(), QVariant(QStringLiteral("{00000000-0000-0000-0000-000000000000}")));
    QCOMPARE(item.objectName(), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    QCOMPARE(item.properties(), QVariantList());
    QCOMPARE(item.descriptors(), QVariantList());
}

void TestBluetoothCharacteristic::uuidIsSetOnce()
{
    QTest::ignoreMessage(QtWarningMsg, "CharacteristicPresentationFormat not found for ");
    BluetoothLeCharacteristic item;
    QSignalSpy changed(&item, &BluetoothLeCharacteristic::characteristicChanged);

    item.setUuid(QVariant()); // undefined equals nothing stored
    QCOMPARE(changed.count(), 0);

    // The number is stored as the item's identity in objectName, expanded to the full braced form:
    // 0x2a37 becomes {00002a37-...}.
    item.setUuid(0x2a37);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(item.objectName(), QStringLiteral("{00002a37-0000-1000-8000-00805f9b34fb}"));
    // Until bound, the property shows the platform characteristic's (null) UUID.
    QCOMPARE(item.uuid(), QVariant(QStringLiteral("{00000000-0000-0000-0000-000000000000}")));

    // 10807 is 0x2a37 in decimal. The warning thus names the UUID that is already stored, in the
    // form in which it was assigned, and a second assignment leaves name and signal count alone.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Characteristic UUID already set .*10807"));
    item.setUuid(QStringLiteral("{0000180d-0000-1000-8000-00805f9b34fb}"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(item.objectName(), QStringLiteral("{00002a37-0000-1000-8000-00805f9b34fb}"));
}

// characteristicChanged is emitted even though the text was refused, and objectName becomes the
// null UUID. A handler of that signal therefore cannot take it as proof of a usable UUID.
void TestBluetoothCharacteristic::unparsableUuid()
{
    QTest::ignoreMessage(QtWarningMsg, "CharacteristicPresentationFormat not found for ");
    BluetoothLeCharacteristic item;
    QSignalSpy changed(&item, &BluetoothLeCharacteristic::characteristicChanged);
    QTest::ignoreMessage(QtWarningMsg, "Characteristic UUID failed");
    item.setUuid(QStringLiteral("00002a37-0000-1000-8000-00805f9b34fb"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(item.objectName(), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
}

// Passing true to rawValue() delivers bytes as an arrived value and not as one to be written. The
// item announces them in three forms, and this test fixes both the order of the signals and what
// they carry.
void TestBluetoothCharacteristic::notifiedValueAndSignalOrder()
{
    QTest::ignoreMessage(QtWarningMsg, "CharacteristicPresentationFormat not found for ");
    BluetoothLeCharacteristic item;
    // The format has to be known before the bytes arrive, since it decides what valueChanged
    // carries. Format 6 makes 2a 00 the int 42; without it the variant would be invalid, as the
    // next test shows.
    item.setFormat(6);

    // The three handlers append to the same two lists, so the lists record the order across
    // different signals. A separate QSignalSpy for each signal could not show that.
    QStringList order;
    QVariantList arguments;
    connect(&item, &BluetoothLeCharacteristic::valueRawChanged, this, [&](const QByteArray &raw) {
        order << QStringLiteral("raw");
        arguments << raw;
    });
    connect(&item, &BluetoothLeCharacteristic::valueBase64Changed, this, [&](const QString &text) {
        order << QStringLiteral("base64");
        arguments << text;
    });
    connect(&item, &BluetoothLeCharacteristic::valueChanged, this, [&](const QVariant &value) {
        order << QStringLiteral("value");
        arguments << value;
    });

    item.rawValue(QByteArray::fromHex("2a00"), true);
    QCOMPARE(order, (QStringList { "raw", "base64", "value" }));
    QCOMPARE(arguments.at(0), QVariant(QByteArray::fromHex("2a00")));
    // 2a 00 is 00101010 00000000 in binary. Taken six bits at a time and padded with zeros this is
    // 10, 32, 0, which Base64 writes as K, g, A and one padding sign.
    QCOMPARE(arguments.at(1), QVariant(QStringLiteral("KgA=")));
    QCOMPARE(arguments.at(2), QVariant(42));
}

void TestBluetoothCharacteristic::notificationWithoutFormat()
{
    QTest::ignoreMessage(QtWarningMsg, "CharacteristicPresentationFormat not found for ");
    BluetoothLeCharacteristic item;
    item.setValue(7);
    // Created after setValue(), so that the announcement of the 7 is not counted. The single
    // signal is the one from the bytes, and its invalid variant shows that the old 7 is not
    // repeated for data that cannot be decoded.
    QSignalSpy valueChanged(&item, &BluetoothLeCharacteristic::valueChanged);
    item.rawValue(QByteArray::fromHex("2a00"), true);
    QCOMPARE(valueChanged.count(), 1);
    QCOMPARE(valueChanged.at(0).at(0), QVariant());
}

void TestBluetoothCharacteristic::readingWithoutPermission_data()
{
    QTest::addColumn<QString>("property");
    QTest::newRow("value") << QStringLiteral("value");
    QTest::newRow("valueBase64") << QStringLiteral("valueBase64");
    QTest::newRow("valueRaw") << QStringLiteral("valueRaw");
}

void TestBluetoothCharacteristic::readingWithoutPermission()
{
    QFETCH(QString, property);
    QTest::ignoreMessage(QtWarningMsg, "CharacteristicPresentationFormat not found for ");
    BluetoothLeCharacteristic item;
    item.setName(QStringLiteral("Heart Rate"));
    // Gives the item bytes first, so that an empty result below comes from the missing permission
    // and not from a missing value.
    item.rawValue(QByteArray::fromHex("2a00"), true);
    QSignalSpy errors(&item, &BluetoothLeCharacteristic::readWriteError);

    // Every read reports again.
    for (int i = 1; i <= 2; ++i) {
        // Reading by property name takes the path a QML binding takes, and lets one test body
        // cover the three getters.
        const QVariant value = item.property(property.toLatin1());
        QVERIFY(value.isNull() || value.toString().isEmpty());
        QCOMPARE(errors.count(), i);
        QCOMPARE(errors.last().at(0), QVariant(QStringLiteral("Heart Rate")));
        QCOMPARE(errors.last().at(1),
                 QVariant(QStringLiteral("{00000000-0000-0000-0000-000000000000}")));
        QCOMPARE(errors.last().at(2).value<Error>(), BluetoothLeCharacteristic::ReadNotAllowed);
    }
}

void TestBluetoothCharacteristic::assigningWithoutPermission()
{
    QTest::ignoreMessage(QtWarningMsg, "CharacteristicPresentationFormat not found for ");
    BluetoothLeCharacteristic item;
    QSignalSpy errors(&item, &BluetoothLeCharacteristic::readWriteError);
    QSignalSpy rawChanged(&item, &BluetoothLeCharacteristic::valueRawChanged);
    QSignalSpy valueChanged(&item, &BluetoothLeCharacteristic::valueChanged);

    // setProperty() returns true because the property exists and can be assigned; it says nothing
    // about whether the item accepted the value. The refusal shows in readWriteError alone.
    QVERIFY(item.setProperty("valueRaw", QByteArray("abc")));
    QVERIFY(item.setProperty("valueBase64", QStringLiteral("YWJj")));
    QCOMPARE(errors.count(), 2);
    for (const auto &error : errors)
        QCOMPARE(error.at(2).value<Error>(), BluetoothLeCharacteristic::WriteNotAllowed);
    // A refused write must not announce a value, or bindings would show data that never reached a
    // device.
    QCOMPARE(rawChanged.count(), 0);
    QCOMPARE(valueChanged.count(), 0);
}

void TestBluetoothCharacteristic::assigningWritesToTheDevice_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("assigned");
    QTest::addColumn<QByteArray>("written"); // null: nothing written
    QTest::addColumn<QString>("warning");

    // The length is given because the first byte is zero; without it the QByteArray would end
    // there and be empty.
    QTest::newRow("raw bytes") << QByteArray("valueRaw") << QVariant(QByteArray("\x00\x7f\xff", 3))
                               << QByteArray("\x00\x7f\xff", 3) << QString();
    // eHl6 is the Base64 form of xyz. The decoded bytes must reach the device, not the text
    // itself.
    QTest::newRow("Base64 text") << QByteArray("valueBase64") << QVariant(QStringLiteral("eHl6"))
                                 << QByteArray("xyz") << QString();
    // The text is refused as a whole and not decoded as far as possible. The null byte array tells
    // the test to expect the starting value.
    QTest::newRow("text that is no Base64")
            << QByteArray("valueBase64") << QVariant(QStringLiteral("not base64!")) << QByteArray()
            << QStringLiteral("Characteristic valueBase64 is not Base64 text, nothing written: "
                              "\"not base64!\"");
}

void TestBluetoothCharacteristic::assigningWritesToTheDevice()
{
    // A local GATT server of Qt's own stands in for a device: its service holds real, writable
    // characteristics and keeps what is written to them, without an adapter.
    QFETCH(QByteArray, property);
    QFETCH(QVariant, assigned);
    QFETCH(QByteArray, written);
    QFETCH(QString, warning);

    std::unique_ptr<QLowEnergyController> controller(QLowEnergyController::createPeripheral());
    QLowEnergyCharacteristicData level;
    level.setUuid(QBluetoothUuid(quint32(0x2a19)));
    level.setProperties(QLowEnergyCharacteristic::Read | QLowEnergyCharacteristic::Write);
    // A known starting value lets the test tell "nothing written" from "something written" at the
    // end.
    level.setValue(QByteArray("initial"));
    QLowEnergyServiceData data;
    data.setType(QLowEnergyServiceData::ServiceTypePrimary);
    data.setUuid(QBluetoothUuid(quint32(0x180f)));
    data.addCharacteristic(level);
    QLowEnergyService *platform = controller->addService(data);
    QVERIFY(platform);
    QCOMPARE(platform->characteristics().size(), 1);
    const QLowEnergyCharacteristic characteristic = platform->characteristics().first();
    QVERIFY(characteristic.isValid());

    BluetoothLeService service(nullptr, new BluetoothPlatformService(platform));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^CharacteristicPresentationFormat not found for "));
    // The item is bound to a description of the real characteristic, and its writes go through the
    // service given as first argument. With a plain QObject there instead,
    // readAndWriteWithoutService() shows that nothing is sent.
    auto *item
        = new BluetoothLeCharacteristic(&service, BluetoothPlatformService::describe(characteristic));
    QSignalSpy errors(item, &BluetoothLeCharacteristic::readWriteError);
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));

    QVERIFY(item->setProperty(property.constData(), assigned));
    // Holds for the refused Base64 row too: bad text gives a warning, while readWriteError stays
    // silent.
    QCOMPARE(errors.count(), 0);
    // Looks the characteristic up again in the service, so the comparison uses what the server
    // holds. isNull() is used and not isEmpty(), since an empty array could be a legitimate write.
    const QByteArray stored = platform->characteristic(characteristic.uuid()).value();
    QCOMPARE(stored, written.isNull() ? QByteArray("initial") : written);
}

void TestBluetoothCharacteristic::internalBase64ReannouncesValue()
{
    QTest::ignoreMessage(QtWarningMsg, "CharacteristicPresentationFormat not found for ");
    BluetoothLeCharacteristic item;
    item.setValue(QStringLiteral("kept"));
    QSignalSpy valueChanged(&item, &BluetoothLeCharacteristic::valueChanged);
    QSignalSpy errors(&item, &BluetoothLeCharacteristic::readWriteError);
    // With true as second argument the text is not written and not decoded into the value. AAAA
    // stands for three zero bytes, yet valueChanged carries the "kept" that was set before.
    item.base64value(QStringLiteral("AAAA"), true);
    QCOMPARE(valueChanged.count(), 1);
    QCOMPARE(valueChanged.at(0).at(0), QVariant(QStringLiteral("kept")));
    QCOMPARE(errors.count(), 0);
}

void TestBluetoothCharacteristic::settersChangeOnlyOnDifference()
{
    QTest::ignoreMessage(QtWarningMsg, "CharacteristicPresentationFormat not found for ");
    BluetoothLeCharacteristic item;
    QSignalSpy format(&item, &BluetoothLeCharacteristic::formatChanged);
    QSignalSpy name(&item, &BluetoothLeCharacteristic::nameChanged);
    QSignalSpy value(&item, &BluetoothLeCharacteristic::valueChanged);

    // These are the values a new item already has, so none of the three setters may emit.
    item.setFormat(-1);
    item.setName(QString());
    item.setValue(QVariant());
    QCOMPARE(format.count() + name.count() + value.count(), 0);

    item.setFormat(4);
    item.setFormat(4);
    item.setName(QStringLiteral("Battery Level"));
    item.setName(QStringLiteral("Battery Level"));
    item.setValue(3);
    item.setValue(3);
    QCOMPARE(format.count(), 1);
    QCOMPARE(name.count(), 1);
    QCOMPARE(value.count(), 1);
    QCOMPARE(item.dataFormat(), 4);
    QCOMPARE(item.name(), QStringLiteral("Battery Level"));
}

void TestBluetoothCharacteristic::readAndWriteWithoutService()
{
    QObject plainParent;
    QTest::ignoreMessage(QtWarningMsg, "CharacteristicPresentationFormat not found for ");
    auto *item = new BluetoothLeCharacteristic(&plainParent);
    QSignalSpy errors(item, &BluetoothLeCharacteristic::readWriteError);
    // A parent that is no service leaves read() and write() with nothing to talk to. They return
    // without readWriteError, whatever the mode, unlike the property getters, which report a
    // refused read.
    item->read();
    for (int mode : { 0, 1, 2, 7 })
        item->write(QByteArray("x"), mode);
    QCOMPARE(errors.count(), 0);
}

void TestBluetoothCharacteristic::declaredInQml()
{
    // Declared before the item, so it is destroyed after it; an object made by a component must
    // not outlive its engine.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Tundo 4.0
        BluetoothLeCharacteristic {
            uuid: 0x2a19
            name: "Battery Level"
            dataFormat: 4
            property var errors: []
            onReadWriteError: (characteristicName, characteristicUuid, error) =>
                errors.push([characteristicName, characteristicUuid, error])
            function readValue() { return value }
        })",
                      QUrl());
    QTest::ignoreMessage(QtWarningMsg, "CharacteristicPresentationFormat not found for ");
    std::unique_ptr<QObject> item(component.create());
    QVERIFY2(item, qPrintable(component.errorString()));
    QCOMPARE(item->objectName(), QStringLiteral("{00002a19-0000-1000-8000-00805f9b34fb}"));
    QCOMPARE(item->property("dataFormat").toInt(), 4);
    QCOMPARE(item->property("name").toString(), QStringLiteral("Battery Level"));
    QCOMPARE(item->property("valid").toBool(), false);

    // The QML function reads value, the getter emits readWriteError, and the handler has stored
    // the arguments by the time the call returns. No event loop is needed before the list is read.
    QMetaObject::invokeMethod(item.get(), "readValue");
    const QVariantList errors = item->property("errors").toList();
    QCOMPARE(errors.size(), 1);
    const QVariantList first = errors.at(0).toList();
    QCOMPARE(first.at(0).toString(), QStringLiteral("Battery Level"));
    // The enum reaches the JavaScript array as a number, so it is compared as one.
    QCOMPARE(first.at(2).toInt(), int(BluetoothLeCharacteristic::ReadNotAllowed));
}

// The tests need no windows, so a QCoreApplication is enough and they can run without a display.
QTEST_GUILESS_MAIN(TestBluetoothCharacteristic)
#include "tst_bluetoothcharacteristic.moc"
