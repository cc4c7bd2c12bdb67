#pragma once

#include <memory>

class DebugDialog;
class DeviceWindow;
class MainWindow;
class QApplication;

// The program's windows, alive until the event loop has ended.
struct AppWindows {
    std::unique_ptr<DebugDialog> debug;
    std::unique_ptr<DeviceWindow> chooser;
    std::unique_ptr<MainWindow> main;
    ~AppWindows();
};

namespace Application {

// Everything before the application object exists.
void prepare();

// The start-up steps that follow the creation of the application object:
// log, names, settings, translation, font, style, tool tips, debug window,
// device chooser and the hidden main window.
std::unique_ptr<AppWindows> start(QApplication& app);

// The whole program: prepare, create the application, start, run.
int run(int argc, char** argv);

} // namespace Application
