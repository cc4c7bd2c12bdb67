#include <QtTest>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>

#include "MenuTestUtil.h"
#include "PageFixture.h"
#include "component/FormModule/FormGroup.h"
#include "component/FormModule/OptionGroupDialog.h"
#include "component/Icon.h"
#include "component/NumberSlider.h"
#include "component/TextLine.h"
#include "component/TextManage.h"
#include "component/VirtualKey.h"
#include "component/VirtualKeyboard.h"
#include "support/StoredState.h"
#include "view/KeyboardPassView.h"
#include "view/KeyboardView.h"
#include "view/LightView.h"
#include "view/MainWindow.h"
#include "view/OptionByteView.h"
#include "view/PageRows.h"
#include "view/PaletteView.h"
#include "view/PasswordView.h"
#include "view/SimpleKeyEditorDialog.h"
#include "view/StringView.h"
#include "view/TouchView.h"
#include "view/VKeyEditorDialog.h"

using namespace viewtest;
using namespace pagetest;

namespace {

// Simple keys are read only from devices without a key map.
const std::vector<uint8_t> kSimpleKeyDevice = {0x06, 0x10, 0xF1};

template <typename Page>
Page* pageOf(MainWindow& window)
{
    for (int i = 0; i < window.pages()->count(); ++i) {
        if (auto* page = qobject_cast<Page*>(window.pages()->widget(i))) {
            window.menu()->setCurrentRow(i);
            return page;
        }
    }
    return nullptr;
}

// Picks another mode in a parameter form: each pick is one write.
void pickMode(FormGroup* form, int mode)
{
    QComboBox* modes = form->modeCombo();
    modes->setCurrentIndex(modes->findData(mode));
}

// Changes the mode twice in the next parameter dialog, then closes it.
void changeTwiceInDialog()
{
    whenModal("OptionGroupDialog", [](QWidget* w) {
        auto* dialog = static_cast<OptionGroupDialog*>(w);
        pickMode(dialog->form(), 2);
        pickMode(dialog->form(), 3);
        dialog->close();
    });
}

void editRow(TextLine* row, const QString& text)
{
    whenModal("StringEditDialog", [text](QWidget* w) {
        w->findChild<QLineEdit*>()->setText(text);
        clickOk(w);
    });
    row->editIcon()->click();
}

void pickColor(PaletteWell* well, const QColor& color)
{
    whenModal("QColorDialog", [color](QWidget* w) {
        auto* dialog = static_cast<QColorDialog*>(w);
        dialog->setCurrentColor(color);
        dialog->accept();
    });
    well->swatch()->click();
}

QString keyLabels(VirtualKeyboard* keyboard)
{
    QStringList labels;
    for (int n = 0; n < 16; ++n)
        labels << (keyboard->key(n) ? keyboard->key(n)->text() : QStringLiteral("-"));
    return labels.join(QLatin1Char('|'));
}

QString textRows(TextManage* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->line(i)->text();
    return texts.join(QLatin1Char('|'));
}

QString paletteRow(MainWindow& window, int number)
{
    QStringList names;
    for (PaletteWell* well : pageOf<PaletteView>(window)->row(number)->wells())
        names << well->color().name();
    return names.join(QLatin1Char('|'));
}

// One way of editing on one page: what the user does and what the page then
// shows of the edited items.
struct EditPath {
    using Edit = std::function<void(MainWindow&)>;
    using Shown = std::function<QString(MainWindow&)>;
    EditPath(const char* name, uint8_t command, std::vector<uint8_t> supports, Edit edit, Shown shown,
             QStringList asked = {}, bool rereads = false)
        : name(name), command(command), supports(std::move(supports)), edit(std::move(edit))
        , shown(std::move(shown)), asked(std::move(asked)), rereads(rereads)
    {
    }

