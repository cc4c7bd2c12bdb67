/*
 * Drives the whole main window against the simulated device from the test fixtures and checks what
 * happens when a write is refused or the device is unplugged during an edit. editPaths is a table
 * of edit paths. Each entry gives the write command it triggers, the data kinds the simulated
 * profile must support, a lambda that makes the edit through the real widgets and a lambda that
 * renders the edited items as text. refusedEditIsTold runs every path in both failure modes and
 * checks the messages, the device state, the page's display and the save button.
 * nextEditorChangeBuildsOnTheDevice takes only the paths that leave an editor open and checks that
 * a later change writes one slot on top of what the device holds.
 */
#include <QtTest>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>

#include "MenuTestUtil.h"
#include "PageFixture.h"
#include "component/FormModule/FormCommon.h"
#include "component/FormModule/FormControl.h"
#include "component/FormModule/FormGroup.h"
#include "component/FormModule/FormNumber.h"
#include "component/FormModule/FormSelect.h"
#include "component/FormModule/OptionGroupDialog.h"
#include "component/GeneralKeyDialog.h"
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
    // Selecting the page's menu row is a side effect, so edits and reads act on the visible page;
    // the result is nullptr when no page has that type, and every caller here dereferences it
    // without a check.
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
    // findData gives -1 when no entry holds the mode, and setCurrentIndex(-1) then clears the
    // combo instead of picking a mode.
    modes->setCurrentIndex(modes->findData(mode));
}

// Changes the mode twice in the next parameter dialog, then closes it.
void changeTwiceInDialog()
{
    // The handler is registered before the dialog exists, so callers must call this before the
    // action that opens the parameter dialog, as the replace-layer and lighting paths do.
    whenModal("OptionGroupDialog", [](QWidget* w) {
        auto* dialog = static_cast<OptionGroupDialog*>(w);
        pickMode(dialog->form(), 2);
        pickMode(dialog->form(), 3);
        dialog->close();
    });
}

void editRow(TextLine* row, const QString& text)
{
    // Set up before the click that opens the modal edit dialog; the handler fills its line edit
    // and confirms.
    whenModal("StringEditDialog", [text](QWidget* w) {
        w->findChild<QLineEdit*>()->setText(text);
        clickOk(w);
    });
    row->editIcon()->click();
}

void pickColor(PaletteWell* well, const QColor& color)
{
    // Set up before the swatch click opens the colour dialog, which is then accepted with the
    // given colour.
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
    // Always 16 entries; a missing key shows as "-" so that every other key keeps its position in
    // the joined text.
    for (int n = 0; n < 16; ++n)
        labels << (keyboard->key(n) ? keyboard->key(n)->text() : QStringLiteral("-"));
    return labels.join(QLatin1Char('|'));
}

template <typename Values>
QString functionText(int mode, const Values& values)
{
    QStringList out;
    for (int value : values)
        out << QString::number(value);
    // For mode 2 and values {1, 0, 5, 0} the text is "mode 2: 1 0 5 0", so a failed comparison
    // shows the mode and every value.
    return QStringLiteral("mode %1: %2").arg(mode).arg(out.join(QLatin1Char(' ')));
}

// What a key editor's form shows, and what the device holds for its key.
struct EditorShown {
    QString form;
    QString held;
};

EditorShown shownBy(KeyEditorDialog* editor, int mode, const std::array<uint8_t, 4>& values)
{
    const FormGroupValue& form = editor->form()->value();
    // The first text is the editor form's mode and values, the second the device's, so one
    // QCOMPARE tells whether the editor shows what the device holds.
    return {functionText(form.mode(), form.values()), functionText(mode, values)};
}

// On these devices a key's number is its position.
EditorShown keyEditorShown(MainWindow& w, const sim::State& s)
{
    VKeyEditorDialog* editor = pageOf<KeyboardView>(w)->editor();
    // The editor's id and level index the simulated keys and their layers; at() throws
    // std::out_of_range if either is out of range.
    const sim::KeyLayer& held = s.keys.at(size_t(editor->id())).layers.at(size_t(editor->level()));
    return shownBy(editor, held.mode, held.values);
}

EditorShown simpleKeyEditorShown(MainWindow& w, const sim::State& s)
{
    SimpleKeyEditorDialog* editor = pageOf<KeyboardPassView>(w)->editor();
    const sim::SimpleKey& held = s.simpleKeys.at(size_t(editor->id()));
    // A simple key's code takes the place of the mode in the comparison.
    return shownBy(editor, held.code, held.values);
}

KeyEditorDialog* editorOf(MainWindow& w, uint8_t command)
{
    // Only the write commands of paths with an editor reach here: 0x16 means the key map page, and
    // any other command is taken as the simple-key page.
    if (command == 0x16)
        return pageOf<KeyboardView>(w)->editor();
    return pageOf<KeyboardPassView>(w)->editor();
}

