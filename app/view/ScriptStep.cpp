/*
 * Renders one script step as a clickable row: a zero-padded number, the mode's name, and one
 * ScriptStepParam per parameter the documentation lists for the mode. rerender can be called again
 * for another step; it reuses the labels and parameter widgets and only adds or removes the
 * difference. The context menu is built on first use, and its enabled states come from a bit mask,
 * so setActionEnabled works both before and after the menu exists.
 */
#include "view/ScriptStep.h"

#include "component/ColorWell.h"
#include "component/FormModule/FormNumber.h"
#include "helper/Translator.h"
#include "helper/doc/DocHelper.h"
#include "helper/utils/Utils.h"

#include <QCursor>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

const int ScriptCmd = 240;
// Rows are numbered as if the list held 1024 steps: always four digits.
const int LabelWidthOf = 1024;
const int ColourKind = 3;

// A press on one row released on another is no click: the flag is shared.
bool s_pressed = false;

} // namespace

ScriptStep::ScriptStep(const Vexo::ScriptStep& step, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    setAttribute(Qt::WA_StyledBackground);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setCursor(Qt::PointingHandCursor);
    m_layout->setContentsMargins(16, 0, 0, 0);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QWidget::customContextMenuRequested, this, [this] { contextMenu()->popup(QCursor::pos()); });

    // The row filters its own events to detect clicks.
    installEventFilter(this);
    rerender(step);
}

ScriptStep::~ScriptStep() = default;

QMenu* ScriptStep::contextMenu()
{
    // Built once on first request; later calls return the same menu.
    if (m_menu)
        return m_menu;
    m_menu = new QMenu(this);
    const QList<QPair<const char*, Trigger>> actions = {
        {"拷贝", Trigger::Copy},
        {"粘贴", Trigger::Paste},
        {"插入步骤到前面", Trigger::InsertStepBefore},
        {"插入步骤到后面", Trigger::InsertStepAfter},
        {"删除", Trigger::Delete},
        {"范围删除", Trigger::DeleteRange},
        {"插入片段到前面", Trigger::InsertFragmentBefore},
        {"插入片段到后面", Trigger::InsertFragmentAfter},
    };
    for (const auto& entry : actions) {
        const Trigger type = entry.second;
        QAction* action = m_menu->addAction(Translator::translate(QString::fromUtf8(entry.first)));
        // Each action stores its Trigger, which action() searches for.
        action->setData(int(type));
        // Disabled states recorded earlier in the mask apply to the new action.
        action->setEnabled(!(m_disabled & (1u << int(type))));
        connect(action, &QAction::triggered, this, [this, type] { emit triggered(type); });
    }
    return m_menu;
}

QAction* ScriptStep::action(Trigger type)
{
    // Asking for an action builds the menu if needed; a type with no entry gives nullptr.
    for (QAction* action : contextMenu()->actions()) {
        if (action->data().toInt() == int(type))
            return action;
    }
    return nullptr;
}

void ScriptStep::setActionEnabled(Trigger type, bool enabled)
{
    const unsigned bit = 1u << int(type);
    m_disabled = enabled ? m_disabled & ~bit : m_disabled | bit;
    // Without a menu only the mask changes; contextMenu reads it when it builds the actions.
    if (m_menu)
        action(type)->setEnabled(enabled);
}

