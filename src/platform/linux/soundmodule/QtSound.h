#pragma once

#include "platform/Sound.h"

#include <memory>

class QSoundEffect;

// Qt Multimedia's sound effect, over PulseAudio or PipeWire's pulse layer. Lives in the sound
// module, which the program loads at its first sound (see SoundModule).
class QtSound : public Sound {
public:
    QtSound();
    ~QtSound() override;
    void play(const QString& path) override;

private:
    // Made at the first sound, so that a program without sounds never opens the audio system.
    std::unique_ptr<QSoundEffect> m_effect;
};
