/*
 * Shows the device's keys and knobs on a plate fitted to a 1000 by 500 area, with one checkable
 * button per layer beneath; the checked button picks which function each key shows and which one
 * the editor edits. Labels are refreshed from the manager's listChanged and itemChanged signals,
 * and a layer click relabels every key. Each key and layer button has a context menu to copy and
 * paste one function, all of a key's layers or a whole layer, and to reset or replace a layer.
 * Writes run inside m_rebuilder->watchWrites, and the modal dialogs that write are run inside it
 * too.
 */
#include "view/KeyboardView.h"

#include "component/FormModule/OptionGroupDialog.h"
#include "component/IMessageBox.h"
#include "component/VirtualKey.h"
#include "component/VirtualKeyboard.h"
#include "helper/Translator.h"
#include "helper/doc/DocHelper.h"
#include "helper/manager/KeyManager.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/VexoDevice.h"
#include "view/KeyPlate.h"
#include "view/PageRows.h"
#include "view/VKeyEditorDialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace {

constexpr int kAreaWidth = 1000;
constexpr int kAreaHeight = 500;
// Script slot i is mode kFirstScriptMode + i of the key functions.
constexpr int kFirstScriptMode = 64;

} // namespace

KeyboardView::KeyboardView(QWidget* parent)
    : QWidget(parent)
    , m_keys(VexoDevice::instance()->keyManager())
    , m_doc(DocHelper::instance())
    , m_keyboard(new VirtualKeyboard)
    , m_layerRow(new QHBoxLayout)
    , m_layerGroup(new QButtonGroup(this))
    , m_editor(new VKeyEditorDialog(this))
    // The labels follow the manager's own signals; after a refusal the open
    // editor is loaded again, out of the form's own signal.
    , m_rebuilder(new RowRebuilder(this, [this] { reloadEditor(); }))
    , m_keyClipboard(std::make_shared<Copier<Vexo::Key>>())
    , m_functionClipboard(std::make_shared<Copier<Vexo::KeyFunction>>())
    , m_layerClipboard(std::make_shared<Copier<QList<Vexo::SimpleKey>>>())
{
    // Only one layer can be checked, so checkedId names a single layer.
    m_layerGroup->setExclusive(true);

    QVBoxLayout* layout = KeyPlate::placeCentred(this, m_keyboard);
    layout->addLayout(m_layerRow);
    layout->addStretch();

    createLevels();
    createKeyboard();
    m_layerRow->setSpacing(12);
    m_layerRow->setAlignment(Qt::AlignCenter);

    connect(m_layerGroup, &QButtonGroup::idClicked, this, &KeyboardView::updateAllKeys);
    connect(m_keyboard, &VirtualKeyboard::actived, this, &KeyboardView::onKeyActived);
    connect(m_keys, &KeyManager::listChanged, this, &KeyboardView::updateAllKeys);
    connect(m_keys, &KeyManager::itemChanged, this, &KeyboardView::updateKeyOf);
    connect(m_editor, &VKeyEditorDialog::valueChanged, this, &KeyboardView::writeEdit);
    connect(m_editor, &CustomDialog::beforeClosed, this, [this] { m_keyboard->setActiveKey(nullptr); });
    connect(VexoDevice::instance()->scriptManager(), &ScriptManager::renamed, this, &KeyboardView::updateScriptKeys);
}

KeyboardView::~KeyboardView() = default;

int KeyboardView::currentLayer() const
{
    return m_layerGroup->checkedId();
}

QAbstractButton* KeyboardView::layerButton(int layer) const
{
    return m_layerGroup->button(layer);
}

void KeyboardView::createLevels()
{
    for (int i = 0; i < m_keys->layerCount(); ++i) {
        // Layer 0 gets a translated name, later layers Fn 1, Fn 2 and so on; each button's id in
        // the group is its layer number.
        auto* button = new QPushButton(i == 0 ? Translator::translate("基本层") : QStringLiteral("Fn %1").arg(i), this);
        button->setObjectName(QStringLiteral("layerButton"));
        button->setFixedSize(120, 40);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setProperty("type", "primary");
        m_layerRow->addWidget(button);
        m_layerGroup->addButton(button, i);
        addLevelMenu(button, i);
    }
    // Starts on layer 0; with no layers nothing is checked and currentLayer gives -1.
    if (QAbstractButton* first = m_layerGroup->button(0))
        first->setChecked(true);
}

void KeyboardView::createKeyboard()
{
    const QList<Vexo::Key>& keys = m_keys->list();
    Vexo::KeyPositions positions;
    for (const Vexo::Key& key : keys)
        positions.append(key.position());
    // positions is scaled in place, so the loop below reads each key's fitted position at the same
    // index as the key.
    KeyPlate::fit(m_keyboard, positions, kAreaWidth, kAreaHeight);
    for (int i = 0; i < keys.size(); ++i) {
        const Vexo::Key& key = keys.at(i);
        // A key of an unknown type gets no widget, label or menu; updateKey later finds no widget
        // for it and returns.
        if (VirtualKey* vkey = KeyPlate::addKey(m_keyboard, positions.at(i), key.number(), key.keyType())) {
            updateKey(key);
            addKeyMenu(vkey, key.number());
        }
    }
}

