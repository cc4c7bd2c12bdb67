#pragma once

#include "component/CustomDialog.h"

// How the key map is backed up: key by key or layer by layer.
class BackupOption : public CustomDialog
{
    Q_OBJECT
public:
    explicit BackupOption(QWidget* parent = nullptr);
    ~BackupOption() override;

signals:
    // The dialog is closing, by any way: the choice may have changed.
    void valueChanged();
};
