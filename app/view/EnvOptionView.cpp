/*
 * Builds the environment settings page: a language box backed by Translator and three on/off rows,
 * each tied to a QSettings key. Every change that takes effect is stored at once and followed by a
 * restart prompt through askRestart, which passes m_restartGuard to the message box.
 */
#include "view/EnvOptionView.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

#include "component/IMessageBox.h"
#include "helper/Translator.h"
#include "helper/utils/Utils.h"

EnvOptionView::EnvOptionView(QWidget* parent)
    : QWidget(parent)
    , m_language(new QComboBox(this))
    // Owned here: a button group without a parent would outlive the page.
    , m_tips(new QButtonGroup(this))
    , m_debugger(new QButtonGroup(this))
    , m_keyDetail(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);

    auto* language = new QHBoxLayout;
    language->addWidget(new QLabel(Translator::translate(QStringLiteral("语言")), this));
    language->addWidget(m_language);
    layout->addLayout(language);
    initLanguages();

    // Each entry pairs a row label with its button group, its settings key and the default used
    // when the key is absent.
    const struct
    {
        QString label;
        QButtonGroup* choice;
        QString key;
        int defaultValue;
    } switches[] = {
        {Translator::translate(QStringLiteral("提示")), m_tips, Settings::ShowToolTip, Settings::ShowToolTipDefault},
        {QStringLiteral("Debugger"), m_debugger, Settings::DebugEnable, Settings::DebugEnableDefault},
        {Translator::translate(QStringLiteral("按键模式显示详情")), m_keyDetail, Settings::ShowKeyDetail,
         Settings::ShowKeyDetailDefault},
    };
    for (const auto& s : switches) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(s.label, this));
        row->addStretch();
        addSwitchRow(row, s.choice, s.key, s.defaultValue);
        layout->addLayout(row);
    }
    layout->addStretch();
}

EnvOptionView::~EnvOptionView() = default;

void EnvOptionView::initLanguages()
{
    m_language->setView(new QListView(m_language));
    Translator* translator = Translator::instance();
    // Without a translator the box stays empty and no change handler is connected.
    if (!translator)
        return;
    for (const Language& language : translator->languages())
        m_language->addItem(QIcon(), language.title, language.key);
    // The language the texts are shown in, which is not the stored one when
    // its file is missing; the source language even without a list.
    const Language inUse = translator->languageInUse();
    // The language in use is put first when the list lacks it, so the box can show it.
    if (m_language->findData(inUse.key) < 0)
        m_language->insertItem(0, QIcon(), inUse.title, inUse.key);
    m_language->setCurrentIndex(m_language->findData(inUse.key));
    // The handler is connected only after the initial selection, so setting that selection does
    // not prompt a restart.
    connect(m_language, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        Translator* t = Translator::instance();
        if (!t)
            return;
        // When setLang refuses, the box goes back to the language in use, and the blocker keeps
        // that reset from re-entering this handler.
        if (!t->setLang(m_language->currentData(Qt::UserRole).toString())) {
            // Nothing changed, nothing to restart for.
            const QSignalBlocker blocker(m_language);
            m_language->setCurrentIndex(m_language->findData(t->languageInUse().key));
            return;
        }
        askRestart();
    });
}

void EnvOptionView::addSwitchRow(QHBoxLayout* row, QButtonGroup* choice, const QString& key, int defaultValue)
{
    choice->setExclusive(true);
    auto* on = new QRadioButton(Translator::translate(QStringLiteral("开启")), this);
    auto* off = new QRadioButton(Translator::translate(QStringLiteral("关闭")), this);
    for (QRadioButton* b : {on, off})
        b->setCursor(Qt::PointingHandCursor);
    // Stored values are the button ids 1 and 0, read back as a bool; the default covers a missing
    // key.
    const bool value = QSettings().value(key, defaultValue).toBool();
    choice->addButton(on, 1);
    choice->addButton(off, 0);
    row->addWidget(on);
    row->addWidget(off);
    (value ? on : off)->setChecked(true);
    // Each click stores the clicked id under key and asks for a restart.
    connect(choice, &QButtonGroup::idClicked, this, [this, key](int id) {
        QSettings().setValue(key, id);
        askRestart();
    });
}

void EnvOptionView::askRestart()
{
    IMessageBox::askRestart(this, m_restartGuard);
}
