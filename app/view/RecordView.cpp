/*
 * Runs a macro recording session: while capture runs, a 1 ms coarse timer drains the keyboard and
 * mouse hook queues into Record objects, each shown as a RecordWidget row. A record's pause is
 * known only when the next record arrives or the recording stops, and only then does its full size
 * join the memory total. m_open marks a session that exists and m_running one that is capturing;
 * play toggles capture, stop closes the session, and export or write first converts the records
 * into numbered script steps.
 */
#include "view/RecordView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

#include "component/DialogTitlebar.h"
#include "component/IMessageBox.h"
#include "component/Icon.h"
#include "helper/LocalScript/LocalScriptManager.h"
#include "helper/Theme.h"
#include "helper/Translator.h"
#include "helper/input/InputHook.h"
#include "helper/input/SystemHotkey.h"
#include "helper/manager/ScriptManager.h"
#include "helper/manager/VexoDevice.h"
#include "helper/utils/Utils.h"
#include "helper/vexo/StaticTables.h"
#include "view/Record.h"
#include "view/RecordOptions.h"
#include "view/ScriptNotice.h"
#include "view/SelectScriptDialog.h"

namespace {

constexpr int GlyphPlay = 0xF04B;
constexpr int GlyphPause = 0xF04C;
constexpr int GlyphStop = 0xF04D;
constexpr int GlyphExport = 0xF019;
constexpr int GlyphWrite = 0xF044;
constexpr int GlyphOptions = 0xF1DE;
constexpr int GlyphKeyboard = 0xF11C;
constexpr int GlyphMouse = 0xF245;
constexpr int GlyphDown = 0xF063;
constexpr int GlyphUp = 0xF062;

// Counts the recorder's own dialogs while one is open.
struct DialogGuard
{
    int& depth;
    // Raises the count for the guard's scope and lowers it on any return, including after a modal
    // exec().
    explicit DialogGuard(int& d) : depth(d) { ++depth; }
    ~DialogGuard() { --depth; }
};

} // namespace

RecordWidget::RecordWidget(const Record& record, QWidget* parent)
    : QWidget(parent)
    , m_delay(new QLabel(this))
{
    setAttribute(Qt::WA_StyledBackground);
    auto* device = new TextIcon(record.device() == Record::Keyboard ? GlyphKeyboard : GlyphMouse, this);
    // A release shows an up arrow dimmed from the theme's icon color, a move shows the mouse
    // glyph, and anything else a down arrow.
    int glyph = GlyphDown;
    if (record.action() == Record::Release)
        glyph = GlyphUp;
    else if (record.action() == Record::Move)
        glyph = GlyphMouse;
    auto* action = new TextIcon(glyph, this);
    if (record.action() == Record::Release)
        action->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::instance()->iconColor().darker(250).name()));

    auto* row = new QHBoxLayout(this);
    row->addWidget(device);
    row->addSpacing(2);
    row->addWidget(action);
    row->addSpacing(12);
    row->addWidget(new QLabel(record.text(), this));
    row->addStretch();
    row->addWidget(m_delay);
    // The newest record's delay is still 0 here; its row is updated once the next record or the
    // stop closes its pause.
    setDelay(record.delay());
}

RecordWidget::~RecordWidget() = default;

void RecordWidget::setDelay(qint64 delay)
{
    m_delay->setText(QStringLiteral("%1ms").arg(delay));
    update();
}

QString RecordWidget::delayText() const
{
    return m_delay->text();
}

