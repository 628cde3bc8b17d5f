#include "accounting/ProfileParse.h"

#include "accounting/Cp1252.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace {

constexpr char Utf8Bom[] = "\xEF\xBB\xBF";
constexpr std::uint32_t AsciiMark = 0x80000000u;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

unsigned char asciiLower(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? u + 32 : u;
}

bool isAscii(QByteArrayView bytes)
{
    unsigned char any = 0; // or-ing every byte vectorises, unlike a search for the first
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

bool sameAsciiIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

// FNV-1a of the bytes without regard to ASCII case: names that differ need no byte compare.
std::uint32_t foldedHash(QByteArrayView bytes)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes)
        hash = (hash ^ asciiLower(c)) * 16777619u;
    return hash;
}

qsizetype codePoints(QStringView text)
{
    qsizetype count = 0;
    for (const QChar c : text)
        count += c.isLowSurrogate() ? 0 : 1;
    return count;
}

// Names of sections and keys are matched without regard to case, as Windows does.
bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool isValidUtf8(const QByteArray& bytes)
{
    if (isAscii(bytes))
        return true;
    // Stateless: a sequence cut off at the end of the file counts as an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    Q_UNUSED(decoded)
    return !decoder.hasError();
}

QByteArray edited(const QByteArray& old, const std::vector<ProfileEdit>& edits)
{
    qsizetype size = old.size();
    for (const ProfileEdit& edit : edits)
        size += edit.text.size() - (edit.end - edit.begin);
    QByteArray bytes;
    bytes.reserve(size);
    qsizetype pos = 0;
    for (const ProfileEdit& edit : edits) {
        bytes.append(QByteArrayView(old.constData() + pos, edit.begin - pos));
        bytes.append(edit.text);
        pos = edit.end;
    }
    bytes.append(QByteArrayView(old.constData() + pos, old.size() - pos));
    return bytes;
}

} // namespace

ProfileParse::ProfileParse(QByteArray bytes) : m_bytes(std::move(bytes))
{
    m_cp1252 = !isValidUtf8(m_bytes);
    index();
}

ProfileParse::ProfileParse(QByteArray bytes, bool cp1252)
    : m_bytes(std::move(bytes)), m_cp1252(cp1252)
{
}

bool ProfileParse::carries(const QString& text) const
{
    return !m_cp1252 || FitsCp1252(text);
}

QString ProfileParse::decode(ProfileSpan span) const
{
    const QByteArrayView view(m_bytes.constData() + span.begin, span.end - span.begin);
    return m_cp1252 ? DecodeCp1252(view) : QString::fromUtf8(view);
}

QByteArray ProfileParse::encode(const QString& text) const
{
    return m_cp1252 ? EncodeCp1252(text) : text.toUtf8();
}

ProfileName ProfileParse::name(const QString& text) const
{
    ProfileName name;
    name.text = text;
    name.exact = carries(text);
    if (name.exact)
        name.bytes = encode(text);
    name.ascii = name.exact && isAscii(name.bytes);
    name.foldsToAscii = name.ascii || isAscii(text.toCaseFolded().toUtf8());
    name.points = codePoints(text);
    name.hash = name.ascii ? foldedHash(name.bytes) : 0;
    return name;
}

