#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// A stretch of the file's bytes.
struct ProfileSpan {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// One line of the file as byte offsets.
struct ProfileLine {
    qsizetype begin = 0; // first byte of the line
    qsizetype end = 0;   // end of its text, before the line end
    qsizetype next = 0;  // first byte of the following line
};

// A "key=value" line inside a section.
struct ProfileKeyLine {
    ProfileLine line;
    ProfileSpan name;
    ProfileSpan value;
};

// A section or key name as looked up, prepared for matching against the bytes of a file, so
// that the file's names need not be decoded one by one.
struct ProfileName {
    QString text;
    QByteArray bytes;          // in the file's encoding; empty when it cannot carry the text
    bool exact = false;        // bytes hold the text
    bool ascii = false;        // bytes are plain ASCII
    bool foldsToAscii = false; // the text's case-folded form is plain ASCII
    qsizetype points = 0;      // code points of the text
    std::uint32_t hash = 0;    // of the bytes without regard to ASCII case, when ascii
};

// Bytes [begin, end) of a file replaced by text.
struct ProfileEdit {
    qsizetype begin = 0;
    qsizetype end = 0;
    QByteArray text;
};

// One version of a profile file, parsed for lookups: its bytes and where its section headers
// stand. Every character that matters to the syntax is ASCII, and an ASCII byte means the same
// in UTF-8 and in Windows-1252, so the bytes are parsed directly and only names and values are
// decoded. The lines inside a section are only split when that section is asked for: a data
// file holds thousands of sections, a lookup needs one.
class ProfileParse {
public:
    static constexpr std::size_t NoSection = std::size_t(-1);

    // The file's bytes as read; an empty profile for a missing file.
    explicit ProfileParse(QByteArray bytes = {});

    bool isCp1252() const { return m_cp1252; }
    const QByteArray& bytes() const { return m_bytes; }

    // Whether the file's encoding can write the text so that it reads back the same.
    bool carries(const QString& text) const;
    QString decode(ProfileSpan span) const;
    QByteArray encode(const QString& text) const;
    ProfileName name(const QString& text) const;

    std::size_t sectionCount() const { return m_headers.size(); }
    // The first section at or after `from` whose name is the same by the data file's rule;
    // NoSection when there is none.
    std::size_t findSection(const ProfileName& name, std::size_t from = 0) const;
    ProfileLine headerLine(std::size_t section) const { return m_headers[section].line; }
    // The lines after the section's header up to the next header, in order.
    std::vector<ProfileLine> bodyLines(std::size_t section) const;
    // Key and value of a line inside a section; a blank line, a comment or a line without "="
    // is no key.
    std::optional<ProfileKeyLine> keyLine(const ProfileLine& line) const;
    bool isComment(const ProfileLine& line) const;
    // Whether the bytes of span are a name that is the same as name by the data file's rule.
    bool matches(ProfileSpan span, const ProfileName& name) const;

    // The names of the sections whose header line is "[" + prefix + name + "]", in file order.
    QStringList sectionNames(const QString& prefix) const;

    // This version with lines' texts replaced by texts without a line break (edits in order,
    // apart): the sections stay as they are, only their offsets move.
    ProfileParse withTextsReplaced(const std::vector<ProfileEdit>& edits) const;
    // This version after one edit of whole lines (inserted or removed); only the sections
    // around it are looked at anew.
    ProfileParse withLinesEdited(const ProfileEdit& edit) const;
    // This version after edits of any kind, parsed anew, in the same encoding.
    ProfileParse withBytes(QByteArray bytes) const;
    // The same texts in UTF-8: a Windows-1252 file that must carry a text it cannot.
    ProfileParse inUtf8() const;

private:
    struct Header {
        ProfileLine line;
        ProfileSpan name; // trimmed
    };

    ProfileParse(QByteArray bytes, bool cp1252);

    void index();
    void scanHeaders(qsizetype from, qsizetype to, std::vector<Header>& out) const;
    ProfileSpan trimmed(qsizetype begin, qsizetype end) const;
    std::uint32_t nameHash(const Header& header) const;

    QByteArray m_bytes;
    bool m_cp1252 = false;
    qsizetype m_textStart = 0; // after a byte order mark
    std::vector<Header> m_headers;
    // Per header, a hash of its name without regard to ASCII case with the top bit set, or 0
    // for a name outside ASCII: a lookup runs through these, not through the headers.
    std::vector<std::uint32_t> m_hashes;
    // The last list of section names handed out; they change only with the headers.
    mutable std::optional<std::pair<QString, QStringList>> m_names;
};
