/*
 * Checks the profile-file reader and writer against raw bytes. Each data row puts a file into a
 * fresh temporary folder, runs ReadProfileString, WriteProfileString or RemoveProfileSection on
 * it, and compares the bytes left behind and the value read back. init runs before every row, so
 * each row gets its own folder and path, and any warning becomes a failure, which means every
 * failing path must stay silent. Further tests feed in names, values and keys that hold line
 * breaks, brackets and control characters, and make writes fail in five ways to show the folder is
 * left unchanged. Others compare the Windows-1252 codec and the name-matching rule of
 * SameProfileName and IndexOfSameProfileName with what the file itself does.
 */
#include "accounting/Cp1252.h"
#include "accounting/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// How write() drives the file: Set writes the row's value, RemoveKey passes std::nullopt as the
// value to WriteProfileString, and RemoveSection calls RemoveProfileSection.
enum class Op { Set, RemoveKey, RemoveSection };
// Ways failedWriteChangesNothing sets up a target that cannot be written; each is prepared before
// the folder listing is taken.
enum class Failure {
    MissingFolder,
    TargetIsDirectory,
    NoRoomForTemporaryName,
    ReadOnlyFolder,
    ReadOnlyFile
};

// QVERIFY and QCOMPARE inside this void helper only return from the helper, but the failure is
// already recorded against the running test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A path that cannot be opened, such as a missing file, reads as empty bytes, so rows that expect
// no file compare with QByteArray().
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Names and sizes of everything in a folder, so that a failed write can be shown to have left
// no trace, not even a temporary file.
QStringList folderListing(const QString& folder)
{
    // Hidden and System entries are included so that a leftover temporary file starting with a dot
    // would show, and sorting by name makes two listings comparable with QCOMPARE.
    QStringList listing;
    const auto entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries)
        listing << entry.fileName() + (entry.isDir() ? "/" : " " + QString::number(entry.size()));
    return listing;
}

// Counts lines whose trimmed text starts with '['; with the two-section files of
// hostileSectionNames the count must stay 2, so a name that broke out into an extra header line
// would show up as 3.
int headerCount(const QByteArray& bytes)
{
    int count = 0;
    for (const QByteArray& line : bytes.split('\n'))
        count += line.trimmed().startsWith('[') ? 1 : 0;
    return count;
}

} // namespace

// Registers the enums with the meta-type system so QTest::addColumn and QFETCH can carry them as
// row data.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(Failure)

class TestProfileFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void read_data();
    void read();
    void readOfDirectoryGivesDefault();

    void write_data();
    void write();

    void hostileSectionNames_data();
    void hostileSectionNames();
    void hostileValueStaysOnItsLine();
    void hostileKeys_data();
    void hostileKeys();

    void failedWriteChangesNothing_data();
    void failedWriteChangesNothing();

    void cp1252_data();
    void cp1252();
    void sameName_data();
    void sameName();
    void indexOfSameName_data();
    void indexOfSameName();
    void cp1252Unmappable();

private:
    // Held by pointer so init can replace it with a new QTemporaryDir before every row; destroying
    // the old one removes its folder and everything left in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The data file inside m_dir; most tests write and read only this path.
    QString m_path;
};

// Runs before every test function and every data row, so each row starts with an empty folder and
// no file at m_path.
void TestProfileFile::init()
{
    // Failures must be silent.
    QTest::failOnWarning(QRegularExpression(".*"));
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath("Tarifwacht.dll");
}

