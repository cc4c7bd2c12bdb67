/*
 * Drives the key-map, simple-key and lighting pages against a simulated device. Each case adds a
 * sim::Device through addPad, connects it with pagetest::connectFirstDevice, builds a
 * KeyboardView, KeyboardPassView or LightView, then checks drawn widgets, context-menu actions and
 * editor dialogs against what the device holds in working(). The helpers in the anonymous
 * namespace snapshot stored layers, labels and pixels, so a result can be checked against both the
 * device and the managers VexoDevice exposes. init resets the bus before each case, and cleanup
 * drops queued message-box answers, closes the J6Helper connection and clears DeviceManager, so
 * nothing carries into the next case. Many rows repeat with key numbers spaced by 3, which catches
 * code that mixes up a key's list index with its number.
 */
#include <QtTest>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QSignalSpy>

#include "MenuTestUtil.h"
#include "PageFixture.h"
#include "component/DialogTitlebar.h"
#include "component/FormModule/FormGroup.h"
#include "component/FormModule/OptionGroupDialog.h"
#include "component/ToolTip.h"
#include "component/VirtualKey.h"
#include "component/VirtualKeyboard.h"
#include "helper/Theme.h"
#include "helper/doc/DocHelper.h"
#include "helper/manager/DeviceManager.h"
#include "helper/manager/KeyManager.h"
#include "helper/manager/LightManager.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/SimpleKeyManager.h"
#include "helper/manager/VexoDevice.h"
#include "view/KeyboardPassView.h"
#include "view/KeyboardView.h"
#include "view/LightView.h"
#include "view/PageRows.h"
#include "view/SimpleKeyEditorDialog.h"
#include "view/VKeyEditorDialog.h"

using namespace viewtest;

// Registers std::vector<uint8_t> with the meta-type system so lightColour_data can declare a
// column of it and QFETCH can read it back.
Q_DECLARE_METATYPE(std::vector<uint8_t>)

namespace {

// Simple keys are read only from devices without a key map.
const std::vector<uint8_t> kSimpleKeyDevice = {0x06, 0x10, 0xF1};

// Adds a full simulated device with a default profile, passing numberStep through; callers use 3
// to get key numbers 0, 3, 6 and so on. An empty supports keeps the profile's own support list,
// and a non-empty one replaces it, as kSimpleKeyDevice does. Callers edit working() on the
// returned reference before connecting, so the page reads the edited state.
sim::Device& addPad(int numberStep = 1, std::vector<uint8_t> supports = {})
{
    sim::Device& dev = sim::addFullDevice(sim::Profile(), numberStep);
    if (!supports.empty())
        dev.profile().supportList = supports;
    return dev;
}

// Copies the first count bytes, in order, into the int list that DocHelper::getKeyText takes;
// count must stay at or below 4, the array's size.
QList<int> valuesOf(const std::array<uint8_t, 4>& bytes, int count = 4)
{
    QList<int> values;
    for (int i = 0; i < count; ++i)
        values << bytes[size_t(i)];
    return values;
}

// Builds the label the pages are expected to show for a mode and its values, using the same
// DocHelper call.
QString keyText(int mode, const QList<int>& values)
{
    return DocHelper::instance()->getKeyText(mode, values);
}

// The label of what the device holds on that key and layer.
QString storedText(sim::Device& dev, int index, int layer)
{
    // index is the position in the device's key list, not the key number; at() throws if the key
    // or the layer is missing.
    const sim::KeyLayer& l = dev.working().keys.at(size_t(index)).layers.at(size_t(layer));
    // The manager's list is read at the same index, so the comparison relies on both lists keeping
    // the device's key order.
    const Vexo::KeyFunction f = VexoDevice::instance()->keyManager()->list().at(index).functions().at(layer);
    // The page reads what the device stores; the manager's copy must agree.
    if (f.mode() != l.mode)
        return QStringLiteral("<manager differs from device>");
    // Only the modes are compared; once they agree, the label comes from the manager's mode and
    // values.
    return keyText(f.mode(), f.values());
}

// Snapshots one layer of every key as (mode, values) pairs in device order, so a whole layer can
// be compared with ==. It throws if any key lacks that layer.
std::vector<std::pair<uint8_t, std::array<uint8_t, 4>>> layerOf(sim::Device& dev, int layer)
{
    std::vector<std::pair<uint8_t, std::array<uint8_t, 4>>> out;
    for (const sim::Key& k : dev.working().keys)
        out.emplace_back(k.layers.at(size_t(layer)).mode, k.layers.at(size_t(layer)).values);
    return out;
}

// Renders the key into a pixmap and samples one pixel to read the fill colour rather than the
// label's text colour.
QColor pixelOf(VirtualKey* key)
{
    // Above the centred label, inside the rounded corners.
    return key->grab().toImage().pixelColor(key->width() / 2, 3);
}

} // namespace

class TestKeyPages : public QObject
{
    Q_OBJECT

private slots:
    // Clears the simulated bus so traffic from the previous case cannot answer requests in this
    // one.
    void init() { resetBus(); }
    void cleanup()
    {
        // Answers queued by answerBox but never consumed are dropped, so they cannot answer a
        // message box in a later case.
        dropPendingAnswers();
        Vexo::J6Helper::instance()->close();
        DeviceManager::instance()->clear();
    }

    // ---- key map ----

