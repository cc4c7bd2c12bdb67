// Switching layers on the key map of a full device (16 keys, 4 layers, a
// knob): the click, the relabelling of every key and the repaint it asks for.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "component/VirtualKeyboard.h"
#include "helper/Translator.h"
#include "view/KeyboardView.h"
#include "views/PageFixture.h"

namespace {

void quietInfo(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    // Settings and language stay out of the user's own files.
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler(quietInfo);
    Translator::instance()->init();
    viewtest::resetBus();
    sim::addFullDevice();
    if (!pagetest::connectFirstDevice()) {
        std::fprintf(stderr, "opening the simulated device failed\n");
        return 1;
    }

    KeyboardView page;
    page.resize(1280, 760);
    page.show();
    QApplication::processEvents();

    constexpr int Runs = 200;
    QElapsedTimer timer;
    // Relabelling alone, then with the repaint of the shadowed plate.
    for (bool paint : {false, true}) {
        std::vector<double> micros;
        micros.reserve(Runs);
        for (int i = 0; i < Runs; ++i) {
            QAbstractButton* button = page.layerButton((i + 1) % 4);
            timer.start();
            button->click();
            if (paint)
                page.keyboard()->repaint();
            micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        }
        std::sort(micros.begin(), micros.end());
        std::printf("layer switch and relabel%s, %d runs: median %.1f us, 90th percentile %.1f us\n",
                    paint ? " with repaint" : "", Runs, micros[micros.size() / 2], micros[micros.size() * 9 / 10]);
    }
    return 0;
}
