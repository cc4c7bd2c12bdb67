#include "view/MainWindow.h"

#include "component/DialogTitlebar.h"
#include "component/IMessageBox.h"
#include "component/Icon.h"
#include "component/MenuList.h"
#include "component/StringEditDialog.h"
#include "component/ToolTip.h"
#include "helper/Translator.h"
#include "helper/doc/DocHelper.h"
#include "helper/manager/VexoDevice.h"
#include "helper/utils/Utils.h"
#include "view/AppOptionsDialog.h"
#include "view/BackupView.h"
#include "view/DeviceWindow.h"
#include "view/KeyboardPassView.h"
#include "view/KeyboardView.h"
#include "view/LightView.h"
#include "view/ScriptNotice.h"
#include "view/ScriptView.h"
#include "view/OptionByteView.h"
#include "view/PaletteView.h"
#include "view/PasswordView.h"
#include "view/StringView.h"
#include "view/TouchView.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMutex>
#include <QMutexLocker>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

constexpr int kNameCode = 8;
// The menu handler knows the backup page by this tab name.
const char* const kBackupTab = "BackupView";
constexpr int kLockCode = 248;
// The device keeps 15 UTF-16 units of its name; the field counts in them too.
constexpr int kMaxNameLength = 15;
constexpr int kMinPasswordLength = 6;
constexpr int kMaxPasswordLength = 28;
// The device reads this lock text as "remove the lock".
const char* const kClearLockWord = "del";

struct PageEntry {
    int code;
    const char* label;
    std::function<QWidget*()> create;
};

// The pages by command code. A code gets a menu entry only together with its
// page, so menu row i always shows page i.
const QList<PageEntry>& pageTable()
{
    static const QList<PageEntry> table = {
        {6, "按键", [] { return new KeyboardPassView; }},
        {16, "灯光", [] { return new LightView; }},
        {22, "按键", [] { return new KeyboardView; }},
        {240, "脚本", [] { return new ScriptView; }},
        {10, "触摸", [] { return new TouchView; }},
        {11, "密码", [] { return new PasswordView; }},
        {12, "字符串", [] { return new StringView; }},
        {17, "调色板", [] { return new PaletteView; }},
        {252, "选项字节", [] { return new OptionByteView; }},
    };
    return table;
}

const PageEntry* pageFor(int code)
{
    for (const PageEntry& entry : pageTable()) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

QString logoPath()
{
    return Utils::appDirPath() + QStringLiteral("/logo.png");
}

} // namespace

SaverButton::SaverButton(QWidget* parent)
    : Button(Translator::translate("保存"), 2, parent)
{
    auto* tip = new ToolTip(Translator::translate("保存修改至设备"), this);
    tip->setTarget(this);
    setCheckable(true);
    setChecked(false);
    setEnabled(false);
}

SaverButton::~SaverButton() = default;

void SaverButton::setStatus(bool isSaved)
{
    static QMutex mutex;
    QMutexLocker locker(&mutex);
    setChecked(!isSaved);
    setEnabled(!isSaved);
}