    void drawing()
    {
        // Rebuilds the fit the view makes (all key positions into 1000 by 500) and expects every
        // VirtualKey at the scaled point and size. keyType 1 and 2 must give the knob subclasses,
        // and on the default pad those are keys 14 and 15.
        addPad();
        QVERIFY(pagetest::connectFirstDevice());
        KeyboardView page;
        const QList<Vexo::Key>& keys = VexoDevice::instance()->keyManager()->list();
        Vexo::KeyPositions positions;
        for (const Vexo::Key& key : keys)
            positions << key.position();
        const Vexo::LayoutFit fit = Vexo::KeyPosition::fitLayout(positions, 1000, 500);
        QCOMPARE(page.keyboard()->sizeHint(), fit.size);
        for (const Vexo::Key& key : keys) {
            VirtualKey* vkey = page.keyboard()->key(key.number());
            QVERIFY(vkey);
            const Vexo::KeyPosition scaled(key.position(), fit.scale);
            QCOMPARE(vkey->pos(), scaled.point());
            QCOMPARE(vkey->sizeHint(), scaled.size());
            QCOMPARE(bool(qobject_cast<KnobLeftVkey*>(vkey)), key.keyType() == 1);
            QCOMPARE(bool(qobject_cast<KnobRightVkey*>(vkey)), key.keyType() == 2);
        }
        QVERIFY(qobject_cast<KnobLeftVkey*>(page.keyboard()->key(14)));
        QVERIFY(qobject_cast<KnobRightVkey*>(page.keyboard()->key(15)));
        // Layer 0 shows the translated base-layer name and the others show "Fn n". There are four
        // buttons, so index 4 returns null, and the page opens on layer 0.
        QCOMPARE(page.layerButton(0)->text(), Translator::translate("基本层"));
        QCOMPARE(page.layerButton(3)->text(), QStringLiteral("Fn 3"));
        QVERIFY(!page.layerButton(4));
        QCOMPARE(page.currentLayer(), 0);
    }

    // Under the program's style sheet every key is exactly as large as its
    // device geometry, so a click lands on the key drawn under it: each
    // half of a knob, side by side or sharing one box, opens its own key.
    void knobHalvesTakeTheirOwnClicks_data()
    {
        QTest::addColumn<int>("leftCentre"); // device units, keys 14 and 15
        QTest::addColumn<int>("rightCentre");
        QTest::addColumn<int>("halfWidth");
        // Centres and widths are in device units, with x as the centre. Side by side: the left
        // half spans 5100 to 6000 and the right 6000 to 6900. Shared: both span 5100 to 6900, so
        // the two widgets cover the same box.
        QTest::newRow("halves side by side") << 5550 << 6450 << 900;
        QTest::newRow("halves sharing one box") << 6000 << 6000 << 1800;
    }

