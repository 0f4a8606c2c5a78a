// Where credentials given for a site may go: its scheme, host and port, at or below its path,
// as a server reads the path.
#include "credentialscope.h"

#include <QtTest>

using com::mossgrove::plumeagent::CredentialScope;

// Each row names a site, a URL and whether credentials for the first may go to the second.
// Doubtful paths are expected to be refused, even where they resolve to an allowed place.
class TestCredentialScope : public QObject
{
    Q_OBJECT

private slots:
    void covers_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("covered");

        const QString jira = QStringLiteral("https://jira.example.com");
        QTest::newRow("the site itself") << jira << jira << true;
        QTest::newRow("below the site") << jira << "https://jira.example.com/a/b.png" << true;
        // Scheme and host are compared without regard to case.
        QTest::newRow("host in capitals") << jira << "https://JIRA.Example.com/a.png" << true;
        QTest::newRow("scheme in capitals") << jira << "HTTPS://jira.example.com/a.png" << true;
        // 443 is the default of https, so writing it out changes nothing.
        QTest::newRow("default port written") << jira << "https://jira.example.com:443/a" << true;
        QTest::newRow("other host") << jira << "https://other.example.com/a.png" << false;
        // The host must match as a whole: the site's name is only the beginning of this one.
        QTest::newRow("host as prefix") << jira << "https://jira.example.com.evil.net/" << false;
        QTest::newRow("other port") << jira << "https://jira.example.com:8443/a" << false;
        QTest::newRow("plain http") << jira << "http://jira.example.com/a" << false;
        // Both sides use port 80 here, so comparing host and port alone would send the credentials
        // unencrypted. The scheme has to decide.
        QTest::newRow("https site on port 80, http on 80")
                << "https://jira.example.com:80" << "http://jira.example.com/a" << false;
        QTest::newRow("https site on port 80, explicit http on 80")
                << "https://jira.example.com:80" << "http://jira.example.com:80/a" << false;
        // The reverse case: https without a port means 443, the very port of the http site.
        QTest::newRow("http site on port 443, https")
                << "http://jira.example.com:443" << "https://jira.example.com/a" << false;
        QTest::newRow("http site on 8080, https on 8080")
                << "http://jira.example.com:8080" << "https://jira.example.com:8080/a" << false;

        // A site with a path covers only that path and what lies below it.
        const QString context = QStringLiteral("https://host/jira");
        QTest::newRow("context path itself") << context << "https://host/jira" << true;
        QTest::newRow("context path with slash") << context << "https://host/jira/" << true;
        QTest::newRow("below the context path") << context << "https://host/jira/i/a.png" << true;
        QTest::newRow("site written with slash")
                << "https://host/jira/" << "https://host/jira/i/a.png" << true;
        // A plain prefix test would accept this; the match must end at a slash or at the end of
        // the path.
        QTest::newRow("beside the context path") << context << "https://host/jiraother/a" << false;
        QTest::newRow("above the context path") << context << "https://host/" << false;
        QTest::newRow("outside the context path") << context << "https://host/other/a" << false;
        // Resolved, this is /other/x, outside the site. The next rows hide the same step behind
        // percent-encoding.
        QTest::newRow("dot dot") << context << "https://host/jira/../other/x" << false;
        QTest::newRow("encoded dot dot") << context << "https://host/jira/%2e%2e/other/y" << false;
        QTest::newRow("encoded dot dot in capitals")
                << context << "https://host/jira/%2E%2E/other/y" << false;
        // Some servers cut off the parameter after ";" and then read the segment as "..".
        QTest::newRow("dot dot with parameter") << context << "https://host/jira/..;/other" << false;
        // A server that decodes %2f before splitting sees "../other/x".
        QTest::newRow("dot dot behind encoded slash")
                << context << "https://host/jira/..%2fother/x" << false;
        // %5c is a backslash, which some servers treat as a slash: a\..\..\other then leaves
        // /jira.
        QTest::newRow("dot dot behind backslash")
                << context << "https://host/jira/a%5c..%5c..%5cother" << false;
        QTest::newRow("single dot") << context << "https://host/jira/./a.png" << false;
        // This would resolve to /jira/b.png, yet dot segments are refused without working out
        // where they lead.
        QTest::newRow("dot dot staying inside")
                << context << "https://host/jira/a/../b.png" << false;
        // Only a whole segment of dots is a step; dots inside a name are harmless to the match.
        QTest::newRow("dots in a name") << context << "https://host/jira/a..b/c.png" << true;
        QTest::newRow("encoded name") << context << "https://host/jira/a%20b.png" << true;

        QTest::newRow("a file") << jira << "file:///etc/passwd" << false;
        // An empty site covers nothing, rather than everything.
        QTest::newRow("no site") << "" << "https://jira.example.com/a" << false;
        QTest::newRow("site that is not of the web")
                << "ftp://jira.example.com" << "ftp://jira.example.com/a" << false;
        QTest::newRow("site without host") << "https:///jira" << "https:///jira/a" << false;
        // A site whose own path has a dot segment covers nothing, not even /x, to which it would
        // resolve.
        QTest::newRow("site path stepping up")
                << "https://host/jira/../x" << "https://host/x/a" << false;
    }

    void covers()
    {
        QFETCH(QString, site);
        QFETCH(QString, url);
        QFETCH(bool, covered);
        QCOMPARE(CredentialScope(QUrl(site)).covers(QUrl(url)), covered);
    }

    // originOf keeps scheme, host and port of a full URL and widens the scope to all its paths.
    void originCoversTheWholeOrigin_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("covered");

        // Path, query and fragment of the first URL no longer limit the scope.
        QTest::newRow("other path") << "https://h/a/b?q=1#f" << "https://h/c/d" << true;
        // User name and password take no part in the comparison, and a URL without a path counts
        // as the root.
        QTest::newRow("root") << "https://u:p@h/a" << "https://h" << true;
        QTest::newRow("other port") << "https://h/a" << "https://h:444/a" << false;
        QTest::newRow("other scheme, same port") << "https://h:80/a" << "http://h:80/a" << false;
        // Even with all paths covered, a path with dot segments is still refused.
        QTest::newRow("dot dot") << "https://h/a" << "https://h/a/%2e%2e/b" << false;
    }

    void originCoversTheWholeOrigin()
    {
        QFETCH(QString, first);
        QFETCH(QString, url);
        QFETCH(bool, covered);
        QCOMPARE(CredentialScope::originOf(QUrl(first)).covers(QUrl(url)), covered);
    }
};

QTEST_GUILESS_MAIN(TestCredentialScope)
#include "tst_credentialscope.moc"