MainWindow::MainWindow(QWidget* parent)
    : CustomDialog(parent)
    , m_device(VexoDevice::instance())
    , m_saveButton(new SaverButton(this))
    , m_renameIcon(new Icon(0xF044, Translator::translate("修改设备名称"), this))
    , m_lockIcon(new Icon(0xF023, this))
    , m_switchIcon(new Icon(0xF0C9, Translator::translate("切换设备"), this))
    , m_settingsIcon(new Icon(0xF013, this))
    , m_nameLabel(new QLabel(this))
    , m_menu(new QListWidget(this))
    , m_pages(new QTabWidget(this))
{
    titleBar()->hide();
    // The title bar is our own: window lists still need a name.
    setWindowTitle(QCoreApplication::applicationName());

    const QPixmap logo(logoPath());
    auto* logoLabel = new QLabel(this);
    logoLabel->setFixedSize(64, 64);
    logoLabel->setScaledContents(true);
    logoLabel->setPixmap(logo);
    setWindowIcon(QIcon(logo));

    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    bar->addWidget(logoLabel);
    bar->addStretch();
    bar->addWidget(m_nameLabel);
    bar->addWidget(m_renameIcon);
    bar->addWidget(m_lockIcon);
    bar->addWidget(m_switchIcon);
    bar->addSpacing(16);
    bar->addWidget(m_saveButton);
    bar->addSpacing(16);
    bar->addWidget(m_settingsIcon);
    bar->addWidget(new MiniIcon(this, this));
    bar->addWidget(new WindowIcon(this, this));
    bar->addWidget(new CloseIcon(this, this));

    connect(m_switchIcon, &QPushButton::clicked, this, &MainWindow::onClickSwitchDevice);
    connect(m_renameIcon, &QPushButton::clicked, this, &MainWindow::onClickRename);
    connect(m_lockIcon, &QPushButton::clicked, this, &MainWindow::onClickLock);
    connect(m_settingsIcon, &QPushButton::clicked, this, &MainWindow::onClickSettings);
    connect(m_saveButton, &QPushButton::clicked, this, &MainWindow::onClickSave);

    setUpMenuList(m_menu, 32);
    m_pages->tabBar()->hide();

    auto* content = new QVBoxLayout;
    content->setSpacing(0);
    content->addLayout(bar);
    content->addWidget(m_menu);
    content->addWidget(m_pages);
    setContentLayout(content);
    setMinimumSize(1280, 854);
    // The first render may report an error before the window is shown:
    // place it now, so the box stands over it and not in a screen corner.
    const QRect area = screen()->availableGeometry();
    move(std::max(area.left(), area.center().x() - width() / 2), std::max(area.top(), area.center().y() - height() / 2));

    connect(m_device, &VexoDevice::saveChanged, m_saveButton, &SaverButton::setStatus);
}

MainWindow::~MainWindow() = default;

void MainWindow::render()
{
    DocHelper::instance()->init(m_device->meta().pid());
    const bool read = m_device->init();
    m_nameLabel->setText(m_device->name().text());
    m_renameIcon->setVisible(m_device->isSupport(kNameCode));
    m_lockIcon->setVisible(m_device->isSupport(kLockCode));
    // Pages built for the previous device must not stay on screen over the
    // new device's data: show what could be read, then report. The pages'
    // own reads count like the device's.
    const bool pagesRead = createViews();
    createMenuList();
    m_menu->setCurrentRow(0);
    if (!read || !pagesRead)
        IMessageBox::showError(this);
}

bool MainWindow::createViews()
{
    for (int i = m_pages->count() - 1; i >= 0; --i) {
        QWidget* page = m_pages->widget(i);
        m_pages->removeTab(i);
        page->deleteLater();
    }
    bool read = true;
    for (int code : m_device->meta().supports()) {
        if (const PageEntry* entry = pageFor(code)) {
            QWidget* page = entry->create();
            // The string page reads the strings again in the form it shows.
            if (auto* strings = qobject_cast<StringView*>(page))
                read = strings->loaded() && read;
            m_pages->addTab(page, QString::number(code));
        }
    }
    m_backupView = new BackupView;
    m_pages->addTab(m_backupView, QString::fromLatin1(kBackupTab));
    connect(m_backupView, &BackupView::restored, this, &MainWindow::render);
    return read;
}

void MainWindow::createMenuList()
{
    disconnect(m_menuConnection);
    m_menu->clear();
    for (int code : m_device->meta().supports()) {
        if (const PageEntry* entry = pageFor(code))
            addMenuItem(QString::fromUtf8(entry->label));
    }
    addMenuItem(QStringLiteral("备份"));
    m_menuConnection = connect(m_menu, &QListWidget::currentRowChanged, this, &MainWindow::onMenuRowChanged);
}

