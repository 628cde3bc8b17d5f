#pragma once

#include <QString>

struct Context;

// The sound settings from Sound.ini ([Common] Sound, Online, Offline), read once at start-up;
// also sets the "&Sound" box.
void LoadSoundSettings(Context& ctx);

// Plays the file once if sounds are on and the file exists.
void PlaySound(Context& ctx, const QString& file);

// The "&Sound" box: stores its state in Sound.ini; the sounds follow it from the next start.
void SoundChk_Click(Context& ctx);
