#pragma once

// What the desktop offers to frameless, translucent windows.
namespace WindowSystem {

// Whether translucent windows are blended with what lies beneath them. On
// X11 that takes a running compositing manager; without one the transparent
// parts of a window show black.
bool hasCompositingManager();

// Whether the window system lets a program place its own top-level windows.
// Where it does not, windows are moved by the window system itself.
bool canMoveTopLevel();

} // namespace WindowSystem
