/*
 * Shows the local script collection as a searchable, paged list and switches to an editor for one
 * script. LocalScriptManage asks the shared LocalScriptManager for the scripts matching the search
 * text and keeps them in m_shown. The Paginator then picks a page, and renderPage builds or reuses
 * LocalScriptWidget rows for that page only. Each row's signals carry its script number: delete
 * removes the script and rebuilds the current page later, while edit leaves as editScript.
 * LocalScriptView stacks the collection page and the editor and moves between them.
 */
#include "view/LocalScriptView.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "component/IMessageBox.h"
#include "component/Icon.h"
#include "component/Paginator.h"
#include "component/StringEditDialog.h"
#include "component/ToolTip.h"
#include "helper/LocalScript/LocalScriptManager.h"
#include "helper/Translator.h"
#include "helper/utils/Utils.h"
#include "view/LocalScriptEdit.h"
#include "view/RecordView.h"

namespace {
// Height given to Utils::listRowSize for the size hint of every list row.
constexpr int RowHeight = 48;
// Longest collection title the rename dialog accepts.
constexpr int TitleLength = 30;
}

// LocalScriptWidget

LocalScriptWidget::LocalScriptWidget(QWidget* parent)
    : QWidget(parent)
    , m_toolTip(new ToolTip(QString()))
    , m_title(new QLabel(this))
    , m_editIcon(new Icon(0xF013, Translator::translate(QStringLiteral("编辑脚本")), this))
    , m_deleteIcon(new Icon(0xF00D, Translator::translate(QStringLiteral("删除脚本")), this))
{
    m_toolTip->setTarget(this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_title);
    layout->addStretch();
    layout->addWidget(m_editIcon);
    layout->addWidget(m_deleteIcon);
    // The icons only re-emit as the row's own signals; setRow ties those signals to the page and
    // the script number each time the row is filled.
    connect(m_editIcon, &QPushButton::clicked, this, &LocalScriptWidget::editSteps);
    connect(m_deleteIcon, &QPushButton::clicked, this, &LocalScriptWidget::delScript);
}

LocalScriptWidget::~LocalScriptWidget()
{
    // The tip has no parent: it would outlive the row.
    if (m_toolTip)
        m_toolTip->deleteLater();
}

void LocalScriptWidget::setTitle(const QString& title)
{
    m_title->setText(title);
}

void LocalScriptWidget::setNote(const QString& note)
{
    m_toolTip->setText(note);
}

QString LocalScriptWidget::title() const
{
    return m_title->text();
}

QString LocalScriptWidget::note() const
{
    return m_toolTip->text();
}

// LocalScriptManage

LocalScriptManage::LocalScriptManage(QWidget* parent)
    : QWidget(parent)
    , m_collection(LocalScriptManager::instance())
    , m_title(new QLabel(this))
    , m_search(new QLineEdit(this))
    , m_renameIcon(new Icon(0xF14B, Translator::translate(QStringLiteral("修改文件名")), this))
    , m_searchIcon(new Icon(0xF002, Translator::translate(QStringLiteral("在当前文件搜索")), this))
    , m_newIcon(new Icon(0xF15B, Translator::translate(QStringLiteral("创建文件")), this))
    , m_openIcon(new Icon(0xF07C, Translator::translate(QStringLiteral("打开文件")), this))
    , m_saveIcon(new Icon(0xF0C7, Translator::translate(QStringLiteral("保存")), this))
    , m_recordIcon(new Icon(0xF03D, Translator::translate(QStringLiteral("录制")), this))
    , m_addIcon(new Icon(0xF0FE, Translator::translate(QStringLiteral("添加新脚本")), this))
    , m_list(new QListWidget(this))
    , m_pages(new Paginator(this))
{
    // The collection must be loaded before the title, the save state or the search below read it.
    m_collection->ensureLoaded();

    // The save icon stays enabled only while the collection holds unsaved changes, and follows
    // saveChanged from here on.
    m_saveIcon->setEnabled(!m_collection->isSaved());
    connect(m_collection, &LocalScriptManager::saveChanged, m_saveIcon,
        [this](bool state) { m_saveIcon->setEnabled(!state); });

    m_search->setMaximumWidth(300);
    m_search->setFocus();
    m_list->setProperty("hover", QStringLiteral("enable"));
    m_list->setProperty("select", QStringLiteral("enable"));

    auto* header = new QHBoxLayout;
    header->addWidget(m_title);
    header->addSpacing(8);
    header->addWidget(m_renameIcon);
    header->addStretch();
    for (Icon* icon : { m_addIcon, m_saveIcon, m_openIcon, m_newIcon, m_recordIcon, m_searchIcon })
        header->addWidget(icon);
    header->addSpacing(8);
    header->addWidget(m_search);
    header->addSpacing(8);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(m_list);
    layout->addWidget(m_pages);

    connect(m_renameIcon, &QPushButton::clicked, this, &LocalScriptManage::onRename);
    connect(m_addIcon, &QPushButton::clicked, this, &LocalScriptManage::onAdd);
    connect(m_saveIcon, &QPushButton::clicked, this, &LocalScriptManage::onSave);
    connect(m_openIcon, &QPushButton::clicked, this, &LocalScriptManage::onOpen);
    connect(m_newIcon, &QPushButton::clicked, this, &LocalScriptManage::onNew);
    connect(m_recordIcon, &QPushButton::clicked, this, &LocalScriptManage::onRecord);
    connect(m_searchIcon, &QPushButton::clicked, this, &LocalScriptManage::search);
    connect(m_search, &QLineEdit::returnPressed, this, &LocalScriptManage::search);
    connect(m_pages, &Paginator::valueChange, this, &LocalScriptManage::renderPage);

    // First fill: title, empty search, page 1.
    refresh();
}