void MainWindow::addMenuItem(const QString& text)
{
    auto* item = new QListWidgetItem(Translator::translate(text));
    item->setData(Qt::UserRole + 1, text);
    item->setTextAlignment(Qt::AlignCenter);
    m_menu->addItem(item);
}

void MainWindow::onMenuRowChanged(int row)
{
    m_pages->setCurrentIndex(row);
    if (m_pages->tabText(row) == QLatin1String(kBackupTab))
        m_backupView->refresh();
}

void MainWindow::onClickRename()
{
    StringEditDialog dialog(m_nameLabel->text(), this);
    dialog.setTitle(Translator::translate("修改设备名称"));
    dialog.setMaxLength(kMaxNameLength);
    dialog.setTip(Translator::translate("在重新插拔设备后生效"));
    connect(&dialog, &StringEditDialog::textChanged, this, &MainWindow::onNewNameEntered);
    dialog.exec();
}

void MainWindow::onNewNameEntered(const QString& text)
{
    if (m_device->setName(Vexo::Text(text)))
        m_nameLabel->setText(text);
    else
        IMessageBox::showError(this);
    m_nameLabel->update();
}

void MainWindow::onClickLock()
{
    StringEditDialog dialog(QString(), this);
    dialog.setTitle(Translator::translate("输入密码加锁"));
    dialog.setMaxLength(kMaxPasswordLength);
    dialog.setTip(Translator::translate("密码长度 6~28，修改后设备断电并重启程序."));
    dialog.setMasked(true);
    connect(&dialog, &StringEditDialog::textChanged, this, &MainWindow::onLockPasswordEntered);
    dialog.exec();
}

void MainWindow::onLockPasswordEntered(const QString& text)
{
    // The dialog's own tip promises 6 to 28 characters; "del" would remove
    // the lock instead of setting one.
    if (text.size() < kMinPasswordLength || text.size() > kMaxPasswordLength || text == QLatin1String(kClearLockWord)) {
        IMessageBox::warn(Translator::translate("密码长度 6~28，且不能为 del"), this);
        return;
    }
    m_device->lock(text);
}

bool MainWindow::hasUnsavedChanges() const
{
    return m_saveButton->isChecked();
}

bool MainWindow::mayLeave()
{
    return !hasUnsavedChanges() || IMessageBox::question(Translator::translate("修改还未保存，是否继续？"), this) == 1;
}

void MainWindow::onClickSwitchDevice()
{
    if (!mayLeave())
        return;
    DeviceWindow chooser(this);
    connect(&chooser, &DeviceWindow::ok, this, [this] {
        // Nothing of the newly connected device waits to be saved.
        m_saveButton->setStatus(true);
        render();
    });
    chooser.exec();
    m_menu->update();
}

void MainWindow::onClickSettings()
{
    AppOptionsDialog dialog(this);
    // A restart would drop what waits to be saved on the device.
    dialog.addRestartGuard([this] { return mayLeave(); });
    dialog.exec();
}

void MainWindow::onClickSave()
{
    m_saveButton->setEnabled(false);
    // A failed save keeps the changes waiting: offer the button again.
    if (!m_device->save()) {
        m_saveButton->setStatus(false);
        // A cut script write has told the failure already.
        if (!ScriptNotice::warnCut(m_device->scriptManager(), this))
            IMessageBox::warn(Translator::translate(QStringLiteral("保存失败")), this);
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        showMinimized();
    // Skip QDialog's handling: Escape must never close the main window.
    QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (hasUnsavedChanges()
        && IMessageBox::question(Translator::translate("修改还未保存，是否退出？"), this) != 1) {
        event->ignore();
        return;
    }
    // The local collection outlives every window: leaving the program is
    // the last chance to keep its changes.
    if (!AppOptionsDialog::mayDropLocalScripts(this)) {
        event->ignore();
        return;
    }
    QCoreApplication::exit(0);
    CustomDialog::closeEvent(event);
}
