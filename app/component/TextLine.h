/*
 * Declares the row widget. It stores the plain text and id, exposes its labels and icons to
 * callers, and offers the four actions as public slots as well as through the button clicks.
 */
#pragma once

#include <QWidget>

class Icon;
class QLabel;

// One numbered device text with edit, clear, copy and random actions. In
// masked mode the text is never shown; the actions still work on it.
class TextLine : public QWidget
{
    Q_OBJECT
public:
    explicit TextLine(QWidget* parent = nullptr);
    TextLine(int id, const QString& text, QWidget* parent = nullptr);
    ~TextLine() override;

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    QString text() const { return m_text; }
    void setText(const QString& text);
    void setIndexText(const QString& text);
    QString indexText() const;
    void setMasked(bool masked);
    bool isMasked() const { return m_masked; }

    QLabel* contentLabel() const { return m_content; }
    Icon* editIcon() const { return m_edit; }
    Icon* clearIcon() const { return m_clear; }
    Icon* copyIcon() const { return m_copy; }
    Icon* randomIcon() const { return m_random; }

public slots:
    void edit();
    void clear();
    void copy();
    void randomize();

signals:
    void valueChanged(int id, QString text);
    void copied(int id, QString text);

private:
    // The one path for edits, clears and random values: it sets the text, then emits valueChanged.
    void change(const QString& text);

    // Stays -1 until set; it goes out with each signal so a listener can tell rows apart.
    int m_id = -1;
    QString m_text;
    bool m_masked = false;
    QLabel* m_index = nullptr;
    QLabel* m_content = nullptr;
    Icon* m_edit = nullptr;
    Icon* m_clear = nullptr;
    Icon* m_copy = nullptr;
    Icon* m_random = nullptr;
};
