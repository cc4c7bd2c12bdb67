#pragma once

#include "component/Button.h"
#include "component/CustomDialog.h"

class BackupView;
class Icon;
class QLabel;
class QListWidget;
class QTabWidget;
class VexoDevice;

// The title bar's save button: checked and enabled while changes wait to be
// saved on the device.
class SaverButton : public Button
{
    Q_OBJECT
public:
    explicit SaverButton(QWidget* parent = nullptr);
    ~SaverButton() override;

public slots:
    void setStatus(bool isSaved);
};

// The main window of a connected device: title bar, a menu of pages and the
// page stack.
class MainWindow : public CustomDialog
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void render();
    // True when nothing waits to be saved, or the user agrees to leave it.
    bool mayLeave();

    SaverButton* saveButton() const { return m_saveButton; }
    Icon* renameIcon() const { return m_renameIcon; }
    Icon* lockIcon() const { return m_lockIcon; }
    Icon* switchIcon() const { return m_switchIcon; }
    Icon* settingsIcon() const { return m_settingsIcon; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QListWidget* menu() const { return m_menu; }
    QTabWidget* pages() const { return m_pages; }
    BackupView* backupView() const { return m_backupView; }

public slots:
    void onMenuRowChanged(int row);
    void onClickRename();
    void onNewNameEntered(const QString& text);
    void onClickLock();
    void onLockPasswordEntered(const QString& text);
    void onClickSwitchDevice();
    void onClickSettings();
    void onClickSave();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool createViews();
    void createMenuList();
    void addMenuItem(const QString& text);
    bool hasUnsavedChanges() const;

    VexoDevice* m_device;
    SaverButton* m_saveButton;
    Icon* m_renameIcon;
    Icon* m_lockIcon;
    Icon* m_switchIcon;
    Icon* m_settingsIcon;
    QLabel* m_nameLabel;
    QListWidget* m_menu;
    QTabWidget* m_pages;
    BackupView* m_backupView = nullptr;
    QMetaObject::Connection m_menuConnection;
};
