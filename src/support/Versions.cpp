/*
 * Turns the built-in version into text and packs system versions into one 32-bit number holding
 * major, minor and build. KernelReleaseVersion reads a kernel release string with takeNumber and
 * takeDot, which consume the text from the front, and passes the parts to PackVersion.
 * WindowsVersionText unpacks the same layout.
 */
#include "support/Versions.h"

#include <cmath>
#include <optional>

QString VersionText(int style)
{
    const int major = TW_VERSION_MAJOR;
    const int minor = TW_VERSION_MINOR;
    const int revision = TW_VERSION_REVISION;

    QString revisionPart;
    if (style & 256) {
        // The letter is 96 plus the revision in hundreds, rounded. Revision 250 gives 2.5, which
        // nearbyint under the default rounding takes to 2, so the letter is "b"; revision 100
        // gives "a".
        if (revision >= 100)
            revisionPart = QChar(96 + int(std::nearbyint(revision / 100.0)));
    } else {
        revisionPart = u'.' + QString::number(revision);
    }
    const QString version = QString::number(major) + u'.' + QString::number(minor) + revisionPart;
    switch (style & 0xff) {
    case 0:
        return QStringLiteral(" (V") + version + u')';
    case 1:
        return version;
    default:
        return {};
    }
}

quint32 PackVersion(int major, int minor, int build)
{
    // Each field is masked to its width, so major 300 keeps only 300 & 0xff = 44, and a build
    // above 65535 wraps.
    return (quint32(major & 0xff) << 24) | (quint32(minor & 0xff) << 16) | quint32(build & 0xffff);
}

namespace {

// The decimal number at the front of the text, taken off it; nothing when there is none. A
// number too large for an int counts 0.
std::optional<int> takeNumber(QStringView& text)
{
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits) >= u'0' && text.at(digits) <= u'9')
        ++digits;
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const int value = text.left(digits).toInt(&ok);
    text = text.mid(digits);
    // A run of digits too long for an int, such as "99999999999", is still consumed but reads as
    // 0.
    return ok ? value : 0;
}

bool takeDot(QStringView& text)
{
    if (!text.startsWith(u'.'))
        return false;
    text = text.mid(1);
    return true;
}

} // namespace

quint32 KernelReleaseVersion(QStringView release)
{
    const std::optional<int> major = takeNumber(release);
    if (!major || !takeDot(release))
        return 0;
    const std::optional<int> minor = takeNumber(release);
    if (!minor)
        return 0;
    // Anything after major.minor is optional: "6.1", "6.1-rc2" and "6.1.x" all give patch 0.
    QStringView rest = release;
    std::optional<int> patch;
    if (takeDot(rest))
        patch = takeNumber(rest);
    return PackVersion(*major, *minor, patch.value_or(0));
}

QString WindowsVersionText(quint32 packedVersion)
{
    // The major needs no mask, because the shift leaves only the top eight bits.
    return QString::number(packedVersion >> 24) + u'.' +
           QString::number((packedVersion >> 16) & 0xff) + u'.' +
           QString::number(packedVersion & 0xffff);
}