LocalScriptManage::~LocalScriptManage() = default;

void LocalScriptManage::refresh()
{
    m_title->setText(m_collection->title());
    // A refresh drops any search text before listing again.
    m_search->clear();
    search();
}

void LocalScriptManage::search()
{
    // The manager refills m_shown with the matches for the text, trimmed and with inner whitespace
    // collapsed.
    m_collection->search(m_search->text().simplified(), m_shown);
    // New results always start on page 1.
    showShown(1);
}

// The shown scripts from that page on, or the last page when there are
// fewer now.
void LocalScriptManage::showShown(int page)
{
    {
        // The paginator's signal would build the page a second time.
        const QSignalBlocker blocker(m_pages);
        m_pages->setPage(m_shown.size(), page);
    }
    renderPage(m_pages->index(), m_pages->pageSize());
}

void LocalScriptManage::renderPage(int index, int size)
{
    // Pages count from 1: page 3 of size 10 starts at index 20. The qMax keeps a page index of 0
    // from giving a negative start.
    const int first = qMax(0, size * (index - 1));
    // With 25 shown scripts, page 3 of size 10 holds qBound(0, 5, 10) = 5 rows. A start past the
    // end gives 0 rows, which leaves the list empty.
    const int count = qBound(0, m_shown.size() - first, size);
    // The rows in place show the new page; all new items come before any
    // new row, since each item added while rows are set lays out every row
    // again.
    while (m_list->count() > count)
        delete m_list->takeItem(m_list->count() - 1);
    // Rows below kept already have widgets and are only refilled; the rows from kept on are the
    // new, empty items.
    const int kept = m_list->count();
    for (int i = kept; i < count; ++i)
        new QListWidgetItem(m_list);
    for (int i = 0; i < count; ++i) {
        const LocalScript& script = m_shown.at(first + i);
        if (i < kept) {
            // Reusing a widget is safe only because setRow first drops its old connections.
            setRow(row(i), script);
        } else {
            QListWidgetItem* item = m_list->item(i);
            item->setSizeHint(Utils::listRowSize(RowHeight));
            auto* widget = new LocalScriptWidget(m_list);
            setRow(widget, script);
            m_list->setItemWidget(item, widget);
        }
    }
    // Every page is shown from its top.
    m_list->scrollToTop();
}

void LocalScriptManage::addScriptItem(const LocalScript& script)
{
    // Appends one row after the current ones, without touching m_shown or the paginator.
    auto* item = new QListWidgetItem(m_list);
    item->setSizeHint(Utils::listRowSize(RowHeight));
    auto* widget = new LocalScriptWidget(m_list);
    setRow(widget, script);
    m_list->setItemWidget(item, widget);
}

void LocalScriptManage::setRow(LocalScriptWidget* row, const LocalScript& script)
{
    // A reused row would otherwise still delete or edit the script it showed before.
    disconnect(row, nullptr, this, nullptr);
    row->setTitle(script.name());
    row->setNote(script.note());

    // Captured by value, so the handlers still name the right script after m_shown is refilled.
    const int number = script.number();
    // Deferred: the removal rebuilds the list, which may delete this row
    // while its icon is still delivering the click.
    connect(row, &LocalScriptWidget::delScript, this, [this, number] {
        QMetaObject::invokeMethod(this, [this, number] {
            m_collection->remove(number);
            // The page the user was on, not the first one.
            const int page = m_pages->index();
            // Searched again so that the removed script leaves m_shown; showShown then keeps or
            // clamps the page.
            m_collection->search(m_search->text().simplified(), m_shown);
            showShown(page);
        }, Qt::QueuedConnection);
    });
    // LocalScriptView reacts to this by loading the script into the editor.
    connect(row, &LocalScriptWidget::editSteps, this, [this, number] { emit editScript(number); });
}

