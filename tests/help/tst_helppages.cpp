// The help pages shipped in help/: well-formed, German, self-contained, and every local link
// reaches a file and an anchor that exist.
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

// Built from the compile-time TW_SOURCE_DIR, so every check reads the help folder of the source
// tree and not an installed copy.
const QString HelpDir = QStringLiteral(TW_SOURCE_DIR "/help");

// One href or src attribute as readPage met it: the element and attribute names, the raw value,
// and the reader's line for failure messages.
struct Link {
    QString element;
    QString attribute;
    QString target;
    qint64 line;
};

// The raw img attributes as text; a missing attribute reads as an empty string, so a page that
// omits width or height fails the size comparison in pages().
struct Picture {
    QString source;
    QString width;
    QString height;
    QString alt;
};

// What one pass of readPage gathers from a page. scripts collects script, iframe and object
// element names and every attribute starting with "on", so an empty list means none of them
// appears.
struct Page {
    QString error; // empty when the page is well-formed
    QString lang;
    QString title;
    QString charset;
    QSet<QString> ids;
    QList<Link> links;
    QList<Picture> pictures;
    QStringList scripts;
};

// Reads the whole file, checks the exact doctype prefix, then walks the bytes as XML, so a page
// must be well-formed like XHTML. An unreadable file returns at once with only error set.
Page readPage(const QString& path)
{
    Page page;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        page.error = QStringLiteral("nicht lesbar");
        return page;
    }
    const QByteArray bytes = file.readAll();
    // The doctype must be followed by a single LF, so a CRLF file fails here. The loop below then
    // never starts, so this message is the one reported.
    if (!bytes.startsWith("<!DOCTYPE html>\n"))
        page.error = QStringLiteral("beginnt nicht mit <!DOCTYPE html>");
    QXmlStreamReader xml(bytes);
    bool inTitle = false;
    while (!xml.atEnd() && page.error.isEmpty()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString();
            const QXmlStreamAttributes attributes = xml.attributes();
            if (name == u"html")
                page.lang = attributes.value(QLatin1String("lang")).toString();
            if (name == u"meta" && attributes.hasAttribute(QLatin1String("charset")))
                page.charset = attributes.value(QLatin1String("charset")).toString();
            // Title text is summed over every character token until the title's end tag, so text
            // split into several tokens still joins up.
            if (name == u"title")
                inTitle = true;
            if (name == u"script" || name == u"iframe" || name == u"object")
                page.scripts << name;
            // Ids from any element go into a set, so a repeated id collapses into one entry and is
            // not reported.
            if (attributes.hasAttribute(QLatin1String("id")))
                page.ids << attributes.value(QLatin1String("id")).toString();
            if (name == u"img")
                page.pictures << Picture{attributes.value(QLatin1String("src")).toString(),
                                         attributes.value(QLatin1String("width")).toString(),
                                         attributes.value(QLatin1String("height")).toString(),
                                         attributes.value(QLatin1String("alt")).toString()};
            for (const QXmlStreamAttribute& attribute : attributes) {
                const QString key = attribute.name().toString();
                if (key.startsWith(u"on"))
                    page.scripts << key;
                // Both attribute names count on every element, so img sources are checked by
                // linksResolve just like anchors.
                if (key == u"href" || key == u"src")
                    page.links << Link{name, key, attribute.value().toString(), xml.lineNumber()};
            }
        } else if (token == QXmlStreamReader::Characters && inTitle) {
            page.title += xml.text();
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"title") {
            inTitle = false;
        }
    }
    // On a parse error the loop has ended, and the message carries the line where the reader
    // stopped.
    if (xml.hasError())
        page.error = QStringLiteral("Zeile %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return page;
}

bool isRemote(const QString& target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return target.startsWith(u"//") || scheme.match(target).hasMatch();
}

// Only .html files directly in the folder, sorted by name, so the data rows keep a stable order.
QStringList pageNames()
{
    return QDir(HelpDir).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

} // namespace

class TestHelpPages : public QObject {
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void linksResolve_data();
    void linksResolve();
    void everyFileIsReachableFromTheIndex();
    void stylesheetLoadsNothing();
    void checkerFindsFaults_data();
    void checkerFindsFaults();
};

// Checking for index.html here fails the run when the folder is empty or misplaced, instead of
// yielding zero rows that all pass.
void TestHelpPages::pages_data()
{
    QTest::addColumn<QString>("name");
    QVERIFY(pageNames().contains(QStringLiteral("index.html")));
    for (const QString& name : pageNames())
        QTest::newRow(qPrintable(name)) << name;
}

