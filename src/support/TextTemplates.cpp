/*
 * Text helpers for message templates and lists. FormatText first fills %1 to %10 from the
 * arguments and then expands backslash escapes, so backslashes inside an argument are expanded as
 * well.
 */
#include "support/TextTemplates.h"

QString FillPlaceholders(const QString& templ, const QStringList& args)
{
    QString text = templ;
    // %1 is replaced before %10, so "%10" becomes the first argument followed by "0". A missing
    // argument is replaced by an empty text.
    for (int i = 1; i <= 10; ++i)
        text.replace(QLatin1Char('%') + QString::number(i), args.value(i - 1));
    return text;
}

QString ExpandEscapes(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash at the very end of the text is dropped.
        if (++i == text.size())
            break;
        switch (text.at(i).toUpper().unicode()) {
        case u'T':
            out += QChar(9);
            break;
        case u'N':
            out += QChar(13);
            break;
        case u'L':
            out += QChar(10);
            break;
        case u'H':
            out += QChar(34);
            break;
        default:
            out += text.at(i);
        }
    }
    return out;
}

QString FormatText(const QString& templ, const QStringList& args)
{
    return ExpandEscapes(FillPlaceholders(templ, args));
}

QString CutAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

int FindInList(const QString& needle, const QStringList& list, bool caseSensitive, bool wholeMatch,
               int lowerBound)
{
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString& entry = list.at(i);
        const bool match = wholeMatch ? entry.compare(needle, cs) == 0 : entry.contains(needle, cs);
        if (match)
            return lowerBound + int(i);
    }
    // With lowerBound 1, a match in the first entry gives 1 and no match gives 0.
    return lowerBound - 1;
}
