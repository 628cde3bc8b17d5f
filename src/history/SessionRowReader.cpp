/*
 * Runs one SQLite statement through function pointers looked up with dlopen and dlsym at first
 * use, binds the given values, and steps through the result, filling one reused HistoryRow and
 * handing it to the callback once per row. Sqlite::get builds the function table once; Statement
 * finalizes through that same table, so a prepared statement is released on every return path.
 * RepeatedText and assignText keep unchanged or ASCII text from being converted again. Every
 * failure lands in m_error in the form Qt's driver uses, and read then returns false.
 */
#include "history/SessionRowReader.h"

#include <QByteArray>

#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <sqlite3.h>

namespace {

// SQLite's functions from the library Qt's driver has loaded already, looked up at the first
// report: linked into the program, the library would be loaded at every start, and the tray
// monitor opens its history only at the first booking.
struct Sqlite {
    decltype(&sqlite3_prepare_v2) prepare = nullptr;
    decltype(&sqlite3_finalize) finalize = nullptr;
    decltype(&sqlite3_bind_text64) bindText = nullptr;
    decltype(&sqlite3_bind_int64) bindInt = nullptr;
    decltype(&sqlite3_step) step = nullptr;
    decltype(&sqlite3_column_type) type = nullptr;
    decltype(&sqlite3_column_text) text = nullptr;
    decltype(&sqlite3_column_bytes) bytes = nullptr;
    decltype(&sqlite3_column_int64) int64 = nullptr;
    decltype(&sqlite3_column_double) real = nullptr;
    decltype(&sqlite3_errmsg) errmsg = nullptr;
    decltype(&sqlite3_extended_errcode) errcode = nullptr;
    // True only when every lookup below succeeded; read refuses to run otherwise, so no null
    // pointer is ever called.
    bool loaded = false;

