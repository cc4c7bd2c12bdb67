#pragma once

#include <QList>
#include <QWidget>

class Icon;
class QComboBox;
class QLabel;

// Page navigator of a long list: page size choice, "index of pages" and
// previous/next arrows. The owner shows the items of the page on
// valueChange.
class Paginator : public QWidget
{
    Q_OBJECT
public:
    explicit Paginator(QWidget* parent = nullptr);
    Paginator(int total, int index, const QList<int>& sizes, QWidget* parent = nullptr);
    ~Paginator() override;

    int index() const { return m_index; }
    int pageSize() const { return m_size; }
    int total() const { return m_total; }
    int pageCount() const;

    // Both keep the page within the new page count.
    void setPage(int total, int index);
    void setTotal(int total);

    QComboBox* sizeBox() const { return m_sizeBox; }
    QLabel* pageLabel() const { return m_pageLabel; }
    Icon* prevIcon() const { return m_prev; }
    Icon* nextIcon() const { return m_next; }

public slots:
    void next();
    void prev();
    void onSizeOptionChange(int);

signals:
    void valueChange(int index, int size);

private:
    void updatePageLabel();

    int m_total = 0;
    int m_index = 1;
    int m_size = 1;
    QComboBox* m_sizeBox = nullptr;
    QLabel* m_pageLabel = nullptr;
    Icon* m_prev = nullptr;
    Icon* m_next = nullptr;
};
