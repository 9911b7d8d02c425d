#include "entry/loader.h"
#include "sprites/sprite_set.h"

// Complete as loaded but for the lists; the loader may keep their addresses.
constinit ArchiveEntry RingArchiveEntry = {"OBJ_RING", nullptr};
constinit ArchiveEntry EffectArchiveEntry = {"EFF_RING", nullptr};

void RegisterSpriteArchives(const LoaderServices& services)
{
    RingArchiveEntry.textureList = &RingSprites.textureList;
    EffectArchiveEntry.textureList = &EffectSprites.textureList;
    services.RegisterArchive(&RingArchiveEntry);
    services.RegisterArchive(&EffectArchiveEntry);
}
