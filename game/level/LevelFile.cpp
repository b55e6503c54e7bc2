// The level record: reading a level file, taking its image in, and the
// accessors.

#include "game/level/LevelFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/system/SystemServices.h"
#include "game/Convert.h"
#include "game/RunState.h"
#include "game/level/Paths.h"
#include "platform/core/windows.h"

LevelMap CurrentLevel;
// LoadLevelFile sets neither this count nor the failure flag; it reports through its return value.
int LevelLayerCount;
bool LevelLoadFailed;

namespace {

// Sizes and targets beyond this are no alien of an 800 x 600 field; they
// would only overflow the integer steps of the alien code.
constexpr float kMaxAlienValue = 1.0e6f;

bool Reasonable(float value) { return std::isfinite(value) && std::fabs(value) <= kMaxAlienValue; }

// Each field is named, so a new one must join a list here. The sum can be checked: 14 integers and
// 30 floats make 176 bytes, and with 12 flag bytes and the last 12 that is 200. kamikazePath can
// stay unconverted because TakeIn zeroes it.
void SwapAlien(Alien& a) {
    // Integers through LittleEndianLong, floats through LittleEndianFloat,
    // bytes and the last 12 bytes as they are.
    int32_t* ints[] = {&a.type,         &a.reserved4,      &a.reserved8,  &a.bossCounter,  &a.state,
                       &a.moveMode,     &a.reserved100,    &a.frame,      &a.lastFrame,    &a.firstFrame,
                       &a.frameDelay,   &a.frameCounter,   &a.captureCounter, &a.diveDelay};
    for (int32_t* v : ints) *v = LittleEndianLong(*v);
    float* floats[] = {&a.x,          &a.y,          &a.anchorX,     &a.anchorY,       &a.targetX,
                       &a.targetY,    &a.reserved36, &a.reserved40,  &a.divesMade,     &a.speedX,
                       &a.speedY,     &a.width,      &a.height,      &a.life,          &a.maxLife,
                       &a.pathPosition, &a.heading,  &a.spinSpeed,   &a.pulse,         &a.charge,
                       &a.timer,      &a.insetLeft,  &a.insetRight,  &a.insetTop,      &a.insetBottom,
                       &a.drawAngle,  &a.reserved172[0], &a.reserved172[1], &a.reserved172[2],
                       &a.reserved172[3]};
    for (float* v : floats) *v = LittleEndianFloat(*v);
}

uint32_t SwapU32(uint32_t v) { return static_cast<uint32_t>(LittleEndianLong(static_cast<int32_t>(v))); }

// Has to run exactly once on a fresh image and before TakeIn, whose range checks need values in
// the machine's own order. pointList and pointCount are left out because TakeIn zeroes them.
void ByteOrderPass(LevelImage& image) {
    image.reserved0 = SwapU32(image.reserved0);
    image.reserved264 = SwapU32(image.reserved264);
    image.reserved268 = SwapU32(image.reserved268);
    image.reserved272 = SwapU32(image.reserved272);
    image.levelHeight = LittleEndianLong(image.levelHeight);
    image.reserved280 = SwapU32(image.reserved280);
    image.layerCount = LittleEndianShort(image.layerCount);
    for (LevelLayer& layer : image.layers) {
        layer.reserved0 = SwapU32(layer.reserved0);
        layer.startPosition = LittleEndianLong(layer.startPosition);
        layer.reserved272 = SwapU32(layer.reserved272);
        layer.praiseFlag = LittleEndianLong(layer.praiseFlag);
        layer.reserved280 = SwapU32(layer.reserved280);
        layer.reserved284 = SwapU32(layer.reserved284);
        layer.segmentCount = SwapU32(layer.segmentCount);
        for (Alien& alien : layer.aliens) SwapAlien(alien);
    }
}

// What the rest of the game may rely on once an image is in the record:
// at most 32 layers, only alive records of a known type with sizes and
// targets that numbers can hold, and no dive path or point list from the
// file.
void TakeIn(LevelImage& image) {
    if (image.layerCount < 0) image.layerCount = 0;
    if (image.layerCount > kMaxLayers) image.layerCount = kMaxLayers;
    for (LevelLayer& layer : image.layers) {
        // Zeroed without freeing: the number came from the file and owns no list here.
        // LoadLevelFile freed the old record's lists before the copy.
        layer.pointList = 0;
        layer.pointCount = 0;
        for (Alien& alien : layer.aliens) {
            alien.kamikazePath = 0;
            // Any other value becomes 0, so a test for 1 and a test for non-zero agree.
            if (alien.active != 1) alien.active = 0;
            if (alien.type < 0 || alien.type >= kAlienTypeCount) alien.active = 0;
            if (!Reasonable(alien.width) || !Reasonable(alien.height) || !Reasonable(alien.targetX) ||
                !Reasonable(alien.targetY))
                alien.active = 0;
        }
    }
}

RunStateRegistration levelReset([] {
    CurrentLevel.Clear();
    LevelLayerCount = 0;
    LevelLoadFailed = false;
});

}  // namespace