    void knobHalvesTakeTheirOwnClicks()
    {
        QFETCH(int, leftCentre);
        QFETCH(int, rightCentre);
        QFETCH(int, halfWidth);
        sim::Device& dev = addPad();
        // The edited geometry is set on a copy and written back with setState before connecting,
        // so the page is built from it.
        sim::State state = dev.working();
        state.keys.at(14).x = uint16_t(leftCentre);
        state.keys.at(15).x = uint16_t(rightCentre);
        state.keys.at(14).width = state.keys.at(15).width = uint16_t(halfWidth);
        dev.setState(state);
        QVERIFY(pagetest::connectFirstDevice());
        qApp->setStyleSheet(Theme::instance()->style());
        KeyboardView page;
        page.resize(1200, 800); // room for the whole plate
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        const QList<Vexo::Key>& keys = VexoDevice::instance()->keyManager()->list();
        Vexo::KeyPositions positions;
        for (const Vexo::Key& key : keys)
            positions << key.position();
        const Vexo::LayoutFit fit = Vexo::KeyPosition::fitLayout(positions, 1000, 500);
        for (const Vexo::Key& key : keys) {
            const Vexo::KeyPosition scaled(key.position(), fit.scale);
            // Every key widget must occupy exactly its scaled rectangle; any padding or minimum
            // size from the style sheet would break this check.
            QCOMPARE(page.keyboard()->key(key.number())->geometry(), QRect(scaled.point(), scaled.size()));
        }
        // Under the style sheet each layer button is fixed at 120 by 40.
        for (int layer = 0; layer < 4; ++layer)
            QCOMPARE(page.layerButton(layer)->size(), QSize(120, 40));

        // The disc spans both halves; click the middle of each side of it.
        const Vexo::KeyPosition left(keys.at(14).position(), fit.scale);
        const Vexo::KeyPosition right(keys.at(15).position(), fit.scale);
        // For the side-by-side row the union spans both halves, so a quarter and three quarters
        // across land mid-left and mid-right. For the shared row both rects are equal, so the
        // clicks are told apart only by which side of the one box they hit.
        const QRect disc = QRect(left.point(), left.size()).united(QRect(right.point(), right.size()));
        // actived carries the clicked key's number as its first argument.
        QSignalSpy actived(page.keyboard(), &VirtualKeyboard::actived);
        const QList<QPair<int, int>> clicks = {{14, disc.left() + disc.width() / 4},
                                               {15, disc.left() + disc.width() * 3 / 4}};
        for (const auto& click : clicks) {
            // The point is mapped into page coordinates and the click is sent through the window,
            // so Qt's own hit testing picks the key that receives it.
            const QPoint at = page.keyboard()->mapTo(&page, QPoint(click.second, disc.center().y()));
            QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, at);
            // Exactly one actived per click; takeFirst removes it so the next click is counted
            // from zero again.
            QCOMPARE(actived.count(), 1);
            QCOMPARE(actived.takeFirst().at(0).toInt(), click.first);
            QCOMPARE(page.keyboard()->activeKey(), page.keyboard()->key(click.first));
            QVERIFY(page.editor()->isVisible());
            // The title shows the key number plus one, so key 14 reads "ID: 15".
            QCOMPARE(page.editor()->titleBar()->title(),
                     Translator::translate("按键编辑") + QStringLiteral(" ID: %1").arg(click.first + 1));
        }
        qApp->setStyleSheet(QString());
    }

    // A hovered key lights up and shows its tip until the pointer leaves.
    // Neither a context menu opened over it nor a page switched away under
    // the pointer sends a Leave: the key must not stay lit, nor its tip on
    // the screen.
    void hoverEndsWithoutLeave_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("context menu") << true;
        QTest::newRow("page switched away") << false;
    }

    void hoverEndsWithoutLeave()
    {
        QFETCH(bool, byMenu);
        addPad();
        QVERIFY(pagetest::connectFirstDevice());
        KeyboardView page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        VirtualKey* key = page.keyboard()->key(5);
        // Enter is sent straight to the key rather than by moving a real pointer, so the hover
        // begins at a known moment.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(key, &enter);
        QCOMPARE(key->currentColor(), key->hoverColor());
        // QTRY waits because the tip appears only after its own delay.
        QTRY_VERIFY(key->toolTipWidget()->isVisible());

        if (byMenu) {
            QPointer<QMenu> shown;
            // The context menu runs modally inside sendEvent, so a 5 ms timer polls for the active
            // popup, records it and closes it, letting sendEvent return.
            auto* closer = new QTimer(&page);
            closer->setInterval(5);
            connect(closer, &QTimer::timeout, closer, [closer, &shown] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    shown = menu;
                    closer->stop();
                    menu->close();
                }
            });
            closer->start();
            QContextMenuEvent request(QContextMenuEvent::Mouse, key->rect().center(), key->mapToGlobal(key->rect().center()));
            QApplication::sendEvent(key, &request);
            // Fails if no popup menu was ever seen, which would mean the key opened no context
            // menu.
            QVERIFY(shown);
        } else {
            // Hiding the page sends the key no Leave, which is the other way the hover can end.
            page.hide();
        }
        // The key must drop its hover colour at once; the tip is checked only after 40 ms.
        QCOMPARE(key->currentColor(), key->color());
        QTest::qWait(40); // past the tip's own timers
        QVERIFY(!key->toolTipWidget()->isVisible());
    }

    void layerSwitchRelabels_data()
    {
        QTest::addColumn<int>("numberStep");
        QTest::addColumn<int>("layer");
        // Two numbering steps times four layers give eight rows.
        for (int step : {1, 3}) {
            for (int layer = 0; layer < 4; ++layer)
                QTest::addRow("numbers every %d, layer %d", step, layer) << step << layer;
        }
    }

    void layerSwitchRelabels()
    {
        QFETCH(int, numberStep);
        QFETCH(int, layer);
        sim::Device& dev = addPad(numberStep);
        QVERIFY(pagetest::connectFirstDevice());
        KeyboardView page;
        page.show();
        page.layerButton(layer)->click();
        QCOMPARE(page.currentLayer(), layer);
        // Each key widget is found by the device's stored number, and its label is compared with
        // that key's stored function by list index.
        for (size_t i = 0; i < dev.working().keys.size(); ++i) {
            VirtualKey* vkey = page.keyboard()->key(dev.working().keys[i].number);
            QVERIFY(vkey);
            QCOMPARE(vkey->text(), storedText(dev, int(i), layer));
        }
        // Layers carry different modes, so the labels did change.
        if (layer > 0)
            QVERIFY(storedText(dev, 0, layer) != storedText(dev, 0, 0));
    }

    void copyLayerPastesOntoAnother()
    {
        sim::Device& dev = addPad(3);
        QVERIFY(pagetest::connectFirstDevice());
        KeyboardView page;
        page.show();
        const auto layer1 = layerOf(dev, 1);
        const auto layer2 = layerOf(dev, 2);
        const auto layer3 = layerOf(dev, 3);
        // Menus act on their own layer, whichever is current.
        page.layerButton(2)->click();
        QVERIFY(chooseFromContextMenu(page.layerButton(1), Translator::translate("复制整层")));
        QVERIFY(chooseFromContextMenu(page.layerButton(0), Translator::translate("粘贴整层")));
        QVERIFY(layerOf(dev, 0) == layer1);
        QVERIFY(layerOf(dev, 1) == layer1);
        QVERIFY(layerOf(dev, 2) == layer2);
        QVERIFY(layerOf(dev, 3) == layer3);
        // With step 3, key number 3 sits at list index 1, so its label must show index 1's
        // function on the current layer 2. This shows the view stayed on layer 2 and relabels by
        // number.
        QCOMPARE(page.keyboard()->key(3)->text(), storedText(dev, 1, 2));
    }

    void pasteWithEmptyClipboardWritesNothing()
    {
        sim::Device& dev = addPad();
        QVERIFY(pagetest::connectFirstDevice());
        KeyboardView page;
        page.show();
        // Nothing has been copied in this case, so each of the three paste entries must leave the
        // count of 0x16 writes unchanged.
        const size_t writes = dev.writesOf(0x16).size();
        QVERIFY(chooseFromContextMenu(page.layerButton(0), Translator::translate("粘贴整层")));
        QVERIFY(chooseFromContextMenu(page.keyboard()->key(2), Translator::translate("粘贴按键")));
        QVERIFY(chooseFromContextMenu(page.keyboard()->key(2), Translator::translate("粘贴按键所有层")));
        QCOMPARE(dev.writesOf(0x16).size(), writes);
    }

    void pasteKey_data()
    {
        QTest::addColumn<int>("numberStep");
        QTest::addColumn<bool>("allLayers");
        QTest::newRow("one layer") << 1 << false;
        QTest::newRow("all layers") << 1 << true;
        QTest::newRow("one layer, numbers every 3") << 3 << false;
        QTest::newRow("all layers, numbers every 3") << 3 << true;
    }

    void pasteKey()
    {
        QFETCH(int, numberStep);
        QFETCH(bool, allLayers);
        sim::Device& dev = addPad(numberStep);
        QVERIFY(pagetest::connectFirstDevice());
        KeyboardView page;
        page.show();
        page.layerButton(1)->click();
        // The source is list index 0 and the target index 2, which are numbers 0 and 6 when the
        // step is 3.
        const std::vector<sim::Key> before = dev.working().keys;
        const int from = before[0].number;
        const int to = before[2].number;
        const QString copy = allLayers ? "复制按键所有层" : "复制按键";
        const QString paste = allLayers ? "粘贴按键所有层" : "粘贴按键";
        QVERIFY(chooseFromContextMenu(page.keyboard()->key(from), Translator::translate(copy)));
        QVERIFY(chooseFromContextMenu(page.keyboard()->key(to), Translator::translate(paste)));

        const std::vector<sim::Key>& after = dev.working().keys;
        for (size_t layer = 0; layer < 4; ++layer) {
            // A one-layer paste acts on the current layer 1; an all-layers paste replaces every
            // layer of the target. Layers not pasted keep the target's own function.
            const bool pasted = allLayers || layer == 1;
            const sim::KeyLayer& expected = pasted ? before[0].layers[layer] : before[2].layers[layer];
            QCOMPARE(int(after[2].layers[layer].mode), int(expected.mode));
            QVERIFY(after[2].layers[layer].values == expected.values);
        }
        // On layer 1, every key other than the target must keep its values.
        for (size_t i = 0; i < after.size(); ++i) {
            if (i != 2)
                QVERIFY(after[i].layers[1].values == before[i].layers[1].values);
        }
        QCOMPARE(page.keyboard()->key(to)->text(), storedText(dev, 2, 1));
    }

    void resetLayer_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancel") << false;
        QTest::newRow("ok") << true;
    }

    void resetLayer()
    {
        QFETCH(bool, ok);
        sim::Device& dev = addPad();
        QVERIFY(pagetest::connectFirstDevice());
        KeyboardView page;
        page.show();
        const auto layer0 = layerOf(dev, 0);
        const auto layer2 = layerOf(dev, 2);
        // The spy counts listChanged signals, so a cancelled reset must emit none.
        QSignalSpy lists(VexoDevice::instance()->keyManager(), &KeyManager::listChanged);
        const size_t writes = dev.writesOf(0x16).size();
        QString asked;
        // answerBox answers the next message box with ok and stores its question text in asked.
        answerBox(&asked, ok);
        QVERIFY(chooseFromContextMenu(page.layerButton(2), Translator::translate("重置整层")));
        // The prompt asks whether to reset the current layer to its defaults, even though the menu
        // of layer 2 was used while layer 0 is current.
        QCOMPARE(asked, Translator::translate("确定将当前层重置为默认？"));
        QVERIFY(layerOf(dev, 0) == layer0);
        if (!ok) {
            QCOMPARE(dev.writesOf(0x16).size(), writes);
            QVERIFY(layerOf(dev, 2) == layer2);
            QCOMPARE(lists.count(), 0);
            return;
        }
        // On ok there is one listChanged, and every key on layer 2 holds mode 0 with its first two
        // values at 0.
        QCOMPARE(lists.count(), 1);
        for (const auto& [mode, values] : layerOf(dev, 2)) {
            QCOMPARE(int(mode), 0);
            QCOMPARE(int(values[0]), 0);
            QCOMPARE(int(values[1]), 0);
        }
    }

    void scriptRenameRelabels_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("relabelled");
        // Rows 64 and 71 are the first and last script modes; 63 and 72 check the bounds on either
        // side.
        QTest::newRow("plain key") << 1 << false;
        QTest::newRow("below the scripts") << 63 << false;
        QTest::newRow("first script") << 64 << true;
        QTest::newRow("last script") << 71 << true;
        QTest::newRow("past the scripts") << 72 << false;
    }

    void scriptRenameRelabels()
    {
        QFETCH(int, mode);
        QFETCH(bool, relabelled);
        sim::Device& dev = addPad();
        dev.working().keys[5].layers[0].mode = uint8_t(mode);
        dev.persisted() = dev.working();
        QVERIFY(pagetest::connectFirstDevice());
        KeyboardView page;
        page.show();
        // Every label is set to "stale" so any relabel can be seen. Only key 5, whose base-layer
        // mode was edited, may be relabelled, and only when that mode is a script.
        for (int n = 0; n < 16; ++n)
            page.keyboard()->key(n)->setText(QStringLiteral("stale"));
        // Slot 0 is the current one.
        VexoDevice::instance()->scriptManager()->rename(QStringLiteral("Renamed"));
        for (int n = 0; n < 16; ++n) {
            const bool expectRelabel = relabelled && n == 5;
            QCOMPARE(page.keyboard()->key(n)->text() != QLatin1String("stale"), expectRelabel);
        }
        if (mode == 64)
            QVERIFY(page.keyboard()->key(5)->text().contains(QStringLiteral("Renamed")));
    }

    void noKeys()
    {
        sim::Device& dev = addPad();
        // With no keys the page has no current layer (-1), no layer buttons, a zero-size plate and
        // no key widgets.
        dev.working().keys.clear();
        QVERIFY(pagetest::connectFirstDevice());
        KeyboardView page;
        page.show();
        QCOMPARE(page.currentLayer(), -1);
        QVERIFY(!page.layerButton(0));
        QCOMPARE(page.keyboard()->sizeHint(), QSize(0, 0));
        QVERIFY(!page.keyboard()->key(0));
    }

    void keyWithFewerLayers()
    {
        sim::Device& dev = addPad();
        // Key 5 keeps only layers 0 and 1, so on layer 3 its label is empty while key 4 shows its
        // stored function.
        dev.working().keys[5].layers.resize(2);
        dev.persisted() = dev.working();
        QVERIFY(pagetest::connectFirstDevice());
        KeyboardView page;
        page.show();
        page.layerButton(3)->click();
        QCOMPARE(page.keyboard()->key(5)->text(), QString());
        QCOMPARE(page.keyboard()->key(4)->text(), storedText(dev, 4, 3));
        // A layer the key lacks is neither copied nor pasted into it.
        QVERIFY(chooseFromContextMenu(page.layerButton(3), Translator::translate("复制整层")));
        QVERIFY(chooseFromContextMenu(page.layerButton(1), Translator::translate("粘贴整层")));
        // After copying layer 3 onto layer 1, key 4's layer 1 takes mode 4 from its layer 3. Key
        // 5, which has no layer 3, keeps mode 2 on layer 1.
        QCOMPARE(int(dev.working().keys[4].layers[1].mode), 4);
        QCOMPARE(int(dev.working().keys[5].layers[1].mode), 2);
    }

    // ---- simple keys ----

    void simpleKeyPlate_data()
    {
        QTest::addColumn<int>("keyCount");
        QTest::addColumn<QSize>("plate");
        // Keys are 75 square at x 8, 91, 174 and 257, a step of 83. Four keys need 257 + 75 + 8 =
        // 340 by 8 + 75 + 8 = 91, one key needs 91 by 91, and none gives an empty plate.
        QTest::newRow("four keys") << 4 << QSize(340, 91);
        QTest::newRow("one key") << 1 << QSize(91, 91);
        QTest::newRow("no keys") << 0 << QSize(0, 0);
    }

    void simpleKeyPlate()
    {
        QFETCH(int, keyCount);
        QFETCH(QSize, plate);
        sim::Device& dev = addPad(1, kSimpleKeyDevice);
        dev.working().simpleKeys.resize(size_t(keyCount));
        QVERIFY(pagetest::connectFirstDevice());
        KeyboardPassView page;
        QCOMPARE(page.keyboard()->sizeHint(), plate);
        const int xs[] = {8, 91, 174, 257};
        for (int i = 0; i < keyCount; ++i) {
            VirtualKey* key = page.keyboard()->key(i);
            QVERIFY(key);
            QCOMPARE(key->pos(), QPoint(xs[i], 8));
            QCOMPARE(key->sizeHint(), QSize(75, 75));
            const sim::SimpleKey& stored = dev.working().simpleKeys[size_t(i)];
            // The label comes from the stored code and all four of the stored values.
            QCOMPARE(key->text(), keyText(stored.code, valuesOf(stored.values)));
        }
        // No widget exists past the last simple key.
        QVERIFY(!page.keyboard()->key(keyCount));
    }

    void simpleKeyCopyPaste_data()
    {
        QTest::addColumn<int>("numberStep");
        QTest::newRow("numbers 0 1 2 3") << 1;
        QTest::newRow("numbers 0 3 6 9") << 3;
    }

    void simpleKeyCopyPaste()
    {
        QFETCH(int, numberStep);
        sim::Device& dev = addPad(numberStep, kSimpleKeyDevice);
        QVERIFY(pagetest::connectFirstDevice());
        KeyboardPassView page;
        page.show();
        const std::vector<sim::SimpleKey> before = dev.working().simpleKeys;
        // Key 3's label is saved to check that the paste touches only its target.
        const QString key3Text = page.keyboard()->key(before[3].number)->text();
        // The simple-key page's menu entries are matched by the untranslated "Copy" and "Paste".
        QVERIFY(chooseFromContextMenu(page.keyboard()->key(before[0].number), QStringLiteral("Copy")));
        QVERIFY(chooseFromContextMenu(page.keyboard()->key(before[2].number), QStringLiteral("Paste")));
        const std::vector<sim::SimpleKey>& after = dev.working().simpleKeys;
        QCOMPARE(int(after[2].code), int(before[0].code));
        QVERIFY(after[2].values == before[0].values);
        // Key 1 sits between the source and the target and must keep its code.
        QCOMPARE(int(after[1].code), int(before[1].code));
        QCOMPARE(page.keyboard()->key(before[2].number)->text(), page.keyboard()->key(before[0].number)->text());
        QCOMPARE(page.keyboard()->key(before[3].number)->text(), key3Text);
    }

    // ---- lighting ----

    void lightPlaces()
    {
        addPad();
        QVERIFY(pagetest::connectFirstDevice());
        // The light page fits positions into 800 by 420, a smaller box than the key page's 1000 by
        // 500.
        LightView page;
        const QList<Vexo::Key>& keys = VexoDevice::instance()->keyManager()->list();
        Vexo::KeyPositions positions;
        for (const Vexo::Key& key : keys)
            positions << key.position();
        const Vexo::LayoutFit fit = Vexo::KeyPosition::fitLayout(positions, 800, 420);
        QCOMPARE(page.keyboard()->sizeHint(), fit.size);
        const Vexo::KeyPosition fourth(keys.at(3).position(), fit.scale);
        QCOMPARE(page.keyboard()->key(3)->pos(), fourth.point());
        QCOMPARE(page.keyboard()->key(3)->sizeHint(), fourth.size());
        // Knob halves light up as plain keys.
        QVERIFY(!qobject_cast<KnobLeftVkey*>(page.keyboard()->key(14)));
    }

    void lightsOnSimpleKeys_data()
    {
        QTest::addColumn<int>("simpleKeys");
        QTest::addColumn<int>("numberStep");
        QTest::addColumn<QList<int>>("drawn");
        QTest::newRow("four keys") << 4 << 1 << QList<int>{0, 1, 2, 3};
        QTest::newRow("two keys") << 2 << 1 << QList<int>{0, 1};
        QTest::newRow("no keys") << 0 << 1 << QList<int>{};
        // A light is placed by its number: numbers past the places get none.
        QTest::newRow("numbers every 3") << 4 << 3 << QList<int>{0, 3};
    }

    void lightsOnSimpleKeys()
    {
        QFETCH(int, simpleKeys);
        QFETCH(int, numberStep);
        QFETCH(QList<int>, drawn);
        sim::Device& dev = addPad(numberStep, kSimpleKeyDevice);
        dev.working().simpleKeys.resize(size_t(simpleKeys));
        // The device gets four lights whatever the number of simple keys.
        dev.working().lights.resize(4);
        QVERIFY(pagetest::connectFirstDevice());
        LightView page;
        // The plate keeps the four-place size whenever there is any simple key, and is empty when
        // there are none.
        QCOMPARE(page.keyboard()->sizeHint(), simpleKeys ? QSize(340, 91) : QSize(0, 0));
        for (int n = 0; n < 12; ++n) {
            VirtualKey* key = page.keyboard()->key(n);
            // A widget must exist exactly for the numbers listed in drawn.
            QCOMPARE(bool(key), drawn.contains(n));
            if (key) {
                // The n-th place, whatever simple key number sits there.
                QCOMPARE(key->pos(), QPoint(8 + 83 * numberStep * n, 8));
                QCOMPARE(key->sizeHint(), QSize(75, 75));
            }
        }
    }

    void lightColour_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<std::vector<uint8_t>>("values");
        QTest::addColumn<QColor>("color");
        const QColor theme = Theme::instance()->primaryDark();
        std::vector<uint8_t> full(32, 0);
        // The bytes at indexes 3 to 5 give the colour: 255, 0 and 128 become QColor(255, 0, 128).
        // A five-value list has no index 5, so it falls back to the theme colour, as do an empty
        // list and code 2.
        full[3] = 255;
        full[5] = 128;
        QTest::newRow("static") << 0 << full << QColor(255, 0, 128);
        QTest::newRow("static, five values") << 0 << std::vector<uint8_t>{1, 1, 1, 255, 0} << theme;
        QTest::newRow("static, no values") << 0 << std::vector<uint8_t>{} << theme;
        QTest::newRow("breathing") << 2 << full << theme;
    }

    void lightColour()
    {
        QFETCH(int, code);
        QFETCH(std::vector<uint8_t>, values);
        QFETCH(QColor, color);
        sim::Device& dev = addPad();
        dev.working().lights[0].code = uint8_t(code);
        dev.working().lights[0].values = values;
        QVERIFY(pagetest::connectFirstDevice());
        LightView page;
        page.show();
        VirtualKey* key = page.keyboard()->key(0);
        QCOMPARE(key->color(), color);
        // The hover colour equals the light's colour only for code 0 with at least six values;
        // otherwise it is the theme's accent colour.
        const QColor hover = code == 0 && values.size() >= 6 ? color : Theme::instance()->accentColor();
        QCOMPARE(key->hoverColor(), hover);
        // Theme colours are translucent: only an opaque one is the pixel.
        if (color.alpha() == 255)
            QCOMPARE(pixelOf(key), color);
        // The label is the mode name for code under cmd 16, and it must not be empty.
        QCOMPARE(key->text(), DocHelper::instance()->getModeName(16, code));
        QVERIFY(!key->text().isEmpty());
    }
    // ---- editors ----

    void editorFollowsLiveKey_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("layer");
        // Each row changes key index 3 while its editor is open: by switching to layer 1, or by a
        // paste or reset onto layer 0.
        QTest::newRow("layer switch") << "layer" << 1;
        QTest::newRow("paste key") << "粘贴按键" << 0;
        QTest::newRow("paste key on all layers") << "粘贴按键所有层" << 0;
        QTest::newRow("paste layer") << "粘贴整层" << 0;
        QTest::newRow("reset layer") << "重置整层" << 0;
    }

    void editorFollowsLiveKey()
    {
        QFETCH(QString, change);
        QFETCH(int, layer);
        sim::Device& dev = addPad(3);
        QVERIFY(pagetest::connectFirstDevice());
        KeyboardView page;
        page.show();
        // With step 3, the shown key is number 9 (index 3) and the source is number 0 (index 0).
        const int shown = dev.working().keys[3].number;
        const int source = dev.working().keys[0].number;
        page.keyboard()->key(shown)->click();
        VKeyEditorDialog* editor = page.editor();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->titleBar()->title(), Translator::translate("按键编辑") + QStringLiteral(" ID: %1").arg(shown + 1));
        QCOMPARE(page.keyboard()->activeKey(), page.keyboard()->key(shown));

        if (change == QLatin1String("layer")) {
            page.layerButton(layer)->click();
        } else if (change == QStringLiteral("粘贴整层")) {
            QVERIFY(chooseFromContextMenu(page.layerButton(2), Translator::translate("复制整层")));
            QVERIFY(chooseFromContextMenu(page.layerButton(0), Translator::translate(change)));
        } else if (change == QStringLiteral("重置整层")) {
            // The reset's confirmation is answered yes without recording its text.
            answerBox(nullptr, true);
            QVERIFY(chooseFromContextMenu(page.layerButton(0), Translator::translate(change)));
        } else {
            // Both the all-layers and the one-layer copy are made from the source, so whichever
            // paste entry the row names has something to paste.
            QVERIFY(chooseFromContextMenu(page.keyboard()->key(source), Translator::translate("复制按键所有层")));
            QVERIFY(chooseFromContextMenu(page.keyboard()->key(source), Translator::translate("复制按键")));
            QVERIFY(chooseFromContextMenu(page.keyboard()->key(shown), Translator::translate(change)));
        }
        // The live function is read from the manager at index 3, on the layer the row ends on.
        const Vexo::KeyFunction live = VexoDevice::instance()->keyManager()->list().at(3).functions().at(layer);
        QCOMPARE(editor->id(), shown);
        QCOMPARE(editor->level(), layer);
        // The editor's value must match the live function under cmd 6, and so must the mode shown
        // in its form.
        QVERIFY(editor->value() == FormGroupValue(6, live.mode(), live.values()));
        QCOMPARE(editor->form()->value().mode(), live.mode());
        QCOMPARE(editor->titleBar()->title(), Translator::translate("按键编辑") + QStringLiteral(" ID: %1").arg(shown + 1));

        // The next change writes onto what the device now holds.
        const std::vector<sim::KeyLayer> held = dev.working().keys[3].layers;
        QComboBox* modes = editor->form()->modeCombo();
        modes->setCurrentIndex(modes->findData(live.mode() == 0 ? 1 : 0));
        const std::vector<sim::KeyLayer>& now = dev.working().keys[3].layers;
        for (size_t l = 0; l < now.size(); ++l) {
            if (int(l) == layer) {
                QCOMPARE(int(now[l].mode), live.mode() == 0 ? 1 : 0);
            } else {
                QCOMPARE(int(now[l].mode), int(held[l].mode));
                QVERIFY(now[l].values == held[l].values);
            }
        }
        editor->close();
        // Closing the editor leaves either no active key or one that is no longer marked active.
        QVERIFY(!page.keyboard()->activeKey() || !page.keyboard()->activeKey()->isActive());
    }

    void editorWrite_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }

    void editorWrite()
    {
        QFETCH(bool, refused);
        sim::Device& dev = addPad();
        QVERIFY(pagetest::connectFirstDevice());
        KeyboardView page;
        page.show();
        page.layerButton(1)->click();
        page.keyboard()->key(2)->click();
        const QString before = page.keyboard()->key(2)->text();
        const std::vector<sim::KeyLayer> held = dev.working().keys[2].layers;
        QString told;
        if (refused) {
            // The simulated device refuses the next 0x16 write, and answerBox stores the text of
            // the message box that follows.
            dev.addFault({0x16, sim::Fault::Refuse});
            answerBox(&told);
        }
        QComboBox* modes = page.editor()->form()->modeCombo();
        modes->setCurrentIndex(modes->findData(0));
        const FormGroupValue entry = page.editor()->form()->value();
        QCOMPARE(entry.mode(), 0);
        if (refused) {
            // QTRY waits for the refusal to arrive and its message box to be answered.
            QTRY_COMPARE(told, RowRebuilder::refusedText());
            QVERIFY(dev.working().keys[2].layers[1].values == held[1].values);
            QCOMPARE(int(dev.working().keys[2].layers[1].mode), int(held[1].mode));
            QCOMPARE(page.keyboard()->key(2)->text(), before);
            // The editor shows what the device holds again.
            const FormGroupValue shown = page.editor()->form()->value();
            QCOMPARE(shown.mode(), int(held[1].mode));
            QCOMPARE(shown.values(), QList<int>(held[1].values.begin(), held[1].values.end()));
            return;
        }
        // An accepted write changes only layer 1, the current layer; layer 0 keeps its mode.
        QCOMPARE(int(dev.working().keys[2].layers[1].mode), 0);
        QCOMPARE(int(dev.working().keys[2].layers[0].mode), int(held[0].mode));
        QCOMPARE(page.keyboard()->key(2)->text(), keyText(0, entry.values()));
        // Back on the same key and layer: the form is left as it is.
        QComboBox* combo = page.editor()->form()->modeCombo();
        page.editor()->close();
        page.keyboard()->key(2)->click();
        QCOMPARE(page.editor()->form()->modeCombo(), combo);
        QVERIFY(page.editor()->form()->value() == entry);
    }

    void replaceLayer()
    {
        sim::Device& dev = addPad();
        QVERIFY(pagetest::connectFirstDevice());
        KeyboardView page;
        page.show();
        const auto layer0 = layerOf(dev, 0);
        QSignalSpy lists(VexoDevice::instance()->keyManager(), &KeyManager::listChanged);
        int first = -1;
        int second = -1;
        // whenModal runs the lambda once the OptionGroupDialog opens. The dialog starts on mode 0,
        // then items 1 and 2 are chosen in turn, and the dialog is closed.
        whenModal("OptionGroupDialog", [&](QWidget* w) {
            auto* dialog = static_cast<OptionGroupDialog*>(w);
            QComboBox* modes = dialog->form()->modeCombo();
            QCOMPARE(dialog->form()->value().mode(), 0);
            first = modes->itemData(1).toInt();
            modes->setCurrentIndex(1);
            second = modes->itemData(2).toInt();
            modes->setCurrentIndex(2);
            dialog->close();
        });
        QVERIFY(chooseFromContextMenu(page.layerButton(2), Translator::translate("替换为...")));
        // Each selection in the dialog writes the whole layer, so listChanged fires twice, layer 2
        // ends on the second mode, and layer 0 is untouched.
        QCOMPARE(lists.count(), 2);
        QVERIFY(first != second);
        for (const auto& [mode, values] : layerOf(dev, 2))
            QCOMPARE(int(mode), second);
        QVERIFY(layerOf(dev, 0) == layer0);
    }

    void simpleKeyEditor()
    {
        // With step 3, list index 2 holds simple key number 6.
        sim::Device& dev = addPad(3, kSimpleKeyDevice);
        QVERIFY(pagetest::connectFirstDevice());
        KeyboardPassView page;
        page.show();
        const int shown = dev.working().simpleKeys[2].number;
        page.keyboard()->key(shown)->click();
        SimpleKeyEditorDialog* editor = page.editor();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->id(), shown);
        QCOMPARE(editor->titleBar()->title(), Translator::translate("按键编辑") + QStringLiteral(" ID: %1").arg(shown + 1));

        QComboBox* modes = editor->form()->modeCombo();
        modes->setCurrentIndex(modes->findData(0));
        // Changing the mode writes the new code to the device at once, and the key's label follows
        // the form's values.
        QCOMPARE(int(dev.working().simpleKeys[2].code), 0);
        QCOMPARE(page.keyboard()->key(shown)->text(), keyText(0, editor->form()->value().values()));

        // A paste onto the shown key: the editor shows what the key now holds.
        const int source = dev.working().simpleKeys[0].number;
        QVERIFY(chooseFromContextMenu(page.keyboard()->key(source), QStringLiteral("Copy")));
        QVERIFY(chooseFromContextMenu(page.keyboard()->key(shown), QStringLiteral("Paste")));
        // After a paste onto the shown key, the open editor must match the simple-key manager's
        // live function under cmd 6.
        const Vexo::KeyFunction live = VexoDevice::instance()->simpleKeyManager()->list().at(2).function();
        QCOMPARE(int(dev.working().simpleKeys[2].code), int(dev.working().simpleKeys[0].code));
        QVERIFY(editor->value() == FormGroupValue(6, live.mode(), live.values()));
        QCOMPARE(editor->form()->value().mode(), live.mode());
    }

    void lightEditor_data()
    {
        QTest::addColumn<int>("numberStep");
        QTest::newRow("numbers 0 1 2") << 1;
        QTest::newRow("numbers 0 3 6") << 3;
    }

    void lightEditor()
    {
        QFETCH(int, numberStep);
        sim::Device& dev = addPad(numberStep);
        QVERIFY(pagetest::connectFirstDevice());
        LightView page;
        page.show();
        // With step 3, the light at index 1 is number 3; it is clicked by that number and checked
        // by index.
        const std::vector<sim::Item> before = dev.working().lights;
        const int number = before[1].number;
        FormGroupValue shown;
        // The lambda records the value the dialog opens with, then chooses mode 4 and closes the
        // dialog.
        whenModal("OptionGroupDialog", [&shown](QWidget* w) {
            auto* dialog = static_cast<OptionGroupDialog*>(w);
            shown = dialog->form()->value();
            QComboBox* modes = dialog->form()->modeCombo();
            modes->setCurrentIndex(modes->findData(4));
            dialog->close();
        });
        page.keyboard()->key(number)->click();
        // The dialog opens under cmd 16 with the light's current code; choosing mode 4 writes code
        // 4 to that light only.
        QCOMPARE(shown.cmd(), 16);
        QCOMPARE(shown.mode(), int(before[1].code));
        QCOMPARE(int(dev.working().lights[1].code), 4);
        QCOMPARE(page.keyboard()->key(number)->text(), DocHelper::instance()->getModeName(16, 4));
        for (size_t i = 0; i < before.size(); ++i) {
            if (i != 1)
                QCOMPARE(int(dev.working().lights[i].code), int(before[i].code));
        }
    }

    void replaceAllLights()
    {
        sim::Device& dev = addPad();
        QVERIFY(pagetest::connectFirstDevice());
        LightView page;
        page.show();
        const QString before = page.keyboard()->key(0)->text();
        // The spy counts the light manager's valueChanged signals, one for each write.
        QSignalSpy writes(VexoDevice::instance()->lightManager(), &Manager::valueChanged);
        QString whileOpen;
        whenModal("OptionGroupDialog", [&](QWidget* w) {
            auto* dialog = static_cast<OptionGroupDialog*>(w);
            // The replace-all dialog starts from a default Light's values with mode 0.
            QVERIFY(dialog->form()->value() == FormGroupValue(16, 0, Vexo::Light().values()));
            QComboBox* modes = dialog->form()->modeCombo();
            modes->setCurrentIndex(modes->findData(2));
            modes->setCurrentIndex(modes->findData(3));
            // The label is read while the dialog is still open, so it shows whether the page
            // relabels during the writes.
            whileOpen = page.keyboard()->key(0)->text();
            dialog->close();
        });
        QVERIFY(chooseFromContextMenu(page.keyboard(), Translator::translate("替换为...")));
        // Two mode choices give two writes. The label seen while the dialog was open is still the
        // old one, and afterwards every light holds code 3 and all 16 keys are labelled with it.
        QCOMPARE(writes.count(), 2);
        QCOMPARE(whileOpen, before);
        for (const sim::Item& light : dev.working().lights)
            QCOMPARE(int(light.code), 3);
        for (int n = 0; n < 16; ++n)
            QCOMPARE(page.keyboard()->key(n)->text(), DocHelper::instance()->getModeName(16, 3));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs each private slot. The moc
// include supplies the meta-object for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestKeyPages)
#include "tst_key_pages.moc"