void KeyboardView::updateKey(const Vexo::Key& key)
{
    VirtualKey* vkey = m_keyboard->key(key.number());
    if (!vkey)
        return;
    // A key may hold fewer layers than the first one: it shows no function.
    const int layer = currentLayer();
    const QList<Vexo::KeyFunction> functions = key.functions();
    // Also blanks the label when no layer is checked and layer is -1.
    if (layer < 0 || layer >= functions.size()) {
        vkey->setText(QString());
        return;
    }
    const Vexo::KeyFunction& function = functions.at(layer);
    vkey->setText(m_doc->getKeyText(function.mode(), function.values()));
}

void KeyboardView::updateAllKeys()
{
    for (const Vexo::Key& key : m_keys->list())
        updateKey(key);
    // Repaints once after all labels change; then re-emitting actived for the active key runs
    // onKeyActived again, loading the open editor with the new layer and the stored function.
    m_keyboard->update();
    // The open editor follows the layer and what the device now holds.
    if (m_editor->isVisible() && m_keyboard->activeKey())
        emit m_keyboard->actived(m_keyboard->keyId(m_keyboard->activeKey()));
}

void KeyboardView::updateKeyOf(int number)
{
    const int index = Vexo::indexOfNumber(m_keys->list(), number);
    if (index < 0)
        return;
    // The label is updated even during the editor's own write; only the editor reload below is
    // skipped then.
    updateKey(m_keys->list().at(index));
    // A paste onto the key the editor shows must not leave it stale.
    if (!m_editorWriting && m_editor->isVisible() && m_editor->id() == number)
        onKeyActived(number);
}

void KeyboardView::updateScriptKeys()
{
    const int layer = currentLayer();
    // Script slot i is mode 64 + i, so with 3 scripts keys on modes 64, 65 and 66 are relabelled
    // and all others keep their labels.
    const int scriptCount = VexoDevice::instance()->scriptManager()->scripts().size();
    for (const Vexo::Key& key : m_keys->list()) {
        // value gives a default function when the key lacks this layer or no layer is checked.
        const int mode = key.functions().value(layer).mode();
        if (mode >= kFirstScriptMode && mode < kFirstScriptMode + scriptCount)
            updateKey(key);
    }
}

void KeyboardView::onKeyActived(int id)
{
    const int index = Vexo::indexOfNumber(m_keys->list(), id);
    if (index < 0)
        return;
    const int layer = currentLayer();
    // A key without this layer edits an empty function.
    const Vexo::KeyFunction function = m_keys->list().at(index).functions().value(layer);
    // The editor carries the key and the layer, and writeEdit receives both back.
    m_editor->setValue(id, layer, FormGroupValue(6, function.mode(), function.values()));
    if (m_editor->isHidden())
        m_editor->show();
    // updateAllKeys finds the key to reload through this active key, and the editor's closing
    // clears it.
    m_keyboard->setActiveKey(m_keyboard->key(id));
}

void KeyboardView::reloadEditor()
{
    const int index = Vexo::indexOfNumber(m_keys->list(), m_editor->id());
    if (!m_editor->isVisible() || index < 0)
        return;
    // Uses the editor's own layer, not the one checked now.
    const Vexo::KeyFunction function = m_keys->list().at(index).functions().value(m_editor->level());
    m_editor->reload(FormGroupValue(6, function.mode(), function.values()));
}

void KeyboardView::writeEdit(int id, int level, const FormGroupValue& data)
{
    const int index = Vexo::indexOfNumber(m_keys->list(), id);
    // A layer the key does not have is not created: the edit is dropped.
    if (index < 0 || level < 0 || level >= m_keys->list().at(index).functions().size())
        return;
    Vexo::Key key = m_keys->list().at(index);
    key.setFunc(level, Vexo::KeyFunction(data.mode(), data.values()));
    // Set around the write so updateKeyOf, reached through itemChanged during it, does not reload
    // the form whose signal started this write.
    m_editorWriting = true;
    m_rebuilder->watchWrites(m_keys, [this, &key] { m_keys->setItem(key); });
    m_editorWriting = false;
}

void KeyboardView::addLevelMenu(QPushButton* button, int layer)
{
    auto* menu = new QMenu(this);
    // Each action captures this button's layer, not the checked one.
    menu->addAction(Translator::translate("复制整层"), this, [this, layer] { copyLayer(layer); });
    menu->addAction(Translator::translate("粘贴整层"), this, [this, layer] { pasteLayer(layer); });
    menu->addAction(Translator::translate("重置整层"), this, [this, layer] { askResetLayer(layer); });
    menu->addAction(Translator::translate("替换为..."), this, [this, layer] { askReplaceLayer(layer); });
    KeyPlate::attachMenu(button, menu);
}

