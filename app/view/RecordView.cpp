#include "view/RecordView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "component/DialogTitlebar.h"
#include "component/IMessageBox.h"
#include "component/Icon.h"
#include "helper/IconHelper.h"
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
#include "view/StepListFile.h"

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
constexpr int RowHeight = 48;
constexpr int RowMargin = 17;
// Input is taken in slices of at most this long, so that the window
// repaints and the hot key acts between them however much is queued.
constexpr qint64 SliceNs = 4 * 1000 * 1000;
// New rows and the memory label follow the recording at this pace: any
// repaint redraws the whole shadowed window, too dear to do per slice.
constexpr int RowsIntervalMs = 50;

// Counts the recorder's own dialogs while one is open.
struct DialogGuard
{
    int& depth;
    explicit DialogGuard(int& d) : depth(d) { ++depth; }
    ~DialogGuard() { --depth; }
};

} // namespace

RecordModel::RecordModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

RecordModel::~RecordModel() = default;

void RecordModel::append(std::unique_ptr<Record> record)
{
    m_records.push_back(std::move(record));
}

void RecordModel::catchUp()
{
    if (m_rows > 0)
        emit dataChanged(index(m_rows - 1), index(m_rows - 1));
    const int count = int(m_records.size());
    if (count <= m_rows)
        return;
    beginInsertRows(QModelIndex(), m_rows, count - 1);
    m_rows = count;
    endInsertRows();
}

void RecordModel::truncate(std::size_t count)
{
    if (count >= m_records.size())
        return;
    if (int(count) < m_rows) {
        beginRemoveRows(QModelIndex(), int(count), m_rows - 1);
        m_records.resize(count);
        m_rows = int(count);
        endRemoveRows();
    } else {
        m_records.resize(count);
    }
}

void RecordModel::clear()
{
    beginResetModel();
    m_records.clear();
    m_rows = 0;
    endResetModel();
}

int RecordModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant RecordModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return QVariant();
    const Record& record = *m_records[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return record.text();
    case DelayTextRole: return QStringLiteral("%1ms").arg(record.delay());
    case DeviceRole: return record.device();
    case ActionRole: return record.action();
    default: return QVariant();
    }
}

namespace {

// Paints a row of the recorder's list: device, press or release, what
// happened, and the pause after it; only the rows shown are painted.
class RecordDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Laid out as a row of widgets would be: device icon, 2 px, action icon,
// 12 px, the text, and the pause at the right.
void RecordDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    item.text.clear();
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget); // background, hover, selection

    const int action = index.data(RecordModel::ActionRole).toInt();
    const int deviceGlyph = index.data(RecordModel::DeviceRole).toInt() == Record::Keyboard ? GlyphKeyboard : GlyphMouse;
    int actionGlyph = GlyphDown;
    if (action == Record::Release)
        actionGlyph = GlyphUp;
    else if (action == Record::Move)
        actionGlyph = GlyphMouse;
    const QColor text = item.palette.color(QPalette::Text);

    painter->save();
    QRect area = item.rect.adjusted(RowMargin, 0, -RowMargin, 0);
    const QFont glyphs = IconHelper::instance()->font(16);
    const QFontMetrics glyphMetrics(glyphs);
    painter->setFont(glyphs);
    painter->setPen(text);
    const QString device{QChar(deviceGlyph)};
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, device);
    area.setLeft(area.left() + glyphMetrics.horizontalAdvance(device) + 2);
    if (action == Record::Release)
        painter->setPen(Theme::instance()->iconColor().darker(250));
    const QString arrow{QChar(actionGlyph)};
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, arrow);
    area.setLeft(area.left() + glyphMetrics.horizontalAdvance(arrow) + 12);

    painter->setFont(item.font);
    painter->setPen(text);
    const QString delay = index.data(RecordModel::DelayTextRole).toString();
    const int delayWidth = item.fontMetrics.horizontalAdvance(delay);
    painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, delay);
    area.setRight(area.right() - delayWidth - 12);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                      item.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, area.width()));
    painter->restore();
}

QSize RecordDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const int width = option.widget ? option.widget->width() : option.rect.width();
    return QSize(width - 36, RowHeight);
}

} // namespace

