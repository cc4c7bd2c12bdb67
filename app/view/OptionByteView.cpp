/*
 * Builds the option-byte page from two sources that pair by position: the descriptor of command
 * kOptionByteCode, mode 0, gives the parameter names, and the manager's option-byte record gives
 * their values. Each name becomes an OptionByteWidget that edits a number in a spin box or a set
 * of flags in a dialog. A row's edit reaches the view as valuesChanged, and the view writes that
 * one position through the manager. The display tool instead overwrites the record's leading
 * values in a single write. Every valueChanged of the manager asks the RowRebuilder for a later
 * rebuild, so the rows are redrawn from the record after each write.
 */
#include "view/OptionByteView.h"

#include "component/FormModule/FormMulti.h"
#include "component/Icon.h"
#include "component/MultiSelectDialog.h"
#include "component/ToolTip.h"
#include "helper/Translator.h"
#include "helper/doc/DocHelper.h"
#include "helper/manager/OptByteManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/utils/Utils.h"
#include "helper/vexo/StaticTables.h"
#include "view/DisplaySetTool.h"
#include "view/PageRows.h"

#include <QDebug>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Looked up as a command code in the main doc; without its descriptor the page shows no rows.
constexpr int kOptionByteCode = 252;
// Devices whose meta pid equals this get no display icon at all.
constexpr int kNoDisplayToolPid = 3;
// Width low and high byte, height low and high byte.
constexpr int kDisplayBytes = 4;
// Values of Vexo::optionKinds() that pick a row's editor; a name of any other kind adds nothing to
// the form.
constexpr int kNumberKind = 2;
constexpr int kFlagsKind = 6;

} // namespace

OptionByteWidget::OptionByteWidget(const QString& name, int value, QWidget* parent)
    : QWidget(parent)
    , m_doc(DocHelper::instance())
    , m_title(new QLabel(m_doc->getParamTitle(name), this))
    , m_form(new QFormLayout(this))
    , m_name(name)
    , m_value(value)
{
    m_form->setFormAlignment(Qt::AlignVCenter);
    m_form->setSpacing(16);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    // A name missing from optionKinds reads as 0, which matches neither kind, so the form stays
    // empty.
    const int kind = Vexo::optionKinds().value(name);
    const ParamDoc& param = m_doc->getParamDoc(name);
    if (kind == kNumberKind) {
        m_spinBox = new QSpinBox(this);
        m_spinBox->setAlignment(Qt::AlignRight);
        m_spinBox->setRange(param.min(), param.max());
        // Set before valueChanged is connected, so building the row writes nothing to the device.
        m_spinBox->setValue(value);
        // One write per step or finished edit, not one per typed digit.
        m_spinBox->setKeyboardTracking(false);
        // At the row's right end like the flags, not stretched across the page
        // (where it started wherever the title happened to end).
        m_spinBox->setMinimumWidth(120);
        auto* box = new QHBoxLayout;
        box->setAlignment(Qt::AlignVCenter);
        box->addStretch();
        box->addWidget(m_spinBox);
        m_form->addRow(m_title, box);
        // Re-emitted as is: the number is the new value for this row's position in the record.
        connect(m_spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &OptionByteWidget::valuesChanged);
    } else if (kind == kFlagsKind) {
        // The label names the flags set in value, using the parameter's documented items.
        const QString text = DocHelper::flagNames(param.items(), value);
        m_flags = new QLabel(text, this);
        m_flags->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_flagsIcon = new Icon(0xF013, this);
        auto* tip = new ToolTip(text, m_flags);
        tip->setTarget(m_flags);
        auto* box = new QHBoxLayout;
        box->setAlignment(Qt::AlignVCenter);
        box->addStretch();
        box->addWidget(m_flags);
        box->addSpacing(16);
        box->addWidget(m_flagsIcon);
        m_form->addRow(m_title, box);
        connect(m_flagsIcon, &QPushButton::clicked, this, &OptionByteWidget::onClickFlags);
    }
}

OptionByteWidget::~OptionByteWidget() = default;

void OptionByteWidget::onClickFlags()
{
    const QMap<int, QString> items = m_doc->getParamDoc(m_name).items();
    // Stays -1 unless the dialog emits selected; when it emits more than once, the last code wins.
    int chosen = -1;
    {
        MultiSelectDialog dialog(this);
        dialog.setOptions(items);
        dialog.setValue(m_value);
        connect(&dialog, &MultiSelectDialog::selected, this, [&chosen](int code) { chosen = code; });
        dialog.exec();
    }
    // Told only once the dialog is gone: the page may rebuild its rows on it.
    if (chosen < 0)
        return;
    // FormMulti::merged combines the chosen code with the current value, and the label and tooltip
    // are refreshed from the result before the view is told.
    m_value = FormMulti::merged(m_value, chosen, items);
    const QString text = DocHelper::flagNames(items, m_value);
    m_flags->setText(text);
    if (ToolTip* tip = m_flags->findChild<ToolTip*>())
        tip->setText(text);
    emit valuesChanged(m_value);
}

