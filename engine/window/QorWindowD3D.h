// The Direct3D game window keeps this include path; the back end's files
// are in engine/window/d3d/ and engine/picture/d3d/.
#pragma once

#include "engine/window/d3d/QorWindowD3D.h"
