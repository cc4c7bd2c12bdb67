// Switching layers on the key map of a full device (16 keys, 4 layers, a
// knob): the click, the relabelling of every key and the repaint it asks for.
// A switch that leaves the layer or the labels as they were ends the
// benchmark with a non-zero status and no figures.
//
//   bench_key_pages [runs]   (default 200)
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "component/VirtualKey.h"
#include "component/VirtualKeyboard.h"
#include "helper/Translator.h"
#include "support/BenchUtil.h"
#include "view/KeyboardView.h"
#include "views/PageFixture.h"

namespace {

constexpr int Layers = 4;
constexpr int Keys = 16;

// Every key's label, in key order.
QStringList labels(const VirtualKeyboard* keyboard)
{
    QStringList texts;
    for (int id = 0; id < Keys; ++id)
        texts << keyboard->key(id)->text();
    return texts;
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
    qInstallMessageHandler(bench::quietLog);
    Translator::instance()->init();
    viewtest::resetBus();
    sim::addFullDevice();
    if (!pagetest::connectFirstDevice()) {
        std::fprintf(stderr, "opening the simulated device failed\n");
        return 1;
    }

    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 200;
    if (runs < Layers) {
        std::fprintf(stderr, "usage: bench_key_pages [runs (at least %d)]\n", Layers);
        return 2;
    }

    KeyboardView page;
    page.resize(1280, 760);
    page.show();
    QApplication::processEvents();
    for (int layer = 0; layer < Layers; ++layer) {
        if (!page.layerButton(layer)) {
            std::fprintf(stderr, "the key map shows no button for layer %d\n", layer + 1);
            return 1;
        }
    }
    for (int id = 0; id < Keys; ++id) {
        if (!page.keyboard()->key(id)) {
            std::fprintf(stderr, "the key map does not draw key %d\n", id);
            return 1;
        }
    }
    // The full device gives each layer of a key its own function.
    QList<QStringList> expected;
    for (int layer = 0; layer < Layers; ++layer) {
        page.layerButton(layer)->click();
        expected << labels(page.keyboard());
    }
    for (int layer = 1; layer < Layers; ++layer) {
        if (expected.indexOf(expected.at(layer)) != layer) {
            std::fprintf(stderr, "layer %d is labelled as an earlier one\n", layer + 1);
            return 1;
        }
    }

    QElapsedTimer timer;
    // Relabelling alone, then with the repaint of the shadowed plate.
    for (bool paint : {false, true}) {
        std::vector<double> micros;
        micros.reserve(std::size_t(runs));
        for (int i = 0; i < runs; ++i) {
            const int layer = (i + 1) % Layers;
            QAbstractButton* button = page.layerButton(layer);
            timer.start();
            button->click();
            if (paint)
                page.keyboard()->repaint();
            micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
            if (page.currentLayer() != layer || labels(page.keyboard()) != expected.at(layer)) {
                std::fprintf(stderr, "switching to layer %d did not relabel the keys\n", layer + 1);
                return 1;
            }
        }
        std::sort(micros.begin(), micros.end());
        std::printf("layer switch and relabel%s, %d runs: median %.1f us, 90th percentile %.1f us\n",
                    paint ? " with repaint" : "", runs, micros[micros.size() / 2], micros[micros.size() * 9 / 10]);
    }
    return 0;
}
