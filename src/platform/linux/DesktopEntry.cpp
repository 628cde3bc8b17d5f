/*
 * Reads the key/value pairs of a Desktop Entry file's main group into an ordered list, unescaping
 * values, and writes them back under that group header with the matching escapes. The Exec helpers
 * work in pairs: execLine quotes arguments and doubles %, and execArguments splits on unquoted
 * blanks, honours quotes and backslashes, then expands field codes, giving the list back.
 */
#include "platform/linux/DesktopEntry.h"

#include <algorithm>

namespace {

const QString kMainGroup = QStringLiteral("[Desktop Entry]");

QString unescapeString(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has nothing to escape and is copied as is, so "a\" stays
        // "a\".
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        // The index moves past the escaped character here, so "\sHi" becomes " Hi" in one step.
        switch (text[++i].unicode()) {
        case u's':
            out += u' ';
            break;
        case u'n':
            out += u'\n';
            break;
        case u't':
            out += u'\t';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'\\':
            out += u'\\';
            break;
        default: // not an escape of the format: kept as it stands
            out += u'\\';
            out += text[i];
        }
    }
    return out;
}

QString escapeString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u' ' && i == 0) // a leading blank would be taken for layout
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

bool isReserved(QChar c)
{
    // Any of these characters, blanks and shell-special signs alike, forces the argument into
    // double quotes.
    return QStringView(u" \t\n\"'\\<>~|&;$*?#()`").contains(c);
}

QString quoteArgument(const QString& argument)
{
    QString text = argument;
    // Percent is doubled first so it cannot be read as a field code: "50%" becomes "50%%", which
    // execArguments turns back into "50%".
    text.replace(u'%', QStringLiteral("%%"));
    // An empty argument is quoted as "" so that it still counts as an argument when split again.
    if (!text.isEmpty() && std::none_of(text.begin(), text.end(), isReserved))
        return text;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        // Inside double quotes only these four characters take a backslash, so a\b is written
        // "a\\b".
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

// %% becomes %, any other field code goes; an argument that was a field code alone goes too.
void expandFieldCodes(QStringList& arguments)
{
    // n advances only when the argument is kept, because removeAt moves the next argument into
    // slot n.
    for (qsizetype n = 0; n < arguments.size();) {
        const QString& argument = arguments[n];
        QString out;
        bool hadCode = false;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            // A lone % at the end of the argument is kept as it stands.
            if (argument[i] != u'%' || i + 1 == argument.size()) {
                out += argument[i];
            } else if (argument[++i] == u'%') {
                out += u'%';
            } else {
                hadCode = true;
            }
        }
        // "%U" alone disappears, while "--file=%f" stays as "--file=" because text remained.
        if (hadCode && out.isEmpty()) {
            arguments.removeAt(n);
        } else {
            arguments[n] = out;
            ++n;
        }
    }
}

} // namespace

DesktopEntry DesktopEntry::parse(const QByteArray& text)
{
    DesktopEntry entry;
    bool inMainGroup = false;
    // Each line is trimmed, so indentation and a trailing \r do not matter; a header other than
    // the main group stops reading until the main group comes again.
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inMainGroup = line == kMainGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // equals <= 0 skips lines without '=' and lines whose key would be empty.
        if (!inMainGroup || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // The first occurrence of a key counts, as in the desktop's own readers.
        if (!entry.contains(key))
            entry.m_keys.append({key, unescapeString(QStringView(line).mid(equals + 1).trimmed())});
    }
    return entry;
}

bool DesktopEntry::contains(const QString& key) const
{
    return std::any_of(m_keys.begin(), m_keys.end(),
                       [&](const auto& pair) { return pair.first == key; });
}

QString DesktopEntry::value(const QString& key) const
{
    for (const auto& [name, value] : m_keys) {
        if (name == key)
            return value;
    }
    return QString();
}

void DesktopEntry::set(const QString& key, const QString& value)
{
    // Keys match case-sensitively, so "Name" and "name" are separate entries.
    for (auto& pair : m_keys) {
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    }
    m_keys.append({key, value});
}

QByteArray DesktopEntry::toText() const
{
    // Only the main group is written, so toText loses any other groups that parse skipped.
    QString text = kMainGroup + u'\n';
    for (const auto& [key, value] : m_keys)
        text += key + u'=' + escapeString(value) + u'\n';
    return text.toUtf8();
}

QString DesktopEntry::execLine(const QStringList& arguments)
{
    QStringList quoted;
    quoted.reserve(arguments.size());
    for (const QString& argument : arguments)
        quoted.append(quoteArgument(argument));
    return quoted.join(u' ');
}

QStringList DesktopEntry::execArguments(const QString& exec)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        // Quotes open and close within one argument, so a"b c"d yields the single argument "ab
        // cd"; a backslash takes the next character literally.
        if (inQuotes) {
            if (c == u'"')
                inQuotes = false;
            else if (c == u'\\' && i + 1 < exec.size())
                current += exec[++i];
            else
                current += c;
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            inArgument = true;
            // An opening quote already marks the argument as begun, so "" yields an empty argument
            // rather than none.
            if (c == u'"')
                inQuotes = true;
            else if (c == u'\\' && i + 1 < exec.size())
                current += exec[++i];
            else
                current += c;
        }
    }
    if (inArgument)
        arguments.append(current);
    // Field codes are handled after splitting, so %% inside quotes also becomes a single %.
    expandFieldCodes(arguments);
    return arguments;
}
