#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class QTcpSocket;

// A Jira of our own for the application's tests: an HTTP/1.1 server on 127.0.0.1 (port 0)
// that answers in the wire format of Jira's REST API version 2 and of Jira Cloud's OAuth 2.0
// authorisation, token and accessible-resources endpoints. It keeps users, issues, worklogs,
// filters and cloud sites in memory, records every request it receives and can be told to
// fail: an HTTP status with a body, malformed JSON, or a delay before answering.
//
// Routes (each also under "/ex/jira/<cloud id>" for the cloud gateway):
//   GET    /rest/api/2/myself
//   GET    /rest/api/2/worklog/updated?since=MS      GET /rest/api/2/worklog/deleted?since=MS
//   POST   /rest/api/2/worklog/list {"ids": [...]}
//   POST   /rest/api/2/issue/ID/worklog              PUT|DELETE /rest/api/2/issue/ID/worklog/WID
//   POST   /rest/api/2/search {"jql": ...}           GET /rest/api/2/issue/picker?query=
//   GET    /rest/api/2/filter/favourite
//   GET    /rest/api/2/issue/ID/worklog?startedAfter=MS&startedBefore=MS
//   GET    /authorize?...   POST /oauth/token   GET /oauth/token/accessible-resources
//
// In strict mode (the default) it refuses what Jira refuses, as Jira's API description says:
// worklog/list with no ids, more than 1000 or ids that are not integers, a malformed worklog
// body, unknown issues and worklogs; a search answers a page at a time (startAt, maxResults);
// an unknown or expired bearer token gets the gateway's 401 body; a 429 carries Retry-After.
class FakeJira : public QTcpServer
{
    Q_OBJECT
    Q_PROPERTY(QString baseUrl READ baseUrl CONSTANT)
    Q_PROPERTY(int pageSize READ pageSize WRITE setPageSize)
    Q_PROPERTY(QString clientId MEMBER m_clientId)
    Q_PROPERTY(QString clientSecret MEMBER m_clientSecret)
    Q_PROPERTY(QString redirectUri MEMBER m_redirectUri)
    Q_PROPERTY(int tokenLifetime MEMBER m_tokenLifetime)
    // A Jira Server installed under a context path ("/jira"): its REST API answers only there.
    Q_PROPERTY(QString contextPath MEMBER m_contextPath)
    Q_PROPERTY(bool strict MEMBER m_strict)
    // The most issues a search answers at once in strict mode, whatever is asked for.
    Q_PROPERTY(int searchPageLimit MEMBER m_searchPageLimit)
    // Worklog properties given on create or update are kept and answered under
    // "expand=properties", as Jira does; false stands for a Jira that drops them.
    Q_PROPERTY(bool keepsWorklogProperties MEMBER m_keepsWorklogProperties)
    // While not 0, every profile request (/myself) is answered with this status, whatever
    // else happens: a Jira whose user directory fails while the rest works.
    Q_PROPERTY(int profileFailure MEMBER m_profileFailure)
    // As a Jira Server does: after this many refused basic sign-ins of a user in a row (0:
    // never) it asks for a CAPTCHA, and answers every basic request of that user with 403,
    // the right password included, until `clearCaptcha()` (a sign-in on the web page).
    Q_PROPERTY(int captchaAfter MEMBER m_captchaAfter)

public:
    explicit FakeJira(QObject *parent = nullptr);
    ~FakeJira() override;

    Q_INVOKABLE bool start();
    QString baseUrl() const;
    int pageSize() const { return m_pageSize; }
    void setPageSize(int size) { m_pageSize = qMax(1, size); }

    // Users: basic authentication accepts these; the first is "myself" unless another
    // user signs in. A user map holds "name", "password" and optionally "accountId",
    // "displayName", "key" and "emailAddress".
    Q_INVOKABLE void addUser(const QVariantMap &user);
    // The user changes the password (in Jira's web page, say).
    Q_INVOKABLE void setPassword(const QString &name, const QString &password);
    Q_INVOKABLE void clearCaptcha(const QString &name) { m_refusedSignIns.remove(name); }
    // As Jira checks per project: while forbidden, the signed-in user may not log, change or
    // delete work on the issue. Those requests are answered 403 with Jira's error body; the
    // sign-in itself holds (a Jira Server's answer says so: "X-Seraph-LoginReason: OK").
    Q_INVOKABLE void forbidWorklogs(const QString &issueId, bool forbidden = true);

    // Issues: a map with "id", "key", "summary" and optionally "status", "statusColor",
    // "issueType" (icon URL) and "description"; answered as Jira issue objects.
    Q_INVOKABLE void addIssue(const QVariantMap &issue);
    Q_INVOKABLE QVariantMap issue(const QString &id) const;

