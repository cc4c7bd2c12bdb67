// The embedded descriptor files as files: every one parses, every parameter
// a mode names exists, and the counts the pages rely on hold.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtTest>

namespace {

// Resource prefix that holds every descriptor. Both helpers and each directory listing join file
// names onto it, so it must end with a slash.
const QString optionsDir = QStringLiteral(":/assets/options/");

// Returns the file's bytes, or an empty array when the resource cannot be opened. A missing file
// therefore fails later, as an empty object, rather than here.
QByteArray readRaw(const QString& name)
{
    QFile f(optionsDir + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QJsonObject readObject(const QString& name)
{
    QByteArray raw = readRaw(name);
    // QJsonDocument::fromJson does not accept a leading byte-order mark, so those three bytes are
    // removed before parsing. The byteOrderMarks test pins which files carry them.
    if (raw.startsWith("\xEF\xBB\xBF"))
        raw.remove(0, 3);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(raw, &error);
    // A parse error is only logged, with its offset. The returned object is then empty, and the
    // callers' isEmpty checks turn that into a failure.
    if (error.error != QJsonParseError::NoError)
        qWarning() << name << error.errorString() << error.offset;
    // A document whose top level is an array, not an object, also comes back empty here.
    return doc.object();
}

} // namespace

class TestDescriptorFiles : public QObject {
    Q_OBJECT

private slots:
    void everyFileParses()
    {
        // entryList sorts by name, so files are visited alphabetically. The count of 64 pins the
        // whole set, so adding or dropping a descriptor must update it.
        const QStringList names = QDir(optionsDir).entryList(QDir::Files);
        QCOMPARE(names.size(), 64);
        for (const QString& name : names) {
            QVERIFY2(!readObject(name).isEmpty(), qPrintable(name));
            QCOMPARE(readObject(name).value("version").toString(), QStringLiteral("1.0"));
        }
    }

    void byteOrderMarks()
    {
        // The comparison runs both ways: it fails when any other file gains the mark and when one
        // of these three loses it.
        const QSet<QString> withBom = {"color.json", "mouse_keys.json", "ok_string.json"};
        for (const QString& name : QDir(optionsDir).entryList(QDir::Files))
            QCOMPARE(readRaw(name).startsWith("\xEF\xBB\xBF"), withBom.contains(name));
    }

    void mainFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<int>>("codes");
        // Expected command codes in file order, duplicates included. Code 12 appears twice in
        // main.json.
        QTest::newRow("main") << "main.json"
                              << QList<int>{6, 7, 16, 17, 241, 240, 242, 254, 12, 12,
                                            11, 248, 249, 8, 10, 21, 80, 252};
        QTest::newRow("product 3") << "main_vid_3.json" << QList<int>{6, 7, 16, 11, 8, 10, 252};
    }

    void mainFiles()
    {
        QFETCH(QString, file);
        QFETCH(QList<int>, codes);
        const QJsonObject top = readObject(file);
        QCOMPARE(top.value("title").toString(), QStringLiteral("emmmm"));
        QList<int> found;
        // QJsonObject::value gives Undefined for a missing key, and isNull is false for Undefined.
        // So each command must carry "format" explicitly as null.
        for (const QJsonValue& cmd : top.value("data").toArray()) {
            const QJsonObject c = cmd.toObject();
            found << c.value("cmd_code").toInt();
            QVERIFY(c.value("format").isNull());
            QSet<int> modeCodes;
            for (const QJsonValue& m : c.value("mode").toArray()) {
                const QJsonObject mode = m.toObject();
                const int code = mode.value("code").toInt();
                // Mode codes must be unique within one command. found.last() names that command in
                // the message because its code was appended just above.
                QVERIFY2(!modeCodes.contains(code), qPrintable(QString("cmd %1 mode %2 twice")
                                                                   .arg(found.last()).arg(code)));
                modeCodes << code;
                // Each entry in "values" is another descriptor's file name. It is resolved under
                // the same prefix and must exist.
                for (const QJsonValue& v : mode.value("values").toArray())
                    QVERIFY2(QFile::exists(optionsDir + v.toString()),
                             qPrintable(QString("cmd %1 mode %2: %3")
                                            .arg(found.last()).arg(code).arg(v.toString())));
            }
        }
        // A list comparison also checks order and duplicates, not just which codes occur.
        QCOMPARE(found, codes);
    }

    void modeCounts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("cmd");
        QTest::addColumn<int>("modes");
        QTest::newRow("keys") << "main.json" << 6 << 101;
        QTest::newRow("lighting") << "main.json" << 7 << 24;
        QTest::newRow("lighting v2") << "main.json" << 16 << 12;
        QTest::newRow("steps") << "main.json" << 240 << 85;
        QTest::newRow("keys, product 3") << "main_vid_3.json" << 6 << 15;
        QTest::newRow("lighting, product 3") << "main_vid_3.json" << 7 << 24;
        QTest::newRow("lighting v2, product 3") << "main_vid_3.json" << 16 << 11;
    }

    void modeCounts()
    {
        QFETCH(QString, file);
        QFETCH(int, cmd);
        QFETCH(int, modes);
        // Only the first command with the code is counted. A later duplicate of the same code is
        // never reached.
        for (const QJsonValue& c : readObject(file).value("data").toArray()) {
            if (c.toObject().value("cmd_code").toInt() == cmd) {
                QCOMPARE(c.toObject().value("mode").toArray().size(), modes);
                return;
            }
        }
        // Reached only when no command in the file has the code.
        QFAIL("command missing");
    }

    void generalKeys()
    {
        const QJsonArray data = readObject("general_keys.json").value("data").toArray();
        // 233 entries but only 215 distinct codes, so some codes repeat. The set keeps one of
        // each.
        QCOMPARE(data.size(), 233);
        QSet<int> codes;
        for (const QJsonValue& item : data)
            codes << item.toObject().value("code").toInt();
        QCOMPARE(codes.size(), 215);
    }

    // Text descriptors keep the empty text as default; a number reading of it is 0.
    void textDefaults()
    {
        // Each of these stores its default as an empty string, not a number.
        for (const char* name : {"gbk_text", "script_name", "string_ascii", "string_unicode"}) {
            const QJsonValue def = readObject(QString(name) + ".json").value("defVal");
            QVERIFY2(def.isString() && def.toString().isEmpty(), name);
        }
        // A numeric default is read directly with toInt; 0x8089 is 32905 in decimal.
        QCOMPARE(readObject("u16_vid.json").value("defVal").toInt(), 0x8089);
    }
};

QTEST_GUILESS_MAIN(TestDescriptorFiles)
#include "tst_descriptor_files.moc"
