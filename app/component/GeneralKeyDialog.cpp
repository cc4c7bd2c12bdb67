/*
 * A dialog for picking one key code. A side menu switches between a drawn keyboard page and a page
 * of extra keys, and a "none" button picks 0. Every way of picking goes through setCode, which
 * stores the code and brings the none button, the keyboard's active key and the extra buttons'
 * checks into line. OK emits selected with the stored code and closes; Cancel rejects.
 */
#include "component/GeneralKeyDialog.h"

#include "component/Button.h"
#include "component/ConfirmButtons.h"
#include "component/DialogTitlebar.h"
#include "component/FlowLayout.h"
#include "component/MenuList.h"
#include "component/VirtualKey.h"
#include "component/VirtualKeyboard.h"
#include "helper/Translator.h"
#include "helper/vexo/VexoData.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The layout table is in hundredths of a millimetre.
constexpr double kLayoutToPixels = 0.023333;
}

GeneralKeyDialog::GeneralKeyDialog(int code, QWidget* parent)
    : CustomDialog(parent)
    , m_menu(new QListWidget(this))
    , m_pages(new QTabWidget(this))
    , m_keyboard(new VirtualKeyboard(this))
    , m_flow(new FlowLayout(0, -1, -1))
    , m_noneButton(new Button(this))
    , m_extraPage(new QWidget(this))
{
    setTitle(Translator::translate("选择一般按键"));
    titleBar()->setBottomMargin(0);
    setFixedSize(1110, 820);

    buildLinuxKeys();
    m_extraPage->setLayout(m_flow);

    setUpMenuList(m_menu, 48);
    for (const char* text : {"Keyboard", "Only Linux"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(text), m_menu);
        item->setTextAlignment(Qt::AlignCenter);
    }
    // The menu rows and the tabs are added in the same order, so a row number is a tab index.
    connect(m_menu, &QListWidget::currentRowChanged, m_pages, &QTabWidget::setCurrentIndex);

    m_noneButton->setType(1);
    m_noneButton->setCheckable(true);
    m_noneButton->setMaximumWidth(200);
    m_noneButton->setText(QStringLiteral("none"));
    connect(m_noneButton, &QPushButton::clicked, this, [this] { setCode(0); });

    m_pages->addTab(m_keyboard, QStringLiteral("keyboard"));
    m_pages->addTab(m_extraPage, QStringLiteral("only linux"));
    // The menu takes the place of the tab bar.
    m_pages->tabBar()->hide();

    ConfirmButtons buttons(this);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        emit selected(m_code);
        close();
    });

    auto* content = new QVBoxLayout;
    content->addWidget(m_noneButton);
    content->addWidget(m_menu);
    content->addWidget(m_pages);
    content->addSpacing(32);
    content->addWidget(buttons.box);
    setContentLayout(content);

    buildKeyboard();
    // Called after both pages are built, so the starting code can mark its key or button.
    setCode(code);
    m_menu->setCurrentRow(0);
    connect(m_keyboard, &VirtualKeyboard::actived, this, &GeneralKeyDialog::setCode);
}

GeneralKeyDialog::~GeneralKeyDialog() = default;

void GeneralKeyDialog::buildKeyboard()
{
    m_keyboard->setSize(QSize(1000, 288));
    for (const Vexo::Key& key : Vexo::Key::standardKeyboard()) {
        auto* vkey = new VirtualKey(m_keyboard);
        // Converts the table position to pixels with the scale above.
        const Vexo::KeyPosition pos(key.position(), kLayoutToPixels);
        vkey->setSize(pos.size());
        vkey->setRadius(pos.radius());
        vkey->setText(Vexo::Key::keyName(key.number()));
        m_keyboard->addKey(vkey, pos.point(), key.number());
    }
}

void GeneralKeyDialog::buildLinuxKeys()
{
    for (const auto& entry : Vexo::extraKeyNames()) {
        QString text = entry.name;
        // A single & in a button's text marks a shortcut; doubling it shows the character itself.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* button = new Button(text, 1, m_extraPage);
        button->setCheckable(true);
        m_flow->addWidget(button);
        const int usage = entry.hidUsage;
        // Keyed by code so that setCode can find the matching button; if a code repeats, the map
        // keeps only the last button.
        m_buttons.insert(usage, button);
        connect(button, &QPushButton::clicked, this, [this, usage] { setCode(usage); });
    }
}

void GeneralKeyDialog::setCode(int code)
{
    m_code = code;
    m_noneButton->setChecked(code == 0);
    m_keyboard->setActiveKey(m_keyboard->key(code));
    // Every extra button is unchecked except the one for code, so at most one stays checked.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setChecked(it.key() == code);
}
