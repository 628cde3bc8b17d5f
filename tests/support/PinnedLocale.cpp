/*
 * Sets the Qt default and the C library's locale on construction, and restores both on
 * destruction.
 */
#include "PinnedLocale.h"

#include <QTest>

#include <clocale>

PinnedLocale::PinnedLocale(const QLocale& locale)
    : m_previousQt(QLocale()), m_previousC(std::setlocale(LC_ALL, nullptr))
{
    QLocale::setDefault(locale);
    const char* name = locale.language() == QLocale::German ? "de_DE.UTF-8" : "C.UTF-8";
    // On failure the C library keeps its previous locale and the test fails, while the Qt default
    // stays pinned.
    if (!std::setlocale(LC_ALL, name)) {
        QTest::qFail(qPrintable(QStringLiteral("Die C-Bibliothek kennt das Locale %1 nicht "
                                               "(scripts/install-deps.sh erzeugt es)")
                                    .arg(QLatin1String(name))),
                     __FILE__, __LINE__);
    }
}

PinnedLocale::~PinnedLocale()
{
    std::setlocale(LC_ALL, m_previousC.c_str());
    QLocale::setDefault(m_previousQt);
}