void KeyboardView::addKeyMenu(VirtualKey* key, int number)
{
    auto* menu = new QMenu(this);
    // The single-key actions use the layer checked when they run; the all-layers actions ignore
    // layers.
    menu->addAction(Translator::translate("复制按键"), this, [this, number] { copyKey(number); });
    menu->addAction(Translator::translate("粘贴按键"), this, [this, number] { pasteKey(number); });
    menu->addAction(Translator::translate("复制按键所有层"), this, [this, number] { copyKeyLayers(number); });
    menu->addAction(Translator::translate("粘贴按键所有层"), this, [this, number] { pasteKeyLayers(number); });
    KeyPlate::attachMenu(key, menu);
}

void KeyboardView::copyLayer(int layer)
{
    QList<Vexo::SimpleKey> copied;
    for (const Vexo::Key& key : m_keys->list()) {
        // A key without this layer has nothing to copy.
        if (layer < key.functions().size())
            copied.append(Vexo::SimpleKey(key.number(), Vexo::KeyPosition(), key.functions().at(layer)));
    }
    // Only number and function are kept, with empty positions, since pasting matches keys by
    // number.
    m_layerClipboard->copy(copied);
}

void KeyboardView::pasteLayer(int layer)
{
    if (!m_layerClipboard->hasValue())
        return;
    const QList<Vexo::SimpleKey>& copied = m_layerClipboard->value();
    QList<Vexo::Key> keys = m_keys->list();
    for (Vexo::Key& key : keys) {
        // Matched by number: a key absent from the copy, such as one that lacked the copied layer,
        // keeps its function.
        const int index = Vexo::indexOfNumber(copied, key.number());
        if (index >= 0)
            key.setFunc(layer, copied.at(index).function());
    }
    // The whole edited list goes out in one setList write.
    m_rebuilder->watchWrites(m_keys, [this, &keys] { m_keys->setList(keys); });
}

void KeyboardView::askResetLayer(int layer)
{
    IMessageBox box(IMessageBox::Warn, this);
    box.setText(Translator::translate("确定将当前层重置为默认？"));
    connect(&box, &IMessageBox::accepted, this, [this, layer] { resetLayer(layer); });
    // The box runs inside the watch, so the write resetLayer makes on accept is watched too; the
    // box lives on the stack and its connection ends with it.
    m_rebuilder->watchWrites(m_keys, [&box] { box.exec(); });
}

void KeyboardView::resetLayer(int layer)
{
    // The blank function goes to every key through setLayerFunction.
    setLayerFunction(layer, Vexo::KeyFunction::blank());
}

void KeyboardView::askReplaceLayer(int layer)
{
    // Starts from mode 0 with two zero values, not from the layer's current function.
    OptionGroupDialog dialog(FormGroupValue(6, 0, {0, 0}), this);
    connect(&dialog, &OptionGroupDialog::valueChanged, this, [this, layer](const FormGroupValue& data) {
        setLayerFunction(layer, Vexo::KeyFunction(data.mode(), data.values()));
    });
    // Every change is written at once; refusals are told once it is closed.
    m_rebuilder->watchWrites(m_keys, [&dialog] { dialog.exec(); });
}

void KeyboardView::setLayerFunction(int layer, const Vexo::KeyFunction& function)
{
    // No watch of its own: both callers reach it from a dialog already run inside watchWrites.
    QList<Vexo::Key> keys = m_keys->list();
    for (Vexo::Key& key : keys)
        key.setFunc(layer, function);
    m_keys->setList(keys);
}

void KeyboardView::copyKey(int number)
{
    const int index = Vexo::indexOfNumber(m_keys->list(), number);
    const int layer = currentLayer();
    // Copies nothing for a key lacking the checked layer or when no layer is checked.
    if (index < 0 || layer < 0 || layer >= m_keys->list().at(index).functions().size())
        return;
    m_functionClipboard->copy(m_keys->list().at(index).functions().at(layer));
}

void KeyboardView::pasteKey(int number)
{
    const int index = Vexo::indexOfNumber(m_keys->list(), number);
    if (!m_functionClipboard->hasValue() || index < 0)
        return;
    // Takes the key from the list and changes only the checked layer's function before writing the
    // whole key.
    Vexo::Key key = m_keys->list().at(index);
    key.setFunc(currentLayer(), m_functionClipboard->value());
    m_rebuilder->watchWrites(m_keys, [this, &key] { m_keys->setItem(key); });
}

void KeyboardView::copyKeyLayers(int number)
{
    const int index = Vexo::indexOfNumber(m_keys->list(), number);
    // Copies the whole key, position included; pasteKeyLayers uses only its functions.
    if (index >= 0)
        m_keyClipboard->copy(m_keys->list().at(index));
}

void KeyboardView::pasteKeyLayers(int number)
{
    const int index = Vexo::indexOfNumber(m_keys->list(), number);
    if (!m_keyClipboard->hasValue() || index < 0)
        return;
    Vexo::Key key = m_keys->list().at(index);
    // All layers are replaced; the target keeps its own number and position.
    key.setFunctions(m_keyClipboard->value().functions());
    m_rebuilder->watchWrites(m_keys, [this, &key] { m_keys->setItem(key); });
}
