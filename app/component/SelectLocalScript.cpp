/*
 * A search box, a folder button and a list of scripts from the shared LocalScriptManager. refresh
 * asks the manager for scripts matching the simplified search text, keeps them in m_found and
 * lists each name with its number under NumberRole. A double click emits that number and closes
 * the dialog. The folder button opens another script file through the manager and relists.
 */
#include "component/SelectLocalScript.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "component/DialogTitlebar.h"
#include "component/IMessageBox.h"
#include "component/Icon.h"
#include "helper/LocalScript/LocalScriptManager.h"
#include "helper/Translator.h"
#include "helper/utils/Utils.h"

namespace {
// Role one past Qt::UserRole, holding the script number on each list item.
constexpr int NumberRole = Qt::UserRole + 1;
}

SelectLocalScript::SelectLocalScript(QWidget* parent)
    : CustomDialog(parent)
    , m_manager(LocalScriptManager::instance())
{
    // Loaded before the refresh at the end of the constructor queries it.
    m_manager->ensureLoaded();

    setFixedSize(480, 760);
    setTitle(Translator::translate(QStringLiteral("选择本地脚本")));
    titleBar()->setBottomMargin(0);

    m_search = new QLineEdit(this);
    m_list = new QListWidget(this);
    m_list->setProperty("hover", QStringLiteral("enable"));
    m_list->setProperty("select", QStringLiteral("enable"));

    auto* searchIcon = new Icon(0xF002, this);
    auto* folderIcon = new Icon(0xF07C, this);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search);
    searchRow->addSpacing(8);
    searchRow->addWidget(searchIcon);
    searchRow->addWidget(folderIcon);

    auto* tip = new QLabel(Translator::translate(QStringLiteral("双击选择，可在 首选项-本地脚本 进行内容编辑")), this);
    tip->setProperty("type", QStringLiteral("tip"));
    tip->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* content = new QVBoxLayout;
    content->addLayout(searchRow);
    content->addWidget(tip);
    content->addWidget(m_list);
    setContentLayout(content);

    connect(searchIcon, &QPushButton::clicked, this, &SelectLocalScript::refresh);
    connect(m_search, &QLineEdit::returnPressed, this, &SelectLocalScript::refresh);
    connect(folderIcon, &QPushButton::clicked, this, [this] {
        // With unsaved changes, only an answer of 1 from question goes on; any other answer leaves
        // the collection as it is.
        if (!m_manager->isSaved()
            && IMessageBox::question(Translator::translate(QStringLiteral("未保存，是否继续？")), this) != 1)
            return;
        bool cancelled = false;
        // A false return with cancelled set means the user backed out of the file choice, which
        // needs no warning.
        if (m_manager->openFile(&cancelled)) {
            // The search is cleared so all of the new file's scripts show.
            m_search->clear();
            refresh();
        } else if (!cancelled) {
            IMessageBox::warn(Translator::translate(QStringLiteral("无法打开：文件不是可读的本地脚本文件")), this);
        }
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (!item)
            return;
        emit selected(item->data(NumberRole).toInt());
        close();
    });

    m_search->setFocus();
    refresh();
}

SelectLocalScript::~SelectLocalScript() = default;

void SelectLocalScript::refresh()
{
    Utils::clearListWidget(m_list);
    m_manager->search(m_search->text().simplified(), m_found);
    for (const LocalScript& script : m_found) {
        auto* item = new QListWidgetItem(script.name(), m_list);
        item->setData(NumberRole, script.number());
        item->setSizeHint(Utils::listRowSize(36));
    }
}
