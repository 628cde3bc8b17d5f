#pragma once

#include <QtGlobal>

class Sound;

// The sound module's one entry point: a new Qt Multimedia backend, owned by the caller.
extern "C" Q_DECL_EXPORT Sound* tarifwacht_create_sound();

// The entry's name, as the program looks it up in the module.
inline constexpr char SoundModuleEntryName[] = "tarifwacht_create_sound";