    // Worklogs: "issueId", "author" (user name), "started", "timeSpentSeconds", "comment";
    // returns the new id. Changed and removed as if through the REST API.
    Q_INVOKABLE QString addWorklog(const QVariantMap &worklog);
    Q_INVOKABLE void removeWorklog(const QString &id);
    Q_INVOKABLE QVariantMap worklog(const QString &id) const;
    Q_INVOKABLE int worklogCount() const { return m_worklogs.size(); }

    Q_INVOKABLE void addFilter(const QString &name, const QString &jql);
    // What a JQL query that is neither "id in (...)" nor "key in (...)" finds.
    Q_INVOKABLE void setJqlResult(const QString &jql, const QStringList &issueIds);

    // Cloud: sites listed as accessible resources ("id", "name", "url", "avatarUrl").
    Q_INVOKABLE void addSite(const QVariantMap &site);
    // The code the authorisation endpoint hands out for the given user.
    Q_INVOKABLE QString issueAuthorizationCode(const QString &userName);
    // Every access token given out so far stops working (answers 401).
    Q_INVOKABLE void expireAccessTokens();
    Q_INVOKABLE void revokeRefreshTokens();
    Q_INVOKABLE QString lastAccessToken() const { return m_lastAccessToken; }
    Q_INVOKABLE QString lastRefreshToken() const { return m_lastRefreshToken; }
    // How many answers with this HTTP status were sent (401s of refused tokens, say).
    Q_INVOKABLE int answersWithStatus(int status) const { return m_answerCounts.value(status); }

    // Failures for the next `times` requests whose path contains `pathPart` (and whose
    // method is `method`, unless empty), after `skip` such requests were answered normally.
    Q_INVOKABLE void failNext(const QString &method, const QString &pathPart, int status,
                              const QVariant &body = QVariant(), int times = 1, int skip = 0);
    Q_INVOKABLE void malformNext(const QString &method, const QString &pathPart,
                                 int status = 200, int times = 1);
    // An HTML page instead of Jira's answer, as a web server or portal at the address gives.
    Q_INVOKABLE void answerNextWithPage(const QString &method, const QString &pathPart,
                                        int status = 200);
    // The next `times` matching requests: the connection closes without an answer, before the
    // request is carried out or (`afterWork`) after it.
    Q_INVOKABLE void dropNext(const QString &method, const QString &pathPart, bool afterWork,
                              int times = 1);
    // The next matching request is carried out and answered with a Content-Length of 2 GB and
    // a short body, then the connection closes.
    Q_INVOKABLE void truncateNext(const QString &method, const QString &pathPart);
    // The next matching request gets `body` as an HTML page with `status`.
    Q_INVOKABLE void htmlNext(const QString &method, const QString &pathPart, int status,
                              const QString &body);
    // A late save: the next `times` matching requests see their connection closed at once,
    // without an answer, and are carried out later: after `delayMs`, or (-1) when
    // `carryOutLateSaves()` is called, as the user they came from (an access token spent since
    // does not undo them). Jira behind a proxy that gave up does that.
    Q_INVOKABLE void saveLateNext(const QString &method, const QString &pathPart,
                                  int delayMs = -1, int times = 1);
    // Carries out the late saves still waiting; returns how many there were.
    Q_INVOKABLE int carryOutLateSaves();
    // The late saves not carried out yet (those on a timer included).
    Q_INVOKABLE int lateSavesWaiting() const { return int(m_lateSaves.size()) + m_lateTimed; }

    // Faults at random on the REST API (never on the OAuth endpoints), drawn from `seed`: with
    // probability `percent` a request gets one of 500, 503, 429, a dropped connection (before
    // or after the work), an answer `slowMs` late (after the work), or a 401 that spends every
    // access token (a cloud client must refresh it). At most `maxBurst` faults in a row.
    // Without `dropsAfterWork` no connection closes after the work was done. With `lateSaves`
    // a creation of a worklog may also be saved late: its connection closes at once and the
    // worklog is made 2 x `slowMs` later. With `permissionRefusals` a creation, change or
    // deletion of a worklog may be refused as a permission of the issue's project refuses it
    // (403, Jira's error body): only a write not received before (a creation by its mark, a
    // change by its values), and every time it is received again, as a permission holds;
    // never the deletion of a copy a resent or late creation made (the application removes
    // those on its own, and Jira refusing that would leave a second worklog it can only tell
    // of).
    Q_INVOKABLE void startChaos(quint32 seed, int percent, int slowMs, int maxBurst = 2,
                                bool tokenFaults = false, bool dropsAfterWork = true,
                                bool lateSaves = false, bool permissionRefusals = false);
    Q_INVOKABLE void stopChaos();
    // How many of each fault were given: "500", "503", "429", "dropBefore", "dropAfter",
    // "slow", "401", "late", "403" (writes refused, each counted once).
    Q_INVOKABLE QVariantMap chaosCounts() const { return m_chaosCounts; }
    // The worklogs as Jira holds them (Jira worklog objects).
    Q_INVOKABLE QVariantList worklogs() const;
    // Every worklog created through the REST API, also those deleted since: maps with "id",
    // "issueId", "comment", "started" and "timeSpentSeconds" as first created, "late"
    // true for one saved after its client was given no answer, and "afterRequest": how many
    // requests had been received by then.
    Q_INVOKABLE QVariantList createdWorklogs() const { return m_created; }

