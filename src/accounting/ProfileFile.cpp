#include "accounting/ProfileFile.h"

#include "accounting/Cp1252.h"

#include <QByteArrayView>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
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

bool isAscii(QByteArrayView bytes)
{
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

bool sameAsciiIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x == y)
            continue;
        x = (x >= 'A' && x <= 'Z') ? x + 32 : x;
        y = (y >= 'A' && y <= 'Z') ? y + 32 : y;
        if (x != y)
            return false;
    }
    return true;
}

qsizetype codePoints(QStringView text)
{
    qsizetype count = 0;
    for (const QChar c : text)
        count += c.isLowSurrogate() ? 0 : 1;
    return count;
}

// A section or key name as looked up, prepared for matching against the bytes of a file, so
// that the file's names need not be decoded one by one.
struct NameKey {
    QString text;
    QByteArray bytes;          // in the file's encoding; empty when it cannot carry the text
    bool exact = false;        // bytes hold the text
    bool ascii = false;        // bytes are plain ASCII
    bool foldsToAscii = false; // the text's case-folded form is plain ASCII
    qsizetype points = 0;      // code points of the text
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
    // The file's bytes as read; an empty profile for a missing file.
    explicit Profile(QByteArray bytes = {}) : m_bytes(std::move(bytes))
    {
        m_cp1252 = !isValidUtf8(m_bytes);
        split();
    }

    // The same file after an edit, in the encoding it was loaded in.
    Profile(QByteArray bytes, bool cp1252) : m_bytes(std::move(bytes)), m_cp1252(cp1252)
    {
        split();
    }

    // The same file after the text of line `changed` (not the last line) was replaced by
    // text without a line break: every other line keeps its kind, only its offsets move. A
    // session's writes change values, and splitting thousands of lines again would be waste.
    Profile(const Profile& old, QByteArray bytes, std::size_t changed, qsizetype newEnd)
        : m_bytes(std::move(bytes)), m_cp1252(old.m_cp1252), m_lines(old.m_lines)
    {
        Line& line = m_lines[changed];
        const qsizetype shift = newEnd - line.end;
        line.end = newEnd;
        line.next += shift;
        for (std::size_t i = changed + 1; i < m_lines.size(); ++i) {
            Line& later = m_lines[i];
            later.begin += shift;
            later.end += shift;
            later.next += shift;
            later.name.begin += shift;
            later.name.end += shift;
        }
    }

    bool isCp1252() const { return m_cp1252; }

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

    NameKey nameKey(const QString& text) const
    {
        NameKey key;
        key.text = text;
        key.exact = carries(text);
        if (key.exact)
            key.bytes = encode(text);
        key.ascii = key.exact && isAscii(key.bytes);
        key.foldsToAscii = isAscii(text.toCaseFolded().toUtf8());
        key.points = codePoints(text);
        return key;
    }

    // The data file's rule of sameness (sameName), worked out on the bytes where they decide.
    bool matches(Span span, const NameKey& key) const
    {
        const QByteArrayView bytes(m_bytes.constData() + span.begin, span.end - span.begin);
        if (key.exact && sameAsciiIgnoringCase(bytes, key.bytes))
            return true;
        const bool ascii = isAscii(bytes);
        if (ascii && key.ascii)
            return false;
        // Folding maps every code point to one: names of different lengths never match.
        const qsizetype points =
            m_cp1252 ? bytes.size() : std::count_if(bytes.begin(), bytes.end(), [](char c) {
                return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            });
        if (points != key.points || (ascii && !key.foldsToAscii))
            return false;
        return sameName(decode(span), key.text);
    }

