/*
 * Checks Translator, the shared singleton that reads lang/lang.json under the app folder, keeps
 * the chosen language in memory and translates text through the dictionary file named by that
 * language's key. initTestCase points Utils at a fresh app folder under VEXO_TEST_TMP, so the
 * first slots find no lang folder, then malformed lists; later slots write a valid list and
 * dictionaries and switch between languages. LogCapture records the exact log lines of each
 * failure, and storedLang reads the chosen language back from QSettings to show what setLang did
 * or did not save.
 */
#include "helper/Translator.h"
#include "helper/utils/Utils.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Messages received while a LogCapture lives; a global, because a Qt message handler is a plain
// function with no object to hold state.
QStringList logged;

// Keeps every message of any type and does not pass it on, so expected warnings are counted
// without being printed.
void capture(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    logged << msg;
}

// Collects the log lines written while it lives.
struct LogCapture
{
    // The handler active before this capture, put back by the destructor so capturing ends with
    // the slot's scope.
    QtMessageHandler previous;
    LogCapture()
    {
        logged.clear();
        previous = qInstallMessageHandler(capture);
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
};

// Truncate drops any earlier content of the same file, so each call fully redefines the list or a
// dictionary.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The language as stored in the settings, empty when no value is set.
QString storedLang()
{
    return QSettings().value(Settings::Lang).toString();
}

} // namespace

// The slots run in order against the one process-wide translator: first
// the failures that leave the language list empty, then a list and its
// dictionaries.
class TestTranslator : public QObject
{
    Q_OBJECT

