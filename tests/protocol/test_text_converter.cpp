/*
 * Table-driven checks of TextConverter: UTF-16 and 32-bit wide text to UTF-8 and back, GBK bytes
 * to UTF-8 and back through the local-text functions, and repair of invalid UTF-8. Each encode and
 * decode row runs through two entry points that must agree. The helpers bytes, str and units move
 * data between Qt and standard types by explicit size, so embedded zero bytes are kept and
 * compared.
 */
#include "protocol/TextConverter.h"

#include <QtTest>

namespace {

QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), static_cast<int>(s.size()));
}

std::string str(const QByteArray &b)
{
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// Widens each UTF-16 unit to int so results compare directly against the int tables.
QVector<int> units(const std::u16string &s)
{
    QVector<int> v;
    for (char16_t u : s)
        v << u;
    return v;
}

} // namespace

class TestTextConverter : public QObject
{
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void hidWideText_data();
    void hidWideText();
    void gbkToUtf8_data();
    void gbkToUtf8();
    void utf8ToGbk_data();
    void utf8ToGbk();
    void sanitize_data();
    void sanitize();
};

void TestTextConverter::encode_data()
{
    QTest::addColumn<QVector<int>>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ascii") << QVector<int>{'A', 'b'} << QByteArray("Ab");
    // U+00E9 takes two bytes and U+4E2D three.
    QTest::newRow("e acute") << QVector<int>{0xE9} << QByteArray("\xC3\xA9");
    QTest::newRow("zhong") << QVector<int>{0x4E2D} << QByteArray("\xE4\xB8\xAD");
    QTest::newRow("top of BMP") << QVector<int>{0xFFFD} << QByteArray("\xEF\xBF\xBD");
    // Encoding stops at the first zero unit, so the B after it is dropped.
    QTest::newRow("zero unit ends the text") << QVector<int>{'A', 0, 'B'} << QByteArray("A");
    // D83D followed by DE00 joins into U+1F600, written as four bytes; a surrogate without its
    // partner becomes U+FFFD (EF BF BD) and the next unit is still encoded.
    QTest::newRow("surrogate pair is one character")
        << QVector<int>{0xD83D, 0xDE00} << QByteArray("\xF0\x9F\x98\x80");
    QTest::newRow("lone high surrogate") << QVector<int>{0xD83D, 'x'} << QByteArray("\xEF\xBF\xBDx");
    QTest::newRow("lone low surrogate") << QVector<int>{0xDE00} << QByteArray("\xEF\xBF\xBD");
}

void TestTextConverter::encode()
{
    QFETCH(QVector<int>, input);
    QFETCH(QByteArray, expected);
    std::u16string in;
    for (int u : input)
        in += static_cast<char16_t>(u);
    QCOMPARE(bytes(encodeUtf8(in)), expected);
    // encodeUtf8 and wideToUtf8 must produce identical bytes for every row.
    QCOMPARE(bytes(wideToUtf8(in)), expected);
}

void TestTextConverter::decode_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QVector<int>>("expected");
    QTest::newRow("e acute") << QByteArray("\xC3\xA9") << QVector<int>{0xE9};
    QTest::newRow("zhong") << QByteArray("\xE4\xB8\xAD") << QVector<int>{0x4E2D};
    // Bad input ends decoding at the bad byte rather than replacing it: only the units decoded
    // before it are returned.
    QTest::newRow("stray continuation ends decoding") << QByteArray("A\x80" "B") << QVector<int>{'A'};
    QTest::newRow("lead without continuation") << QByteArray("A\xC3" "B") << QVector<int>{'A'};
    QTest::newRow("cut short at the end") << QByteArray("A\xE4\xB8") << QVector<int>{'A'};
    QTest::newRow("zero byte ends") << QByteArray("AB\0C", 4) << QVector<int>{'A', 'B'};
    // The four-byte form of U+1F600 is split back into the surrogate pair D83D DE00.
    QTest::newRow("four bytes give a surrogate pair")
        << QByteArray("\xF0\x9F\x98\x80") << QVector<int>{0xD83D, 0xDE00};
    // A lead byte of F8 is outside the four-byte range and also stops decoding.
    QTest::newRow("lead above F4") << QByteArray("A\xF8\x88\x80\x80\x80") << QVector<int>{'A'};
}

void TestTextConverter::decode()
{
    QFETCH(QByteArray, input);
    QFETCH(QVector<int>, expected);
    QCOMPARE(units(decodeUtf8(str(input))), expected);
    QCOMPARE(units(utf8ToWide(str(input))), expected);
}

