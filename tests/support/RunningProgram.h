#pragma once

// The real executable, started headless as a user would start it, under LANG=de_DE.UTF-8,
// in a program folder of the test's choosing. Header-only: TW_EXECUTABLE is defined for the test
// executables.

#include <QFile>
#include <QProcess>
#include <QString>

#include <csignal>

class RunningProgram {
public:
    QProcess process;

    // connection is the TARIFWACHT_CONNECTION value; extra adds or replaces variables.
    void start(const QString& folder, const QString& connection, const QStringList& arguments = {},
               const QProcessEnvironment& extra = QProcessEnvironment())
    {
        m_folder = folder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TARIFWACHT_DIR"), folder);
        env.insert(QStringLiteral("TARIFWACHT_CONNECTION"), connection);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        // A German user's session: LANG alone, so that QApplication sets the C library's
        // locale from it (ctest's LC_ALL would otherwise win and hide every locale fault).
        for (const QString& name : env.keys()) {
            if (name.startsWith(QLatin1String("LC_")) || name == QLatin1String("LANGUAGE"))
                env.remove(name);
        }
        env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(extra);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(TW_EXECUTABLE), arguments);
    }

    QString log() const
    {
        QFile file(m_folder + QStringLiteral("/Application.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Standard error so far; reading accumulates.
    bool saidOnStderr(const QByteArray& text)
    {
        m_errors += process.readAllStandardError();
        return m_errors.contains(text);
    }

    // SIGTERM, as the end of the desktop session sends it; true if the program ended cleanly.
    bool terminate()
    {
        ::kill(pid_t(process.processId()), SIGTERM);
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    ~RunningProgram()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

private:
    QString m_folder;
    QByteArray m_errors;
};
