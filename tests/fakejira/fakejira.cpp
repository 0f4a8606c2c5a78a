/*
 * Plays a Jira site for tests: an HTTP server on the local machine that answers REST and OAuth
 * requests from data held in memory and can fail, delay, hold or drop answers. readFrom() cuts
 * requests out of the byte stream and records them, dispatch() holds them or asks answerFor(),
 * which tries the planned faults before route() does the real work, and deliver() sends the result
 * or breaks the connection. Worklog changes take strictly rising times, on which the lists of
 * updated and deleted worklogs rely. Users, issues and rules have to be set before the requests
 * that need them.
 */
#include "fakejira.h"

#include "rawhttprequest.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QJSValue>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>

namespace {

// A status outside the list still gets a phrase, so that any number a test passes to failNext()
// makes a complete status line.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// The time is turned into UTC first, which makes the fixed offset true: 12:00 at +02:00 becomes
// 10:00:00.000+0000. The offset has no colon, the form that strictWorklogBodyProblem() also
// demands of clients.
QString jiraTime(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + "+0000";
}

// A missing or malformed body, or one that is no object, gives an empty object. Callers then see
// absent fields instead of a parse error.
QJsonObject parseObject(const QVariantMap &request)
{
    return QJsonDocument::fromJson(request.value("body").toByteArray()).object();
}

// The access token a request came with ("" for any other sign-in).
QString bearerToken(const QVariantMap &request)
{
    // Headers are looked up by lower-case name, so takeHttpRequest() has to store them that way.
    const QString authorization =
            request.value("headers").toMap().value("authorization").toString();
    return authorization.startsWith(QLatin1String("Bearer ")) ? authorization.mid(7) : QString();
}

} // namespace

FakeJira::FakeJira(QObject *parent) : QTcpServer(parent) { }

FakeJira::~FakeJira()
{
    // A client still waiting for a held answer sees its connection break at once instead of
    // waiting for its own timeout.
    for (const Held &held : std::as_const(m_held)) {
        if (held.socket)
            held.socket->abort();
    }
}

bool FakeJira::start()
{
    // Port 0 lets the system pick a free port, so several servers can run side by side. baseUrl()
    // is of use only after this call has succeeded.
    return listen(QHostAddress::LocalHost, 0);
}

QString FakeJira::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort());
}

// Data ---------------------------------------------------------------------------------------

void FakeJira::addUser(const QVariantMap &user)
{
    // The order counts: authorize() signs in the first user of the list. "key" and "displayName"
    // fall back to the name when they are left out.
    m_users.append(user);
}

// Changes nothing for an unknown name. Access tokens already handed out stay valid, since a bearer
// sign-in does not look at the password.
void FakeJira::setPassword(const QString &name, const QString &password)
{
    for (QVariantMap &user : m_users) {
        if (user.value("name").toString() == name)
            user.insert("password", password);
    }
}

// Gives the name a Basic header claims, without checking the password, so that route() can count
// refused sign-ins by name.
QString FakeJira::basicUserName(const QVariantMap &request)
{
    const QString authorization =
            request.value("headers").toMap().value("authorization").toString();
    if (!authorization.startsWith(QLatin1String("Basic ")))
        return QString();
    const QString pair = QString::fromUtf8(QByteArray::fromBase64(authorization.mid(6).toLatin1()));
    // Without a colon indexOf() gives -1, and left(-1) would return the whole text; qMax() turns
    // that into an empty name. "ann:a:b" gives "ann", as the first colon ends the name.
    return pair.left(qMax(0, int(pair.indexOf(':'))));
}

// Issues are stored under their numeric id, so "id" has to be a number or a text of digits. A
// second issue with the same id replaces the first.
void FakeJira::addIssue(const QVariantMap &issue)
{
    m_issues.insert(issue.value("id").toLongLong(), issue);
}

QVariantMap FakeJira::issue(const QString &id) const
{
    // Returns the issue in the form of an HTTP answer, with its fields nested, not the flat map
    // given to addIssue(). An unknown id gives an empty map.
    return issueObject(id).toVariantMap();
}

// Two changes within millisecond 1000 get the times 1000 and 1001. A change time is therefore
// unique and can serve as a key of m_worklogsByChange; in a quick burst the times run ahead of the
// clock.
qint64 FakeJira::nextChangeTime()
{
    // Strictly increasing, so that paging by "since" never skips nor repeats a change.
    m_lastChangeTime = qMax(QDateTime::currentMSecsSinceEpoch(), m_lastChangeTime + 1);
    return m_lastChangeTime;
}

// Stores a worklog for tests and for addWorklogRest() alike. An "id" or "updatedTime" given by the
// caller is overwritten, while "started" and "created" are filled in only when absent.
QString FakeJira::addWorklog(const QVariantMap &worklog)
{
    QVariantMap stored = worklog;
    const qlonglong id = m_nextWorklogId++;
    stored.insert("id", QString::number(id));
    if (!stored.contains("started"))
        stored.insert("started", jiraTime(QDateTime::currentDateTimeUtc()));
    if (!stored.contains("created"))
        stored.insert("created", jiraTime(QDateTime::currentDateTimeUtc()));
    const qint64 changed = nextChangeTime();
    stored.insert("updatedTime", changed);
    m_worklogs.insert(id, stored);
    m_worklogsByChange.insert(changed, id);
    noteSpent(stored, 1);
    return QString::number(id);
}

// Keeps the time spent per issue, once counted, up to date with one worklog more (`sign` 1)
// or less (-1).
void FakeJira::noteSpent(const QVariantMap &worklog, int sign)
{
    // An empty map means that nothing has been counted yet. Adding an entry then would make
    // issueObject() take the map for complete and skip its count over the worklogs already stored.
    if (!m_spentByIssue.isEmpty())
        m_spentByIssue[worklog.value("issueId").toString()]
                += sign * worklog.value("timeSpentSeconds").toInt();
}

void FakeJira::removeWorklog(const QString &id)
{
    const auto it = m_worklogs.constFind(id.toLongLong());
    if (it == m_worklogs.constEnd())
        return;
    // The spent time and the change index are corrected while the iterator still points to the
    // worklog; after erase() it must not be read.
    noteSpent(*it, -1);
    m_worklogsByChange.remove(it->value("updatedTime").toLongLong());
    m_worklogs.erase(it);
    // The new change time is later than those before it, so appending keeps m_deleted sorted, as
    // the binary search in worklogsChangedSince() requires.
    m_deleted.append({ id.toLongLong(), nextChangeTime() });
}

QVariantMap FakeJira::worklog(const QString &id) const
{
    const auto it = m_worklogs.constFind(id.toLongLong());
    return it == m_worklogs.constEnd() ? QVariantMap() : worklogObject(*it).toVariantMap();
}

void FakeJira::addFilter(const QString &name, const QString &jql)
{
    m_filters.append({ name, jql });
}

// The text has to equal the query sent to search() character for character, and it wins over the
// parsing of ids and keys. picker() takes its history section from the result set for "issuekey in
// issueHistory()".
void FakeJira::setJqlResult(const QString &jql, const QStringList &issueIds)
{
    m_jqlResults.insert(jql, issueIds);
}

void FakeJira::addSite(const QVariantMap &site)
{
    m_sites.append(site);
}

// Codes and tokens draw on one serial number, so no two of them are alike: after "code-1" the next
// pair of tokens ends in 2.
QString FakeJira::issueAuthorizationCode(const QString &userName)
{
    const QString code = QStringLiteral("code-%1").arg(++m_tokenSerial);
    m_codes.insert(code, userName);
    return code;
}

// Refresh tokens stay valid, so a client that is refused with 401 can still fetch a new pair from
// oauthToken().
void FakeJira::expireAccessTokens()
{
    m_accessTokens.clear();
}

// Access tokens already given out go on working; a client notices the loss when it next tries to
// renew.
void FakeJira::revokeRefreshTokens()
{
    m_refreshTokens.clear();
}

// Failures and records -------------------------------------------------------------------------

void FakeJira::failNext(const QString &method, const QString &pathPart, int status,
                        const QVariant &body, int times, int skip)
{
    // Rules are tried in the order they were added. An empty method matches every method, the path
    // part may stand anywhere in the path, `skip` lets that many matching requests pass first, and
    // the rule then applies `times` times.
    Failure failure;
    failure.skip = skip;
    failure.method = method;
    failure.pathPart = pathPart;
    failure.status = status;
    // A body that comes from a script arrives wrapped in a QJSValue, which
    // QJsonDocument::fromVariant() would not unfold. It is turned into a plain variant first.
    const QVariant plain = body.metaType() == QMetaType::fromType<QJSValue>()
            ? body.value<QJSValue>().toVariant()
            : body;
    // A string is sent as it stands, and other values as compact JSON. Without a body the field
    // stays empty, and takeFailure() writes an error object in its place for a status of 400 or
    // more.
    if (plain.isValid() && !plain.isNull()) {
        failure.body = plain.typeId() == QMetaType::QString
                ? plain.toString().toUtf8()
                : QJsonDocument::fromVariant(plain).toJson(QJsonDocument::Compact);
    }
    failure.times = times;
    m_failures.append(failure);
}

// The answer is a complete HTTP message with the right length, and only its JSON breaks off.
// truncateNext() is the counterpart that breaks the transfer itself.
void FakeJira::malformNext(const QString &method, const QString &pathPart, int status,
                           int times)
{
    Failure failure;
    failure.method = method;
    failure.pathPart = pathPart;
    failure.status = status;
    failure.malformed = true;
    failure.times = times;
    m_failures.append(failure);
}

