#pragma once

#include "platform/Sound.h"

#include <memory>

class QSoundEffect;

// Qt Multimedia's sound effect, over PulseAudio or PipeWire's pulse layer.
class QtSound : public Sound {
public:
    QtSound();
    ~QtSound() override;
    void play(const QString& path) override;

private:
    // Made at the first sound, so that a program without sounds never opens the audio system.
    std::unique_ptr<QSoundEffect> m_effect;
};