    QString app;
    // Folder holding lang.json and the per-language dictionaries named after their keys.
    QString lang;

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Vexo"));
        QCoreApplication::setApplicationName(QStringLiteral("VexoDevice"));
        // Without the temporary root every slot is skipped, since all paths below depend on it.
        const QString tmp = qEnvironmentVariable("VEXO_TEST_TMP");
        if (tmp.isEmpty())
            QSKIP("run through run-test.sh");
        app = tmp + QStringLiteral("/app");
        lang = app + QStringLiteral("/lang");
        QDir().mkpath(app);
        // Translator finds its lang folder through this app path.
        Utils::setAppDirPath(app);
    }

    void defaultLanguage()
    {
        // With no stored choice, defaultLanguage follows the system locale: zh for any Chinese
        // locale, en otherwise. Setting VEXO_EXPECT_CHINESE makes the run confirm that the zh
        // branch is really taken.
        QSettings().remove(Settings::Lang);
        const bool chinese = QLocale::system().language() == QLocale::Chinese;
        if (qEnvironmentVariableIsSet("VEXO_EXPECT_CHINESE"))
            QVERIFY(chinese);
        QCOMPARE(Settings::defaultLanguage(), chinese ? QStringLiteral("zh") : QStringLiteral("en"));
    }

    void noFolder()
    {
        LogCapture log;
        Translator* t = Translator::instance();
        t->init();
        // init reports the missing folder first, naming the full lang path it looked for.
        QCOMPARE(logged.value(0), QStringLiteral("not found lang folder or json, check path: ") + lang);
        // With no languages known, setLang fails and translate returns its input unchanged.
        QVERIFY(!t->setLang(QStringLiteral("en")));
        QCOMPARE(Translator::translate(QStringLiteral("按键")), QStringLiteral("按键"));
        QCOMPARE(Translator::translate(QStringLiteral("灯光")), QStringLiteral("灯光"));
        QCOMPARE(t->currentLanguage().key, QString());
        QVERIFY(storedLang().isEmpty());
        // The empty-list warning is given exactly once during this slot.
        QCOMPARE(logged.count(QStringLiteral("languages is empty")), 1);
    }

    void emptyListWarnsOnce()
    {
        LogCapture log;
        Translator* t = Translator::instance();
        // Later queries against the still-empty list stay silent.
        t->languages();
        t->currentLanguage();
        t->languages();
        // Given once per run, in noFolder.
        QCOMPARE(logged.count(QStringLiteral("languages is empty")), 0);
    }

    void badList_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << "Open lang.json file failure";
        QTest::newRow("broken") << QByteArray("{\"languages\": [") << "Parse langs list file error: ";
        QTest::newRow("no array") << QByteArray("{\"languages\": {}}") << "Not found language list, file may be corrupted";
        QTest::newRow("not an object") << QByteArray("[1,2]") << "Not found language list, file may be corrupted";
    }

    void badList()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QDir().mkpath(lang);
        // The old list is removed first, so the missing row sees no file rather than the previous
        // row's content.
        QFile::remove(lang + QStringLiteral("/lang.json"));
        if (!content.isEmpty())
            writeFile(lang + QStringLiteral("/lang.json"), content);
        LogCapture log;
        // initLangs fails with exactly one log line, and languages() is left empty rather than
        // holding a partial list.
        QVERIFY(!Translator::instance()->initLangs());
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.at(0).startsWith(message), qPrintable(logged.at(0)));
        QVERIFY(Translator::instance()->languages().isEmpty());
    }

    void list()
    {
        // The list holds an unknown top-level key, two entries for en, an entry without a key and
        // a bare number. All six items are kept in order, the malformed ones as entries with empty
        // fields.
        writeFile(lang + QStringLiteral("/lang.json"),
                  "{\"other\": 1, \"languages\": ["
                  "{\"title\": \"中文\", \"key\": \"zh\"},"
                  "{\"title\": \"English\", \"key\": \"en\"},"
                  "{\"title\": \"English again\", \"key\": \"en\"},"
                  "{\"title\": \"Français\", \"key\": \"fr\"},"
                  "{\"title\": 5}, 7]}");
        writeFile(lang + QStringLiteral("/en.json"),
                  "{\"dict\": {\"按键\": \"Key\", \"空\": \"\", \"数\": 5, \"Key \": \"trailing\"}}");
        writeFile(lang + QStringLiteral("/zh.json"), "{\"dict\": {}}");
        // Never read: "../evil" is not in the list.
        writeFile(app + QStringLiteral("/evil.json"), "{\"dict\": {\"按键\": \"Evil\"}}");

        Translator* t = Translator::instance();
        // init reads the stored en from the settings and emits languageChanged once.
        QSettings().setValue(Settings::Lang, QStringLiteral("en"));
        QSignalSpy changed(t, &Translator::languageChanged);
        t->init();
        QCOMPARE(changed.count(), 1);

        QCOMPARE(t->languages().size(), 6);
        QCOMPARE(t->languages().at(0).title, QStringLiteral("中文"));
        QCOMPARE(t->languages().at(4).key, QString());
        QCOMPARE(t->languages().at(5).title, QString());
        // The last entry of a key wins.
        QCOMPARE(t->currentLanguage().title, QStringLiteral("English again"));
    }

    void translate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("hit") << "按键" << "Key";
        QTest::newRow("miss") << "灯光" << "灯光";
        // An empty string and a non-string value both translate to empty text, not back to the
        // source text.
        QTest::newRow("empty entry") << "空" << "";
        QTest::newRow("non-string entry") << "数" << "";
        // Lookup matches the whole text exactly: Key does not find the entry written as Key with a
        // trailing space, and a lower-case key with the space does not find it either, so both
        // come back unchanged.
        QTest::newRow("exact, no trimming") << "Key" << "Key";
        QTest::newRow("case-sensitive") << "key " << "key ";
    }

    void translate()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Translator::translate(text), expected);
    }

    void sourceLanguageShowsSource()
    {
        // A dictionary of "zh" is never used: the language alone decides.
        writeFile(lang + QStringLiteral("/zh.json"), "{\"dict\": {\"按键\": \"Zh\"}}");
        // Choosing zh shows source text unchanged although zh.json now has an entry.
        QVERIFY(Translator::instance()->setLang(QStringLiteral("zh")));
        QCOMPARE(Translator::translate(QStringLiteral("按键")), QStringLiteral("按键"));
        QVERIFY(Translator::instance()->setLang(QStringLiteral("en")));
        QCOMPARE(Translator::translate(QStringLiteral("按键")), QStringLiteral("Key"));
        // zh.json goes back to an empty dictionary for the slots that follow.
        writeFile(lang + QStringLiteral("/zh.json"), "{\"dict\": {}}");
    }

    // The language is kept in memory: the settings store is read at start-up
    // and written by setLang, not read again for every text.
    void languageReadOnceAtStart()
    {
        // Changing the setting alone has no effect until init reads it again; init then reloads
        // the same six entries and applies zh.
        QSettings().setValue(Settings::Lang, QStringLiteral("zh"));
        QCOMPARE(Translator::translate(QStringLiteral("按键")), QStringLiteral("Key"));
        Translator::instance()->init();
        QCOMPARE(Translator::translate(QStringLiteral("按键")), QStringLiteral("按键"));
        QCOMPARE(Translator::instance()->languages().size(), 6);
        // en is stored and applied again for the slots that follow.
        QSettings().setValue(Settings::Lang, QStringLiteral("en"));
        Translator::instance()->init();
        QCOMPARE(Translator::translate(QStringLiteral("按键")), QStringLiteral("Key"));
    }

    void missingDictionaryKeepsPrevious()
    {
        LogCapture log;
        QSignalSpy changed(Translator::instance(), &Translator::languageChanged);
        // fr is in the list but fr.json is absent: setLang fails with two log lines, emits
        // nothing, leaves en stored and keeps the en dictionary in use.
        QVERIFY(!Translator::instance()->setLang(QStringLiteral("fr")));
        QCOMPARE(logged, QStringList({QStringLiteral("Open fr.json of lang folder failure."),
                                      QStringLiteral("install lang failure, lang key: fr")}));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(storedLang(), QStringLiteral("en"));
        QCOMPARE(Translator::translate(QStringLiteral("按键")), QStringLiteral("Key"));
    }

    void brokenDictionaryKeepsPrevious_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // Each row gives an fr.json that opens but cannot be used; the first log line names the
        // cause.
        QTest::newRow("parse error") << QByteArray("{\"dict\": {\"a\": }") << "Parse error: ";
        QTest::newRow("no dict") << QByteArray("{\"dictionary\": {}}") << "Not found language dictionary, file may be corrupted";
        QTest::newRow("dict not an object") << QByteArray("{\"dict\": []}") << "Not found language dictionary, file may be corrupted";
    }

    void brokenDictionaryKeepsPrevious()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        writeFile(lang + QStringLiteral("/fr.json"), content);
        LogCapture log;
        QVERIFY(!Translator::instance()->setLang(QStringLiteral("fr")));
        QVERIFY2(logged.value(0).startsWith(message), qPrintable(logged.value(0)));
        QCOMPARE(storedLang(), QStringLiteral("en"));
        QCOMPARE(Translator::translate(QStringLiteral("按键")), QStringLiteral("Key"));
    }

    void keyOutsideListNeverNamesAFile_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("parent folder") << "../evil";
        QTest::newRow("absolute") << QString(QDir::tempPath() + QStringLiteral("/evil"));
        QTest::newRow("unknown") << "de";
    }

    void keyOutsideListNeverNamesAFile()
    {
        QFETCH(QString, key);
        // A readable dictionary one folder above lang, so if a key were ever turned into a path to
        // it, the translation would change and the check below would fail.
        writeFile(app + QStringLiteral("/evil.json"), "{\"dict\": {\"按键\": \"Evil\"}}");
        QVERIFY(!Translator::instance()->setLang(key));
        QCOMPARE(storedLang(), QStringLiteral("en"));
        QCOMPARE(Translator::translate(QStringLiteral("按键")), QStringLiteral("Key"));

        // A key put into the settings by hand is not used either.
        QSettings().setValue(Settings::Lang, key);
        // After init with a stored key that is not in the list, no language is current, setLang on
        // the resulting empty key fails, and the en dictionary is still used.
        Translator::instance()->init();
        QCOMPARE(Translator::instance()->currentLanguage().key, QString());
        QVERIFY(!Translator::instance()->setLang(Translator::instance()->currentLanguage().key));
        QCOMPARE(Translator::translate(QStringLiteral("按键")), QStringLiteral("Key"));
        // en is stored and read again so the following slots start from English.
        QSettings().setValue(Settings::Lang, QStringLiteral("en"));
        Translator::instance()->init();
    }

    void switchLanguage()
    {
        // Invalid UTF-8 in a dictionary is replaced, not fatal.
        writeFile(lang + QStringLiteral("/fr.json"), "{\"dict\": {\"按键\": \"Touche \xff\", \"灯光\": \"Lumi\xc3\xa8re\"}}");
        QSignalSpy changed(Translator::instance(), &Translator::languageChanged);
        QVERIFY(Translator::instance()->setLang(QStringLiteral("fr")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(storedLang(), QStringLiteral("fr"));
        QCOMPARE(Translator::instance()->currentLanguage().title, QStringLiteral("Français"));
        QCOMPARE(Translator::translate(QStringLiteral("按键")), QStringLiteral("Touche \uFFFD"));
        QCOMPARE(Translator::translate(QStringLiteral("灯光")), QStringLiteral("Lumière"));
        // The old dictionary is gone, not merged.
        QCOMPARE(Translator::translate(QStringLiteral("空")), QStringLiteral("空"));

        // zh needs no dictionary file, so switching to it succeeds here.
        QVERIFY(Translator::instance()->setLang(QStringLiteral("zh")));
        QCOMPARE(Translator::translate(QStringLiteral("灯光")), QStringLiteral("灯光"));
    }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication; nothing here shows widgets.
QTEST_GUILESS_MAIN(TestTranslator)
#include "test_translator.moc"
