// The scene of one frame of play: the fire odds, the enemy fire, the
// scroll, the aliens of the carried-over record and of every layer, the
// effects, and the test whether the level is complete. Also the values the
// alien code shares within a frame, the two spawners that put a new alien
// into a free record, and the searches for a live alien of a given type.
#pragma once

struct Alien;

// The scene's values kept for the whole run, at their program-start values;
// the game reads and writes them through the names below.
struct SceneRunState {
    float scrollPosition = 0;
    int fireOdds = 600;
    int diversNow = 0;
    int aliensSeen = 0;
    int levelEndCounter = 0;
    float razorLaserVolume = 0;
};
extern SceneRunState SceneState;

// The level's position on its scroll axis: set to the level height + 80 at
// each level start, falls by 1.0 a frame once the banner is in place and
// never goes below -1.0. A layer has started once this is at or below its
// start position.
inline float& ScrollPosition = SceneState.scrollPosition;
// Fire odds of this frame: the level's, a third of them on red alert, never
// below 100.
inline int& FireOdds = SceneState.fireOdds;
// Aliens diving this frame (rebuilt by the layers and the dive starts).
inline int& DiversNow = SceneState.diversNow;
// Aliens seen this frame; bosses count 50.
inline int& AliensSeen = SceneState.aliensSeen;
// Frames in a row in which 1 to 4 aliens were seen.
inline int& LevelEndCounter = SceneState.levelEndCounter;
// Volume wanted for the razor-laser loop this frame.
inline float& RazorLaserVolume = SceneState.razorLaserVolume;

// One frame of the scene, with the level banner's x truncated to an integer.
void UpdateGameScene(int bannerX);

// The rare special alien (type 5) glides in from above the top edge into
// the first free record, taken slot by slot across the layers.
void SpawnSpecialAlien();

// An egg's hatchling at (x, y) in the first free record of a started
// layer; false when there is none.
bool SpawnRandomAlien(float x, float y);

// True when the level is complete (and the N+L keys end any level).
bool IsLevelComplete();

// The first live carried-over alien of the type, or null.
Alien* FindExtraAlien(int type);
// The first live layer alien of the type, searched slot by slot across the
// layers (slot 0 of every layer, then slot 1 ...), or null.
Alien* FindLayerAlien(int type);

// The first record whose active byte is 0, in the same slot-by-slot order;
// null when none is free or the level has no layers. The special alien and
// the great boss's escort take it.
Alien* FindFreeAlienRecord();

// The fields every alien made during play gets: the type with its frames
// (frame counter 0), the size of the first frame's picture, detached at
// (x, y) off the path, live with insets 2, a random target, heading and
// dive delay (drawn in that order), the type's life. The other fields keep
// the values the record held.
void PlaceSpawnedAlien(Alien* alien, int type, int firstFrame, int lastFrame, float x, float y);
