/*
 * Declares the unlock dialog, which reports the password through its unlock signal; the accessors
 * expose its edit, check box and counter text.
 */
#pragma once

#include "component/CustomDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// Asks for the device password, with the choice to remove the lock.
class UnlockDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit UnlockDialog(QWidget* parent = nullptr);
    ~UnlockDialog() override;

    QLineEdit* passwordEdit() const { return m_password; }
    QCheckBox* deleteLockBox() const { return m_deleteLock; }
    QString counterText() const;

signals:
    // Carries the typed password and whether the lock should also be deleted.
    void unlock(QString result, bool delLock);

private:
    void updateCounter();

    QLineEdit* m_password = nullptr;
    QLabel* m_tip = nullptr;
    QLabel* m_counter = nullptr;
    QCheckBox* m_deleteLock = nullptr;
};
