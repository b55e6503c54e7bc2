// The Direct3D back end's entry for the factories.
#pragma once

#include "engine/system/BackEnd.h"

extern const QorBackEnd Direct3DBackEnd;
