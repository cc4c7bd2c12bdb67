#pragma once

class QListWidget;

// The horizontal page switch used by the main window and the key picker:
// one row of centred entries, no scroll bars, dragged with the left button.
void setUpMenuList(QListWidget* menu, int height);
