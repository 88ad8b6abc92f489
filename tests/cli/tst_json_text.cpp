// The dump's JSON is written as it goes: byte for byte what QJsonDocument wrote of it.
#include "cli_fixture.h"
#include "dump_json.h"
#include "json_text.h"
#include "named_release_fixture.h"
#include "rod_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace corvessa;

namespace {

// value through JsonText, each object's keys in the order QJsonObject keeps them.
void Write(JsonText& json, const QJsonValue& value) {
    // Writes the value recursively, closing each container with End. Doubles go through toInteger,
    // so the fixtures hold whole numbers only; 2^53 in "big" is still exact as a double.
    switch (value.type()) {
    case QJsonValue::Object: {
        json.Object();
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Keys are converted with toLatin1, so the fixtures use ASCII keys.
            const QByteArray key = it.key().toLatin1();
            json.Key(key);
            Write(json, it.value());
        }
        json.End();
        break;
    }
    case QJsonValue::Array:
        json.Array();
        for (const QJsonValue& element : value.toArray())
            Write(json, element);
        json.End();
        break;
    case QJsonValue::String:
        json.String(value.toString());
        break;
    case QJsonValue::Bool:
        json.Bool(value.toBool());
        break;
    case QJsonValue::Double:
        json.Int(value.toInteger());
        break;
    // Both Null and Undefined are written as null.
    default:
        json.Null();
    }
}

// Builds a string from raw UTF-16 units, so unpaired surrogate halves that no literal can hold are
// possible.
QString Units(std::initializer_list<char16_t> units) {
    QString text;
    for (char16_t u : units)
        text += QChar(u);
    return text;
}

} // namespace

class TestJsonText : public QObject {
    Q_OBJECT
  private slots:
    void writesAsQtWrites_data();
    void writesAsQtWrites();
    void piecesMakeTheWhole();
    void dumpIsQtsText_data();
    void dumpIsQtsText();
};

void TestJsonText::writesAsQtWrites_data() {
    QTest::addColumn<QJsonObject>("document");
    QTest::newRow("empty") << QJsonObject();
    QTest::newRow("empty containers")
        << QJsonObject{{"a", QJsonArray()}, {"b", QJsonObject()}, {"c", QJsonArray{QJsonArray()}}};
    QTest::newRow("scalars") << QJsonObject{{"no", false},     {"none", QJsonValue::Null},
                                            {"yes", true},     {"zero", 0},
                                            {"minus", -52971}, {"big", qint64(1) << 53}};
    QTest::newRow("nested") << QJsonObject{
        {"maps", QJsonArray{QJsonObject{{"map", 0}, {"sharedWith", QJsonArray{1, 13}}},
                            QJsonObject{{"map", 1}, {"land", QJsonObject{{"rate", 25}}}}}}};
    QTest::newRow("escapes") << QJsonObject{
        {"text", QStringLiteral("\"quoted\" back\\slash \b\f\n\r\t") + QChar(0x01) + QChar(0x1F) +
                     QChar(0x7F)}};
    QTest::newRow("letters") << QJsonObject{{"de", QStringLiteral("MéLOFéE")},
                                            {"ja", QStringLiteral("ポッポ")},
                                            {"pair", Units({0xD83D, 0xDE00})}};
    // Half a surrogate pair has no UTF-8; toJson escapes it.
    QTest::newRow("halves") << QJsonObject{{"high", Units({'a', 0xD800})},
                                           {"low", Units({0xDC00, 'b'})},
                                           {"high then letter", Units({0xD83D, 'c', 0xDE00})}};
}

void TestJsonText::writesAsQtWrites() {
    QFETCH(QJsonObject, document);
    JsonText json;
    Write(json, document);
    // With no sink, Finish returns the whole text. It must equal QJsonDocument's indented output
    // byte for byte.
    QCOMPARE(json.Finish(), QJsonDocument(document).toJson(QJsonDocument::Indented));
}

// Written to a sink, the pieces are the same text, none of them much over 64 KiB.
void TestJsonText::piecesMakeTheWhole() {
    QJsonArray maps;
    for (int map = 0; map < 5000; ++map)
        maps.append(QJsonObject{{"map", map}, {"name", QStringLiteral("Route %1").arg(map)}});
    const QJsonObject document{{"maps", maps}};
    QByteArray joined;
    int pieces = 0;
    // Every piece handed to the sink must be under 65 KiB. The pieces are appended in order and
    // must join up to the same text as toJson.
    JsonText json([&](QByteArrayView piece) {
        QVERIFY(piece.size() < 65 * 1024);
        joined += piece;
        ++pieces;
    });
    Write(json, document);
    // With a sink, everything has already been passed on, so Finish returns nothing. Five thousand
    // objects are far more than 64 KiB, so more than one piece must arrive.
    QVERIFY(json.Finish().isEmpty());
    QVERIFY(pieces > 1);
    QCOMPARE(joined, QJsonDocument(document).toJson(QJsonDocument::Indented));
}

void TestJsonText::dumpIsQtsText_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<std::optional<quint8>>("onlyMap");
    QTest::addColumn<NameChoice>("names");
    QTest::newRow("every case of a table")
        << cli_fixture::Rom().Data() << std::optional<quint8>() << NameChoice::Image;
    // A US Red image whose wild pointer table ends at map 248, so the map-250 row asks for a map
    // past the table's end.
    RomBuilder red = ReleaseRom(release_headers::UsRed, PointerTable::RedBlueOffset, 248);
    rods::PutRedBlueRods(red);
    QTest::newRow("rods") << red.Data() << std::optional<quint8>() << NameChoice::Image;
    QTest::newRow("one map with rods")
        << red.Data() << std::optional<quint8>(23) << NameChoice::Image;
    QTest::newRow("past the table's end")
        << red.Data() << std::optional<quint8>(250) << NameChoice::Image;
    const QByteArray japanese = named_release::Fixture(named_release::Japanese);
    QTest::newRow("Japanese names") << japanese << std::optional<quint8>() << NameChoice::Image;
    QTest::newRow("in English") << japanese << std::optional<quint8>() << NameChoice::English;
    QTest::newRow("French names") << named_release::Fixture(named_release::French)
                                  << std::optional<quint8>() << NameChoice::Image;
}

// The dump's text is what toJson writes of the document it reads back as: keys sorted, four
// spaces a level, the same escapes.
void TestJsonText::dumpIsQtsText() {
    QFETCH(QByteArray, image);
    QFETCH(std::optional<quint8>, onlyMap);
    QFETCH(NameChoice, names);
    RomImage rom;
    rom.SetData(image);
    const QByteArray text = DumpJsonText(rom, onlyMap, names);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Parsing the dump and writing it again with toJson must give the same bytes, which pins down
    // key order, indentation and escapes.
    QCOMPARE(text, document.toJson(QJsonDocument::Indented));
}

QTEST_APPLESS_MAIN(TestJsonText)
#include "tst_json_text.moc"
