#pragma once

#include "platform/ProbeMode.h"

#include <QString>

class ConnectionState;

ProbeMode DetectProbeMode(ConnectionState& connection);

// The name of the connection the machine is online through, or an empty text for offline.
// A name starting with "LAN-" (any case) counts as offline.
QString ProbeConnection(ConnectionState& connection, ProbeMode mode);

bool HangUp(ConnectionState& connection);

// A connection name as the program keeps it: control characters (line breaks among them)
// become blanks and "]" becomes ")", so that no name can break a line or a section header
// of the data file or the log. The same name always gives the same result.
QString SafeConnectionName(const QString& name);
