#pragma once

#include "platform/ConnectionState.h"

#include <memory>

// Builds the connection-state source named by a TARIFWACHT_CONNECTION value: "auto" (or
// empty), "networkmanager", "route" or "file:PATH". profilesFile names the dial-up profiles
// of the file source.
std::unique_ptr<ConnectionState> MakeConnectionSource(const QString& setting,
                                                      const QString& profilesFile);