void TestProfileFile::read_data()
{
    // Each row: whether the file is written at all, its raw bytes, the section, key and default
    // asked for, and the expected result of ReadProfileString.
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("def");
    QTest::addColumn<QString>("expected");

    // Shared by rows that change only the question asked, not the file.
    const QByteArray plain = "[A]\r\nx=1\r\ny=2\r\n";
    QTest::newRow("CR LF") << true << plain << "A"
                           << "y"
                           << "-"
                           << "2";
    QTest::newRow("LF") << true << QByteArray("[A]\nx=1\ny=2\n") << "A"
                        << "y"
                        << "-"
                        << "2";
    // A lone CR ends a line as well, so CR LF, LF, CR and a mix of them must all split into the
    // same lines.
    QTest::newRow("CR") << true << QByteArray("[A]\rx=1\ry=2\r") << "A"
                        << "y"
                        << "-"
                        << "2";
    QTest::newRow("mixed line ends") << true << QByteArray("[A]\r\nx=1\ry=2\n[B]\ry=3") << "B"
                                     << "y"
                                     << "-"
                                     << "3";
    // Blanks and tabs are trimmed inside the brackets, around the header, around the key and
    // around the value, but the run of two blanks inside the value stays.
    QTest::newRow("blanks and tabs around")
        << true << QByteArray(" \t[ \tA b\t ] \t\r\n\t x y \t=\t value  with blanks \t\r\n")
        << "A b"
        << "x y"
        << "-"
        << "value  with blanks";
    QTest::newRow("blanks around the names asked for") << true << plain << " A\t"
                                                       << "\ty "
                                                       << "-"
                                                       << "2";
    QTest::newRow("section and key case")
        << true << QByteArray("[Verbindung]\r\nTotalLen=60\r\n") << "VERBINDUNG"
        << "totallen"
        << "-"
        << "60";
    // Sections and keys match without case also beyond ASCII: the file's UTF-8 names match ones
    // asked for in another case.
    QTest::newRow("case beyond ASCII")
        << true << QByteArray("[\xC3\x84rger]\r\n\xC3\x96l=ja\r\n") << u"ärger"_s << u"öL"_s << "-"
        << "ja";
    // After trimming, one matching pair of outer quotes, double or single, is removed, and what
    // was inside, its trailing blank included, is kept as it is.
    QTest::newRow("double quotes") << true << QByteArray("[A]\r\nx= \"a b \" \r\n") << "A"
                                   << "x"
                                   << "-"
                                   << "a b ";
    QTest::newRow("single quotes") << true << QByteArray("[A]\r\nx='a'\r\n") << "A"
                                   << "x"
                                   << "-"
                                   << "a";
    // Only the outermost pair goes, so ""a"" reads as "a" with its quotes; unmatched or lone
    // quotes, and quotes inside the value, stay.
    QTest::newRow("one pair of quotes only") << true << QByteArray("[A]\r\nx=\"\"a\"\"\r\n") << "A"
                                             << "x"
                                             << "-"
                                             << "\"a\"";
    QTest::newRow("unequal quotes stay") << true << QByteArray("[A]\r\nx=\"a'\r\n") << "A"
                                         << "x"
                                         << "-"
                                         << "\"a'";
    QTest::newRow("lone quote stays") << true << QByteArray("[A]\r\nx=\"\r\n") << "A"
                                      << "x"
                                      << "-"
                                      << "\"";
    QTest::newRow("inner quotes stay") << true << QByteArray("[A]\r\nx=a \"b\" c\r\n") << "A"
                                       << "x"
                                       << "-"
                                       << "a \"b\" c";
    QTest::newRow("equals sign in value") << true << QByteArray("[A]\r\nx=a=b\r\n") << "A"
                                          << "x"
                                          << "-"
                                          << "a=b";
    // A present key with nothing after '=' gives the empty string, which differs from the default
    // '-' asked for.
    QTest::newRow("empty value is not the default") << true << QByteArray("[A]\r\nx=\r\n") << "A"
                                                    << "x"
                                                    << "-"
                                                    << "";
    QTest::newRow("comment line skipped") << true << QByteArray("[A]\r\n ;x=1\r\nx=2\r\n") << "A"
                                          << "x"
                                          << "-"
                                          << "2";
    QTest::newRow("commented key is missing") << true << QByteArray("[A]\r\n;x=1\r\n") << "A"
                                              << "x"
                                              << "-"
                                              << "-";
    // The header's name stops at the first ']', so '[A]B]' is section A; with no ']' at all, the
    // rest of the line, trimmed, is the name.
    QTest::newRow("section name ends at first ]") << true << QByteArray("[A]B]\r\nx=1\r\n") << "A"
                                                  << "x"
                                                  << "-"
                                                  << "1";
    QTest::newRow("header without ] runs to line end")
        << true << QByteArray("[A \r\nx=1\r\n") << "A"
        << "x"
        << "-"
        << "1";
    // Only the first section with a matching name is searched: x comes from '[A]', and y, which
    // only the later '[a]' holds, falls back to the default.
    QTest::newRow("first of duplicate sections counts")
        << true << QByteArray("[A]\r\nx=1\r\n[B]\r\n[a]\r\nx=3\r\ny=4\r\n") << "A"
        << "x"
        << "-"
        << "1";
    QTest::newRow("later duplicate section not consulted")
        << true << QByteArray("[A]\r\nx=1\r\n[B]\r\n[a]\r\nx=3\r\ny=4\r\n") << "A"
        << "y"
        << "-"
        << "-";
    QTest::newRow("first of duplicate keys counts")
        << true << QByteArray("[A]\r\nx=1\r\nX=2\r\n") << "A"
        << "x"
        << "-"
        << "1";
    QTest::newRow("line without = is no key") << true << QByteArray("[A]\r\nx\r\nx=2\r\n") << "A"
                                              << "x"
                                              << "-"
                                              << "2";
    // Lines before the first header belong to no section and are found under none.
    QTest::newRow("key before any section is ignored")
        << true << QByteArray("x=1\r\n[A]\r\n") << "A"
        << "x"
        << "-"
        << "-";
    QTest::newRow("key of the next section is not found")
        << true << QByteArray("[A]\r\n[B]\r\nx=1\r\n") << "A"
        << "x"
        << "-"
        << "-";
    QTest::newRow("missing file") << false << QByteArray() << "A"
                                  << "x"
                                  << "-"
                                  << "-";
    QTest::newRow("empty file") << true << QByteArray() << "A"
                                << "x"
                                << "-"
                                << "-";
    QTest::newRow("missing section") << true << plain << "B"
                                     << "x"
                                     << "-"
                                     << "-";
    QTest::newRow("missing key") << true << plain << "A"
                                 << "z"
                                 << "def"
                                 << "def";
    // The default is trimmed at its end only: ' d e  ' comes back as ' d e'.
    QTest::newRow("default loses its trailing blanks") << true << plain << "A"
                                                       << "z"
                                                       << " d e  "
                                                       << " d e";
    QTest::newRow("absent default is empty") << true << plain << "A"
                                             << "z" << QString() << "";
    // A UTF-8 byte order mark at the start is dropped and does not become part of the first
    // header.
    QTest::newRow("UTF-8 byte order mark")
        << true << QByteArray("\xEF\xBB\xBF[A]\r\nx=1\r\n") << "A"
        << "x"
        << "-"
        << "1";
    QTest::newRow("UTF-8") << true << QByteArray("[A]\r\nx=M\xC3\xBCller\r\n") << "A"
                           << "x"
                           << "-" << u"Müller"_s;
    QTest::newRow("Windows-1252") << true
                                  << QByteArray("[Stra\xDF"
                                                "e]\r\nName=M\xFCller \x80\r\n")
                                  << u"straße"_s << "NAME"
                                  << "-" << u"Müller €"_s;
    // A file that is not valid UTF-8 is read as Windows-1252, and a sequence cut off at the end of
    // the file counts as invalid, so its lone byte comes back as one Windows-1252 character.
    QTest::newRow("file ending in a cut-off UTF-8 sequence is Windows-1252")
        << true << QByteArray("[A]\r\nx=\xC3") << "A"
        << "x"
        << "-" << u"Ã"_s;
    // Names asked for go through the same mapping as written names: CR and LF become blanks and
    // ']' becomes ')', so 'a\r\nb]c' finds '[a  b)c]' and 'k=y' finds 'k y'.
    QTest::newRow("names asked for are mapped like written ones")
        << true << QByteArray("[a  b)c]\r\nk y=1\r\n") << "a\r\nb]c"
        << "k=y"
        << "-"
        << "1";
    // Read values are cut to 32,766 characters: the 40,000 'v's on file come back as 32,766.
    QTest::newRow("value cut to 32,766 characters")
        << true << "[A]\r\nx=" + QByteArray(40000, 'v') + "\r\n"
        << "A"
        << "x"
        << "-" << QString(32766, u'v');
}