OptionByteView::OptionByteView(QWidget* parent)
    : QWidget(parent)
    , m_manager(VexoDevice::instance()->optByteManager())
    , m_doc(DocHelper::instance())
    , m_list(new QListWidget)
    , m_rebuilder(new RowRebuilder(this, [this] { createOptionListView(); }))
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    // The icon is created only for other pids, so displayIcon() stays null on that model.
    if (VexoDevice::instance()->meta().pid() != kNoDisplayToolPid) {
        m_displayIcon = new Icon(0xF108, Translator::translate("显示器分辨率设置工具"), this);
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(m_displayIcon);
        layout->addLayout(row);
        connect(m_displayIcon, &QPushButton::clicked, this, &OptionByteView::onClickDisplay);
    }
    layout->addWidget(m_list);
    // Accepted or refused, the rows show the record afterwards; a refusal
    // of the page's own write is also told.
    connect(m_manager, &Manager::valueChanged, m_rebuilder, [this] { m_rebuilder->request(); });
    createOptionListView();
}

OptionByteView::~OptionByteView() = default;

void OptionByteView::createOptionListView()
{
    // Restores the scroll position when the function returns, the early returns included.
    const PageRows::ScrollKeeper keep(m_list);
    PageRows::clear(m_list);
    // Called before the descriptor checks, so the icon follows the record even when no rows are
    // shown.
    updateDisplayIcon();
    if (!m_doc->mainDoc().cmds().contains(kOptionByteCode)) {
        qWarning() << "could not found cmd:" << kOptionByteCode;
        return;
    }
    const CmdDoc& command = m_doc->getCmdDoc(kOptionByteCode);
    const auto mode = command.modes().constFind(0);
    if (mode == command.modes().constEnd()) {
        qWarning() << "could not found mode:" << 0;
        return;
    }
    // The i-th name edits the i-th value: for example, 5 names and 3 values give 3 rows.
    const QStringList names = mode->values();
    const QList<int> values = m_manager->optionByte().values();
    // A short record (or none) shows only the rows it has values for.
    const int rows = std::min(names.size(), values.size());
    for (int i = 0; i < rows; ++i) {
        // Descriptor names go through fileBaseName before their kind is looked up.
        const QString name = Utils::fileBaseName(names.at(i));
        if (!Vexo::optionKinds().contains(name))
            throw "Not found current option match operate type!";
        auto* row = new OptionByteWidget(name, values.at(i));
        auto* item = new QListWidgetItem(m_list);
        item->setSizeHint(Utils::listRowSize(48));
        m_list->setItemWidget(item, row);
        // i is captured so the write goes to this row's position in the record.
        connect(row, &OptionByteWidget::valuesChanged, this, [this, i](int code) { onRowChanged(i, code); });
    }
}

void OptionByteView::onRowChanged(int index, int value)
{
    // Run inside watchWrites, so a refusal rebuilds the rows and shows the refused text once.
    m_rebuilder->watchWrites(m_manager, [this, index, value] { m_manager->setValue(index, value); });
}

void OptionByteView::updateDisplayIcon()
{
    // Enabled only while the record holds at least the four resolution bytes the tool writes.
    if (m_displayIcon)
        m_displayIcon->setEnabled(m_manager->optionByte().values().size() >= kDisplayBytes);
}

void OptionByteView::onClickDisplay()
{
    QList<int> params;
    {
        DisplaySetTool tool(this);
        // Only the last list the tool reports is kept; it is used after the tool is destroyed.
        connect(&tool, &DisplaySetTool::valueChanged, this, [&params](const QList<int>& chosen) { params = chosen; });
        tool.exec();
    }
    if (!params.isEmpty())
        onDisplayChosen(params);
}

void OptionByteView::onDisplayChosen(const QList<int>& params)
{
    QList<int> values = m_manager->optionByte().values();
    // A record shorter than the tool's list is left untouched and nothing is written.
    if (values.size() < params.size())
        return;
    // Only the leading values change: a 6-value record and 4 tool values keep the last two as they
    // were, and all six go out in one setValue.
    for (int k = 0; k < params.size(); ++k)
        values[k] = params.at(k);
    m_rebuilder->watchWrites(m_manager, [this, &values] { m_manager->setValue(values); });
}
