#include "accounting/ProfileParse.h"

#include <QTest>

namespace {

// Everything a lookup relies on: where each header, its name and the lines of its section
// stand, the names listed and the sections they are found in.
QStringList layout(const ProfileParse& profile)
{
    QStringList out;
    const auto line = [](const ProfileLine& l) {
        return QStringLiteral("%1-%2-%3").arg(l.begin).arg(l.end).arg(l.next);
    };
    for (std::size_t s = 0; s < profile.sectionCount(); ++s) {
        QString entry = QStringLiteral("header ") + line(profile.headerLine(s)) + u':';
        for (const ProfileLine& body : profile.bodyLines(s))
            entry += u' ' + line(body);
        out << entry;
    }
    const QStringList names = profile.sectionNames(QString());
    out << QStringLiteral("names ") + names.join(u'|');
    for (const QString& name : names)
        out << name + QStringLiteral(" found in ") +
                   QString::number(qint64(profile.findSection(profile.name(name.trimmed()))));
    return out;
}

} // namespace

// A write changes the kept parse instead of parsing thousands of sections again: the changed
// parse must be the one a fresh parse of the new bytes gives.
class TestProfileParse : public QObject {
    Q_OBJECT

private slots:
    void linesEdited_data();
    void linesEdited();
    void textsReplaced();
};

void TestProfileParse::linesEdited_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("at"); // the edit begins where this first stands
    QTest::addColumn<int>("removed");   // bytes removed there
    QTest::addColumn<QByteArray>("inserted");

    const QByteArray abc = "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[C]\r\nz=3\r\n";
    QTest::newRow("key added before the next header")
        << abc << QByteArray("[C]") << 0 << QByteArray("w=4\r\n");
    QTest::newRow("key removed in the middle") << abc << QByteArray("y=2") << 5 << QByteArray();
    QTest::newRow("key added after a last header without line end")
        << QByteArray("[A]\r\nx=1\r\n[B]") << QByteArray() << 0 << QByteArray("\r\ny=2\r\n");
    QTest::newRow("section added after a last line without line end")
        << QByteArray("[A]\r\nx=1") << QByteArray() << 0 << QByteArray("\r\n[B]\r\ny=2\r\n");
    QTest::newRow("section added to an empty file")
        << QByteArray() << QByteArray() << 0 << QByteArray("[A]\r\nx=1\r\n");
    QTest::newRow("section added in the middle")
        << abc << QByteArray("[B]") << 0 << QByteArray("[N]\r\nn=1\r\n");
    // The header's lone CR and the blank line's LF become one line end.
    QTest::newRow("removal joins CR and LF after a header")
        << QByteArray("[A]\rx=1\n\n[B]\r\ny=2") << QByteArray("x=1") << 4 << QByteArray();
    QTest::newRow("header removed") << abc << QByteArray("[B]") << 5 << QByteArray();
    QTest::newRow("first line after a byte order mark removed")
        << QByteArray("\xEF\xBB\xBFx=0\r\n[A]\r\nx=1\r\n") << QByteArray("x=0") << 5
        << QByteArray();
    QTest::newRow("brackets inside values and indented headers")
        << QByteArray("[A]\r\nx=[1]\r\n \t[B] \r\ny=[2\r\n") << QByteArray(" \t[B]") << 0
        << QByteArray("v=[3]\r\n");
    QTest::newRow("line without = turns a header")
        << QByteArray("[A]\nx=1\nnoise\n[B]\n") << QByteArray("noise") << 0
        << QByteArray("[N]\r\n");
}

void TestProfileParse::linesEdited()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, at);
    QFETCH(int, removed);
    QFETCH(QByteArray, inserted);

    const qsizetype begin = at.isEmpty() ? file.size() : file.indexOf(at);
    QVERIFY(begin >= 0);
    QByteArray after = file;
    after.replace(begin, removed, inserted);

    const ProfileParse old(file);
    layout(old); // the kept names go along where the headers stay
    const ProfileParse changed = old.withLinesEdited({begin, begin + removed, inserted});
    QCOMPARE(changed.bytes(), after);
    QCOMPARE(layout(changed), layout(ProfileParse(after)));
}

void TestProfileParse::textsReplaced()
{
    const QByteArray file = "[A]\r\nx=1\r\n[B]\r\n  y = 2 \r\n;c\r\n[C]\r\nz=3";
    const ProfileParse old(file);
    layout(old);
    std::vector<ProfileEdit> edits;
    const auto replace = [&](const QByteArray& line, const QByteArray& text) {
        const qsizetype begin = file.indexOf(line);
        edits.push_back({begin, begin + line.size(), text});
    };
    replace("x=1", "x=100");
    replace("  y = 2 ", "y=");
    // The last line without a line end gets one.
    replace("z=3", "z=33\r\n");
    const ProfileParse changed = old.withTextsReplaced(edits);
    const QByteArray after = "[A]\r\nx=100\r\n[B]\r\ny=\r\n;c\r\n[C]\r\nz=33\r\n";
    QCOMPARE(changed.bytes(), after);
    QCOMPARE(layout(changed), layout(ProfileParse(after)));
}

QTEST_GUILESS_MAIN(TestProfileParse)
#include "tst_profileparse.moc"