// The row's bytes are written only when exists is set, so "missing file" reads from the empty path
// init left.
void TestProfileFile::read()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, def);
    QFETCH(QString, expected);

    if (exists)
        writeBytes(m_path, file);
    QCOMPARE(ReadProfileString(section, key, def, m_path), expected);
}

// A directory at the data path reads like a missing file: the default comes back, and init's
// failOnWarning fails the test if the attempt warns.
void TestProfileFile::readOfDirectoryGivesDefault()
{
    QVERIFY(QDir(m_dir->path()).mkdir("Tarifwacht.dll"));
    QCOMPARE(ReadProfileString("A", "x", "def", m_path), "def");
}

void TestProfileFile::write_data()
{
    // Each row gives the starting file or none, the operation and its arguments, the exact bytes
    // expected afterwards, and what reading the same section and key then gives, '-' standing for
    // the default.
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("readBack");

    const QByteArray ab = "[A]\r\nx=1\r\n[B]\r\ny=2\r\n";

    QTest::newRow("creates the file") << false << QByteArray() << Op::Set << "A"
                                      << "x"
                                      << "1" << QByteArray("[A]\r\nx=1\r\n") << "1";
    QTest::newRow("into an empty file") << true << QByteArray() << Op::Set << "A"
                                        << "x"
                                        << "1" << QByteArray("[A]\r\nx=1\r\n") << "1";
    QTest::newRow("new section at the end") << true << ab << Op::Set << "C"
                                            << "z"
                                            << "3" << ab + "[C]\r\nz=3\r\n"
                                            << "3";
    // A last line without a line end first gets CR LF, so the appended header starts on its own
    // line.
    QTest::newRow("new section after a last line without line end")
        << true << QByteArray("[A]\r\nx=1") << Op::Set << "B"
        << "y"
        << "2" << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n") << "2";
    // New lines are written with CR LF whatever the file uses, as this and the LF row show, while
    // the lines already there keep their own ends.
    QTest::newRow("new section after CR line ends")
        << true << QByteArray("[A]\rx=1\r") << Op::Set << "B"
        << "y"
        << "2" << QByteArray("[A]\rx=1\r[B]\r\ny=2\r\n") << "2";
    // Blanks and tabs are trimmed, the inner tab becomes a blank and ']' becomes ')', so the
    // header stays one line with one closing bracket: ' A\tB] ' is written as '[A B)]'.
    QTest::newRow("section name trimmed and mapped")
        << true << QByteArray() << Op::Set << " A\tB] "
        << "x"
        << "1" << QByteArray("[A B)]\r\nx=1\r\n") << "1";
    // A new key goes right after the section's last key line, ahead of blank lines and comments
    // that may belong to the next section; with no key line it goes right under the header.
    QTest::newRow("new key after the last key line, not after blanks and comments")
        << true << QByteArray("[A]\r\nx=1\r\n\r\n; about B\r\n[B]\r\nz=3\r\n") << Op::Set << "a"
        << "y"
        << "2" << QByteArray("[A]\r\nx=1\r\ny=2\r\n\r\n; about B\r\n[B]\r\nz=3\r\n") << "2";
    QTest::newRow("new key before lines without =")
        << true << QByteArray("[A]\r\nx=1\r\nnoise\r\n[B]\r\n") << Op::Set << "A"
        << "y"
        << "2" << QByteArray("[A]\r\nx=1\r\ny=2\r\nnoise\r\n[B]\r\n") << "2";
    QTest::newRow("new key into a section without keys")
        << true << QByteArray("[A]\r\n; c\r\n[B]\r\n") << Op::Set << "A"
        << "y"
        << "2" << QByteArray("[A]\r\ny=2\r\n; c\r\n[B]\r\n") << "2";
    QTest::newRow("new key after a last line without line end")
        << true << QByteArray("[A]\nx=1") << Op::Set << "A"
        << "y"
        << "2" << QByteArray("[A]\nx=1\r\ny=2\r\n") << "2";
    QTest::newRow("new key among LF lines")
        << true << QByteArray("[A]\nx=1\n[B]\n") << Op::Set << "A"
        << "y"
        << "2" << QByteArray("[A]\nx=1\ny=2\r\n[B]\n") << "2";
    QTest::newRow("replace in place")
        << true << ab + "[C]\r\ny=9\r\n"
        << Op::Set << "B"
        << "y"
        << "5" << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=5\r\n[C]\r\ny=9\r\n") << "5";
    // Replacing rewrites only the key's own line, as the key spelled as in the file, '=' and the
    // new value, dropping its blanks and the trailing ';x'; the line keeps its LF, and the odd
    // line above with its lone CR stays untouched.
    QTest::newRow("replace keeps the key's spelling, the line end and other lines")
        << true << QByteArray("[a]\n  weird line  \r;c\r\n  Key \t= old ;x\nz = 1\n") << Op::Set
        << "A"
        << "KEY"
        << "new" << QByteArray("[a]\n  weird line  \r;c\r\nKey=new\nz = 1\n") << "new";
    // As with reading, only the first matching key in the first matching section changes.
    QTest::newRow("replace the first of duplicate keys")
        << true << QByteArray("[A]\r\nx=1\r\nx=2\r\n") << Op::Set << "A"
        << "x"
        << "3" << QByteArray("[A]\r\nx=3\r\nx=2\r\n") << "3";
    QTest::newRow("replace in the first of duplicate sections")
        << true << QByteArray("[A]\r\nx=1\r\n[a]\r\nx=2\r\n") << Op::Set << "A"
        << "x"
        << "3" << QByteArray("[A]\r\nx=3\r\n[a]\r\nx=2\r\n") << "3";
    // New text is written in the encoding the file is read in.
    QTest::newRow("UTF-8 file gets UTF-8")
        << true << QByteArray("[A]\r\nx=\xC3\xBC\r\n") << Op::Set << "A"
        << "y" << u"Köln"_s << QByteArray("[A]\r\nx=\xC3\xBC\r\ny=K\xC3\xB6ln\r\n") << u"Köln"_s;
    QTest::newRow("Windows-1252 file gets Windows-1252")
        << true
        << QByteArray("[Stra\xDF"
                      "e]\r\nName=M\xFCller\r\n")
        << Op::Set << u"straße"_s << "Ort" << u"Köln €"_s
        << QByteArray("[Stra\xDF"
                      "e]\r\nName=M\xFCller\r\nOrt=K\xF6ln \x80\r\n")
        << u"Köln €"_s;
    // The key line keeps the key's bytes from the file, not the spelling 'GRÖßE' it was asked
    // with.
    QTest::newRow("Windows-1252 key keeps its bytes") << true
                                                      << QByteArray("[A]\r\nGr\xF6\xDF"
                                                                    "e=1\r\n")
                                                      << Op::Set << "A" << u"GRÖßE"_s << "2"
                                                      << QByteArray("[A]\r\nGr\xF6\xDF"
                                                                    "e=2\r\n")
                                                      << "2";
    QTest::newRow("Windows-1252 new section")
        << true << QByteArray("[A]\r\nx=\xFC\r\n") << Op::Set << u"Müll"_s << "x"
        << "1" << QByteArray("[A]\r\nx=\xFC\r\n[M\xFCll]\r\nx=1\r\n") << "1";
    // When Windows-1252 cannot hold the new text, the whole file is re-encoded as UTF-8, the lines
    // already there included.
    QTest::newRow("Windows-1252 that cannot carry a value becomes UTF-8")
        << true << QByteArray("[A]\r\nx=\xFC\x80\r\n") << Op::Set << "A"
        << "y" << u"Ωmega"_s << QByteArray("[A]\r\nx=\xC3\xBC\xE2\x82\xAC\r\ny=\xCE\xA9mega\r\n")
        << u"Ωmega"_s;
    QTest::newRow("Windows-1252 that cannot carry a section name becomes UTF-8")
        << true << QByteArray("[M\xFCller]\r\nx=1\r\n") << Op::Set << u"Connections\\Связь"_s << "x"
        << "2"
        << QByteArray(
               "[M\xC3\xBCller]\r\nx=1\r\n[Connections\\\xD0\xA1\xD0\xB2\xD1\x8F\xD0\xB7\xD1\x8C]"
               "\r\nx=2\r\n")
        << "2";
    // Characters beyond the Basic Multilingual Plane also switch the file to UTF-8.
    QTest::newRow("an emoji in a Windows-1252 file")
        << true << QByteArray("[\xC4]\r\n") << Op::Set << u"Handy \U0001F600"_s << "x"
        << "1" << QByteArray("[\xC3\x84]\r\n[Handy \xF0\x9F\x98\x80]\r\nx=1\r\n") << "1";
    // A lone surrogate has no encoding of its own and is written as U+FFFD; since names asked for
    // are mapped the same way, the same name finds the section again.
    QTest::newRow("half a character is written as U+FFFD and found again")
        << true << QByteArray() << Op::Set << QString(QChar(0xD83D)) + u"a"_s << "x"
        << "1"
        << QByteArray("[\xEF\xBF\xBD"
                      "a]\r\nx=1\r\n")
        << "1";
    QTest::newRow("replacing a last line without line end writes one")
        << true << QByteArray("[A]\r\nx=1") << Op::Set << "A"
        << "x"
        << "2" << QByteArray("[A]\r\nx=2\r\n") << "2";
    // Removing a section drops its header, its key lines and its blank lines up to the next
    // header, while its comment lines stay behind under the section before.
    QTest::newRow("remove section with its keys and blank lines, its comments stay")
        << true << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n; note\r\n\r\nw=4\r\n[C]\r\nz=3\r\n")
        << Op::RemoveSection << "b"
        << "y" << QString() << QByteArray("[A]\r\nx=1\r\n; note\r\n[C]\r\nz=3\r\n") << "-";
    QTest::newRow("remove the last section")
        << true << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2") << Op::RemoveSection << "B"
        << "y" << QString() << QByteArray("[A]\r\nx=1\r\n") << "-";
    // Unlike reading and setting, removal reaches every section of the name, the later '[a]'
    // included.
    QTest::newRow("remove every duplicate of the section")
        << true << QByteArray("[A]\r\nx=1\r\n[B]\r\n[a]\r\nx=2\r\n") << Op::RemoveSection << "A"
        << "x" << QString() << QByteArray("[B]\r\n") << "-";
    // Removing what is not there still reports success and leaves the bytes as they were; for a
    // missing file, no file is created.
    QTest::newRow("remove a missing section") << true << ab << Op::RemoveSection << "C"
                                              << "x" << QString() << ab << "-";
    QTest::newRow("remove from a missing file") << false << QByteArray() << Op::RemoveSection << "A"
                                                << "x" << QString() << QByteArray() << "-";
    // Removing a key drops its whole line, and the key is matched without case.
    QTest::newRow("remove a key") << true << ab << Op::RemoveKey << "A"
                                  << "X" << QString() << QByteArray("[A]\r\n[B]\r\ny=2\r\n") << "-";
    QTest::newRow("remove a missing key") << true << ab << Op::RemoveKey << "A"
                                          << "y" << QString() << ab << "-";
}