    // Answers to requests whose path contains `pathPart` wait this long (0 removes it).
    Q_INVOKABLE void setDelay(const QString &pathPart, int milliseconds);
    // Requests whose path contains `pathPart` get no answer until released.
    Q_INVOKABLE void holdRequests(const QString &pathPart);
    // Requests whose path contains `pathPart` are carried out at once, and their answers, as
    // they were then, wait until released (held like those above).
    Q_INVOKABLE void holdAnswers(const QString &pathPart);
    Q_INVOKABLE void releaseHeldRequests();
    // Answers the request held last and keeps holding the others.
    Q_INVOKABLE void releaseNewestHeldRequest();
    Q_INVOKABLE int heldCount() const { return m_held.size(); }

    // What was received: maps with "method", "path", "query" (map), "rawQuery",
    // "headers" (lower-case names), "body" (text), "json" (parsed body, if any), "at" (when,
    // ms since the epoch) and "fault" (the random fault it was given, if any).
    Q_INVOKABLE QVariantList requests() const { return m_requests; }
    Q_INVOKABLE QVariantList requestsTo(const QString &method, const QString &pathPart) const;
    Q_INVOKABLE int count() const { return m_requests.size(); }
    Q_INVOKABLE void clearRequests();

signals:
    void requestReceived(const QVariantMap &request);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    // How an answer leaves: whole, not at all, or with a length it does not have.
    enum class Delivery { Whole, DropBeforeWork, DropAfterWork, Truncated };
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json;charset=UTF-8";
        QList<QPair<QByteArray, QByteArray>> headers;
        Delivery delivery = Delivery::Whole;
        int delayMs = 0;
    };
    static Answer picture(const QString &path);
    struct Failure
    {
        QString method;
        QString pathPart;
        int status = 500;
        QByteArray body;
        bool malformed = false;
        QByteArray contentType;
        Delivery delivery = Delivery::Whole;
        int times = 1;
        int skip = 0;
    };
    struct Held
    {
        QPointer<QTcpSocket> socket;
        QVariantMap request;
        // The answer given at arrival, for a request carried out before it was held.
        std::optional<Answer> answer;
    };

    void readFrom(QTcpSocket *socket);
    void dispatch(QTcpSocket *socket, const QVariantMap &request);
    void send(QTcpSocket *socket, const Answer &answer);
    Answer route(const QVariantMap &request);
    Answer routeRest(const QVariantMap &request, const QString &path, const QJsonObject &user);
    Answer oauthToken(const QVariantMap &request);
    Answer accessibleResources(const QVariantMap &request);
    Answer authorize(const QVariantMap &request);
    // As an OAuth 2.0 server must: a code handed out by the authorisation endpoint is
    // exchanged only with the very redirect_uri it was authorised for.
    void rememberAuthorisedRedirect(const QString &code, const QString &redirectUri);
    bool redirectMatchesAuthorisation(const QString &code, const QString &redirectUri) const;
    // The signed-in user of a request (basic or bearer), or an empty object.
    QJsonObject authenticate(const QVariantMap &request) const;
    // The path below the context path; a null string for a path outside it.
    QString pathInContext(const QString &path) const;

    Answer worklogsChangedSince(const QVariantMap &request, bool deleted);
    Answer worklogList(const QJsonObject &body, bool withProperties);
    Answer addWorklogRest(const QString &issueId, const QJsonObject &body,
                          const QJsonObject &user, bool withProperties);
    Answer updateWorklogRest(const QString &issueId, const QString &worklogId,
                             const QJsonObject &body, bool withProperties);
    Answer deleteWorklogRest(const QString &issueId, const QString &worklogId);
    Answer search(const QJsonObject &body);
    void noteSpent(const QVariantMap &worklog, int sign);
    bool m_strict = true;
    bool m_keepsWorklogProperties = true;
    int m_searchPageLimit = 50;
    bool m_chaos = false;
    quint32 m_chaosSeed = 0;
    quint64 m_chaosState = 0;
    int m_chaosPercent = 0;
    int m_chaosSlowMs = 0;
    int m_chaosMaxBurst = 2;
    int m_chaosBurst = 0;
    bool m_chaosTokenFaults = false;
    bool m_chaosDropsAfterWork = true;
    bool m_chaosLateSaves = false;
    bool m_chaosPermissionRefusals = false;
    QSet<QString> m_chaosSeenWrites;
    QSet<QString> m_chaosRefusedWrites;
    // A worklog write's identity for the permission refusals ("" for other requests).
    QString chaosWriteKey(const QVariantMap &request) const;
    // Whether the worklog holds the mark of a worklog created before it.
    bool isCopy(const QString &worklogId) const;
    QSet<QString> m_forbiddenIssues;
    Answer permissionRefusal(const QVariantMap &request) const;
    int m_profileFailure = 0;
    int m_captchaAfter = 0;
    QHash<QString, int> m_refusedSignIns;  // user name -> basic sign-ins refused in a row
    static QString basicUserName(const QVariantMap &request);
    struct LateSave
    {
        QString method;
        QString pathPart;
        int delayMs = -1;
        int times = 1;
    };
    QList<LateSave> m_lateSaveRules;
    QList<QVariantMap> m_lateSaves;
    int m_lateTimed = 0;
    bool takeLateSave(const QVariantMap &request);
    void keepForLater(const QVariantMap &request, int delayMs);
    void carryOutLate(const QVariantMap &request);
    QVariantMap m_chaosCounts;
    QVariantList m_created;
    quint32 nextChaosNumber();
    Answer picker(const QVariantMap &request);
    Answer favouriteFilters();

    QJsonObject issueObject(const QString &id) const;
    // With `withProperties` (a request's "expand=properties"), the worklog's properties too.
    QJsonObject worklogObject(const QVariantMap &worklog, bool withProperties = false) const;
    QJsonObject userObject(const QString &name) const;
    qint64 nextChangeTime();
    bool takeFailure(const QVariantMap &request, Answer *answer);
    Answer answerFor(const QVariantMap &request);
    bool takeChaos(const QVariantMap &request, Answer *answer);
    // The request being answered (the last received) records the fault it was given.
    void noteFault(const QString &kind);
    void deliver(QTcpSocket *socket, const Answer &answer);

    // Strict mode: what Jira refuses (each "" when the request is acceptable).
    QString strictWorklogListProblem(const QJsonObject &body) const;
    QString strictWorklogBodyProblem(const QVariantMap &request, bool update) const;
    Answer strictUnauthorized() const;
    Answer issueWorklogs(const QString &issueId, const QVariantMap &request);

    static Answer json(int status, const QJsonValue &value);
    static Answer error(int status, const QString &message);
    static QString durationText(int seconds);

    QHash<QTcpSocket *, QByteArray> m_buffers;
    QVariantList m_requests;
    QList<Failure> m_failures;
    QMap<QString, int> m_delays;
    QStringList m_holdParts;
    QStringList m_holdAnswerParts;
    QList<Held> m_held;

    QList<QVariantMap> m_users;
    QMap<qlonglong, QVariantMap> m_issues;
    QMap<qlonglong, QVariantMap> m_worklogs;
    // The ids of m_worklogs by their "updatedTime" (each a time of its own, nextChangeTime):
    // a request for the changes since a time reads those alone.
    QMap<qint64, qlonglong> m_worklogsByChange;
    // The seconds logged per issue id, summed over m_worklogs when first asked for (empty
    // until then) and kept up to date by noteSpent: a search answers each issue's total
    // without a walk of every worklog.
    mutable QHash<QString, int> m_spentByIssue;
    QList<QPair<qlonglong, qint64>> m_deleted;
    QList<QPair<QString, QString>> m_filters;
    QHash<QString, QStringList> m_jqlResults;
    QVariantList m_sites;
    qlonglong m_nextWorklogId = 10000;
    qint64 m_lastChangeTime = 0;
    int m_pageSize = 1000;

    QString m_clientId = QStringLiteral("test-client");
    QString m_clientSecret = QStringLiteral("test-secret");
    QString m_redirectUri = QStringLiteral("https://localhost:51337");
    int m_tokenLifetime = 3600;
    QString m_contextPath;
    QHash<QString, QString> m_codes;          // code -> user
    QHash<QString, QString> m_authorisedRedirects;  // code -> redirect_uri, as received
    QHash<int, int> m_answerCounts;           // status -> answers sent
    QHash<QString, QString> m_accessTokens;   // token -> user
    QHash<QString, QString> m_refreshTokens;  // token -> user
    QString m_lastAccessToken;
    QString m_lastRefreshToken;
    int m_tokenSerial = 0;
};
