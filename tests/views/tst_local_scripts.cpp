/*
 * Qt Test cases for the local script pages, driven against the LocalScriptManager singleton. They
 * cover the list page (LocalScriptManage), the step editor (LocalScriptEdit), the LocalScriptView
 * that stacks the two, the SelectLocalScript chooser, and the unsaved-changes guard of
 * AppOptionsDialog. Before each test, init writes the three-script fixture under the VEXO_TEST_TMP
 * folder and opens it as the saved current file, so every test starts from the same collection.
 * Modal dialogs and message boxes are answered ahead of time with viewtest helpers, and cleanup
 * drops any answers left unused. A FileDialogs object decides what file dialogs return while it
 * lives, and FileSizeLimit caps writes while it is in scope.
 */
#include <QtTest>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>

#include "ViewTestUtil.h"
#include "component/FormModule/FormGroup.h"
#include "component/FormModule/OptionGroupDialog.h"
#include "component/Icon.h"
#include "component/Paginator.h"
#include "component/RangeDialog.h"
#include "component/SelectLocalScript.h"
#include "component/StringEditDialog.h"
#include "helper/LocalScript/LocalScriptManager.h"
#include "helper/doc/DocHelper.h"
#include "helper/manager/VexoDevice.h"
#include "helper/utils/Utils.h"
#include "support/FileDialogs.h"
#include "support/FileSizeLimit.h"
#include "view/AppOptionsDialog.h"
#include "view/LocalScriptEdit.h"
#include "view/LocalScriptView.h"

using namespace viewtest;

using Actions = QList<QPair<int, int>>;

namespace {

// The scratch folder comes from the environment; every file these tests write is built under it.
QString tmp()
{
    return qEnvironmentVariable("VEXO_TEST_TMP");
}

// QVERIFY in a void helper returns only from the helper, so a failed open is recorded while the
// caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns a marker instead of empty bytes when the file cannot be opened. A missing file therefore
// never equals an empty expected content.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Three scripts; the second has ten steps with codes 10..19.
QByteArray collection(const QString& title = QStringLiteral("Coll"))
{
    QByteArray steps;
    // Step i has code 10 + i, number i and the single value i; the fourth step, for example, is
    // {"code":13,"number":3,"values":[3]}.
    for (int i = 0; i < 10; ++i)
        steps += (i ? "," : "") + QByteArray(R"({"code":)") + QByteArray::number(10 + i)
            + R"(,"number":)" + QByteArray::number(i) + R"(,"values":[)" + QByteArray::number(i) + "]}";
    // The first and third scripts have null data. The title is spliced in raw, so it must not need
    // JSON escaping.
    return R"({"scripts":[{"data":null,"note":"n0","title":"alpha"},{"data":[)" + steps
        + R"(],"note":"n1","title":"xAby"},{"data":null,"note":"n2","title":"gamma"}],"title":")"
        + title.toUtf8() + R"("})";
}

// Reads only the rows currently listed, that is, after any search filter and for the current page.
QStringList rowTitles(LocalScriptManage* page)
{
    QStringList titles;
    for (int i = 0; i < page->list()->count(); ++i)
        titles << page->row(i)->title();
    return titles;
}

QList<int> codes(const Vexo::Script& script)
{
    QList<int> list;
    for (const Vexo::ScriptStep& step : script.steps())
        list << step.code();
    return list;
}

// Everything of a script the editor can change.
QString describe(const LocalScript& script)
{
    QStringList parts{ script.name(), script.note() };
    for (const Vexo::ScriptStep& step : script.steps()) {
        QStringList values;
        for (int value : step.values())
            values << QString::number(value);
        // Each step becomes number:code[values], for example 3:13[3], and parts are joined with
        // '|'. Any change to the name, note, step order, codes or values therefore changes the
        // string.
        parts << QStringLiteral("%1:%2[%3]").arg(step.number()).arg(step.code()).arg(values.join(','));
    }
    return parts.join('|');
}

// A step row's context action; the editor runs it once back in the loop.
void trigger(LocalScriptEdit* edit, int row, ScriptStep::Trigger type)
{
    // If the row is missing, QVERIFY fails and leaves the helper before the action is
    // dereferenced.
    QVERIFY(edit->row(row));
    edit->row(row)->action(type)->trigger();
    QCoreApplication::processEvents();
}

void answerText(const QString& text)
{
    // Arranges that the next StringEditDialog to appear gets its line edit filled with text and
    // its OK clicked.
    whenModal("StringEditDialog", [text](QWidget* w) {
        static_cast<StringEditDialog*>(w)->lineEdit()->setText(text);
        clickOk(w);
    });
}

} // namespace

class TestLocalScripts : public QObject
{
    Q_OBJECT

    LocalScriptManager* m = LocalScriptManager::instance();
    // The fixture file, set once in initTestCase and rewritten by each openFixture call.
    QString path;

