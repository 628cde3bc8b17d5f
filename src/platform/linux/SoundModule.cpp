/*
 * Loads the sound backend from a shared library on first use and forwards plays to it. play
 * screens out anything that is not a wave file, then load tries each candidate path in order once,
 * and m_state keeps a failure from being retried or reported again.
 */
#include "platform/linux/SoundModule.h"

#include "platform/linux/SoundModuleEntry.h"
#include "platform/linux/WaveFile.h"
#include "support/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

const QString ModuleFileName = QStringLiteral("tarifwacht-sound.so");

} // namespace

SoundModule::SoundModule(QStringList candidates, std::function<void(const QString&)> report)
    : m_candidates(std::move(candidates)), m_report(std::move(report))
{
}

// The backend's code lies in the module, which is never unloaded: Qt Multimedia keeps
// threads of its own until the program ends.
SoundModule::~SoundModule() = default;

QStringList SoundModule::defaultCandidates()
{
    const QString programFolder = QFileInfo(ProgramFilePath()).absolutePath();
    return {programFolder + u'/' + ModuleFileName,
            QDir::cleanPath(programFolder + u'/' + QStringLiteral(TW_RELATIVE_MODULE_DIR)) + u'/' +
                ModuleFileName};
}

void SoundModule::play(const QString& path)
{
    if (!IsWaveFile(path))
        return;
    if (m_state == State::NotLoaded)
        load();
    if (m_backend)
        m_backend->play(path);
}

void SoundModule::load()
{
    m_state = State::Failed;
    QString error;
    for (const QString& candidate : m_candidates) {
        if (!QFileInfo::exists(candidate))
            continue;
        // The QLibrary object goes out of scope without unload(), so the library stays mapped and
        // the backend's code stays valid.
        QLibrary library(candidate);
        const auto create = reinterpret_cast<Sound* (*)()>(library.resolve(SoundModuleEntryName));
        if (!create) {
            error = library.errorString();
            continue;
        }
        m_backend.reset(create());
        m_state = State::Loaded;
        return;
    }
    // error keeps the last resolve failure; when no candidate file existed at all it is empty, and
    // the message lists the paths searched instead.
    if (error.isEmpty())
        error = QStringLiteral("nicht gefunden in %1").arg(m_candidates.join(QStringLiteral(", ")));
    if (m_report)
        m_report(QStringLiteral("Tarifwacht: Das Klangmodul %1 lässt sich nicht laden (%2); "
                                "die Klänge bleiben stumm.")
                     .arg(ModuleFileName, error));
}
