/*
 * Every manager shares the one J6Helper instance for device access.
 */
#include "helper/manager/Manager.h"

Manager::Manager(QObject* parent)
    : QObject(parent)
    , helper(Vexo::J6Helper::instance())
{
}
