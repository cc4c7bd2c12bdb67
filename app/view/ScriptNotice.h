#pragma once

class QWidget;
class ScriptManager;

// What the pages that write device scripts tell the user about a write.
namespace ScriptNotice {

// The device took only the start of a script's steps: says which slot and
// what the page shows of it now. False, showing nothing, when the last
// write of manager was not cut off.
bool warnCut(const ScriptManager* manager, QWidget* parent);

// An edit refused for its length, with the bytes it needs and a slot holds.
void warnTooLong(int bytes, int capacity, QWidget* parent);

} // namespace ScriptNotice
