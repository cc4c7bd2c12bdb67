#pragma once

#include <QList>
#include <QWidget>

#include "component/FormModule/FormControlValue.h"
#include "component/FormModule/FormGroupValue.h"

class DocHelper;
class FormControl;
class ModeDoc;
class QComboBox;
class QLabel;
class QVBoxLayout;

// Edits one function as the descriptors describe it: a mode of a command
// picked in a combo box and one parameter row per slot of that mode.
class FormGroup : public QWidget
{
    Q_OBJECT
public:
    explicit FormGroup(QWidget* parent = nullptr);
    FormGroup(const FormGroupValue& value, QWidget* parent = nullptr);
    ~FormGroup() override;

    // Shows the value without reporting it.
    void setValue(const FormGroupValue& value);
    const FormGroupValue& value() const { return m_value; }
    // Rebuilds the rows from the current value without reporting.
    void setCheckable(bool checkable);
    bool isCheckable() const { return m_checkable; }

    QComboBox* modeCombo() const { return m_modeCombo; }
    QLabel* tipLabel() const { return m_tipLabel; }
    // The rows on show, in slot order.
    QList<FormControl*> rows() const;

    // The defaults of a mode's slots, one per slot; empty for an unknown
    // command or mode.
    static QList<int> defaults(int cmd, int mode);

signals:
    void valueChanged(FormGroupValue data);

private:
    void buildEmpty();
    void onModeChanged();
    void clearRows();
    void buildRows();
    void onRowChanged(const FormControlValue& data);
    // The current mode's descriptor, or null.
    const ModeDoc* currentModeDoc() const;

    DocHelper* m_doc;
    bool m_checkable = false;
    bool m_loading = false;
    QLabel* m_tipLabel = nullptr;
    QLabel* m_modeLabel = nullptr;
    QComboBox* m_modeCombo = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    FormGroupValue m_value;
};
