// What the program keeps when its display is lost. When the X server goes
// away, or the program's window is destroyed from outside, the host can no
// longer show anything and the program ends at once with status 1: no
// message reaches its loops and its exit sequence never runs. Before that
// end the layer calls the one handler the program registered, so that the
// program can still write what it would have written at exit.
#pragma once

// The handler runs at most once, on the thread that found the loss, while
// the program's own code is stopped somewhere in a call of the layer: it
// may only write files, never call the layer's windows or display. Null
// removes it.
void SetLostDisplayHandler(void (*handler)());
