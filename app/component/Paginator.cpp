/*
 * Keeps a total, a one-based page index and a page size, and derives the page count from them. The
 * arrows, the size box and setPage change this state and emit valueChange with index and size.
 * updatePageLabel then clamps the index into 1..pageCount, rewrites the label and enables an arrow
 * only where a page lies that way. setTotal updates without emitting.
 */
#include "component/Paginator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>

#include "component/Icon.h"

Paginator::Paginator(QWidget* parent)
    : Paginator(100, 1, {20, 50, 100}, parent)
{
}

// An empty size list gives a page size of 1, and sizes below 1 are raised to 1, so pageCount never
// divides by zero.
Paginator::Paginator(int total, int index, const QList<int>& sizes, QWidget* parent)
    : QWidget(parent)
    , m_total(qMax(0, total))
    , m_index(index)
    , m_size(sizes.isEmpty() ? 1 : qMax(1, sizes.first()))
{
    m_sizeBox = new QComboBox(this);
    m_sizeBox->setView(new QListView(m_sizeBox));
    m_sizeBox->setCursor(Qt::PointingHandCursor);
    for (int size : sizes)
        m_sizeBox->addItem(QString::number(size), QString::number(size));
    m_pageLabel = new QLabel(this);
    m_prev = new Icon(0xF060, this);
    m_next = new Icon(0xF061, this);

    auto* layout = new QHBoxLayout(this);
    layout->addStretch();
    layout->addWidget(new QLabel(QStringLiteral("PageSize"), this));
    layout->addSpacing(4);
    layout->addWidget(m_sizeBox);
    layout->addSpacing(40);
    layout->addWidget(m_pageLabel);
    layout->addSpacing(4);
    layout->addWidget(m_prev);
    layout->addSpacing(2);
    layout->addWidget(m_next);

    // This also clamps the index passed to the constructor.
    updatePageLabel();

    connect(m_prev, &QPushButton::clicked, this, &Paginator::prev);
    connect(m_next, &QPushButton::clicked, this, &Paginator::next);
    connect(m_sizeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &Paginator::onSizeOptionChange);
}

Paginator::~Paginator() = default;

int Paginator::pageCount() const
{
    // Rounds up: 101 items at 20 a page give (101 + 19) / 20 = 6 pages; no items still count as
    // one page.
    return m_total == 0 ? 1 : (m_total + m_size - 1) / m_size;
}

void Paginator::setPage(int total, int index)
{
    m_total = qMax(0, total);
    m_index = index;
    updatePageLabel();
    emit valueChange(m_index, m_size);
}

void Paginator::setTotal(int total)
{
    m_total = qMax(0, total);
    updatePageLabel();
}

void Paginator::next()
{
    if (m_index >= pageCount())
        return;
    ++m_index;
    emit valueChange(m_index, m_size);
    updatePageLabel();
}

void Paginator::prev()
{
    if (m_index <= 1)
        return;
    --m_index;
    emit valueChange(m_index, m_size);
    updatePageLabel();
}

void Paginator::onSizeOptionChange(int)
{
    // A new size restarts at page 1, since the old index points into a different split of the
    // list.
    m_size = qMax(1, m_sizeBox->currentData().toInt());
    m_index = 1;
    updatePageLabel();
    emit valueChange(1, m_size);
}

void Paginator::updatePageLabel()
{
    // A shrunken list must not leave the page past its end.
    const int pages = pageCount();
    m_index = qBound(1, m_index, pages);
    m_pageLabel->setText(QStringLiteral("%1 of %2").arg(m_index).arg(pages));
    m_prev->setEnabled(m_index > 1);
    m_next->setEnabled(m_index < pages);
}
