// The whole IconType table, read from the singleton's properties in declaration order: what
// FontAwesome 4.7.0's published map gives for the glyphs U+F000 to U+F23A.
#include "sarvoapplication.h"

#include <QGuiApplication>
#include <QHash>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <iterator>
#include <utility>

// Checks the IconType singleton from three sides: which names it has and in what order, which
// single character selected names hold, and how the names spread over the glyphs. initTestCase
// runs first and fills the shared state, the singleton pointer and the list of its property names;
// the test functions only read it, so each can also run alone. Functions ending in _data supply
// rows, and Qt Test runs the function of the same name without the suffix once per row. Exact code
// points are compared just for the listed names, while table() holds every name to a form, a range
// and overall counts.
class TestIconTypeTable : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order of declaration, so the application, which was handed
    // a pointer to this engine, goes before the engine does. Keep the two in this order.
    QQmlEngine m_engine;
    SarvoApplication m_application;
    // Set once in initTestCase and null until then. A failure there makes Qt Test skip the test
    // functions, which is why they use the pointer without checking it.
    QObject *m_iconType = nullptr;
    // Property names in meta-object order. The order matters as much as the content:
    // everyNameOfTheModule, table and orderOfPublishedNames all depend on positions in this list.
    QStringList m_names;

private slots:
    void initTestCase()
    {
        m_application.setPreservePlatformFonts(true);
        m_application.initialize(&m_engine);
        QQmlComponent component(&m_engine);
        // A singleton cannot be instantiated through a component, so a small holder object refers
        // to it by type name, which QML evaluates to the singleton instance. The document comes
        // from the string; the URL only serves as its base address and in error messages.
        component.setData(
            "import QtQml\nimport Sarvo 4.0\nQtObject { property var icons: IconType }",
            QUrl("qrc:/tst_icontypetable/Holder.qml"));
        QObject *holder = component.create();
        QVERIFY2(holder, qPrintable(component.errorString()));
        // create() hands ownership to the caller. With the test as parent, the holder stays alive
        // after this function returns and is deleted along with the test object.
        holder->setParent(this);
        m_iconType = holder->property("icons").value<QObject *>();
        // Catches a holder that was created but whose property did not yield an object; the next
        // line would otherwise dereference null.
        QVERIFY(m_iconType);
        const QMetaObject *meta = m_iconType->metaObject();
        // Starting at propertyOffset() leaves out what the type inherits, such as objectName from
        // QObject. Starting at 0 would put those names in front and break the count, the first
        // name and the list comparison.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            m_names.append(QString::fromLatin1(meta->property(i).name()));
    }

    // The names the module offers, in table order, and no other.
    void everyNameOfTheModule()
    {
        static const char *const names[] = {
            "adjust", "adn", "aligncenter", "alignjustify", "alignleft", "alignright", "ambulance",
            "anchor", "android", "angellist", "angledoubledown", "angledoubleleft",
            "angledoubleright", "angledoubleup", "angledown", "angleleft", "angleright", "angleup",
            "apple", "archive", "areachart", "arrowcircledown", "arrowcircleleft",
            "arrowcircleodown", "arrowcircleoleft", "arrowcircleoright", "arrowcircleoup",
            "arrowcircleright", "arrowcircleup", "arrowdown", "arrowleft", "arrowright", "arrowup",
            "arrows", "arrowsalt", "arrowsh", "arrowsv", "asterisk", "at", "automobile", "backward",
            "ban", "bank", "barchart", "barcharto", "barcode", "bars", "bed", "beer", "behance",
            "behancesquare", "bell", "bello", "bellslash", "bellslasho", "bicycle", "binoculars",
            "birthdaycake", "bitbucket", "bitbucketsquare", "bitcoin", "bold", "bolt", "bomb",
            "book", "bookmark", "bookmarko", "briefcase", "btc", "bug", "building", "buildingo",
            "bullhorn", "bullseye", "bus", "buysellads", "cab", "calculator", "calendar",
            "calendaro", "camera", "cameraretro", "car", "caretdown", "caretleft", "caretright",
            "caretsquareodown", "caretsquareoleft", "caretsquareoright", "caretsquareoup",
            "caretup", "cartarrowdown", "cartplus", "cc", "ccamex", "ccdiscover", "ccmastercard",
            "ccpaypal", "ccstripe", "ccvisa", "certificate", "chain", "chainbroken", "check",
            "checkcircle", "checkcircleo", "checksquare", "checksquareo", "chevroncircledown",
            "chevroncircleleft", "chevroncircleright", "chevroncircleup", "chevrondown",
            "chevronleft", "chevronright", "chevronup", "child", "circle", "circleo",
            "circleonotch", "circlethin", "clipboard", "clocko", "close", "cloud", "clouddownload",
            "cloudupload", "cny", "code", "codefork", "codepen", "coffee", "cog", "cogs", "columns",
            "comment", "commento", "comments", "commentso", "compass", "compress", "connectdevelop",
            "copy", "copyright", "creditcard", "crop", "crosshairs", "css3", "cube", "cubes", "cut",
            "cutlery", "dashboard", "dashcube", "database", "dedent", "delicious", "desktop",
            "deviantart", "diamond", "digg", "dollar", "dotcircleo", "download", "dribbble",
            "dropbox", "drupal", "edit", "eject", "ellipsish", "ellipsisv", "empire", "envelope",
            "envelopeo", "envelopesquare", "eraser", "eur", "euro", "exchange", "exclamation",
            "exclamationcircle", "exclamationtriangle", "expand", "externallink",
            "externallinksquare", "eye", "eyeslash", "eyedropper", "facebook", "facebookf",
            "facebookofficial", "facebooksquare", "fastbackward", "fastforward", "fax", "female",
            "fighterjet", "file", "filearchiveo", "fileaudioo", "filecodeo", "fileexcelo",
            "fileimageo", "filemovieo", "fileo", "filepdfo", "filephotoo", "filepictureo",
            "filepowerpointo", "filesoundo", "filetext", "filetexto", "filevideoo", "filewordo",
            "filezipo", "fileso", "film", "filter", "fire", "fireextinguisher", "flag",
            "flagcheckered", "flago", "flash", "flask", "flickr", "floppyo", "folder", "foldero",
            "folderopen", "folderopeno", "font", "forumbee", "forward", "foursquare", "frowno",
            "futbolo", "gamepad", "gavel", "gbp", "ge", "gear", "gears", "genderless", "gift",
            "git", "gitsquare", "github", "githubalt", "githubsquare", "gittip", "glass", "globe",
            "google", "googleplus", "googleplussquare", "googlewallet", "graduationcap", "gratipay",
            "group", "hsquare", "hackernews", "handodown", "handoleft", "handoright", "handoup",
            "hddo", "header", "headphones", "heart", "hearto", "heartbeat", "history", "home",
            "hospitalo", "hotel", "html5", "ils", "image", "inbox", "indent", "info", "infocircle",
            "inr", "instagram", "institution", "ioxhost", "italic", "joomla", "jpy", "jsfiddle",
            "key", "keyboardo", "krw", "language", "laptop", "lastfm", "lastfmsquare", "leaf",
            "leanpub", "legal", "lemono", "leveldown", "levelup", "lifebouy", "lifebuoy",
            "lifering", "lifesaver", "lightbulbo", "linechart", "link", "linkedin",
            "linkedinsquare", "linux", "list", "listalt", "listol", "listul", "locationarrow",
            "lock", "longarrowdown", "longarrowleft", "longarrowright", "longarrowup", "magic",
            "magnet", "mailforward", "mailreply", "mailreplyall", "male", "mapmarker", "mars",
            "marsdouble", "marsstroke", "marsstrokeh", "marsstrokev", "maxcdn", "meanpath",
            "medium", "medkit", "meho", "mercury", "microphone", "microphoneslash", "minus",
            "minuscircle", "minussquare", "minussquareo", "mobile", "mobilephone", "money", "moono",
            "mortarboard", "motorcycle", "music", "navicon", "neuter", "newspapero", "openid",
            "outdent", "pagelines", "paintbrush", "paperplane", "paperplaneo", "paperclip",
            "paragraph", "paste", "pause", "paw", "paypal", "pencil", "pencilsquare",
            "pencilsquareo", "phone", "phonesquare", "photo", "pictureo", "piechart", "piedpiper",
            "piedpiperalt", "pinterest", "pinterestp", "pinterestsquare", "plane", "play",
            "playcircle", "playcircleo", "plug", "plus", "pluscircle", "plussquare", "plussquareo",
            "poweroff", "print_", "puzzlepiece", "qq", "qrcode", "question", "questioncircle",
            "quoteleft", "quoteright", "ra", "random", "rebel", "recycle", "reddit", "redditsquare",
            "refresh", "remove", "renren", "reorder", "repeat", "reply", "replyall", "retweet",
            "rmb", "road", "rocket", "rotateleft", "rotateright", "rouble", "rss", "rsssquare",
            "rub", "ruble", "rupee", "save", "scissors", "search", "searchminus", "searchplus",
            "sellsy", "send", "sendo", "server", "share", "sharealt", "sharealtsquare",
            "sharesquare", "sharesquareo", "shekel", "sheqel", "shield", "ship", "shirtsinbulk",
            "shoppingcart", "signin", "signout", "signal", "simplybuilt", "sitemap", "skyatlas",
            "skype", "slack", "sliders", "slideshare", "smileo", "soccerballo", "sort",
            "sortalphaasc", "sortalphadesc", "sortamountasc", "sortamountdesc", "sortasc",
            "sortdesc", "sortdown", "sortnumericasc", "sortnumericdesc", "sortup", "soundcloud",
            "spaceshuttle", "spinner", "spoon", "spotify", "square", "squareo", "stackexchange",
            "stackoverflow", "star", "starhalf", "starhalfempty", "starhalffull", "starhalfo",
            "staro", "steam", "steamsquare", "stepbackward", "stepforward", "stethoscope", "stop",
            "streetview", "strikethrough", "stumbleupon", "stumbleuponcircle", "subscript",
            "subway", "suitcase", "suno", "superscript", "support", "table", "tablet", "tachometer",
            "tag", "tags", "tasks", "taxi", "tencentweibo", "terminal", "textheight", "textwidth",
            "th", "thlarge", "thlist", "thumbtack", "thumbsdown", "thumbsodown", "thumbsoup",
            "thumbsup", "ticket", "times", "timescircle", "timescircleo", "tint", "toggledown",
            "toggleleft", "toggleoff", "toggleon", "toggleright", "toggleup", "train",
            "transgender", "transgenderalt", "trash", "trasho", "tree", "trello", "trophy", "truck",
            "try_", "tty", "tumblr", "tumblrsquare", "turkishlira", "twitch", "twitter",
            "twittersquare", "umbrella", "underline", "undo", "university", "unlink", "unlock",
            "unlockalt", "unsorted", "upload", "usd", "user", "usermd", "userplus", "usersecret",
            "usertimes", "users", "venus", "venusdouble", "venusmars", "viacoin", "videocamera",
            "vimeosquare", "vine", "vk", "volumedown", "volumeoff", "volumeup", "warning", "wechat",
            "weibo", "weixin", "whatsapp", "wheelchair", "wifi", "windows", "won", "wordpress",
            "wrench", "xing", "xingsquare", "yahoo", "yelp", "yen", "youtube", "youtubeplay",
            "youtubesquare"
        };
        // Guards the literal list itself, so a name dropped or added by mistake here is reported
        // as a wrong count before any comparison with the module. table() expects the same 593 of
        // the module's own list, so a deliberate change has to touch both.
        QCOMPARE(int(std::size(names)), 593);
        QStringList expected;
        for (const char *name : names)
            expected.append(QString::fromLatin1(name));
        const QSet<QString> offered(m_names.cbegin(), m_names.cend());
        const QSet<QString> listed(expected.cbegin(), expected.cend());
        // The first difference finds names the module has beyond the list, the second finds listed
        // names it lacks. subtract() changes the set it is called on, hence the temporary copies
        // of the two constant sets.
        QCOMPARE(QStringList(QSet<QString>(offered).subtract(listed).values()), QStringList());
        QCOMPARE(QStringList(QSet<QString>(listed).subtract(offered).values()), QStringList());
        // Sets lose order and repetition, so equal sets are not enough: this comparison also fails
        // when two names are swapped or one occurs twice.
        QCOMPARE(m_names, expected);
    }

    // The rows include names that share a glyph, such as close, remove and times at 0xF00D, and
    // medium at 0xF23A, the upper end of the range table() accepts.
    void codePoints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        const std::pair<const char *, int> rows[] = {
            { "adjust", 0xF042 },     { "youtubesquare", 0xF166 }, { "medium", 0xF23A },
            { "search", 0xF002 },     { "heart", 0xF004 },         { "star", 0xF005 },
            { "staro", 0xF006 },      { "check", 0xF00C },         { "clocko", 0xF017 },
            { "timescircle", 0xF057 }, { "eye", 0xF06E },          { "eyeslash", 0xF070 },
            { "angleleft", 0xF104 },  { "circleo", 0xF10C },       { "ellipsisv", 0xF142 },
            { "apple", 0xF179 },      { "windows", 0xF17A },       { "android", 0xF17B },
            { "linux", 0xF17C },      { "print_", 0xF02F },        { "try_", 0xF195 },
            { "turkishlira", 0xF195 }, { "close", 0xF00D },        { "remove", 0xF00D },
            { "times", 0xF00D },      { "navicon", 0xF0C9 },       { "support", 0xF1CD },
            // The glyphs these names had before later maps moved them.
            { "piedpiper", 0xF1A7 },  { "piedpiperalt", 0xF1A8 },  { "genderless", 0xF1DB },
            { "circlethin", 0xF1DB },
        };
        // The name serves twice, as the row's label in the test output and as the value of the
        // first column. Values must be streamed in the order and with the types of the columns
        // added above.
        for (const auto &row : rows)
            QTest::newRow(row.first) << QString::fromLatin1(row.first) << row.second;
    }

    void codePoints()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        const QString value = m_iconType->property(name.toLatin1()).toString();
        // An unknown property gives an invalid variant and so an empty string, which fails here
        // before at(0) could read past its end. One UTF-16 unit is enough for each glyph, because
        // the code points lie below 0x10000.
        QCOMPARE(value.size(), 1);
        QCOMPARE(int(value.at(0).unicode()), code);
    }

    void table()
    {
        // Comes first so that first() and last() are not called on an empty list.
        QCOMPARE(m_names.size(), 593);
        QCOMPARE(m_names.first(), QStringLiteral("adjust"));
        QCOMPARE(m_names.last(), QStringLiteral("youtubesquare"));

        // A lower-case letter, then lower-case letters or digits, then at most one underscore at
        // the end: css3 and print_ pass, while arrow-up or arrowUp would not.
        const QRegularExpression form(QStringLiteral("^[a-z][a-z0-9]*_?$"));
        QHash<int, int> namesPerGlyph;
        for (const QString &name : std::as_const(m_names)) {
            QVERIFY2(form.match(name).hasMatch(), qPrintable(name));
            const QString value = m_iconType->property(name.toLatin1()).toString();
            QCOMPARE(value.size(), 1);
            const int code = value.at(0).unicode();
            QVERIFY2(code >= 0xF000 && code <= 0xF23A, qPrintable(name));
            // operator[] inserts a zero for a code not seen before, so the first name of a glyph
            // brings its count to 1.
            ++namesPerGlyph[code];
        }
        // The range 0xF000 to 0xF23A spans 571 code points, so 52 of them have no name in the
        // table. The 593 names exceed the 519 glyphs by 74, which are the additional names of
        // shared glyphs.
        QCOMPARE(namesPerGlyph.size(), 519);
        int shared = 0;
        int most = 0;
        for (int count : std::as_const(namesPerGlyph)) {
            // Counts glyphs, not names: 0xF00D with close, remove and times adds 1 to shared, and
            // raises most to at least 3.
            shared += count > 1 ? 1 : 0;
            most = std::max(most, count);
        }
        QCOMPARE(shared, 61);
        QCOMPARE(most, 5);
    }

    // Each pair sorts one way with the hyphen and the other way without it. In arrow-up the hyphen
    // sorts before the s of arrows, so arrowup comes first; comparing arrowup with arrows directly
    // would put arrows first, as s precedes u.
    void orderOfPublishedNames_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("arrow-up, arrows") << "arrowup"
                                          << "arrows";
        QTest::newRow("eye-slash, eyedropper") << "eyeslash"
                                               << "eyedropper";
        QTest::newRow("paper-plane, paperclip") << "paperplane"
                                                << "paperclip";
    }

    void orderOfPublishedNames()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        // indexOf() returns -1 for a missing name, which would count as smaller than any real
        // position and let the order check pass. A missing second name needs no such guard, since
        // no index is below -1.
        QVERIFY(m_names.contains(before));
        QVERIFY(m_names.indexOf(before) < m_names.indexOf(after));
    }

    void namesOfThePublishedMap_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("present");
        // 4.7.0 publishes these later aliases for glyphs of the range; the table has none.
        QTest::newRow("feed") << "feed" << false;
        QTest::newRow("intersex") << "intersex" << false;
        QTest::newRow("resistance") << "resistance" << false;
        QTest::newRow("ycsquare") << "ycsquare" << false;
        QTest::newRow("ycombinatorsquare") << "ycombinatorsquare" << false;
        // U+F1A7 is pied-piper-pp there; pied-piper, moved to U+F2AE, keeps U+F1A7.
        QTest::newRow("piedpiperpp") << "piedpiperpp" << false;
        QTest::newRow("piedpiper") << "piedpiper" << true;
        // The table carries these two with a trailing underscore, as print_ and try_, so the plain
        // spellings must be absent.
        QTest::newRow("print") << "print" << false;
        QTest::newRow("try") << "try" << false;
        QTest::newRow("addressbook") << "addressbook" << false;
    }

    void namesOfThePublishedMap()
    {
        QFETCH(QString, name);
        QFETCH(bool, present);
        // contains() compares whole names and is case-sensitive, so print_ in the list does not
        // count as print.
        QCOMPARE(m_names.contains(name), present);
    }
};

int main(int argc, char **argv)
{
    // Has to exist before the test object, whose construction already creates the QML engine, and
    // is destroyed after it.
    QGuiApplication app(argc, argv);
    TestIconTypeTable test;
    // Returns the number of failed tests, or another non-zero value on an error, so the process
    // exits with 0 only when nothing failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_icontypetable.moc"
