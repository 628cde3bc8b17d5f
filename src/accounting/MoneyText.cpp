/*
 * Caches FormatMoney's last text with its value and locale, and formats again only when either
 * differs or nothing was formatted yet.
 */
#include "accounting/MoneyText.h"

#include "accounting/Money.h"

#include <cstring>

const QString& MoneyText::operator()(double value)
{
    const QLocale locale;
    // Compared bit for bit: -0 and 0 are written differently.
    if (!m_known || std::memcmp(&value, &m_value, sizeof value) != 0 || locale != m_locale) {
        m_text = FormatMoney(value);
        m_value = value;
        m_locale = locale;
        m_known = true;
    }
    return m_text;
}
