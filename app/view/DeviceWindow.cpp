/*
 * Lists the devices that DeviceManager finds as DeviceItem rows; each row keeps its own copy of
 * the device's meta and sends it back when its arrow or padlock is clicked. Selecting a device
 * makes the manager select and connect it, then emits ok and closes. Unlocking asks for a
 * password, then selects, connects, unlocks and optionally clears the lock, in that order. Every
 * failed connect or unlock clears the manager's selection. The title-bar menu opens the app
 * settings and the recorder as modal dialogs.
 */
#include "view/DeviceWindow.h"

#include "component/Button.h"
#include "component/DialogTitlebar.h"
#include "component/IMessageBox.h"
#include "component/Icon.h"
#include "component/UnlockDialog.h"
#include "helper/Translator.h"
#include "helper/manager/DeviceManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/utils/Utils.h"
#include "view/AppOptionsDialog.h"
#include "view/MainWindow.h"
#include "view/RecordView.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// A device listing this code among its supports is shown locked.
constexpr int kUnlockCode = 249;
constexpr int kLockedGlyph = 0xF023;
constexpr int kUnlockedGlyph = 0xF09C;
}

DeviceItem::DeviceItem(const Vexo::DeviceMeta& meta, QWidget* parent)
    : QWidget(parent)
    , m_meta(meta)
    , m_unlockIcon(new Icon(kLockedGlyph, this))
    , m_arrowIcon(new Icon(0xF061, this))
{
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->setAlignment(Qt::AlignVCenter);
    layout->addWidget(new TextIcon(0xF287, this));
    layout->addWidget(new QLabel(m_meta.name(), this));
    layout->addStretch();
    layout->addWidget(m_unlockIcon);
    layout->addWidget(m_arrowIcon);
    // The padlock stays hidden until setLocked, so a row that is never locked shows only the
    // arrow.
    m_unlockIcon->hide();
    connect(m_arrowIcon, &QPushButton::clicked, this, [this] { emit selected(m_meta); });
    connect(m_unlockIcon, &QPushButton::clicked, this, [this] { emit unlock(m_meta); });
}

DeviceItem::~DeviceItem() = default;

void DeviceItem::setLocked(bool locked)
{
    // Both states hide the arrow, so a locked row, even after unlocking, cannot be selected from
    // the row; only the padlock acts.
    m_unlockIcon->setIcon(locked ? kLockedGlyph : kUnlockedGlyph);
    m_unlockIcon->show();
    m_arrowIcon->hide();
}

DeviceWindow::DeviceWindow(QWidget* parent)
    : CustomDialog(parent)
    , m_manager(DeviceManager::instance())
    , m_list(new QListWidget(this))
    , m_allDevices(new QCheckBox(Translator::translate("全部设备"), this))
    , m_searchButton(new Button(Translator::translate("重新搜索设备"), 1, this))
{
    setTitle(Translator::translate("选择设备"));
    // The default buttons are dropped so the bar holds only the menu, minimise and close icons, in
    // that order.
    titleBar()->clearButtons();
    auto* menuIcon = new Icon(0xF0C9, this);
    titleBar()->addButton(menuIcon);
    titleBar()->addButton(new MiniIcon(this, this));
    titleBar()->addButton(new CloseIcon(this, this));

    auto* menu = new QMenu(this);
    QAction* settings = menu->addAction(Translator::translate("设置"));
    QAction* record = menu->addAction(Translator::translate("录制"));
    connect(settings, &QAction::triggered, this, &DeviceWindow::onClickSettings);
    connect(record, &QAction::triggered, this, &DeviceWindow::onClickRecord);
    connect(menuIcon, &QPushButton::clicked, menu, [menu, menuIcon] {
        // The menu pops up just below the icon, in global coordinates.
        menu->popup(menuIcon->mapToGlobal(QPoint(0, menuIcon->height())));
    });

    m_list->setProperty("select", "enable");
    m_allDevices->setChecked(false);
    m_allDevices->setCursor(Qt::PointingHandCursor);
    m_searchButton->setType(2);

    auto* content = new QVBoxLayout;
    content->addWidget(m_list);
    content->addWidget(m_allDevices);
    content->addSpacing(4);
    content->addWidget(m_searchButton);
    setContentLayout(content);
    // The size is fixed before centring so that rect() gives the final size, which puts the
    // top-left about 300 left of and 200 above the area's centre.
    setFixedSize(600, 400);
    // The first search may warn before the chooser is shown: place the
    // chooser now, so the box stands over it and not in a screen corner.
    const QRect area = parent ? parent->window()->geometry() : screen()->availableGeometry();
    move(area.center() - rect().center());

    // The first search runs before the button is connected, while the dialog is still being built.
    searchDevice();
    connect(m_searchButton, &QPushButton::clicked, this, &DeviceWindow::searchDevice);
}