// Plans an HTML page where the client expects JSON. With status 200 the content type and the body
// are the only signs that something is wrong.
void FakeJira::answerNextWithPage(const QString &method, const QString &pathPart, int status)
{
    Failure failure;
    failure.method = method;
    failure.pathPart = pathPart;
    failure.status = status;
    failure.contentType = "text/html;charset=UTF-8";
    failure.body = "<!DOCTYPE html><html><head><title>Welcome</title></head>"
                   "<body><h1>It works!</h1></body></html>";
    m_failures.append(failure);
}

// In both cases the client gets no byte of an answer. They differ in what the server did: with
// `afterWork` a posted worklog exists although the client saw a failure, so sending it again makes
// a second one.
void FakeJira::dropNext(const QString &method, const QString &pathPart, bool afterWork,
                        int times)
{
    Failure failure;
    failure.method = method;
    failure.pathPart = pathPart;
    failure.delivery = afterWork ? Delivery::DropAfterWork : Delivery::DropBeforeWork;
    failure.times = times;
    m_failures.append(failure);
}

// The request is carried out, then half of its answer is sent and the connection closed, as
// deliver() does for this kind.
void FakeJira::truncateNext(const QString &method, const QString &pathPart)
{
    Failure failure;
    failure.method = method;
    failure.pathPart = pathPart;
    failure.delivery = Delivery::Truncated;
    m_failures.append(failure);
}

void FakeJira::htmlNext(const QString &method, const QString &pathPart, int status,
                        const QString &body)
{
    Failure failure;
    failure.method = method;
    failure.pathPart = pathPart;
    failure.status = status;
    failure.body = body.toUtf8();
    failure.contentType = "text/html;charset=UTF-8";
    m_failures.append(failure);
}

// The client sees a dropped connection while the request is kept and carried out later. A delay of
// 0 or more starts a timer; a negative one keeps the request until carryOutLateSaves() is called.
void FakeJira::saveLateNext(const QString &method, const QString &pathPart, int delayMs,
                            int times)
{
    m_lateSaveRules.append({ method, pathPart, delayMs, times });
}

int FakeJira::carryOutLateSaves()
{
    // The list is emptied before the work starts. Requests that wait for a timer are not in it,
    // and the number returned counts requests carried out, whether or not route() accepted them.
    const QList<QVariantMap> waiting = std::exchange(m_lateSaves, {});
    for (const QVariantMap &request : waiting)
        carryOutLate(request);
    return int(waiting.size());
}

bool FakeJira::takeLateSave(const QVariantMap &request)
{
    for (int i = 0; i < m_lateSaveRules.size(); ++i) {
        LateSave &rule = m_lateSaveRules[i];
        // An empty method in the rule matches every request. A rule that does not match is passed
        // over, and the first that does decides.
        if ((!rule.method.isEmpty() && rule.method != request.value("method"))
            || !request.value("path").toString().contains(rule.pathPart))
            continue;
        // Copied before the rule may be removed: `rule` refers into the list and must not be read
        // after removeAt().
        const int delayMs = rule.delayMs;
        if (--rule.times <= 0)
            m_lateSaveRules.removeAt(i);
        keepForLater(request, delayMs);
        return true;
    }
    return false;
}

void FakeJira::keepForLater(const QVariantMap &request, int delayMs)
{
    // Jira checked the sign-in as the request came: carried out later, it is the work of that
    // user even when the access token it came with has been spent since.
    QVariantMap kept = request;
    const QString token = bearerToken(request);
    // For a token that is already unknown this stores an empty name, and carryOutLate() then
    // leaves the refusal to route(). A Basic sign-in needs no such note, as its header can be
    // checked again later.
    if (!token.isEmpty())
        kept.insert("lateUser", m_accessTokens.value(token));
    if (delayMs < 0) {
        m_lateSaves.append(kept);
        return;
    }
    // Counts the requests whose timer is still running, up here and down when it fires. `this` as
    // the context of the timer keeps it from firing after the server is gone.
    ++m_lateTimed;
    QTimer::singleShot(delayMs, this, [this, kept] {
        --m_lateTimed;
        carryOutLate(kept);
    });
}

void FakeJira::carryOutLate(const QVariantMap &request)
{
    const QString token = bearerToken(request);
    const QString user = request.value("lateUser").toString();
    const bool spent = !token.isEmpty() && !user.isEmpty() && !m_accessTokens.contains(token);
    // The spent token is put back just for this one call, so that route() finds the user the
    // request belonged to. It is taken out again right after, so no other request can use it.
    if (spent)
        m_accessTokens.insert(token, user);
    // route() appends to m_created when it stores a worklog. The entries past the old size are
    // those of this request, and they get "late" set to true below.
    const qsizetype before = m_created.size();
    // The answer is thrown away, since the client's connection was dropped when the request came.
    route(request);
    if (spent)
        m_accessTokens.remove(token);
    for (qsizetype i = before; i < m_created.size(); ++i) {
        QVariantMap created = m_created.at(i).toMap();
        created.insert("late", true);
        m_created[i] = created;
    }
}

// Turns on random faults for REST requests. `percent` is the chance of a fault per request and
// `maxBurst` the number of faults allowed in a row; with 0 no new fault is drawn. The same seed
// repeats the same faults only when the requests come in the same order, because each of them
// draws numbers.
void FakeJira::startChaos(quint32 seed, int percent, int slowMs, int maxBurst, bool tokenFaults,
                          bool dropsAfterWork, bool lateSaves, bool permissionRefusals)
{
    m_chaosDropsAfterWork = dropsAfterWork;
    m_chaosLateSaves = lateSaves;
    m_chaosPermissionRefusals = permissionRefusals;
    m_chaos = true;
    m_chaosSeed = seed;
    // A state of 0 would stay 0 through every shift and xor in nextChaosNumber(), so seed 0 is
    // replaced by 1.
    m_chaosState = seed ? seed : 1;
    m_chaosPercent = percent;
    m_chaosSlowMs = slowMs;
    m_chaosMaxBurst = maxBurst;
    m_chaosBurst = 0;
    m_chaosTokenFaults = tokenFaults;
    m_chaosCounts.clear();
}

// The counts per kind of fault stay readable until the next startChaos() clears them.
void FakeJira::stopChaos()
{
    m_chaos = false;
}

// A small generator of our own, so that a seed gives the same faults on every platform.
quint32 FakeJira::nextChaosNumber()
{
    // One xorshift step: the state is mixed with shifted copies of itself, and a state other than
    // 0 stays other than 0. The number returned leaves out the lowest 16 bits. The order and the
    // widths of the shifts fix the sequence, so changing them changes the faults of every seed.
    m_chaosState ^= m_chaosState << 13;
    m_chaosState ^= m_chaosState >> 7;
    m_chaosState ^= m_chaosState << 17;
    return quint32(m_chaosState >> 16);
}

// Writes the kind of fault into the newest record. readFrom() appends that record just before it
// dispatches the request; the list can be empty again when clearRequests() was called in between.
void FakeJira::noteFault(const QString &kind)
{
    if (m_requests.isEmpty())
        return;
    QVariantMap last = m_requests.last().toMap();
    last.insert("fault", kind);
    m_requests.last() = last;
}

// Names a write of a worklog so that a repeat of it can be recognised. An empty key means that the
// request is none: a read, another path, or the deletion of a copy.
QString FakeJira::chaosWriteKey(const QVariantMap &request) const
{
    // The pattern is not tied to the start of the path, so it matches behind the gateway prefix
    // and behind a context path as well.
    static const QRegularExpression write(
            QStringLiteral("/rest/api/2/issue/[^/]+/worklog(/([^/?]+))?$"));
    const QString method = request.value("method").toString();
    const QString path = request.value("path").toString();
    const QRegularExpressionMatch match = write.match(path);
    // A key that was refused once is refused again each time. Deleting a copy gets no key, so that
    // such a lasting refusal cannot keep a duplicate in place.
    if (method == QLatin1String("GET") || !match.hasMatch()
        || (method == QLatin1String("DELETE") && isCopy(match.captured(2))))
        return QString();
    // A creation is the same write whenever it comes again with its mark.
    const QJsonArray properties = parseObject(request).value("properties").toArray();
    if (method == QLatin1String("POST") && !properties.isEmpty())
        return method + QLatin1Char(' ')
                + QString::fromUtf8(QJsonDocument(properties).toJson(QJsonDocument::Compact));
    // The body is part of the key: an update of the same worklog with another duration counts as a
    // new write, even when the earlier one was refused.
    return method + QLatin1Char(' ') + path + QLatin1Char(' ')
            + QString::fromUtf8(request.value("body").toByteArray());
}

// A copy is a worklog whose properties equal those of an earlier creation. If worklogs 1 and 2
// were created with the same properties, 1 is no copy and 2 is one. Without properties a worklog
// does not count as a copy.
bool FakeJira::isCopy(const QString &worklogId) const
{
    QVariantList earlierProperties;
    for (const QVariant &entry : m_created) {
        const QVariantMap created = entry.toMap();
        const QVariant properties = created.value("properties");
        if (created.value("id").toString() == worklogId)
            return properties.isValid() && earlierProperties.contains(properties);
        if (properties.isValid())
            earlierProperties.append(properties);
    }
    return false;
}

