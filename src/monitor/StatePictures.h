#pragma once

#include <QIcon>

// The pictures of the connection state: globe and computer, red screen offline, green online.
QIcon StatePicture(bool online);

// The program's own icon (the online picture).
QIcon ProgramIcon();
