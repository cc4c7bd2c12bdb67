/*
 * Runs start-up in three steps: prepare sets the high-DPI attribute, which must be in place before
 * QApplication exists; start configures logging, the settings names, translation, font, style and
 * tool tips, then creates the windows; run ties them around the event loop. The returned
 * AppWindows owns the debug dialog, the device chooser and the main window. run holds it until
 * exec returns, so the windows go before the application object. The main window stays hidden
 * until the chooser emits ok, and then renders and shows.
 */
#include "Application.h"

#include "component/DebugDialog.h"
#include "component/ToolTip.h"
#include "helper/CustomDebugger.h"
#include "helper/Theme.h"
#include "helper/Translator.h"
#include "helper/utils/Utils.h"
#include "view/DeviceWindow.h"
#include "view/MainWindow.h"

#include <QApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QSettings>

// Defined here, where the three window types are complete, because destroying a unique_ptr needs
// the full type.
AppWindows::~AppWindows() = default;

namespace Application {

void prepare()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
}

std::unique_ptr<AppWindows> start(QApplication& app)
{
    qInstallMessageHandler(CustomDebugger::messageHandler);
    qInfo() << "*************** Log start ***************";

    // Both names must be set before the default-constructed QSettings below, which locates its
    // store from them.
    QCoreApplication::setOrganizationName(QStringLiteral("Vexo"));
    QCoreApplication::setApplicationName(QStringLiteral("VexoDevice"));
    QSettings settings;

    Translator::instance()->init();

    QFont font = QApplication::font();
    const QStringList families = QFontDatabase().families();
    // Any installed family whose name contains the text switches the font to that exact family
    // name; with no match the default font stays.
    for (const QString& family : families) {
        if (family.contains(QLatin1String("Microsoft YaHei")))
            font.setFamily(QStringLiteral("Microsoft YaHei"));
    }
    QApplication::setFont(font);

    app.setStyleSheet(Theme::instance()->style());

    // Tool tips are on only when the stored value reads as the integer 1.
    ToolTip::setGlobalEnabled(settings.value(Settings::ShowToolTip, Settings::ShowToolTipDefault).toInt() == 1);

    auto windows = std::make_unique<AppWindows>();
    windows->debug = std::make_unique<DebugDialog>();
    // The debug dialog always exists, but it listens to the log and shows only when DebugEnable is
    // stored as true; the default is false.
    if (settings.value(Settings::DebugEnable, false).toBool()) {
        windows->debug->attachDebugger();
        windows->debug->show();
    }

    windows->chooser = std::make_unique<DeviceWindow>();
    windows->chooser->show();

    windows->main = std::make_unique<MainWindow>();
    MainWindow* main = windows->main.get();
    // The main window is the connection's context, so the lambda's raw pointer is never called
    // after that window is destroyed.
    QObject::connect(windows->chooser.get(), &DeviceWindow::ok, main, [main] {
        main->render();
        main->show();
    });
    // A restart is offered only by the preferences, which ask about unsaved
    // work first.
    return windows;
}

int run(int argc, char** argv)
{
    prepare();
    QApplication app(argc, argv);
    // Declared after app, so the windows are destroyed before the application object when run
    // returns.
    const std::unique_ptr<AppWindows> windows = start(app);
    return app.exec();
}

} // namespace Application