void TestProfileFile::write()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, file);
    QFETCH(Op, op);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);
    QFETCH(QString, readBack);

    if (exists)
        writeBytes(m_path, file);
    bool ok = false;
    switch (op) {
    case Op::Set:
        ok = WriteProfileString(section, key, value, m_path);
        break;
    case Op::RemoveKey:
        ok = WriteProfileString(section, key, std::nullopt, m_path);
        break;
    case Op::RemoveSection:
        ok = RemoveProfileSection(section, m_path);
        break;
    }
    // Every row here expects success, removals that find nothing included.
    QVERIFY(ok);
    // Only setting a value creates a file.
    QCOMPARE(QFile::exists(m_path), exists || op == Op::Set);
    QCOMPARE(readBytes(m_path), expected);
    // Reading back with the same names checks that what was written is found again by the reader's
    // own rules.
    QCOMPARE(ReadProfileString(section, key, "-", m_path), readBack);
}

void TestProfileFile::hostileSectionNames_data()
{
    // Written raw, each of these names would end its header early or start a new line.
    QTest::addColumn<QString>("name");

    QTest::newRow("line break and header") << "evil\r\n[Other]";
    QTest::newRow("closing bracket and key") << "evil]\r\nx=injected";
    QTest::newRow("bracket inside") << "a]b";
    QTest::newRow("lone CR") << "a\rb";
    QTest::newRow("only a line break") << "\r\n";
    QTest::newRow("other controls") << "x\x01\x7f\ty";
}

