#include "accounting/ProfileFile.h"

#include "accounting/Cp1252.h"

#include <QByteArrayView>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// The profile functions hand out at most a buffer of 32,767 characters, terminator included.
constexpr qsizetype MaxValueLength = 32766;
constexpr char LineEnd[] = "\r\n";
constexpr char Utf8Bom[] = "\xEF\xBB\xBF";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isControl(QChar c)
{
    return c.unicode() < 32 || c.unicode() == 127;
}

// A surrogate without its partner (a name cut inside a character) has no UTF-8 form and
// would be written as "?"; U+FFFD is written and read back as itself.
template <typename Replace> QString mapped(QString text, Replace replace)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar& c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            c = QChar::ReplacementCharacter;
        else
            c = replace(c);
    }
    return text;
}

// Only blanks and tabs, as in the file: QString::trimmed would also take other white space.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(begin, end - begin);
}

// Names of sections and keys are matched without regard to case, as Windows does.
bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

struct Span {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// Blank lines are Other; whether a Text line is a key is only worked out for the lines of the
// section at hand.
enum class LineKind { Other, Comment, Header, Text };

// One line of the file as byte offsets. Every character that matters to the syntax is ASCII,
// and an ASCII byte means the same in UTF-8 and in Windows-1252, so the bytes are parsed
// directly and only names and values are decoded.
struct Line {
    qsizetype begin = 0; // first byte of the line
    qsizetype end = 0;   // end of its text, before the line end
    qsizetype next = 0;  // first byte of the following line
    LineKind kind = LineKind::Other;
    Span name; // headers: the section name, trimmed
};

struct KeyLine {
    Span name;
    Span value;
};

class Profile {
public:
    // False when the file exists but cannot be read; a missing file is an empty profile.
    bool load(const QString& path)
    {
        QFile file(path);
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly))
                return false;
            m_bytes = file.readAll();
            if (file.error() != QFileDevice::NoError)
                return false;
        }
        m_cp1252 = !isValidUtf8(m_bytes);
        split();
        return true;
    }

    // The same file after an edit, in the encoding it was loaded in.
    void reset(QByteArray bytes)
    {
        m_bytes = std::move(bytes);
        m_lines.clear();
        split();
    }

    // Whether the file's encoding can write the text so that it reads back the same.
    bool carries(const QString& text) const { return !m_cp1252 || FitsCp1252(text); }

    // A Windows-1252 file turned into UTF-8, every text in it kept.
    void convertToUtf8()
    {
        m_cp1252 = false;
        reset(DecodeCp1252(m_bytes).toUtf8());
    }

    const QByteArray& bytes() const { return m_bytes; }
    const std::vector<Line>& lines() const { return m_lines; }

    QString decode(Span span) const
    {
        const QByteArrayView view(m_bytes.constData() + span.begin, span.end - span.begin);
        return m_cp1252 ? DecodeCp1252(view) : QString::fromUtf8(view);
    }

    QByteArray encode(const QString& text) const
    {
        return m_cp1252 ? EncodeCp1252(text) : text.toUtf8();
    }

    // The first section at or after line `from` whose name matches; returns lines().size()
    // when there is none.
    std::size_t findSection(const QString& name, std::size_t from = 0) const
    {
        for (std::size_t i = from; i < m_lines.size(); ++i) {
            if (m_lines[i].kind == LineKind::Header && sameName(decode(m_lines[i].name), name))
                return i;
        }
        return m_lines.size();
    }

    // The line of the next header after `header`, or lines().size().
    std::size_t sectionEnd(std::size_t header) const
    {
        std::size_t i = header + 1;
        while (i < m_lines.size() && m_lines[i].kind != LineKind::Header)
            ++i;
        return i;
    }

    // Key and value of a line inside a section; a line without "=" is no key.
    std::optional<KeyLine> keyLine(std::size_t i) const
    {
        const Line& line = m_lines[i];
        if (line.kind != LineKind::Text)
            return std::nullopt;
        const char* data = m_bytes.constData();
        const auto* equals =
            static_cast<const char*>(std::memchr(data + line.begin, '=', line.end - line.begin));
        if (!equals)
            return std::nullopt;
        return KeyLine{trimmed(line.begin, equals - data), trimmed(equals - data + 1, line.end)};
    }

    std::optional<KeyLine> matchingKeyLine(std::size_t i, const QString& key) const
    {
        auto found = keyLine(i);
        if (found && !sameName(decode(found->name), key))
            found.reset();
        return found;
    }

