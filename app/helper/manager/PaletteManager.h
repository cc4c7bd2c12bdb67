/*
 * Declares the palette manager: its list read by init, one-item and whole-list writes, and direct
 * access to the held list.
 */
#pragma once

#include "helper/manager/Manager.h"

// The colour palettes of the device.
class PaletteManager : public Manager
{
    Q_OBJECT
public:
    explicit PaletteManager(QObject* parent = nullptr);

    bool init();
    void setItem(const Vexo::Palette& item);
    void setList(const QList<Vexo::Palette>& items);
    QList<Vexo::Palette>& list() { return m_list; }

private:
    int apiType;
    QList<Vexo::Palette> m_list;
};
