// Starts the whole interface against simulated devices: a device holding
// every kind of data and, with "--locked", also a locked one (password
// "secret1"); "--no-device" leaves the full one out. "--key-picker" also
// opens the key picker, which otherwise is reached only from a key editor
// ("--picker-extra" shows its second page); "--pick" chooses the first device as a
// click on its arrow would (for screenshots without a pointer). "--recorder"
// opens the recorder from the chooser's menu; "--grab FILE" saves the screen
// into FILE after "--grab-after MS" (3000 by default); "--quit" ends the
// program once it is saved.
// After a "--pick", "--display-tool" opens the option-byte page's display
// resolution tool.
// "--form CODE[:MODE]" opens the parameter form of a command (first mode
// unless given) in its dialog, "--step-search" the batch step search;
// "--form-shot FILE" saves a picture of that dialog once it stands and quits.
// "--prefs" opens the preferences from the main window's settings icon (with
// "--pick").
// "--page LABEL" shows the main window's page of that menu text (as the
// source text, "脚本"); "--step-editor" also opens the script page's step
// editor on its first step.
// "--key N" then clicks key N of the page's key drawing (key map, simple
// keys or lighting), which opens that page's editor.
// "--simple-keys" gives the full device no key map, so it shows its simple
// keys; "--row N" opens menu row N and "--width W" widens the main window
// (from the screen's left edge; "--height H" also makes it taller).
// "--backup-page" shows the backup page after a "--pick"; "--restore FILE"
// then switches it to restore mode with FILE as the chosen file, and
// "--confirm" ticks everything it lists and confirms the restore.
// "--knob side" draws the full device's knob as two halves side by side,
// "--knob box" as two halves sharing one square box.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Application.h"
#include "component/CheckTree.h"
#include "component/GeneralKeyDialog.h"
#include "component/FormModule/FormGroup.h"
#include "component/FormModule/OptionGroupDialog.h"
#include "helper/doc/DocHelper.h"
#include "component/Icon.h"
#include "component/VirtualKey.h"
#include "component/VirtualKeyboard.h"
#include "helper/Translator.h"
#include "helper/utils/Utils.h"
#include "view/BackupView.h"
#include "view/DeviceWindow.h"
#include "view/SearchStepDialog.h"
#include "view/MainWindow.h"
#include "view/ScriptView.h"
#include "view/OptionByteView.h"
#include "protocol/J6Platform.h"
#include "simdevice/SimDevice.h"

