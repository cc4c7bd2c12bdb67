#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QWidget>

#include <memory>
#include <vector>

#include "component/CustomDialog.h"
#include "helper/vexo/VexoData.h"

class ActiveIcon;
class Icon;
class LocalScriptManager;
class QLabel;
class QListWidget;
class Record;
class ScriptManager;
class SystemHotkey;
class VexoDevice;

// One row of the recorder's list: what happened and the pause after it.
class RecordWidget : public QWidget
{
    Q_OBJECT
public:
    RecordWidget(const Record& record, QWidget* parent = nullptr);
    ~RecordWidget() override;

    void setDelay(qint64 delay);
    QString delayText() const;

private:
    QLabel* m_delay;
};

// The macro recorder: records keyboard and mouse input of the whole desktop
// between start and stop, and hands it on as script steps.
class RecordView : public CustomDialog
{
    Q_OBJECT
public:
    enum Target { DeviceScripts = 0, LocalScripts = 1 };
    static constexpr int FullHeight = 1080;

    explicit RecordView(QWidget* parent = nullptr);
    ~RecordView() override;

    void setTarget(int target);

    bool isRunning() const { return m_running; }
    bool isOpen() const { return m_open; }
    const std::vector<std::unique_ptr<Record>>& records() const { return m_records; }
    const QList<Vexo::ScriptStep>& steps() const { return m_steps; }
    int total() const { return m_total; }
    QListWidget* list() const { return m_list; }
    QLabel* statusLabel() const { return m_status; }
    Icon* playButton() const { return m_play; }
    Icon* stopButton() const;
    Icon* exportButton() const { return m_export; }
    Icon* writeButton() const { return m_write; }
    Icon* optionsButton() const { return m_options; }
    SystemHotkey* hotkey() const { return m_hotkey; }

signals:
    void valueChange();

public slots:
    void onPlayTrigger();
    void onStopTrigger();
    void onSaveTrigger();
    void onWriteTrigger();
    void showOptionsDialog();
    void writeLocalScript(int id);

protected:
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static bool isOptionEnabled(const QString& key);
    void registerHotkey();
    void onHotkey();
    void onPlayClicked();
    void dropOwnClick(QWidget* button);
    void pollInput();
    void updateWriteButton();
    void addRecord(std::unique_ptr<Record> record);
    void updateLastDelay();
    void updateMemoryLabel();
    void convertToSteps();
    void removeHooks();

    VexoDevice* m_device;
    ScriptManager* m_scriptManager;
    LocalScriptManager* m_localManager;
    int m_timerId = -1;
    int m_target = DeviceScripts;
    bool m_running = false;
    bool m_open = false;
    // A dialog of the recorder is open: the hot key must not start a
    // recording under it.
    int m_dialogs = 0;
    // Monotonic: a clock change never gives a negative or huge pause.
    QElapsedTimer m_clock;
    qint64 m_lastTime = 0;
    // The last record's pause is counted in the total.
    bool m_lastDelayKnown = false;
    std::vector<std::unique_ptr<Record>> m_records;
    QList<Vexo::ScriptStep> m_steps;
    int m_total = 0;

    QListWidget* m_list;
    QLabel* m_status;
    Icon* m_play;
    ActiveIcon* m_stop;
    Icon* m_export;
    Icon* m_write;
    Icon* m_options;
    SystemHotkey* m_hotkey;
};
