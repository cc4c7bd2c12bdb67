#pragma once

#include <QListWidget>

class TextLine;

// The numbered text rows of the password and string pages. Each row's
// change is reported with the row's id.
class TextManage : public QListWidget
{
    Q_OBJECT
public:
    explicit TextManage(QWidget* parent = nullptr);
    ~TextManage() override;

    // Set before the rows are added; passed on to each row.
    void setMasked(bool masked) { m_masked = masked; }
    bool isMasked() const { return m_masked; }

    TextLine* addItem(int id, const QString& text);
    // Labels every row with its number, padded to the digits of the row count.
    void renumber();

    TextLine* line(int row) const;

signals:
    void valueChanged(int id, QString result);

private:
    bool m_masked = false;
};
