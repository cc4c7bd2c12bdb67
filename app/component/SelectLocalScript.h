#pragma once

#include <QList>

#include "component/CustomDialog.h"
#include "helper/LocalScript/LocalScript.h"

class LocalScriptManager;
class QLineEdit;
class QListWidget;

// Lets the user pick one script of the local collection, with a search by
// name. A double click reports the script's number.
class SelectLocalScript : public CustomDialog
{
    Q_OBJECT
public:
    explicit SelectLocalScript(QWidget* parent = nullptr);
    ~SelectLocalScript() override;

    void refresh();
    QListWidget* list() const { return m_list; }
    QLineEdit* searchEdit() const { return m_search; }

signals:
    void selected(int id);

private:
    LocalScriptManager* m_manager = nullptr;
    QListWidget* m_list = nullptr;
    QLineEdit* m_search = nullptr;
    QList<LocalScript> m_found;
};
