#pragma once

#include <QString>
#include <QtGlobal>

// The program's version as text. Low byte of style: 0 " (V3.10.2)", 1 "3.10.2", else empty;
// with bit 256 set the revision is shown as a letter (or left out below 100).
QString VersionText(int style);

// Packs a system version: major << 24 | minor << 16 | (build & 0xffff).
quint32 PackVersion(int major, int minor, int build);

// The packed version of a kernel release: "6.1.0-13-amd64" gives 6, 1 and 0, the patch standing
// in for the build; a missing patch counts 0. 0 when the release does not begin with
// "major.minor".
quint32 KernelReleaseVersion(QStringView release);

// "major.minor.build" of a packed system version.
QString WindowsVersionText(quint32 packedVersion);
