/*
 * Draws the simple keys on a plate sized from their own positions, labels each with its function's
 * text and gives each a copy and paste menu. Clicking a key loads its single function into the
 * editor; the editor's changes and pastes both go through writeFunction, which rebuilds the key
 * from the list with the new function and writes it inside m_rebuilder->watchWrites. Keys are
 * looked up by number in the manager's list each time, so a number that is not found makes the
 * call do nothing.
 */
#include "view/KeyboardPassView.h"

#include "component/VirtualKey.h"
#include "component/VirtualKeyboard.h"
#include "helper/doc/DocHelper.h"
#include "helper/manager/SimpleKeyManager.h"
#include "helper/manager/VexoDevice.h"
#include "view/KeyPlate.h"
#include "view/PageRows.h"
#include "view/SimpleKeyEditorDialog.h"

#include <QMenu>

KeyboardPassView::KeyboardPassView(QWidget* parent)
    : QWidget(parent)
    , m_keys(VexoDevice::instance()->simpleKeyManager())
    , m_keyboard(new VirtualKeyboard)
    , m_editor(new SimpleKeyEditorDialog(this))
    // Each write relabels its key from the list; after a refusal the open
    // editor is loaded again, out of the form's own signal.
    , m_rebuilder(new RowRebuilder(this, [this] { reloadEditor(); }))
    , m_clipboard(std::make_shared<Copier<Vexo::KeyFunction>>())
{
    KeyPlate::placeCentred(this, m_keyboard);

    buildKeyboard();

    connect(m_keyboard, &VirtualKeyboard::actived, this, &KeyboardPassView::onKeyActived);
    connect(m_editor, &SimpleKeyEditorDialog::valueChanged, this, &KeyboardPassView::writeEdit);
}

KeyboardPassView::~KeyboardPassView() = default;

void KeyboardPassView::buildKeyboard()
{
    const QList<Vexo::SimpleKey>& keys = m_keys->list();
    Vexo::KeyPositions positions;
    for (const Vexo::SimpleKey& key : keys)
        positions.append(key.position());
    if (!positions.isEmpty()) {
        // The smallest left edge also serves as the right and bottom margin: with left 8 and a
        // right edge of 300 the plate is 308 wide.
        const double left = Vexo::KeyPosition::minLeft(positions);
        m_keyboard->setSize(QSize(int(Vexo::KeyPosition::maxRight(positions) + left),
                                  int(Vexo::KeyPosition::maxBottom(positions) + left)));
    }
    for (const Vexo::SimpleKey& key : keys) {
        // With the default type 0 every simple key is a plain key registered under its number.
        VirtualKey* vkey = KeyPlate::addKey(m_keyboard, key.position(), key.number());
        updateKeyText(vkey, key.number());
        createKeyMenu(vkey, key.number());
    }
}

void KeyboardPassView::updateKeyText(VirtualKey* key, int number)
{
    // Reads the function from the manager's list, not from a stored copy, so the label shows what
    // the manager holds now.
    const int index = Vexo::indexOfNumber(m_keys->list(), number);
    if (!key || index < 0)
        return;
    const Vexo::KeyFunction function = m_keys->list().at(index).function();
    key->setText(DocHelper::instance()->getKeyText(function.mode(), function.values()));
}

void KeyboardPassView::createKeyMenu(VirtualKey* key, int number)
{
    auto* menu = new QMenu(this);
    // Copies the function as the list holds it when the action runs, not when the menu was built.
    menu->addAction(QStringLiteral("Copy"), this, [this, number] {
        const int index = Vexo::indexOfNumber(m_keys->list(), number);
        if (index >= 0)
            m_clipboard->copy(m_keys->list().at(index).function());
    });
    menu->addAction(QStringLiteral("Paste"), this, [this, number] { pasteFunction(number); });
    KeyPlate::attachMenu(key, menu);
}

void KeyboardPassView::onKeyActived(int id)
{
    const int index = Vexo::indexOfNumber(m_keys->list(), id);
    if (index < 0)
        return;
    const Vexo::KeyFunction function = m_keys->list().at(index).function();
    // reloadEditor builds the same FormGroupValue shape from the same function fields, so both
    // show a function the same way.
    m_editor->setKey(id, FormGroupValue(6, function.mode(), function.values()));
    if (m_editor->isHidden())
        m_editor->show();
}

void KeyboardPassView::reloadEditor()
{
    const int index = Vexo::indexOfNumber(m_keys->list(), m_editor->id());
    // Quiet when the editor is closed or its key is no longer in the list.
    if (!m_editor->isVisible() || index < 0)
        return;
    const Vexo::KeyFunction function = m_keys->list().at(index).function();
    m_editor->reload(FormGroupValue(6, function.mode(), function.values()));
}

void KeyboardPassView::writeEdit(int id, const FormGroupValue& data)
{
    writeFunction(id, Vexo::KeyFunction(data.mode(), data.values()));
}

void KeyboardPassView::pasteFunction(int number)
{
    if (!m_clipboard->hasValue())
        return;
    writeFunction(number, m_clipboard->value());
    // The open editor shows what the key now holds, not the overwritten entry.
    if (m_editor->isVisible() && m_editor->id() == number)
        onKeyActived(number);
}

void KeyboardPassView::writeFunction(int number, const Vexo::KeyFunction& function)
{
    const int index = Vexo::indexOfNumber(m_keys->list(), number);
    if (index < 0)
        return;
    // The position is kept from the list; only the function is replaced.
    const Vexo::SimpleKey key(number, m_keys->list().at(index).position(), function);
    m_rebuilder->watchWrites(m_keys, [this, &key] { m_keys->setItem(key); });
    // Relabels at once from the list, whatever the device did with the write.
    updateKeyText(m_keyboard->key(number), number);
}
