#pragma once

#include <QWidget>

class QButtonGroup;
class RowRebuilder;
class StringManager;
class TextManage;

// The device strings, read and written in the encoding chosen on the page.
class StringView : public QWidget
{
    Q_OBJECT
public:
    explicit StringView(QWidget* parent = nullptr);
    ~StringView() override;

    // Reads the strings again in the chosen encoding and shows them; false
    // when the device did not give them.
    bool reload();
    // Whether the read made when the page was built gave the strings.
    bool loaded() const { return m_loaded; }

    TextManage* list() const { return m_list; }
    QButtonGroup* encodings() const { return m_encodings; }

private:
    void onValueChanged(int id, const QString& text);

    StringManager* m_manager;
    TextManage* m_list;
    QButtonGroup* m_encodings;
    RowRebuilder* m_rebuilder;
    bool m_loaded = false;
};
