/*
 * Reads text files as lines and keeps the main window's connection list in step with the ledger's
 * records, starting a period for each dial-up profile the ledger lacks. FillConnectionList selects
 * the running connection or the first entry, and selecting also shows that connection's figures.
 */
#include "monitor/ConnectionList.h"

#include "accounting/ConnectionStore.h"
#include "accounting/Ledger.h"
#include "accounting/TextFileCodec.h"
#include "monitor/Context.h"
#include "monitor/Figures.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "monitor/Probe.h"
#include "monitor/Records.h"
#include "monitor/Sessions.h"
#include "platform/Platform.h"
#include "support/Paths.h"
#include "support/RegistryAccess.h"

#include <QFile>

#include <algorithm>

QStringList ReadFileLines(const QString& path)
{
    // A missing or unopenable file gives no lines, whereas an empty file gives one empty line.
    if (!FileExists(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = DecodeTextFile(file.readAll());
    // CR LF, LF and CR each end one line; dropping the LFs alone would glue LF-only lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    // For example, "a\r\nb\nc" becomes "a\rb\rc" and splits into three lines; a trailing line end
    // adds a last empty one.
    text.replace(QChar(10), QChar(13));
    return text.split(QChar(13));
}

QStringList ListConnectionNames(Context& ctx)
{
    return ctx.ledger.connectionNames();
}

void FillConnectionList(Context& ctx)
{
    MainView& view = ctx.view;
    QStringList names = ListConnectionNames(ctx);
    // Nothing known of the file yet: the list stays as it is.
    if (!ctx.ledger.everRead())
        return;
    // Empty names are never listed.
    names.removeAll(QString());
    view.setConnections(names);
    if (names.isEmpty())
        return;

    const QString& current = ctx.state.CurrentConnection;
    // A running connection that is not in the list leaves the selection as it stands.
    if (!current.isEmpty()) {
        // The list holds the names as given.
        if (const qsizetype i = IndexOfConnection(names, current); i >= 0)
            SelectConnection(ctx, int(i));
        return;
    }
    if (view.connectionCount() > 0)
        SelectConnection(ctx, 0);
}

void RegisterDialUpProfiles(Context& ctx)
{
    QStringList profiles;
    RegListSubKeys(ctx.platform.registry, Hive::CurrentUser,
                   QStringLiteral("remoteaccess\\Profile"), profiles);
    const QStringList known = ListConnectionNames(ctx);
    // A file that cannot be read may well hold them.
    if (!DataFileReadable(ctx))
        return;
    const auto isKnown = [&known](const QString& profile) {
        return std::any_of(known.begin(), known.end(),
                           [&](const QString& name) { return SameConnection(name, profile); });
    };
    // Profiles are taken from the second entry on; the first entry is never registered.
    for (qsizetype i = 1; i < profiles.size(); ++i) {
        const QString profile = SafeConnectionName(profiles.at(i));
        // Names are matched with SameConnection rather than exact equality, and a name
        // SafeConnectionName empties is skipped.
        if (!profile.isEmpty() && !isKnown(profile))
            StartPeriod(ctx, profile);
    }
}

void SelectConnection(Context& ctx, int index)
{
    // The index is set first so that the figures shown belong to the new selection.
    ctx.view.selectConnectionIndex(index);
    ShowConnectionFigures(ctx);
}