// Section names come from connection names, which come from outside.
void TestProfileFile::hostileSectionNames()
{
    QFETCH(QString, name);
    const QByteArray original = "[Other]\r\nx=orig\r\n";
    writeBytes(m_path, original);

    // Writing twice checks that the second write finds the section the first one created instead
    // of adding another, so there are still 2 headers and four LFs: header and key line for each
    // section.
    for (const QString value : {"1", "2"}) {
        QVERIFY(WriteProfileString(name, "x", value, m_path));
        const QByteArray bytes = readBytes(m_path);
        QCOMPARE(headerCount(bytes), 2);
        QCOMPARE(bytes.count('\n'), 4);
        QCOMPARE(ReadProfileString(name, "x", "-", m_path), value);
        QCOMPARE(ReadProfileString("Other", "x", "-", m_path), "orig");
    }
    // Removing by the same raw name must find the mapped header and give back the original bytes
    // exactly.
    QVERIFY(RemoveProfileSection(name, m_path));
    QCOMPARE(readBytes(m_path), original);
}

void TestProfileFile::hostileValueStaysOnItsLine()
{
    writeBytes(m_path, "[Other]\r\nx=orig\r\n");
    // CR, LF and control characters in a value each become a blank, so the whole value stays on
    // one line; the trailing blanks are trimmed again when it is read back.
    QVERIFY(WriteProfileString("Mine", "x", "1\r\n[Other]\r\nx=evil\n\x01", m_path));
    QCOMPARE(readBytes(m_path), "[Other]\r\nx=orig\r\n[Mine]\r\nx=1  [Other]  x=evil  \r\n");
    QCOMPARE(ReadProfileString("Other", "x", "-", m_path), "orig");
    QCOMPARE(ReadProfileString("Mine", "x", "-", m_path), "1  [Other]  x=evil");
}