// The HID library's texts are 32-bit wide characters here.
void TestTextConverter::hidWideText_data()
{
    QTest::addColumn<QVector<int>>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ascii") << QVector<int>{'S', 'N', '1'} << QByteArray("SN1");
    QTest::newRow("zhong") << QVector<int>{0x4E2D} << QByteArray("\xE4\xB8\xAD");
    QTest::newRow("beyond the BMP") << QVector<int>{0x1F600} << QByteArray("\xF0\x9F\x98\x80");
    // Values above 0x10FFFF, or in the surrogate range, become U+FFFD and conversion goes on.
    QTest::newRow("not a code point") << QVector<int>{0x110000, 'a'} << QByteArray("\xEF\xBF\xBD" "a");
    QTest::newRow("surrogate value") << QVector<int>{0xD800} << QByteArray("\xEF\xBF\xBD");
    QTest::newRow("zero ends") << QVector<int>{'a', 0, 'b'} << QByteArray("a");
}

void TestTextConverter::hidWideText()
{
    QFETCH(QVector<int>, input);
    QFETCH(QByteArray, expected);
    std::wstring in;
    for (int c : input)
        in += static_cast<wchar_t>(c);
    QCOMPARE(bytes(wideToUtf8(in)), expected);
    // wideToLocal must give the same UTF-8 bytes as wideToUtf8 for these rows.
    QCOMPARE(bytes(wideToLocal(in)), expected);
}

void TestTextConverter::gbkToUtf8_data()
{
    QTest::addColumn<QByteArray>("gbk");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a zhong") << QByteArray("a\xD6\xD0") << QString::fromUtf8("a中");
    QTest::newRow("empty") << QByteArray() << QString();
    // As with the UTF-8 decoder, a zero byte ends the input.
    QTest::newRow("zero byte ends") << QByteArray("ab\0cd", 5) << QString("ab");
    // Unlike the UTF-8 decoder, a bad GBK byte becomes U+FFFD and decoding continues; a lead byte
    // with nothing after it also gives U+FFFD.
    QTest::newRow("bad byte decodes the rest") << QByteArray("A\xFF" "B") << QString::fromUtf8("A\uFFFDB");
    QTest::newRow("lead byte cut off") << QByteArray("A\xD6") << QString::fromUtf8("A\uFFFD");
}

void TestTextConverter::gbkToUtf8()
{
    QFETCH(QByteArray, gbk);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(localToUtf8(str(gbk))), expected);
}

void TestTextConverter::utf8ToGbk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("ok");
    QTest::newRow("a zhong") << QString::fromUtf8("a中") << QByteArray("a\xD6\xD0") << true;
    QTest::newRow("e acute") << QString::fromUtf8("é") << QByteArray("\xA8\xA6") << true;
    QTest::newRow("empty") << QString() << QByteArray() << true;
    // A character with no GBK form fails the whole conversion: the output is empty and ok is
    // false, with no partial result.
    QTest::newRow("not in GBK fails whole") << QString::fromUtf8("a😀b") << QByteArray() << false;
}

void TestTextConverter::utf8ToGbk()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QFETCH(bool, ok);
    // good starts as the opposite of the expected result, so the check passes only if utf8ToLocal
    // writes the flag.
    bool good = !ok;
    const std::string out = utf8ToLocal(text.toStdString(), &good);
    QCOMPARE(bytes(out), expected);
    QCOMPARE(good, ok);
    // The conversion is explicit: the process locale is never switched.
    QCOMPARE(QByteArray(setlocale(LC_ALL, nullptr)), QByteArray("C"));
}

void TestTextConverter::sanitize_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("valid") << QByteArray("V1.2 \xE4\xB8\xAD") << QByteArray("V1.2 \xE4\xB8\xAD");
    QTest::newRow("stray byte") << QByteArray("A\x80" "B") << QByteArray("A\xEF\xBF\xBD" "B");
    // Each byte of an invalid sequence gets its own U+FFFD: a truncated three-byte sequence gives
    // two, the overlong C0 80 gives two, and the encoded surrogate ED A0 80 gives three.
    QTest::newRow("cut short") << QByteArray("A\xE4\xB8") << QByteArray("A\xEF\xBF\xBD\xEF\xBF\xBD");
    QTest::newRow("overlong") << QByteArray("\xC0\x80") << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD");
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80")
                                       << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

void TestTextConverter::sanitize()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes(sanitizeUtf8(str(input))), expected);
}

QTEST_APPLESS_MAIN(TestTextConverter)
#include "test_text_converter.moc"
