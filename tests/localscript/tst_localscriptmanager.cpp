/*
 * Drives the LocalScriptManager singleton against real files under the folder named by
 * VEXO_TEST_TMP. Slots run in declaration order and share the one manager and the files they
 * write, so later slots reopen the two.json written by readsAndWritesTheFormat. initTestCase must
 * run before the script folder exists. A FileDialogs object in scope supplies the path an open or
 * save dialog returns, where an empty path acts as cancel, and counts save dialogs in saves.
 */
#include <QtTest>
#include <QDir>
#include <QFile>

#include "helper/LocalScript/LocalScriptManager.h"
#include "helper/utils/Utils.h"
#include "support/FileDialogs.h"

namespace {

QString tmp()
{
    // All paths in these tests hang off this folder.
    return qEnvironmentVariable("VEXO_TEST_TMP");
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // The marker content tells a missing file apart from an empty one, as in the empty-file row of
    // refusesWhatIsNoCollection.
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // QVERIFY here only returns from this helper; the failure is still recorded for the running
    // slot.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// This is the exact compact form the manager writes: keys sorted, and a script without steps
// stored with null data. readsAndWritesTheFormat relies on toJson reproducing it byte for byte.
const QByteArray TwoScripts =
    R"({"scripts":[{"data":[{"code":17,"number":0,"values":[4]},{"code":6,"number":1,"values":[35]}],)"
    R"("note":"n1","title":"First"},{"data":null,"note":"n2","title":"second"}],"title":"Two"})";

} // namespace

class TestLocalScriptManager : public QObject
{
    Q_OBJECT

    LocalScriptManager* m = nullptr;
    // Script folder under the app directory, set in initTestCase.
    QString folder;

    // Opens a file through the manager's own open dialog.
    bool open(const QString& path)
    {
        // d lives only until openFile returns, so the chosen path applies to this one call.
        FileDialogs d;
        d.open = path;
        return m->openFile();
    }

private slots:
    void initTestCase()
    {
        // The app directory is set before the singleton is first fetched, so the manager's folder
        // and default path derive from it.
        QVERIFY(QDir().mkpath(tmp() + "/app"));
        Utils::setAppDirPath(tmp() + "/app");
        folder = tmp() + "/app/datas/script";
        // The folder must not exist yet, so that firstStartCreatesDefaultFile can see init create
        // it.
        QVERIFY(!QDir(folder).exists());
        m = LocalScriptManager::instance();
        QCOMPARE(m->folder(), folder);
        QCOMPARE(m->path(), folder + "/default.json");
        QVERIFY(m->isSaved());
    }

    void firstStartCreatesDefaultFile()
    {
        // init writes a default collection with null scripts.
        QVERIFY(m->init());
        QCOMPARE(readAll(folder + "/default.json"), QByteArray(R"({"scripts":null,"title":"Default collection"})"));
        // The file was not there when init started, so memory stays empty.
        QVERIFY(m->title().isEmpty());
        QVERIFY(m->scripts().isEmpty());

        // The second init finds the file and loads its title.
        QVERIFY(m->init());
        QCOMPARE(m->title(), QString("Default collection"));
        QVERIFY(m->scripts().isEmpty());
    }

    void readsAndWritesTheFormat()
    {
        const QString path = tmp() + "/two.json";
        writeFile(path, TwoScripts);
        QSignalSpy saved(m, &LocalScriptManager::saveChanged);
        QVERIFY(open(path));
        // Opening emits saveChanged once, with true.
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toBool(), true);
        QCOMPARE(m->path(), path);
        QCOMPARE(m->title(), QString("Two"));
        QCOMPARE(m->scripts().size(), 2);
        // Scripts are numbered by position as they are read, since the file stores no numbers.
        QCOMPARE(m->scripts()[0].number(), 0);
        QCOMPARE(m->scripts()[1].number(), 1);
        QCOMPARE(m->scripts()[0].name(), QString("First"));
        QCOMPARE(m->scripts()[0].note(), QString("n1"));
        QCOMPARE(m->scripts()[0].steps().size(), 2);
        QCOMPARE(m->scripts()[0].steps()[1].values(), QList<int>{35});

        std::string text;
        m->toJson(text);
        QCOMPARE(QByteArray::fromStdString(text), TwoScripts);
    }