void TestHelpPages::pages()
{
    QFETCH(QString, name);
    const Page page = readPage(HelpDir + u'/' + name);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    QCOMPARE(page.lang, QStringLiteral("de"));
    // Compared in lower case, so "UTF-8" passes as well as "utf-8".
    QCOMPARE(page.charset.toLower(), QStringLiteral("utf-8"));
    QVERIFY(!page.title.trimmed().isEmpty());
    QVERIFY2(page.scripts.isEmpty(), qPrintable(page.scripts.join(u' ')));
    for (const Picture& picture : page.pictures) {
        QVERIFY2(!picture.alt.isEmpty(), qPrintable(picture.source));
        // The stated size is the picture's own, so the page does not jump or stretch it.
        const QSize size = QImageReader(HelpDir + u'/' + picture.source).size();
        QVERIFY2(size.isValid(), qPrintable(picture.source));
        // Compared as text: "120" matches a picture 120 pixels wide, but "120px" does not.
        QCOMPARE(picture.width, QString::number(size.width()));
        QCOMPARE(picture.height, QString::number(size.height()));
    }
}

void TestHelpPages::linksResolve_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : pageNames())
        QTest::newRow(qPrintable(name)) << name;
}

// A remote link may only sit on an a element. A local one must name an existing file inside the
// folder, and its fragment an id on that page. Target pages are read once per row and kept in
// targets.
void TestHelpPages::linksResolve()
{
    QFETCH(QString, name);
    const Page page = readPage(HelpDir + u'/' + name);
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    QMap<QString, Page> targets;
    for (const Link& link : page.links) {
        const QString where = QStringLiteral("%1:%2 %3=\"%4\"")
                                  .arg(name)
                                  .arg(link.line)
                                  .arg(link.attribute, link.target);
        if (isRemote(link.target)) {
            // Web links are fine to follow; nothing is loaded from the network.
            QVERIFY2(link.element == u"a", qPrintable(where));
            continue;
        }
        const QUrl url(link.target);
        // An empty path, as in "#top", points into the page itself.
        const QString file = url.path().isEmpty() ? name : url.path();
        // Rejects any path containing "..", even inside a name, and any absolute path, so no link
        // leaves the folder.
        QVERIFY2(!file.contains(u"..") && !file.startsWith(u'/'), qPrintable(where));
        QVERIFY2(QFileInfo(HelpDir + u'/' + file).isFile(), qPrintable(where));
        if (!url.hasFragment())
            continue;
        if (!targets.contains(file))
            targets.insert(file, readPage(HelpDir + u'/' + file));
        QVERIFY2(targets[file].ids.contains(url.fragment()), qPrintable(where));
    }
}

// Breadth-first walk from index.html over local links. Non-HTML targets are recorded but not read,
// and every file in the folder, pictures and stylesheet included, must be reached.
void TestHelpPages::everyFileIsReachableFromTheIndex()
{
    QSet<QString> reached{QStringLiteral("index.html")};
    QStringList queue{QStringLiteral("index.html")};
    while (!queue.isEmpty()) {
        const QString name = queue.takeFirst();
        if (!name.endsWith(u".html"))
            continue;
        for (const Link& link : readPage(HelpDir + u'/' + name).links) {
            // path() drops the fragment, so "a.html#x" and "a.html" reach the same file.
            const QString file = QUrl(link.target).path();
            if (isRemote(link.target) || file.isEmpty() || reached.contains(file))
                continue;
            reached << file;
            queue << file;
        }
    }
    const QStringList files = QDir(HelpDir).entryList(QDir::Files);
    for (const QString& file : files)
        QVERIFY2(reached.contains(file), qPrintable(file + QStringLiteral(" is linked nowhere")));
}

// A plain text search, so "@import" or "url(" fails even inside a CSS comment.
void TestHelpPages::stylesheetLoadsNothing()
{
    QFile file(HelpDir + QStringLiteral("/stil.css"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString css = QString::fromUtf8(file.readAll());
    QVERIFY(!css.contains(QStringLiteral("@import")));
    QVERIFY(!css.contains(QStringLiteral("url(")));
}

// Feeds readPage small made-up pages to show that it catches faults. head is a well-formed start
// with language, charset and title.
void TestHelpPages::checkerFindsFaults_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<int>("links");
    const QByteArray head = "<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\" />"
                            "<title>T</title></head><body>";
    // The link counts although a.html does not exist: readPage only collects links.
    QTest::newRow("fine") << head + "<p><a href=\"a.html#x\">a</a></p></body></html>" << true << 1;
    QTest::newRow("unclosed element")
        << head + "<p><a href=\"a.html\">a</p></body></html>" << false << 0;
    // A bare ampersand breaks the XML parse, although browsers accept it.
    QTest::newRow("bare ampersand") << head + "<p>A & B</p></body></html>" << false << 0;
    QTest::newRow("no doctype") << QByteArray("<html lang=\"de\"></html>") << false << 0;
}

// Writes the bytes to p.html in a temporary folder. The link count is compared only for
// well-formed rows, so the zeros in failing rows are never read.
void TestHelpPages::checkerFindsFaults()
{
    QFETCH(QByteArray, html);
    QFETCH(bool, wellFormed);
    QFETCH(int, links);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("p.html")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(html);
    file.close();
    const Page page = readPage(file.fileName());
    QCOMPARE(page.error.isEmpty(), wellFormed);
    if (wellFormed)
        QCOMPARE(page.links.size(), links);
}

QTEST_GUILESS_MAIN(TestHelpPages)
#include "tst_helppages.moc"
