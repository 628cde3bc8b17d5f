#pragma once

#include <QLocale>
#include <QString>

// FormatMoney for a figure that is shown every second but changes once per billing unit:
// formatted anew only when the amount or the user's locale changes.
class MoneyText {
public:
    const QString& operator()(double value);

private:
    bool m_known = false;
    double m_value = 0;
    QLocale m_locale;
    QString m_text;
};