RecordView::RecordView(QWidget* parent)
    : CustomDialog(parent)
    , m_device(VexoDevice::instance())
    , m_scriptManager(m_device->scriptManager())
    , m_localManager(LocalScriptManager::instance())
    , m_model(new RecordModel(this))
    , m_list(new QListView(this))
    , m_status(new QLabel(this))
    , m_play(new Icon(GlyphPlay, Translator::translate(QStringLiteral("开始/暂停")), this))
    , m_stop(new ActiveIcon(GlyphStop, Translator::translate(QStringLiteral("停止")), this))
    , m_export(new Icon(GlyphExport, Translator::translate(QStringLiteral("导出")), this))
    , m_write(new Icon(GlyphWrite, Translator::translate(QStringLiteral("写入脚本")), this))
    , m_options(new Icon(GlyphOptions, Translator::translate(QStringLiteral("选项")), this))
    , m_hotkey(new SystemHotkey(this))
{
    m_lastTime = hookClock();
    m_rowsTimer.setSingleShot(true);
    m_rowsTimer.setInterval(RowsIntervalMs);
    connect(&m_rowsTimer, &QTimer::timeout, this, &RecordView::showNewRows);
    registerHotkey();
    connect(m_hotkey, &SystemHotkey::activated, this, &RecordView::onHotkey);

    // The window is 1080 px tall; on a shorter screen it shrinks to fit and
    // the list scrolls.
    int height = FullHeight;
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        height = qMin(height, screen->availableGeometry().height());
    setFixedSize(640, height);
    m_list->setObjectName(QStringLiteral("recordList"));
    m_list->setProperty("hover", QStringLiteral("enable"));
    m_list->setProperty("select", QStringLiteral("enable"));
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setItemDelegate(new RecordDelegate(m_list));
    m_list->setModel(m_model);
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

    connect(m_play, &QPushButton::clicked, this, [this] { startOrPause(m_play); });
    connect(m_stop, &QPushButton::clicked, this, [this] { stop(m_stop); });
    connect(m_export, &QPushButton::clicked, this, &RecordView::onSaveTrigger);
    connect(m_write, &QPushButton::clicked, this, &RecordView::onWriteTrigger);
    connect(m_options, &QPushButton::clicked, this, &RecordView::showOptionsDialog);
}

RecordView::~RecordView()
{
    if (m_timerId >= 0)
        killTimer(m_timerId);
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
    return settings.value(QStringLiteral("recordView/") + key, false).toBool();
}

void RecordView::readOptions()
{
    m_settings.mouse = isOptionEnabled(QStringLiteral("enabled/mouse"));
    m_settings.track = isOptionEnabled(QStringLiteral("enabled/track"));
    m_settings.fixedDelay = isOptionEnabled(QStringLiteral("enabled/delayImmutable"));
    m_settings.delay = QSettings().value(Settings::RecordDelay, Settings::RecordDelayDefault).toLongLong();
}

void RecordView::registerHotkey()
{
    const QString text = Utils::settingValue(Settings::RecordShortcutPlay);
    m_hotkey->setShortcut(QKeySequence(text, QKeySequence::NativeText), true);
}

void RecordView::onHotkey()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (m_dialogs > 0 || (modal && modal != this))
        return;
    onPlayTrigger();
}

// Qt reports a click on its release, so by the time the button acts the
// whole click at it (press, release and the moves between) has been
// captured; it belongs to the recorder, not to the recording.
void RecordView::dropOwnClick(QWidget* button)
{
    const std::vector<std::unique_ptr<Record>>& records = m_model->records();
    // The capture reports device pixels.
    const qreal ratio = button->devicePixelRatioF();
    const QRect area(button->mapToGlobal(QPoint(0, 0)) * ratio, button->size() * ratio);
    auto atButton = [&area](const Record& r, int action) {
        return r.device() == Record::Mouse && r.action() == action && r.code() == 1
               && area.contains(static_cast<const MouseRecord&>(r).x(), static_cast<const MouseRecord&>(r).y());
    };
    // From the end: moves, the release (when it came in already), moves,
    // the press. Anything else means the click was not ours.
    int cut = -1;
    bool released = false;
    for (int i = int(records.size()) - 1; i >= 0; --i) {
        const Record& r = *records[std::size_t(i)];
        if (r.device() != Record::Mouse)
            break;
        if (r.action() == Record::Move)
            continue;
        if (!released && atButton(r, Record::Release)) {
            released = true;
            continue;
        }
        if (atButton(r, Record::Press))
            cut = i;
        break;
    }
    if (cut < 0)
        return;
    m_model->truncate(std::size_t(cut));
    // The record before the press gets its pause again from what follows.
    m_lastDelayKnown = false;
    m_total = 0;
    for (std::size_t i = 0; i + 1 < records.size(); ++i)
        m_total += records[i]->size();
    showNewRows();
}

void RecordView::onPlayTrigger()
{
    startOrPause(nullptr);
}

void RecordView::startOrPause(QWidget* clicked)
{
    setFocus();
    if (m_running) {
        killTimer(m_timerId);
        m_timerId = -1;
        // Capture ends first; what came before the pause belongs to the
        // recording and is taken whole.
        removeHooks();
        takeInput(true);
        if (clicked)
            dropOwnClick(clicked);
    } else {
        // Capture starts before an old recording is let go, so that input
        // made meanwhile is kept.
        readOptions();
        m_timerId = startTimer(1, Qt::CoarseTimer);
        installKeyboardHook(0);
        installMouseHook();
    }
    if (!m_open) {
        m_model->clear();
        m_steps.clear();
        m_open = true;
        m_total = 0;
        m_lastDelayKnown = false;
        updateMemoryLabel();
        m_export->setEnabled(false);
        updateWriteButton();
    }
    m_lastTime = hookClock();
    m_running = !m_running;
    m_options->setEnabled(!m_running);
    m_play->setIcon(m_running ? GlyphPause : GlyphPlay);
    m_play->update();
    m_stop->setEnabled(m_open && !m_running);
}

void RecordView::onStopTrigger()
{
    stop(nullptr);
}