    static const Sqlite& get()
    {
        // A function-local static, initialised once even when first reached from several threads.
        static const Sqlite functions = load();
        return functions;
    }

private:
    static Sqlite load()
    {
        Sqlite f;
        // When the library cannot be opened, every pointer stays null and loaded stays false.
        void* library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return f;
        const auto find = [library](auto& function, const char* name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            return function != nullptr;
        };
        // The && chain stops at the first missing symbol, leaving the later pointers null; loaded
        // guards all of them.
        f.loaded = find(f.prepare, "sqlite3_prepare_v2") && find(f.finalize, "sqlite3_finalize") &&
                   find(f.bindText, "sqlite3_bind_text64") &&
                   find(f.bindInt, "sqlite3_bind_int64") && find(f.step, "sqlite3_step") &&
                   find(f.type, "sqlite3_column_type") && find(f.text, "sqlite3_column_text") &&
                   find(f.bytes, "sqlite3_column_bytes") && find(f.int64, "sqlite3_column_int64") &&
                   find(f.real, "sqlite3_column_double") && find(f.errmsg, "sqlite3_errmsg") &&
                   find(f.errcode, "sqlite3_extended_errcode");
        return f;
    }
};

struct Finalize {
    // Reached only for a statement that prepare produced, which means finalize was loaded.
    void operator()(sqlite3_stmt* statement) const { Sqlite::get().finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

QByteArrayView columnBytes(const Sqlite& sql, sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sql.text(statement, column));
    // Text is asked for before the byte count, so the count matches the text just converted. For a
    // NULL column the view is empty.
    return {text, sql.bytes(statement, column)};
}

// The column's text into `text`, in the memory it already has where the text is ASCII (the
// stored times always are).
void assignText(QString& text, QByteArrayView bytes)
{
    // A single byte of 0x80 or above sends the whole value through the full UTF-8 decoder.
    for (const char c : bytes)
        if (uchar(c) >= 0x80) {
            text = QString::fromUtf8(bytes);
            return;
        }
    // Pure ASCII is widened byte by byte into the string's existing buffer. A value of "12:30",
    // for example, becomes five QChars with no decoder call.
    text.resize(bytes.size());
    QChar* out = text.data();
    for (const char c : bytes)
        *out++ = QChar(uchar(c));
}

// A text that mostly repeats the row before (the connection, the ending): converted only when
// it changes.
class RepeatedText {
public:
    // True when it changed.
    bool take(QByteArrayView bytes)
    {
        // The first call always reports a change, because m_valid starts false.
        if (m_valid && bytes == QByteArrayView(m_bytes))
            return false;
        // A copy is kept because the view points into SQLite's memory, which the next step may
        // reuse.
        m_bytes = bytes.toByteArray();
        m_valid = true;
        return true;
    }

private:
    QByteArray m_bytes;
    bool m_valid = false;
};

std::optional<double> optionalDouble(const Sqlite& sql, sqlite3_stmt* statement, int column)
{
    if (sql.type(statement, column) == SQLITE_NULL)
        return std::nullopt;
    return sql.real(statement, column);
}

std::optional<quint64> optionalBytes(const Sqlite& sql, sqlite3_stmt* statement, int column)
{
    if (sql.type(statement, column) == SQLITE_NULL)
        return std::nullopt;
    return quint64(sql.int64(statement, column));
}

} // namespace

sqlite3* SessionRowReader::nativeHandle(const QVariant& driverHandle)
{
    // Qt's SQLite driver hands its connection over as a QVariant whose type is named "sqlite3*".
    // Any other driver's handle, or an empty one, gives null.
    if (!driverHandle.isValid() || std::strcmp(driverHandle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(driverHandle.constData());
}

bool SessionRowReader::fail(const char* what)
{
    // As Qt's driver reports it, so that the same German reason comes out.
    const Sqlite& sql = Sqlite::get();
    // The message and extended code are read straight after the failing call, before another call
    // on the connection replaces them.
    m_error = QSqlError(QString::fromLatin1(what), QString::fromUtf8(sql.errmsg(m_db)),
                        QSqlError::StatementError, QString::number(sql.errcode(m_db)));
    return false;
}

bool SessionRowReader::read(const QString& statement, const QVariantList& values,
                            const std::function<void(const HistoryRow&)>& each)
{
    // Cleared up front, so error() describes only this call.
    m_error = QSqlError();
    const Sqlite& sql = Sqlite::get();
    if (!m_db || !sql.loaded) {
        m_error = QSqlError(QStringLiteral("No SQLite connection"), QString(),
                            QSqlError::ConnectionError);
        return false;
    }
    const QByteArray utf8 = statement.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    // The length is given in bytes. A null tail pointer means anything after the first statement
    // is ignored.
    if (sql.prepare(m_db, utf8.constData(), int(utf8.size()), &prepared, nullptr) != SQLITE_OK)
        return fail("Unable to execute statement");
    // From here on, every return finalizes the statement.
    const Statement query(prepared);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        int status = SQLITE_OK;
        // Only QString values are bound as text. Every other value goes through toLongLong as an
        // integer, and SQLite parameters count from 1.
        if (value.typeId() == QMetaType::QString) {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, which is required because `text` dies
            // at the end of this block.
            status = sql.bindText(prepared, i + 1, text.constData(), quint64(text.size()),
                                  SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            status = sql.bindInt(prepared, i + 1, value.toLongLong());
        }
        if (status != SQLITE_OK)
            return fail("Unable to bind parameters");
    }

    // The same row object serves every result row. The callback sees it only until the next step,
    // so it must copy whatever it keeps.
    HistoryRow row;
    RepeatedText connection;
    RepeatedText ended;
    for (;;) {
        const int status = sql.step(prepared);
        if (status == SQLITE_DONE)
            return true;
        // A page that cannot be read ends the rows early: that is no end of the history.
        if (status != SQLITE_ROW)
            return fail("Unable to fetch row");
        const QByteArrayView name = columnBytes(sql, prepared, 0);
        // The connection and ending are decoded again only when their bytes differ from the
        // previous row's; otherwise the row keeps the value it already holds.
        if (connection.take(name))
            row.connection = QString::fromUtf8(name);
        assignText(row.start, columnBytes(sql, prepared, 1));
        assignText(row.end, columnBytes(sql, prepared, 2));
        row.seconds = sql.int64(prepared, 3);
        row.cost = optionalDouble(sql, prepared, 4);
        // Column 5 alone decides whether a tariff exists; columns 6 and 7 are read only when it is
        // not NULL.
        if (sql.type(prepared, 5) == SQLITE_NULL)
            row.tariff.reset();
        else
            row.tariff = HistoryRow::Tariff{sql.real(prepared, 5), sql.real(prepared, 6),
                                            sql.real(prepared, 7)};
        row.received = optionalBytes(sql, prepared, 8);
        row.sent = optionalBytes(sql, prepared, 9);
        const QByteArrayView end = columnBytes(sql, prepared, 10);
        if (ended.take(end))
            row.ended = SessionEndFromKey(QString::fromUtf8(end));
        row.imported = sql.int64(prepared, 11) != 0;
        // Column 12 alone likewise decides whether all four price parts are present.
        if (sql.type(prepared, 12) == SQLITE_NULL)
            row.parts.reset();
        else
            row.parts = PriceParts{sql.real(prepared, 12), sql.real(prepared, 13),
                                   sql.real(prepared, 14), sql.real(prepared, 15)};
        each(row);
    }
}
