#include "accounting/ByteText.h"

#include <array>

namespace {

// Wide enough for every count times 200 (GCC and Clang have it; `__extension__` says so).
__extension__ using Wide = unsigned __int128;

constexpr std::array<const char*, 7> Units{"B", "KB", "MB", "GB", "TB", "PB", "EB"};

int decimalsOf(std::size_t unit)
{
    return unit == 0 ? 0 : unit == 1 ? 1 : 2;
}

} // namespace

QString FormatBytes(quint64 bytes)
{
    return FormatBytes(bytes, QLocale());
}

QString FormatBytes(quint64 bytes, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    std::size_t unit = 0;
    while (unit + 1 < Units.size() && bytes >> (10 * (unit + 1)) != 0)
        ++unit;
    // Worked out in whole hundredths (tenths) of the unit, so that no double decides a half.
    for (;; ++unit) {
        if (unit == 0)
            return plain.toString(qulonglong(bytes)) + QStringLiteral(" B");
        const int decimals = decimalsOf(unit);
        const Wide scale = decimals == 1 ? 10 : 100;
        const Wide size = Wide(1) << (10 * unit);
        const Wide steps = (Wide(bytes) * scale * 2 + size) / (size * 2);
        if (steps >= 1024 * scale && unit + 1 < Units.size())
            continue;
        return plain.toString(double(steps) / double(scale), 'f', decimals) + u' ' +
               QLatin1StringView(Units[unit]);
    }
}
