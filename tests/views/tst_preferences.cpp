/*
 * Tests the preferences dialog and its environment page, starting each test with cleared settings.
 * The switches and language box must show stored values and store a change before asking to
 * restart. The restart must pass the questions about unsaved local scripts, unsaved device changes
 * and close guards. A restarter installed in init counts restarts instead of restarting, and
 * message boxes are answered by handlers queued before the action that opens them.
 */
#include <QtTest>
#include <QButtonGroup>
#include <QComboBox>
#include <QListWidget>
#include <QSettings>
#include <QTabWidget>

#include "ViewTestUtil.h"
#include "component/DialogTitlebar.h"
#include "component/Icon.h"
#include "helper/LocalScript/LocalScriptManager.h"
#include "helper/doc/DocHelper.h"
#include "helper/manager/DeviceManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/utils/Utils.h"
#include "view/AppOptionsDialog.h"
#include "view/DeviceWindow.h"
#include "view/EnvOptionView.h"
#include "view/LocalScriptEdit.h"
#include "view/LocalScriptView.h"
#include "view/MainWindow.h"

using namespace viewtest;

namespace {

QButtonGroup* choiceOf(EnvOptionView* view, const QString& name)
{
    // Names other than "tips" and "debugger" fall through to the key-detail group, which the data
    // rows call "details".
    if (name == "tips")
        return view->tipsChoice();
    if (name == "debugger")
        return view->debuggerChoice();
    return view->keyDetailChoice();
}

// Answers the next message boxes one after the other, keeping their texts.
void answerBoxes(QStringList* texts, QList<bool> answers)
{
    if (answers.isEmpty())
        return;
    // Only the first answer is used here; the rest are handed on by value, so each nested call
    // answers one box.
    const bool ok = answers.takeFirst();
    whenModal("IMessageBox", [texts, ok, answers](QWidget* w) {
        *texts << static_cast<IMessageBox*>(w)->text();
        // The next handler is registered before this box is answered, because answering may open
        // the next box at once from inside the click.
        answerBoxes(texts, answers);
        if (ok)
            clickOk(w);
        else
            clickCancel(w);
    });
}

} // namespace

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // These names fix where QSettings stores values, so every QSettings() in the tests reads
        // the same store.
        QCoreApplication::setOrganizationName("Vexo");
        QCoreApplication::setApplicationName("VexoDevice");
        QVERIFY(Translator::instance()->initLangs());
        // With both quit switches off, closing a dialog or window does not end the test run.
        QCoreApplication::setQuitLockEnabled(false);
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        // Each test starts with a reset bus, empty settings and empty device meta, so no device
        // page or stored choice carries over.
        resetBus();
        QSettings().clear();
        VexoDevice::instance()->setDeviceMeta(Vexo::DeviceMeta());
        IMessageBox::setRestarter([this] { ++m_restarts; });
        m_restarts = 0;
    }

    void cleanup()
    {
        // Handlers a test queued but did not use are dropped so they cannot answer a box in the
        // next test.
        dropPendingAnswers();
        IMessageBox::setRestarter(nullptr);
    }

    void withoutDeviceOnlyEnvironment()
    {
        AppOptionsDialog dialog;
        QCOMPARE(dialog.pageList()->count(), 1);
        QCOMPARE(dialog.pageList()->item(0)->text(), Translator::translate("环境设置"));
        QCOMPARE(dialog.pageStack()->widget(0), dialog.envView());
        QCOMPARE(dialog.titleBar()->title(), Translator::translate("首选项"));
        QCOMPARE(dialog.size(), QSize(1080, 720));
    }

    void switchesShowStored_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("checked");
        // When unset, tips and key details show on (1) and the debugger shows off (0).
        QTest::newRow("tips unset") << "tips" << Settings::ShowToolTip << QVariant() << 1;
        QTest::newRow("tips off") << "tips" << Settings::ShowToolTip << QVariant(0) << 0;
        QTest::newRow("debugger unset") << "debugger" << Settings::DebugEnable << QVariant() << 0;
        QTest::newRow("debugger on") << "debugger" << Settings::DebugEnable << QVariant(1) << 1;
        QTest::newRow("key details unset") << "details" << Settings::ShowKeyDetail << QVariant() << 1;
        QTest::newRow("key details off") << "details" << Settings::ShowKeyDetail << QVariant(0) << 0;
    }

    void switchesShowStored()
    {
        QFETCH(QString, choice);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(int, checked);
        if (stored.isValid())
            QSettings().setValue(key, stored);
        EnvOptionView view;
        QCOMPARE(choiceOf(&view, choice)->checkedId(), checked);
        // Building the view must not write the setting: an unset key stays unset.
        QCOMPARE(QSettings().value(key), stored);
    }

    void switchStoresThenAsks_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("accept");
        QTest::newRow("debugger on, declined") << "debugger" << Settings::DebugEnable << 1 << false;
        QTest::newRow("debugger on, accepted") << "debugger" << Settings::DebugEnable << 1 << true;
        QTest::newRow("tips off") << "tips" << Settings::ShowToolTip << 0 << false;
        QTest::newRow("tips already on") << "tips" << Settings::ShowToolTip << 1 << false;
        QTest::newRow("key details off") << "details" << Settings::ShowKeyDetail << 0 << true;
    }

    void switchStoresThenAsks()
    {
        QFETCH(QString, choice);
        QFETCH(QString, key);
        QFETCH(int, id);
        QFETCH(bool, accept);
        AppOptionsDialog dialog;
        dialog.show();
        QAbstractButton* button = choiceOf(dialog.envView(), choice)->button(id);

        // Twice: clicking the checked button stores and asks again.
        for (int round = 1; round <= 2; ++round) {
            // Removing the key each round shows that the click itself stores the value again, even
            // when its button was already checked.
            QSettings().remove(key);
            QVariant storedWhenAsked;
            QString question;
            // The value is read while the question is open, proving it was stored before the
            // answer.
            whenModal("IMessageBox", [&](QWidget* w) {
                storedWhenAsked = QSettings().value(key);
                question = static_cast<IMessageBox*>(w)->text();
                accept ? clickOk(w) : clickCancel(w);
            });
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(question, Translator::translate("重启程序后生效,是否立即重启？"));
            QCOMPARE(storedWhenAsked, QVariant(id));
            QCOMPARE(QSettings().value(key), QVariant(id));
            // Each accepted round adds one restart, so an accepting row counts 2 after round 2,
            // and a declining row stays at 0.
            QCOMPARE(m_restarts, accept ? round : 0);
            QVERIFY(button->isChecked());
        }
    }

    void languageStoredBeforeAsking()
    {
        QSettings().setValue(Settings::Lang, "zh");
        // The translator keeps the language it read at start-up.
        Translator::instance()->init();
        EnvOptionView view;
        QComboBox* box = view.languageBox();
        QCOMPARE(box->count(), Translator::instance()->languages().size());
        QCOMPARE(box->currentData().toString(), QString("zh"));
        const int en = box->findData("en");
        QVERIFY(en >= 0);

        QVariant storedWhenAsked;
        whenModal("IMessageBox", [&](QWidget* w) {
            storedWhenAsked = QSettings().value(Settings::Lang);
            clickCancel(w);
        });
        // Picking English stores "en" before the question appears; declining leaves "en" stored
        // and counts no restart.
        box->setCurrentIndex(en);
        QCOMPARE(storedWhenAsked, QVariant("en"));
        QCOMPARE(QSettings().value(Settings::Lang), QVariant("en"));
        QCOMPARE(m_restarts, 0);
        // The language is set back to zh so later tests start from the same translator state.
        QSettings().setValue(Settings::Lang, "zh");
        Translator::instance()->setLang("zh");
    }

    void unknownLanguageShowsFirstEntry()
    {
        QSettings().setValue(Settings::Lang, "xx");
        Translator::instance()->init();
        EnvOptionView view;
        // An unknown stored key shows the first listed language but leaves "xx" in the settings.
        QCOMPARE(view.languageBox()->currentIndex(), 0);
        QCOMPARE(view.languageBox()->currentText(), Translator::instance()->languages().first().title);
        QCOMPARE(QSettings().value(Settings::Lang), QVariant("xx"));
    }

    // The language box shows the language the texts are in, also when the
    // stored one's dictionary or the whole list is missing.
    void languageBoxShowsTheLanguageInUse_data()
    {
        QTest::addColumn<QByteArray>("list"); // lang.json; empty: missing
        QTest::addColumn<QStringList>("dictionaries");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("shown");
        const QByteArray both = R"({"languages":[{"title":"中文","key":"zh"},{"title":"English","key":"en"}]})";
        // With both files English is shown and translates the probe text; without en.json the
        // texts stay in 中文; without lang.json only 中文 is listed; a list naming only English still
        // gets 中文 first.
        QTest::newRow("English there") << both << QStringList{ "zh", "en" } << QStringList{ "中文", "English" } << "English";
        QTest::newRow("English missing") << both << QStringList{ "zh" } << QStringList{ "中文", "English" } << "中文";
        QTest::newRow("list missing") << QByteArray() << QStringList{ "zh", "en" } << QStringList{ "中文" } << "中文";
        QTest::newRow("source not listed, English missing")
            << QByteArray(R"({"languages":[{"title":"English","key":"en"}]})") << QStringList{} << QStringList{ "中文", "English" }
            << "中文";
    }
    void languageBoxShowsTheLanguageInUse()
    {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, dictionaries);
        QFETCH(QStringList, entries);
        QFETCH(QString, shown);
        // No other language's dictionary left installed by earlier tests.
        QSettings().setValue(Settings::Lang, "zh");
        Translator::instance()->init();
        // Each data row gets its own directory, named by its data tag, so one row's files cannot
        // affect another.
        const QString app = qEnvironmentVariable("VEXO_TEST_TMP") + "/lang-" + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(app + "/lang"));
        auto write = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        // An empty list leaves lang.json out; each dictionary holds the single entry the test
        // translates.
        if (!list.isEmpty())
            QVERIFY(write(app + "/lang/lang.json", list));
        for (const QString& key : dictionaries)
            QVERIFY(write(app + "/lang/" + key + ".json", R"({"dict":{"语言":"Language"}})"));
        // Pointing the application directory here and storing "en" before init makes the
        // translator read these files.
        Utils::setAppDirPath(app);
        QSettings().setValue(Settings::Lang, "en");
        Translator::instance()->init();

        EnvOptionView view;
        QComboBox* box = view.languageBox();
        QStringList titles;
        for (int i = 0; i < box->count(); ++i)
            titles << box->itemText(i);
        QCOMPARE(titles, entries);
        QCOMPARE(box->currentText(), shown);
        QCOMPARE(Translator::translate("语言"), shown == "English" ? QString("Language") : QString("语言"));

        // Choosing a language whose file is missing changes nothing: the box
        // goes back, and there is no restart to offer.
        const int other = box->findText(shown == "中文" ? "English" : "中文");
        // Only a listed language without a dictionary file is tried; answerBox is primed so any
        // question that appeared would land in question.
        if (other >= 0 && !dictionaries.contains(box->itemData(other).toString())) {
            QString question;
            answerBox(&question, true);
            box->setCurrentIndex(other);
            QCOMPARE(box->currentText(), shown);
            QVERIFY(question.isEmpty());
            QCOMPARE(m_restarts, 0);
        }
        // The application directory and translator are reset so later tests use the normal
        // language files.
        Utils::setAppDirPath(QString());
        Translator::instance()->init();
    }

    void restartWithAnUnsavedCollectionAsks_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("restarts");
        // The first answer accepts the restart; with an unsaved collection a second question
        // follows, and only accepting it restarts.
        QTest::newRow("saved: restarts") << false << QList<bool>{ true } << 1;
        QTest::newRow("unsaved, kept") << true << QList<bool>{ true, false } << 0;
        QTest::newRow("unsaved, dropped") << true << QList<bool>{ true, true } << 1;
    }
    void restartWithAnUnsavedCollectionAsks()
    {
        QFETCH(bool, unsaved);
        QFETCH(QList<bool>, answers);
        QFETCH(int, restarts);
        LocalScriptManager* collection = LocalScriptManager::instance();
        // newFile starts an empty collection, and create adds one unsaved script.
        collection->newFile();
        if (unsaved)
            collection->create();

        AppOptionsDialog dialog;
        dialog.show();
        QStringList texts;
        answerBoxes(&texts, answers);
        dialog.envView()->tipsChoice()->button(0)->click();
        QCOMPARE(texts.size(), answers.size());
        if (unsaved)
            QCOMPARE(texts.at(1), Translator::translate("本地脚本文件未保存，是否继续？"));
        QCOMPARE(m_restarts, restarts);
        // Both unsaved rows keep their script; they differ only in the restart count.
        QCOMPARE(collection->scripts().size(), unsaved ? 1 : 0);
        collection->newFile();
    }

    void closeGuardKeepsEditorWork()
    {
        AppOptionsDialog dialog;
        bool keep = true;
        int asked = 0;
        // The guard returns whether closing may go on, so while keep is true every close is
        // refused; asked counts each check.
        dialog.addCloseGuard([&] {
            ++asked;
            return !keep;
        });
        dialog.show();
        QVERIFY(!dialog.close());
        QVERIFY(dialog.isVisible());
        // Escape goes through the same guard as close, raising the count to two.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QCOMPARE(asked, 2);

        // A restart also asks, and stays put when the editor's work is kept.
        QStringList texts;
        answerBoxes(&texts, {true});
        // The restart question is accepted, but the guard still refuses, so no restart is counted
        // although the debugger setting is stored as 1.
        dialog.envView()->debuggerChoice()->button(1)->click();
        QCOMPARE(asked, 3);
        QCOMPARE(m_restarts, 0);
        QCOMPARE(QSettings().value(Settings::DebugEnable), QVariant(1));

        keep = false;
        QVERIFY(dialog.close());
        QCOMPARE(asked, 4);
    }

    void restartWithUnsavedDeviceChangesAsks_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("restarts");
        // Declining the restart asks nothing more; accepting it with unsaved device changes asks
        // about them, and only accepting that too restarts.
        QTest::newRow("restart declined") << QList<bool>{false} << 1 << 0;
        QTest::newRow("changes kept") << QList<bool>{true, false} << 2 << 0;
        QTest::newRow("changes dropped") << QList<bool>{true, true} << 2 << 1;
    }

    void restartWithUnsavedDeviceChangesAsks()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(int, questions);
        QFETCH(int, restarts);
        sim::Profile p;
        p.productId = 2;
        p.product = L"Pad One";
        // A device with product 2 is added, found, selected and connected so the main window has a
        // device to render.
        sim::addFullDevice(p);
        DeviceManager* manager = DeviceManager::instance();
        QVERIFY(manager->search(1));
        manager->select(manager->devices().at(0));
        QVERIFY(manager->device()->connect());
        MainWindow window;
        window.render();
        window.show();
        // saveChanged(false) marks the device as having unsaved changes before the dialog opens.
        emit VexoDevice::instance()->saveChanged(false);

        QStringList texts;
        bool opened = false;
        // The dialog opens modally from the settings icon, so the answers and the click inside it
        // all run in this handler.
        whenModal("AppOptionsDialog", [&](QWidget* w) {
            opened = true;
            auto* dialog = static_cast<AppOptionsDialog*>(w);
            answerBoxes(&texts, answers);
            dialog->envView()->debuggerChoice()->button(1)->click();
            dialog->close();
        });
        window.settingsIcon()->click();
        QVERIFY(opened);
        QCOMPARE(texts.size(), questions);
        QCOMPARE(texts.first(), Translator::translate("重启程序后生效,是否立即重启？"));
        if (questions > 1)
            QCOMPARE(texts.at(1), Translator::translate("修改还未保存，是否继续？"));
        QCOMPARE(m_restarts, restarts);
        QVERIFY(window.saveButton()->isChecked());
    }

    void localScriptPageComesWithADevice()
    {
        // Device meta and documentation for product 2 give the dialog its second, local script
        // page.
        Json::Value entry(Json::objectValue);
        entry["product_id"] = 2;
        VexoDevice::instance()->setDeviceMeta(Vexo::DeviceMeta(entry));
        DocHelper::instance()->init(2);
        LocalScriptManager::instance()->newFile();
        LocalScriptManager::instance()->create();
        // The collection is marked saved, so closing with nothing edited asks no question.
        LocalScriptManager::instance()->setSaved(true);

        AppOptionsDialog dialog;
        QCOMPARE(dialog.pageList()->count(), 2);
        QCOMPARE(dialog.pageList()->item(1)->text(), Translator::translate("本地脚本"));
        auto* local = qobject_cast<LocalScriptView*>(dialog.pageStack()->widget(1));
        QVERIFY(local);
        dialog.show();

        // Nothing edited: the dialog closes without a question.
        dialog.close();
        QVERIFY(!dialog.isVisible());

        // An edited script still in the editor: closing asks, declining keeps it.
        dialog.show();
        // Opening the first script and adding a step leaves unsaved work in the editor.
        local->managePage()->row(0)->editIcon()->click();
        local->editPage()->addIcon()->click();
        QStringList texts;
        answerBoxes(&texts, { false });
        dialog.close();
        QCOMPARE(texts, QStringList{ Translator::translate("修改还未保存，是否继续？") });
        QVERIFY(dialog.isVisible());
        QCOMPARE(local->editPage()->script().steps().size(), 1);

        answerBoxes(&texts, { true });
        dialog.close();
        QVERIFY(!dialog.isVisible());
        // Accepting closes the dialog and drops the editor's step, so the stored script still has
        // no steps.
        QVERIFY(LocalScriptManager::instance()->scripts().first().steps().isEmpty());
    }

    void chooserMenuOpensPreferences()
    {
        // Any full device lets the chooser be built; the handler only records that preferences
        // opened and closes them.
        sim::addFullDevice(sim::Profile());
        DeviceWindow chooser;
        bool opened = false;
        whenModal("AppOptionsDialog", [&](QWidget* w) {
            opened = true;
            w->close();
        });
        chooser.onClickSettings();
        QVERIFY(opened);
    }

private:
    // Counts calls to the restarter installed in init; set back to zero before every test.
    int m_restarts = 0;
};

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
