#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class Manager;
class QListWidget;
class QWidget;

namespace PageRows {

// The item with that number, wherever it stands in the list.
template <typename T>
std::optional<T> byNumber(const QList<T>& list, int number)
{
    for (const T& item : list) {
        if (item.number() == number)
            return item;
    }
    return std::nullopt;
}

// Empties a list of row widgets. The rows go with deleteLater: one of them
// may still be inside the signal that led here.
void clear(QListWidget* list);

// Held while a list's rows are rebuilt: the list then shows the rows the
// user was looking at, not its top.
class ScrollKeeper
{
public:
    explicit ScrollKeeper(QListWidget* list);
    ~ScrollKeeper();
    ScrollKeeper(const ScrollKeeper&) = delete;
    ScrollKeeper& operator=(const ScrollKeeper&) = delete;

private:
    QListWidget* m_list;
    int m_value;
};

} // namespace PageRows

// Rebuilds a page's rows once control is back in the event loop, never
// inside the signal of the row that caused it (nor under the dialog that
// row may still be running), and then tells the user why when there is a
// reason. Requests made before it runs give one rebuild. A page whose
// drawing follows its manager's signals by itself passes no rebuild.
class RowRebuilder : public QObject
{
    Q_OBJECT
public:
    RowRebuilder(QWidget* page, std::function<void()> rebuild = {});

    // For a manager's valueChanged: the rows follow every failed write,
    // a restore's included; only the page's own writes are told.
    void onValueChanged(bool state);
    // Runs the page's own writes (one edit, or a dialog that writes on
    // each change); when the device did not take one of them, rebuilds
    // and tells once, after they are over.
    void watchWrites(Manager* manager, const std::function<void()>& writes);
    // Rebuilds later; a message is shown once the rows stand again.
    void request(const QString& message = QString());
    // The message for a write the device did not take.
    static QString refusedText();

private:
    void run();

    QPointer<QWidget> m_page;
    std::function<void()> m_rebuild;
    bool m_pending = false;
    QString m_message;
};