// Keys with '=' or line breaks are written with blanks in their place, as keyLine shows; keys that
// are empty after trimming, or would start with '[' or ';' and so read as a header or comment, are
// refused.
void TestProfileFile::hostileKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("keyLine");

    QTest::newRow("equals sign") << "a=b" << true << QByteArray("a b=1");
    QTest::newRow("line break") << "a\r\nb" << true << QByteArray("a  b=1");
    QTest::newRow("would be a header") << "[Other]" << false << QByteArray();
    QTest::newRow("header after a line break") << "\r\n[Other]\r\nx" << false << QByteArray();
    QTest::newRow("would be a comment") << " ;x" << false << QByteArray();
    QTest::newRow("empty") << "" << false << QByteArray();
    QTest::newRow("blank") << " \t" << false << QByteArray();
}

void TestProfileFile::hostileKeys()
{
    QFETCH(QString, key);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, keyLine);

    const QByteArray original = "[Other]\r\nx=orig\r\n";
    writeBytes(m_path, original);
    // A refused key returns false, silently under init's failOnWarning, and leaves the file byte
    // for byte as it was.
    QCOMPARE(WriteProfileString("Other", key, "1", m_path), accepted);
    QCOMPARE(readBytes(m_path), accepted ? original + keyLine + "\r\n" : original);
    QCOMPARE(ReadProfileString("Other", key, "-", m_path), accepted ? "1" : "-");
}

