/*
 * Lets a page rebuild its list rows from a manager without tearing down a row inside its own
 * signal. clear retires row widgets lazily, and ScrollKeeper brackets a rebuild so the scroll
 * position survives it. RowRebuilder defers the rebuild to the event loop, merges repeated
 * requests and shows a pending message afterwards.
 */
#include "view/PageRows.h"

#include "component/IMessageBox.h"
#include "helper/Translator.h"
#include "helper/manager/Manager.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

void PageRows::clear(QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i) {
        if (QWidget* row = list->itemWidget(list->item(i))) {
            row->hide();
            row->deleteLater();
        }
    }
    // Deletes the items; the hidden row widgets are deleted later.
    list->clear();
}

PageRows::ScrollKeeper::ScrollKeeper(QListWidget* list)
    : m_list(list)
    , m_value(list->verticalScrollBar()->value())
{
}

PageRows::ScrollKeeper::~ScrollKeeper()
{
    // The new rows are laid out later; the scroll range must stand first.
    m_list->doItemsLayout();
    m_list->verticalScrollBar()->setValue(m_value);
}

RowRebuilder::RowRebuilder(QWidget* page, std::function<void()> rebuild)
    : QObject(page)
    , m_page(page)
    , m_rebuild(std::move(rebuild))
{
}

void RowRebuilder::onValueChanged(bool state)
{
    if (!state)
        request();
}

void RowRebuilder::watchWrites(Manager* manager, const std::function<void()>& writes)
{
    bool refused = false;
    // Listens only while writes run, so any refusal among several writes gives a single rebuild.
    const QMetaObject::Connection watch = connect(manager, &Manager::valueChanged, this, [&refused](bool state) {
        if (!state)
            refused = true;
    });
    const QPointer<RowRebuilder> self(this);
    writes();
    // A dialog's loop may have seen the page go.
    if (!self)
        return;
    disconnect(watch);
    if (refused)
        request(refusedText());
}

QString RowRebuilder::refusedText()
{
    return Translator::translate("设备未接受修改，已显示设备中的值");
}

void RowRebuilder::request(const QString& message)
{
    if (!message.isEmpty())
        m_message = message;
    if (m_pending)
        return;
    // Three requests before the timer fires set m_pending once and give one run; the last
    // non-empty message is the one shown.
    m_pending = true;
    QTimer::singleShot(0, this, &RowRebuilder::run);
}

void RowRebuilder::run()
{
    // State is reset before rebuilding, so a request made during the rebuild or the warning
    // schedules a new run.
    const QString message = m_message;
    m_pending = false;
    m_message.clear();
    if (m_rebuild)
        m_rebuild();
    if (!message.isEmpty() && m_page)
        IMessageBox::warn(message, m_page);
}
