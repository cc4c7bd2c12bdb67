#pragma once

#include <QList>

#include "helper/vexo/Script.h"

class QWidget;

// Step list files, as the script pages and the recorder read and write
// them: the user hears of a file that could not be read or written.
namespace StepListFile {

// Asks for a file and reads it as a list of steps the device can hold.
// False, with steps untouched, when cancelled or refused.
bool open(QList<Vexo::ScriptStep>& steps, QWidget* parent);

// Asks for a file and writes the steps into it.
bool save(const QList<Vexo::ScriptStep>& steps, QWidget* parent);

} // namespace StepListFile