// Returns true when a fault was chosen and `*answer` describes it. False leaves the request to
// route(), with nothing carried out yet.
bool FakeJira::takeChaos(const QVariantMap &request, Answer *answer)
{
    // The OAuth endpoints and the pictures have no "/rest/" in their paths and stay free of these
    // faults.
    if (!m_chaos || !request.value("path").toString().contains(QLatin1String("/rest/")))
        return false;
    // A spent token is refused anyway: that refusal is no success that would end a run of
    // faults, nor a place for one more.
    if (authenticate(request).isEmpty())
        return false;
    const QString writeKey = m_chaosPermissionRefusals ? chaosWriteKey(request) : QString();
    // A write once refused for lack of permission stays refused, as a real permission would. The
    // repeat draws no random number, and it neither counts as a new fault nor touches the current
    // burst.
    if (!writeKey.isEmpty() && m_chaosRefusedWrites.contains(writeKey)) {
        *answer = permissionRefusal(request);
        noteFault(QStringLiteral("403"));
        return true;
    }
    const bool firstSeen = !writeKey.isEmpty() && !m_chaosSeenWrites.contains(writeKey);
    if (!writeKey.isEmpty())
        m_chaosSeenWrites.insert(writeKey);
    // With 30 percent the remainders 0 to 29 give a fault. After `m_chaosMaxBurst` faults in a row
    // the next request passes without a number being drawn, so a client that retries often enough
    // gets through.
    if (m_chaosBurst >= m_chaosMaxBurst || int(nextChaosNumber() % 100) >= m_chaosPercent) {
        m_chaosBurst = 0;
        return false;
    }
    ++m_chaosBurst;
    const bool bearer = request.value("headers").toMap().value("authorization").toString()
                                .startsWith(QLatin1String("Bearer "));
    // The seventh kind spends the access token, which has a meaning only for requests that came
    // with one.
    const int kinds = m_chaosTokenFaults && bearer ? 7 : 6;
    // Late saves come on top of the other kinds, for creations of worklogs only: one fault in
    // four of those.
    static const QRegularExpression creation(QStringLiteral("/rest/api/2/issue/[^/]+/worklog$"));
    if (m_chaosLateSaves && request.value("method").toString() == QLatin1String("POST")
        && creation.match(request.value("path").toString()).hasMatch()
        && nextChaosNumber() % 4 == 0) {
        // The client sees a dropped connection now, and the worklog appears after twice the slow
        // delay. A client that retries at once can therefore create it a second time.
        keepForLater(request, 2 * m_chaosSlowMs);
        answer->delivery = Delivery::DropBeforeWork;
        m_chaosCounts.insert("late", m_chaosCounts.value("late").toInt() + 1);
        noteFault(QStringLiteral("late"));
        return true;
    }
    // Permission refusals come on top as well, for writes of worklogs received the first
    // time: one fault in eight of those.
    if (firstSeen && nextChaosNumber() % 8 == 0) {
        // The key is remembered before the answer goes out, which makes the refusal last for every
        // repeat of this write.
        m_chaosRefusedWrites.insert(writeKey);
        *answer = permissionRefusal(request);
        m_chaosCounts.insert("403", m_chaosCounts.value("403").toInt() + 1);
        noteFault(QStringLiteral("403"));
        return true;
    }
    QString kind;
    switch (nextChaosNumber() % kinds) {
    case 0:
        kind = QStringLiteral("500");
        *answer = error(500, QStringLiteral("Internal server error"));
        break;
    case 1:
        kind = QStringLiteral("503");
        *answer = error(503, QStringLiteral("Service unavailable"));
        break;
    case 2:
        kind = QStringLiteral("429");
        *answer = error(429, QStringLiteral("Rate limit exceeded"));
        answer->headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("1")));
        break;
    case 3:
        kind = QStringLiteral("dropBefore");
        answer->delivery = Delivery::DropBeforeWork;
        break;
    case 4:
        // When drops after the work are switched off, this number becomes a drop before it. The
        // number of kinds stays the same, and that drop is then twice as likely.
        if (!m_chaosDropsAfterWork) {
            kind = QStringLiteral("dropBefore");
            answer->delivery = Delivery::DropBeforeWork;
            break;
        }
        kind = QStringLiteral("dropAfter");
        *answer = route(request);
        answer->delivery = Delivery::DropAfterWork;
        break;
    // The work is done at once and only the answer waits, so a client that gives up too early has
    // still changed the data.
    case 5:
        kind = QStringLiteral("slow");
        *answer = route(request);
        answer->delayMs = m_chaosSlowMs;
        break;
    // All access tokens are spent first, so route() itself produces the 401. The refresh tokens
    // remain, and the client can sign in again with them.
    default:
        kind = QStringLiteral("401");
        expireAccessTokens();
        *answer = route(request);
        break;
    }
    m_chaosCounts.insert(kind, m_chaosCounts.value(kind).toInt() + 1);
    noteFault(kind);
    return true;
}

QVariantList FakeJira::worklogs() const
{
    QVariantList all;
    for (const QVariantMap &worklog : m_worklogs)
        all << worklogObject(worklog).toVariantMap();
    return all;
}

// A time of 0 or less removes the rule for that path part. When several rules match one path,
// dispatch() takes the longest delay.
void FakeJira::setDelay(const QString &pathPart, int milliseconds)
{
    if (milliseconds > 0)
        m_delays.insert(pathPart, milliseconds);
    else
        m_delays.remove(pathPart);
}

// Holds matching requests before anything is done for them: the data stays as it was until they
// are released.
void FakeJira::holdRequests(const QString &pathPart)
{
    m_holdParts.append(pathPart);
}

// Holds the answer after the work is done: a test can see the change in the data while the client
// still waits.
void FakeJira::holdAnswers(const QString &pathPart)
{
    m_holdAnswerParts.append(pathPart);
}

void FakeJira::releaseHeldRequests()
{
    // The hold rules go first, so requests that arrive from now on are not held again.
    m_holdParts.clear();
    m_holdAnswerParts.clear();
    // The waiting list is swapped out before the answers are sent, in the order the requests came.
    // A request without a stored answer is carried out now, so failure rules added while it was
    // held apply to it.
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held &entry : held) {
        if (!entry.socket)
            continue;
        deliver(entry.socket, entry.answer ? *entry.answer : answerFor(entry.request));
    }
}

// Decides what happens to a request, in a fixed order: a failing profile, a late save, a planned
// failure, a random fault, and only then the normal work. The first that applies ends the search,
// so a planned failure is not used up by a request that is saved late.
FakeJira::Answer FakeJira::answerFor(const QVariantMap &request)
{
    Answer answer;
    if (m_profileFailure != 0
        && request.value("path").toString().endsWith(QLatin1String("/rest/api/2/myself"))) {
        return error(m_profileFailure, QStringLiteral("The user directory is not available"));
    }
    if (takeLateSave(request)) {
        answer.delivery = Delivery::DropBeforeWork;
        return answer;
    }
    if (takeFailure(request, &answer)) {
        // Both kinds need the work to be done, so route() runs and its answer takes the place of
        // the planned one. Only the kind of delivery is kept from the rule.
        if (answer.delivery == Delivery::DropAfterWork || answer.delivery == Delivery::Truncated) {
            const Delivery delivery = answer.delivery;
            answer = route(request);
            answer.delivery = delivery;
        }
        return answer;
    }
    if (takeChaos(request, &answer))
        return answer;
    return route(request);
}

// Sends an answer in the way its delivery kind asks for. A delay comes first, whatever the kind.
void FakeJira::deliver(QTcpSocket *socket, const Answer &answer)
{
    if (answer.delayMs > 0) {
        // The client may close the connection during the delay, and the socket is then deleted.
        // The guarded pointer becomes null in that case and the answer is dropped.
        QPointer<QTcpSocket> guarded(socket);
        Answer now = answer;
        // Set to 0 so that the second call delivers the answer instead of starting another timer.
        now.delayMs = 0;
        QTimer::singleShot(answer.delayMs, this, [this, guarded, now] {
            if (guarded)
                deliver(guarded, now);
        });
        return;
    }
    switch (answer.delivery) {
    case Delivery::DropBeforeWork:
    case Delivery::DropAfterWork:
        socket->abort();
        return;
    case Delivery::Truncated: {
        // The head promises 2 GiB, far more than the half body that follows. The client gets a
        // success status and then a connection that closes before the promised length is reached.
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                "Content-Length: 2147483648\r\n\r\n";
        socket->write(head + answer.body.left(answer.body.size() / 2));
        socket->flush();
        // Unlike abort(), this lets the bytes already written go out before the connection closes,
        // so the client does receive the half body.
        socket->disconnectFromHost();
        return;
    }
    case Delivery::Whole:
        send(socket, answer);
        return;
    }
}

// Answers the request held last while the older ones go on waiting, which lets a test have answers
// overtake each other. The hold rules stay in force. Planned failures apply here with their status
// and body, random faults do not.
void FakeJira::releaseNewestHeldRequest()
{
    if (m_held.isEmpty())
        return;
    const Held entry = m_held.takeLast();
    if (!entry.socket)
        return;
    Answer answer;
    if (entry.answer)
        answer = *entry.answer;
    else if (!takeFailure(entry.request, &answer))
        answer = route(entry.request);
    send(entry.socket, answer);
}

// An empty method or path part matches everything. The path compared is the decoded one without
// its query; the query is found under "query" and "rawQuery" of each record.
QVariantList FakeJira::requestsTo(const QString &method, const QString &pathPart) const
{
    QVariantList matching;
    for (const QVariant &entry : m_requests) {
        const QVariantMap request = entry.toMap();
        if ((method.isEmpty() || request.value("method") == method)
            && request.value("path").toString().contains(pathPart))
            matching << request;
    }
    return matching;
}

void FakeJira::clearRequests()
{
    m_requests.clear();
}