LevelMap::LevelMap() {
    // Zeroed handles mean no point list, so a later FreePoints on this record has nothing to free.
    // The cast limits the memset to the LevelImage part.
    std::memset(static_cast<LevelImage*>(this), 0, sizeof(LevelImage));
    levelHeight = 480;
}

LevelMap::~LevelMap() {
    for (LevelLayer& layer : layers) FreePoints(&layer.pointList, &layer.pointCount);
}

void LevelMap::Clear() {
    // The lists must be freed before the memset wipes their handles, or they could no longer be
    // reached.
    for (LevelLayer& layer : layers) FreePoints(&layer.pointList, &layer.pointCount);
    std::memset(static_cast<LevelImage*>(this), 0, sizeof(LevelImage));
    levelHeight = 480;
}

bool LevelMap::LoadLevelFile(const char* path) {
    // A null path leaves the record as it was; the other failures empty it.
    if (!path) return false;
    for (LevelLayer& layer : layers) FreePoints(&layer.pointList, &layer.pointCount);
    // The file goes into a buffer first, so a short one never leaves half a
    // new image over the old record.
    std::unique_ptr<LevelImage> buffer(new (std::nothrow) LevelImage);
    size_t got = 0;
    if (buffer) {
        std::memset(buffer.get(), 0, sizeof(LevelImage));
        if (FILE* file = PlatformFopen(path, "rb")) {
            got = std::fread(buffer.get(), 1, sizeof(LevelImage), file);
            std::fclose(file);
        }
    }
    if (got < sizeof(LevelImage)) {
        ShowMessage("error", "level size is not matching");
        // No live alien of the previous level may stay behind: those still
        // flying were carried over already.
        Clear();
        return false;
    }
    std::memcpy(static_cast<LevelImage*>(this), buffer.get(), sizeof(LevelImage));
    ByteOrderPass(*this);
    TakeIn(*this);
    return true;
}

int LevelMap::GetLayerCount() { return layerCount; }

int LevelMap::GetLevelHeight() { return levelHeight; }

LevelLayer* LevelMap::GetLayer(int layer) {
    // Layers past layerCount are hidden though they exist in the array; the kMaxLayers test keeps
    // the index inside it whatever layerCount holds.
    if (layer < 0 || layer >= layerCount || layer >= kMaxLayers) return nullptr;
    return &layers[layer];
}

Alien* LevelMap::GetAlien(int layer, int alien) {
    LevelLayer* l = GetLayer(layer);
    if (!l || alien < 0 || alien >= kAliensPerLayer) return nullptr;
    // Points into the live record: writes change the level, and the next load puts another alien
    // behind the same address.
    return &l->aliens[alien];
}

int LevelMap::CountActiveAliens(int layer) {
    LevelLayer* l = GetLayer(layer);
    if (!l) return 0;
    int count = 0;
    // The type test is needed because TakeIn lets an empty record keep active 1. A placeholder
    // with active 1 is counted.
    for (const Alien& a : l->aliens)
        if (a.type > 0 && a.active == 1) ++count;
    return count;
}

int LevelMap::GetSegmentCount(int layer) {
    LevelLayer* l = GetLayer(layer);
    return l ? static_cast<int>(l->segmentCount) : 0;
}

bool LevelMap::GetSegment(int layer, int segment, float* startX, float* startY, float* endX, float* endY,
                          float* control1X, float* control1Y, float* control2X, float* control2Y) {
    LevelLayer* l = GetLayer(layer);
    // The bound is the array, not segmentCount: a slot past the count still returns true, so a
    // caller has to stop at GetSegmentCount.
    if (!l || segment < 0 || segment >= kMaxSegments) return false;
    const BezierSegment& s = l->segments[segment];
    // A null pointer skips that value, so a caller can ask for the end point alone.
    if (startX) *startX = NarrowToFloat(s.startX);
    if (startY) *startY = NarrowToFloat(s.startY);
    if (endX) *endX = NarrowToFloat(s.endX);
    if (endY) *endY = NarrowToFloat(s.endY);
    if (control1X) *control1X = NarrowToFloat(s.control1X);
    if (control1Y) *control1Y = NarrowToFloat(s.control1Y);
    if (control2X) *control2X = NarrowToFloat(s.control2X);
    if (control2Y) *control2Y = NarrowToFloat(s.control2Y);
    return true;
}

void LevelMap::BuildLayerPoints(int layer) {
    LevelLayer* l = GetLayer(layer);
    if (!l) return;
    // Has to be repeated after each level load, which drops the lists of the level before.
    BuildPoints(l->segments, l->segmentCount, &l->pointList, &l->pointCount);
}

PathPoint* LevelMap::GetLayerPoints(int layer, int* count) {
    LevelLayer* l = GetLayer(layer);
    PathPoint* points = l ? PointsOf(l->pointList) : nullptr;
    // When asked for, count is written on every path, with 0 whenever null is returned. The list
    // belongs to the layer, so the pointer must not be used after FreeLayerPoints, Clear or a new
    // load.
    if (count) *count = points ? l->pointCount : 0;
    return points;
}

void LevelMap::FreeLayerPoints(int layer) {
    LevelLayer* l = GetLayer(layer);
    if (l) FreePoints(&l->pointList, &l->pointCount);
}
