#pragma once

#include <QStringList>

#include <cstdio>
#include <optional>

class SessionService;

// "tarifwacht --status [--format text|json]": the running copy's figures, asked over the
// session bus, or the data file's when no copy answers in time. Nothing when the arguments
// do not ask for the status; else the exit code (2 for bad options, with a German message).
std::optional<int> RunStatusCommand(const QStringList& arguments, SessionService& bus,
                                    const QString& dataFilePath, std::FILE* out, std::FILE* err);