RecordView::RecordView(QWidget* parent)
    : CustomDialog(parent)
    , m_device(VexoDevice::instance())
    , m_scriptManager(m_device->scriptManager())
    , m_localManager(LocalScriptManager::instance())
    , m_list(new QListWidget(this))
    , m_status(new QLabel(this))
    , m_play(new Icon(GlyphPlay, Translator::translate(QStringLiteral("开始/暂停")), this))
    , m_stop(new ActiveIcon(GlyphStop, Translator::translate(QStringLiteral("停止")), this))
    , m_export(new Icon(GlyphExport, Translator::translate(QStringLiteral("导出")), this))
    , m_write(new Icon(GlyphWrite, Translator::translate(QStringLiteral("写入脚本")), this))
    , m_options(new Icon(GlyphOptions, Translator::translate(QStringLiteral("选项")), this))
    , m_hotkey(new SystemHotkey(this))
{
    // The clock all pauses are measured on, started with the dialog.
    m_clock.start();
    m_lastTime = m_clock.elapsed();
    registerHotkey();
    connect(m_hotkey, &SystemHotkey::activated, this, &RecordView::onHotkey);

    // The window is 1080 px tall; on a shorter screen it shrinks to fit and
    // the list scrolls.
    int height = FullHeight;
    // Without a parent the primary screen is used; with no screen at all the full height is kept.
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        height = qMin(height, screen->availableGeometry().height());
    setFixedSize(640, height);
    m_list->setProperty("hover", QStringLiteral("enable"));
    m_list->setProperty("select", QStringLiteral("enable"));
    m_list->resize(m_list->sizeHint());
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont statusFont(QStringLiteral("Impact"), 14, 4);
    // Where "Impact" is missing the font matcher may pick a symbol font,
    // which turns the figures into pictures: keep the program's family then.
    if (!QFontDatabase().hasFamily(statusFont.family()))
        statusFont.setFamily(QApplication::font().family());
    m_status->setFont(statusFont);
    setTitle(Translator::translate(QStringLiteral("录制")));
    titleBar()->setBottomMargin(0);

    // Stop stays off until a session is paused, and export and write until records exist.
    m_stop->setEnabled(false);
    m_export->setEnabled(false);
    updateWriteButton();

    auto* buttons = new QHBoxLayout;
    for (QWidget* b : {static_cast<QWidget*>(m_play), static_cast<QWidget*>(m_stop), static_cast<QWidget*>(m_export),
                       static_cast<QWidget*>(m_write), static_cast<QWidget*>(m_options)})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* content = new QVBoxLayout;
    content->setAlignment(Qt::AlignTop);
    content->addLayout(buttons);
    content->addWidget(m_list);
    content->addWidget(m_status);
    setContentLayout(content);
    updateMemoryLabel();

    connect(m_play, &QPushButton::clicked, this, &RecordView::onPlayClicked);
    connect(m_stop, &QPushButton::clicked, this, &RecordView::onStopTrigger);
    connect(m_export, &QPushButton::clicked, this, &RecordView::onSaveTrigger);
    connect(m_write, &QPushButton::clicked, this, &RecordView::onWriteTrigger);
    connect(m_options, &QPushButton::clicked, this, &RecordView::showOptionsDialog);
}

RecordView::~RecordView()
{
    if (m_timerId >= 0)
        killTimer(m_timerId);
    // The hooks are removed even if capture is still running when the view goes away.
    removeHooks();
}

Icon* RecordView::stopButton() const
{
    return m_stop;
}

void RecordView::setTarget(int target)
{
    m_target = target;
}

bool RecordView::isOptionEnabled(const QString& key)
{
    QSettings settings;
    // Options live under the recordView/ group and count as off when never set.
    return settings.value(QStringLiteral("recordView/") + key, false).toBool();
}

void RecordView::registerHotkey()
{
    const QString text = Utils::settingValue(Settings::RecordShortcutPlay);
    m_hotkey->setShortcut(QKeySequence(text, QKeySequence::NativeText), true);
}

void RecordView::onHotkey()
{
    // Ignored while one of the recorder's own dialogs or any other modal window is up, so the key
    // cannot start or pause a recording behind it.
    QWidget* modal = QApplication::activeModalWidget();
    if (m_dialogs > 0 || (modal && modal != this))
        return;
    onPlayTrigger();
}

void RecordView::onPlayClicked()
{
    // Only a pausing click leaves its press in the recording; a starting click was pressed before
    // the hooks were installed.
    if (m_running)
        dropOwnClick(m_play);
    onPlayTrigger();
}

// The press on our own pause button was recorded, its release will not be:
// a script ending with the button held would leave it held on the device.
void RecordView::dropOwnClick(QWidget* button)
{
    // Drains the queues first so the press on the button is already a record.
    pollInput();
    // The capture reports device pixels.
    const qreal ratio = button->devicePixelRatioF();
    const QRect area(button->mapToGlobal(QPoint(0, 0)) * ratio, button->size() * ratio);
    int cut = -1;
    // Walks back from the newest record: moves are skipped, the first button record decides, and a
    // keyboard record ends the search with nothing cut. Example: records key, press, move with a
    // code 1 press inside the button give cut 1, removing the press and the move.
    for (int i = int(m_records.size()) - 1; i >= 0; --i) {
        const Record& r = *m_records[std::size_t(i)];
        if (r.device() != Record::Mouse)
            break;
        if (r.action() == Record::Move)
            continue;
        const auto& click = static_cast<const MouseRecord&>(r);
        if (r.action() == Record::Press && r.code() == 1 && area.contains(click.x(), click.y()))
            cut = i;
        break;
    }
    if (cut < 0)
        return;
    // Removes records and list rows together, keeping row i matched with record i.
    while (int(m_records.size()) > cut) {
        m_records.pop_back();
        delete m_list->takeItem(m_list->count() - 1);
    }
    // The record before the press gets its pause again from what follows.
    m_lastDelayKnown = false;
    m_total = 0;
    // The total holds only records whose pause is known, so the new last record is left out until
    // updateLastDelay counts it again with a fresh pause.
    for (std::size_t i = 0; i + 1 < m_records.size(); ++i)
        m_total += m_records[i]->size();
    updateMemoryLabel();
}

