#pragma once

#include "platform/Sound.h"

#include <QStringList>

#include <functional>
#include <memory>

// The sounds through the sound module, a library of its own that holds the Qt Multimedia
// backend: it is loaded at the first wave file played, so that a program whose sounds are off
// never loads Qt Multimedia and the audio libraries beneath it. A module that cannot be loaded
// is reported once (through `report`) and the sounds stay silent.
class SoundModule : public Sound {
public:
    SoundModule(QStringList candidates, std::function<void(const QString&)> report);
    ~SoundModule() override;

    // Where the running program's module may lie, in the order tried: beside the executable
    // (the build tree), then the installed module folder relative to it.
    static QStringList defaultCandidates();

    void play(const QString& path) override;

private:
    enum class State { NotLoaded, Loaded, Failed };

    void load();

    QStringList m_candidates;
    std::function<void(const QString&)> m_report;
    State m_state = State::NotLoaded;
    std::unique_ptr<Sound> m_backend;
};