// The data file's rule of sameness (sameName), worked out on the bytes where they decide.
bool ProfileParse::matches(ProfileSpan span, const ProfileName& name) const
{
    const QByteArrayView bytes(m_bytes.constData() + span.begin, span.end - span.begin);
    if (name.exact && sameAsciiIgnoringCase(bytes, name.bytes))
        return true;
    const bool ascii = isAscii(bytes);
    if (ascii && name.ascii)
        return false;
    // Folding maps every code point to one: names of different lengths never match.
    const qsizetype points =
        m_cp1252 ? bytes.size() : std::count_if(bytes.begin(), bytes.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
    if (points != name.points || (ascii && !name.foldsToAscii))
        return false;
    return sameName(decode(span), name.text);
}

std::size_t ProfileParse::findSection(const ProfileName& name, std::size_t from) const
{
    if (!name.ascii) {
        for (std::size_t i = from; i < m_headers.size(); ++i) {
            if (matches(m_headers[i].name, name))
                return i;
        }
        return NoSection;
    }
    // Two ASCII names are the same exactly when their bytes are, but for ASCII case; a name
    // outside ASCII may still fold onto an ASCII one.
    const std::uint32_t hash = name.hash | AsciiMark;
    const std::uint32_t* hashes = m_hashes.data();
    for (std::size_t i = from; i < m_hashes.size(); ++i) {
        if ((hashes[i] == hash || hashes[i] == 0) && matches(m_headers[i].name, name))
            return i;
    }
    return NoSection;
}

std::uint32_t ProfileParse::nameHash(const Header& header) const
{
    const QByteArrayView name(m_bytes.constData() + header.name.begin,
                              header.name.end - header.name.begin);
    return isAscii(name) ? foldedHash(name) | AsciiMark : 0;
}

std::vector<ProfileLine> ProfileParse::bodyLines(std::size_t section) const
{
    const char* data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    const qsizetype end = section + 1 < m_headers.size() ? m_headers[section + 1].line.begin : size;
    std::vector<ProfileLine> lines;
    for (qsizetype pos = m_headers[section].line.next; pos < end;) {
        ProfileLine line;
        line.begin = pos;
        while (pos < end && !isLineBreak(data[pos]))
            ++pos;
        line.end = pos;
        if (pos < size) // CR LF, LF or CR
            pos += (data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n') ? 2 : 1;
        line.next = pos;
        lines.push_back(line);
    }
    return lines;
}

std::optional<ProfileKeyLine> ProfileParse::keyLine(const ProfileLine& line) const
{
    const ProfileSpan text = trimmed(line.begin, line.end);
    if (text.begin == text.end || m_bytes[text.begin] == ';')
        return std::nullopt;
    const char* data = m_bytes.constData();
    const auto* equals =
        static_cast<const char*>(std::memchr(data + text.begin, '=', text.end - text.begin));
    if (!equals)
        return std::nullopt;
    return ProfileKeyLine{line, trimmed(text.begin, equals - data),
                          trimmed(equals - data + 1, text.end)};
}

bool ProfileParse::isComment(const ProfileLine& line) const
{
    const ProfileSpan text = trimmed(line.begin, line.end);
    return text.begin < text.end && m_bytes[text.begin] == ';';
}

QStringList ProfileParse::sectionNames(const QString& prefix) const
{
    if (m_names && m_names->first == prefix)
        return m_names->second;
    QStringList names;
    const QByteArray asciiPrefix = '[' + prefix.toLatin1();
    const QString textPrefix = u'[' + prefix;
    for (const Header& header : m_headers) {
        const ProfileLine& line = header.line;
        if (m_bytes[line.begin] != '[' || m_bytes[line.end - 1] != ']' ||
            line.end - line.begin < asciiPrefix.size() + 1)
            continue;
        const QByteArrayView head(m_bytes.constData() + line.begin, asciiPrefix.size());
        if (!sameAsciiIgnoringCase(head, asciiPrefix)) {
            // Only a character outside ASCII may still fold onto the prefix.
            if (isAscii(head))
                continue;
            const QString text = decode({line.begin, line.end});
            if (text.startsWith(textPrefix, Qt::CaseInsensitive))
                names << text.mid(textPrefix.size(), text.size() - textPrefix.size() - 1);
            continue;
        }
        names << decode({line.begin + asciiPrefix.size(), line.end - 1});
    }
    m_names.emplace(prefix, names);
    return names;
}

ProfileParse ProfileParse::withTextsReplaced(const std::vector<ProfileEdit>& edits) const
{
    ProfileParse result(edited(m_bytes, edits), m_cp1252);
    result.m_textStart = m_textStart;
    result.m_headers = m_headers;
    result.m_hashes = m_hashes;
    result.m_names = m_names;
    // A replaced text lies inside a key line, so a header after it moves by the sizes that
    // changed before it and one before it stays.
    qsizetype shift = 0;
    auto edit = edits.begin();
    for (Header& header : result.m_headers) {
        while (edit != edits.end() && edit->end <= header.line.begin) {
            shift += edit->text.size() - (edit->end - edit->begin);
            ++edit;
        }
        header.line.begin += shift;
        header.line.end += shift;
        header.line.next += shift;
        header.name.begin += shift;
        header.name.end += shift;
    }
    return result;
}

ProfileParse ProfileParse::withLinesEdited(const ProfileEdit& edit) const
{
    ProfileParse result(edited(m_bytes, {edit}), m_cp1252);
    result.m_textStart = m_textStart;
    const qsizetype shift = edit.text.size() - (edit.end - edit.begin);
    // Headers whose line ends before the edit keep their place; a header whose line begins
    // after it only moves. The ones between (the line ends at the edit, so the edit can give
    // it a line end or join its CR with an LF after it) and the lines up to the next header
    // that stays are parsed again.
    std::size_t before = 0;
    while (before < m_headers.size() && m_headers[before].line.next < edit.begin)
        ++before;
    std::size_t after = before;
    while (after < m_headers.size() && m_headers[after].line.begin <= edit.end)
        ++after;
    result.m_headers.reserve(m_headers.size() + 1);
    result.m_headers.assign(m_headers.begin(), m_headers.begin() + qsizetype(before));
    const qsizetype from = before > 0 ? m_headers[before - 1].line.next : m_textStart;
    const qsizetype to =
        after < m_headers.size() ? m_headers[after].line.begin + shift : result.m_bytes.size();
    result.scanHeaders(from, to, result.m_headers);
    const std::size_t scanned = result.m_headers.size() - before;
    for (std::size_t i = after; i < m_headers.size(); ++i) {
        Header header = m_headers[i];
        header.line.begin += shift;
        header.line.end += shift;
        header.line.next += shift;
        header.name.begin += shift;
        header.name.end += shift;
        result.m_headers.push_back(header);
    }
    result.m_hashes.reserve(result.m_headers.size());
    result.m_hashes.assign(m_hashes.begin(), m_hashes.begin() + qsizetype(before));
    for (std::size_t i = before; i < before + scanned; ++i)
        result.m_hashes.push_back(result.nameHash(result.m_headers[i]));
    result.m_hashes.insert(result.m_hashes.end(), m_hashes.begin() + qsizetype(after),
                           m_hashes.end());
    // Lines of keys come and go far more often than sections: the names stay when the
    // headers looked at again read as before.
    if (m_names && scanned == after - before) {
        bool same = true;
        for (std::size_t i = 0; same && i < scanned; ++i) {
            const ProfileLine& a = m_headers[before + i].line;
            const ProfileLine& b = result.m_headers[before + i].line;
            same = QByteArrayView(m_bytes.constData() + a.begin, a.end - a.begin) ==
                   QByteArrayView(result.m_bytes.constData() + b.begin, b.end - b.begin);
        }
        if (same)
            result.m_names = m_names;
    }
    return result;
}

ProfileParse ProfileParse::withBytes(QByteArray bytes) const
{
    ProfileParse result(std::move(bytes), m_cp1252);
    result.index();
    return result;
}

ProfileParse ProfileParse::inUtf8() const
{
    ProfileParse result(m_cp1252 ? DecodeCp1252(m_bytes).toUtf8() : m_bytes, false);
    result.index();
    return result;
}

void ProfileParse::index()
{
    m_textStart = m_bytes.startsWith(Utf8Bom) ? qsizetype(sizeof Utf8Bom - 1) : 0;
    m_headers.clear();
    m_names.reset();
    scanHeaders(m_textStart, m_bytes.size(), m_headers);
    m_hashes.clear();
    m_hashes.reserve(m_headers.size());
    for (const Header& header : m_headers)
        m_hashes.push_back(nameHash(header));
}

// A header is a line whose text, blanks and tabs aside, begins with "[": every "[" in the
// stretch is looked at, and only those that begin their line's text count.
void ProfileParse::scanHeaders(qsizetype from, qsizetype to, std::vector<Header>& out) const
{
    const char* data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    qsizetype pos = from;
    while (pos < to) {
        const auto* open = static_cast<const char*>(std::memchr(data + pos, '[', to - pos));
        if (!open)
            break;
        const qsizetype bracket = open - data;
        pos = bracket + 1;
        qsizetype begin = bracket;
        while (begin > m_textStart && isBlank(data[begin - 1]))
            --begin;
        if (begin > m_textStart && !isLineBreak(data[begin - 1]))
            continue;
        Header header;
        header.line.begin = begin;
        qsizetype end = pos;
        while (end < size && !isLineBreak(data[end]))
            ++end;
        header.line.end = end;
        header.line.next = end;
        if (end < size) // CR LF, LF or CR
            header.line.next +=
                (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') ? 2 : 1;
        // The name ends at the first "]"; a header without one runs to the end of the line.
        const auto* close =
            static_cast<const char*>(std::memchr(data + pos, ']', std::size_t(end - pos)));
        header.name = trimmed(pos, close ? close - data : end);
        out.push_back(header);
        pos = header.line.next;
    }
}

ProfileSpan ProfileParse::trimmed(qsizetype begin, qsizetype end) const
{
    while (begin < end && isBlank(m_bytes[begin]))
        ++begin;
    while (end > begin && isBlank(m_bytes[end - 1]))
        --end;
    return {begin, end};
}
