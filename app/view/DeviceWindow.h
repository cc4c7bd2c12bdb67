#pragma once

#include "component/CustomDialog.h"
#include "helper/vexo/VexoData.h"

class DeviceManager;
class Icon;
class QCheckBox;
class QListWidget;
class Button;

// One row of the device chooser.
class DeviceItem : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceItem(const Vexo::DeviceMeta& meta, QWidget* parent = nullptr);
    ~DeviceItem() override;

    Icon* unlockIcon() const { return m_unlockIcon; }
    Icon* arrowIcon() const { return m_arrowIcon; }
    const Vexo::DeviceMeta& meta() const { return m_meta; }
    // A locked device shows a closed padlock in place of the arrow; once
    // unlocked the padlock opens (the device is used after a restart).
    void setLocked(bool locked);

signals:
    void selected(Vexo::DeviceMeta meta);
    void unlock(Vexo::DeviceMeta meta);

private:
    Vexo::DeviceMeta m_meta;
    Icon* m_unlockIcon;
    Icon* m_arrowIcon;
};

// The first window: lists the devices found, connects the chosen one and
// unlocks a locked one.
class DeviceWindow : public CustomDialog
{
    Q_OBJECT
public:
    explicit DeviceWindow(QWidget* parent = nullptr);
    ~DeviceWindow() override;

    void searchDevice();
    void addDevice(const Vexo::DeviceMeta& meta);

    QListWidget* deviceList() const { return m_list; }
    QCheckBox* allDevicesBox() const { return m_allDevices; }
    Button* searchButton() const { return m_searchButton; }

signals:
    void ok();

public slots:
    void onDeviceSelected(const Vexo::DeviceMeta& meta);
    void onDeviceUnlock(const Vexo::DeviceMeta& meta);
    void onUnlockEntered(const Vexo::DeviceMeta& meta, const QString& password, bool removeLock);
    void onClickRecord();
    void onClickSettings();

private:
    DeviceItem* rowOf(const Vexo::DeviceMeta& meta) const;

    DeviceManager* m_manager;
    QListWidget* m_list;
    QCheckBox* m_allDevices;
    Button* m_searchButton;
};