// Looks for the first rule that matches and fills `*answer` from it. Returns false, with the
// answer untouched, when the request is to be handled normally.
bool FakeJira::takeFailure(const QVariantMap &request, Answer *answer)
{
    for (int i = 0; i < m_failures.size(); ++i) {
        Failure &failure = m_failures[i];
        if ((!failure.method.isEmpty() && failure.method != request.value("method"))
            || !request.value("path").toString().contains(failure.pathPart))
            continue;
        // With skip 1 and times 2 the first matching request passes, the second and third fail,
        // and the fourth passes again. While a rule skips, later rules in the list may still catch
        // the same request.
        if (failure.skip > 0) {
            --failure.skip;
            continue;
        }
        answer->status = failure.status;
        answer->delivery = failure.delivery;
        if (!failure.contentType.isEmpty())
            answer->contentType = failure.contentType;
        // In strict mode a 429 tells the client how long to wait, here one second. Otherwise the
        // client has to choose its own pause.
        if (failure.status == 429 && m_strict)
            answer->headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("1")));
        answer->body = failure.malformed ? QByteArray("{\"values\": [1, 2,") : failure.body;
        // Only an error status gets the default text. A planned success without a body is sent
        // empty, so that a client can be tested with it.
        if (!failure.malformed && failure.body.isEmpty() && failure.status >= 400) {
            answer->body = QJsonDocument(QJsonObject{
                    { "errorMessages", QJsonArray{ QStringLiteral("Failure %1 on request")
                                                           .arg(failure.status) } },
                    { "errors", QJsonObject() } }).toJson(QJsonDocument::Compact);
        }
        // A rule planned with 0 or fewer times is removed after its first use as well, so it still
        // applies once.
        if (--failure.times <= 0)
            m_failures.removeAt(i);
        return true;
    }
    return false;
}

// HTTP ---------------------------------------------------------------------------------------

void FakeJira::incomingConnection(qintptr descriptor)
{
    // The socket is made here and handled by its signals, so it does not enter the server's list
    // of pending connections. As a child of the server it is deleted with it at the latest.
    auto *socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        // The missing buffer is also the sign by which the loop in readFrom() notices that the
        // connection has ended.
        m_buffers.remove(socket);
        // The signal can come from abort() in the middle of deliver(), with readFrom() still on
        // the stack. Deleting the socket later keeps it valid until they have returned.
        socket->deleteLater();
    });
}

void FakeJira::readFrom(QTcpSocket *socket)
{
    // TCP may deliver a request in pieces or several at once. Bytes gather here until
    // takeHttpRequest() finds a complete request; an unfinished rest waits for the next readyRead.
    m_buffers[socket] += socket->readAll();
    // One connection may carry several requests one after another (keep-alive). An answer
    // may close the connection (a dropped one), and its buffer goes with it: the buffer is
    // looked up again for each request.
    RawHttpRequest raw;
    while (m_buffers.contains(socket) && takeHttpRequest(m_buffers[socket], raw)) {
        // Jira's servlets read a "+" in the query as a space, as HTML forms write it.
        QVariantMap query;
        // The replacement happens before the decoding, so an encoded plus survives: "a+b%2Bc"
        // becomes "a b+c".
        const QUrlQuery parsed(QString::fromUtf8(QByteArray(raw.query).replace('+', "%20")));
        // When a name appears more than once, the last value stays in the map. The untouched text
        // is kept under "rawQuery".
        for (const auto &item : parsed.queryItems(QUrl::FullyDecoded))
            query.insert(item.first, item.second);

        QVariantMap request;
        request.insert("method", QString::fromLatin1(raw.method));
        // The path is decoded once here, and the rules and routes compare against the decoded
        // text.
        request.insert("path", QUrl::fromPercentEncoding(raw.path));
        request.insert("rawQuery", QString::fromUtf8(raw.query));
        request.insert("query", query);
        request.insert("headers", raw.headers);
        const QByteArray &body = raw.body;
        request.insert("body", body);
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
        if (!body.isEmpty() && parseError.error == QJsonParseError::NoError)
            request.insert("json", document.toVariant());

        // The record holds the body as text and the time of arrival. The request passed on keeps
        // the raw bytes, which the parsing of JSON needs.
        QVariantMap recorded = request;
        recorded.insert("body", QString::fromUtf8(body));
        recorded.insert("at", QDateTime::currentMSecsSinceEpoch());
        // The record has to exist before the dispatch: noteFault() marks the last entry, and
        // addWorklogRest() notes how many requests had come. A slot connected directly to the
        // signal runs before the request is answered.
        m_requests.append(recorded);
        emit requestReceived(recorded);
        dispatch(socket, request);
    }
}

void FakeJira::dispatch(QTcpSocket *socket, const QVariantMap &request)
{
    const QString path = request.value("path").toString();
    // Checked before answerFor(), so a held request uses up no failure rule and draws no random
    // number until it is released.
    for (const QString &part : std::as_const(m_holdParts)) {
        if (path.contains(part)) {
            m_held.append({ socket, request, std::nullopt });
            return;
        }
    }
    // From here on the work is done. An answer held below is complete and is sent as it is when it
    // is released.
    Answer answer = answerFor(request);
    for (const QString &part : std::as_const(m_holdAnswerParts)) {
        if (path.contains(part)) {
            m_held.append({ socket, request, answer });
            return;
        }
    }
    // The longest of the matching delays counts, including one the answer already carries from a
    // slow fault: 200 and 500 ms give 500, not 700.
    for (auto it = m_delays.constBegin(); it != m_delays.constEnd(); ++it) {
        if (path.contains(it.key()))
            answer.delayMs = qMax(answer.delayMs, it.value());
    }
    deliver(socket, answer);
}

void FakeJira::send(QTcpSocket *socket, const Answer &answer)
{
    // Counts the answers sent whole, by status. Dropped and truncated ones do not pass through
    // here and are not counted.
    ++m_answerCounts[answer.status];
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' '
            + reasonPhrase(answer.status) + "\r\n";
    // A 204 has no body by the rules of HTTP, so it goes without a type and a length. Other
    // answers need the length, because the connection stays open and nothing else marks the end of
    // the body.
    if (answer.status != 204) {
        head += "Content-Type: " + answer.contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    }
    for (const auto &header : answer.headers)
        head += header.first + ": " + header.second + "\r\n";
    head += "\r\n";
    // One write: a body written after the head waits (Nagle) for the client to acknowledge the
    // head, which a client may delay by up to 40 ms.
    socket->write(answer.status != 204 ? head + answer.body : head);
    socket->flush();
}

// Takes an array or an object. Another value, such as null, leaves the body empty, since a
// QJsonDocument holds only those two.
FakeJira::Answer FakeJira::json(int status, const QJsonValue &value)
{
    Answer answer;
    answer.status = status;
    if (value.isArray())
        answer.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else if (value.isObject())
        answer.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return answer;
}

FakeJira::Answer FakeJira::error(int status, const QString &message)
{
    return json(status, QJsonObject{ { "errorMessages", QJsonArray{ message } },
                                     { "errors", QJsonObject() } });
}

// Writes a duration in hours and minutes and drops the seconds: 5400 gives "1h 30m", 3600 gives
// "1h" and 59 gives "0m". Hours are not gathered into days, so 90000 gives "25h".
QString FakeJira::durationText(int seconds)
{
    const int hours = seconds / 3600;
    const int minutes = (seconds % 3600) / 60;
    QStringList parts;
    if (hours > 0)
        parts << QStringLiteral("%1h").arg(hours);
    if (minutes > 0 || hours == 0)
        parts << QStringLiteral("%1m").arg(minutes);
    return parts.join(' ');
}

// Routing ------------------------------------------------------------------------------------

FakeJira::Answer FakeJira::route(const QVariantMap &request)
{
    // Two ways lead to the REST calls: through the gateway with a site id and a bearer token, or
    // straight to the site with a Basic sign-in. The three addresses before them take neither
    // check; their handlers verify what they need.
    QString path = request.value("path").toString();
    if (path == QLatin1String("/authorize"))
        return authorize(request);
    if (path == QLatin1String("/oauth/token"))
        return oauthToken(request);
    if (path == QLatin1String("/oauth/token/accessible-resources"))
        return accessibleResources(request);

    // The first group is the site id and the second the REST path. For
    // "/ex/jira/s1/rest/api/2/myself" they are "s1" and "/rest/api/2/myself".
    static const QRegularExpression gateway(QStringLiteral("^/ex/jira/([^/]+)(/rest/.*)$"));
    const QRegularExpressionMatch match = gateway.match(path);
    if (!match.hasMatch()) {
        // A null path, unlike an empty one, means that the request lies outside the context path.
        // The gateway path has none, so it skips this step.
        path = pathInContext(path);
        if (path.isNull())
            return error(404, QStringLiteral("Not found"));
    }
    const QString authorization =
            request.value("headers").toMap().value("authorization").toString();
    if (match.hasMatch()) {
        bool known = false;
        for (const QVariant &site : std::as_const(m_sites))
            known = known || site.toMap().value("id").toString() == match.captured(1);
        if (!known)
            return error(404, QStringLiteral("Site not found"));
        if (!authorization.startsWith(QLatin1String("Bearer ")))
            return m_strict ? strictUnauthorized() : error(401, QStringLiteral("Unauthorized"));
        path = match.captured(2);
        if (m_strict && authenticate(request).isEmpty())
            return strictUnauthorized();
    } else if (!authorization.startsWith(QLatin1String("Basic "))) {
        return error(401, QStringLiteral("You are not authenticated."));
    }
    const QString basicName = match.hasMatch() ? QString() : basicUserName(request);
    // This comes before the password is checked: once the limit is reached even the right password
    // is refused. A gateway request has an empty name here, which is never counted, and so it
    // cannot reach the limit.
    if (m_captchaAfter > 0 && m_refusedSignIns.value(basicName) >= m_captchaAfter) {
        Answer answer = error(403, QStringLiteral("CAPTCHA_CHALLENGE"));
        answer.headers.append(
                qMakePair(QByteArray("X-Seraph-LoginReason"), QByteArray("AUTHENTICATION_DENIED")));
        answer.headers.append(qMakePair(QByteArray("X-Authentication-Denied-Reason"),
                                        QByteArray("CAPTCHA_CHALLENGE; login-url=")
                                                + baseUrl().toUtf8() + "/login.jsp"));
        return answer;
    }
    const QJsonObject user = authenticate(request);
    if (user.isEmpty()) {
        // Refusals are counted under the name the client claimed, whether or not such a user
        // exists.
        if (!basicName.isEmpty())
            ++m_refusedSignIns[basicName];
        return error(401, QStringLiteral("You are not authenticated."));
    }
    // A successful sign-in clears the count, so only refusals in a row lead to the CAPTCHA answer.
    m_refusedSignIns.remove(basicName);
    static const QRegularExpression worklogWrite(
            QStringLiteral("^/rest/api/2/issue/([^/]+)/worklog(/[^/?]+)?$"));
    const QRegularExpressionMatch written = worklogWrite.match(path);
    // Reading the worklogs of a forbidden issue stays allowed. The test comes after the sign-in,
    // so a request with bad credentials gets 401 and not 403.
    if (written.hasMatch() && request.value("method").toString() != QLatin1String("GET")
        && m_forbiddenIssues.contains(written.captured(1))) {
        return permissionRefusal(request);
    }
    if (path.startsWith(QLatin1String("/images/")) || path.startsWith(QLatin1String("/avatar/")))
        return picture(path);
    return routeRest(request, path, user);
}