void RecordView::onPlayTrigger()
{
    setFocus();
    // Starting from a closed session discards the previous recording and its steps.
    if (!m_open) {
        m_records.clear();
        m_steps.clear();
        Utils::clearListWidget(m_list);
        m_open = true;
        m_total = 0;
        m_lastDelayKnown = false;
        updateMemoryLabel();
        m_export->setEnabled(false);
        updateWriteButton();
    }
    if (m_running) {
        killTimer(m_timerId);
        m_timerId = -1;
        pollInput(); // what came before the pause belongs to the recording
        removeHooks();
    } else {
        // Pauses are read off the clock when events are taken, not when they happened, so this
        // interval limits how exact they are.
        m_timerId = startTimer(1, Qt::CoarseTimer);
        installKeyboardHook(0);
        installMouseHook();
    }
    // Resetting the reference time on both pause and resume keeps the paused time out of the last
    // record's pause.
    m_lastTime = m_clock.elapsed();
    m_running = !m_running;
    m_options->setEnabled(!m_running);
    m_play->setIcon(m_running ? GlyphPause : GlyphPlay);
    m_play->update();
    m_stop->setEnabled(m_open && !m_running);
}

void RecordView::onStopTrigger()
{
    // A live timer means capture is running: flush what is queued before unhooking.
    if (m_timerId >= 0) {
        killTimer(m_timerId);
        m_timerId = -1;
        pollInput();
        removeHooks();
    }
    m_running = false;
    m_open = false;
    // Closes the last record's pause, measured up to now unless a fixed pause is set.
    if (!m_records.empty())
        updateLastDelay();
    Record::resetLastPoint();
    m_stop->setEnabled(false);
    m_play->setIcon(GlyphPlay);
    m_options->setEnabled(true);
    m_export->setEnabled(!m_records.empty());
    updateWriteButton();
}

void RecordView::removeHooks()
{
    removeKeyboardHook();
    removeMouseHook();
}

void RecordView::timerEvent(QTimerEvent* event)
{
    // Timers this view did not start go to the base class.
    if (event->timerId() != m_timerId) {
        CustomDialog::timerEvent(event);
        return;
    }
    pollInput();
}

// Takes everything queued since the last tick, in order.
void RecordView::pollInput()
{
    HookKeyEvent key;
    // Key events are taken while pollHookKey returns 1.
    while (pollHookKey(&key) == 1) {
        const auto sequence = Vexo::usageToKeySequence().constFind(key.code);
        // The start/pause key itself is not recorded: only an ordinary key whose usage maps to the
        // registered shortcut is left out.
        const bool hotkey = key.isKey == 1 && sequence != Vexo::usageToKeySequence().constEnd()
                            && *sequence == m_hotkey->shortcut();
        if (!hotkey)
            addRecord(std::make_unique<KeyRecord>(key));
        // Cleared so no field of the previous event carries into the next poll.
        key = HookKeyEvent();
    }
    HookMouseEvent mouse;
    // Mouse events are taken while pollHookMouse returns 0; kind 1 becomes a button record and
    // kind 0 a move, each only with its option on, and any other kind is dropped.
    while (pollHookMouse(&mouse) == 0) {
        if (mouse.kind == 1 && isOptionEnabled(QStringLiteral("enabled/mouse")))
            addRecord(std::make_unique<MouseRecord>(mouse));
        else if (mouse.kind == 0 && isOptionEnabled(QStringLiteral("enabled/track")))
            addRecord(std::make_unique<MouseMoveRecord>(mouse));
    }
}

void RecordView::addRecord(std::unique_ptr<Record> record)
{
    // The first record starts the clock for its own pause; every later one closes the pause of the
    // record before it.
    if (m_records.empty())
        m_lastTime = m_clock.elapsed();
    else
        updateLastDelay();
    auto* item = new QListWidgetItem(m_list);
    item->setSizeHint(QSize(m_list->width() - 36, 48));
    m_list->setItemWidget(item, new RecordWidget(*record, m_list));
    m_list->setCurrentItem(item);
    m_records.push_back(std::move(record));
    m_lastDelayKnown = false;
}

