// Turns the records of a freshly loaded level into aliens ready to fly.
#pragma once

// Builds every layer's point list and sets up the aliens of CurrentLevel.
void SetUpLevelAliens();
