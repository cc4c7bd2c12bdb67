/*
 * Builds the recorder's options dialog: each switch, the delay box and the shortcut editor is
 * bound to its settings key and laid out under two section titles. The dialog keeps pointers to
 * the widgets it exposes and re-emits the shortcut editor's change as shortcutChange.
 */
#include "view/RecordOptions.h"

#include <QLabel>
#include <QVBoxLayout>

#include "component/ShortcutOption.h"
#include "component/SpinBoxOption.h"
#include "component/SwitchOption.h"
#include "helper/Translator.h"
#include "helper/utils/Utils.h"

namespace {

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(Translator::translate(text), parent);
    QFont font = label->font();
    font.setWeight(75);
    label->setFont(font);
    return label;
}

} // namespace

RecordOptions::RecordOptions(QWidget* parent)
    : CustomDialog(parent)
{
    setTitle(Translator::translate(QStringLiteral("选项")));
    setFixedWidth(480);

    auto* key = new SwitchOption(Translator::translate(QStringLiteral("按键")), Settings::RecordEnabledKey, this);
    // The key switch is forced on, so key recording cannot be turned off here; it is not kept as a
    // member.
    key->forceOn();
    m_mouse = new SwitchOption(Translator::translate(QStringLiteral("鼠标")), Settings::RecordEnabledMouse, this);
    m_track = new SwitchOption(Translator::translate(QStringLiteral("鼠标轨迹")), Settings::RecordEnabledTrack, this);
    m_delayImmutable = new SwitchOption(Translator::translate(QStringLiteral("延迟固定")),
                                        Settings::RecordEnabledDelayImmutable, this);
    m_delay = new SpinBoxOption(Settings::RecordDelay, this);
    // The fixed pause stays in 1–255: values below 255 fit one short-pause step and 255 one
    // long-pause step.
    m_delay->setRange(1, 255);
    m_shortcut = new ShortcutOption(Translator::translate(QStringLiteral("开始/暂停")), Settings::RecordShortcutPlay, this);
    // The editor's new key is passed straight on; RecordView re-registers its hot key when this
    // fires.
    connect(m_shortcut, &ShortcutOption::valueChange, this, &RecordOptions::shortcutChange);

    auto* content = new QVBoxLayout;
    content->addWidget(sectionTitle(QStringLiteral("录制"), this));
    content->addWidget(key);
    content->addWidget(m_mouse);
    content->addWidget(m_track);
    content->addWidget(m_delayImmutable);
    content->addWidget(m_delay);
    content->addSpacing(24);
    content->addWidget(sectionTitle(QStringLiteral("快捷键"), this));
    content->addWidget(m_shortcut);
    setContentLayout(content);
}

RecordOptions::~RecordOptions() = default;