    void chineseTitleRoundTrips()
    {
        FileDialogs d;
        d.save = tmp() + "/chinese.json";
        m->newFile();
        const QString title = QString::fromUtf8("我的脚本 ✓");
        m->setTitle(title);
        LocalScript* s = m->create();
        s->setName(QString::fromUtf8("打开"));
        QVERIFY(m->write());
        const QByteArray bytes = readAll(d.save);
        QVERIFY(bytes.contains(R"("title":"\u6211\u7684\u811a\u672c \u2713")"));
        for (char c : bytes)
            QVERIFY(uchar(c) < 0x80);

        m->newFile();
        d.open = d.save;
        QVERIFY(m->openFile());
        QCOMPARE(m->title(), title);
        QCOMPARE(m->scripts().at(0).name(), QString::fromUtf8("打开"));
    }

    void createNumbersByPosition()
    {
        m->newFile();
        // In a new file the first script gets 0, and the collection becomes unsaved.
        QCOMPARE(m->create()->number(), 0);
        QVERIFY(!m->isSaved());

        writeFile(tmp() + "/three.json",
                  R"({"scripts":[{"title":"a"},{"title":"b"},{"title":"c"}],"title":"3"})");
        QVERIFY(open(tmp() + "/three.json"));
        QSignalSpy saved(m, &LocalScriptManager::saveChanged);
        // With three scripts loaded, the new one gets 3 and is appended last. saveChanged(false)
        // is emitted once.
        LocalScript* s = m->create();
        QCOMPARE(s->number(), 3);
        QCOMPARE(s, &m->scripts().last());
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toBool(), false);
    }

    void searchIgnoresCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // Matching is a case-insensitive substring test, results keep file order, and empty text
        // matches every script.
        QTest::newRow("AB in xaby") << "AB" << QStringList{"xaby", "ab"};
        QTest::newRow("empty finds all") << "" << QStringList{"xaby", "Other", "ab"};
        QTest::newRow("none") << "zz" << QStringList{};
    }

    void searchIgnoresCase()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        writeFile(tmp() + "/search.json",
                  R"({"scripts":[{"title":"xaby"},{"title":"Other"},{"title":"ab"}],"title":"s"})");
        QVERIFY(open(tmp() + "/search.json"));
        QList<LocalScript> found;
        // found starts with an entry the results do not show, so search replaces the list rather
        // than appending to it.
        found.append(LocalScript(9));
        m->search(text, found);
        QStringList got;
        for (const LocalScript& s : found)
            got << s.name();
        QCOMPARE(got, names);
    }

    void savedFlagThroughEdits()
    {
        FileDialogs d;
        d.save = tmp() + "/flag.json";
        m->newFile();
        QVERIFY(m->isSaved());
        QVERIFY(m->path().isEmpty());
        m->create();
        QVERIFY(!m->isSaved());

        QSignalSpy saved(m, &LocalScriptManager::saveChanged);
        // With no path yet, write asks the save dialog once and adopts the chosen path.
        QVERIFY(m->write());
        QCOMPARE(d.saves, 1);
        QVERIFY(m->isSaved());
        QCOMPARE(saved.last().at(0).toBool(), true);
        QCOMPARE(m->path(), d.save);

        m->setTitle("x");
        QVERIFY(!m->isSaved());
        QVERIFY(m->write());
        QCOMPARE(d.saves, 1); // the path is known now

        // Removing a number nobody has still counts as an edit.
        m->remove(42);
        QVERIFY(!m->isSaved());
        // The flag is reset so the setScript checks start from saved.
        m->setSaved(true);

        // setScript marks unsaved only when a script matches.
        LocalScript stranger(7);
        // No script here is numbered 7, so nothing changes and the flag stays saved.
        m->setScript(stranger);
        QVERIFY(m->isSaved());
        LocalScript copy = m->scripts().at(0);
        copy.setNote("changed");
        // The copy carries the first script's number, so it replaces that script and marks the
        // collection unsaved.
        m->setScript(copy);
        QVERIFY(!m->isSaved());
        QCOMPARE(m->scripts().at(0).note(), QString("changed"));
    }

    void editsOfLoadedScriptsAreAnnounced()
    {
        QVERIFY(open(tmp() + "/two.json"));
        QSignalSpy saved(m, &LocalScriptManager::saveChanged);
        // script(1) returns a pointer into the loaded list. Editing through it emits
        // saveChanged(false) but leaves isSaved true.
        m->script(1)->setName("renamed");
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toBool(), false);
        QVERIFY(m->isSaved()); // the flag itself is the pages' business
    }

    void failedWriteStaysUnsaved()
    {
        FileDialogs d;
        d.save = tmp() + "/no/such/folder/x.json";
        m->newFile();
        m->create();
        QSignalSpy saved(m, &LocalScriptManager::saveChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not saved"));
        // A folder that does not exist makes write fail with a "not saved" warning. The flag, the
        // signal count and the empty path all stay as before.
        QVERIFY(!m->write());
        QVERIFY(!m->isSaved());
        QCOMPARE(saved.count(), 0);
        QVERIFY(!QFile::exists(d.save));
        QVERIFY(m->path().isEmpty());

        // Cancelling the save dialog writes nothing either.
        d.save.clear();
        // An empty save path acts as a cancelled dialog, so write fails and the flag stays
        // unsaved.
        QVERIFY(!m->write());
        QVERIFY(!m->isSaved());
    }

    void cancelledOpenChangesNothing()
    {
        QVERIFY(open(tmp() + "/two.json"));
        m->create();
        QSignalSpy saved(m, &LocalScriptManager::saveChanged);
        // An empty open path acts as a cancelled dialog. The path, the three scripts including the
        // new unsaved one, and the flag are all kept, with no signal.
        QVERIFY(!open(QString()));
        QCOMPARE(m->path(), tmp() + "/two.json");
        QCOMPARE(m->scripts().size(), 3);
        QVERIFY(!m->isSaved());
        QCOMPARE(saved.count(), 0);
    }

    void removeRenumbers()
    {
        writeFile(tmp() + "/four.json",
                  R"({"scripts":[{"title":"a"},{"title":"b"},{"title":"c"},{"title":"d"}],"title":"4"})");
        QVERIFY(open(tmp() + "/four.json"));
        // Removing number 1 drops "b" and renumbers the rest, so script(2) now finds "d" and
        // create continues at 3.
        m->remove(1);
        QCOMPARE(m->scripts().size(), 3);
        QStringList names;
        for (int i = 0; i < m->scripts().size(); ++i) {
            QCOMPARE(m->scripts()[i].number(), i);
            names << m->scripts()[i].name();
        }
        QCOMPARE(names, (QStringList{"a", "c", "d"}));
        QCOMPARE(m->script(2)->name(), QString("d"));
        QCOMPARE(m->create()->number(), 3);
    }

    void refusesWhatIsNoCollection_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("not json") << QByteArray("scripts: none");
        QTest::newRow("array root") << QByteArray("[]");
        QTest::newRow("number root") << QByteArray("12");
        // Each row must be refused as a whole rather than partly read.
        QTest::newRow("cut short") << QByteArray(R"({"scripts":[{"title":"a"})");
        QTest::newRow("scripts without a comma") << QByteArray("{\"scripts\":[{\"title\":\"a\"} {\"title\":\"b\"}],\"title\":\"t\"}");
        QTest::newRow("a script left open") << QByteArray("{\"scripts\":[{\"title\":\"a\",\"data\":[}],\"title\":\"t\"}");
    }

    void refusesWhatIsNoCollection()
    {
        QFETCH(QByteArray, content);
        QVERIFY(open(tmp() + "/two.json"));
        const QString bad = tmp() + "/bad.json";
        writeFile(bad, content);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
        // A refused open keeps the previous collection and path, and leaves the bad file's bytes
        // as they were.
        QVERIFY(!open(bad));
        QCOMPARE(m->path(), tmp() + "/two.json");
        QCOMPARE(m->title(), QString("Two"));
        QCOMPARE(m->scripts().size(), 2);
        QCOMPARE(readAll(bad), content);
    }

    // The open file went bad behind our back: keep what is in memory and
    // never write over that file without asking.
    void refusedOnReloadForgetsThePath()
    {
        const QString path = tmp() + "/reload.json";
        writeFile(path, TwoScripts);
        QVERIFY(open(path));
        writeFile(path, "garbage");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
        // init rereads the current path. On refusal it clears the path but keeps the two scripts
        // in memory.
        QVERIFY(!m->init());
        QVERIFY(m->path().isEmpty());
        QCOMPARE(m->scripts().size(), 2);

        FileDialogs d;
        d.save = tmp() + "/elsewhere.json";
        // Without a path the write goes through the save dialog, so the garbage file is never
        // overwritten.
        QVERIFY(m->write());
        QCOMPARE(d.saves, 1);
        QCOMPARE(readAll(path), QByteArray("garbage"));
    }

    void malformedPartsReadSafely_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("scripts");
        QTest::newRow("no keys") << QByteArray("{}") << "" << 0;
        // A title that is not a string reads as empty.
        QTest::newRow("title not a string") << QByteArray(R"({"title":5,"scripts":null})") << "" << 0;
        QTest::newRow("scripts an object") << QByteArray(R"({"title":"t","scripts":{"a":1}})") << "t" << 0;
        QTest::newRow("scripts a string") << QByteArray(R"({"title":"t","scripts":"x"})") << "t" << 0;
        // All six array elements become scripts, even the number, string, null and array.
        // Wrong-typed titles, notes, data and step fields are tolerated rather than refused.
        QTest::newRow("odd elements")
            << QByteArray(R"({"title":"t","scripts":[1,"x",null,[],{"title":[1],"note":{},"data":"s"},)"
                          R"({"data":[1,"a",{"code":"x","values":{"a":1}},{"code":6,"values":[1,"b",2.5]}]}]})")
            << "t" << 6;
    }

    void malformedPartsReadSafely()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        QFETCH(int, scripts);
        const QString path = tmp() + "/odd.json";
        writeFile(path, content);
        QVERIFY(open(path));
        QCOMPARE(m->title(), title);
        QCOMPARE(m->scripts().size(), scripts);
        // Numbers follow positions whatever the elements were.
        for (int i = 0; i < m->scripts().size(); ++i)
            QCOMPARE(m->scripts()[i].number(), i);
        std::string text;
        m->toJson(text); // and it can be written again
        QVERIFY(!text.empty());
    }

    // Scripts are read one by one from where the file's text puts them:
    // texts holding brackets, quotes and blanks, keys that come twice and
    // comments must read exactly as the whole file would.
    void scriptsReadAsTheWholeFileReads_data()
    {
        // ' stands for " in the texts below.
        auto json = [](const char* text) { return QByteArray(text).replace('\'', '"'); };
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("brackets and quotes in texts")
            << json("{'title':'t]}','scripts':[{'title':'a\\']},{','note':'[{','data':[{'code':6,'values':[1]}]},{'title':'b'}]}")
            << "t]}" << QStringList{ "a\"]},{", "b" };
        QTest::newRow("a backslash last") << json("{'scripts':[{'title':'a\\\\'},{'title':'b'}],'title':'t'}") << "t"
                                          << QStringList{ "a\\", "b" };
        QTest::newRow("blanks everywhere")
            << json(" {\n 'scripts' :\t[ {'title':'a'} ,\r\n{'title':'b'} ] , 'title' : 't' } ") << "t" << QStringList{ "a", "b" };
        // With a key given twice, the later list wins, as a whole-file parse would give.
        QTest::newRow("scripts twice: the last")
            << json("{'scripts':[{'title':'a'}],'scripts':[{'title':'b'},{'title':'c'}],'title':'t'}") << "t"
            << QStringList{ "b", "c" };
        // The escaped spelling counts as the same key, so the later list again wins.
        QTest::newRow("scripts twice, once escaped")
            << json("{'scripts':[{'title':'a'}],'scr\\u0069pts':[{'title':'b'}],'title':'t'}") << "t" << QStringList{ "b" };
        QTest::newRow("a comment between scripts")
            << json("{'scripts':[{'title':'a'} /* x */,{'title':'b'}],'title':'t'}") << "t" << QStringList{ "a", "b" };
        QTest::newRow("empty list") << json("{'scripts':[ ],'title':'t'}") << "t" << QStringList{};
    }
    void scriptsReadAsTheWholeFileReads()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        QFETCH(QStringList, names);
        const QString path = tmp() + "/shapes.json";
        writeFile(path, content);
        QVERIFY(open(path));
        QCOMPARE(m->title(), title);
        QStringList read;
        for (const LocalScript& script : m->scripts())
            read << script.name();
        QCOMPARE(read, names);
        for (int i = 0; i < m->scripts().size(); ++i)
            QCOMPARE(m->scripts()[i].number(), i);
        // Only this row has a note and steps worth checking.
        if (QTest::currentDataTag() == QByteArray("brackets and quotes in texts")) {
            QCOMPARE(m->scripts()[0].note(), QString("[{"));
            QCOMPARE(m->scripts()[0].steps().size(), 1);
            QCOMPARE(m->scripts()[0].steps()[0].values(), QList<int>{ 1 });
        }
    }

    void unreadableDefaultFolderFailsInit()
    {
        // A file where the folder should be: the default cannot be created.
        m->newFile();
        // With no path set, init falls back to the default file in folder.
        QVERIFY(m->path().isEmpty());
        // Replacing the folder with a plain file makes creating the default fail.
        QVERIFY(QDir(folder).removeRecursively());
        writeFile(folder, "in the way");
        QVERIFY(!m->init());
        // The blocking file is removed so the folder can be created again afterwards.
        QFile::remove(folder);
    }
};

QTEST_MAIN(TestLocalScriptManager)
#include "tst_localscriptmanager.moc"
