#include "platform/linux/QtSound.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {

// A RIFF file of the WAVE form; anything else would only make the effect complain.
bool isWaveFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

} // namespace

QtSound::QtSound() = default;
QtSound::~QtSound() = default;

void QtSound::play(const QString& path)
{
    if (!isWaveFile(path) || QMediaDevices::audioOutputs().isEmpty())
        return;
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    const QUrl url = QUrl::fromLocalFile(path);
    if (m_effect->source() != url)
        m_effect->setSource(url); // loads in the background; play() waits for it
    m_effect->play();
}