    // Opens the fixture collection as the user's current file, saved.
    void openFixture(const QByteArray& text = collection())
    {
        writeFile(path, text);
        FileDialogs d;
        d.open = path;
        // openFile takes the path from the live FileDialogs object, so d must outlive this call.
        QVERIFY(m->openFile());
        QVERIFY(m->isSaved());
    }

private slots:
    void initTestCase()
    {
        // Points the application folder into the scratch area, creating it first.
        QVERIFY(QDir().mkpath(tmp() + "/app"));
        Utils::setAppDirPath(tmp() + "/app");
        path = tmp() + "/coll.json";
        // The step rows name their modes from the descriptors of a device.
        DocHelper::instance()->init(2);
    }

    // Reopening the fixture before each test replaces whatever a previous test left in the
    // singleton.
    void init() { openFixture(); }
    // Answers a test armed but never used are dropped, so they cannot answer a dialog in the next
    // test.
    void cleanup() { dropPendingAnswers(); }

    void searchMatchesWithoutCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("empty lists all") << "" << QStringList{ "alpha", "xAby", "gamma" };
        QTest::newRow("ab finds xAby") << "ab" << QStringList{ "xAby" };
        // Leading and trailing blanks are ignored and case is folded, so "  AB " finds only xAby.
        QTest::newRow("blanks folded") << "  AB " << QStringList{ "xAby" };
        QTest::newRow("nothing") << "zz" << QStringList{};
    }
    void searchMatchesWithoutCase()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, titles);
        LocalScriptManage page;
        QCOMPARE(page.titleLabel()->text(), QString("Coll"));
        page.searchEdit()->setText(text);
        // Return in the search edit runs the search; the other tests call search() directly.
        QTest::keyClick(page.searchEdit(), Qt::Key_Return);
        QCOMPARE(rowTitles(&page), titles);
    }

    void addingWhileSearchingSearchesAgain()
    {
        LocalScriptManage page;
        QVERIFY(!page.saveIcon()->isEnabled());
        page.searchEdit()->setText("ga");
        // With the filter active, the newly added script is not listed, because its default title
        // does not match "ga". The collection still grows to four.
        page.search();
        page.addIcon()->click();
        QCOMPARE(m->scripts().size(), 4);
        QCOMPARE(rowTitles(&page), QStringList{ "gamma" });
        // Adding is what first enables the save icon, which starts disabled on a freshly opened
        // file.
        QVERIFY(page.saveIcon()->isEnabled());

        page.searchEdit()->clear();
        page.search();
        QCOMPARE(page.list()->count(), 4);
        page.addIcon()->click();
        QCOMPARE(page.list()->count(), 5);
        QCOMPARE(page.row(4)->title(), Translator::translate("未命名"));
        QCOMPARE(page.row(4)->note(), Translator::translate("这是一个脚本备注"));
    }

    void deleteTakesEffectAtOnce()
    {
        LocalScriptManage page;
        page.row(0)->deleteIcon()->click();
        // QTRY_COMPARE polls, because the list reaches its new state after the click has returned.
        QTRY_COMPARE(rowTitles(&page), (QStringList{ "xAby", "gamma" }));
        QCOMPARE(m->scripts().size(), 2);
        QVERIFY(!m->isSaved());
        QVERIFY(page.saveIcon()->isEnabled());

        // The rows carry the scripts' new numbers: editing the first row now
        // opens xAby, not the script that was removed.
        QSignalSpy edit(&page, &LocalScriptManage::editScript);
        page.row(0)->editIcon()->click();
        QCOMPARE(edit.count(), 1);
        QCOMPARE(m->script(edit.at(0).at(0).toInt())->name(), QString("xAby"));
    }

    void fileActionsAskOnlyWithUnsavedChanges_data()
    {
        // openAction chooses the open icon over the new icon. unsaved adds a script first. accept
        // is the answer to the question, asked says whether a question appears at all, and
        // replaced says whether the collection is swapped.
        QTest::addColumn<bool>("openAction");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("new, saved") << false << false << true << false << true;
        QTest::newRow("new, unsaved, declined") << false << true << false << true << false;
        QTest::newRow("new, unsaved, accepted") << false << true << true << true << true;
        QTest::newRow("open, saved") << true << false << true << false << true;
        QTest::newRow("open, unsaved, declined") << true << true << false << true << false;
        QTest::newRow("open, unsaved, accepted") << true << true << true << true << true;
    }
    void fileActionsAskOnlyWithUnsavedChanges()
    {
        QFETCH(bool, openAction);
        QFETCH(bool, unsaved);
        QFETCH(bool, accept);
        QFETCH(bool, asked);
        QFETCH(bool, replaced);
        const QString other = tmp() + "/other.json";
        writeFile(other, collection("Other"));
        LocalScriptManage page;
        // Adding a script is what makes the collection unsaved here.
        if (unsaved)
            page.addIcon()->click();
        const int before = m->scripts().size();

        FileDialogs d;
        d.open = other;
        QString question;
        // A box answer is armed only when a question is expected, so otherwise question stays
        // empty.
        if (asked)
            answerBox(&question, accept);
        (openAction ? page.openIcon() : page.newIcon())->click();
        QCOMPARE(question, asked ? Translator::translate("未保存，是否继续？") : QString());
        if (!replaced) {
            QCOMPARE(m->scripts().size(), before);
            QCOMPARE(page.list()->count(), before);
            // Declining stops before any file dialog opens.
            QCOMPARE(d.opens, 0);
            return;
        }
        QCOMPARE(page.titleLabel()->text(), openAction ? QString("Other") : Translator::translate("未命名"));
        // A new collection lists nothing; the opened file lists its three scripts.
        QCOMPARE(page.list()->count(), openAction ? 3 : 0);
        // Nothing of the collection now shown waits to be saved.
        QVERIFY(m->isSaved());
        QVERIFY(!page.saveIcon()->isEnabled());
    }

    // A large collection gets rows for one page only, whatever the user
    // does next: search, page, delete, add.
    void largeCollectionIsListedByPage()
    {
        QByteArray scripts;
        for (int i = 0; i < 1000; ++i)
            scripts += (i ? "," : "") + QByteArray("{\"data\":null,\"note\":\"n\",\"title\":\"s") + QByteArray::number(i) + "\"}";
        openFixture(R"({"scripts":[)" + scripts + R"(],"title":"Big"})");
        LocalScriptManage page;
        page.resize(900, 600);
        page.show();
        auto* pages = page.findChild<Paginator*>();
        QVERIFY(pages);
        const int size = pages->pageSize();
        // A page holds at most 100 scripts, so 1000 scripts span several pages.
        QVERIFY(size <= 100);
        auto rowWidgets = [&page] { return page.list()->findChildren<LocalScriptWidget*>().size(); };
        QCOMPARE(page.list()->count(), size);
        QCOMPARE(rowWidgets(), size);
        // Ceiling division: a page size of 50, for example, gives 20 pages.
        QCOMPARE(pages->pageCount(), (1000 + size - 1) / size);

        // The next page shows the next scripts in the rows already there.
        pages->nextIcon()->click();
        QCOMPARE(page.row(0)->title(), QStringLiteral("s%1").arg(size));
        // qWait also delivers deferred deletions, so any row widget scheduled for deletion is gone
        // before the count.
        QTest::qWait(0);
        QCOMPARE(rowWidgets(), size);

        // Deleting keeps the user on this page; the rows carry the numbers
        // the scripts have now.
        page.row(0)->deleteIcon()->click();
        QTRY_COMPARE(m->scripts().size(), 999);
        // Page indexes start at 1, so after one next the user is on page 2, and stays there after
        // the delete.
        QCOMPARE(pages->index(), 2);
        QCOMPARE(page.row(0)->title(), QStringLiteral("s%1").arg(size + 1));
        QSignalSpy edit(&page, &LocalScriptManage::editScript);
        page.row(0)->editIcon()->click();
        QCOMPARE(m->script(edit.at(0).at(0).toInt())->name(), QStringLiteral("s%1").arg(size + 1));

        // A search lists its matches from the first page.
        page.searchEdit()->setText("s99");
        QTest::keyClick(page.searchEdit(), Qt::Key_Return);
        QCOMPARE(rowTitles(&page).mid(0, 2), (QStringList{ "s99", "s990" }));
        // "s99" matches s99 and s990 to s999 as substrings: 11 rows, listed from page 1.
        QCOMPARE(page.list()->count(), 11);
        QCOMPARE(pages->index(), 1);

        // A new script shows on the last page, where it is.
        page.searchEdit()->clear();
        QTest::keyClick(page.searchEdit(), Qt::Key_Return);
        page.addIcon()->click();
        // After the add, the current page is the last page, which holds the new script as its last
        // row.
        QCOMPARE(pages->index(), pages->pageCount());
        QCOMPARE(page.row(page.list()->count() - 1)->title(), Translator::translate("未命名"));
        QTest::qWait(0);
        QVERIFY(rowWidgets() <= size);
    }

    // The new script goes to the end of the collection, and the user sees
    // it there, also when it starts a page of its own. The user is on the
    // first page when adding.
    void addedScriptIsShownOnItsPage_data()
    {
        QTest::addColumn<int>("pagesBefore");
        QTest::addColumn<int>("leftOver");
        QTest::addColumn<int>("page");
        // count = pagesBefore × size + leftOver, and the new script is appended as script count +
        // 1. An exactly full page therefore pushes it onto a page of its own.
        QTest::newRow("empty collection") << 0 << 0 << 1;
        QTest::newRow("one page, room left") << 0 << 7 << 1;
        QTest::newRow("one page, exactly full") << 1 << 0 << 2;
        QTest::newRow("two pages, exactly full") << 2 << 0 << 3;
        QTest::newRow("two pages and one script") << 2 << 1 << 3;
    }
    void addedScriptIsShownOnItsPage()
    {
        QFETCH(int, pagesBefore);
        QFETCH(int, leftOver);
        QFETCH(int, page);
        // A default Paginator gives the page size without any page to ask, so count can be
        // computed before the collection exists.
        const int size = Paginator().pageSize();
        const int count = pagesBefore * size + leftOver;
        QByteArray scripts;
        for (int i = 0; i < count; ++i)
            scripts += (i ? "," : "") + QByteArray("{\"data\":null,\"note\":\"n\",\"title\":\"s") + QByteArray::number(i) + "\"}";
        openFixture(R"({"scripts":[)" + scripts + R"(],"title":"Paged"})");
        LocalScriptManage manage;
        auto* pages = manage.findChild<Paginator*>();
        QCOMPARE(pages->pageSize(), size);
        QCOMPARE(pages->index(), 1);

        manage.addIcon()->click();
        QCOMPARE(m->scripts().size(), count + 1);
        QCOMPARE(pages->index(), page);
        QCOMPARE(pages->pageCount(), page);
        const QStringList titles = rowTitles(&manage);
        // Rows on the last page = count + 1 − (page − 1) × size. With two full pages plus one
        // script, that is 2size + 2 − 2size = 2 rows.
        QCOMPARE(titles.size(), count + 1 - (page - 1) * size);
        QCOMPARE(titles.last(), Translator::translate("未命名"));
        if (titles.size() > 1)
            QCOMPARE(titles.at(titles.size() - 2), QStringLiteral("s%1").arg(count - 1));
    }

    void cancelledOpenChangesNothing()
    {
        LocalScriptManage page;
        // FileDialogs is created but its open answer is not set: cancelled. The dialog must still
        // be asked exactly once.
        FileDialogs d; // open answers "": cancelled
        page.openIcon()->click();
        QCOMPARE(d.opens, 1);
        QCOMPARE(m->path(), path);
        QCOMPARE(page.list()->count(), 3);
    }

    void failedSaveIsShown()
    {
        LocalScriptManage page;
        page.addIcon()->click();
        // A folder in place of the file: the write cannot succeed.
        QFile::remove(path);
        // A folder now stands at the collection's path, so writing the file there fails.
        QVERIFY(QDir().mkpath(path));
        QString text;
        answerBox(&text);
        page.saveIcon()->click();
        QCOMPARE(text, Translator::translate("保存失败"));
        QVERIFY(!m->isSaved());
        // After a failed save, the collection stays unsaved and save stays available for another
        // try.
        QVERIFY(page.saveIcon()->isEnabled());
        QVERIFY(QDir(path).removeRecursively());
    }

    // The disk fills while an 11.5 KB collection is saved over a small one.
    void saveOntoFullDiskKeepsTheFile()
    {
        const QByteArray old = R"({"scripts":[{"data":null,"note":"keep me","title":"old script"}],"title":"Old"})";
        openFixture(old);
        LocalScriptManage page;
        // Adds scripts until the collection's JSON exceeds 11500 bytes, well over the 4096 byte
        // limit set below.
        while (true) {
            std::string text;
            m->toJson(text);
            if (text.size() > 11500)
                break;
            page.addIcon()->click();
        }
        QVERIFY(page.saveIcon()->isEnabled());

        QString text;
        {
            // The limit holds only inside this block, and ends when full goes out of scope.
            FileSizeLimit full(4096);
            QVERIFY(full.active());
            answerBox(&text);
            page.saveIcon()->click();
        }
        QCOMPARE(text, Translator::translate("保存失败"));
        // The old file keeps its bytes, and no other file whose name starts with coll.json is left
        // beside it, hidden ones included.
        QCOMPARE(readFile(path), old);
        QCOMPARE(QDir(tmp()).entryList({ "coll.json*" }, QDir::Files | QDir::Hidden), QStringList{ "coll.json" });
        QVERIFY(!m->isSaved());
        QVERIFY(page.saveIcon()->isEnabled());

        // With room again the same click saves it.
        page.saveIcon()->click();
        QVERIFY(m->isSaved());
        QVERIFY(readFile(path).size() > 11500);
    }

    // A file action that fails says so and leaves everything as it was.
    void failuresAreShown_data()
    {
        QTest::addColumn<QString>("action");
        // An empty content means a folder is created at the chosen path instead of a file.
        QTest::addColumn<QByteArray>("content"); // of the chosen file; empty: a folder stands there
        QTest::addColumn<QString>("message");
        const QString unreadable = QStringLiteral("无法打开：文件不是可读的本地脚本文件");
        QTest::newRow("open, cut JSON") << "open" << QByteArray("{\"scripts\":[{\"da") << unreadable;
        QTest::newRow("open, not an object") << "open" << QByteArray("[1,2]") << unreadable;
        QTest::newRow("open, a folder") << "open" << QByteArray() << unreadable;
        QTest::newRow("chooser open, cut JSON") << "choose" << QByteArray("{") << unreadable;
        QTest::newRow("import, an object") << "import" << QByteArray(R"({"code":5})")
                                           << QStringLiteral("无法导入：文件不是有效的步骤列表");
        QTest::newRow("import, a folder") << "import" << QByteArray() << QStringLiteral("无法导入：文件无法读取");
        QTest::newRow("export, onto a folder") << "export" << QByteArray() << QStringLiteral("导出失败：文件无法写入");
    }
    void failuresAreShown()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString chosen = tmp() + "/chosen.json";
        QFile::remove(chosen);
        // Removes whatever the previous row left at the chosen path, whether file or folder.
        QDir(chosen).removeRecursively();
        if (content.isEmpty())
            QVERIFY(QDir().mkpath(chosen));
        else
            writeFile(chosen, content);
        const QByteArray before = readFile(path);

        LocalScriptView view;
        LocalScriptManage* page = view.managePage();
        LocalScriptEdit* edit = view.editPage();
        FileDialogs d;
        d.open = d.save = chosen;
        QString text;
        answerBox(&text);
        if (action == "open") {
            page->openIcon()->click();
        } else if (action == "choose") {
            SelectLocalScript chooser;
            for (Icon* icon : chooser.findChildren<Icon*>()) {
                // Clicks every Icon on the chooser whose glyph is 0xF07C.
                if (icon->glyph() == 0xF07C)
                    icon->click();
            }
            QCOMPARE(chooser.list()->count(), 3);
        } else {
            page->row(1)->editIcon()->click();
            (action == "import" ? edit->importIcon() : edit->exportIcon())->click();
            // A failed import or export leaves the editor's copy of xAby untouched and counts no
            // unsaved edit.
            QCOMPARE(codes(edit->script()), (QList<int>{ 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 }));
            QVERIFY(!view.hasUnsavedEdits());
        }
        QCOMPARE(text, Translator::translate(message));
        QCOMPARE(m->path(), path);
        QCOMPARE(m->title(), QString("Coll"));
        QCOMPARE(m->scripts().size(), 3);
        QVERIFY(m->isSaved());
        QCOMPARE(page->list()->count(), 3);
        // Neither the collection file nor the chosen file is changed by a failure.
        QCOMPARE(readFile(path), before);
        if (content.isEmpty())
            QVERIFY(QFileInfo(chosen).isDir());
        else
            QCOMPARE(readFile(chosen), content);
        QDir(chosen).removeRecursively();
    }

    // The default collection as the first use finds it. One it cannot read
    // is told once, named, the first time the page shows, and stays as it
    // is; the page is empty.
    void unreadableDefaultIsToldOnce_data()
    {
        QTest::addColumn<QByteArray>("content");
        // refused expects the read to fail and the user to be told. title is what the list page
        // then shows.
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("title");
        QTest::newRow("not JSON") << QByteArray("scripts: none") << true << "";
        QTest::newRow("a JSON array") << QByteArray(R"([{"title":"a"}])") << true << "";
        QTest::newRow("empty file") << QByteArray() << true << "";
        QTest::newRow("cut short") << QByteArray(R"({"scripts":[{"title":"a"})") << true << "";
        // Read as the open button reads them: nothing to tell.
        QTest::newRow("members of the wrong type") << QByteArray(R"({"title":5,"scripts":"x"})") << false << "";
        QTest::newRow("the first default") << QByteArray(R"({"scripts":null,"title":"Default collection"})") << false
                                           << "Default collection";
    }
    void unreadableDefaultIsToldOnce()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, refused);
        QFETCH(QString, title);
        const QString file = m->defaultFilePath();
        // Nothing is pending from an earlier read, so any refusal reported later comes from this
        // row.
        QVERIFY(m->takeRefusedFile().isEmpty());
        // As at start: nothing in memory, the default the current file; then
        // it is read.
        QVERIFY(QDir().mkpath(m->folder()));
        {
            // The default is first opened as a valid "{}", which makes it the current file. It is
            // then overwritten with the row's content before init reads it.
            writeFile(file, "{}");
            FileDialogs d;
            d.open = file;
            QVERIFY(m->openFile());
        }
        writeFile(file, content);
        if (refused)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
        // init returns true only when the default was read.
        QCOMPARE(m->init(), !refused);

        QStringList texts;
        // Records the text of every box shown from here on, across both views.
        answerEveryBox(&texts);
        {
            LocalScriptView view;
            QCoreApplication::processEvents();
            // Building the view alone must not show anything.
            QCOMPARE(texts, QStringList()); // not while it is being built
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QCoreApplication::processEvents();
            QCOMPARE(view.managePage()->list()->count(), 0);
            QCOMPARE(view.managePage()->titleLabel()->text(), title);
            // Shown again, and on the next opening of the preferences.
            view.hide();
            view.show();
            QCoreApplication::processEvents();
        }
        {
            LocalScriptView again;
            again.show();
            QVERIFY(QTest::qWaitForWindowExposed(&again));
            QCoreApplication::processEvents();
        }
        // A refusal is told exactly once, even across a hide, a show and a second view. The text
        // is the translated message, a newline, and the native path of the file.
        const QStringList told = refused
            ? QStringList{ Translator::translate("无法打开：文件不是可读的本地脚本文件") + '\n'
                           + QDir::toNativeSeparators(file) }
            : QStringList{};
        QCOMPARE(texts, told);
        // A refused default is no longer the current file, and its bytes stay on disk.
        QCOMPARE(m->path(), refused ? QString() : file);
        QCOMPARE(readFile(file), content);
        QFile::remove(file);
    }

    void anEmptyCollectionIsNotReadAgain()
    {
        FileDialogs d;
        d.save = path;
        // A new collection is started and retitled but never saved.
        m->newFile();
        m->setTitle("Fresh");
        { LocalScriptManage page; QCOMPARE(page.titleLabel()->text(), QString("Fresh")); }
        { SelectLocalScript chooser; }
        QCOMPARE(m->title(), QString("Fresh"));
        QVERIFY(!m->isSaved());
    }

    void backWithoutChangeEnablesSave()
    {
        LocalScriptView view;
        // Opens the second script in the editor, page 1 of the stack.
        view.managePage()->row(1)->editIcon()->click();
        QCOMPARE(view.stack()->currentIndex(), 1);
        QCOMPARE(view.editPage()->nameLabel()->text(), QString("xAby"));
        QCOMPARE(view.editPage()->stepList()->count(), 10);
        QVERIFY(!view.hasUnsavedEdits());
        view.editPage()->backIcon()->click();
        QCOMPARE(view.stack()->currentIndex(), 0);
        // Going back, even with no change made, leaves the collection unsaved and enables save.
        QVERIFY(!m->isSaved());
        QVERIFY(view.managePage()->saveIcon()->isEnabled());
    }

    // Each action on the second script (ten steps, codes 10..19), then back:
    // what the collection holds.
    void stepActions_data()
    {
        // Each pair is a zero-based row and a ScriptStep::Trigger value; per the row names, 0
        // copies, 1 pastes, 2 and 3 insert before and after, and 6 deletes.
        QTest::addColumn<Actions>("actions"); // (row, trigger)
        QTest::addColumn<QList<int>>("expected");
        using A = Actions;
        QTest::newRow("copy 2 paste 6") << A{ { 1, 0 }, { 5, 1 } } << QList<int>{ 10, 11, 12, 13, 14, 11, 16, 17, 18, 19 };
        QTest::newRow("paste without copy") << A{ { 5, 1 } } << QList<int>{ 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 };
        // An inserted step has code 1.
        QTest::newRow("insert before 1") << A{ { 0, 2 } } << QList<int>{ 1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 };
        QTest::newRow("insert after last") << A{ { 9, 3 } } << QList<int>{ 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 1 };
        QTest::newRow("delete 3") << A{ { 2, 6 } } << QList<int>{ 10, 11, 13, 14, 15, 16, 17, 18, 19 };
    }
    void stepActions()
    {
        QFETCH(Actions, actions);
        QFETCH(QList<int>, expected);
        LocalScriptView view;
        LocalScriptEdit* edit = view.editPage();
        view.managePage()->row(1)->editIcon()->click();
        for (const auto& action : actions)
            edit->onStepTriggered(action.first, ScriptStep::Trigger(action.second));
        QCOMPARE(codes(edit->script()), expected);
        QCOMPARE(edit->stepList()->count(), expected.size());
        // After every action, step numbers run 0 to n − 1 by position.
        for (int i = 0; i < edit->script().steps().size(); ++i)
            QCOMPARE(edit->script().steps().at(i).number(), i);
        // The pasted step keeps its own number and takes the copied values.
        if (QTest::currentDataTag() == QByteArray("copy 2 paste 6"))
            QCOMPARE(edit->script().steps().at(5).values(), QList<int>{ 1 });
        edit->backIcon()->click();
        // Back writes the editor's copy into the collection's second script.
        QCOMPARE(codes(*m->script(1)), expected);
    }

    // Every way the editor changes the script it holds, on the second script
    // (ten steps): the change must count as unsaved, so that closing the
    // preferences asks before it drops the editor's copy.
    void everyEditAsksBeforeClosing_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : { "step dialog", "rename", "note", "clear", "add", "paste", "insert before",
                                 "insert after", "fragment", "delete", "delete range", "import" })
            QTest::newRow(how) << QString(how);
    }
    void everyEditAsksBeforeClosing()
    {
        QFETCH(QString, how);
        Json::Value device(Json::objectValue);
        device["product_id"] = 2;
        VexoDevice::instance()->setDeviceMeta(Vexo::DeviceMeta(device));
        AppOptionsDialog dialog;
        // The options dialog's page stack must hold the local script view at index 1.
        auto* local = qobject_cast<LocalScriptView*>(dialog.pageStack()->widget(1));
        QVERIFY(local);
        dialog.show();
        LocalScriptEdit* edit = local->editPage();
        local->managePage()->row(1)->editIcon()->click();
        const QString before = describe(edit->script());
        const QString file = tmp() + "/steps.json";
        writeFile(file, R"([{"code":5,"number":0,"values":[1]},{"code":8,"number":1,"values":[2]}])");
        FileDialogs d;
        d.open = file;

        if (how == "step dialog") {
            whenModal("OptionGroupDialog", [](QWidget* w) {
                QComboBox* modes = static_cast<OptionGroupDialog*>(w)->form()->modeCombo();
                // Chooses the mode entry whose item data is 6; closing the dialog then applies it
                // to step 4.
                modes->setCurrentIndex(modes->findData(6));
                w->close();
            });
            // A press and release on the row opens the step dialog answered above.
            QTest::mousePress(edit->row(3), Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseRelease(edit->row(3), Qt::LeftButton, {}, QPoint(5, 5));
        } else if (how == "rename") {
            answerText("renamed");
            edit->renameIcon()->click();
        } else if (how == "note") {
            answerText("noted");
            edit->noteIcon()->click();
        } else if (how == "clear") {
            edit->clearIcon()->click();
        } else if (how == "add") {
            edit->addIcon()->click();
        } else if (how == "paste") {
            trigger(edit, 1, ScriptStep::Trigger::Copy);
            trigger(edit, 5, ScriptStep::Trigger::Paste);
        } else if (how == "insert before") {
            trigger(edit, 0, ScriptStep::Trigger::InsertStepBefore);
        } else if (how == "insert after") {
            trigger(edit, 9, ScriptStep::Trigger::InsertStepAfter);
        } else if (how == "fragment") {
            whenModal("SelectLocalScript", [](QWidget* w) {
                QListWidget* list = static_cast<SelectLocalScript*>(w)->list();
                // Picks the chooser's second entry, xAby, as the fragment to insert.
                emit list->itemDoubleClicked(list->item(1));
            });
            trigger(edit, 4, ScriptStep::Trigger::InsertFragmentAfter);
        } else if (how == "delete") {
            trigger(edit, 2, ScriptStep::Trigger::Delete);
        } else if (how == "delete range") {
            whenModal("RangeDialog", [](QWidget* w) {
                auto* range = static_cast<RangeDialog*>(w);
                // Deletes the rows counted from one between 2 and 4.
                range->minimumBox()->setValue(2);
                range->maximumBox()->setValue(4);
                clickOk(range);
            });
            trigger(edit, 0, ScriptStep::Trigger::DeleteRange);
        } else if (how == "import") {
            edit->importIcon()->click();
        }
        const QString after = describe(edit->script());
        // Guards the rest of the test: each action in the data must really change the script.
        QVERIFY2(after != before, "the action changed nothing");

        // Declined: the dialog and the editor's copy stay.
        QString question;
        answerBox(&question, false);
        // Closing the dialog asks first; the declined answer keeps it open.
        dialog.close();
        QCOMPARE(question, Translator::translate("修改还未保存，是否继续？"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(describe(edit->script()), after);

        // Accepted: the copy goes, the collection never had it.
        question.clear();
        answerBox(&question, true);
        dialog.close();
        QVERIFY(!question.isEmpty());
        QVERIFY(!dialog.isVisible());
        // After accepting, the collection's second script still matches the snapshot taken before
        // the edit.
        QCOMPARE(describe(*m->script(1)), before);
        // Resets the device meta so later tests do not see the product id set above.
        VexoDevice::instance()->setDeviceMeta(Vexo::DeviceMeta());
    }

    void rangeDeleteCountsRowsFromOne()
    {
        LocalScriptView view;
        LocalScriptEdit* edit = view.editPage();
        view.managePage()->row(1)->editIcon()->click();
        int maximum = 0;
        whenModal("RangeDialog", [&maximum](QWidget* w) {
            auto* range = static_cast<RangeDialog*>(w);
            maximum = range->maximumBox()->maximum();
            // 2 to 4 counted from one are the steps with codes 11, 12 and 13. The box's maximum is
            // expected to be 9.
            range->minimumBox()->setValue(2);
            range->maximumBox()->setValue(4);
            clickOk(range);
        });
        edit->onStepTriggered(0, ScriptStep::Trigger::DeleteRange);
        QCOMPARE(maximum, 9);
        QCOMPARE(codes(edit->script()), (QList<int>{ 10, 14, 15, 16, 17, 18, 19 }));
    }

    void fragmentIsInsertedFromTheChosenScript()
    {
        LocalScriptView view;
        LocalScriptEdit* edit = view.editPage();
        view.managePage()->row(0)->editIcon()->click();
        // alpha has no steps, so add gives it a single step with code 1.
        edit->addIcon()->click();
        whenModal("SelectLocalScript", [](QWidget* w) {
            auto* chooser = static_cast<SelectLocalScript*>(w);
            QListWidget* list = chooser->list();
            emit list->itemDoubleClicked(list->item(1));
        });
        edit->onStepTriggered(0, ScriptStep::Trigger::InsertFragmentAfter);
        // The ten steps of xAby follow that step, renumbered to continue from it, so the last is
        // number 10.
        QCOMPARE(codes(edit->script()), (QList<int>{ 1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 }));
        QCOMPARE(edit->script().steps().last().number(), 10);
    }

    void importValidatesAndCancelChangesNothing()
    {
        LocalScriptView view;
        LocalScriptEdit* edit = view.editPage();
        view.managePage()->row(1)->editIcon()->click();
        {
            // With no answer set, the import is cancelled and nothing changes.
            FileDialogs d; // cancelled
            edit->importIcon()->click();
        }
        QCOMPARE(edit->script().steps().size(), 10);
        QVERIFY(m->isSaved());

        const QString file = tmp() + "/steps.json";
        // One step the device cannot hold refuses the whole list.
        writeFile(file, R"([{"code":5,"number":40,"values":[1]},{"code":300,"number":1,"values":[]}])");
        FileDialogs d;
        d.open = file;
        QString text;
        answerBox(&text);
        edit->importIcon()->click();
        QCOMPARE(text, Translator::translate("无法导入：文件不是有效的步骤列表"));
        QCOMPARE(edit->script().steps().size(), 10);
        QVERIFY(m->isSaved());

        writeFile(file, R"([{"code":5,"number":40,"values":[1]},{"code":8,"number":41,"values":[2]}])");
        edit->importIcon()->click();
        // An accepted import replaces every step. The numbers in the file (40, 41) are replaced by
        // position, so the second step becomes 1.
        QCOMPARE(codes(edit->script()), (QList<int>{ 5, 8 }));
        QCOMPARE(edit->script().steps().at(1).number(), 1);
        // A successful import counts as an unsaved change.
        QVERIFY(!m->isSaved());
    }

    void collectionStepsAreCheckedWhenRead()
    {
        // The step with code 999 is dropped on reading. The other two share number 7 in the file.
        openFixture(R"({"scripts":[{"data":[{"code":4,"number":7,"values":[1]},{"code":999,"number":8},)"
                    R"({"code":6,"number":7,"values":[35]}],"note":"","title":"s"}],"title":"t"})");
        QCOMPARE(codes(*m->script(0)), (QList<int>{ 4, 6 }));
        // Kept steps are renumbered by position, so the second kept step is 1.
        QCOMPARE(m->script(0)->steps().at(1).number(), 1);
    }

    void editsNeverGoToAnotherCollection()
    {
        LocalScriptView view;
        LocalScriptEdit* edit = view.editPage();
        view.managePage()->row(1)->editIcon()->click();
        edit->onStepTriggered(0, ScriptStep::Trigger::Delete);
        QVERIFY(view.hasUnsavedEdits());

        // Another collection opened meanwhile (the fragment chooser can).
        const QString other = tmp() + "/other.json";
        writeFile(other, collection("Other"));
        {
            FileDialogs d;
            d.open = other;
            // A different collection becomes current while the editor still holds a copy from the
            // first.
            QVERIFY(m->openFile());
        }
        QString text;
        answerBox(&text);
        edit->backIcon()->click();
        // Back reports that the script's file is closed and writes nothing. The new collection's
        // second script keeps ten steps and stays saved.
        QCOMPARE(text, Translator::translate("脚本所在的文件已关闭，修改未保存"));
        QCOMPARE(m->script(1)->steps().size(), 10);
        QVERIFY(m->isSaved());
    }

    void chooserAsksBeforeOpeningOverUnsavedChanges()
    {
        // create adds a script, giving four and leaving unsaved changes.
        m->create();
        SelectLocalScript chooser;
        FileDialogs d;
        d.open = path;
        QString text;
        answerBox(&text, false);
        for (Icon* icon : chooser.findChildren<Icon*>()) {
            if (icon->glyph() == 0xF07C)
                icon->click();
        }
        QCOMPARE(text, Translator::translate("未保存，是否继续？"));
        // Declining the question stops before any file dialog opens, and the four scripts remain.
        QCOMPARE(d.opens, 0);
        QCOMPARE(m->scripts().size(), 4);
    }
};

QTEST_MAIN(TestLocalScripts)
#include "tst_local_scripts.moc"