    const char* name;
    uint8_t command; // of the write
    std::vector<uint8_t> supports; // empty: every kind of data
    Edit edit;
    Shown shown;
    // The boxes the edit itself asks before it writes.
    QStringList asked;
    // The page reads its items again after a failure: unplugged, none.
    bool rereads;
};

const std::vector<EditPath>& editPaths()
{
    static const std::vector<EditPath> paths = {
        {"key map, editor", 0x16, {},
         [](MainWindow& w) {
             auto* page = pageOf<KeyboardView>(w);
             page->keyboard()->key(2)->click();
             pickMode(page->editor()->form(), 0);
         },
         [](MainWindow& w) { return keyLabels(pageOf<KeyboardView>(w)->keyboard()); }},
        // Copied on layer 1, pasted on layer 0: another mode.
        {"key map, paste key", 0x16, {},
         [](MainWindow& w) {
             auto* page = pageOf<KeyboardView>(w);
             page->layerButton(1)->click();
             QVERIFY(chooseFromContextMenu(page->keyboard()->key(0), Translator::translate("复制按键")));
             page->layerButton(0)->click();
             QVERIFY(chooseFromContextMenu(page->keyboard()->key(2), Translator::translate("粘贴按键")));
         },
         [](MainWindow& w) { return keyLabels(pageOf<KeyboardView>(w)->keyboard()); }},
        {"key map, paste key on all layers", 0x16, {},
         [](MainWindow& w) {
             auto* page = pageOf<KeyboardView>(w);
             QVERIFY(chooseFromContextMenu(page->keyboard()->key(0), Translator::translate("复制按键所有层")));
             QVERIFY(chooseFromContextMenu(page->keyboard()->key(2), Translator::translate("粘贴按键所有层")));
         },
         [](MainWindow& w) { return keyLabels(pageOf<KeyboardView>(w)->keyboard()); }},
        {"key map, paste layer", 0x16, {},
         [](MainWindow& w) {
             auto* page = pageOf<KeyboardView>(w);
             QVERIFY(chooseFromContextMenu(page->layerButton(1), Translator::translate("复制整层")));
             QVERIFY(chooseFromContextMenu(page->layerButton(0), Translator::translate("粘贴整层")));
         },
         [](MainWindow& w) { return keyLabels(pageOf<KeyboardView>(w)->keyboard()); }},
        {"key map, reset layer", 0x16, {},
         [](MainWindow& w) {
             QVERIFY(chooseFromContextMenu(pageOf<KeyboardView>(w)->layerButton(0), Translator::translate("重置整层")));
         },
         [](MainWindow& w) { return keyLabels(pageOf<KeyboardView>(w)->keyboard()); },
         {Translator::translate("确定将当前层重置为默认？")}},
        // Two writes in one dialog, one message.
        {"key map, replace layer", 0x16, {},
         [](MainWindow& w) {
             changeTwiceInDialog();
             QVERIFY(chooseFromContextMenu(pageOf<KeyboardView>(w)->layerButton(0), Translator::translate("替换为...")));
         },
         [](MainWindow& w) { return keyLabels(pageOf<KeyboardView>(w)->keyboard()); }},
        {"simple key, editor", 0x06, kSimpleKeyDevice,
         [](MainWindow& w) {
             auto* page = pageOf<KeyboardPassView>(w);
             page->keyboard()->key(2)->click();
             pickMode(page->editor()->form(), 0);
         },
         [](MainWindow& w) { return keyLabels(pageOf<KeyboardPassView>(w)->keyboard()); }},
        {"simple key, paste", 0x06, kSimpleKeyDevice,
         [](MainWindow& w) {
             auto* page = pageOf<KeyboardPassView>(w);
             QVERIFY(chooseFromContextMenu(page->keyboard()->key(0), QStringLiteral("Copy")));
             QVERIFY(chooseFromContextMenu(page->keyboard()->key(2), QStringLiteral("Paste")));
         },
         [](MainWindow& w) { return keyLabels(pageOf<KeyboardPassView>(w)->keyboard()); }},
        {"lighting, one light", 0x10, {},
         [](MainWindow& w) {
             changeTwiceInDialog();
             pageOf<LightView>(w)->keyboard()->key(4)->click();
         },
         [](MainWindow& w) { return keyLabels(pageOf<LightView>(w)->keyboard()); }},
        {"lighting, all lights", 0x10, {},
         [](MainWindow& w) {
             changeTwiceInDialog();
             QVERIFY(chooseFromContextMenu(pageOf<LightView>(w)->keyboard(), Translator::translate("替换为...")));
         },
         [](MainWindow& w) { return keyLabels(pageOf<LightView>(w)->keyboard()); }},
        {"palette, one colour", 0x11, {},
         [](MainWindow& w) { pickColor(pageOf<PaletteView>(w)->row(4)->wells().at(0), QColor(Qt::green)); },
         [](MainWindow& w) { return paletteRow(w, 4); }},
        {"palette, random fill", 0x11, {},
         [](MainWindow& w) { pageOf<PaletteView>(w)->row(4)->randomIcon()->click(); },
         [](MainWindow& w) { return paletteRow(w, 4); }},
        {"touch", 0x0A, {},
         [](MainWindow& w) {
             QListWidget* list = pageOf<TouchView>(w)->list();
             static_cast<NumberSlider*>(list->itemWidget(list->item(1)))->setValue(100);
         },
         [](MainWindow& w) {
             QListWidget* list = pageOf<TouchView>(w)->list();
             QStringList values;
             for (int i = 0; i < list->count(); ++i)
                 values << QString::number(static_cast<NumberSlider*>(list->itemWidget(list->item(i)))->value());
             return values.join(QLatin1Char('|'));
         }},
        {"password", 0x0B, {},
         [](MainWindow& w) { editRow(pageOf<PasswordView>(w)->list()->line(3), QStringLiteral("never-Stored")); },
         [](MainWindow& w) { return textRows(pageOf<PasswordView>(w)->list()); }},
        {"string", 0x0C, {},
         [](MainWindow& w) { editRow(pageOf<StringView>(w)->list()->line(3), QStringLiteral("never")); },
         [](MainWindow& w) { return textRows(pageOf<StringView>(w)->list()); },
         {},
         true},
        {"option bytes", 0xFC, {},
         [](MainWindow& w) {
             QListWidget* list = pageOf<OptionByteView>(w)->list();
             static_cast<OptionByteWidget*>(list->itemWidget(list->item(4)))->spinBox()->stepBy(5);
         },
         [](MainWindow& w) {
             QListWidget* list = pageOf<OptionByteView>(w)->list();
             return QString::number(static_cast<OptionByteWidget*>(list->itemWidget(list->item(4)))->spinBox()->value());
         }},
    };
    return paths;
}

} // namespace

