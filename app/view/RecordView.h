#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QTimer>

#include <memory>
#include <vector>

#include "component/CustomDialog.h"
#include "helper/vexo/VexoData.h"

class ActiveIcon;
class Icon;
class LocalScriptManager;
class QLabel;
class QListView;
class Record;
class ScriptManager;
class SystemHotkey;
class VexoDevice;

// The recording: the records in order, and the list's rows for them. A
// record is appended at once; the rows follow in one step per batch, so a
// long, fast recording costs the list no more than a short one.
class RecordModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { DelayTextRole = Qt::UserRole + 1, DeviceRole, ActionRole };

    explicit RecordModel(QObject* parent = nullptr);
    ~RecordModel() override;

    const std::vector<std::unique_ptr<Record>>& records() const { return m_records; }
    void append(std::unique_ptr<Record> record);
    // Gives the appended records their rows and redraws the last row shown,
    // whose pause the newest record closed.
    void catchUp();
    void truncate(std::size_t count);
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<std::unique_ptr<Record>> m_records;
    int m_rows = 0;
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
    const std::vector<std::unique_ptr<Record>>& records() const { return m_model->records(); }
    const QList<Vexo::ScriptStep>& steps() const { return m_steps; }
    int total() const { return m_total; }
    QListView* list() const { return m_list; }
    RecordModel* model() const { return m_model; }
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
    // The recorder's settings, read when capture starts or resumes (the
    // options cannot change while it runs), not once per event.
    struct Options
    {
        bool mouse = false;
        bool track = false;
        bool fixedDelay = false;
        qint64 delay = 0;
    };

    static bool isOptionEnabled(const QString& key);
    void readOptions();
    void registerHotkey();
    void onHotkey();
    void startOrPause(QWidget* clicked);
    void stop(QWidget* clicked);
    void dropOwnClick(QWidget* button);
    void takeInput(bool everything);
    void showNewRows();
    void updateWriteButton();
    void addRecord(std::unique_ptr<Record> record, qint64 time);
    void updateLastDelay(qint64 now);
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
    Options m_settings;
    // On the capture's monotonic clock (hookClock): a clock change never
    // gives a negative or huge pause, and a pause is measured between the
    // events themselves, however late they are taken.
    qint64 m_lastTime = 0;
    // The last record's pause is counted in the total.
    bool m_lastDelayKnown = false;
    QList<Vexo::ScriptStep> m_steps;
    int m_total = 0;

    RecordModel* m_model;
    QListView* m_list;
    QTimer m_rowsTimer;
    QLabel* m_status;
    Icon* m_play;
    ActiveIcon* m_stop;
    Icon* m_export;
    Icon* m_write;
    Icon* m_options;
    SystemHotkey* m_hotkey;
};
