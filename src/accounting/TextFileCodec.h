#pragma once

#include <QByteArray>
#include <QString>

// Text files are UTF-8; one that is not valid UTF-8 (brought over from an old Windows
// machine) is Windows-1252.
QString DecodeTextFile(const QByteArray& bytes);