private:
    static bool isValidUtf8(const QByteArray& bytes)
    {
        unsigned char any = 0; // or-ing every byte vectorises, unlike a search for the first
        for (const char c : bytes)
            any |= static_cast<unsigned char>(c);
        if (any < 0x80)
            return true;
        // Stateless: a sequence cut off at the end of the file counts as an error too.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(bytes);
        Q_UNUSED(decoded)
        return !decoder.hasError();
    }

    Span trimmed(qsizetype begin, qsizetype end) const
    {
        while (begin < end && isBlank(m_bytes[begin]))
            ++begin;
        while (end > begin && isBlank(m_bytes[end - 1]))
            --end;
        return {begin, end};
    }

    void split()
    {
        const char* data = m_bytes.constData();
        const qsizetype size = m_bytes.size();
        qsizetype pos = m_bytes.startsWith(Utf8Bom) ? qsizetype(sizeof Utf8Bom - 1) : 0;
        m_lines.reserve(size / 16);
        while (pos < size) {
            Line line;
            line.begin = pos;
            // Most files end their lines in LF or CR LF: find the LF fast, then look for a CR
            // in the short stretch before it.
            const auto* lf = static_cast<const char*>(std::memchr(data + pos, '\n', size - pos));
            const qsizetype limit = lf ? lf - data : size;
            const auto* cr = static_cast<const char*>(std::memchr(data + pos, '\r', limit - pos));
            line.end = cr ? cr - data : limit;
            pos = line.end;
            if (pos < size) // CR LF, LF or CR
                pos += (data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n') ? 2 : 1;
            line.next = pos;
            classify(line);
            m_lines.push_back(line);
        }
    }

    void classify(Line& line) const
    {
        const Span text = trimmed(line.begin, line.end);
        if (text.begin == text.end)
            return;
        if (m_bytes[text.begin] == ';') {
            line.kind = LineKind::Comment;
            return;
        }
        if (m_bytes[text.begin] == '[') {
            // The name ends at the first "]"; a header without one runs to the end of the line.
            qsizetype close = text.begin + 1;
            while (close < text.end && m_bytes[close] != ']')
                ++close;
            line.kind = LineKind::Header;
            line.name = trimmed(text.begin + 1, close);
            return;
        }
        line.kind = LineKind::Text;
    }

    QByteArray m_bytes;
    bool m_cp1252 = false;
    std::vector<Line> m_lines;
};

QString lookupName(const QString& section)
{
    return trimBlanks(ProfileSafeName(section));
}

// Empty when the key cannot be carried: a line starting with "[" would be a header and one
// starting with ";" a comment.
QString lookupKey(const QString& key)
{
    const QString k = trimBlanks(ProfileSafeKey(key));
    if (k.startsWith(u'[') || k.startsWith(u';'))
        return {};
    return k;
}

QString unquoted(const QString& value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// A line that replaces bytes [begin, end) of the old file.
struct Edit {
    qsizetype begin = 0;
    qsizetype end = 0;
    QByteArray text;
};

QByteArray edited(const QByteArray& old, const std::vector<Edit>& edits)
{
    QByteArray bytes;
    bytes.reserve(old.size() + 256);
    qsizetype pos = 0;
    for (const Edit& edit : edits) {
        bytes.append(QByteArrayView(old.constData() + pos, edit.begin - pos));
        bytes.append(edit.text);
        pos = edit.end;
    }
    bytes.append(QByteArrayView(old.constData() + pos, old.size() - pos));
    return bytes;
}

// Inserting after `line`; a last line without a line end gets one first.
QByteArray afterLine(const Line& line, const QByteArray& text)
{
    return line.next == line.end ? LineEnd + text : text;
}

// The header, keys and blank lines go; comment lines inside the section stay, as on Windows.
QByteArray removeSections(const Profile& profile, const QString& name)
{
    std::vector<Edit> edits;
    const auto& lines = profile.lines();
    for (std::size_t i = profile.findSection(name); i < lines.size();) {
        const std::size_t end = profile.sectionEnd(i);
        for (std::size_t j = i; j < end; ++j) {
            if (lines[j].kind == LineKind::Comment)
                continue;
            if (!edits.empty() && edits.back().end == lines[j].begin)
                edits.back().end = lines[j].next;
            else
                edits.push_back({lines[j].begin, lines[j].next, {}});
        }
        i = profile.findSection(name, end);
    }
    return edits.empty() ? profile.bytes() : edited(profile.bytes(), edits);
}

// The file's bytes after one write; nothing when the key cannot be carried by the format.
std::optional<QByteArray> apply(const Profile& profile, const ProfileWrite& write)
{
    const QString name = lookupName(write.section);
    if (!write.key)
        return removeSections(profile, name);

    const QString k = lookupKey(*write.key);
    if (k.isEmpty())
        return std::nullopt;

    const std::optional<QString>& value = write.value;
    const QByteArray& old = profile.bytes();
    const auto& lines = profile.lines();
    const std::size_t header = profile.findSection(name);
    if (header == lines.size()) {
        if (!value)
            return old;
        QByteArray text;
        if (!old.isEmpty() && !old.endsWith('\n') && !old.endsWith('\r'))
            text += LineEnd;
        text += '[' + profile.encode(name) + ']' + LineEnd;
        text += profile.encode(k) + '=' + profile.encode(ProfileSafeValue(*value)) + LineEnd;
        return edited(old, {{old.size(), old.size(), text}});
    }

    const std::size_t end = profile.sectionEnd(header);
    std::size_t lastKey = header;
    for (std::size_t i = header + 1; i < end; ++i) {
        if (const auto found = profile.matchingKeyLine(i, k)) {
            const Line& line = lines[i];
            if (!value)
                return edited(old, {{line.begin, line.next, {}}});
            // The key keeps its spelling from the file, down to its bytes.
            const QByteArray keyBytes =
                old.mid(found->name.begin, found->name.end - found->name.begin);
            // A last line without a line end gets one, as every line that is written does.
            const QByteArray text = keyBytes + '=' + profile.encode(ProfileSafeValue(*value)) +
                                    (line.next == line.end ? QByteArray(LineEnd) : QByteArray());
            return edited(old, {{line.begin, line.end, text}});
        }
        if (profile.keyLine(i))
            lastKey = i;
    }
    if (!value)
        return old;
    // After the section's last key rather than at its end, so that blank lines and comments
    // that stand before the next section stay there.
    const Line& anchor = lines[lastKey];
    const QByteArray text = afterLine(
        anchor, profile.encode(k) + '=' + profile.encode(ProfileSafeValue(*value)) + LineEnd);
    return edited(old, {{anchor.next, anchor.next, text}});
}

} // namespace

