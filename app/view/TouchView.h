#pragma once

#include <QWidget>

class QListWidget;
class RowRebuilder;
class TouchManager;

// The touch keys' sensitivity: a slider per key; every change is written
// at once.
class TouchView : public QWidget
{
    Q_OBJECT
public:
    explicit TouchView(QWidget* parent = nullptr);
    ~TouchView() override;

    void reload();
    QListWidget* list() const { return m_list; }

private:
    TouchManager* m_manager;
    QListWidget* m_list;
    RowRebuilder* m_rebuilder;
};