DeviceWindow::~DeviceWindow() = default;

void DeviceWindow::searchDevice()
{
    // The list is emptied first, so a failed search leaves no stale rows.
    m_list->clear();
    // Scope 0 is asked for when "all devices" is checked, and 1 otherwise.
    const int scope = m_allDevices->isChecked() ? 0 : 1;
    // A search that lists nothing usable is reported like a failed one.
    if (m_manager->search(scope) && !m_manager->devices().isEmpty()) {
        // Rows keep their own copies: a later search must not disturb them.
        const QList<Vexo::DeviceMeta> found = m_manager->devices();
        for (const Vexo::DeviceMeta& meta : found)
            addDevice(meta);
        m_list->setCurrentRow(0);
    } else {
        IMessageBox::warn(Translator::translate("未找到设备，请检查设备"), this);
    }
}

void DeviceWindow::addDevice(const Vexo::DeviceMeta& meta)
{
    auto* item = new QListWidgetItem(m_list);
    item->setSizeHint(Utils::listRowSize(36));
    // The row widget is parented to the list and shown in place of the item's own text.
    auto* row = new DeviceItem(meta, m_list);
    m_list->setItemWidget(item, row);
    if (meta.supports().contains(kUnlockCode))
        row->setLocked(true);
    connect(row, &DeviceItem::selected, this, &DeviceWindow::onDeviceSelected);
    connect(row, &DeviceItem::unlock, this, &DeviceWindow::onDeviceUnlock);
}

void DeviceWindow::onDeviceSelected(const Vexo::DeviceMeta& meta)
{
    // The manager's selection changes before connecting; a failed connect clears it again.
    m_manager->select(meta);
    if (m_manager->device()->connect()) {
        emit ok();
        close();
        return;
    }
    m_manager->clear();
    IMessageBox::info(Translator::translate("连接失败，请检查设备"), this);
}

void DeviceWindow::onDeviceUnlock(const Vexo::DeviceMeta& meta)
{
    UnlockDialog dialog(this);
    // meta is captured by value, so the handler still has it while the modal dialog runs.
    connect(&dialog, &UnlockDialog::unlock, this, [this, meta](const QString& password, bool removeLock) {
        onUnlockEntered(meta, password, removeLock);
    });
    dialog.exec();
}

void DeviceWindow::onUnlockEntered(const Vexo::DeviceMeta& meta, const QString& password, bool removeLock)
{
    // Same select-then-connect step as selecting a device, because unlock needs a live connection.
    m_manager->select(meta);
    VexoDevice* device = m_manager->device();
    if (!device->connect()) {
        m_manager->clear();
        IMessageBox::info(Translator::translate("连接失败，请检查设备"), this);
        return;
    }
    bool refused = false;
    // unlock sets refused when the device declined the password, which tells a wrong password
    // apart from a lost link.
    if (!device->unlock(password, &refused)) {
        // A device still locked is no device to work on: the preferences and
        // the recorder must not offer it.
        m_manager->clear();
        // Only a refusal means the password was wrong.
        IMessageBox::info(Translator::translate(refused ? "密码错误" : "连接失败，请检查设备"), this);
        return;
    }
    // The row is looked up by path and may be absent; the padlock opens before any lock removal is
    // tried.
    if (DeviceItem* row = rowOf(meta))
        row->setLocked(false);
    // A lock that could not be removed must not be reported as removed.
    if (removeLock && !device->clearLock()) {
        IMessageBox::showError(this);
        return;
    }
    IMessageBox::info(Translator::translate("解锁成功，请重启程序"), this);
}

DeviceItem* DeviceWindow::rowOf(const Vexo::DeviceMeta& meta) const
{
    // Rows are compared by device path, since each holds its own meta copy; no match returns
    // nullptr.
    for (int i = 0; i < m_list->count(); ++i) {
        auto* row = qobject_cast<DeviceItem*>(m_list->itemWidget(m_list->item(i)));
        if (row && row->meta().path() == meta.path())
            return row;
    }
    return nullptr;
}

void DeviceWindow::onClickSettings()
{
    // The restart guard is added only when the parent is the main window, whose mayLeave then
    // decides whether a restart may go ahead.
    AppOptionsDialog dialog(this);
    // Opened from the main window, the device may hold unsaved changes.
    if (auto* main = qobject_cast<MainWindow*>(parentWidget()))
        dialog.addRestartGuard([main] { return main->mayLeave(); });
    dialog.exec();
}

void DeviceWindow::onClickRecord()
{
    RecordView recorder(this);
    recorder.exec();
}
