/*
 * Shows one function of a command as a mode combo box with one parameter row per descriptor slot,
 * and reports the whole value after each user edit. setValue loads a value quietly: m_loading
 * marks the load, so onModeChanged keeps the given values and emits nothing, while a user's mode
 * pick resets the values to that mode's defaults. buildRows gives each row a copy of the full
 * value list and its start slot, and onRowChanged copies that row's slots back into m_value.
 * clearRows detaches the old rows before their deferred deletion.
 */
#include "component/FormModule/FormGroup.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

#include "component/FormModule/FormControl.h"
#include "helper/Translator.h"
#include "helper/doc/DocHelper.h"
#include "helper/utils/Utils.h"

namespace {

// Looks the mode up in the main descriptor and returns null when either the command or the mode is
// absent.
const ModeDoc* findMode(int cmd, int mode)
{
    const QMap<int, CmdDoc>& cmds = DocHelper::instance()->mainDoc().cmds();
    const auto c = cmds.constFind(cmd);
    if (c == cmds.constEnd())
        return nullptr;
    const auto m = c->modes().constFind(mode);
    return m == c->modes().constEnd() ? nullptr : &*m;
}

int paramDefault(const QString& fileName)
{
    // Cuts the extension the way a row does, so the default is looked up under the same name as
    // the row's descriptor.
    return DocHelper::instance()->getParamDoc(FormControlValue(fileName).name()).defVal();
}

} // namespace

FormGroup::FormGroup(QWidget* parent)
    : QWidget(parent)
    , m_doc(DocHelper::instance())
{
    buildEmpty();
}

FormGroup::FormGroup(const FormGroupValue& value, QWidget* parent)
    : FormGroup(parent)
{
    setValue(value);
}

FormGroup::~FormGroup() = default;

void FormGroup::buildEmpty()
{
    m_tipLabel = new QLabel(Translator::translate(QStringLiteral("该项无参数")), this);
    m_tipLabel->setVisible(false);
    m_tipLabel->setAlignment(Qt::AlignCenter);
    m_tipLabel->setProperty("type", QStringLiteral("tip"));

    m_modeLabel = new QLabel(Translator::translate(QStringLiteral("模式")), this);
    m_modeCombo = new QComboBox(this);
    m_modeCombo->setView(new QListView(m_modeCombo));

    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setAlignment(Qt::AlignLeft);
    m_rowsLayout->setSpacing(4);

    auto* head = new QHBoxLayout;
    head->addWidget(m_modeLabel);
    head->addStretch();
    head->addWidget(m_modeCombo);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(head);
    layout->addSpacing(24);
    layout->addLayout(m_rowsLayout);
    layout->addStretch();
    layout->addWidget(m_tipLabel);
    layout->addStretch();
}

void FormGroup::setValue(const FormGroupValue& value)
{
    m_loading = true;
    clearRows();
    m_tipLabel->setVisible(false);
    // Clearing and refilling the combo changes its index, and that must not reach onModeChanged
    // while the items are half built.
    disconnect(m_modeCombo, nullptr, this, nullptr);
    m_modeCombo->clear();
    m_value = value;

    const auto cmd = m_doc->mainDoc().cmds().constFind(value.cmd());
    if (cmd == m_doc->mainDoc().cmds().constEnd()) {
        // A page may hold a function of a command this model lacks: show
        // nothing rather than fail.
        qWarning() << "FormGroup: no descriptor for command" << value.cmd();
        m_loading = false;
        return;
    }
    for (const ModeDoc& mode : cmd->modes())
        m_modeCombo->addItem(mode.name(), mode.code());
    connect(m_modeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &FormGroup::onModeChanged);

    // Values come from the device and may be short: every slot gets at
    // least its descriptor's default.
    if (const ModeDoc* mode = findMode(value.cmd(), value.mode())) {
        QList<int> values = value.values();
        // Example: with two values given and a mode of four slots, slots 2 and 3 get their
        // defaults; values beyond the mode's slots are kept.
        for (int slot = values.size(); slot < mode->values().size(); ++slot)
            values << paramDefault(mode->values().at(slot));
        m_value.setValues(values);
    }

    // By code: two modes may show the same name.
    const int index = m_modeCombo->findData(value.mode());
    if (index < 0) {
        // The next pick starts from that mode's defaults.
        m_loading = false;
        return;
    }
    // The first addItem already made index 0 current before the connect, so picking index 0 would
    // emit nothing; the handler is called directly instead.
    if (index == m_modeCombo->currentIndex())
        onModeChanged();
    else
        m_modeCombo->setCurrentIndex(index);
}

void FormGroup::setCheckable(bool checkable)
{
    m_checkable = checkable;
    clearRows();
    buildRows();
}

QList<FormControl*> FormGroup::rows() const
{
    QList<FormControl*> rows;
    for (int i = 0; i < m_rowsLayout->count(); ++i) {
        if (auto* row = qobject_cast<FormControl*>(m_rowsLayout->itemAt(i)->widget()))
            rows << row;
    }
    return rows;
}

QList<int> FormGroup::defaults(int cmd, int mode)
{
    QList<int> values;
    if (const ModeDoc* doc = findMode(cmd, mode)) {
        for (const QString& name : doc->values())
            values << paramDefault(name);
    }
    return values;
}

void FormGroup::onModeChanged()
{
    m_value.setMode(m_modeCombo->currentData().toInt());
    // A load keeps the values setValue filled in; only a user's pick resets them to defaults.
    if (!m_loading)
        m_value.setValues(defaults(m_value.cmd(), m_value.mode()));
    clearRows();
    buildRows();
    // The load ends here, so the next pick counts as the user's.
    if (m_loading) {
        m_loading = false;
        return;
    }
    emit valueChanged(m_value);
}

void FormGroup::clearRows()
{
    // The rows go on the next turn of the event loop (one of them may be
    // reporting right now); until then they must neither show nor report.
    for (FormControl* row : rows()) {
        row->hide();
        disconnect(row, nullptr, this, nullptr);
    }
    Utils::clearLayout(m_rowsLayout, true);
}

const ModeDoc* FormGroup::currentModeDoc() const
{
    return findMode(m_value.cmd(), m_value.mode());
}

void FormGroup::buildRows()
{
    const ModeDoc* mode = currentModeDoc();
    if (!mode)
        return;
    const QStringList& params = mode->values();
    m_tipLabel->setVisible(params.isEmpty());
    int slot = 0;
    // Rows advance by their slot count: for a colour at entry 0 followed by a number, rows start
    // at 0 and 3, and entries 1 and 2 never become rows.
    while (slot < params.size()) {
        FormControlValue data(params.at(slot));
        data.setValues(m_value.values(), slot);
        auto* row = new FormControl(data, this);
        row->setCheckable(m_checkable);
        m_rowsLayout->addWidget(row);
        connect(row, &FormControl::valueChanged, this, &FormGroup::onRowChanged);
        slot += data.slotCount();
    }
}

void FormGroup::onRowChanged(const FormControlValue& data)
{
    // A row whose slots run past its list is ignored.
    if (!data.isValid())
        return;
    QList<int> values = m_value.values();
    for (int k = 0; k < data.slotCount(); ++k) {
        const int at = data.index() + k;
        if (at < values.size())
            values[at] = data.enabled() ? data.values().at(at) : -1;
    }
    m_value.setValues(values);
    emit valueChanged(m_value);
}