    // The first section at or after line `from` whose name matches; returns lines().size()
    // when there is none.
    std::size_t findSection(const NameKey& name, std::size_t from = 0) const
    {
        for (std::size_t i = from; i < m_lines.size(); ++i) {
            if (m_lines[i].kind == LineKind::Header && matches(m_lines[i].name, name))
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

    std::optional<KeyLine> matchingKeyLine(std::size_t i, const NameKey& key) const
    {
        auto found = keyLine(i);
        if (found && !matches(found->name, key))
            found.reset();
        return found;
    }

    // The names of the sections whose header line is "[" + prefix + name + "]", in file order.
    QStringList sectionNames(const QString& prefix) const
    {
        QStringList names;
        const QByteArray asciiPrefix = '[' + prefix.toLatin1();
        const QString textPrefix = u'[' + prefix;
        for (const Line& line : m_lines) {
            if (line.kind != LineKind::Header || m_bytes[line.begin] != '[' ||
                m_bytes[line.end - 1] != ']' || line.end - line.begin < asciiPrefix.size() + 1)
                continue;
            const QByteArrayView head(m_bytes.constData() + line.begin, asciiPrefix.size());
            if (!sameAsciiIgnoringCase(head, asciiPrefix)) {
                // Only a character outside ASCII may still fold onto the prefix.
                if (isAscii(head) ||
                    !decode({line.begin, line.end}).startsWith(textPrefix, Qt::CaseInsensitive))
                    continue;
                const QString text = decode({line.begin, line.end});
                names << text.mid(textPrefix.size(), text.size() - textPrefix.size() - 1);
                continue;
            }
            names << decode({line.begin + asciiPrefix.size(), line.end - 1});
        }
        return names;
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

// The identity of one version of a file: while it is unchanged, so are the bytes.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const struct stat& info)
{
    return {info.st_dev, info.st_ino, info.st_size,
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// The clock the kernel stamps modification times with: its coarse wall clock.
qint64 stampClockNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Whether a change after the bytes were taken at checkedAtNs could have left the identity as
// it was: a change made while the stamp clock still shows the version's time gets the same
// stamp. File systems that stamp whole seconds (or two) need that much to pass.
bool mayChangeUnseen(const FileIdentity& identity, qint64 checkedAtNs)
{
    const bool wholeSeconds = identity.modifiedNs % 1000000000 == 0;
    return wholeSeconds ? identity.modifiedNs + 2'000'000'000 > checkedAtNs
                        : identity.modifiedNs >= checkedAtNs;
}

// The parse of each file, kept while the file keeps its identity: a session start reads some
// fifteen values from a file that may hold thousands of sections.
class ProfileCache {
public:
    // The profile of the file as it is now; nullptr when it exists but cannot be read.
    std::shared_ptr<const Profile> get(const QString& path)
    {
        const QByteArray native = QFile::encodeName(path);
        struct stat info {};
        if (::stat(native.constData(), &info) != 0) {
            forget(path);
            if (errno == ENOENT || errno == ENOTDIR)
                return std::make_shared<const Profile>();
            return nullptr;
        }
        Entry* entry = find(path);
        if (entry && entry->identity == identityOf(info) &&
            !mayChangeUnseen(entry->identity, entry->readAtNs))
            return entry->profile;

        const qint64 readAt = stampClockNs();
        QByteArray bytes;
        if (!readFile(native, &bytes, &info)) {
            forget(path);
            return nullptr;
        }
        const FileIdentity identity = identityOf(info);
        if (entry && entry->identity == identity && entry->profile->bytes() == bytes) {
            entry->readAtNs = readAt;
            return entry->profile;
        }
        auto profile = std::make_shared<const Profile>(std::move(bytes));
        put(path, identity, readAt, profile);
        return profile;
    }

    // After a write of these bytes that began at writeStartNs on the stamp clock: the next
    // read needs no parse.
    void wrote(const QString& path, std::shared_ptr<const Profile> profile, qint64 writeStartNs)
    {
        const qint64 readAt = writeStartNs;
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0 ||
            info.st_size != profile->bytes().size()) {
            forget(path);
            return;
        }
        put(path, identityOf(info), readAt, std::move(profile));
    }

private:
    struct Entry {
        QString path;
        FileIdentity identity;
        qint64 readAtNs = 0;
        std::shared_ptr<const Profile> profile;
    };

    // The data file, the sound settings and a few more: old entries make room.
    static constexpr std::size_t Capacity = 4;

    static bool readFile(const QByteArray& native, QByteArray* bytes, struct stat* info)
    {
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        bool ok = ::fstat(fd, info) == 0 && S_ISREG(info->st_mode);
        if (ok) {
            bytes->resize(qsizetype(info->st_size));
            qsizetype done = 0;
            for (;;) {
                if (done == bytes->size())
                    bytes->resize(done + 4096); // grown since the stat
                const ssize_t got = ::read(fd, bytes->data() + done, size_t(bytes->size() - done));
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0) {
                    ok = got == 0;
                    break;
                }
                done += got;
            }
            bytes->truncate(done);
        }
        ::close(fd);
        return ok;
    }

    Entry* find(const QString& path)
    {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [&](const Entry& e) { return e.path == path; });
        return it == m_entries.end() ? nullptr : &*it;
    }

    void forget(const QString& path)
    {
        std::erase_if(m_entries, [&](const Entry& e) { return e.path == path; });
    }

    void put(const QString& path, const FileIdentity& identity, qint64 readAt,
             std::shared_ptr<const Profile> profile)
    {
        forget(path);
        if (m_entries.size() == Capacity)
            m_entries.erase(m_entries.begin());
        m_entries.push_back({path, identity, readAt, std::move(profile)});
    }

    std::vector<Entry> m_entries;
};

ProfileCache& profileCache()
{
    static ProfileCache cache;
    return cache;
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
QByteArray removeSections(const Profile& profile, const QString& section)
{
    const NameKey name = profile.nameKey(section);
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
// Where a write only replaced the text of one line that is not the last: that line and the
// end of its new text.
struct LineReplaced {
    std::size_t line = 0;
    qsizetype newEnd = 0;
};

std::optional<QByteArray> apply(const Profile& profile, const ProfileWrite& write,
                                std::optional<LineReplaced>* replaced = nullptr)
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
    const std::size_t header = profile.findSection(profile.nameKey(name));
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
    const NameKey key = profile.nameKey(k);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (const auto found = profile.matchingKeyLine(i, key)) {
            const Line& line = lines[i];
            if (!value)
                return edited(old, {{line.begin, line.next, {}}});
            // The key keeps its spelling from the file, down to its bytes.
            const QByteArray keyBytes =
                old.mid(found->name.begin, found->name.end - found->name.begin);
            // A last line without a line end gets one, as every line that is written does.
            const QByteArray text = keyBytes + '=' + profile.encode(ProfileSafeValue(*value)) +
                                    (line.next == line.end ? QByteArray(LineEnd) : QByteArray());
            if (replaced && line.next != line.end)
                *replaced = LineReplaced{i, line.begin + text.size()};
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
    if (k.isEmpty())
        return fallback;
    const std::shared_ptr<const Profile> profile = profileCache().get(file);
    if (!profile)
        return fallback;
    const std::size_t header = profile->findSection(profile->nameKey(lookupName(section)));
    if (header == profile->lines().size())
        return fallback;
    const std::size_t end = profile->sectionEnd(header);
    const NameKey name = profile->nameKey(k);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (const auto line = profile->matchingKeyLine(i, name))
            return unquoted(profile->decode(line->value)).left(MaxValueLength);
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
    const std::shared_ptr<const Profile> loaded = profileCache().get(file);
    if (!loaded) {
        if (error)
            *error = {EACCES, DurableStep::Create};
        return false;
    }
    // The file's parse is shared with the cache: edits go to a copy once there is one.
    std::shared_ptr<Profile> edited;
    const Profile* profile = loaded.get();
    for (const ProfileWrite& write : writes) {
        // A text that Windows-1252 cannot carry would be written as "?" and never found again:
        // the file becomes UTF-8 instead.
        if (!profile->carries(write.section) || !profile->carries(write.key.value_or(QString())) ||
            !profile->carries(write.value.value_or(QString()))) {
            if (!edited)
                edited = std::make_shared<Profile>(*profile);
            edited->convertToUtf8();
            profile = edited.get();
        }
        std::optional<LineReplaced> replaced;
        std::optional<QByteArray> bytes = apply(*profile, write, &replaced);
        if (!bytes)
            return false;
        if (replaced)
            edited = std::make_shared<Profile>(*profile, std::move(*bytes), replaced->line,
                                               replaced->newEnd);
        else if (edited)
            edited->reset(std::move(*bytes));
        else
            edited = std::make_shared<Profile>(std::move(*bytes), profile->isCp1252());
        profile = edited.get();
    }
    // Nothing to change means nothing to write, also where nothing could be written.
    if (profile->bytes() == loaded->bytes())
        return true;
    const qint64 writeStart = stampClockNs();
    if (!ReplaceFileDurably(file, profile->bytes(), error))
        return false;
    profileCache().wrote(file, std::move(edited), writeStart);
    return true;
}

QStringList ProfileSectionNames(const QString& prefix, const QString& file)
{
    const std::shared_ptr<const Profile> profile = profileCache().get(file);
    return profile ? profile->sectionNames(prefix) : QStringList();
}

bool RemoveProfileSection(const QString& section, const QString& file)
{
    return WriteProfileString(section, std::nullopt, std::nullopt, file);
}
