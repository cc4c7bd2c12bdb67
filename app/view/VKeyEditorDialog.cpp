/*
 * Edits one key on one layer. setValue skips an unchanged key, layer and value. Otherwise it
 * stores the layer and hands the key and value to the base class's load. Every form change is
 * re-emitted with the current key id and layer.
 */
#include "view/VKeyEditorDialog.h"

#include "component/FormModule/FormGroup.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/VexoDevice.h"

VKeyEditorDialog::VKeyEditorDialog(QWidget* parent)
    : KeyEditorDialog(parent)
{
    // The mode list shows the scripts' new names.
    connect(VexoDevice::instance()->scriptManager(), &ScriptManager::renamed, m_form,
            [this] { m_form->setValue(m_value); });
}

VKeyEditorDialog::~VKeyEditorDialog() = default;

void VKeyEditorDialog::setValue(int id, int level, const FormGroupValue& value)
{
    if (id == m_id && level == m_level && value == m_value)
        return;
    // The layer is stored before load, so form changes reported afterwards carry the new layer.
    m_level = level;
    load(id, value);
}

void VKeyEditorDialog::onFormChanged(const FormGroupValue& data)
{
    emit valueChanged(m_id, m_level, data);
}
