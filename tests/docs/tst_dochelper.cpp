// Descriptor loading and the texts built from it. DocHelper is one instance
// per run and loads a parameter descriptor only once, so the language is
// fixed in initTestCase: a small English dictionary shows which texts are
// translated at load (hits) and that the rest stay as written (misses).
#include "helper/Translator.h"
#include "helper/doc/DocHelper.h"
#include "helper/utils/Utils.h"
#include "helper/vexo/VexoData.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

namespace {

// On a failed open, QVERIFY returns only from this helper and records the failure. The calling
// slot keeps running with the file missing.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Separator that getKeyText puts between the lines of its detailed text.
const QString crlf = QStringLiteral("\r\n");

} // namespace

class TestDocHelper : public QObject {
    Q_OBJECT

private:
    // Points at the process-wide DocHelper singleton and is never deleted. All slots share its
    // loaded state, so they depend on running in declared order.
    DocHelper* doc = nullptr;

private slots:
    void initTestCase()
    {
        // Organization and application names decide where QSettings keeps values. keyText writes
        // and removes such a value.
        QCoreApplication::setOrganizationName("Vexo");
        QCoreApplication::setApplicationName("VexoDevice");
        // VEXO_TEST_TMP, when set, replaces the system temporary directory as the parent of the
        // app directory.
        const QString dir = qEnvironmentVariable("VEXO_TEST_TMP", QDir::tempPath()) + "/app";
        QVERIFY(QDir().mkpath(dir + "/lang"));
        // lang.json lists the one available language, and en.json holds its dictionary. Most
        // translations end in "!" so a translated text is easy to tell from the source text.
        writeFile(dir + "/lang/lang.json", R"({"languages":[{"title":"English","key":"en"}]})");
        writeFile(dir + "/lang/en.json", R"({"dict":{
            "按键": "Keys!", "默认": "Default!", "组合键": "Modifiers!", "是": "Yes!",
            "参数": "Param", "Left Ctrl": "LCtrl", "鼠标模式": "Mouse!", "左键": "Left!",
            "emmmm": "Main!", "就是循环执行咯": "must stay untranslated"}})");
        // The dictionary files were just written under this directory, so it is set before the
        // translator loads its languages.
        Utils::setAppDirPath(dir);
        QVERIFY(Translator::instance()->initLangs());
        QVERIFY(Translator::instance()->setLang("en"));

        // Before init nothing is loaded: the main descriptor is empty and productId is -1. English
        // is already active when init(1) loads product 1, so titles and names are translated while
        // loading.
        doc = DocHelper::instance();
        QVERIFY(doc);
        QVERIFY(doc->mainDoc().isEmpty());
        QCOMPARE(doc->productId(), -1);
        doc->init(1);
    }

    void mainDescriptor()
    {
        const MainDoc& main = doc->mainDoc();
        QVERIFY(!main.isEmpty());
        // "emmmm" is in the dictionary, so the title comes back translated.
        QCOMPARE(main.title(), QStringLiteral("Main!"));
        // 18 entries, two of them command 12: the later one is kept.
        QCOMPARE(main.cmds().keys(), (QList<int>{6, 7, 8, 10, 11, 12, 16, 17, 21, 80,
                                                 240, 241, 242, 248, 249, 252, 254}));
        // The later command-12 entry is the one stored. Its title has no dictionary entry and
        // stays as written.
        const CmdDoc& strings = doc->getCmdDoc(12);
        QCOMPARE(strings.title(), QStringLiteral("字符串(GBK)"));
        QCOMPARE(strings.modes().size(), 1);
        QCOMPARE(strings.modes().first().values(), QStringList{"gbk_text.json"});

        const CmdDoc& keys = doc->getCmdDoc(6);
        QCOMPARE(keys.code(), 6);
        // Command titles and mode names are translated, but the mode's note stays as written.
        QCOMPARE(keys.title(), QStringLiteral("Keys!"));
        QCOMPARE(keys.modes().size(), 101);
        QCOMPARE(keys.modes().value(0).name(), QStringLiteral("Default!"));
        QCOMPARE(keys.modes().value(0).note(), QStringLiteral("包含键盘组合键、普通按键的一种模式"));
        QCOMPARE(keys.modes().value(0).values(), (QStringList{"modifier_keys.json", "general_keys.json"}));
        // Modes are keyed by code, not position: 101 modes still reach code 127 and beyond.
        QCOMPARE(keys.modes().value(127).name(), QStringLiteral("用户脚本64"));
        QCOMPARE(keys.modes().value(64).values().size(), 4);
        // A null note reads as an empty string rather than failing.
        QVERIFY(keys.modes().value(128).note().isEmpty()); // null in the file

        // Notes are never translated, even when the dictionary has them.
        QCOMPARE(doc->getCmdDoc(240).modes().value(254).note(), QStringLiteral("就是循环执行咯"));
        QCOMPARE(doc->getCmdDoc(240).modes().size(), 85);
        // A mode name with no dictionary entry stays as written. An absent mode, or an absent
        // command, gives an empty string instead of an error.
        QCOMPARE(doc->getModeName(16, 2), QStringLiteral("呼吸"));
        QCOMPARE(doc->getModeName(16, 10), QString());
        QCOMPARE(doc->getModeName(99, 0), QString());
    }

    void paramDescriptors()
    {
        const QMap<QString, ParamDoc>& params = doc->params();
        // Exactly one descriptor per option kind is loaded by init. gbk_text and color are not
        // among those kinds.
        QCOMPARE(params.size(), Vexo::optionKinds().size());
        QVERIFY(!params.contains("gbk_text"));
        QVERIFY(!params.contains("color"));

        const ParamDoc& general = params["general_keys"];
        // The 233 file entries collapse to 215 items, one name per code.
        QCOMPARE(general.items().size(), 215);
        QCOMPARE(general.items().value(53), QStringLiteral("GraveAccentandTilde"));
        QCOMPARE(general.items().value(101), QStringLiteral("Application"));
        // Only part of item 0's name is checked.
        QVERIFY(general.items().value(0).contains("linux"));
        // Choice descriptors have no range.
        QCOMPARE(general.min(), 0);
        QCOMPARE(general.max(), 0);

        // For a loaded name, getParamDoc returns the same entry that params() holds.
        const ParamDoc& vid = doc->getParamDoc("x256");
        QCOMPARE(vid.title(), QStringLiteral("x * 256 ms,1=0.256s"));
        QCOMPARE(vid.min(), 0);
        QCOMPARE(vid.max(), 255);
        QCOMPARE(vid.defVal(), 4);
        QCOMPARE(params["_s8"].min(), -128);
        // Parsing copes with the leading mark, so the default comes through as 1.
        QCOMPARE(params["mouse_keys"].defVal(), 1); // file with a byte-order mark

        QCOMPARE(doc->getParamTitle("modifier_keys"), QStringLiteral("Modifiers!"));
        // This title has no dictionary entry, so it stays as written.
        QCOMPARE(doc->getParamTitle("mouse_keys"), QStringLiteral("鼠标键"));
        // Item names are translated too: "Left Ctrl" becomes "LCtrl". Code 3 is not a single item,
        // so it has no name. An unknown descriptor gives empty texts.
        QCOMPARE(doc->getItemName("modifier_keys", 1), QStringLiteral("LCtrl"));
        QCOMPARE(doc->getItemName("modifier_keys", 3), QString());
        QCOMPARE(doc->getItemName("no_such", 1), QString());
        QCOMPARE(doc->getParamTitle("no_such"), QString());
        // Asking for the title or an item name of an unknown descriptor does not add an entry for
        // it.
        QVERIFY(!params.contains("no_such"));
    }

    // A text default ("defVal": "") loads as 0.
    void textDefaultLoadsAsZero()
    {
        // script_name is loaded on demand. Its empty-text default reads as 0, and its max comes
        // from the file.
        doc->addParamDoc("script_name");
        QCOMPARE(doc->getParamDoc("script_name").defVal(), 0);
        QCOMPARE(doc->getParamDoc("script_name").max(), 30);
    }

    void unknownParamIsStoredEmpty()
    {
        // ignoreMessage swallows each expected debug line. The test fails if either line is not
        // printed.
        QTest::ignoreMessage(QtDebugMsg, "file open failed with [':/assets/options/missing_param.json']");
        QTest::ignoreMessage(QtDebugMsg, "file is empty with [':/assets/options/missing_param.json']");
        doc->addParamDoc("missing_param");
        // A missing file still leaves an empty entry, which later lookups will find.
        QVERIFY(doc->params().contains("missing_param"));
        const ParamDoc& p = doc->getParamDoc("missing_param");
        QVERIFY(p.title().isEmpty());
        QVERIFY(p.items().isEmpty());

        // Unlike getParamTitle and getItemName, getParamDoc adds an empty entry for a name it does
        // not know.
        QVERIFY(!doc->params().contains("asked_only"));
        QVERIFY(doc->getParamDoc("asked_only").items().isEmpty());
        QVERIFY(doc->params().contains("asked_only"));
    }

    void flagNames_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << QString();
        // Value 3 sets bits 1 and 2, giving LCtrl and Left Shift. Names are joined with " + " in
        // code order.
        QTest::newRow("two") << 3 << "LCtrl + Left Shift";
        QTest::newRow("all") << 255
                             << "LCtrl + Left Shift + Left Alt + Left GUI(win) + Right Ctrl"
                                " + Right Shift + Right Alt + Right GUI(win)";
        // 0x180 sets 0x80 and 0x100. Only 0x80 has an item, so Right GUI alone is shown.
        QTest::newRow("high bits ignored") << 0x180 << "Right GUI(win)";
    }

    void flagNames()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(doc->getFlagsText("modifier_keys", value), text);
    }

    void flagNamesSkipZeroCode()
    {
        // An item is named when its code shares any bit with the value. For value 2, 6 & 2 is 2,
        // so "six" is named, while 1 & 2 is 0. Code 0 shares no bit with anything and is never
        // named.
        const QMap<int, QString> items{{0, "none"}, {1, "one"}, {6, "six"}};
        QCOMPARE(DocHelper::flagNames(items, 0), QString());
        QCOMPARE(DocHelper::flagNames(items, 2), QStringLiteral("six"));
        QCOMPARE(DocHelper::flagNames(items, 7), QStringLiteral("one + six"));
        // A descriptor that is not loaded gives no text.
        QCOMPARE(doc->getFlagsText("not_loaded", 1), QString());
    }

    void keyText_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QString>("text");

        // In the default mode the first value is the modifier mask and the second is the key.
        // Either part is left out when it is zero; an empty value list gives nothing.
        QTest::newRow("default, two modifiers") << true << 0 << QList<int>{3, 4} << "LCtrl + Left Shift + Aa";
        QTest::newRow("default, key only") << true << 0 << QList<int>{0, 4} << "Aa";
        QTest::newRow("default, modifier only") << true << 0 << QList<int>{2, 0} << "Left Shift";
        QTest::newRow("default, blank") << true << 0 << QList<int>{0, 0} << QString();
        // A mode code that has no entry gives an empty text.
        QTest::newRow("unknown mode") << true << 4 << QList<int>{0} << QString();
        // The mode name comes first, then one line per value. Choice 1 gives its translated item
        // name, and numbers appear as "Param: n".
        QTest::newRow("mouse") << true << 2 << QList<int>{1, 5, 0, 0}
                               << "Mouse!" + crlf + "Left!" + crlf + "Param: 5" + crlf + "Param: 0" + crlf + "Param: 0";
        // switch, select and number lines; a choice that does not exist gives no select line
        QTest::newRow("password") << true << 8 << QList<int>{1, 0, 2}
                                  << "一键密码" + crlf + "密码2" + crlf + "自动回车: Yes!" + crlf + "Param: 2";
        // With no choice for 200, the select line is dropped entirely. The switch line keeps its
        // label with an empty answer.
        QTest::newRow("password, missing choices") << true << 8 << QList<int>{200, 7, 2}
                                                   << "一键密码" + crlf + "自动回车: " + crlf + "Param: 2";
        // key names by HID usage; usage 0 has no name and no line
        QTest::newRow("keyboard") << true << 1 << QList<int>{0, 4, 0, 224}
                                  << "键盘" + crlf + "Aa" + crlf + "LeftControl";
        QTest::newRow("layer switch") << true << 128 << QList<int>{2} << "FN" + crlf + "层2";
        // With detail off only the mode name is given. The default mode still shows its modifiers
        // and key: 1 is LCtrl and 4 is Aa.
        QTest::newRow("no detail") << false << 8 << QList<int>{1, 0, 2} << "一键密码";
        QTest::newRow("no detail, default mode") << false << 0 << QList<int>{1, 4} << "LCtrl + Aa";
        // fewer values than parameters: the lines that have a value
        QTest::newRow("short values") << true << 2 << QList<int>{4} << "Mouse!" + crlf + "中键";
        QTest::newRow("default, no values") << true << 0 << QList<int>{} << QString();
    }

    void keyText()
    {
        QFETCH(bool, detail);
        QFETCH(int, mode);
        QFETCH(QList<int>, values);
        QFETCH(QString, text);
        // Each row's detail setting is written before the call and removed after it, so no row's
        // setting carries into the next.
        QSettings().setValue(Settings::ShowKeyDetail, detail ? 1 : 0);
        QCOMPARE(doc->getKeyText(mode, values), text);
        QSettings().remove(Settings::ShowKeyDetail);
    }

    void setModeName()
    {
        // cmd is a copy. Renames reach DocHelper only when setCmdDoc stores it back.
        CmdDoc cmd = doc->getCmdDoc(6);
        cmd.setModeName(64, "[Script] No.01 first");
        // A code with no mode is ignored instead of being created.
        cmd.setModeName(200, "nothing"); // no such mode: no new one
        doc->setCmdDoc(cmd);
        QCOMPARE(doc->getModeName(6, 64), QStringLiteral("[Script] No.01 first"));
        QVERIFY(!doc->getCmdDoc(6).modes().contains(200));
        // getKeyText sees the rename: the first line of its text is the stored mode name.
        QCOMPARE(doc->getKeyText(64, {0, 0, 0, 0}).section(crlf, 0, 0), QStringLiteral("[Script] No.01 first"));

        CmdDoc extra;
        // setCmdDoc also adds a command under a code that was not there before.
        extra.setCode(77);
        doc->setCmdDoc(extra);
        QCOMPARE(doc->getCmdDoc(77).code(), 77);
    }

    // Runs after setModeName: the renamed script mode shows whether the
    // main descriptor was parsed again.
    void reloadOnlyForAnotherProduct()
    {
        // The same product does not parse again, so the rename made in setModeName survives.
        doc->addMainDoc(1);
        QCOMPARE(doc->getModeName(6, 64), QStringLiteral("[Script] No.01 first"));

        // A new product replaces the main descriptor and its command set.
        doc->addMainDoc(3);
        QCOMPARE(doc->productId(), 3);
        QCOMPARE(doc->mainDoc().cmds().keys(), (QList<int>{6, 7, 8, 10, 11, 16, 252}));
        QCOMPARE(doc->getCmdDoc(6).modes().size(), 15);
        QCOMPARE(doc->getModeName(6, 3), QStringLiteral("多媒体控制"));
        QCOMPARE(doc->getCmdDoc(16).modes().value(2).values().size(), 8);
        QCOMPARE(doc->getCmdDoc(252).modes().value(0).values(),
                 (QStringList{"mini_opt_1.json", "key_delay.json", "mini_opt_2.json"}));

        CmdDoc cmd = doc->getCmdDoc(6);
        cmd.setModeName(16, "renamed");
        doc->setCmdDoc(cmd);
        // Loading product 3 a second time keeps its rename as well.
        doc->addMainDoc(3);
        QCOMPARE(doc->getModeName(6, 16), QStringLiteral("renamed"));

        // A different product parses anew. Mode 64 gets its file name back, and the added command
        // 77 is gone, leaving 17 commands.
        doc->addMainDoc(5);
        QCOMPARE(doc->getModeName(6, 64), QStringLiteral("用户脚本1"));
        QCOMPARE(doc->mainDoc().cmds().size(), 17);
    }

    void missingCommandThrows()
    {
        doc->addMainDoc(3);
        try {
            // getCmdDoc throws a QString for a command missing from the current main descriptor.
            doc->getCmdDoc(240);
            QFAIL("no error raised");
        } catch (const QString& error) {
            QCOMPARE(error, QStringLiteral("Not found cmd: 240"));
        }
        // getModeName and getKeyText give empty strings here instead of throwing.
        QCOMPARE(doc->getModeName(240, 0), QString());
        QCOMPARE(doc->getKeyText(64, {0, 0, 0, 0}), QString()); // no script modes here
    }
};

QTEST_GUILESS_MAIN(TestDocHelper)
#include "tst_dochelper.moc"
