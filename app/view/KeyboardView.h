#pragma once

#include <QWidget>

#include <memory>

#include "helper/utils/Copier.h"
#include "helper/vexo/VexoData.h"

class DocHelper;
class FormGroupValue;
class VKeyEditorDialog;
class QAbstractButton;
class KeyManager;
class QButtonGroup;
class QHBoxLayout;
class QPushButton;
class RowRebuilder;
class VirtualKey;
class VirtualKeyboard;

// The key map: the device's keys and knobs drawn as a keyboard, labelled
// with their functions on the chosen layer.
class KeyboardView : public QWidget
{
    Q_OBJECT
public:
    explicit KeyboardView(QWidget* parent = nullptr);
    ~KeyboardView() override;

    VirtualKeyboard* keyboard() const { return m_keyboard; }
    VKeyEditorDialog* editor() const { return m_editor; }
    // The checked layer button's layer; -1 on a device without keys.
    int currentLayer() const;
    QAbstractButton* layerButton(int layer) const;

private:
    void createLevels();
    void createKeyboard();
    void addLevelMenu(QPushButton* button, int layer);
    void addKeyMenu(VirtualKey* key, int number);

    void updateKey(const Vexo::Key& key);
    void updateAllKeys();
    void updateKeyOf(int number);
    void updateScriptKeys();
    void onKeyActived(int id);
    // The open editor shows what the device holds for its key and layer.
    void reloadEditor();
    void writeEdit(int id, int level, const FormGroupValue& data);
    void askReplaceLayer(int layer);

    void copyLayer(int layer);
    void pasteLayer(int layer);
    void askResetLayer(int layer);
    void resetLayer(int layer);
    void setLayerFunction(int layer, const Vexo::KeyFunction& function);
    void copyKey(int number);
    void pasteKey(int number);
    void copyKeyLayers(int number);
    void pasteKeyLayers(int number);

    KeyManager* m_keys;
    DocHelper* m_doc;
    VirtualKeyboard* m_keyboard;
    QHBoxLayout* m_layerRow;
    QButtonGroup* m_layerGroup;
    VKeyEditorDialog* m_editor;
    RowRebuilder* m_rebuilder;
    // The editor's own write: its form already shows the entry, and is not
    // loaded again inside its own signal.
    bool m_editorWriting = false;
    std::shared_ptr<Copier<Vexo::Key>> m_keyClipboard;
    std::shared_ptr<Copier<Vexo::KeyFunction>> m_functionClipboard;
    std::shared_ptr<Copier<QList<Vexo::SimpleKey>>> m_layerClipboard;
};
