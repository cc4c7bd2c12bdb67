/*
 * Table-driven checks of the J6Report framing helpers and of a newly built J6DeviceContext.
 * checksumPlacement builds a report by hand, lets seal write the checksum, then checks where the
 * checksum lands and that the byte after it is untouched. timeouts and stepLengths compare the
 * per-command and per-opcode lookups against fixed tables. freshContext checks the default state
 * of a context and that releaseHandle can be called twice.
 */
#include "protocol/J6DeviceContext.h"
#include "protocol/J6Report.h"

#include <QtTest>

#include <algorithm>
#include <memory>

class TestReportFraming : public QObject
{
    Q_OBJECT

private slots:
    void checksumPlacement_data();
    void checksumPlacement();
    void timeouts_data();
    void timeouts();
    void freshContext();
    void stepLengths_data();
    void stepLengths();
};

void TestReportFraming::checksumPlacement_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("fill");      // every payload byte
    QTest::addColumn<int>("firstByte"); // payload byte 0
    // position is where the checksum must land: 3 plus the clamped payload length, so 3 for the
    // empty ping row and 7 for four bytes.
    QTest::addColumn<int>("position");
    // checksum is the low byte of the sum of every byte before position; the ping row sums 0x02 +
    // 0x00 + 0x00 = 0x02.
    QTest::addColumn<int>("checksum");
    QTest::newRow("ping") << 0x00 << 0 << 0 << 0 << 3 << 0x02;
    // 0x02 + 0x10 + 4 + 4 * 0x74 = 0x1E6
    QTest::newRow("four bytes") << 0x10 << 4 << 0x74 << 0x74 << 7 << 0xE6;
    // 0x02 + 60 + 59 * 7 + 24 = 0x1F3
    QTest::newRow("full payload, sum wraps") << 0x00 << 60 << 7 << 24 << 63 << 0xF3;
    // A length byte beyond the report is taken as 60: 0x02 + 0x10 + 200 + 1
    QTest::newRow("length 200 clamped") << 0x10 << 200 << 0 << 1 << 63 << 0xDB;
}

void TestReportFraming::checksumPlacement()
{
    QFETCH(int, command);
    QFETCH(int, length);
    QFETCH(int, fill);
    QFETCH(int, firstByte);
    QFETCH(int, position);
    QFETCH(int, checksum);
    std::uint8_t report[J6Report::Size];
    // Filling the report with 0xEE first gives a sentinel, so any byte that seal writes beyond the
    // checksum shows up as a changed 0xEE.
    std::fill(std::begin(report), std::end(report), std::uint8_t(0xEE));
    report[0] = 0x02;
    report[1] = static_cast<std::uint8_t>(command);
    report[2] = static_cast<std::uint8_t>(length);
    // The payload loop uses the clamped length, so a length byte of 200 fills only indexes 3 to 62
    // and stays inside the report.
    const int n = J6Report::clampLength(length);
    for (int i = 0; i < n; ++i)
        report[3 + i] = static_cast<std::uint8_t>(fill);
    // Giving byte 0 of the payload its own value makes the expected sum depend on one distinct
    // byte; with no payload there is no byte to set.
    if (n > 0)
        report[3] = static_cast<std::uint8_t>(firstByte);
    J6Report::seal(report);
    QCOMPARE(int(report[position]), checksum);
    // When the checksum sits at 63, the test reads nothing past it.
    if (position < 63)
        QCOMPARE(int(report[position + 1]), 0xEE); // nothing written past the checksum
}

void TestReportFraming::timeouts_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("timeout");
    // The timeout depends on the length as well as the command: command 0x00 expects 1000 with
    // length 0 but 2000 with length 4.
    QTest::newRow("ping") << 0x00 << 0 << 1000;
    QTest::newRow("hello") << 0x00 << 4 << 2000;
    QTest::newRow("boot_info") << 0x01 << 4 << 5;
    QTest::newRow("save") << 0x04 << 2 << 2000;
    QTest::newRow("script names") << 0xF1 << 2 << 2000;
    QTest::newRow("script image") << 0xF0 << 2 << 1000;
    QTest::newRow("lights") << 0x10 << 2 << 1000;
    QTest::newRow("unlock") << 0xF9 << 5 << 1000;
}

void TestReportFraming::timeouts()
{
    QFETCH(int, command);
    QFETCH(int, length);
    QFETCH(int, timeout);
    QCOMPARE(J6Report::timeoutFor(static_cast<std::uint8_t>(command), length), timeout);
}

void TestReportFraming::freshContext()
{
    auto ctx = std::make_unique<J6DeviceContext>();
    QVERIFY(!ctx->isOpen());
    QVERIFY(ctx->device == nullptr);
    QCOMPARE(ctx->scriptCapacity(), 0);
    QCOMPARE(ctx->byteCount, 0);
    for (const J6Step &s : ctx->stepCache) {
        QCOMPARE(int(s.opcode), 0);
        for (auto v : s.values)
            QCOMPARE(int(v), 0);
    }
    // Releasing a context that holds nothing is harmless, and twice too.
    ctx->releaseHandle();
    ctx->releaseHandle();
    QVERIFY(ctx->device == nullptr);
}

void TestReportFraming::stepLengths_data()
{
    QTest::addColumn<int>("opcode");
    QTest::addColumn<int>("length");
    // Each pair is an opcode and the length stepLength must give for it; opcodes not listed here
    // are not checked.
    const int table[][2] = {
        {0, 1},   {1, 1},   {2, 3},   {3, 2},   {12, 2},  {13, 1},  {15, 1},  {16, 2},  {31, 2},
        {32, 1},  {33, 3},  {34, 3},  {35, 5},  {37, 5},  {38, 3},  {39, 1},  {43, 1},  {44, 2},
        {47, 2},  {48, 1},  {71, 1},  {72, 2},  {73, 2},  {74, 3},  {76, 3},  {77, 4},  {78, 3},
        {79, 3},  {80, 4},  {82, 4},  {83, 5},  {84, 3},  {85, 1},  {86, 3},  {87, 3},  {88, 2},
        {95, 2},  {96, 1},  {97, 1},  {98, 3},  {103, 3}, {104, 2}, {105, 2}, {106, 3}, {107, 1},
        {108, 2}, {109, 2}, {110, 3}, {111, 3}, {112, 1}, {223, 1}, {224, 2}, {225, 4}, {226, 1},
        {245, 1}, {246, 2}, {247, 2}, {248, 1}, {255, 1},
    };
    for (const auto &row : table)
        QTest::newRow(QByteArray::number(row[0]).constData()) << row[0] << row[1];
    // Opcodes outside 0 to 255 must give length 0.
    QTest::newRow("below range") << -1 << 0;
    QTest::newRow("above range") << 256 << 0;
}

void TestReportFraming::stepLengths()
{
    QFETCH(int, opcode);
    QFETCH(int, length);
    auto ctx = std::make_unique<J6DeviceContext>();
    QCOMPARE(ctx->stepLength(opcode), length);
}

QTEST_APPLESS_MAIN(TestReportFraming)
#include "test_report_framing.moc"
