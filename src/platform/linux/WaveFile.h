#pragma once

#include <QString>

// True for a readable RIFF file of the WAVE form, the only kind the sounds play.
bool IsWaveFile(const QString& path);