// The id is compared with the part of the path as the client wrote it; an issue addressed by its
// key does not match a rule given by id.
void FakeJira::forbidWorklogs(const QString &issueId, bool forbidden)
{
    if (forbidden)
        m_forbiddenIssues.insert(issueId);
    else
        m_forbiddenIssues.remove(issueId);
}

FakeJira::Answer FakeJira::permissionRefusal(const QVariantMap &request) const
{
    Answer answer = error(403, QStringLiteral("You do not have the permission to associate a "
                                              "worklog to this issue."));
    // The header says that the sign-in itself was accepted. It lets a client tell this 403 from
    // the CAPTCHA one, which carries AUTHENTICATION_DENIED in the same header.
    if (request.value("headers").toMap().value("authorization").toString().startsWith(
                QLatin1String("Basic ")))
        answer.headers.append(qMakePair(QByteArray("X-Seraph-LoginReason"), QByteArray("OK")));
    return answer;
}

QString FakeJira::pathInContext(const QString &path) const
{
    if (m_contextPath.isEmpty())
        return path;
    // The slash belongs to the test: with the context "/jira" the path "/jira/rest" becomes
    // "/rest", while "/jirafoo/rest" is outside and gives a null string.
    if (!path.startsWith(m_contextPath + QLatin1Char('/')))
        return QString();
    return path.mid(m_contextPath.size());
}

// Issue-type icons and avatars, served like the rest of the site only to a signed-in session:
// a small PNG whose colour follows the path, so that tests can tell pictures apart.
FakeJira::Answer FakeJira::picture(const QString &path)
{
    // The hash picks one of 360 hues at fixed saturation and brightness, so a path keeps its
    // colour from one request to the next.
    const QColor colour = QColor::fromHsv(int(qHash(path) % 360), 200, 200);
    if (path.endsWith(QLatin1String(".svg"))) {
        Answer answer;
        answer.body = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" "
                                     "height=\"16\"><rect width=\"16\" height=\"16\" rx=\"2\" "
                                     "fill=\"%1\"/><circle cx=\"8\" cy=\"8\" r=\"3\" "
                                     "fill=\"#ffffff\"/></svg>")
                              .arg(colour.name())
                              .toUtf8();
        answer.contentType = "image/svg+xml";
        return answer;
    }
    if (!path.endsWith(QLatin1String(".png")))
        return error(404, QStringLiteral("Not found"));
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(colour);
    // A mark in the middle: a picture, not a plain colour.
    for (int y = 20; y < 28; ++y)
        for (int x = 20; x < 28; ++x)
            image.setPixelColor(x, y, Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    Answer answer;
    answer.body = png;
    answer.contentType = "image/png";
    return answer;
}

// Returns the user object of the signed-in user, or an empty object for a refusal. A token whose
// user is no longer in the list is refused too, because userObject() finds nobody.
QJsonObject FakeJira::authenticate(const QVariantMap &request) const
{
    const QString authorization =
            request.value("headers").toMap().value("authorization").toString();
    QString userName;
    if (authorization.startsWith(QLatin1String("Bearer "))) {
        userName = m_accessTokens.value(authorization.mid(7));
    } else if (authorization.startsWith(QLatin1String("Basic "))) {
        const QString pair = QString::fromUtf8(QByteArray::fromBase64(authorization.mid(6).toLatin1()));
        const int colon = pair.indexOf(':');
        for (const QVariantMap &candidate : m_users) {
            // The name must not be empty, and the password is everything after the first colon, so
            // it may hold colons itself.
            if (colon > 0 && candidate.value("name").toString() == pair.left(colon)
                && candidate.value("password").toString() == pair.mid(colon + 1))
                userName = pair.left(colon);
        }
    }
    return userName.isEmpty() ? QJsonObject() : userObject(userName);
}

// Maps a signed-in request to its operation. `path` is already free of the gateway prefix and the
// context path, while `request` still holds the path as it came.
FakeJira::Answer FakeJira::routeRest(const QVariantMap &request, const QString &path,
                                     const QJsonObject &user)
{
    const QString method = request.value("method").toString();
    const QJsonObject body = parseObject(request);
    // "expand" is a list separated by commas. It is split and compared word by word, so
    // "properties" is found beside other words but not inside a longer one.
    const bool withProperties = request.value("query").toMap().value("expand").toString()
                                        .split(',').contains(QLatin1String("properties"));
    static const QRegularExpression worklogPath(
            QStringLiteral("^/rest/api/2/issue/([^/]+)/worklog(?:/([^/]+))?$"));

    if (path == QLatin1String("/rest/api/2/myself") && method == QLatin1String("GET"))
        return json(200, user);
    if (path == QLatin1String("/rest/api/2/worklog/updated") && method == QLatin1String("GET"))
        return worklogsChangedSince(request, false);
    if (path == QLatin1String("/rest/api/2/worklog/deleted") && method == QLatin1String("GET"))
        return worklogsChangedSince(request, true);
    if (path == QLatin1String("/rest/api/2/worklog/list") && method == QLatin1String("POST")) {
        const QString problem = m_strict ? strictWorklogListProblem(body) : QString();
        if (!problem.isEmpty())
            return error(400, problem);
        return worklogList(body, withProperties);
    }
    if (path == QLatin1String("/rest/api/2/search") && method == QLatin1String("POST"))
        return search(body);
    if (path == QLatin1String("/rest/api/2/issue/picker") && method == QLatin1String("GET"))
        return picker(request);
    if (path == QLatin1String("/rest/api/2/filter/favourite") && method == QLatin1String("GET"))
        return favouriteFilters();

    const QRegularExpressionMatch match = worklogPath.match(path);
    if (match.hasMatch()) {
        const QString issueId = match.captured(1);
        const QString worklogId = match.captured(2);
        // Issues are known by number here. An issue key in the path turns into 0 and is answered
        // like an unknown issue.
        if (m_strict && !m_issues.contains(issueId.toLongLong()))
            return error(404, QStringLiteral("Issue Does Not Exist"));
        // The shape of the body is judged before any operation sees it, so a refused request
        // changes no data.
        if (m_strict && (method == QLatin1String("POST") || method == QLatin1String("PUT"))) {
            const QString problem = strictWorklogBodyProblem(request,
                                                             method == QLatin1String("PUT"));
            if (!problem.isEmpty())
                return json(400, QJsonObject{ { "errorMessages", QJsonArray{ problem } },
                                              { "errors", QJsonObject() } });
        }
        if (worklogId.isEmpty() && method == QLatin1String("GET"))
            return issueWorklogs(issueId, request);
        if (worklogId.isEmpty() && method == QLatin1String("POST"))
            return addWorklogRest(issueId, body, user, withProperties);
        if (!worklogId.isEmpty() && method == QLatin1String("PUT"))
            return updateWorklogRest(issueId, worklogId, body, withProperties);
        if (!worklogId.isEmpty() && method == QLatin1String("DELETE"))
            return deleteWorklogRest(issueId, worklogId);
        // The path is right but the method does not fit it, such as DELETE without a worklog id or
        // POST with one.
        return error(405, QStringLiteral("Method not allowed"));
    }
    return error(404, QStringLiteral("No route for %1 %2").arg(method, path));
}

// Jira objects -------------------------------------------------------------------------------

QJsonObject FakeJira::userObject(const QString &name) const
{
    for (const QVariantMap &user : m_users) {
        if (user.value("name").toString() != name)
            continue;
        QJsonObject object{
            { "self", baseUrl() + "/rest/api/2/user?username=" + name },
            { "name", name },
            { "key", user.value("key", name).toString() },
            { "displayName", user.value("displayName", name).toString() },
            { "emailAddress", user.value("emailAddress").toString() },
            { "active", true },
            { "timeZone", "UTC" },
            { "avatarUrls", QJsonObject{ { "48x48", baseUrl() + "/avatar/" + name + ".png" } } },
        };
        // Only a user who was given an account id shows one, so a test can have users with and
        // without it.
        if (user.contains("accountId"))
            object.insert("accountId", user.value("accountId").toString());
        return object;
    }
    return {};
}

