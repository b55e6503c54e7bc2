// One game from level 1 to its end, with the pause screen and the ending,
// and the drawn mouse cursor of the menu screens.
#pragma once

// One game with the given way (the ChosenWay of the new game). Returns after
// the game over without a continue, after the ending, or when the window is
// closing; the game's objects are torn down in every case.
void RunGame(int way);

// The pause screen over the last game frame; returns when P is pressed again
// or the window is closing.
void PauseGame();

// The ending after the last level: the game fades out, then the way's
// picture shows with the congratulations until fire is pressed or the
// window is closing.
void RunEnding();

// Draws CursorPicture at the mouse with its top-left corner as the hot
// spot, or shows the system cursor when the mouse is outside the screen.
// Called once a frame before Flip by the title, options and way screens.
void DrawMouseCursor();