// Another value in one row of a parameter form, as the user picks it: one write.
void changeRow(FormControl* row)
{
    if (auto* select = qobject_cast<FormSelect*>(row->editor())) {
        QComboBox* choices = select->comboBox();
        // Moves to the next choice and wraps from the last back to the first, so the value changes
        // whenever there are at least two choices.
        choices->setCurrentIndex((choices->currentIndex() + 1) % choices->count());
    } else if (auto* number = qobject_cast<FormNumber*>(row->editor())) {
        number->spinBox()->stepBy(1);
    } else if (auto* key = qobject_cast<FormCommon*>(row->editor())) {
        // Toggles between key codes 41 and 58, so the new key always differs from the current one.
        const int code = key->value() == 41 ? 58 : 41;
        whenModal("GeneralKeyDialog", [code](QWidget* w) {
            static_cast<GeneralKeyDialog*>(w)->setCode(code);
            clickOk(w);
        });
        key->icon()->click();
    } else {
        // QFAIL returns only from this helper; the caller checks QTest::currentTestFailed
        // afterwards.
        QFAIL("no way to change this row");
    }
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
    // Colour names of one palette row, in well order.
    for (PaletteWell* well : pageOf<PaletteView>(window)->row(number)->wells())
        names << well->color().name();
    return names.join(QLatin1Char('|'));
}

// One way of editing on one page: what the user does and what the page then
// shows of the edited items.
struct EditPath {
    using Edit = std::function<void(MainWindow&)>;
    using Shown = std::function<QString(MainWindow&)>;
    using Editor = std::function<EditorShown(MainWindow&, const sim::State&)>;
    // asked, rereads and editor have defaults, so most table entries give only the first five
    // fields.
    EditPath(const char* name, uint8_t command, std::vector<uint8_t> supports, Edit edit, Shown shown,
             QStringList asked = {}, bool rereads = false, Editor editor = {})
        : name(name), command(command), supports(std::move(supports)), edit(std::move(edit))
        , shown(std::move(shown)), asked(std::move(asked)), rereads(rereads), editor(std::move(editor))
    {
    }

    const char* name;
    uint8_t command; // of the write
    std::vector<uint8_t> supports; // empty: every kind of data
    // Makes the edit through the widgets; a QVERIFY inside it leaves only the lambda.
    Edit edit;
    // Must give non-empty text while the device is present, which refusedEditIsTold checks before
    // editing.
    Shown shown;
    // The boxes the edit itself asks before it writes.
    QStringList asked;
    // The page reads its items again after a failure: unplugged, none.
    bool rereads;
    // The edit is made in this editor, which stays open.
    Editor editor;
};