QJsonObject FakeJira::issueObject(const QString &id) const
{
    const auto it = m_issues.constFind(id.toLongLong());
    if (it == m_issues.constEnd())
        return {};
    const QVariantMap &issue = *it;
    const QString color = issue.value("statusColor", "blue-gray").toString();
    const QString description = issue.value("description").toString();
    // The times are summed over all worklogs once, at the first need, and noteSpent() keeps them
    // current from then on. This spares a pass over every worklog for each issue of a search.
    if (m_spentByIssue.isEmpty()) {
        for (const QVariantMap &worklog : m_worklogs)
            m_spentByIssue[worklog.value("issueId").toString()]
                    += worklog.value("timeSpentSeconds").toInt();
    }
    // Looked up by the text of the id, so a worklog's "issueId" has to be written exactly as the
    // id asked for. An issue without worklogs gives 0.
    const int spent = m_spentByIssue.value(id);
    QJsonObject fields{
        { "summary", issue.value("summary").toString() },
        { "issuetype", QJsonObject{
                  { "name", "Task" },
                  { "iconUrl", issue.value("issueType", baseUrl()
                                           + "/images/icons/issuetypes/task.svg").toString() },
                  { "subtask", false } } },
        { "status", QJsonObject{
                  { "name", issue.value("status", "To Do").toString() },
                  { "statusCategory", QJsonObject{ { "colorName", color } } } } },
        { "project", QJsonObject{ { "name", "Project" },
                                  { "avatarUrls", QJsonObject{ { "48x48", "" } } } } },
        { "priority", QJsonObject{ { "name", "Medium" } } },
        { "assignee", QJsonValue::Null },
        { "reporter", QJsonValue::Null },
        { "description", description },
        { "components", QJsonArray() },
        { "timespent", spent },
        { "timeestimate", QJsonValue::Null },
        { "timeoriginalestimate", QJsonValue::Null },
    };
    // The colour "none" leaves the status category out altogether, so that a client can be tested
    // against a status without one.
    if (issue.value("statusColor").toString() == QLatin1String("none"))
        fields["status"] = QJsonObject{ { "name", issue.value("status", "To Do").toString() } };
    return QJsonObject{
        { "expand", "renderedFields" },
        { "id", id },
        { "self", baseUrl() + "/rest/api/2/issue/" + id },
        { "key", issue.value("key").toString() },
        { "fields", fields },
        { "renderedFields", QJsonObject{ { "description", "<p>" + description + "</p>" } } },
    };
}

// Builds the answer form of a stored worklog. The author is looked up by name at each call, so a
// user changed or added later shows up in old worklogs.
QJsonObject FakeJira::worklogObject(const QVariantMap &worklog, bool withProperties) const
{
    const QString id = worklog.value("id").toString();
    const QString issueId = worklog.value("issueId").toString();
    QJsonObject author = userObject(worklog.value("author").toString());
    // A test can give the author as a complete object, for someone who is not among the users. It
    // then replaces the lookup by name.
    if (worklog.contains("authorObject"))
        author = QJsonObject::fromVariantMap(worklog.value("authorObject").toMap());
    const int seconds = worklog.value("timeSpentSeconds").toInt();
    QJsonObject object{
        { "self", baseUrl() + "/rest/api/2/issue/" + issueId + "/worklog/" + id },
        { "author", author },
        { "updateAuthor", author },
        { "created", worklog.value("created").toString() },
        { "updated", jiraTime(QDateTime::fromMSecsSinceEpoch(
                             worklog.value("updatedTime").toLongLong(), Qt::UTC)) },
        { "started", worklog.value("started").toString() },
        { "timeSpent", durationText(seconds) },
        { "timeSpentSeconds", seconds },
        { "id", id },
        { "issueId", issueId },
    };
    if (worklog.contains("comment"))
        object.insert("comment", worklog.value("comment").toString());
    // The key appears only when the client asked for it and the server is set to keep properties.
    // A worklog without any shows an empty array then.
    if (withProperties && m_keepsWorklogProperties)
        object.insert("properties", QJsonArray::fromVariantList(
                                            worklog.value("properties").toList()));
    return object;
}

// REST operations ----------------------------------------------------------------------------

FakeJira::Answer FakeJira::worklogsChangedSince(const QVariantMap &request, bool deleted)
{
    // Answers one page of the changes after `since`. The client passes `until` of one page as
    // `since` of the next.
    bool valid = false;
    const qint64 since =
            request.value("query").toMap().value("since").toString().toLongLong(&valid);
    if (!valid)
        return error(400, QStringLiteral("The 'since' parameter must be a number."));

    // Both lists are in the order of their change times already (each change takes a time
    // after every earlier one); only the changes after `since` are read.
    QList<QPair<qlonglong, qint64>> changes;
    // Both branches read up to one entry more than a page holds, and that extra entry shows
    // whether another page follows. The bound is strict: a change at exactly `since` was part of
    // the page before.
    if (deleted) {
        const auto after = std::upper_bound(
                m_deleted.constBegin(), m_deleted.constEnd(), since,
                [](qint64 time, const auto &change) { return time < change.second; });
        for (auto it = after; it != m_deleted.constEnd() && changes.size() <= m_pageSize; ++it)
            changes.append(*it);
    } else {
        for (auto it = m_worklogsByChange.upperBound(since);
             it != m_worklogsByChange.constEnd() && changes.size() <= m_pageSize; ++it)
            changes.append({ it.value(), it.key() });
    }

    QJsonArray values;
    // When nothing has changed, `until` stays at `since`, so the client's position does not move.
    qint64 until = since;
    bool lastPage = true;
    for (const auto &change : std::as_const(changes)) {
        if (change.second <= since)
            continue;
        // With a page size of 2, changes at 5, 6 and 7 and `since` 4, the page holds 5 and 6,
        // `until` is 6 and the next page starts after 6.
        if (values.size() == m_pageSize) {
            lastPage = false;
            break;
        }
        values.append(QJsonObject{ { "worklogId", change.first },
                                   { "updatedTime", change.second },
                                   { "properties", QJsonArray() } });
        until = change.second;
    }
    const QString self = baseUrl() + (deleted ? "/rest/api/2/worklog/deleted"
                                              : "/rest/api/2/worklog/updated");
    QJsonObject answer{ { "values", values },
                        { "since", since },
                        { "until", until },
                        { "self", self + "?since=" + QString::number(since) },
                        { "lastPage", lastPage } };
    if (!lastPage)
        answer.insert("nextPage", self + "?since=" + QString::number(until));
    return json(200, answer);
}

FakeJira::Answer FakeJira::worklogList(const QJsonObject &body, bool withProperties)
{
    if (!body.value("ids").isArray())
        return error(400, QStringLiteral("ids must be given"));
    QJsonArray answer;
    for (const QJsonValue &id : body.value("ids").toArray()) {
        // Ids are taken as numbers or as texts of digits; in strict mode
        // strictWorklogListProblem() has refused the texts before. Unknown ids are left out of the
        // answer without an error, and the rest keep the order asked for.
        const qlonglong key = id.isString() ? id.toString().toLongLong() : id.toInteger();
        const auto it = m_worklogs.constFind(key);
        if (it != m_worklogs.constEnd())
            answer.append(worklogObject(*it, withProperties));
    }
    return json(200, answer);
}

FakeJira::Answer FakeJira::addWorklogRest(const QString &issueId, const QJsonObject &body,
                                          const QJsonObject &user, bool withProperties)
{
    if (!m_issues.contains(issueId.toLongLong()))
        return error(404, QStringLiteral("Issue Does Not Exist"));
    // toInt() gives 0 for a missing value or one that is no number, so these are refused together
    // with zero and negative times.
    if (body.value("timeSpentSeconds").toInt() <= 0)
        return json(400, QJsonObject{ { "errorMessages", QJsonArray() },
                                      { "errors", QJsonObject{ { "timeLogged",
                                                                 "You must indicate the time spent working." } } } });
    QVariantMap worklog{ { "issueId", issueId },
                         { "author", user.value("name").toString() },
                         { "started", body.value("started").toString() },
                         { "timeSpentSeconds", body.value("timeSpentSeconds").toInt() } };
    if (body.contains("comment"))
        worklog.insert("comment", body.value("comment").toString());
    // Properties are stored only when the server is set to keep them. Without them in the record,
    // isCopy() has nothing by which to recognise a repeated creation.
    if (m_keepsWorklogProperties && body.value("properties").isArray())
        worklog.insert("properties", body.value("properties").toArray().toVariantList());
    const QString id = addWorklog(worklog);
    QVariantMap created = worklog;
    created.insert("id", id);
    created.insert("late", false);
    // The request that creates the worklog is already recorded, so the number counts it too. It
    // lets a test place the creation among the requests it has seen.
    created.insert("afterRequest", m_requests.size());
    m_created.append(created);
    // The stored worklog is read back, because addWorklog() has added the creation and change
    // times that the answer shows.
    return json(201, worklogObject(m_worklogs.value(id.toLongLong()), withProperties));
}

