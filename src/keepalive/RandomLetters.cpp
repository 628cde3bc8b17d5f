/*
 * Builds n characters, each the code nearest to 65 plus 25 times a generator value.
 */
#include "keepalive/RandomLetters.h"

#include "platform/RandomSource.h"

#include <cmath>

QString RandomLetters(RandomSource& random, qint32 n)
{
    QString letters;
    if (n < 1)
        return letters;
    letters.reserve(n);
    for (qint32 i = 0; i < n; ++i) {
        const float code = float(random.next()) * 25.0f + 65.0f;
        // nearbyint rounds halves to even, so 77.5 gives 78.
        letters += QChar(char16_t(std::nearbyint(code)));
    }
    return letters;
}
