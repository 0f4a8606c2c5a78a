/*
 * Turns a finished network reply into the values a script reads. The constructor joins the body
 * bytes, decodes them by the reply's Content-Type and copies the headers, so text, body and
 * headers outlive the reply. Status and cache origin are instead looked up in the reply on each
 * call and fall back to 0 and false once it is gone. The object owns the reply and deletes it in
 * its destructor.
 */
#include "responseprototype.h"

#include "jsoncodec.h"

#include <QNetworkReply>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QStringDecoder>

namespace com::mossgrove::plumeagent {

namespace {

QString decodeText(const QByteArray &bytes, const QString &charset)
{
    // A charset name Qt does not know yields no encoding, and the bytes are then read as UTF-8.
    const auto encoding = QStringConverter::encodingForName(charset.toLatin1().constData());
    if (encoding) {
        QStringDecoder decoder(*encoding);
        return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

} // namespace

ResponsePrototype::ResponsePrototype(QQmlEngine *engine, QNetworkReply *reply,
                                     const QByteArray &received)
    : m_engine(engine), m_reply(reply)
{
    // The script engine's garbage collector decides when this object dies, and the reply goes with
    // it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::JavaScriptOwnership);
    m_header = engine->newObject();
    // A request that failed before it was sent has no reply: status 0, no body.
    if (!reply)
        return;

    const QString contentType =
            QString::fromUtf8(reply->rawHeader(QByteArrayLiteral("Content-Type")));

    static const QRegularExpression charsetPattern(QStringLiteral(".*charset=(.*)[\\s]*"),
                                                   QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charsetPattern.match(contentType);
    if (match.hasMatch())
        m_charset = match.captured(1);

    // A reply that never got an HTTP response (refused, aborted) has no body to decode.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (answered && reply->isReadable()) {
        // readAll() returns only what is still unread, so the bytes taken earlier must come first.
        const QByteArray bytes = received + reply->readAll();
        m_text = decodeText(bytes, m_charset);
        if (contentType.contains(QLatin1String("application/json"))) {
            // The codec gets the raw bytes, so the declared charset affects only the text.
            m_body = JsonCodec(engine).parse(bytes);
        } else if (contentType.contains(QLatin1String("image/"))) {
            m_body = QStringLiteral("data:%1;base64,%2")
                             .arg(contentType, QString::fromLatin1(bytes.toBase64()));
        } else if (contentType.contains(QLatin1String("application/pdf"))) {
            m_body = engine->toScriptValue(bytes);
        } else {
            m_body = m_text;
        }
    }

    for (const auto &pair : reply->rawHeaderPairs()) {
        // Names are lower-cased, so scripts look up "content-type" however the server spelled it.
        m_header.setProperty(QString::fromUtf8(pair.first).toLower(),
                             QString::fromUtf8(pair.second));
    }
}

QJSValue ResponsePrototype::self()
{
    return m_engine->newQObject(this);
}

ResponsePrototype::~ResponsePrototype()
{
    delete m_reply;
}

bool ResponsePrototype::fromCache() const
{
    return m_reply && m_reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
}

int ResponsePrototype::status() const
{
    if (!m_reply)
        return 0;
    bool ok = false;
    const int code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(&ok);
    // Without an HTTP status the result is 0, which lies outside every range the predicates test.
    return ok ? code : 0;
}

} // namespace com::mossgrove::plumeagent