void TestProfileFile::failedWriteChangesNothing_data()
{
    QTest::addColumn<Failure>("failure");

    QTest::newRow("folder missing") << Failure::MissingFolder;
    QTest::newRow("target is a directory") << Failure::TargetIsDirectory;
    QTest::newRow("no room for a temporary name") << Failure::NoRoomForTemporaryName;
    QTest::newRow("read-only folder") << Failure::ReadOnlyFolder;
    QTest::newRow("read-only file") << Failure::ReadOnlyFile;
}

void TestProfileFile::failedWriteChangesNothing()
{
    QFETCH(Failure, failure);

    const QByteArray original = "[A]\r\nx=1\r\n[B]\r\ny=2\r\n";
    // Each case changes the target path or its folder so that writing cannot work, while the
    // folder itself can still be listed.
    QString path = m_path;
    switch (failure) {
    case Failure::MissingFolder:
        path = m_dir->filePath("missing/Tarifwacht.dll");
        break;
    case Failure::TargetIsDirectory:
        QVERIFY(QDir(m_dir->path()).mkdir("Tarifwacht.dll"));
        break;
    case Failure::NoRoomForTemporaryName:
        // The longest name the file system takes leaves no room for the temporary file's
        // suffix, which makes the write fail even for root.
        path = m_dir->filePath(QString(251, u'T') + ".dll");
        // 251 + 4 = 255 characters; the file exists, so the only thing that cannot happen is
        // making the temporary file beside it.
        writeBytes(path, original);
        break;
    case Failure::ReadOnlyFolder:
        writeBytes(path, original);
        // Without write permission on the folder no temporary file can be created there, while the
        // original stays readable.
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
        // If a probe file can still be created, this user ignores permissions; the probe is
        // removed and write permission restored before skipping, so QTemporaryDir can still delete
        // the folder.
        if (QFile probe(m_dir->filePath("probe")); probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(m_dir->path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("Permissions are not enforced for this user");
        }
        break;
    case Failure::ReadOnlyFile:
        writeBytes(path, original);
        // A file without write permission is left alone also by root, whom the system lets
        // write anything.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        break;
    }
    // Taken after setup, so the original file and its size are in it and any leftover file or
    // changed size shows.
    const QStringList before = folderListing(m_dir->path());

    // All three calls go to the same failing target; none may leave a temporary file behind or
    // change the original.
    const bool set = WriteProfileString("A", "x", "2", path);
    const bool added = WriteProfileString("C", "z", "3", path);
    const bool removed = RemoveProfileSection("B", path);

    // Write permission goes back before any check, because a failing QVERIFY returns at once and
    // the folder could otherwise not be removed.
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!set);
    QVERIFY(!added);
    // Removing from a file that does not exist has nothing to do.
    QCOMPARE(removed, failure == Failure::MissingFolder);
    QCOMPARE(folderListing(m_dir->path()), before);
    // Compared only where a regular file exists; with a missing folder or a directory there is
    // nothing to read.
    if (QFileInfo(path).isFile())
        QCOMPARE(readBytes(path), original);
}

void TestProfileFile::cp1252_data()
{
    // Rows give bytes and the text they stand for; the undefined bytes map to the code points of
    // the same value, so they survive a round trip.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QByteArray("Az09 ;=[]") << "Az09 ;=[]";
    QTest::newRow("Latin-1 range") << QByteArray("\xA0\xC4\xDF\xFC\xFF") << u"\u00A0Äßüÿ"_s;
    QTest::newRow("0x80 to 0x9F") << QByteArray("\x80\x82\x8A\x8C\x8E\x91\x93\x96\x99\x9C\x9F")
                                  << u"€‚ŠŒŽ‘“–™œŸ"_s;
    QTest::newRow("undefined bytes")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << u"\u0081\u008D\u008F\u0090\u009D"_s;
}