const std::vector<EditPath>& editPaths()
{
    // Built once; each test row stores only an index into this vector, so the data and test
    // functions see the same order.
    static const std::vector<EditPath> paths = {
        {"key map, editor", 0x16, {},
         [](MainWindow& w) {
             auto* page = pageOf<KeyboardView>(w);
             page->keyboard()->key(2)->click();
             // The editor opens on the clicked key and stays open; picking mode 0 is the single
             // write the device then refuses.
             pickMode(page->editor()->form(), 0);
         },
         [](MainWindow& w) { return keyLabels(pageOf<KeyboardView>(w)->keyboard()); },
         {}, false, keyEditorShown},
        {"key map, editor on Fn 1", 0x16, {},
         [](MainWindow& w) {
             auto* page = pageOf<KeyboardView>(w);
             page->layerButton(1)->click();
             page->keyboard()->key(2)->click();
             pickMode(page->editor()->form(), 0);
         },
         // A click on the layer shown would load the editor again.
         [](MainWindow& w) {
             auto* page = pageOf<KeyboardView>(w);
             if (!page->layerButton(1)->isChecked())
                 page->layerButton(1)->click();
             return keyLabels(page->keyboard());
         },
         {}, false, keyEditorShown},
        // Copied on layer 1, pasted on layer 0: another mode.
        {"key map, paste key", 0x16, {},
         [](MainWindow& w) {
             auto* page = pageOf<KeyboardView>(w);
             page->layerButton(1)->click();
             // A QVERIFY here returns only from the lambda; the test checks
             // QTest::currentTestFailed right after the edit.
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
         [](MainWindow& w) { return keyLabels(pageOf<KeyboardPassView>(w)->keyboard()); },
         {}, false, simpleKeyEditorShown},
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
             // Clicking a light opens the parameter dialog that changeTwiceInDialog then handles.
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
             // Setting the second touch slider's value directly is the edit that writes.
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
             // Five steps up on the fifth option byte; the shown text is that spin box's value.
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
        // The encoding mode is set through a static call, so it is put back to 0 before the next
        // test.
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
            // Each path runs twice, once refused and once unplugged; the int is its index into
            // editPaths.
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
        // Snapshot of the device's working data, which must be unchanged after the failed edit.
        const sim::State before = dev.working();
        const QString shownBefore = edit.shown(window);
        // Non-empty, so that an empty result later can only come from the unplugged, rereading
        // case.
        QVERIFY(!shownBefore.isEmpty());
        SaverButton* save = window.saveButton();
        // Nothing is pending before the edit, so an enabled button afterwards would come from the
        // edit.
        QVERIFY(!save->isEnabled());

        QStringList told;
        // Every message box is answered, and its text is appended to told in the order shown.
        answerEveryBox(&told);
        // A page that reads again after a refusal gets its answer.
        if (unplugged)
            dev.unplug();
        else
            dev.addFault({edit.command, sim::Fault::Refuse, 0, edit.rereads ? 1 : -1});
        edit.edit(window);
        // A failed QVERIFY inside the edit lambda only leaves the lambda, so the test stops here
        // instead of checking a half-made edit.
        if (QTest::currentTestFailed())
            return;
        // The boxes the edit asks come first, then exactly one refusal text; a second refusal
        // message would break the comparison.
        const QStringList expected = QStringList(edit.asked) << RowRebuilder::refusedText();
        QTRY_COMPARE(told, expected);
        // Nothing more comes once the rows stand again.
        QTest::qWait(50);
        QCOMPARE(told, expected);

        QCOMPARE(storedstate::differences(before, dev.working()), QStringList());
        // An unplugged device cannot answer the reread, so such a page shows nothing; every other
        // page must show exactly what it showed before the edit.
        QCOMPARE(edit.shown(window), unplugged && edit.rereads ? QString() : shownBefore);
        QVERIFY(!save->isEnabled());
        // Neither enabled nor checked: no unsaved change is waiting.
        QVERIFY(!save->isChecked());
        if (edit.editor) {
            // The editor left open must show the device's mode and values, not the refused ones.
            const EditorShown editor = edit.editor(window, dev.working());
            QCOMPARE(editor.form, editor.held);
        }
    }

    // After a refusal the editor's next change starts from what the device
    // holds: the refused entry is not sent again.
    void nextEditorChangeBuildsOnTheDevice_data()
    {
        QTest::addColumn<int>("path");
        for (size_t i = 0; i < editPaths().size(); ++i) {
            // Only paths that leave an editor open are tested here.
            if (editPaths()[i].editor)
                QTest::addRow("%s", editPaths()[i].name) << int(i);
        }
    }

    void nextEditorChangeBuildsOnTheDevice()
    {
        QFETCH(int, path);
        const EditPath& edit = editPaths().at(size_t(path));
        sim::Profile profile;
        profile.supportList = edit.supports;
        sim::Device& dev = openDevice(profile);
        MainWindow window;
        window.render();
        window.show();
        QStringList told;
        answerEveryBox(&told);
        dev.addFault({edit.command, sim::Fault::Refuse, 0, 1});
        // Writes of this command made while loading are counted first, so the later counts are
        // relative to them.
        const size_t start = dev.writesOf(edit.command).size();
        edit.edit(window);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(told, QStringList(RowRebuilder::refusedText()));
        // The refused entry only: loading the editor again sent nothing.
        const size_t refused = dev.writesOf(edit.command).size();
        QCOMPARE(refused, start + 1);
        const sim::State before = dev.working();
        // What the device holds for the edited key before the next change, kept to show later that
        // the change reached it.
        const QString held = edit.editor(window, before).held;

        KeyEditorDialog* editor = editorOf(window, edit.command);
        // The last form row is changed; changeRow chooses how by the type of the row's editor.
        FormControl* row = editor->form()->rows().last();
        changeRow(row);
        if (QTest::currentTestFailed())
            return;

        // The device's function with that one slot changed, nothing else.
        const int slot = row->value().index();
        // Read from the form after the change, so it is the value the one new write should carry.
        const auto value = uint8_t(editor->form()->value().values().at(slot));
        sim::State expected = before;
        // Key map functions are stored per key and layer, simple keys per key only.
        if (edit.command == 0x16) {
            const int layer = static_cast<VKeyEditorDialog*>(editor)->level();
            expected.keys.at(size_t(editor->id())).layers.at(size_t(layer)).values.at(size_t(slot)) = value;
        } else {
            expected.simpleKeys.at(size_t(editor->id())).values.at(size_t(slot)) = value;
        }
        // The device must equal the snapshot with only that slot changed; if the refused entry
        // were sent again, other slots would differ.
        QCOMPARE(storedstate::differences(expected, dev.working()), QStringList());
        // The held text must differ, so the change was not a no-op.
        QVERIFY(edit.editor(window, dev.working()).held != held);
        QCOMPARE(dev.writesOf(edit.command).size(), refused + 1);
        QTest::qWait(50);
        // Only the earlier refusal message was shown; the accepted change added none.
        QCOMPARE(told.size(), 1);
    }
};

QTEST_MAIN(TestRefusedEdits)
#include "tst_refused_edits.moc"
