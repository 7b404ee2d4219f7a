// Everything the engine state holds of the level document.
#pragma once

#include "editor/document/Catalogue.h"
#include "editor/document/EditHistory.h"
#include "editor/document/LevelRecords.h"