int main(int argc, char** argv)
{
    bool locked = false;
    bool noDevice = false;
    bool picker = false;
    bool pickerExtra = false;
    bool pick = false;
    bool prefs = false;
    bool recorder = false;
    bool displayTool = false;
    bool backupPage = false;
    QString restoreFile;
    bool confirm = false;
    QString grabFile;
    int grabAfter = 3000;
    bool quitAfterGrab = false;
    QString form;
    QString formShot;
    bool stepSearch = false;
    QString page;
    bool stepEditor = false;
    int keyId = -1;
    bool simpleKeys = false;
    int row = -1;
    int width = 0;
    int height = 0;
    QString knob;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--form") == 0 && i + 1 < argc)
            form = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--form-shot") == 0 && i + 1 < argc)
            formShot = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc)
            page = QString::fromUtf8(argv[++i]);
        stepEditor = stepEditor || std::strcmp(argv[i], "--step-editor") == 0;
        locked = locked || std::strcmp(argv[i], "--locked") == 0;
        noDevice = noDevice || std::strcmp(argv[i], "--no-device") == 0;
        picker = picker || std::strcmp(argv[i], "--key-picker") == 0;
        pickerExtra = pickerExtra || std::strcmp(argv[i], "--picker-extra") == 0;
        pick = pick || std::strcmp(argv[i], "--pick") == 0;
        stepSearch = stepSearch || std::strcmp(argv[i], "--step-search") == 0;
        prefs = prefs || std::strcmp(argv[i], "--prefs") == 0;
        recorder = recorder || std::strcmp(argv[i], "--recorder") == 0;
        displayTool = displayTool || std::strcmp(argv[i], "--display-tool") == 0;
        backupPage = backupPage || std::strcmp(argv[i], "--backup-page") == 0;
        confirm = confirm || std::strcmp(argv[i], "--confirm") == 0;
        if (std::strcmp(argv[i], "--restore") == 0 && i + 1 < argc)
            restoreFile = QString::fromLocal8Bit(argv[++i]);
        if (std::strcmp(argv[i], "--grab") == 0 && i + 1 < argc)
            grabFile = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--grab-after") == 0 && i + 1 < argc)
            grabAfter = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--row") == 0 && i + 1 < argc)
            row = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc)
            width = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--height") == 0 && i + 1 < argc)
            height = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--key") == 0 && i + 1 < argc)
            keyId = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--knob") == 0 && i + 1 < argc)
            knob = QString::fromLocal8Bit(argv[++i]);
        simpleKeys = simpleKeys || std::strcmp(argv[i], "--simple-keys") == 0;
        quitAfterGrab = quitAfterGrab || std::strcmp(argv[i], "--quit") == 0;
    }

    sim::reset();
    sim::setRealPauses(true);
    J6Platform::setPause(sim::pauseMs);
    sim::Profile full;
    full.product = std::wstring(L"Sim Pad Full");
    if (simpleKeys) {
        full.supportList = sim::fullSupportList();
        full.supportList.erase(std::remove(full.supportList.begin(), full.supportList.end(), uint8_t(0x16)),
                               full.supportList.end());
    }
    if (!noDevice) {
        sim::Device& dev = sim::addFullDevice(full);
        if (!knob.isEmpty()) {
            // Keys 14 and 15 are the knob's turns; one disc of 1800 across.
            const bool side = knob == QLatin1String("side");
            sim::State state = dev.working();
            for (int i : {14, 15}) {
                sim::Key& k = state.keys[size_t(i)];
                k.x = uint16_t(side ? (i == 14 ? 5550 : 6450) : 6000);
                k.width = uint16_t(side ? 900 : 1800);
            }
            dev.setState(state);
        }
    }
    if (locked) {
        sim::Profile p;
        p.productId = 3;
        p.product = std::wstring(L"Sim Pad Locked");
        p.serial = std::wstring(L"SIM-0002");
        sim::Device& dev = sim::addFullDevice(p);
        dev.working().lockPassword = sim::bytesOf("secret1");
        dev.persisted().lockPassword = sim::bytesOf("secret1");
        dev.setLocked(true);
    }
    Application::prepare();
    QApplication app(argc, argv);
    const std::unique_ptr<AppWindows> windows = Application::start(app);
    std::unique_ptr<GeneralKeyDialog> keyPicker;
    if (picker) {
        keyPicker = std::make_unique<GeneralKeyDialog>(4);
        // After a "--pick", so it stands above the main window.
        GeneralKeyDialog* dialog = keyPicker.get();
        QTimer::singleShot(1000, dialog, [dialog, pickerExtra] {
            dialog->show();
            dialog->raise();
            if (pickerExtra)
                dialog->findChild<QListWidget*>(QStringLiteral("menu"))->setCurrentRow(1);
        });
    }
    std::unique_ptr<CustomDialog> formDialog;
    if (!form.isEmpty() || stepSearch) {
        DocHelper::instance()->init(full.productId);
        if (stepSearch) {
            formDialog = std::make_unique<SearchStepDialog>();
        } else {
            const int cmd = form.section(QLatin1Char(':'), 0, 0).toInt();
            const auto found = DocHelper::instance()->mainDoc().cmds().constFind(cmd);
            int mode = 0;
            if (form.contains(QLatin1Char(':')))
                mode = form.section(QLatin1Char(':'), 1, 1).toInt();
            else if (found != DocHelper::instance()->mainDoc().cmds().constEnd() && !found->modes().isEmpty())
                mode = found->modes().firstKey();
            formDialog = std::make_unique<OptionGroupDialog>(FormGroupValue(cmd, mode, FormGroup::defaults(cmd, mode)));
        }
        CustomDialog* dialog = formDialog.get();
        QTimer::singleShot(1000, dialog, [dialog, formShot] {
            dialog->show();
            dialog->raise();
            if (formShot.isEmpty())
                return;
            QTimer::singleShot(500, dialog, [dialog, formShot] {
                dialog->grab().save(formShot);
                QCoreApplication::quit();
            });
        });
    }
    if (pick) {
        DeviceWindow* chooser = windows->chooser.get();
        QTimer::singleShot(500, chooser, [chooser] {
            QListWidget* list = chooser->deviceList();
            if (auto* row = list->count() ? qobject_cast<DeviceItem*>(list->itemWidget(list->item(0))) : nullptr)
                row->arrowIcon()->click();
        });
    }
    if (!page.isEmpty()) {
        MainWindow* main = windows->main.get();
        QTimer::singleShot(2500, main, [main, page, stepEditor, keyId] {
            const QList<QListWidgetItem*> found = main->menu()->findItems(Translator::translate(page), Qt::MatchExactly);
            if (!found.isEmpty())
                main->menu()->setCurrentItem(found.first());
            if (keyId >= 0) {
                QTimer::singleShot(500, main, [main, keyId] {
                    for (VirtualKeyboard* keyboard : main->findChildren<VirtualKeyboard*>()) {
                        if (keyboard->isVisible() && keyboard->key(keyId))
                            keyboard->key(keyId)->click();
                    }
                });
            }
            auto* scripts = main->findChild<ScriptView*>();
            ScriptStep* first = scripts ? scripts->row(0) : nullptr;
            if (!stepEditor || !first)
                return;
            const QPoint at(5, 5);
            QMouseEvent press(QEvent::MouseButtonPress, at, first->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
            QMouseEvent release(QEvent::MouseButtonRelease, at, first->mapToGlobal(at), Qt::LeftButton, {}, {});
            QCoreApplication::sendEvent(first, &press);
            QCoreApplication::sendEvent(first, &release);
        });
    }
    if (prefs) {
        MainWindow* main = windows->main.get();
        QTimer::singleShot(2500, main, [main] { main->settingsIcon()->click(); });
    }
    if (recorder) {
        DeviceWindow* chooser = windows->chooser.get();
        // After a "--pick", so a device is connected and the recording can be written.
        QTimer::singleShot(1500, chooser, [chooser] { chooser->onClickRecord(); });
    }
    MainWindow* mainWindow = windows->main.get();
    if (row >= 0 || width > 0) {
        // After a "--pick", once the pages stand.
        QTimer::singleShot(1500, mainWindow, [mainWindow, row, width, height] {
            if (width > 0) {
                // From the screen's left edge, so a wide window stays on it.
                mainWindow->move(0, height > 0 ? 0 : mainWindow->y());
                mainWindow->resize(width, height > 0 ? height : mainWindow->height());
            }
            if (row >= 0)
                mainWindow->menu()->setCurrentRow(row);
        });
    }
    if (displayTool) {
        QTimer::singleShot(2000, mainWindow, [mainWindow] {
            auto* view = mainWindow->findChild<OptionByteView*>();
            if (view && view->displayIcon())
                view->displayIcon()->click();
        });
    }
    if (backupPage) {
        MainWindow* window = windows->main.get();
        QTimer::singleShot(1500, window, [window, restoreFile, confirm] {
            window->menu()->setCurrentRow(window->menu()->count() - 1);
            if (restoreFile.isEmpty())
                return;
            Utils::setFileDialogs([restoreFile](QWidget*, const QString&, const QString&, const QString&) { return restoreFile; }, {});
            BackupView* view = window->backupView();
            view->restoreIcon()->click();
            if (!confirm)
                return;
            CheckTree* tree = view->tree();
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                tree->toggle(tree->topLevelItem(i));
            // Later, so the report's box does not hold this timer.
            QTimer::singleShot(0, view, [view] { view->confirmIcon()->click(); });
        });
    }
    if (!grabFile.isEmpty()) {
        QTimer::singleShot(grabAfter, &app, [grabFile, quitAfterGrab] {
            QGuiApplication::primaryScreen()->grabWindow(0).save(grabFile);
            if (quitAfterGrab)
                QCoreApplication::exit(0);
        });
    }
    return app.exec();
}