FakeJira::Answer FakeJira::updateWorklogRest(const QString &issueId, const QString &worklogId,
                                             const QJsonObject &body, bool withProperties)
{
    auto it = m_worklogs.find(worklogId.toLongLong());
    // A worklog addressed through the wrong issue is treated as missing, even though its id
    // exists.
    if (it == m_worklogs.end() || it->value("issueId").toString() != issueId)
        return error(404, QStringLiteral("Cannot find worklog with id: '%1'.").arg(worklogId));
    // All refusals come before the first change, so a refused update leaves the worklog as it was.
    // A field missing from the body keeps its old value.
    if (body.contains("timeSpentSeconds") && body.value("timeSpentSeconds").toInt() <= 0)
        return json(400, QJsonObject{ { "errorMessages", QJsonArray() },
                                      { "errors", QJsonObject{ { "timeLogged",
                                                                 "Time Spent must be greater than 0." } } } });
    if (body.contains("started"))
        it->insert("started", body.value("started").toString());
    // The old time is taken off before the value changes and the new one added afterwards. Going
    // from 3600 to 1800 seconds lowers the sum of the issue by 1800.
    noteSpent(*it, -1);
    if (body.contains("timeSpentSeconds"))
        it->insert("timeSpentSeconds", body.value("timeSpentSeconds").toInt());
    noteSpent(*it, 1);
    if (body.contains("comment"))
        it->insert("comment", body.value("comment").toString());
    if (m_keepsWorklogProperties && body.value("properties").isArray())
        it->insert("properties", body.value("properties").toArray().toVariantList());
    // The old change time is read and removed before it is overwritten. Otherwise the index would
    // list the worklog twice, once under a time it no longer has.
    m_worklogsByChange.remove(it->value("updatedTime").toLongLong());
    const qint64 changed = nextChangeTime();
    it->insert("updatedTime", changed);
    m_worklogsByChange.insert(changed, it.key());
    return json(200, worklogObject(*it, withProperties));
}

FakeJira::Answer FakeJira::deleteWorklogRest(const QString &issueId, const QString &worklogId)
{
    const auto it = m_worklogs.constFind(worklogId.toLongLong());
    if (it == m_worklogs.constEnd() || it->value("issueId").toString() != issueId)
        return error(404, QStringLiteral("Cannot find worklog with id: '%1'.").arg(worklogId));
    // Goes through removeWorklog(), so the deletion also appears in the list of deleted worklogs.
    // A second deletion of the same id finds nothing and gets 404.
    removeWorklog(worklogId);
    Answer answer;
    answer.status = 204;
    return answer;
}

// Reads the JQL the application sends for issues by id or key, as Jira reads it: clauses
// "id in (...)", "key in (...)" or "key = ..." joined by OR, each value a word or a quoted
// string with backslash escapes. Anything else is not understood.
static bool parseIdOrKeyJql(const QString &jql, QList<std::pair<QString, QStringList>> *clauses)
{
    // The helpers below share the position `i` and move it forward as they read. When parsing
    // fails, `clauses` may already hold the clauses read so far, so the caller has to go by the
    // return value.
    int i = 0;
    const int n = jql.size();
    const auto skipSpace = [&] {
        while (i < n && jql.at(i).isSpace())
            ++i;
    };
    // Reads letters, digits, "-" and "_", enough for a key such as AB-12. At another character it
    // returns an empty string and moves past the spaces only.
    const auto word = [&] {
        skipSpace();
        const int start = i;
        while (i < n && (jql.at(i).isLetterOrNumber() || jql.at(i) == QLatin1Char('-')
                         || jql.at(i) == QLatin1Char('_')))
            ++i;
        return jql.mid(start, i - start);
    };
    const auto value = [&](QString *out) {
        skipSpace();
        if (i < n && jql.at(i) == QLatin1Char('"')) {
            ++i;
            QString text;
            while (i < n && jql.at(i) != QLatin1Char('"')) {
                QChar c = jql.at(i++);
                // The character after a backslash is taken in its place: n, t and r become control
                // characters, and quotes and the backslash stand for themselves. Another letter,
                // or the end of the text, makes the query invalid.
                if (c == QLatin1Char('\\')) {
                    if (i >= n)
                        return false;
                    c = jql.at(i++);
                    if (c == QLatin1Char('n'))
                        c = QLatin1Char('\n');
                    else if (c == QLatin1Char('t'))
                        c = QLatin1Char('\t');
                    else if (c == QLatin1Char('r'))
                        c = QLatin1Char('\r');
                    else if (c != QLatin1Char('"') && c != QLatin1Char('\'')
                             && c != QLatin1Char('\\'))
                        return false;
                }
                text.append(c);
            }
            // The text ended before the closing quote.
            if (i >= n)
                return false;
            ++i;
            *out = text;
            return true;
        }
        *out = word();
        return !out->isEmpty();
    };
    const auto expect = [&](QChar c) {
        skipSpace();
        if (i < n && jql.at(i) == c) {
            ++i;
            return true;
        }
        return false;
    };
    // Reads one clause per round. The query id in (1, 2) OR key = "AB-1" gives the clause "id"
    // with 1 and 2, then the clause "key" with AB-1.
    do {
        const QString field = word().toLower();
        if (field != QLatin1String("id") && field != QLatin1String("key"))
            return false;
        QStringList values;
        QString one;
        if (expect(QLatin1Char('='))) {
            if (!value(&one))
                return false;
            values << one;
        } else {
            if (word().toLower() != QLatin1String("in") || !expect(QLatin1Char('(')))
                return false;
            do {
                if (!value(&one))
                    return false;
                values << one;
            } while (expect(QLatin1Char(',')));
            if (!expect(QLatin1Char(')')))
                return false;
        }
        clauses->append({ field, values });
        // The query may end only here, behind a complete clause. After a trailing OR the next
        // round finds no field name and fails.
        skipSpace();
        if (i == n)
            return true;
    } while (word() == QLatin1String("OR"));
    return false;
}

FakeJira::Answer FakeJira::search(const QJsonObject &body)
{
    const QString jql = body.value("jql").toString();
    QStringList ids;
    // A result set by the test is used without parsing, so a query of any form can be answered
    // that way.
    bool understood = m_jqlResults.contains(jql);
    if (understood) {
        ids = m_jqlResults.value(jql);
    } else {
        QList<std::pair<QString, QStringList>> clauses;
        understood = parseIdOrKeyJql(jql, &clauses);
        for (const auto &[field, values] : std::as_const(clauses)) {
            const bool byId = field == QLatin1String("id");
            for (const QString &value : values) {
                // The issues are added value by value, so the result follows the order of the
                // query. An issue that two values match, by id and by key, is added twice.
                for (auto it = m_issues.constBegin(); it != m_issues.constEnd(); ++it) {
                    const QString key = it->value("key").toString();
                    if ((byId && QString::number(it.key()) == value) || (!byId && key == value))
                        ids << QString::number(it.key());
                }
            }
        }
    }
    if (!understood)
        return error(400, QStringLiteral("Error in the JQL Query: '%1'.").arg(jql));
    QJsonArray all;
    // An id without a stored issue is left out, and "total" counts only the issues found.
    for (const QString &id : std::as_const(ids)) {
        const QJsonObject issue = issueObject(id);
        if (!issue.isEmpty())
            all.append(issue);
    }
    // Jira answers a page: 50 issues unless fewer are asked for, and may give fewer than
    // asked.
    const int startAt = qMax(0, body.value("startAt").toInt(0));
    // In strict mode the page is cut to the server's own limit: with a limit of 20, a request for
    // 50 gets 20 and has to go on from startAt 20. Otherwise everything from `startAt` on is
    // returned at once.
    const int maxResults = m_strict
            ? qBound(0, body.value("maxResults").toInt(50), m_searchPageLimit)
            : int(all.size());
    QJsonArray issues;
    for (int i = startAt; i < all.size() && issues.size() < maxResults; ++i)
        issues.append(all.at(i));
    return json(200, QJsonObject{ { "expand", "schema,names" },
                                  { "startAt", startAt },
                                  { "maxResults", maxResults },
                                  { "total", all.size() },
                                  { "issues", issues } });
}

// Strict mode -----------------------------------------------------------------------------

QString FakeJira::strictWorklogListProblem(const QJsonObject &body) const
{
    // Returns the text of the first problem found, or an empty string when the request is
    // acceptable. A missing or non-array "ids" counts as empty.
    const QJsonArray ids = body.value("ids").toArray();
    if (ids.isEmpty())
        return QStringLiteral("The request contains no worklog ids.");
    if (ids.size() > 1000)
        return QStringLiteral("The request contains more than 1000 worklog ids.");
    // Jira's description makes every id an integer; a text that holds digits is refused too.
    for (const QJsonValue &id : ids) {
        const double number = id.toDouble();
        if (!id.isDouble() || number != std::floor(number))
            return QStringLiteral("Worklog ids must be integers.");
    }
    return {};
}

