// The choose-your-way screen before each game: the three ways with their
// best scores for the current scene set and difficulty; the mouse or Left
// and Right choose, a confirm starts the game, Escape goes back.
#pragma once

// True when Escape was pressed (back to the title; ChosenWay may have
// changed), false when a way was confirmed or the window is closing.
bool ChooseWay();
