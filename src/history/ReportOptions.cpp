/*
 * Turns the command-line arguments into ReportOptions, or into a German error message left in
 * ParsedArguments::error. If no argument starts with "--", the defaults come back untouched and
 * the program starts in Program mode. Otherwise one pass accepts both "--name value" and
 * "--name=value", using parseDate, parseSeparator and quoted as helpers. The first bad option ends
 * parsing with its message. After the pass, cross-option checks run and the mode is derived from
 * which options were seen.
 */
#include "history/ReportOptions.h"

#include <QFileInfo>

namespace {

// Formats are tried in order and the first valid one wins; "d.M.yyyy" accepts a one-digit day or
// month that "dd.MM.yyyy" rejects. Anything else gives nullopt.
std::optional<QDate> parseDate(const QString& text)
{
    for (const char* format : {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy"}) {
        const QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

std::optional<QChar> parseSeparator(const QString& text)
{
    // The word "tab", the two-character escape and a real tab all mean a tab.
    if (text == u"tab" || text == u"\\t" || text == u"\t")
        return QChar(u'\t');
    if (text.size() != 1)
        return std::nullopt;
    // Only a single character is checked here; longer text was already refused above.
    const QChar c = text.at(0);
    // A letter, digit, quote or line break would make the rows unreadable.
    if (c.isLetterOrNumber() || c == u'"' || c == u'\r' || c == u'\n' || c == u'.' ||
        c.category() == QChar::Other_Control)
        return std::nullopt;
    return c;
}

QString quoted(const QString& text)
{
    // The offending value is wrapped in German quotation marks inside error messages.
    return QStringLiteral("„") + text + QStringLiteral("“");
}

} // namespace

QString ReportUsage()
{
    return QStringLiteral(
        "Aufruf: tarifwacht --bericht [--format csv|json] [--trennzeichen ZEICHEN]\n"
        "                  [--von DATUM] [--bis DATUM] [--verbindung NAME] [--sitzungen] "
        "[--tage]\n"
        "        tarifwacht --bild DATEI.png|DATEI.jpg [--tage] [--von DATUM] [--bis DATUM] "
        "[--verbindung NAME]\n"
        "        tarifwacht --verlauf\n"
        "        tarifwacht --status [--format text|json]\n"
        "DATUM als JJJJ-MM-TT oder TT.MM.JJJJ; --von und --bis schließen den Tag ein.\n");
}

ParsedArguments ParseReportArguments(const QStringList& arguments)
{
    ParsedArguments result;
    ReportOptions& o = result.options;
    // A single "--" argument anywhere switches on the parsing of all arguments, so a stray
    // non-option then fails as "Unbekannte Option".
    bool anyOption = false;
    for (const QString& argument : arguments)
        anyOption = anyOption || argument.startsWith(QStringLiteral("--"));
    if (!anyOption)
        return result;

    bool windowAsked = false;
    bool reportAsked = false;
    // The error is stored in `result` and a copy is returned, carrying whatever options were set
    // before the failure.
    const auto fail = [&](const QString& error) {
        result.error = error;
        return result;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        std::optional<QString> value;
        // The name must have at least one character after "--" and before '=' to be split. Plain
        // arguments keep any '=' they contain.
        if (const qsizetype eq = name.indexOf(u'='); name.startsWith(u"--") && eq > 2) {
            value = name.mid(eq + 1);
            name.truncate(eq);
        }
        // Consumes the next argument by advancing i, so the loop skips it as a name. An argument
        // starting with "--" is taken as the value too, so "--von --bis" fails in parseDate.
        const auto takeValue = [&]() -> std::optional<QString> {
            if (value)
                return value;
            if (i + 1 < arguments.size())
                return arguments.at(++i);
            return std::nullopt;
        };
        const auto needsValue = [&](const QString& option) {
            return QStringLiteral("Die Option %1 braucht einen Wert.").arg(option);
        };
        const bool takesValue = name == u"--format" || name == u"--trennzeichen" ||
                                name == u"--von" || name == u"--bis" || name == u"--verbindung" ||
                                name == u"--bild";
        // Example: "--bericht=ja" is refused, since only the six value options accept '='.
        if (!takesValue && value)
            return fail(QStringLiteral("Die Option %1 nimmt keinen Wert.").arg(name));

        if (name == u"--bericht") {
            // The chained assignment sets both flags to true.
            reportAsked = o.text = true;
        } else if (name == u"--verlauf") {
            windowAsked = true;
        } else if (name == u"--sitzungen") {
            reportAsked = o.text = o.sessions = true;
        } else if (name == u"--tage") {
            // --tage does not set reportAsked, but it still selects Report mode below.
            o.days = true;
        } else if (name == u"--hilfe" || name == u"--help") {
            // Help does not stop the pass, so a later bad option still yields an error.
            o.help = true;
        } else if (takesValue) {
            const std::optional<QString> v = takeValue();
            // An empty value such as "--von=" counts as missing.
            if (!v || v->isEmpty())
                return fail(needsValue(name));
            if (name == u"--format") {
                // Any --format value implies a text report.
                reportAsked = o.text = true;
                if (*v == u"csv")
                    o.format = ReportOptions::Format::Csv;
                else if (*v == u"json")
                    o.format = ReportOptions::Format::Json;
                else if (*v == u"text" || *v == u"tabelle")
                    o.format = ReportOptions::Format::Table;
                else
                    return fail(QStringLiteral("Unbekanntes Format %1: möglich sind csv und json.")
                                    .arg(quoted(*v)));
            } else if (name == u"--trennzeichen") {
                // Repeating an option keeps its last value, as with every option here.
                o.separator = parseSeparator(*v);
                if (!o.separator)
                    return fail(QStringLiteral("Ungeeignetes Trennzeichen %1: erwartet ein "
                                               "Zeichen wie ; , | oder „tab“.")
                                    .arg(quoted(*v)));
            } else if (name == u"--von" || name == u"--bis") {
                const std::optional<QDate> date = parseDate(*v);
                if (!date)
                    return fail(QStringLiteral("Ungültiges Datum %1 für %2: erwartet JJJJ-MM-TT "
                                               "oder TT.MM.JJJJ.")
                                    .arg(quoted(*v), name));
                (name == u"--von" ? o.from : o.to) = date;
            } else if (name == u"--verbindung") {
                // Any non-empty name is accepted; it also selects Report mode below.
                o.connection = *v;
            } else {
                // The suffix is compared lowercased, so ".PNG" and ".Jpeg" are accepted. The file
                // itself is not checked.
                const QString suffix = QFileInfo(*v).suffix().toLower();
                if (suffix == u"png")
                    o.imageFormat = "PNG";
                else if (suffix == u"jpg" || suffix == u"jpeg")
                    o.imageFormat = "JPEG";
                else
                    return fail(QStringLiteral("Unbekanntes Bildformat %1: der Name des Bildes "
                                               "endet auf .png, .jpg oder .jpeg.")
                                    .arg(quoted(*v)));
                o.imagePath = *v;
                // An image sets reportAsked but not text, so "--bild" alone writes the image and
                // prints nothing.
                reportAsked = true;
            }
        } else {
            return fail(QStringLiteral("Unbekannte Option %1.").arg(quoted(arguments.at(i))));
        }
    }
    // With help requested, the cross-checks and the mode derivation are skipped; mode stays
    // Program.
    if (o.help)
        return result;
    if (windowAsked && reportAsked)
        return fail(QStringLiteral("--verlauf öffnet ein Fenster und lässt sich nicht mit "
                                   "--bericht oder --bild verbinden."));
    // Equal dates pass, because both bounds include their day.
    if (o.from && o.to && *o.from > *o.to)
        return fail(QStringLiteral("--von liegt nach --bis."));
    // Format defaults to Table, so the separator needs an explicit "--format csv".
    if (o.separator && o.format != ReportOptions::Format::Csv)
        return fail(QStringLiteral("--trennzeichen gilt nur für --format csv."));
    // --verlauf wins when nothing conflicts. Otherwise any report option, a date, --tage or
    // --verbindung selects Report; for example, "--von X" alone gives a Report mode with text on.
    if (windowAsked)
        o.mode = ReportOptions::Mode::Window;
    else if (reportAsked || o.days || o.from || o.to || !o.connection.isEmpty())
        o.mode = ReportOptions::Mode::Report;
    // A report with no image always prints text. With an image, text stays as --bericht,
    // --sitzungen or --format set it.
    if (o.mode == ReportOptions::Mode::Report && o.imagePath.isEmpty())
        o.text = true;
    return result;
}
