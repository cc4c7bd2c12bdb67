#pragma once

#include "helper/vexo/VexoData.h"

// A script of a local collection file: a device script with a note.
class LocalScript : public Vexo::Script
{
    Q_OBJECT
public:
    explicit LocalScript(int number = -1);
    LocalScript(const LocalScript& other);
    LocalScript& operator=(const LocalScript& other);
    ~LocalScript() override;

    QString note() const { return m_note; }
    void setNote(const QString& note);

    // The collection entry: "title", "note" and the steps under "data".
    void fromJson(const Json::Value& json) override;
    Json::Value toJson() const override;

private:
    QString m_note;
};
