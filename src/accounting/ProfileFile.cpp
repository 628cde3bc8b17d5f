#include "accounting/ProfileFile.h"

#include "accounting/ProfileCache.h"
#include "accounting/ProfileParse.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The profile functions hand out at most a buffer of 32,767 characters, terminator included.
constexpr qsizetype MaxValueLength = 32766;
constexpr char LineEnd[] = "\r\n";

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

bool isAsciiText(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// How prefix + name, mapped and trimmed as lookupName does, compares with key, an ASCII name:
// 1 the same but for case, -1 not the same, 0 undecided (a character outside ASCII, for the
// full rule). Nothing is copied: a list of thousands is searched at every session start.
int compareAsciiName(QStringView prefix, QStringView name, QStringView key)
{
    const qsizetype size = prefix.size() + name.size();
    const auto at = [&](qsizetype i) {
        const char16_t c =
            i < prefix.size() ? prefix[i].unicode() : name[i - prefix.size()].unicode();
        // Control characters become blanks, "]" becomes ")".
        return (c < 32 || c == 127) ? u' ' : c == u']' ? u')' : c;
    };
    qsizetype end = size;
    while (end > 0 && at(end - 1) == u' ')
        --end;
    qsizetype begin = 0;
    while (begin < end && at(begin) == u' ')
        ++begin;
    const auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
    const bool sameSize = end - begin == key.size();
    // From the end: names in a list mostly differ there.
    for (qsizetype i = end; i > begin; --i) {
        const char16_t c = at(i - 1);
        if (c >= 0x80)
            return 0;
        if (sameSize && lower(c) != lower(key[i - 1 - begin].unicode()))
            return -1;
    }
    return sameSize ? 1 : -1;
}

QString unquoted(const QString& value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// The key line of key in section, if there is one.
std::optional<ProfileKeyLine> findKey(const ProfileParse& profile, std::size_t section,
                                      const ProfileName& key, ProfileLine* lastKey = nullptr)
{
    for (const ProfileLine& line : profile.bodyLines(section)) {
        const std::optional<ProfileKeyLine> found = profile.keyLine(line);
        if (!found)
            continue;
        if (profile.matches(found->name, key))
            return found;
        if (lastKey)
            *lastKey = line;
    }
    return std::nullopt;
}

// What one write does to the file.
struct Change {
    enum class Kind {
        Nothing,
        ReplaceText, // the text of a key line, without a line break
        EditLines,   // whole lines inserted or removed
        Rewrite      // anything else: bytes holds the whole file
    };
    Kind kind = Kind::Nothing;
    ProfileEdit edit;
    QByteArray bytes;
};

// Inserting after `line`; a last line without a line end gets one first.
QByteArray afterLine(const ProfileLine& line, const QByteArray& text)
{
    return line.next == line.end ? LineEnd + text : text;
}

// The header, keys and blank lines go; comment lines inside the section stay, as on Windows.
Change removeSections(const ProfileParse& profile, const QString& section)
{
    const ProfileName name = profile.name(section);
    std::vector<ProfileEdit> edits;
    const auto remove = [&](const ProfileLine& line) {
        if (!edits.empty() && edits.back().end == line.begin)
            edits.back().end = line.next;
        else
            edits.push_back({line.begin, line.next, {}});
    };
    for (std::size_t s = profile.findSection(name); s != ProfileParse::NoSection;
         s = profile.findSection(name, s + 1)) {
        remove(profile.headerLine(s));
        for (const ProfileLine& line : profile.bodyLines(s)) {
            if (!profile.isComment(line))
                remove(line);
        }
    }
    if (edits.empty())
        return {};
    QByteArray bytes;
    bytes.reserve(profile.bytes().size());
    qsizetype pos = 0;
    for (const ProfileEdit& edit : edits) {
        bytes.append(QByteArrayView(profile.bytes().constData() + pos, edit.begin - pos));
        pos = edit.end;
    }
    bytes.append(QByteArrayView(profile.bytes().constData() + pos, profile.bytes().size() - pos));
    return {Change::Kind::Rewrite, {}, std::move(bytes)};
}

// What the write does to this version of the file; nothing when the key cannot be carried by
// the format.
std::optional<Change> plan(const ProfileParse& profile, const ProfileWrite& write)
{
    const QString name = lookupName(write.section);
    if (!write.key)
        return removeSections(profile, name);

    const QString k = lookupKey(*write.key);
    if (k.isEmpty())
        return std::nullopt;

    const std::optional<QString>& value = write.value;
    const QByteArray& old = profile.bytes();
    const std::size_t section = profile.findSection(profile.name(name));
    if (section == ProfileParse::NoSection) {
        if (!value)
            return Change{};
        QByteArray text;
        if (!old.isEmpty() && !old.endsWith('\n') && !old.endsWith('\r'))
            text += LineEnd;
        text += '[' + profile.encode(name) + ']' + LineEnd;
        text += profile.encode(k) + '=' + profile.encode(ProfileSafeValue(*value)) + LineEnd;
        return Change{Change::Kind::EditLines, {old.size(), old.size(), text}, {}};
    }

    ProfileLine lastKey = profile.headerLine(section);
    if (const auto found = findKey(profile, section, profile.name(k), &lastKey)) {
        const ProfileLine& line = found->line;
        if (!value)
            return Change{Change::Kind::EditLines, {line.begin, line.next, {}}, {}};
        // The key keeps its spelling from the file, down to its bytes.
        const QByteArray keyBytes = old.mid(found->name.begin, found->name.end - found->name.begin);
        // A last line without a line end gets one, as every line that is written does.
        const QByteArray text = keyBytes + '=' + profile.encode(ProfileSafeValue(*value)) +
                                (line.next == line.end ? QByteArray(LineEnd) : QByteArray());
        return Change{Change::Kind::ReplaceText, {line.begin, line.end, text}, {}};
    }
    if (!value)
        return Change{};
    // After the section's last key rather than at its end, so that blank lines and comments
    // that stand before the next section stay there.
    const QByteArray text = afterLine(
        lastKey, profile.encode(k) + '=' + profile.encode(ProfileSafeValue(*value)) + LineEnd);
    return Change{Change::Kind::EditLines, {lastKey.next, lastKey.next, text}, {}};
}

// The file as it is now, through the cache when there is one.
std::shared_ptr<const ProfileParse> load(const QString& file, int* error, ProfileCache* cache)
{
    if (cache)
        return cache->get(file, error);
    ProfileCache once;
    return once.get(file, error);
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
    return QString::compare(lookupName(a), lookupName(b), Qt::CaseInsensitive) == 0;
}

qsizetype IndexOfSameProfileName(const QStringList& names, const QString& prefix,
                                 const QString& name)
{
    const QString key = lookupName(prefix + name);
    const bool asciiKey = isAsciiText(key);
    // Case folding keeps a name outside ASCII from matching an ASCII one, unless it folds
    // onto ASCII (the Kelvin sign onto "k").
    const bool asciiMayMatch = asciiKey || isAsciiText(key.toCaseFolded());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& candidate = names[i];
        const int quick = asciiKey ? compareAsciiName(prefix, candidate, key) : 0;
        if (quick > 0)
            return i;
        if (quick < 0 || (!asciiMayMatch && isAsciiText(prefix) && isAsciiText(candidate)))
            continue;
        if (SameProfileName(prefix + candidate, prefix + name))
            return i;
    }
    return -1;
}

QString ReadProfileString(const QString& section, const QString& key, const QString& defaultValue,
                          const QString& file, ProfileCache* cache)
{
    const std::shared_ptr<const ProfileParse> profile = load(file, nullptr, cache);
    return ReadProfileString(section, key, defaultValue, profile.get());
}

QString ReadProfileString(const QString& section, const QString& key, const QString& defaultValue,
                          const ProfileParse* profile)
{
    // Windows drops the default's trailing blanks.
    qsizetype defaultEnd = defaultValue.size();
    while (defaultEnd > 0 && defaultValue[defaultEnd - 1] == u' ')
        --defaultEnd;
    const QString fallback = defaultValue.left(std::min(defaultEnd, MaxValueLength));
    const QString k = lookupKey(key);
    if (k.isEmpty() || !profile)
        return fallback;
    const std::size_t s = profile->findSection(profile->name(lookupName(section)));
    if (s == ProfileParse::NoSection)
        return fallback;
    if (const auto found = findKey(*profile, s, profile->name(k)))
        return unquoted(profile->decode(found->value)).left(MaxValueLength);
    return fallback;
}

std::shared_ptr<const ProfileParse> ReadProfileFile(const QString& file, int* error,
                                                    ProfileCache* cache)
{
    return load(file, error, cache);
}

std::optional<RecordValues> ReadProfileSection(const ProfileParse& profile, const QString& section)
{
    const std::size_t s = profile.findSection(profile.name(lookupName(section)));
    if (s == ProfileParse::NoSection)
        return std::nullopt;
    RecordValues record;
    for (const ProfileLine& line : profile.bodyLines(s)) {
        const std::optional<ProfileKeyLine> found = profile.keyLine(line);
        if (!found)
            continue;
        const QString key = profile.decode(found->name);
        if (!record.value(key))
            record.set(key, unquoted(profile.decode(found->value)).left(MaxValueLength));
    }
    return record;
}

bool WriteProfileString(const QString& section, const std::optional<QString>& key,
                        const std::optional<QString>& value, const QString& file,
                        ProfileCache* cache)
{
    return WriteProfileStrings(file, {{section, key, value}}, nullptr, cache);
}

bool WriteProfileStrings(const QString& file, const std::vector<ProfileWrite>& writes,
                         FileWriteError* error, ProfileCache* cache)
{
    int readError = 0;
    const std::shared_ptr<const ProfileParse> loaded = load(file, &readError, cache);
    if (!loaded) {
        // Nothing is written over a file whose contents are unknown.
        if (error)
            *error = {readError, DurableStep::Create};
        return false;
    }
    std::shared_ptr<const ProfileParse> profile = loaded;
    // New values of keys that are there wait here, in file order, so that a session's writes
    // cost one copy of the file together.
    std::vector<ProfileEdit> replaced;
    const auto settle = [&] {
        if (replaced.empty())
            return;
        profile = std::make_shared<const ProfileParse>(profile->withTextsReplaced(replaced));
        replaced.clear();
    };
    for (const ProfileWrite& write : writes) {
        // A text that Windows-1252 cannot carry would be written as "?" and never found again:
        // the file becomes UTF-8 instead.
        if (!profile->carries(write.section) || !profile->carries(write.key.value_or(QString())) ||
            !profile->carries(write.value.value_or(QString()))) {
            settle();
            profile = std::make_shared<const ProfileParse>(profile->inUtf8());
        }
        std::optional<Change> change = plan(*profile, write);
        if (!change)
            return false;
        if (change->kind != Change::Kind::ReplaceText && change->kind != Change::Kind::Nothing &&
            !replaced.empty()) {
            // Lines come or go: the waiting values go in first, the offsets follow them.
            settle();
            change = plan(*profile, write);
        }
        switch (change->kind) {
        case Change::Kind::Nothing:
            break;
        case Change::Kind::ReplaceText: {
            const auto at = std::lower_bound(
                replaced.begin(), replaced.end(), change->edit.begin,
                [](const ProfileEdit& edit, qsizetype begin) { return edit.begin < begin; });
            if (at != replaced.end() && at->begin == change->edit.begin)
                *at = std::move(change->edit); // the same key written again
            else
                replaced.insert(at, std::move(change->edit));
            break;
        }
        case Change::Kind::EditLines:
            profile = std::make_shared<const ProfileParse>(profile->withLinesEdited(change->edit));
            break;
        case Change::Kind::Rewrite:
            profile = std::make_shared<const ProfileParse>(profile->withBytes(change->bytes));
            break;
        }
    }
    settle();
    // Nothing to change means nothing to write, also where nothing could be written.
    if (profile->bytes() == loaded->bytes())
        return true;
    FileStamp stamp = ProfileCache::stampForWrite();
    if (!cache)
        return ReplaceFileDurably(file, profile->bytes(), error, &stamp);
    if (!cache->replace(file, profile->bytes(), error, &stamp))
        return false;
    cache->wrote(file, std::move(profile), stamp);
    return true;
}

QStringList ProfileSectionNames(const QString& prefix, const QString& file, ProfileCache* cache)
{
    const std::shared_ptr<const ProfileParse> profile = load(file, nullptr, cache);
    return profile ? profile->sectionNames(prefix) : QStringList();
}

QStringList ProfileSectionNames(const QString& prefix, const ProfileParse& profile)
{
    return profile.sectionNames(prefix);
}

bool RemoveProfileSection(const QString& section, const QString& file, ProfileCache* cache)
{
    return WriteProfileString(section, std::nullopt, std::nullopt, file, cache);
}
