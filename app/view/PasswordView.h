#pragma once

#include <QWidget>

class PasswordManager;
class RowRebuilder;
class TextManage;

// The one-key passwords: a masked row per password; every edit is written
// at once.
class PasswordView : public QWidget
{
    Q_OBJECT
public:
    explicit PasswordView(QWidget* parent = nullptr);
    ~PasswordView() override;

    void createList();
    TextManage* list() const { return m_list; }

private:
    void onValueChanged(int id, const QString& text);

    PasswordManager* m_manager;
    TextManage* m_list;
    RowRebuilder* m_rebuilder;
};
