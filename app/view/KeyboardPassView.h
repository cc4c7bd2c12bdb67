#pragma once

#include <QWidget>

#include <memory>

#include "helper/utils/Copier.h"
#include "helper/vexo/VexoData.h"

class FormGroupValue;
class RowRebuilder;
class SimpleKeyEditorDialog;
class SimpleKeyManager;
class VirtualKey;
class VirtualKeyboard;

// The simple keys: one function per key, no layers, drawn in a row.
class KeyboardPassView : public QWidget
{
    Q_OBJECT
public:
    explicit KeyboardPassView(QWidget* parent = nullptr);
    ~KeyboardPassView() override;

    VirtualKeyboard* keyboard() const { return m_keyboard; }
    SimpleKeyEditorDialog* editor() const { return m_editor; }

private:
    void buildKeyboard();
    void createKeyMenu(VirtualKey* key, int number);
    void updateKeyText(VirtualKey* key, int number);
    void onKeyActived(int id);
    // The open editor shows what the device holds for its key.
    void reloadEditor();
    void writeEdit(int id, const FormGroupValue& data);
    void pasteFunction(int number);
    void writeFunction(int number, const Vexo::KeyFunction& function);

    SimpleKeyManager* m_keys;
    VirtualKeyboard* m_keyboard;
    SimpleKeyEditorDialog* m_editor;
    RowRebuilder* m_rebuilder;
    std::shared_ptr<Copier<Vexo::KeyFunction>> m_clipboard;
};