LocalScriptWidget* LocalScriptManage::row(int index) const
{
    // qobject_cast yields null when the item is missing or carries another widget.
    return qobject_cast<LocalScriptWidget*>(m_list->itemWidget(m_list->item(index)));
}

void LocalScriptManage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // After the page is on the screen, so the box stands over the empty list
    // it explains.
    QMetaObject::invokeMethod(this, &LocalScriptManage::tellRefusedFile, Qt::QueuedConnection);
}

// A collection that could not be read leaves the page empty: say why, once.
// The file stays as it is; a save asks for a name.
void LocalScriptManage::tellRefusedFile()
{
    const QString file = m_collection->takeRefusedFile();
    // An empty name means no file was refused since the last call.
    if (file.isEmpty())
        return;
    const QString text = Translator::translate(QStringLiteral("无法打开：文件不是可读的本地脚本文件"));
    IMessageBox::warn(text + QLatin1Char('\n') + QDir::toNativeSeparators(file), this);
}

bool LocalScriptManage::confirmDiscard(const QString& question)
{
    // A saved collection never asks.
    if (m_collection->isSaved())
        return true;
    // Only the answer 1 counts as agreement; any other answer keeps the unsaved collection.
    return IMessageBox::question(question, this) == 1;
}

void LocalScriptManage::onRename()
{
    StringEditDialog dialog(m_collection->title().simplified(), this);
    dialog.setTitle(Translator::translate(QStringLiteral("修改脚本名称")));
    dialog.setMaxLength(TitleLength);
    connect(&dialog, &StringEditDialog::textChanged, this, [this](const QString& result) {
        // Each textChanged goes straight to the collection and to the header label; the dialog
        // keeps nothing once it closes.
        m_collection->setTitle(result);
        m_title->setText(result);
    });
    dialog.exec();
}

void LocalScriptManage::onAdd()
{
    const LocalScript* created = m_collection->create();
    // Null means no script was created, and the page stays as it is.
    if (!created)
        return;
    // With no search text, the new script goes to the end of m_shown without another search. With
    // a search text, search() refills m_shown from the collection, so whether the new script shows
    // depends on the match.
    m_shown.append(*created);
    if (!m_search->text().isEmpty())
        search();
    else
        showShown(m_pages->pageCount() + 1); // the last page, where the new script is
}

void LocalScriptManage::onSave()
{
    bool cancelled = false;
    // Only a failure the user did not cancel is reported.
    if (!m_collection->write(&cancelled) && !cancelled)
        IMessageBox::warn(Translator::translate(QStringLiteral("保存失败")), this);
}

void LocalScriptManage::onOpen()
{
    if (!confirmDiscard(Translator::translate(QStringLiteral("未保存，是否继续？"))))
        return;
    bool cancelled = false;
    // After a failed or cancelled open, the page keeps showing the previous collection.
    if (!m_collection->openFile(&cancelled)) {
        if (!cancelled)
            IMessageBox::warn(Translator::translate(QStringLiteral("无法打开：文件不是可读的本地脚本文件")), this);
        return;
    }
    m_search->clear();
    refresh();
}

void LocalScriptManage::onNew()
{
    if (!confirmDiscard(Translator::translate(QStringLiteral("未保存，是否继续？"))))
        return;
    m_collection->newFile();
    // A new collection counts as saved, but the manager announces nothing.
    m_saveIcon->setEnabled(!m_collection->isSaved());
    refresh();
}

void LocalScriptManage::onRecord()
{
    RecordView recorder(this);
    // The recorder runs modally and is aimed at the local collection.
    recorder.setTarget(RecordView::LocalScripts);
    recorder.exec();
}

// LocalScriptView

LocalScriptView::LocalScriptView(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
    , m_manage(new LocalScriptManage(m_stack))
    , m_edit(new LocalScriptEdit(m_stack))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stack);
    m_stack->addWidget(m_manage);
    m_stack->addWidget(m_edit);
    // The collection page is index 0 and the editor is index 1; the two lambdas below and
    // hasUnsavedEdits rely on this.
    m_stack->setCurrentIndex(0);

    connect(m_manage, &LocalScriptManage::editScript, this, [this](int id) {
        // The copy is loaded before the editor becomes visible.
        m_edit->setScript(id);
        m_stack->setCurrentIndex(1);
    });
    connect(m_edit, &LocalScriptEdit::back, this, [this] {
        m_stack->setCurrentIndex(0);
        // Refreshing clears the search and returns to page 1, so names and notes changed in the
        // editor show up.
        m_manage->refresh();
    });
}

LocalScriptView::~LocalScriptView() = default;

bool LocalScriptView::hasUnsavedEdits() const
{
    // Editor changes count only while the editor is the current page; on the collection page this
    // is always false.
    return m_stack->currentWidget() == m_edit && m_edit->isModified();
}