void TestProfileFile::cp1252()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    // Each row is checked in both directions.
    QCOMPARE(DecodeCp1252(bytes), text);
    QCOMPARE(EncodeCp1252(text), bytes);
}

void TestProfileFile::sameName_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    // Names match without case and without trailing blanks or tabs, but leading and inner blanks
    // count, and ']' compares as ')' as in written names.
    QTest::newRow("equal") << "Connections\\A"
                           << "Connections\\A" << true;
    QTest::newRow("letter case") << "Connections\\T-Online"
                                 << "CONNECTIONS\\t-online" << true;
    QTest::newRow("case beyond ASCII")
        << u"Connections\\Ärger"_s << u"connections\\ärger"_s << true;
    QTest::newRow("trailing blank") << "Connections\\A "
                                    << "Connections\\A" << true;
    QTest::newRow("trailing tab") << "Connections\\A\t"
                                  << "Connections\\A" << true;
    QTest::newRow("blank inside the name counts") << "Connections\\ A"
                                                  << "Connections\\A" << false;
    QTest::newRow("mapped like written names") << "Connections\\a]b"
                                               << "Connections\\A)B" << true;
    QTest::newRow("different") << "Connections\\A"
                               << "Connections\\B" << false;
}

void TestProfileFile::sameName()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    // Checked both ways round, so the rule must not depend on argument order.
    QCOMPARE(SameProfileName(a, b), same);
    QCOMPARE(SameProfileName(b, a), same);
    // The rule is the file's: a value written under one name is read under the other.
    QVERIFY(WriteProfileString(a, "k", "v", m_path));
    // A name that matches must reach the very value written under the other name; a non-matching
    // one gets the default.
    QCOMPARE(ReadProfileString(b, "k", "-", m_path), same ? "v" : "-");
}

void TestProfileFile::indexOfSameName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    // The prefix is passed separately to IndexOfSameProfileName; the check loop below joins it to
    // each name itself.
    const QStringList plain = {"Arcor", "T-Online", "T-Online 2", "Freenet"};
    QTest::newRow("exact") << plain << "T-Online" << 1;
    QTest::newRow("letter case") << plain << "t-ONLINE" << 1;
    QTest::newRow("none") << plain << "AOL" << -1;
    // Trailing blanks and tabs on either side count as nothing, and so does a trailing CR, as the
    // next row shows.
    QTest::newRow("trailing blanks and tabs of either") << QStringList{"A", "B \t"} << "b\t " << 1;
    QTest::newRow("control characters at the end are blanks")
        << QStringList{"A", "B\r"} << "B" << 1;
    QTest::newRow("a leading blank counts") << QStringList{" B", "B"} << "B" << 1;
    QTest::newRow("mapped like written names") << QStringList{"x", "a)b"} << "A]B" << 1;
    QTest::newRow("first of the same") << QStringList{"x", "a", "A "} << "A" << 1;
    // The empty name matches ' ' at index 1, since the trailing blank is dropped.
    QTest::newRow("empty name and a blank one") << QStringList{"x", " "} << "" << 1;
    QTest::newRow("case beyond ASCII") << QStringList{"Arger", u"ärger"_s} << u"ÄRGER"_s << 1;
    // The Kelvin sign U+212A folds to ASCII 'k', so a non-ASCII name can match an ASCII one; the
    // next row shows other non-ASCII letters do not.
    QTest::newRow("a name that folds onto ASCII")
        << QStringList{"x", "kabel"} << u"\u212Aabel"_s << 1;
    QTest::newRow("outside ASCII against ASCII names") << plain << u"Frëenet"_s << -1;
}

void TestProfileFile::indexOfSameName()
{
    QFETCH(QStringList, names);
    QFETCH(QString, name);
    QFETCH(int, index);
    const QString prefix = "Connections\\";
    // Compared with a plain linear search using SameProfileName on prefix plus name, so the faster
    // lookup must give the same first index, or -1.
    QCOMPARE(IndexOfSameProfileName(names, prefix, name), index);
    // The quick search follows the rule itself.
    int first = -1;
    // The loop stops at the first match, because first is then no longer negative.
    for (int i = 0; i < names.size() && first < 0; ++i)
        first = SameProfileName(prefix + names[i], prefix + name) ? i : -1;
    QCOMPARE(first, index);
}

void TestProfileFile::cp1252Unmappable()
{
    // All 256 byte values must survive decoding and encoding again.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    QCOMPARE(EncodeCp1252(DecodeCp1252(all)), all);
    QCOMPARE(EncodeCp1252(u"aΩ\U0001F600b\u0100"_s), "a??b?");
}

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
