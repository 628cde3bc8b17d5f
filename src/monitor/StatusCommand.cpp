/*
 * Handles the status option: it checks the other options, takes figures from a running copy over
 * the session bus or else from the data file, and prints them as text or JSON. It returns nothing
 * when no status is asked for, so the caller can go on with a normal start.
 */
#include "monitor/StatusCommand.h"

#include "monitor/StatusSources.h"
#include "platform/SessionService.h"

#include <QLocale>

namespace {

void put(std::FILE* to, const QString& text)
{
    // Text goes out as UTF-8 bytes.
    std::fputs(text.toUtf8().constData(), to);
}

} // namespace

std::optional<int> RunStatusCommand(const QStringList& arguments, SessionService& bus,
                                    const QString& dataFilePath, std::FILE* out, std::FILE* err)
{
    if (!arguments.contains(QStringLiteral("--status")))
        return std::nullopt;
    const auto fail = [err](const QString& problem) {
        put(err, QStringLiteral("Tarifwacht: ") + problem +
                     QStringLiteral("\nAufruf: tarifwacht --status [--format text|json]\n"));
        return 2;
    };
    bool json = false;
    // Every argument is checked, and a later format overrides an earlier one: "--format json
    // --format text" prints text.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        QString format;
        if (argument == u"--status")
            continue;
        if (argument == u"--format") {
            if (i + 1 >= arguments.size())
                return fail(QStringLiteral("Die Option --format braucht einen Wert."));
            format = arguments.at(++i);
        } else if (argument.startsWith(QStringLiteral("--format="))) {
            // Nine is the length of "--format=", so "--format=json" leaves "json".
            format = argument.mid(9);
        } else {
            return fail(QStringLiteral("Die Option %1 passt nicht zu --status.").arg(argument));
        }
        if (format == u"json")
            json = true;
        else if (format == u"text")
            json = false;
        else
            return fail(
                QStringLiteral("Unbekanntes Format „%1“: möglich sind text und json.").arg(format));
    }

    // A copy that does not answer in time, or runs on another program folder, counts as none.
    std::optional<StatusFigures> figures;
    if (const std::optional<QVariantMap> running = bus.runningStatus()) {
        figures = StatusFigures::fromMap(*running);
        if (figures->dataFile != dataFilePath)
            figures.reset();
    }
    if (!figures)
        figures = StoredStatus(dataFilePath);
    if (json)
        std::fputs(figures->toJson().constData(), out);
    else
        put(out, figures->toText(QLocale()));
    std::fflush(out);
    return 0;
}
