#include "platform/linux/soundmodule/QtSound.h"

#include "platform/linux/WaveFile.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

QtSound::QtSound() = default;
QtSound::~QtSound() = default;

void QtSound::play(const QString& path)
{
    // Anything but a wave file would only make the effect complain.
    if (!IsWaveFile(path) || QMediaDevices::audioOutputs().isEmpty())
        return;
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    const QUrl url = QUrl::fromLocalFile(path);
    if (m_effect->source() != url)
        m_effect->setSource(url); // loads in the background; play() waits for it
    m_effect->play();
}
