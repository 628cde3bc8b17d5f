/*
 * Exported factory looked up by name; the caller owns the returned backend.
 */
#include "platform/linux/SoundModuleEntry.h"
#include "platform/linux/soundmodule/QtSound.h"

Sound* tarifwacht_create_sound()
{
    return new QtSound;
}