void RecordView::updateLastDelay()
{
    if (m_records.empty() || m_lastDelayKnown)
        return;
    qint64 delay;
    // With a fixed pause the reference time is left alone, so only measured pauses move
    // m_lastTime.
    if (isOptionEnabled(QStringLiteral("enabled/delayImmutable"))) {
        QSettings settings;
        delay = settings.value(Settings::RecordDelay, Settings::RecordDelayDefault).toLongLong();
    } else {
        const qint64 now = m_clock.elapsed();
        delay = now - m_lastTime;
        m_lastTime = now;
    }
    Record& last = *m_records.back();
    last.setDelay(delay);
    // The record's full size, own step plus pause, is added once; m_lastDelayKnown keeps a second
    // call from adding it again.
    m_total += last.size();
    m_lastDelayKnown = true;
    updateMemoryLabel();
    // The last row belongs to the last record, since addRecord and dropOwnClick keep them in step.
    if (auto* row = qobject_cast<RecordWidget*>(m_list->itemWidget(m_list->item(m_list->count() - 1))))
        row->setDelay(delay);
}

void RecordView::updateMemoryLabel()
{
    m_status->setText(QStringLiteral("Memory usage: %1").arg(m_total));
}

void RecordView::updateWriteButton()
{
    // Writing needs device metadata as well as records; export needs records only.
    m_write->setEnabled(!m_device->meta().isNull() && !m_records.empty());
    m_export->setEnabled(!m_records.empty());
}

// Every conversion starts from no last point, so the same recording always
// gives the same steps.
void RecordView::convertToSteps()
{
    m_steps.clear();
    Record::resetLastPoint();
    for (const auto& record : m_records)
        m_steps << record->toSteps();
    // Every record's steps are numbered 0, so the joined list is renumbered once at the end.
    Vexo::ScriptStep::renumber(m_steps);
}

void RecordView::onSaveTrigger()
{
    DialogGuard guard(m_dialogs);
    convertToSteps();
    Utils::exportToJson(Vexo::ScriptStep::listToJson(m_steps));
}

void RecordView::onWriteTrigger()
{
    DialogGuard guard(m_dialogs);
    convertToSteps();
    const QList<Vexo::ScriptStep> steps = m_steps;
    SelectScriptDialog dialog(this);
    if (m_target == DeviceScripts) {
        // The dialog is told how many slots the steps need, from the manager's page count.
        dialog.setRequiredCount(m_scriptManager->pageCount(steps));
        dialog.setScripts(m_scriptManager->scripts());
        connect(&dialog, &SelectScriptDialog::selected, this, [this, steps](QList<int> selection) {
            if (selection.isEmpty())
                return;
            // Even a failed write may have reset or partly written slots.
            if (!m_scriptManager->writeToScripts(selection, steps) && !ScriptNotice::warnCut(m_scriptManager, this))
                IMessageBox::warn(Translator::translate(QStringLiteral("写入脚本失败")), this);
            emit valueChange();
        });
    } else {
        // Local scripts are loaded before listing; only the first selected one is written.
        m_localManager->ensureLoaded();
        dialog.setScripts(m_localManager->scripts());
        connect(&dialog, &SelectScriptDialog::selected, this, [this](QList<int> selection) {
            if (!selection.isEmpty())
                writeLocalScript(selection.first());
        });
    }
    dialog.exec();
}

void RecordView::writeLocalScript(int id)
{
    const QList<LocalScript>& scripts = m_localManager->scripts();
    // Out-of-range ids are ignored.
    if (id < 0 || id >= scripts.size())
        return;
    LocalScript copy = scripts.at(id);
    // Uses the steps of the last conversion, so convertToSteps must have run first; the stored
    // script keeps its other fields from the copy.
    copy.setSteps(m_steps);
    m_localManager->setScript(copy);
}

void RecordView::showOptionsDialog()
{
    DialogGuard guard(m_dialogs);
    RecordOptions options(this);
    // A new start/pause key takes effect at once, read back from the settings.
    connect(&options, &RecordOptions::shortcutChange, this, [this](const QString&) { registerHotkey(); });
    options.exec();
}

void RecordView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // close() goes through closeEvent, so an open session still asks for confirmation.
        close();
        return;
    }
    // Not the dialog's: Enter must not act as a default button here.
    QWidget::keyPressEvent(event);
}

void RecordView::closeEvent(QCloseEvent* event)
{
    // Only an open session, running or paused, asks; a rejected close returns without reaching the
    // base class.
    if (m_open) {
        DialogGuard guard(m_dialogs);
        IMessageBox::confirmClose(Translator::translate(QStringLiteral("正在录制，确实要退出？")), event, this);
        if (!event->isAccepted())
            return;
    }
    CustomDialog::closeEvent(event);
}