void RecordView::stop(QWidget* clicked)
{
    if (m_timerId >= 0) {
        killTimer(m_timerId);
        m_timerId = -1;
        removeHooks();
        takeInput(true);
        if (clicked)
            dropOwnClick(clicked);
    }
    m_running = false;
    m_open = false;
    if (!m_model->records().empty()) {
        readOptions(); // the options may have changed while paused
        updateLastDelay(hookClock());
        showNewRows();
    }
    Record::resetLastPoint();
    m_stop->setEnabled(false);
    m_play->setIcon(GlyphPlay);
    m_options->setEnabled(true);
    m_export->setEnabled(!m_model->records().empty());
    updateWriteButton();
}

void RecordView::removeHooks()
{
    removeKeyboardHook();
    removeMouseHook();
}

void RecordView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        CustomDialog::timerEvent(event);
        return;
    }
    takeInput(false);
}

// Takes what the capture queued, in the order it came; a tick takes one
// slice at most and leaves the rest for the next.
void RecordView::takeInput(bool everything)
{
    QElapsedTimer slice;
    slice.start();
    HookInputEvent event;
    for (int taken = 0; pollHookInput(&event); ++taken) {
        if (event.source == HookInputEvent::KeyInput) {
            const auto sequence = Vexo::usageToKeySequence().constFind(event.key.code);
            const bool hotkey = event.key.isKey == 1 && sequence != Vexo::usageToKeySequence().constEnd()
                                && *sequence == m_hotkey->shortcut();
            if (!hotkey)
                addRecord(std::make_unique<KeyRecord>(event.key), event.time);
        } else if (event.mouse.kind == 1 && m_settings.mouse) {
            addRecord(std::make_unique<MouseRecord>(event.mouse), event.time);
        } else if (event.mouse.kind == 0 && m_settings.track) {
            addRecord(std::make_unique<MouseMoveRecord>(event.mouse), event.time);
        }
        if (!everything && taken % 64 == 63 && slice.nsecsElapsed() >= SliceNs)
            break;
    }
    if (everything)
        showNewRows();
    else if (!m_rowsTimer.isActive())
        m_rowsTimer.start();
}

void RecordView::showNewRows()
{
    m_rowsTimer.stop();
    const int before = m_model->rowCount();
    m_model->catchUp();
    if (m_model->rowCount() != before && m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(m_model->rowCount() - 1));
    updateMemoryLabel();
}

void RecordView::addRecord(std::unique_ptr<Record> record, qint64 time)
{
    if (m_model->records().empty())
        m_lastTime = time;
    else
        updateLastDelay(time);
    m_model->append(std::move(record));
    m_lastDelayKnown = false;
}

void RecordView::updateLastDelay(qint64 now)
{
    if (m_model->records().empty() || m_lastDelayKnown)
        return;
    qint64 delay;
    if (m_settings.fixedDelay) {
        delay = m_settings.delay;
    } else {
        delay = qMax<qint64>(0, now - m_lastTime);
        m_lastTime = qMax(m_lastTime, now);
    }
    Record& last = *m_model->records().back();
    last.setDelay(delay);
    m_total += last.size();
    m_lastDelayKnown = true;
}

void RecordView::updateMemoryLabel()
{
    m_status->setText(QStringLiteral("Memory usage: %1").arg(m_total));
}

void RecordView::updateWriteButton()
{
    m_write->setEnabled(!m_device->meta().isNull() && !m_model->records().empty());
    m_export->setEnabled(!m_model->records().empty());
}

// Every conversion starts from no last point, so the same recording always
// gives the same steps.
void RecordView::convertToSteps()
{
    m_steps.clear();
    Record::resetLastPoint();
    for (const auto& record : m_model->records())
        m_steps << record->toSteps();
    Vexo::ScriptStep::renumber(m_steps);
}

void RecordView::onSaveTrigger()
{
    DialogGuard guard(m_dialogs);
    convertToSteps();
    StepListFile::save(m_steps, this);
}

void RecordView::onWriteTrigger()
{
    DialogGuard guard(m_dialogs);
    convertToSteps();
    const QList<Vexo::ScriptStep> steps = m_steps;
    SelectScriptDialog dialog(this);
    if (m_target == DeviceScripts) {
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
    if (id < 0 || id >= scripts.size())
        return;
    LocalScript copy = scripts.at(id);
    copy.setSteps(m_steps);
    m_localManager->setScript(copy);
}

void RecordView::showOptionsDialog()
{
    DialogGuard guard(m_dialogs);
    RecordOptions options(this);
    connect(&options, &RecordOptions::shortcutChange, this, [this](const QString&) { registerHotkey(); });
    options.exec();
}

void RecordView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Not the dialog's: Enter must not act as a default button here.
    QWidget::keyPressEvent(event);
}

void RecordView::closeEvent(QCloseEvent* event)
{
    if (m_open) {
        DialogGuard guard(m_dialogs);
        IMessageBox::confirmClose(Translator::translate(QStringLiteral("正在录制，确实要退出？")), event, this);
        if (!event->isAccepted())
            return;
    }
    CustomDialog::closeEvent(event);
}
