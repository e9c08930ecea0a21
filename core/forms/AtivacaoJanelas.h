#pragma once
// Keyboard focus where no window manager gives it (a bare X or VNC screen): every window the
// program shows takes the focus itself, and when the active window goes, the window under it
// (a modal one still open, else the one it belonged to, else another window of the program)
// takes it back. Where a window manager runs, these are the same requests it would act on.

namespace zq {

// Installs the behaviour on the application (once; later calls do nothing).
void AtivaJanelasSozinho();

}   // namespace zq