// Checks the types and the form of the fields, not their sense. A time of zero passes here and is
// refused by the operation itself.
QString FakeJira::strictWorklogBodyProblem(const QVariantMap &request, bool update) const
{
    QJsonParseError parseError;
    const QJsonDocument document =
            QJsonDocument::fromJson(request.value("body").toByteArray(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return QStringLiteral("Unexpected character in the request body.");
    const QJsonObject body = document.object();
    const QJsonValue started = body.value("started");
    // A new worklog has to bring "started", while an update may leave it out. When it is there it
    // needs milliseconds and an offset without a colon: "+0000" is accepted, "Z" and "+00:00" are
    // not.
    if (!update || body.contains("started")) {
        static const QRegularExpression form(QStringLiteral(
                "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d{4}$"));
        if (!started.isString() || !form.match(started.toString()).hasMatch())
            return QStringLiteral("Can not deserialize value of the field 'started'.");
    }
    const QJsonValue seconds = body.value("timeSpentSeconds");
    // toInteger() gives 0 for a number with a fraction, so 60.5 is compared with 0 and refused,
    // while 60 equals itself.
    if (body.contains("timeSpentSeconds")
        && (!seconds.isDouble() || seconds.toDouble() != double(seconds.toInteger())))
        return QStringLiteral("Can not deserialize value of the field 'timeSpentSeconds'.");
    if (body.contains("comment") && !body.value("comment").isString())
        return QStringLiteral("Can not deserialize value of the field 'comment'.");
    return {};
}

FakeJira::Answer FakeJira::strictUnauthorized() const
{
    // The cloud gateway's answer to a missing, unknown or expired bearer token.
    return json(401, QJsonObject{ { "code", 401 }, { "message", "Unauthorized" } });
}

FakeJira::Answer FakeJira::issueWorklogs(const QString &issueId, const QVariantMap &request)
{
    if (!m_issues.contains(issueId.toLongLong()))
        return error(404, QStringLiteral("Issue Does Not Exist"));
    const QVariantMap query = request.value("query").toMap();
    // A bound applies only when it is present and a number. Otherwise that side stays open.
    bool hasAfter = false, hasBefore = false;
    const qint64 after = query.value("startedAfter").toString().toLongLong(&hasAfter);
    const qint64 before = query.value("startedBefore").toString().toLongLong(&hasBefore);
    QJsonArray found;
    for (const QVariantMap &worklog : m_worklogs) {
        if (worklog.value("issueId").toString() != issueId)
            continue;
        QString started = worklog.value("started").toString();
        // The stored offset has no colon, but the ISO form is written with one. It is inserted
        // before the last two digits: "+0200" becomes "+02:00".
        if (started.size() > 5 && (started.at(started.size() - 5) == '+'
                                   || started.at(started.size() - 5) == '-'))
            started.insert(started.size() - 2, ':');
        const qint64 at = QDateTime::fromString(started, Qt::ISODateWithMs).toMSecsSinceEpoch();
        // Both bounds are inclusive: a worklog started exactly at one of them is listed.
        if ((hasAfter && at < after) || (hasBefore && at > before))
            continue;
        found.append(worklogObject(worklog, query.value("expand").toString().split(',').contains(
                                                    QLatin1String("properties"))));
    }
    return json(200, QJsonObject{ { "startAt", 0 },
                                  { "maxResults", 5000 },
                                  { "total", found.size() },
                                  { "worklogs", found } });
}

FakeJira::Answer FakeJira::picker(const QVariantMap &request)
{
    const QString query = request.value("query").toMap().value("query").toString();
    QJsonArray found;
    for (auto it = m_issues.constBegin(); it != m_issues.constEnd(); ++it) {
        const QString key = it->value("key").toString();
        const QString summary = it->value("summary").toString();
        // An issue matches when its key or its summary contains the query, in upper or lower case.
        // An empty query matches every issue.
        if (!key.contains(query, Qt::CaseInsensitive)
            && !summary.contains(query, Qt::CaseInsensitive))
            continue;
        found.append(QJsonObject{ { "id", it.key() },
                                  { "key", key },
                                  { "keyHtml", key },
                                  { "img", "/images/icons/issuetypes/task.svg" },
                                  { "summary", summary },
                                  { "summaryText", summary } });
    }
    // The history section lists the issues of the user's history that match, as Jira's does.
    QJsonArray history;
    const QStringList viewed = m_jqlResults.value(QStringLiteral("issuekey in issueHistory()"));
    for (const QString &id : viewed) {
        const QVariantMap issue = m_issues.value(id.toLongLong());
        const QString key = issue.value("key").toString();
        const QString summary = issue.value("summary").toString();
        // A history entry whose issue is not stored is skipped. value() gives an empty map for it,
        // and an empty query would otherwise let it through.
        if (issue.isEmpty()
            || (!key.contains(query, Qt::CaseInsensitive)
                && !summary.contains(query, Qt::CaseInsensitive)))
            continue;
        history.append(QJsonObject{ { "id", id.toLongLong() },
                                    { "key", key },
                                    { "summaryText", summary } });
    }
    return json(200, QJsonObject{ { "sections", QJsonArray{
            QJsonObject{ { "label", "History Search" }, { "id", "hs" }, { "issues", history } },
            QJsonObject{ { "label", "Current Search" }, { "id", "cs" },
                         { "issues", found } } } } });
}

FakeJira::Answer FakeJira::favouriteFilters()
{
    QJsonArray filters;
    // The ids follow the order in which the filters were added, from 10000 on, so a filter keeps
    // its id when another is appended.
    int id = 10000;
    for (const auto &filter : std::as_const(m_filters)) {
        filters.append(QJsonObject{ { "id", QString::number(id++) },
                                    { "name", filter.first },
                                    { "jql", filter.second },
                                    { "favourite", true } });
    }
    return json(200, filters);
}

// OAuth 2.0 ----------------------------------------------------------------------------------

FakeJira::Answer FakeJira::authorize(const QVariantMap &request)
{
    // Plays the consent page without showing one: a valid request is answered at once with a
    // redirect that carries a code.
    const QVariantMap query = request.value("query").toMap();
    if (query.value("client_id").toString() != m_clientId
        || query.value("response_type").toString() != QLatin1String("code"))
        return error(400, QStringLiteral("invalid_request"));
    // One closing slash is ignored for this comparison, so m_redirectUri has to be set without it.
    QString redirect = query.value("redirect_uri").toString();
    if (redirect.endsWith('/'))
        redirect.chop(1);
    if (redirect != m_redirectUri)
        return error(400, QStringLiteral("redirect_uri mismatch"));
    // Nobody enters a name here, so the first user is the one who signs in. Without users the code
    // belongs to an empty name, and oauthToken() refuses it later.
    const QString user = m_users.isEmpty() ? QString() : m_users.first().value("name").toString();
    const QString code = issueAuthorizationCode(user);
    rememberAuthorisedRedirect(code, query.value("redirect_uri").toString());
    QUrlQuery redirectQuery;
    redirectQuery.addQueryItem("code", code);
    // The state is handed back as it came, so that the client can match the redirect with its own
    // request.
    redirectQuery.addQueryItem("state", query.value("state").toString());
    Answer answer;
    answer.status = 302;
    answer.contentType = "text/plain";
    answer.headers.append({ "Location", (query.value("redirect_uri").toString() + "?"
                                         + redirectQuery.toString(QUrl::FullyEncoded))
                                                .toUtf8() });
    return answer;
}

FakeJira::Answer FakeJira::oauthToken(const QVariantMap &request)
{
    if (request.value("method") != QLatin1String("POST"))
        return error(405, QStringLiteral("Method not allowed"));
    const QJsonObject body = parseObject(request);
    const auto refused = [](int status, const QString &reason) {
        return json(status, QJsonObject{ { "error", reason },
                                         { "error_description", "Unauthorized" } });
    };
    // The checks run from the application to the grant: a wrong id or secret is reported before
    // the address, and the address before the code or token.
    if (body.value("client_id").toString() != m_clientId
        || body.value("client_secret").toString() != m_clientSecret)
        return refused(401, QStringLiteral("access_denied"));
    if (body.value("redirect_uri").toString() != m_redirectUri)
        return refused(403, QStringLiteral("invalid_grant"));

    QString user;
    const QString grant = body.value("grant_type").toString();
    if (grant == QLatin1String("authorization_code")) {
        const QString code = body.value("code").toString();
        // The address has to equal, character for character, the one the code was authorised with.
        // A mismatch returns before the code is taken, so the code stays usable.
        if (!redirectMatchesAuthorisation(code, body.value("redirect_uri").toString()))
            return refused(400, QStringLiteral("invalid_grant"));
        m_authorisedRedirects.remove(code);
        // take() removes the code, so it works once. A second attempt finds an empty user and gets
        // invalid_grant below.
        user = m_codes.take(code);
    } else if (grant == QLatin1String("refresh_token")) {
        // Refresh tokens rotate: the one used is spent.
        user = m_refreshTokens.take(body.value("refresh_token").toString());
    } else {
        return refused(400, QStringLiteral("unsupported_grant_type"));
    }
    if (user.isEmpty())
        return refused(403, QStringLiteral("invalid_grant"));

    // The new access and refresh token share one serial number. Earlier access tokens of the user
    // stay valid until expireAccessTokens() clears them.
    ++m_tokenSerial;
    m_lastAccessToken = QStringLiteral("access-%1-%2").arg(user).arg(m_tokenSerial);
    m_lastRefreshToken = QStringLiteral("refresh-%1-%2").arg(user).arg(m_tokenSerial);
    m_accessTokens.insert(m_lastAccessToken, user);
    m_refreshTokens.insert(m_lastRefreshToken, user);
    return json(200, QJsonObject{
            { "access_token", m_lastAccessToken },
            { "refresh_token", m_lastRefreshToken },
            { "expires_in", m_tokenLifetime },
            { "token_type", "Bearer" },
            { "scope", "offline_access read:jira-user read:jira-work write:jira-work" } });
}

void FakeJira::rememberAuthorisedRedirect(const QString &code, const QString &redirectUri)
{
    m_authorisedRedirects.insert(code, redirectUri);
}

bool FakeJira::redirectMatchesAuthorisation(const QString &code,
                                            const QString &redirectUri) const
{
    // Codes a test hands out itself were never authorised for a particular address.
    const auto it = m_authorisedRedirects.constFind(code);
    return it == m_authorisedRedirects.constEnd() || *it == redirectUri;
}

FakeJira::Answer FakeJira::accessibleResources(const QVariantMap &request)
{
    const QString authorization =
            request.value("headers").toMap().value("authorization").toString();
    // This needs a live token but no site, so a client can ask for it right after the sign-in. The
    // "id" of a site is what route() expects behind "/ex/jira/".
    if (!authorization.startsWith(QLatin1String("Bearer "))
        || !m_accessTokens.contains(authorization.mid(7)))
        return error(401, QStringLiteral("Unauthorized"));
    QJsonArray sites;
    for (const QVariant &site : std::as_const(m_sites)) {
        QJsonObject object = QJsonObject::fromVariantMap(site.toMap());
        object.insert("scopes", QJsonArray{ "read:jira-user", "read:jira-work",
                                            "write:jira-work" });
        sites.append(object);
    }
    return json(200, sites);
}