QString ProfileSafeName(const QString& name)
{
    return mapped(name, [](QChar c) {
        if (isControl(c))
            return QChar(u' ');
        return c == u']' ? QChar(u')') : c;
    });
}

QString ProfileSafeKey(const QString& key)
{
    return mapped(key, [](QChar c) { return isControl(c) || c == u'=' ? QChar(u' ') : c; });
}

QString ProfileSafeValue(const QString& value)
{
    return mapped(value, [](QChar c) { return isControl(c) ? QChar(u' ') : c; });
}

bool SameProfileName(const QString& a, const QString& b)
{
    return sameName(lookupName(a), lookupName(b));
}

QString ReadProfileString(const QString& section, const QString& key, const QString& defaultValue,
                          const QString& file)
{
    // Windows drops the default's trailing blanks.
    qsizetype defaultEnd = defaultValue.size();
    while (defaultEnd > 0 && defaultValue[defaultEnd - 1] == u' ')
        --defaultEnd;
    const QString fallback = defaultValue.left(std::min(defaultEnd, MaxValueLength));
    const QString k = lookupKey(key);
    Profile profile;
    if (k.isEmpty() || !profile.load(file))
        return fallback;
    const std::size_t header = profile.findSection(lookupName(section));
    if (header == profile.lines().size())
        return fallback;
    const std::size_t end = profile.sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (const auto line = profile.matchingKeyLine(i, k))
            return unquoted(profile.decode(line->value)).left(MaxValueLength);
    }
    return fallback;
}

bool WriteProfileString(const QString& section, const std::optional<QString>& key,
                        const std::optional<QString>& value, const QString& file)
{
    return WriteProfileStrings(file, {{section, key, value}});
}

bool WriteProfileStrings(const QString& file, const std::vector<ProfileWrite>& writes,
                         FileWriteError* error)
{
    Profile profile;
    if (!profile.load(file)) {
        if (error)
            *error = {EACCES, DurableStep::Create};
        return false;
    }
    const QByteArray old = profile.bytes();
    for (const ProfileWrite& write : writes) {
        // A text that Windows-1252 cannot carry would be written as "?" and never found again:
        // the file becomes UTF-8 instead.
        if (!profile.carries(write.section) || !profile.carries(write.key.value_or(QString())) ||
            !profile.carries(write.value.value_or(QString())))
            profile.convertToUtf8();
        std::optional<QByteArray> bytes = apply(profile, write);
        if (!bytes)
            return false;
        profile.reset(std::move(*bytes));
    }
    // Nothing to change means nothing to write, also where nothing could be written.
    if (profile.bytes() == old)
        return true;
    return ReplaceFileDurably(file, profile.bytes(), error);
}

bool RemoveProfileSection(const QString& section, const QString& file)
{
    return WriteProfileString(section, std::nullopt, std::nullopt, file);
}