void ScriptStep::rerender(const Vexo::ScriptStep& step)
{
    DocHelper* doc = DocHelper::instance();
    // The number and mode labels are made on the first render only, so later calls keep their
    // place in the layout.
    if (!m_order) {
        m_order = new QLabel(this);
        m_order->setObjectName(QStringLiteral("order"));
        m_layout->addWidget(m_order);
        m_layout->addSpacing(16);
        m_mode = new QLabel(this);
        m_mode->setObjectName(QStringLiteral("ScriptStepModeName"));
        m_layout->addWidget(m_mode);
        m_layout->addSpacing(8);
    }
    m_order->setText(Utils::numberLabel(step.number(), LabelWidthOf, QLatin1Char('0')));
    m_mode->setText(doc->getModeName(ScriptCmd, step.code()));

    QList<FormControlValue> params;
    // A model whose descriptor has no script command names no modes at all.
    const auto cmd = doc->mainDoc().cmds().constFind(ScriptCmd);
    const bool known = cmd != doc->mainDoc().cmds().constEnd() && cmd->modes().contains(step.code());
    if (known) {
        const QStringList names = cmd->modes().value(step.code()).values();
        // A parameter may take several consecutive values, so the index advances by the slots each
        // one uses rather than by one.
        for (int i = 0; i < names.size();) {
            FormControlValue value(names.at(i));
            value.setValues(step.values(), i);
            params << value;
            i += value.slotCount();
        }
    } else {
        // An unknown mode gets no parameters, so every existing parameter widget is removed below.
        qInfo() << "Not found mode code: " << step.code();
    }

    // Surplus widgets are dropped from the end with deleteLater, existing ones are updated in
    // place, and missing ones are appended.
    while (m_params.size() > params.size()) {
        ScriptStepParam* gone = m_params.takeLast();
        m_layout->removeWidget(gone);
        gone->deleteLater();
    }
    for (int k = 0; k < params.size(); ++k) {
        if (k < m_params.size()) {
            m_params.at(k)->setValue(params.at(k));
        } else {
            m_params << new ScriptStepParam(params.at(k), this);
            m_layout->addWidget(m_params.last());
        }
    }
}

bool ScriptStep::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        if (event->type() == QEvent::MouseButtonPress) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                s_pressed = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                // A click needs a left press seen by any row and a release inside this row; the
                // flag is cleared on every left release.
                const bool click = s_pressed && Utils::contains(this, mouse);
                s_pressed = false;
                if (click)
                    emit clicked();
            }
        }
    }
    // Events are never consumed here; the base filter's result is returned.
    return QWidget::eventFilter(watched, event);
}

ScriptStepParam::ScriptStepParam(const FormControlValue& value, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_layout->addWidget(m_label);
    setValue(value);
}

void ScriptStepParam::setValue(const FormControlValue& value)
{
    const QList<int> values = value.values();
    const int index = value.index();
    // A valid colour value shows a well before its label, made on demand; any other value removes
    // a well left from before.
    if (value.kind() == ColourKind && value.isValid()) {
        if (!m_well) {
            m_well = new ColorWell(this);
            m_layout->insertWidget(0, m_well);
        }
        // The three consecutive values from index are red, green and blue, with full alpha.
        m_well->setColor(QColor(values.at(index), values.at(index + 1), values.at(index + 2), 255));
    } else if (m_well) {
        m_layout->removeWidget(m_well);
        m_well->deleteLater();
        m_well = nullptr;
    }
    m_label->setText(QStringLiteral("[ %1 ]").arg(paramText(value)));
}

ScriptStepParam::~ScriptStepParam() = default;

QString ScriptStepParam::text() const
{
    return m_label->text();
}

QString ScriptStepParam::paramText(const FormControlValue& value)
{
    const QList<int> values = value.values();
    const int index = value.index();
    const int kind = value.kind();
    // An invalid value gives an empty text, which the label shows as empty brackets.
    if (!value.isValid())
        return QString();
    const int v = values.at(index);
    DocHelper* doc = DocHelper::instance();
    switch (kind) {
    case 1:
        // Only 1 reads as yes; every other value reads as no.
        return Translator::translate(v == 1 ? QStringLiteral("是") : QStringLiteral("否"));
    case 2: {
        // As the step editor's box shows it: signed where the range is.
        const ParamDoc& number = doc->getParamDoc(value.name());
        return QString::number(FormNumber::shownValue(v, number.min(), number.max()));
    }
    case ColourKind:
        return QStringLiteral("rgb(%1,%2,%3)").arg(v).arg(values.at(index + 1)).arg(values.at(index + 2));
    case 4:
        // The key picker's word for no key.
        return v == 0 ? QStringLiteral("none") : Vexo::Key::keyName(v);
    // Kind 5 names one item of the parameter's list and kind 6 the set flags of its value, both
    // from the documentation.
    case 5:
        return doc->getItemName(value.name(), v);
    case 6:
        return doc->getFlagsText(value.name(), v);
    // Unknown kinds show nothing.
    default:
        return QString();
    }
}
