#pragma once

// Answers the program's open and save dialogs with fixed paths while it
// lives; an empty path is a cancelled dialog.

#include <QString>

#include "helper/utils/Utils.h"

struct FileDialogs
{
    QString open;
    QString save;
    int opens = 0;
    int saves = 0;

    FileDialogs()
    {
        Utils::setFileDialogs(
            [this](QWidget*, const QString&, const QString&, const QString&) {
                ++opens;
                return open;
            },
            [this](QWidget*, const QString&, const QString&, const QString&) {
                ++saves;
                return save;
            });
    }
    ~FileDialogs() { Utils::setFileDialogs(nullptr, nullptr); }
    FileDialogs(const FileDialogs&) = delete;
    FileDialogs& operator=(const FileDialogs&) = delete;
};