class TestRefusedEdits : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        closeDevice();
        Vexo::String::setEncodingMode(0);
    }

    // Whatever page the user edits on and however: an edit the device
    // does not take is told once, the page shows what the device holds,
    // and nothing waits to be saved.
    void refusedEditIsTold_data()
    {
        QTest::addColumn<int>("path");
        QTest::addColumn<bool>("unplugged");
        for (size_t i = 0; i < editPaths().size(); ++i) {
            QTest::addRow("%s, refused", editPaths()[i].name) << int(i) << false;
            QTest::addRow("%s, unplugged", editPaths()[i].name) << int(i) << true;
        }
    }

    void refusedEditIsTold()
    {
        QFETCH(int, path);
        QFETCH(bool, unplugged);
        const EditPath& edit = editPaths().at(size_t(path));
        sim::Profile profile;
        profile.supportList = edit.supports;
        sim::Device& dev = openDevice(profile);
        MainWindow window;
        window.render();
        window.show();
        const sim::State before = dev.working();
        const QString shownBefore = edit.shown(window);
        QVERIFY(!shownBefore.isEmpty());
        SaverButton* save = window.saveButton();
        QVERIFY(!save->isEnabled());

        QStringList told;
        answerEveryBox(&told);
        // A page that reads again after a refusal gets its answer.
        if (unplugged)
            dev.unplug();
        else
            dev.addFault({edit.command, sim::Fault::Refuse, 0, edit.rereads ? 1 : -1});
        edit.edit(window);
        if (QTest::currentTestFailed())
            return;
        const QStringList expected = QStringList(edit.asked) << RowRebuilder::refusedText();
        QTRY_COMPARE(told, expected);
        // Nothing more comes once the rows stand again.
        QTest::qWait(50);
        QCOMPARE(told, expected);

        QCOMPARE(storedstate::differences(before, dev.working()), QStringList());
        QCOMPARE(edit.shown(window), unplugged && edit.rereads ? QString() : shownBefore);
        QVERIFY(!save->isEnabled());
        QVERIFY(!save->isChecked());
    }
};

QTEST_MAIN(TestRefusedEdits)
#include "tst_refused_edits.moc"
